// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/window_keys.h"

#include <QApplication>
#include <QKeySequence>
#include <QShortcut>
#include <QTimer>
#include <QWidget>

void CloseWithEscape(QWidget* window) {
    QList<QKeySequence> keys{QKeySequence(Qt::Key_Escape)};
    keys += QKeySequence::keyBindings(QKeySequence::Close);
    for (const QKeySequence& key : keys) {
        auto* shortcut = new QShortcut(key, window);
        shortcut->setContext(Qt::WindowShortcut);
        QObject::connect(shortcut, &QShortcut::activated, window, [window] { window->close(); });
    }
}

void FocusOrigin::Remember(const QWidget* opening) {
    QWidget* focused = QApplication::focusWidget();
    if (focused && focused->window() != opening->window()) {
        m_widget = focused;
    }
}

void FocusOrigin::GiveBack() {
    // Once the closing window is gone: while it is still shown (a modal one above all) the
    // other window could not take the activation.
    QPointer<QWidget> widget = m_widget;
    m_widget = nullptr;
    // Leaving here drops the guard's copy. The analyzer follows it into QtCore's weak
    // count, whose atomic decrement it cannot see is shared, and takes it for a second
    // delete.
    if (!widget) { // lint-keep(clang-analyzer-cplusplus.NewDelete)
        return;
    }
    QTimer::singleShot(0, widget, [widget] {
        if (!widget || !widget->isVisible() || !widget->isEnabled()) {
            return;
        }
        QWidget* window = widget->window();
        window->raise();
        window->activateWindow();
        widget->setFocus(Qt::OtherFocusReason);
    });
}
