// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A working directory of its own for a window test, laid out as the program's: res/ with a
// generated catalogue of the given number of lines in the language of the suffix, the
// three exercise pictures and, when asked, the about picture. Line n reads "C<n>", except
// line 2 (the suffix), 21 ("K# f") and 66 ("C66 Els\xF5", a letter of code page 1250);
// with the help texts also 72 ("Help # page"), 73 ("About the task") and 77 ("About us").
// A stage may instead be given its catalogue's texts, and a title picture of its own size;
// or it holds a copy of another folder's data files, the program's own among them.
// The catalogue is loaded into Captions; the previous directory is restored afterwards.

#include "catalogue/caption_catalogue.h"

#include <QByteArray>
#include <QColor>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QSize>
#include <QStringList>
#include <QTemporaryDir>

#include <optional>

struct StageOptions {
    int lines = 89;
    QByteArray suffix = "_hu";
    bool helpTexts = false;
    bool exercisePictures = true;
    bool aboutPicture = false;
    // The catalogue's texts, line by line, in place of the generated lines (lines and
    // helpTexts then say nothing of it, the suffix still names the files); written in the
    // catalogue's code page.
    QStringList texts{};
    // The sign-in's title picture "res/Titlekicsi" + suffix + ".bmp", of this size.
    std::optional<QSize> titlePicture{};
    // A folder whose data files the stage holds instead of anything generated: all its
    // files but its programs, and of those the ones named in programs; the catalogue is
    // then left for the program to load.
    QString copyOf{};
    QStringList programs{};
};

class Stage {
public:
    using Options = StageOptions;

    explicit Stage(const Options& options = Options{})
        : m_options(options), m_previous(QDir::currentPath()) {
        QDir(m_dir.path()).mkpath(QStringLiteral("res"));
        if (!options.copyOf.isEmpty()) {
            m_copied = Copy(options.copyOf, options.programs);
            QDir::setCurrent(m_dir.path());
            return;
        }
        if (options.texts.isEmpty()) {
            QByteArray bytes;
            for (int n = 0; n < options.lines; ++n) {
                bytes += Text(n) + "\r\n";
            }
            QFile file(CataloguePath());
            file.open(QIODevice::WriteOnly);
            file.write(bytes);
        } else {
            WriteCatalogue(options.texts);
        }
        if (options.exercisePictures) {
            for (int k = 1; k <= 3; ++k) {
                QImage picture(40, 30, QImage::Format_RGB32);
                picture.fill(QColor(10 * k, 20 * k, 30 * k));
                picture.save(PicturePath(k));
            }
        }
        if (options.titlePicture) {
            QImage title(*options.titlePicture, QImage::Format_RGB32);
            title.fill(Qt::darkCyan);
            title.save(TitlePicturePath(), "BMP");
        }
        if (options.aboutPicture) {
            QImage about(570, 359, QImage::Format_RGB32);
            about.fill(QColor(12, 34, 56));
            about.save(AboutPicturePath(), "BMP");
        }
        QDir::setCurrent(m_dir.path());
        Captions.LoadFile(CataloguePath());
    }
    ~Stage() {
        QDir::setCurrent(m_previous);
        Captions.Clear();
    }
    Stage(const Stage&) = delete;
    Stage& operator=(const Stage&) = delete;

    // The bytes of line n of the default stage.
    static QByteArray DefaultText(int n) {
        switch (n) {
        case 2:
            return "_hu";
        case 21:
            return "K# f";
        case 66:
            return "C66 Els\xF5";
        default:
            return "C" + QByteArray::number(n);
        }
    }
    // Line n of the default stage, decoded.
    static QString Line(int n) { return CaptionCatalogue::Decode(DefaultText(n)); }

    // The bytes of line n of this stage.
    QByteArray Text(int n) const {
        if (n == 2) {
            return m_options.suffix;
        }
        if (m_options.helpTexts) {
            switch (n) {
            case 72:
                return "Help # page";
            case 73:
                return "About the task";
            case 77:
                return "About us";
            default:
                break;
            }
        }
        return DefaultText(n);
    }

    // Replaces the catalogue with these texts, line by line in the catalogue's code page
    // (it is not loaded again). False when it cannot be written.
    bool WriteCatalogue(const QStringList& texts) const {
        QFile file(CataloguePath());
        return file.open(QIODevice::WriteOnly) &&
               file.write(CaptionCatalogue::Encode(texts.join(QStringLiteral("\r\n")))) > 0;
    }

    QString Path() const { return m_dir.path(); }
    // False when a file of copyOf could not be copied.
    bool Copied() const { return m_copied; }
    QString CataloguePath() const {
        return m_dir.path() + QStringLiteral("/res/captions") + Suffix() + QStringLiteral(".txt");
    }
    QString PicturePath(int k) const {
        return m_dir.path() + QStringLiteral("/res/Feladat%1.bmp").arg(k);
    }
    QString TitlePicturePath() const {
        return m_dir.path() + QStringLiteral("/res/Titlekicsi") + Suffix() + QStringLiteral(".bmp");
    }
    QString AboutPicturePath() const {
        return m_dir.path() + QStringLiteral("/res/about") + Suffix() + QStringLiteral(".bmp");
    }
    QString HelpFilePath() const {
        return m_dir.path() + QStringLiteral("/Help") + Suffix() + QStringLiteral(".pdf");
    }

private:
    bool Copy(const QString& from, const QStringList& programs) const {
        bool copied = true;
        QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QFileInfo info(it.next());
            if (info.isExecutable() && !programs.contains(info.fileName())) {
                continue;
            }
            const QString relative = QDir(from).relativeFilePath(info.filePath());
            QDir(m_dir.path()).mkpath(QFileInfo(relative).path());
            copied = QFile::copy(info.filePath(), m_dir.filePath(relative)) && copied;
        }
        return copied;
    }

    QString Suffix() const { return QString::fromLatin1(m_options.suffix); }

    Options m_options;
    QString m_previous;
    QTemporaryDir m_dir;
    bool m_copied = true;
};
