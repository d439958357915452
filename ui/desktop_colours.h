// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Colours by role. On Windows the desktop's system colours; elsewhere the application
// palette where Qt has the role, and the classic Windows defaults where it has none. The
// roles the windows write white caption text on (highlight, menu highlight, gradient and
// inactive caption) come darkened just enough for that text where the desktop's own colour
// gives less than 4.5 : 1: the classic inactive caption grey 128, 128, 128 becomes
// 114, 114, 114.

#include <QColor>

enum class ColourRole {
    Highlight,       // selection highlight
    MenuHighlight,   // menu highlight
    CaptionText,     // text of active window captions
    GradientCaption, // second gradient colour of active window captions
    InactiveCaption, // inactive window captions
    ButtonFace,      // face of buttons and dialogs
    ButtonHighlight, // light edge of buttons
    Window,          // background of windows and edit boxes
    WindowText,      // text of windows
    ScrollBar,       // scroll-bar track
};

QColor DesktopColour(ColourRole role);
// The role's colour as a ground for text of another colour (dark text on the highlight
// needs the desktop's colour, not the shade darkened for white).
QColor DesktopColourBehind(ColourRole role, const QColor& text);

class QWidget;
// The text of a disabled button or label at least 3 : 1 against its face, as a disabled
// control may have; the style's own grey is lighter.
void KeepDisabledTextReadable(QWidget* control);

// Fixed colours of the windows.
namespace FixedColour {
inline const QColor Green{0, 128, 0};
inline const QColor Red{255, 0, 0};
// The countdown's overtime: white on pure red is 4.0 : 1, on this nearest darker red 4.5 : 1.
inline const QColor OvertimeRed{238, 0, 0};
inline const QColor OrangeRed{255, 69, 0};
inline const QColor Gold{255, 215, 0};
inline const QColor Silver{192, 192, 192};
inline const QColor MediumGrey{160, 160, 164};
inline const QColor White{255, 255, 255};
inline const QColor Black{0, 0, 0};
inline const QColor Maroon{128, 0, 0};
inline const QColor Navy{0, 0, 128};
} // namespace FixedColour
