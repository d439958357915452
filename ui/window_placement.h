// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the program's windows go on the desktop.

#include <QList>
#include <QMargins>
#include <QRect>
#include <QSize>

class QWidget;

// Where the task on the main window lies, in screen coordinates.
struct TaskLayout {
    QRect window;        // the main window's frame
    QRect picture;       // the part of the road picture that shows
    QList<QRect> busy;   // the tables, the top panel and the title bar and menu
    QList<QRect> fields; // the shown answer fields and the Next button
};

// Places a window of the given outer size in the middle of its screen's work area.
void CentreOnScreen(QWidget* window, int outerWidth, int outerHeight);

// The program's first window (the sign-in window), set once by the start-up; the help
// and about windows are centred over it.
void SetFirstWindow(QWidget* window);
QWidget* FirstWindow();

// Centres a window over the first window, frame included. Before the window has been
// shown its frame is not known: the first window's frame stands in for it. Without a
// first window the window is centred on its screen.
void CentreOverFirstWindow(QWidget* window);

// The top-left corner that keeps a window's frame inside the work area of its screen, the
// title bar first: a frame larger than the area keeps its top-left corner in it.
QPoint KeptOnScreen(const QRect& frame, const QRect& area);

// A place in the area for a window whose frame is at most `wanted` and at least `least`
// large, covering none of the busy rectangles nor the fields: the largest size (proportions
// kept, from `wanted` down) that finds such a place, the place nearest to `near`. When none
// does, a frame of `least` size over `fallback`, where it covers the least of them, a
// field's pixel counting many times a busy one's.
QRect PlaceAvoiding(const QRect& area, const QList<QRect>& busy, const QList<QRect>& fields,
                    QSize wanted, QSize least, const QRect& fallback, const QRect& near);

// The window manager's frame around a window's client area: its own once it has one, else
// that of the first window (the program's windows are framed alike), else none.
QMargins FrameOf(const QWidget* window);
QMargins FrameEstimate(const QWidget* window);

// Places the top-left corner of a top-level window's frame, also before it has been framed
// (with the frame it is expected to get).
void MoveFrameTo(QWidget* window, const QPoint& corner);
