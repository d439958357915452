// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The countdown of a classroom block: the text of its display, its one-second step, and
// the display itself.

#include "exercise/edit_box.h"

#include <QString>

#include <cstdint>

// "-" while time is left, "+" from zero on, then "00:" and the minutes and seconds of the
// absolute value, each at least two digits; minutes are never carried into hours, so
// 100 minutes of overtime read "+00:100:00".
QString CountdownText(int remainingSeconds);

// One tick: a second less, except that the 16-bit value stays at its floor of -32768
// (more than nine hours of overtime) instead of wrapping round to a positive time.
std::int16_t CountdownStep(std::int16_t remainingSeconds);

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
