// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Contrast of two colours by the web's accessibility rule (WCAG 2.1): relative luminance of
// sRGB colours and their ratio, from 1 : 1 to 21 : 1. Text needs 4.5 : 1 against what lies
// behind it (3 : 1 for large text, a disabled control and a graphic such as a focus mark).

#include <QColor>

namespace Contrast {

inline constexpr double Text = 4.5;
inline constexpr double Graphic = 3.0;

// 0 for black to 1 for white.
double Luminance(const QColor& colour);
// The lighter luminance plus 0.05 over the darker plus 0.05.
double Ratio(const QColor& a, const QColor& b);
// The background itself when the text on it reaches the ratio; otherwise the background
// moved the least towards black (text lighter than it) or towards white (text darker), hue
// kept, so that it does.
QColor Behind(const QColor& background, const QColor& text, double ratio = Text);

} // namespace Contrast
