// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/window_placement.h"

#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace {
QPointer<QWidget>& First() {
    static QPointer<QWidget> first;
    return first;
}

// Frame thickness around the client area: left, top, right, bottom.
QMargins FrameOf(const QWidget* window) {
    const QRect frame = window->frameGeometry();
    const QRect client = window->geometry();
    return QMargins(client.left() - frame.left(), client.top() - frame.top(),
                    frame.right() - client.right(), frame.bottom() - client.bottom());
}
} // namespace

QPoint KeptOnScreen(const QRect& frame, const QRect& area) {
    QPoint corner = frame.topLeft();
    corner.setX(std::min(corner.x(), area.right() + 1 - frame.width()));
    corner.setY(std::min(corner.y(), area.bottom() + 1 - frame.height()));
    corner.setX(std::max(corner.x(), area.left()));
    corner.setY(std::max(corner.y(), area.top()));
    return corner;
}

void CentreOnScreen(QWidget* window, int outerWidth, int outerHeight) {
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen) {
        return;
    }
    const QRect area = screen->availableGeometry();
    // The frame is not known before the window is first shown, so the outer size is given.
    const QRect frame(area.x() + (area.width() - outerWidth) / 2,
                      area.y() + (area.height() - outerHeight) / 2, outerWidth, outerHeight);
    window->move(KeptOnScreen(frame, area));
}

void SetFirstWindow(QWidget* window) {
    First() = window;
}

QWidget* FirstWindow() {
    return First().data();
}

void CentreOverFirstWindow(QWidget* window) {
    const QWidget* first = First();
    const bool framed = window->testAttribute(Qt::WA_WState_Created) && window->isVisible();
    const QMargins frame = framed ? FrameOf(window) : first ? FrameOf(first) : QMargins();
    const QSize outer = window->size().grownBy(frame);
    if (!first || first == window) {
        CentreOnScreen(window, outer.width(), outer.height());
        return;
    }
    const QRect over = first->frameGeometry();
    // move() places the frame's top-left corner of a top-level window.
    const QRect placed(over.x() + (over.width() - outer.width()) / 2,
                       over.y() + (over.height() - outer.height()) / 2, outer.width(),
                       outer.height());
    const QScreen* screen = first->screen() ? first->screen() : QGuiApplication::primaryScreen();
    window->move(screen ? KeptOnScreen(placed, screen->availableGeometry()) : placed.topLeft());
}
