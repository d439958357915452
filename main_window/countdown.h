// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The display of a classroom block's countdown (its seconds and text are the run's:
// run/countdown.h).

#include "main_window/edit_box.h"

// The display in the top panel: a bevelled box that only shows the time. It never takes
// the focus and nothing can be typed into it. Its text is always drawn whole from its
// sign on: an edit box would scroll a text wider than itself to its end and cut the sign
// off, and the ten characters of three-digit minutes ("+00:100:00") are wider than the
// box. Such a text is drawn with its characters moved closer together, in the same face
// and size; the nine characters of every time up to 99 minutes keep their spacing.
class TCountdownEdit : public TEditBox {
public:
    explicit TCountdownEdit(QWidget* parent);

    // Where the text goes: the box inside its bevel, less the two pixels an edit box keeps
    // before its text and one after it.
    QRect TextRoom() const;
    // The font the text is drawn in: the box's font, closer set when the text needs it.
    QFont TextFont() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};
