// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/application.h"

#include "ui/error_guard.h"
#include "ui/focus_ring.h"

KalvorenApplication::KalvorenApplication(int& argc, char** argv) : QApplication(argc, argv) {
    // The sign-in window stays the main window while hidden: the program ends by explicit
    // quit requests only, never because no window is visible.
    setQuitOnLastWindowClosed(false);
    // A focus mark every control shows, strong enough to find.
    FocusRing::Install();
}

bool KalvorenApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        ErrorGuard::Report(error);
    } catch (...) {
        ErrorGuard::ReportUnknown();
    }
    return false;
}
