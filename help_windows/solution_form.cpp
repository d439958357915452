// SPDX-License-Identifier: GPL-3.0-or-later
#include "help_windows/solution_form.h"

#include "ui/window_placement.h"

#include <QGuiApplication>
#include <QResizeEvent>
#include <QScreen>
#include <QWindow>

namespace {

// The main window's frame: as its window knows it now, else as the main window last heard
// of it (which can stay unframed when it was asked while the window manager framed it).
QMargins FrameOfMain(const QWidget& main, const TaskLayout& task) {
    if (const QWindow* handle = main.windowHandle()) {
        if (const std::optional<QMargins> frame =
                TSolutionForm::FrameBetween(handle->frameGeometry(), handle->geometry())) {
            return *frame;
        }
    }
    return TSolutionForm::FrameBetween(task.window, main.geometry()).value_or(QMargins());
}

} // namespace

TSolutionForm::TSolutionForm(PdfViewer* viewer, QWidget* parent) : THelpForm(viewer, parent) {
    setObjectName(QStringLiteral("SolutionForm"));
    m_minimisesWhenLeft = false;
    m_centresWhenFirstShown = false;
    // The student may make it larger or smaller; the viewer follows.
    setMinimumSize(LeastWidth, LeastHeight);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    resize(WantedWidth, WantedHeight);
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
}

bool TSolutionForm::event(QEvent* event) {
    // The window manager's frame is known once the window is shown and placed.
    if ((event->type() == QEvent::Move || event->type() == QEvent::Show) && isVisible()) {
        if (const std::optional<QMargins> frame = FrameBetween(frameGeometry(), geometry())) {
            m_frame = *frame;
            m_framed = true;
        }
        m_shown = m_shown || event->type() == QEvent::Show;
    }
    return THelpForm::event(event);
}

void TSolutionForm::resizeEvent(QResizeEvent* event) {
    THelpForm::resizeEvent(event);
    // As in the help, the control overlaps the client area by three pixels each way.
    if (QWidget* control = ViewerControl()) {
        control->setGeometry(0, 0, width() + ViewerWidth - ClientWidth,
                             height() + ViewerHeight - ClientHeight);
    }
}

void TSolutionForm::PlaceBeside(QWidget* main, const TaskLayout& task) {
    if (main) {
        // Above the main window, as a window that belongs to it.
        winId();
        main->window()->winId();
        windowHandle()->setTransientParent(main->window()->windowHandle());
    }
    const QScreen* screen =
        main && main->screen() ? main->screen() : QGuiApplication::primaryScreen();
    if (!screen) {
        return;
    }
    // Its own frame once it has been shown; before, that of the main window, with room for
    // the grip a window manager may add below a window that can be resized.
    QMargins frame = m_frame;
    if (!m_framed && main) {
        frame = FrameOfMain(*main->window(), task) + QMargins(0, 0, 0, ResizeGrip);
    }
    const QRect area = screen->availableGeometry();
    const QRect place =
        PlaceAvoiding(area, task.busy, task.fields, QSize(WantedWidth, WantedHeight).grownBy(frame),
                      QSize(LeastWidth, LeastHeight).grownBy(frame), task.picture, task.window);
    // The client area itself, size and place at once: move() would go by the frame Qt
    // last knew, which it forgets while the window is hidden.
    setGeometry(ClientIn(place, frame, m_shown, area));
}

std::optional<QMargins> TSolutionForm::FrameBetween(const QRect& outer, const QRect& inner) {
    if (outer == inner || !outer.contains(inner)) {
        return std::nullopt;
    }
    return QMargins(inner.left() - outer.left(), inner.top() - outer.top(),
                    outer.right() - inner.right(), outer.bottom() - inner.bottom());
}

QRect TSolutionForm::ClientIn(const QRect& place, const QMargins& frame, bool shownBefore,
                              const QRect& area) {
    const QSize size = place.size().shrunkBy(frame);
    const QPoint inset(frame.left(), frame.top());
    const QPoint corner = shownBefore ? place.topLeft() + inset : place.topLeft();
    return QRect(KeptOnScreen(QRect(corner, size).marginsAdded(frame), area) + inset, size);
}
