// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The focus mark of the buttons and edit boxes that draw none strong enough of their own
// (the style's is a one-pixel line in the highlight colour, a faint ring on a radio
// button): a ring round the focused control, outside it (over its own edge where a
// neighbour lies that close), of a black edge two pixels wide and a white one inside it, so that it
// stands out at least 3 : 1 from a light window and from a dark one, and from the control's own
// edge. It follows the control when it moves, is resized or hidden, and goes with the focus. The
// answer fields draw their own mark (TEditBox::SetBevelIsFocusMark) and get none of these.

#include <QWidget>

class QFocusEvent;

namespace FocusRing {

// Once for the application; later calls do nothing.
void Install();
// The ring shown round the control, or null.
QWidget* RingOf(const QWidget* control);

// From the outside in: the black edge, then the white one.
inline constexpr int WhiteWidth = 1;
inline constexpr int BlackWidth = 2;

} // namespace FocusRing
