// SPDX-License-Identifier: GPL-3.0-or-later
// The two pieces of arithmetic behind windows that fit any screen: the one factor by which
// the windows are drawn smaller on a screen too small for the main window at the desktop's
// scale, and the place of the worked solution beside the task, over none of its tables and
// fields when there is room.

#include "ui/screen_fit.h"
#include "ui/window_placement.h"

#include <QtTest>

namespace {

// The main window's client area with its menu bar.
constexpr QSize Main{1016, 746};
// A frame like a desktop's at scale 1: a 30-pixel title bar, 4-pixel borders.
QMargins Frame(double scale) {
    const auto px = [scale](int p) { return int(std::ceil(p * scale)); };
    return QMargins(px(4), px(30), px(4), px(4));
}

} // namespace

class TestScreenFit : public QObject {
    Q_OBJECT

private slots:
    void factor_data() {
        QTest::addColumn<QSize>("screen"); // device pixels, all of it the work area
        QTest::addColumn<double>("scale");
        QTest::addColumn<double>("factor"); // 1 means as designed
        // Tall enough at scale 1: nothing changes.
        QTest::newRow("1280x1024") << QSize(1280, 1024) << 1.0 << 1.0;
        QTest::newRow("1920x1080 at 1") << QSize(1920, 1080) << 1.0 << 1.0;
        // Too low by the frame and the menu at scale 1: the design size stays, as Qt's
        // widgets are not drawn right at less than a device pixel per design pixel.
        QTest::newRow("1024x768") << QSize(1024, 768) << 1.0 << 1.0;
        QTest::newRow("1366x768") << QSize(1366, 768) << 1.0 << 1.0;
        QTest::newRow("1000x1000") << QSize(1000, 1000) << 1.0 << 1.0;
        QTest::newRow("640x480") << QSize(640, 480) << 1.0 << 1.0;
        // Scaled desktops: smaller by the one factor that makes the window fit.
        QTest::newRow("1920x1080 at 1.5")
            << QSize(1920, 1080) << 1.5 << (1080.0 - 51) / (746 * 1.5);
        QTest::newRow("2560x1440 at 2") << QSize(2560, 1440) << 2.0 << (1440.0 - 68) / (746 * 2.0);
        QTest::newRow("1366x768 at 1.25") << QSize(1366, 768) << 1.25 << 1 / 1.25;
        QTest::newRow("1920x1200 at 1.75")
            << QSize(1920, 1200) << 1.75 << (1200.0 - 60) / (746 * 1.75);
        // A small screen at a large scale: down to one device pixel per design pixel.
        QTest::newRow("1024x600 at 2") << QSize(1024, 600) << 2.0 << 0.5;
    }
    void factor() {
        QFETCH(QSize, screen);
        QFETCH(double, scale);
        QFETCH(double, factor);
        const ScreenFit::Desktop desktop{QRect(QPoint(0, 0), screen), scale, Frame(scale)};
        const double got = ScreenFit::FactorFor(desktop, Main);
        QVERIFY2(qAbs(got - factor) < 1e-9, qPrintable(QString::number(got)));
        QVERIFY(got <= 1.0);
        // The whole window with its frame on the screen, unless the text would be too small.
        const double drawn = scale * got;
        QVERIFY(ScreenFit::SmallestText * drawn >= ScreenFit::LeastText - 1e-9);
        QVERIFY(drawn >= std::min(scale, 1.0) - 1e-9);
        if (got < 1.0 && got > std::max(1.0 / scale, 9.0 / (11 * scale)) + 1e-9) {
            QVERIFY(Main.width() * drawn + Frame(scale).left() + Frame(scale).right() <=
                    screen.width() + 1e-6);
            QVERIFY(Main.height() * drawn + Frame(scale).top() + Frame(scale).bottom() <=
                    screen.height() + 1e-6);
        }
    }

    void keptOnScreen_data() {
        QTest::addColumn<QRect>("frame");
        QTest::addColumn<QPoint>("corner");
        QTest::newRow("inside") << QRect(100, 50, 400, 300) << QPoint(100, 50);
        QTest::newRow("above the top") << QRect(100, -20, 400, 300) << QPoint(100, 0);
        QTest::newRow("past the right") << QRect(1200, 50, 400, 300) << QPoint(966, 50);
        QTest::newRow("past the bottom") << QRect(100, 600, 400, 300) << QPoint(100, 468);
        // Taller than the area: the title bar stays at the top.
        QTest::newRow("taller") << QRect(100, -40, 400, 900) << QPoint(100, 0);
        QTest::newRow("wider and taller") << QRect(-30, -40, 1500, 900) << QPoint(0, 0);
    }
    void keptOnScreen() {
        QFETCH(QRect, frame);
        QFETCH(QPoint, corner);
        QCOMPARE(KeptOnScreen(frame, QRect(0, 0, 1366, 768)), corner);
    }

    // The main window's task on a screen, and where the solution goes.
    void placeAvoiding_data() {
        QTest::addColumn<QRect>("area");
        QTest::addColumn<bool>("free"); // a place that covers no table of the task exists
        QTest::newRow("wide screen: beside") << QRect(0, 0, 2560, 1080) << true;
        QTest::newRow("1366x768: over the picture") << QRect(0, 0, 1366, 768) << false;
        QTest::newRow("1024x768: over the picture") << QRect(0, 0, 1024, 768) << false;
    }
    void placeAvoiding() {
        QFETCH(QRect, area);
        QFETCH(bool, free);
        // A main window centred, its top panel and menu, two tables and a column of fields.
        QRect window(0, 0, 1024, 768);
        window.moveCenter(area.center());
        window.moveTop(std::max(area.top(), window.top()));
        const QPoint o = window.topLeft();
        const QList<QRect> busy{QRect(o, QSize(1024, 190)),
                                QRect(o + QPoint(80, 230), QSize(200, 400)),
                                QRect(o + QPoint(360, 230), QSize(480, 120)),
                                QRect(o + QPoint(360, 400), QSize(300, 250))};
        // The answer fields and the Next button, right of the lower table.
        const QList<QRect> fields{QRect(o + QPoint(700, 420), QSize(82, 24)),
                                  QRect(o + QPoint(700, 445), QSize(82, 24)),
                                  QRect(o + QPoint(860, 280), QSize(130, 33))};
        const QRect picture(o + QPoint(4, 190), QSize(1016, 574));
        const QSize wanted(650, 640), least(430, 360);
        const QRect place = PlaceAvoiding(area, busy, fields, wanted, least, picture, window);
        // However little room there is, no field the student types into is covered while a
        // table can be instead.
        for (const QRect& f : fields) {
            QVERIFY2(!place.intersects(f), "an answer field or the Next button covered");
        }
        QVERIFY(area.contains(place));
        QVERIFY(place.width() >= least.width() && place.height() >= least.height());
        QVERIFY(place.width() <= wanted.width() && place.height() <= wanted.height());
        bool covers = false;
        for (const QRect& b : busy) {
            covers = covers || place.intersects(b);
        }
        QCOMPARE(!covers, free);
        if (area.width() >= window.width() + wanted.width()) {
            // Room beside: the full size, next to the main window, not over it.
            QCOMPARE(place.size(), wanted);
            QVERIFY(!place.intersects(window));
            QVERIFY(place.left() == window.right() + 1 || place.right() + 1 == window.left());
        } else if (!free) {
            // No room anywhere: over the road picture.
            QVERIFY(picture.intersected(area).contains(place));
        } else {
            // As little over the main window as the room allows: at an edge of the screen.
            QVERIFY(place.left() == area.left() || place.right() == area.right());
        }
    }
};

QTEST_GUILESS_MAIN(TestScreenFit)
#include "test_screen_fit.moc"
