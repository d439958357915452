// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up probe: the program's real start-up up to the first showing of the sign-in
// window, then quit. Built three times: as the program (KALVOREN_PROBE_PROGRAM), as the
// baseline, a single empty QWidget shown the same way, and as a single label with one word
// (KALVOREN_PROBE_LABEL), which shows what any window with text pays for its fonts.

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QTimer>
#include <QWidget>

#include <cstdlib>

#ifdef KALVOREN_PROBE_PROGRAM
#include "app/application.h"
#include "app/start_up.h"
#endif

namespace {
// Ends the process once the first window has painted its first frame (watched
// application-wide, so a frame painted while the window is being shown counts too).
class QuitWhenShown : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!m_seen && event->type() == QEvent::Paint && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->isWindow()) {
            m_seen = true;
            // Right after this frame, before anything else the event loop holds; the
            // teardown of the process is not start-up. Qt owns the timer's functor and
            // deletes it once called; the analyzer loses it in QtCore.
            // lint-keep(clang-analyzer-cplusplus.NewDeleteLeaks)
            QTimer::singleShot(0, qApp, [] { std::_Exit(0); });
        }
        return false;
    }

private:
    bool m_seen = false;
};
} // namespace

int main(int argc, char* argv[]) {
    QuitWhenShown quit;
#ifdef KALVOREN_PROBE_PROGRAM
    KalvorenApplication application(argc, argv);
    application.installEventFilter(&quit);
    StartUp(QCoreApplication::arguments());
#elif defined(KALVOREN_PROBE_LABEL)
    QApplication application(argc, argv);
    application.installEventFilter(&quit);
    QLabel window(QStringLiteral("Kalvoren"));
    window.show();
#else
    QApplication application(argc, argv);
    application.installEventFilter(&quit);
    QWidget window;
    window.show();
#endif
    return application.exec();
}
