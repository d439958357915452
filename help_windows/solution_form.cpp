// SPDX-License-Identifier: GPL-3.0-or-later
#include "help_windows/solution_form.h"

#include "ui/window_placement.h"

#include <QGuiApplication>
#include <QResizeEvent>
#include <QScreen>
#include <QWindow>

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
        const QRect outer = frameGeometry();
        const QRect inner = geometry();
        if (outer != inner) {
            m_frame = QMargins(inner.left() - outer.left(), inner.top() - outer.top(),
                               outer.right() - inner.right(), outer.bottom() - inner.bottom());
            m_framed = true;
        }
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
        const QRect client = main->geometry();
        frame = QMargins(client.left() - task.window.left(), client.top() - task.window.top(),
                         task.window.right() - client.right(),
                         task.window.bottom() - client.bottom() + ResizeGrip);
    }
    const QRect place =
        PlaceAvoiding(screen->availableGeometry(), task.busy, task.fields,
                      QSize(WantedWidth, WantedHeight).grownBy(frame),
                      QSize(LeastWidth, LeastHeight).grownBy(frame), task.picture, task.window);
    resize(place.size().shrunkBy(frame));
    move(place.topLeft());
}
