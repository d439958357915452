// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/dialogs.h"

#include "ui/application_title.h"

#include <QApplication>
#include <QMessageBox>

namespace Dialogs {
namespace {
Handler& CurrentHandler() {
    static Handler handler;
    return handler;
}

QMessageBox::Icon ToQt(Icon icon) {
    switch (icon) {
    case Icon::Information:
        return QMessageBox::Information;
    case Icon::Warning:
        return QMessageBox::Warning;
    case Icon::Error:
        return QMessageBox::Critical;
    case Icon::None:
        break;
    }
    return QMessageBox::NoIcon;
}
} // namespace

void SetHandler(Handler handler) {
    CurrentHandler() = std::move(handler);
}

Answer Show(QWidget* parent, const Request& request) {
    if (CurrentHandler()) {
        return CurrentHandler()(request);
    }
    QMessageBox box(ToQt(request.icon), request.caption, request.text, QMessageBox::NoButton,
                    parent);
    if (request.buttons == Buttons::OkCancel) {
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        box.setDefaultButton(QMessageBox::Ok);
        box.setEscapeButton(QMessageBox::Cancel);
    } else {
        box.setStandardButtons(QMessageBox::Ok);
        box.setEscapeButton(QMessageBox::Ok);
    }
    const int result = box.exec();
    if (request.buttons == Buttons::Ok) {
        return Answer::Ok;
    }
    return result == QMessageBox::Ok ? Answer::Ok : Answer::Cancel;
}

void ShowSimple(const QString& text) {
    Show(QApplication::activeWindow(), Request{text, ApplicationTitle(), Icon::None, Buttons::Ok});
}

} // namespace Dialogs
