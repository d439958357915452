// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Painting of one grid cell, shared by every grid of the main window:
//
//   fixed cell or (marked and not a number)  -> fixed-cell colour, else cell colour
//   fill the cell, then draw its text unclipped at the placement of the divisor
//
// Divisor 2 centres the text, divisor 1 right-aligns it 3 pixels from the right edge.

#include "main_window/string_grid.h"

#include <QChar>
#include <QPoint>
#include <QString>

// Whether the text reads as a floating-point number with the given decimal separator:
// optional blanks, an optional sign, digits with at most one separator, an optional
// exponent (E or e, an optionally signed integer), optional blanks, nothing else; a value
// outside the range of long double does not read.
bool ReadsAsLocaleFloat(const QString& text, QChar decimalSeparator);

// Top-left corner of a w x h text in the cell; the divisions truncate toward zero.
QPoint CellTextPosition(int divisor, const GridRect& cell, int textWidth, int textHeight);

// Paints one cell on the grid's canvas (valid only while the grid paints).
void PaintGridCell(int divisor, int col, int row, bool markText, const GridRect& cellRect,
                   TStringGrid& grid);
