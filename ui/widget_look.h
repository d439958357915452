// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The colours of the windows' plain widgets and their labels, the same in every window:
// a background filled in one colour, a text colour, a label made in one step. Each holds
// whether the window is active or not and whether the widget is enabled.

#include "ui/desktop_colours.h"

#include <QColor>
#include <QFont>
#include <QString>

class QLabel;
class QWidget;

// What a background colour fills: the window colour alone, or the base of the edit boxes
// and text areas as well (the widget's children inherit both).
enum class BackgroundFill { Window, WindowAndBase };

// The widget filled with the colour.
void SetBackground(QWidget* widget, const QColor& colour,
                   BackgroundFill fill = BackgroundFill::Window);

// The widget's text (its window text) in the colour.
void SetForeground(QWidget* widget, const QColor& colour);

// A label of plain text in the font and the colour, as large as its text.
QLabel* MakeLabel(QWidget* parent, const QString& text, const QFont& font,
                  const QColor& colour = FixedColour::Black);
