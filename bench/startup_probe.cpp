// Start-up probe: the program's real start-up up to the first showing of the sign-in
// window, then quit. Built twice: as the program (KALVOREN_PROBE_PROGRAM) and as the
// baseline, a single empty QWidget shown the same way.

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#ifdef KALVOREN_PROBE_PROGRAM
#include "app/application.h"
#include "app/start_up.h"
#include "signin/sign_in_form.h"
#endif

namespace {
// Quits once the window has been shown and its first frame painted.
class QuitWhenShown : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        }
        return false;
    }
};
} // namespace

int main(int argc, char* argv[]) {
    QuitWhenShown quit;
#ifdef KALVOREN_PROBE_PROGRAM
    KalvorenApplication application(argc, argv);
    StartUp(QCoreApplication::arguments());
    SignInForm->installEventFilter(&quit);
#else
    QApplication application(argc, argv);
    QWidget window;
    window.installEventFilter(&quit);
    window.show();
#endif
    return application.exec();
}
