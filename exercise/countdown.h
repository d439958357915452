// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The countdown of a classroom block: the text of its display and its one-second step.

#include <QString>

#include <cstdint>

// "-" while time is left, "+" from zero on, then "00:" and the minutes and seconds of the
// absolute value, each at least two digits; minutes are never carried into hours, so
// 100 minutes of overtime read "+00:100:00".
QString CountdownText(int remainingSeconds);

// One tick: a second less, except that the 16-bit value stays at its floor of -32768
// (more than nine hours of overtime) instead of wrapping round to a positive time.
std::int16_t CountdownStep(std::int16_t remainingSeconds);
