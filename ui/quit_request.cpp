/*
 * Passes a request to end the program to the installed handler, or to Qt's quit when none is set.
 */
#include "ui/quit_request.h"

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
    QCoreApplication::quit();
}

void SetHandler(Handler handler) {
    CurrentHandler() = std::move(handler);
}

} // namespace QuitRequest
