// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/desktop_colours.h"

#include "ui/contrast.h"

#include <QGuiApplication>
#include <QPalette>
#include <QWidget>

#include <utility>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace {
#ifdef Q_OS_WIN
// GetSysColor packs the colour as 0x00BBGGRR, red in the lowest byte, so the macros take it apart:
// 0x00F0CAA6 becomes QColor(166, 202, 240).
QColor SystemColour(int index) {
    const DWORD c = GetSysColor(index);
    return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}
#endif

QColor FromPalette(QPalette::ColorRole role) {
    return QGuiApplication::palette().color(QPalette::Active, role);
}

QColor RawColour(ColourRole role) {
#ifdef Q_OS_WIN
    switch (role) {
    case ColourRole::Highlight:
        return SystemColour(COLOR_HIGHLIGHT);
    case ColourRole::MenuHighlight:
        return SystemColour(COLOR_MENUHILIGHT);
    case ColourRole::CaptionText:
        return SystemColour(COLOR_CAPTIONTEXT);
    case ColourRole::GradientCaption:
        return SystemColour(COLOR_GRADIENTACTIVECAPTION);
    case ColourRole::InactiveCaption:
        return SystemColour(COLOR_INACTIVECAPTION);
    case ColourRole::ButtonFace:
        return SystemColour(COLOR_BTNFACE);
    case ColourRole::ButtonHighlight:
        return SystemColour(COLOR_BTNHIGHLIGHT);
    case ColourRole::Window:
        return SystemColour(COLOR_WINDOW);
    case ColourRole::WindowText:
        return SystemColour(COLOR_WINDOWTEXT);
    case ColourRole::ScrollBar:
        return SystemColour(COLOR_SCROLLBAR);
    }
    return {};
#else
    switch (role) {
    case ColourRole::Highlight:
        return FromPalette(QPalette::Highlight);
    case ColourRole::ButtonFace:
        return FromPalette(QPalette::Button);
    case ColourRole::ButtonHighlight:
        return FromPalette(QPalette::Light);
    case ColourRole::Window:
        return FromPalette(QPalette::Base);
    case ColourRole::WindowText:
        return FromPalette(QPalette::Text);
    // Qt has no role for these: the classic Windows scheme.
    case ColourRole::MenuHighlight:
        return QColor(0, 0, 128);
    case ColourRole::CaptionText:
        return QColor(255, 255, 255);
    case ColourRole::GradientCaption:
        return QColor(166, 202, 240);
    case ColourRole::InactiveCaption:
        return QColor(128, 128, 128);
    case ColourRole::ScrollBar:
        return QColor(200, 200, 200);
    }
    return {};
#endif
}

} // namespace

QColor DesktopColourBehind(ColourRole role, const QColor& text) {
    return Contrast::Behind(RawColour(role), text, 4.75);
}

QColor DesktopColour(ColourRole role) {
    const QColor colour = RawColour(role);
    switch (role) {
    // The windows write caption text (white) on these: where a desktop's colour leaves
    // less, the nearest darker shade of it that gives 4.75 : 1, so that the smallest such
    // text (the 11-pixel greeting), drawn anti-aliased a shade under its white, still
    // stands out 4.5 : 1 from it.
    case ColourRole::Highlight:
    case ColourRole::MenuHighlight:
    case ColourRole::GradientCaption:
    case ColourRole::InactiveCaption:
        return DesktopColourBehind(role, RawColour(ColourRole::CaptionText));
    default:
        return colour;
    }
}

// 3 : 1 as drawn: an 11-pixel text, anti-aliased, comes out a shade lighter than its colour.
constexpr double DisabledTextRatio = 3.5;

void KeepDisabledTextReadable(QWidget* control) {
    QPalette palette = control->palette();
    for (auto [text, ground] : {std::pair{QPalette::ButtonText, QPalette::Button},
                                std::pair{QPalette::WindowText, QPalette::Window}}) {
        palette.setColor(QPalette::Disabled, text,
                         Contrast::Behind(palette.color(QPalette::Disabled, text),
                                          palette.color(QPalette::Disabled, ground),
                                          DisabledTextRatio));
    }
    control->setPalette(palette);
}
