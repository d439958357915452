// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/bitmap_file.h"

#include "catalogue/program_texts.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <cstdint>
#include <cstdlib>

namespace {

std::uint32_t Le32(const QByteArray& bytes, qsizetype at) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData() + at);
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}

std::uint16_t Le16(const QByteArray& bytes, qsizetype at) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData() + at);
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

// The file header and the largest info header the check below reads.
constexpr qsizetype kFileHeader = 14;
constexpr qsizetype kHeaderBytes = kFileHeader + 40;

// Whether an uncompressed BMP file of the given size, which begins with these bytes, holds
// all the rows its header promises. Qt's reader takes a file cut short without an error and
// leaves the missing rows as they come, so a picture whose copy broke off would be shown
// half drawn instead of being reported. Compressed pictures are left to the reader.
bool HoldsAllRows(const QByteArray& bytes, qint64 fileSize) {
    if (bytes.size() < kFileHeader + 12 || bytes.at(0) != 'B' || bytes.at(1) != 'M') {
        return true; // not a BMP file: the reader refuses it
    }
    const std::uint32_t pixelsAt = Le32(bytes, 10);
    const std::uint32_t infoSize = Le32(bytes, kFileHeader);
    std::int64_t width = 0;
    std::int64_t height = 0;
    std::uint32_t bitCount = 0;
    std::uint32_t compression = 0;
    if (infoSize == 12) { // the old OS/2 header
        width = Le16(bytes, kFileHeader + 4);
        height = Le16(bytes, kFileHeader + 6);
        bitCount = Le16(bytes, kFileHeader + 10);
    } else if (infoSize >= 40 && bytes.size() >= kFileHeader + 40) {
        width = static_cast<std::int32_t>(Le32(bytes, kFileHeader + 4));
        height = static_cast<std::int32_t>(Le32(bytes, kFileHeader + 8));
        bitCount = Le16(bytes, kFileHeader + 14);
        compression = Le32(bytes, kFileHeader + 16);
    } else {
        return true;
    }
    constexpr std::uint32_t kUncompressed = 0;
    constexpr std::uint32_t kBitFields = 3;
    if (compression != kUncompressed && compression != kBitFields) {
        return true;
    }
    if (width <= 0 || bitCount == 0 || bitCount > 32) {
        return true;
    }
    // Each row is padded to whole 32-bit words.
    const std::int64_t rowBytes = (width * bitCount + 31) / 32 * 4;
    const std::int64_t needed = std::int64_t(pixelsAt) + rowBytes * std::llabs(height);
    return fileSize >= needed;
}

} // namespace

QImage ReadBitmapFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    // The headers and the file's size tell whether the rows are all there; the reader then
    // takes the picture from the file itself, with no copy of the whole file in memory.
    if (!HoldsAllRows(file.peek(kHeaderBytes), file.size())) {
        return {};
    }
    QImageReader reader(&file, "bmp");
    reader.setAutoDetectImageFormat(false);
    QImage picture = reader.read();
    if (file.error() != QFileDevice::NoError) {
        return {};
    }
    return picture;
}

QImage ReadPicture(const QString& path, QString& problem) {
    problem.clear();
    if (!QFileInfo::exists(path)) {
        problem = Text(ProgramText::CannotOpenFile).arg(path);
        return {};
    }
    QImage picture = ReadBitmapFile(path);
    if (picture.isNull()) {
        problem = Text(ProgramText::PictureUnreadable).arg(path);
    }
    return picture;
}
