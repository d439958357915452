// SPDX-License-Identifier: GPL-3.0-or-later
#include "session/quit_request.h"

#include <QCoreApplication>

namespace QuitRequest {
namespace {
Handler& CurrentHandler() {
    static Handler handler;
    return handler;
}
} // namespace

void Request() {
    if (CurrentHandler()) {
        CurrentHandler()();
        return;
    }
    // Not quit(): in Qt 6 that first closes every window and gives up when one refuses, so
    // the main window would ask whether to quit after the practice run's last message, and
    // the finish window, which refuses every close, would keep the program from ending.
    QCoreApplication::exit(0);
}

void SetHandler(Handler handler) {
    CurrentHandler() = std::move(handler);
}

} // namespace QuitRequest
