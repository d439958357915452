// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Every window of the program on any screen. The windows are laid out in fixed pixels (the
// design's), which the desktop's scale enlarges; when the largest of them, the main window,
// would not fit the screen's work area at that scale, every window is drawn smaller by one
// factor, so that all keep their proportions and their texts stay legible.
//
// The factor is Qt's own scale of the whole program, set before the first window exists;
// controls, fonts, pictures and input all follow it, and the windows' logical geometry
// stays the design's.

#include <QRect>
#include <QSize>

class QWidget;

namespace ScreenFit {

// The smallest text of the windows is 11 pixels high; drawn smaller it stays at least 9
// pixels on the screen.
constexpr double SmallestText = 11.0;
constexpr double LeastText = 9.0;

struct Desktop {
    QRect available;  // the work area, in the screen's own pixels
    double scale = 1; // the desktop's scale (device pixels per design pixel)
    QMargins frame;   // the window manager's frame around a client area, in device pixels
};

// The factor (at most 1) by which a window of the given client size (in design pixels)
// must be drawn smaller to fit the work area with its frame; never so small that a text of
// SmallestText design pixels falls below LeastText device pixels, nor that a design pixel
// becomes less than a device pixel (which Qt's widgets do not draw right).
double FactorFor(const Desktop& desktop, QSize client);

// Sets the program's scale for the primary screen so that a window of the given client
// size fits it, before any window is created; returns the factor applied (1 when it fits
// as it is). The offscreen platform's stand-in screen is left as it is.
double FitToPrimaryScreen(QSize largestClient);

// The factor applied by FitToPrimaryScreen, 1 before it or when nothing was needed.
double AppliedFactor();

} // namespace ScreenFit
