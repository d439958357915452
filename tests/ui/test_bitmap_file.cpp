// SPDX-License-Identifier: GPL-3.0-or-later
// Reading the program's BMP pictures: whole files of the depths Qt writes read back as
// they were; a file cut short anywhere, even by one byte, reads as no picture.

#include "ui/bitmap_file.h"

#include <QBuffer>
#include <QTemporaryDir>
#include <QTest>

class TestBitmapFile : public QObject {
    Q_OBJECT

private slots:
    void cutShort_data();
    void cutShort();
    void notABitmap();

private:
    QTemporaryDir m_dir;
};

namespace {
QByteArray BmpBytes(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes;
}

QString Write(const QTemporaryDir& dir, const QByteArray& bytes) {
    QString path = dir.filePath(QStringLiteral("picture.bmp"));
    QFile file(path);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(bytes);
    return path;
}
} // namespace

void TestBitmapFile::cutShort_data() {
    QTest::addColumn<QImage>("image");
    QImage colour(37, 21, QImage::Format_RGB32); // 24-bit rows padded to whole words
    colour.fill(QColor(12, 140, 200));
    QTest::newRow("24-bit") << colour;
    QTest::newRow("8-bit palette") << colour.convertToFormat(QImage::Format_Indexed8);
    QTest::newRow("1-bit") << colour.convertToFormat(QImage::Format_Mono);
    QImage alpha(9, 5, QImage::Format_ARGB32);
    alpha.fill(QColor(1, 2, 3, 128));
    QTest::newRow("colour with alpha") << alpha;
}

void TestBitmapFile::cutShort() {
    QFETCH(QImage, image);
    const QByteArray bytes = BmpBytes(image);
    QVERIFY(bytes.startsWith("BM"));

    const QImage whole = ReadBitmapFile(Write(m_dir, bytes));
    QVERIFY(!whole.isNull());
    QCOMPARE(whole.size(), image.size());
    // The file keeps the colour, not the alpha.
    QCOMPARE(qRgb(qRed(whole.pixel(3, 2)), qGreen(whole.pixel(3, 2)), qBlue(whole.pixel(3, 2))),
             qRgb(qRed(image.pixel(3, 2)), qGreen(image.pixel(3, 2)), qBlue(image.pixel(3, 2))));

    for (const qsizetype cut : {qsizetype(1), qsizetype(3), bytes.size() / 2, bytes.size() - 60}) {
        QVERIFY2(ReadBitmapFile(Write(m_dir, bytes.left(bytes.size() - cut))).isNull(),
                 qPrintable(QStringLiteral("%1 bytes cut off").arg(cut)));
    }
    // A file that is longer than its rows is still whole.
    QVERIFY(!ReadBitmapFile(Write(m_dir, bytes + QByteArray(16, '\0'))).isNull());
}

void TestBitmapFile::notABitmap() {
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    QVERIFY(ReadBitmapFile(Write(m_dir, png)).isNull());
    QVERIFY(ReadBitmapFile(Write(m_dir, QByteArray())).isNull());
    QVERIFY(ReadBitmapFile(Write(m_dir, "BM")).isNull());
    QVERIFY(ReadBitmapFile(m_dir.filePath(QStringLiteral("missing.bmp"))).isNull());
}

QTEST_GUILESS_MAIN(TestBitmapFile)
#include "test_bitmap_file.moc"
