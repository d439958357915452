// SPDX-License-Identifier: GPL-3.0-or-later
// The picture generator: every file the program reads from res/ is written as a 24-bit BMP
// of the size its window expects, and the exercise pictures leave the places of their kind's
// controls as plain paper, so that nothing of the drawing peeks out beside a grid or a field.

#include "teaching/pictures/picture_kit.h"

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

namespace {

// Window point (x, y) is picture pixel (x + 1, y - 144).
QRect ToPicture(const QRect& window) {
    return window.translated(1, -144);
}

struct Control {
    int kind; // 0: shown with every kind
    const char* name;
    QRect rect;
};

// Window rectangles of the main window's controls that lie over the picture.
const Control Controls[] = {
    {0, "StringGrid1", {80, 192, 202, 26}},
    {0, "StringGrid2", {80, 216, 202, 51}},
    {0, "FoiranyAdatokGrid", {80, 266, 202, 369}},
    {0, "MellekTitleGrid", {360, 192, 102, 26}},
    {0, "MellekErkIdoGrid", {360, 216, 102, 51}},
    {0, "MellekAdatokGrid", {360, 266, 102, 116}},
    {0, "NextButton", {856, 280, 129, 33}},
    {0, "CheckGrid", {750, 400, 245, 254}},
    {1, "Feladat1FeliratGridTop", {639, 192, 203, 75}},
    {1, "Feladat1FeliratGridLeft", {535, 266, 105, 47}},
    {1, "answer fields 10-13", {639, 266, 203, 47}},
    {2, "Feladat2EredmenyFeliratGridTop", {536, 192, 244, 26}},
    {2, "Feladat2EredmenyFeliratGrid3as", {536, 216, 244, 51}},
    {2, "answer fields 20-34", {536, 266, 244, 116}},
    {2, "HataridokozFeliratGrid", {344, 424, 177, 24}},
    {2, "HataridokozGrid", {520, 424, 247, 24}},
    {2, "waiting-time row", {344, 464, 423, 24}},
    {2, "queue-length row", {344, 504, 423, 24}},
    {3, "Feladat3Felirat1Grid", {520, 192, 321, 26}},
    {3, "Feladat3Felirat2Grid", {520, 216, 321, 51}},
    {3, "Feladat3Felirat3Grid", {520, 266, 321, 24}},
    {3, "Feladat3Felirat4Grid", {360, 416, 481, 25}},
    {3, "Feladat3Felirat5Grid", {360, 440, 481, 25}},
    {3, "Feladat3Felirat6Grid", {360, 464, 481, 24}},
    {3, "Feladat3Felirat7Grid and field 40", {360, 542, 472, 26}},
    {3, "Feladat3Felirat8Grid and field 41", {360, 567, 472, 26}},
    {3, "Feladat3Felirat9Grid and field 42", {360, 591, 472, 26}},
};

// The part of the picture the window shows: right of x = 0, below the top panel, above the
// bottom of the 1016 x 722 client area.
const QRect Visible = ToPicture(QRect(0, 145, 1016, 722 - 145));

quint32 Le32(const QByteArray& bytes, int at) {
    return qFromLittleEndian<quint32>(bytes.constData() + at);
}

} // namespace

class TestPictures : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    QImage Load(const QString& name) {
        QImage image(m_dir.filePath(name), "BMP");
        return image.convertToFormat(QImage::Format_RGB32);
    }

private slots:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        QProcess gen;
        gen.start(QStringLiteral(KALVOREN_GEN_PICTURES), {m_dir.path()});
        QVERIFY(gen.waitForFinished(60000));
        QCOMPARE(gen.exitStatus(), QProcess::NormalExit);
        QCOMPARE(gen.exitCode(), 0);
    }

    void writesBmpOfWindowSize_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::newRow("title hu") << "Titlekicsi_hu.bmp" << 410 << 201;
        QTest::newRow("title en") << "Titlekicsi_en.bmp" << 410 << 201;
        QTest::newRow("about hu") << "about_hu.bmp" << 570 << 359;
        QTest::newRow("about en") << "about_en.bmp" << 570 << 359;
        for (int kind = 1; kind <= 3; ++kind)
            QTest::newRow(qPrintable(QStringLiteral("kind %1").arg(kind)))
                << QStringLiteral("Feladat%1.bmp").arg(kind) << 1024 << 623;
    }
    void writesBmpOfWindowSize() {
        QFETCH(QString, name);
        QFETCH(int, width);
        QFETCH(int, height);
        QFile file(m_dir.filePath(name));
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(name));
        const QByteArray bytes = file.readAll();
        QVERIFY(bytes.size() > 54);
        QCOMPARE(bytes.left(2), QByteArray("BM"));
        QCOMPARE(int(Le32(bytes, 18)), width);
        QCOMPARE(int(Le32(bytes, 22)), height); // positive: stored bottom-up, as usual
        QCOMPARE(int(qFromLittleEndian<quint16>(bytes.constData() + 28)), 24);
        QCOMPARE(Load(name).size(), QSize(width, height));
    }

    void controlsLieOnPlainPaper_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QRect>("window");
        for (int kind = 1; kind <= 3; ++kind)
            for (const Control& c : Controls)
                if (c.kind == 0 || c.kind == kind)
                    QTest::newRow(qPrintable(
                        QStringLiteral("kind %1 %2").arg(kind).arg(QLatin1String(c.name))))
                        << kind << c.rect;
    }
    void controlsLieOnPlainPaper() {
        QFETCH(int, kind);
        QFETCH(QRect, window);
        const QImage picture = Load(QStringLiteral("Feladat%1.bmp").arg(kind));
        const QImage paper = Art::PlainPaper(picture.width(), picture.height());
        // Two pixels of room round each control, so that no stroke touches its border.
        const QRect area = ToPicture(window).adjusted(-2, -2, 2, 2) & picture.rect();
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (picture.pixel(x, y) != paper.pixel(x, y))
                    QFAIL(qPrintable(
                        QStringLiteral("drawn on at window (%1, %2)").arg(x - 1).arg(y + 144)));
    }

    // The free areas carry an illustration of its own for each kind, and the visible part is
    // not left as bare paper.
    void exercisePicturesAreIllustrated() {
        QImage pictures[3];
        for (int k = 0; k < 3; ++k)
            pictures[k] = Load(QStringLiteral("Feladat%1.bmp").arg(k + 1));
        const QImage paper = Art::PlainPaper(1024, 623);
        for (int k = 0; k < 3; ++k) {
            qint64 drawn = 0, differsFromNext = 0;
            const QImage& next = pictures[(k + 1) % 3];
            for (int y = Visible.top(); y <= Visible.bottom(); ++y)
                for (int x = Visible.left(); x <= Visible.right(); ++x) {
                    drawn += pictures[k].pixel(x, y) != paper.pixel(x, y);
                    differsFromNext += pictures[k].pixel(x, y) != next.pixel(x, y);
                }
            const qint64 all = qint64(Visible.width()) * Visible.height();
            QVERIFY2(drawn * 10 > all, qPrintable(QStringLiteral("kind %1").arg(k + 1)));
            QVERIFY2(differsFromNext * 50 > all, qPrintable(QStringLiteral("kind %1").arg(k + 1)));
        }
    }

    // The title picture continues the white sign-in panel above it without a seam, and each
    // language has its own texts.
    void coverPictures() {
        const QImage hu = Load(QStringLiteral("Titlekicsi_hu.bmp"));
        const QImage en = Load(QStringLiteral("Titlekicsi_en.bmp"));
        for (int x = 0; x < hu.width(); ++x) {
            QCOMPARE(QColor(hu.pixel(x, 0)), QColor(Qt::white));
            QCOMPARE(QColor(en.pixel(x, 0)), QColor(Qt::white));
        }
        QVERIFY(hu != en);
        QVERIFY(Load(QStringLiteral("about_hu.bmp")) != Load(QStringLiteral("about_en.bmp")));
    }
};

QTEST_MAIN(TestPictures)
#include "test_pictures.moc"
