// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/dialogs.h"

#include "ui/application_title.h"
#include "ui/key_repeat.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QMessageBox>
#include <QWidget>

#include <algorithm>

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

// A box that a key press opened must not be closed by that key's auto-repeat: a student
// who holds Enter a moment too long on the answer that restarts the block would never see
// the message. While the box is open it takes no auto-repeated key, so the key that opened
// it closes it only when it is pressed anew, after it was released. (That release itself
// may never reach the box: the window that had the keyboard is blocked by then.)
class KeyGate : public QObject {
public:
    explicit KeyGate(QWidget* box) : m_box(box) {
        QCoreApplication::instance()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (type != QEvent::KeyPress && type != QEvent::KeyRelease &&
            type != QEvent::ShortcutOverride) {
            return false;
        }
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget == nullptr || (widget != m_box && !m_box->isAncestorOf(widget))) {
            return false;
        }
        const bool repeat = KeyRepeat::IsRepeat(static_cast<QKeyEvent*>(event));
        if (repeat && type == QEvent::ShortcutOverride) {
            event->accept(); // no shortcut either: the key press that follows is dropped
        }
        return repeat;
    }

private:
    QWidget* m_box;
};

// A box opened while a window of the program stays on top of the others is put on top as
// well: beneath it, the box would hold the keyboard unseen.
bool StayOnTopWindowShown() {
    const QList<QWidget*> windows = QApplication::topLevelWidgets();
    return std::any_of(windows.begin(), windows.end(), [](const QWidget* w) {
        return w->isVisible() && (w->windowFlags() & Qt::WindowStaysOnTopHint);
    });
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
    if (StayOnTopWindowShown()) {
        box.setWindowFlag(Qt::WindowStaysOnTopHint);
    }
    KeyGate gate(&box);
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
