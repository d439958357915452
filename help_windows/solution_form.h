// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The worked solution of practice mode in a window of its own, with its own viewer (and so
// its own zoom). Unlike the help it stays beside the main window while the student types:
// it is kept above the main window, does not minimise itself when the student goes back
// to the task, and opens where it covers none of the task's tables and answer fields when
// the screen has room, else over the road picture.

#include "help_windows/help_form.h"
#include "ui/window_placement.h"

#include <optional>

class QResizeEvent;

class TSolutionForm : public THelpForm {
    Q_OBJECT

public:
    // The client size it opens with when there is room, and the least it is made.
    static constexpr int WantedWidth = 640;
    static constexpr int WantedHeight = 606;
    static constexpr int LeastWidth = 420;
    static constexpr int LeastHeight = 330;

    explicit TSolutionForm(PdfViewer* viewer = nullptr, QWidget* parent = nullptr);

    // Kept above the main window; placed beside its task at every opening.
    void PlaceBeside(QWidget* main, const TaskLayout& task);

    // The window manager's frame that an outer rectangle shows around a client area: none
    // while the window is not framed, nor while it is being framed (Qt then reports for a
    // moment an outer rectangle that does not hold the client area).
    static std::optional<QMargins> FrameBetween(const QRect& outer, const QRect& inner);
    // The client area of a window whose frame is to take `place` in the area, with the
    // frame it has or is expected to get. Once it has been shown the frame goes at the
    // place's corner; at its first showing the client area does. Either way the frame lies
    // whole inside the area.
    static QRect ClientIn(const QRect& place, const QMargins& frame, bool shownBefore,
                          const QRect& area);

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Room below the client area for a resize grip, until the real frame is known.
    static constexpr int ResizeGrip = 8;
    QMargins m_frame;
    bool m_framed = false;
    bool m_shown = false;
};
