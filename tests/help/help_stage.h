// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A working directory of its own for the help window tests: res/ with a generated
// catalogue (line n reads "C<n>"; line 2 the language suffix, 21 "K# f", 72 "Help # page",
// 73 "About the task", 77 "About us"), the exercise pictures and the about picture of the
// suffix. The catalogue is loaded into Captions; the previous directory is restored after.

#include "catalogue/caption_catalogue.h"

#include <QByteArray>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

struct HelpStageOptions {
    QByteArray suffix = "_hu";
    bool aboutPicture = true;
};

class HelpStage {
public:
    using Options = HelpStageOptions;

    explicit HelpStage(const Options& options = Options{})
        : m_options(options), m_previous(QDir::currentPath()) {
        QDir(m_dir.path()).mkpath(QStringLiteral("res"));
        QByteArray bytes;
        for (int n = 0; n < 89; ++n) {
            bytes += Text(n) + "\r\n";
        }
        QFile file(m_dir.path() + QStringLiteral("/res/captions") +
                   QString::fromLatin1(options.suffix) + QStringLiteral(".txt"));
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        file.close();
        for (int k = 1; k <= 3; ++k) {
            QImage picture(40, 30, QImage::Format_RGB32);
            picture.fill(QColor(10 * k, 20 * k, 30 * k));
            picture.save(m_dir.path() + QStringLiteral("/res/Feladat%1.bmp").arg(k));
        }
        if (options.aboutPicture) {
            QImage about(570, 359, QImage::Format_RGB32);
            about.fill(QColor(12, 34, 56));
            about.save(AboutPicturePath(), "BMP");
        }
        QDir::setCurrent(m_dir.path());
        Captions.LoadFile(file.fileName());
    }
    ~HelpStage() {
        QDir::setCurrent(m_previous);
        Captions.Clear();
    }
    HelpStage(const HelpStage&) = delete;
    HelpStage& operator=(const HelpStage&) = delete;

    QByteArray Text(int n) const {
        switch (n) {
        case 2:
            return m_options.suffix;
        case 21:
            return "K# f";
        case 72:
            return "Help # page";
        case 73:
            return "About the task";
        case 77:
            return "About us";
        default:
            return "C" + QByteArray::number(n);
        }
    }
    QString Path() const { return m_dir.path(); }
    QString AboutPicturePath() const {
        return m_dir.path() + QStringLiteral("/res/about") + QString::fromLatin1(m_options.suffix) +
               QStringLiteral(".bmp");
    }
    QString HelpFilePath() const {
        return m_dir.path() + QStringLiteral("/Help") + QString::fromLatin1(m_options.suffix) +
               QStringLiteral(".pdf");
    }

private:
    Options m_options;
    QString m_previous;
    QTemporaryDir m_dir;
};
