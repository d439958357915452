// SPDX-License-Identifier: GPL-3.0-or-later
// Where the worked solution opens beside the task, from what Qt reports of the frames: the
// frame the window manager draws is read only once it holds the client area, and the frame
// of the window as it opens lies whole on the screen, whether its own frame is known yet or
// only estimated from the main window's.

#include "help_windows/solution_form.h"
#include "ui/window_placement.h"

#include <QtTest>

#include <optional>

Q_DECLARE_METATYPE(std::optional<QMargins>)

namespace {

// A 1920x1080 desktop at a scale of 1.38 in Qt's pixels, the main window centred on it as
// at the first task, with a title bar of 19 pixels and borders of 1; a window that can be
// resized gets a bottom border of 4.
const QRect Area(0, 0, 1392, 783);
const QMargins MainFrame(1, 19, 1, 1);
const QMargins OwnFrame(1, 19, 1, 4);
constexpr int Grip = 8;

TaskLayout FirstTask() {
    TaskLayout task;
    task.window = QRect(187, 12, 1018, 760);
    const auto at = [](int x, int y, int w, int h) { return QRect(x, y, w, h); };
    task.picture = at(188, 193, 1016, 578);
    task.busy = {at(187, 12, 1018, 37), at(188, 48, 1016, 146), at(686, 56, 513, 73),
                 at(268, 241, 202, 26), at(268, 265, 202, 51),  at(268, 315, 202, 369),
                 at(548, 241, 102, 26), at(548, 265, 102, 51),  at(548, 315, 102, 116),
                 at(827, 241, 203, 75), at(723, 315, 105, 47)};
    task.fields = {at(1044, 329, 129, 33), at(827, 315, 102, 24), at(827, 338, 102, 24),
                   at(928, 315, 102, 24), at(928, 338, 102, 24)};
    return task;
}

QRect PlaceFor(const TaskLayout& task, const QMargins& frame) {
    return PlaceAvoiding(
        Area, task.busy, task.fields,
        QSize(TSolutionForm::WantedWidth, TSolutionForm::WantedHeight).grownBy(frame),
        QSize(TSolutionForm::LeastWidth, TSolutionForm::LeastHeight).grownBy(frame), task.picture,
        task.window);
}

} // namespace

class TestSolutionPlace : public QObject {
    Q_OBJECT

private slots:
    void frameBetween_data() {
        QTest::addColumn<QRect>("outer");
        QTest::addColumn<QRect>("inner");
        QTest::addColumn<std::optional<QMargins>>("frame");
        QTest::newRow("not framed yet")
            << QRect(970, 371, 420, 384) << QRect(970, 371, 420, 384) << std::optional<QMargins>();
        QTest::newRow("framed") << QRect(969, 352, 422, 407) << QRect(970, 371, 420, 384)
                                << std::optional<QMargins>(OwnFrame);
        // While the window manager reparents the window, Qt's frame is read off a window of
        // one pixel: taken as a frame, it made the next opening larger than the screen.
        QTest::newRow("being framed: a frame smaller than the window")
            << QRect(0, 0, 1, 1) << QRect(0, 0, 420, 330) << std::optional<QMargins>();
        QTest::newRow("being framed: the client area beside its frame")
            << QRect(0, 0, 422, 353) << QRect(471, 437, 420, 330) << std::optional<QMargins>();
        // Still being framed, at the corner of the screen: the frame itself is right.
        QTest::newRow("framed at the corner") << QRect(-1, -19, 422, 353) << QRect(0, 0, 420, 330)
                                              << std::optional<QMargins>(OwnFrame);
    }
    void frameBetween() {
        QFETCH(QRect, outer);
        QFETCH(QRect, inner);
        QFETCH(std::optional<QMargins>, frame);
        QCOMPARE(TSolutionForm::FrameBetween(outer, inner), frame);
    }

    // Beside the first task, as it always opened: at its first opening the client area at
    // the place's corner, later the frame; either way its frame whole on the screen.
    void opensBesideTheTask_data() {
        QTest::addColumn<bool>("shown");     // at an earlier opening
        QTest::addColumn<QMargins>("frame"); // its own, or estimated from the main window's
        QTest::addColumn<QRect>("client");
        const QMargins estimate = MainFrame + QMargins(0, 0, 0, Grip);
        QTest::newRow("first opening") << false << estimate << QRect(970, 371, 420, 384);
        QTest::newRow("second opening") << true << estimate << QRect(971, 390, 420, 384);
        QTest::newRow("its own frame known") << true << OwnFrame << QRect(971, 394, 420, 385);
    }
    void opensBesideTheTask() {
        QFETCH(bool, shown);
        QFETCH(QMargins, frame);
        QFETCH(QRect, client);
        const QRect got = TSolutionForm::ClientIn(PlaceFor(FirstTask(), frame), frame, shown, Area);
        QCOMPARE(got, client);
        QVERIFY(Area.contains(got.marginsAdded(OwnFrame)));
    }

    // Wherever the place is, the frame the window gets around its client area lies whole in
    // the work area: at the first opening too, when the frame is only estimated.
    void clientIn_data() {
        QTest::addColumn<QRect>("place");
        QTest::addColumn<bool>("shown");
        const QSize size(422, 412);
        const QRect corners[] = {
            QRect(Area.topLeft(), size), QRect(QPoint(Area.right() + 1 - size.width(), 0), size),
            QRect(QPoint(0, Area.bottom() + 1 - size.height()), size),
            QRect(QPoint(Area.right() + 1 - size.width(), Area.bottom() + 1 - size.height()),
                  size)};
        const char* names[] = {"top left", "top right", "bottom left", "bottom right"};
        for (int i = 0; i < 4; ++i) {
            QTest::addRow("%s, first opening", names[i]) << corners[i] << false;
            QTest::addRow("%s, shown before", names[i]) << corners[i] << true;
        }
    }
    void clientIn() {
        QFETCH(QRect, place);
        QFETCH(bool, shown);
        const QMargins frame = MainFrame + QMargins(0, 0, 0, Grip);
        const QRect got = TSolutionForm::ClientIn(place, frame, shown, Area);
        const QRect outer = got.marginsAdded(OwnFrame);
        QVERIFY2(Area.contains(outer), qPrintable(QStringLiteral("frame %1,%2 to %3,%4")
                                                      .arg(outer.left())
                                                      .arg(outer.top())
                                                      .arg(outer.right())
                                                      .arg(outer.bottom())));
        QCOMPARE(got.size(), place.size().shrunkBy(frame));
    }
};

QTEST_GUILESS_MAIN(TestSolutionPlace)
#include "test_solution_place.moc"
