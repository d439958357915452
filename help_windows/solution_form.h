// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The worked solution of practice mode in a window of its own, with its own viewer (and so
// its own zoom). Unlike the help it stays beside the main window while the student types:
// it is kept above the main window, does not minimise itself when the student goes back
// to the task, and opens where it covers none of the task's tables and answer fields when
// the screen has room, else over the road picture.

#include "help_windows/help_form.h"
#include "ui/window_placement.h"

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

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Room below the client area for a resize grip, until the real frame is known.
    static constexpr int ResizeGrip = 8;
    QMargins m_frame;
    bool m_framed = false;
};
