// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A working directory of its own for a window test: res/ with a generated catalogue
// (line n reads "C<n>", line 21 "K# f") and three small exercise pictures. The
// catalogue is loaded into Captions, and the previous directory is restored afterwards.

#include "catalogue/caption_catalogue.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

class StageFixture {
public:
    explicit StageFixture(int lines = 89) : m_previous(QDir::currentPath()) {
        QDir(m_dir.path()).mkpath(QStringLiteral("res"));
        QByteArray bytes;
        for (int n = 0; n < lines; ++n) {
            bytes += Text(n) + "\r\n";
        }
        QFile file(CataloguePath());
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        file.close();
        for (int k = 1; k <= 3; ++k) {
            QImage picture(40, 30, QImage::Format_RGB32);
            picture.fill(QColor(10 * k, 20 * k, 30 * k));
            picture.save(PicturePath(k));
        }
        QDir::setCurrent(m_dir.path());
        Captions.LoadFile(CataloguePath());
    }
    ~StageFixture() {
        QDir::setCurrent(m_previous);
        Captions.Clear();
    }
    StageFixture(const StageFixture&) = delete;
    StageFixture& operator=(const StageFixture&) = delete;

    // The bytes of line n; line 66 carries a letter of code page 1250.
    static QByteArray Text(int n) {
        if (n == 2) {
            return "_hu";
        }
        if (n == 21) {
            return "K# f";
        }
        if (n == 66) {
            return "C66 Els\xF5";
        }
        return "C" + QByteArray::number(n);
    }
    static QString Line(int n) { return CaptionCatalogue::Decode(Text(n)); }

    QString Path() const { return m_dir.path(); }
    QString CataloguePath() const { return m_dir.path() + QStringLiteral("/res/captions_hu.txt"); }
    QString PicturePath(int k) const {
        return m_dir.path() + QStringLiteral("/res/Feladat%1.bmp").arg(k);
    }

private:
    QString m_previous;
    QTemporaryDir m_dir;
};
