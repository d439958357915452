// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/caption_catalogue.h"

#include "catalogue/program_texts.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <QStringEncoder>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

#include <stdexcept>

CaptionCatalogue Captions;

namespace {

constexpr char kCodePageName[] = "windows-1250";

#ifdef Q_OS_WIN
constexpr UINT kCodePage = 1250;

// Qt builds without ICU know no code page 1250; Windows itself always does.
QString DecodeWithWindows(const QByteArray& bytes) {
    if (bytes.isEmpty()) {
        return {};
    }
    const int size = MultiByteToWideChar(kCodePage, 0, bytes.constData(),
                                         static_cast<int>(bytes.size()), nullptr, 0);
    QString text(size, Qt::Uninitialized);
    MultiByteToWideChar(kCodePage, 0, bytes.constData(), static_cast<int>(bytes.size()),
                        reinterpret_cast<wchar_t*>(text.data()), size);
    return text;
}

QByteArray EncodeWithWindows(const QString& text) {
    if (text.isEmpty()) {
        return {};
    }
    const auto* wide = reinterpret_cast<const wchar_t*>(text.utf16());
    const int size = WideCharToMultiByte(kCodePage, 0, wide, static_cast<int>(text.size()), nullptr,
                                         0, nullptr, nullptr);
    QByteArray bytes(size, Qt::Uninitialized);
    WideCharToMultiByte(kCodePage, 0, wide, static_cast<int>(text.size()), bytes.data(), size,
                        nullptr, nullptr);
    return bytes;
}
#endif

} // namespace

QString CaptionCatalogue::FileFor(const QStringList& arguments, const QString& currentDirectory) {
    const QString name = LanguageOf(arguments) == RunLanguage::English
                             ? QStringLiteral("captions_en.txt")
                             : QStringLiteral("captions_hu.txt");
    QString directory = currentDirectory;
    while (directory.endsWith(QLatin1Char('/')) || directory.endsWith(QLatin1Char('\\'))) {
        directory.chop(1);
    }
    return directory + QStringLiteral("/res/") + name;
}

QList<QByteArray> CaptionCatalogue::SplitLines(const QByteArray& bytes) {
    QList<QByteArray> lines;
    const qsizetype nul = bytes.indexOf('\0');
    const qsizetype end = nul < 0 ? bytes.size() : nul;
    qsizetype start = 0;
    qsizetype i = 0;
    while (i < end) {
        const char c = bytes.at(i);
        if (c == '\r' || c == '\n') {
            lines.append(bytes.mid(start, i - start));
            // CR LF is one line end; a CR or LF alone is one as well.
            i += (c == '\r' && i + 1 < end && bytes.at(i + 1) == '\n') ? 2 : 1;
            start = i;
        } else {
            ++i;
        }
    }
    // Text after the last line end is the last line; a line end at the very end adds nothing.
    if (start < end) {
        lines.append(bytes.mid(start, end - start));
    }
    return lines;
}

bool CaptionCatalogue::Load(const QStringList& arguments) {
    // The program's own texts follow the catalogue's language, loaded or not.
    SetRunLanguage(LanguageOf(arguments));
    return LoadFile(FileFor(arguments, QDir::currentPath()));
}

bool CaptionCatalogue::LoadFile(const QString& path) {
    m_lines.clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return false;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        return false;
    }
    m_lines = SplitLines(bytes);
    return true;
}

const QByteArray& CaptionCatalogue::Bytes(int line) const {
    if (line < 0 || line >= m_lines.size()) {
        throw std::out_of_range(Text(ProgramText::CaptionLineMissing)
                                    .arg(line)
                                    .arg(m_lines.size())
                                    .toLocal8Bit()
                                    .toStdString());
    }
    return m_lines[line];
}

QString CaptionCatalogue::Line(int line) const {
    return Decode(Bytes(line));
}

QString CaptionCatalogue::Substituted(int line, int digit) const {
    QString text = Line(line);
    text.replace(QLatin1Char('#'), QString::number(digit));
    return text;
}

bool CaptionCatalogue::ConverterAvailable() {
    if (QStringDecoder(kCodePageName).isValid()) {
        return true;
    }
#ifdef Q_OS_WIN
    return true;
#else
    return false;
#endif
}

QString CaptionCatalogue::Decode(const QByteArray& bytes) {
    // Opening the code page costs more than decoding a line: one decoder a thread, kept.
    // The code page has one byte a character, so no decoding leaves state for the next.
    thread_local QStringDecoder decoder(kCodePageName, QStringDecoder::Flag::Stateless);
    if (decoder.isValid()) {
        return decoder.decode(bytes);
    }
#ifdef Q_OS_WIN
    return DecodeWithWindows(bytes);
#else
    // No code page 1250 on this build: the plain letters still read, accented ones do not.
    return QString::fromLatin1(bytes);
#endif
}

QByteArray CaptionCatalogue::Encode(const QString& text) {
    QStringEncoder encoder(kCodePageName);
    if (encoder.isValid()) {
        return encoder.encode(text);
    }
#ifdef Q_OS_WIN
    return EncodeWithWindows(text);
#else
    return text.toLatin1();
#endif
}
