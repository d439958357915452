// SPDX-License-Identifier: GPL-3.0-or-later
#include "main_window/grid_painting.h"

#include <QFontMetrics>
#include <QLocale>
#include <QPainter>

#include <charconv>
#include <cmath>
#include <string>
#include <system_error>

namespace {
// ASCII digits only: QChar::isDigit also accepts digits of other scripts, which the casts to char
// below would garble.
bool IsDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}
} // namespace

bool ReadsAsLocaleFloat(const QString& text, QChar decimalSeparator) {
    qsizetype i = 0;
    const qsizetype n = text.size();
    // Past the end this gives a null character, which is no blank, sign or digit, so the scanning
    // loops stop there without bounds checks of their own.
    auto at = [&](qsizetype k) { return k < n ? text[k] : QChar(); };
    while (at(i) == QLatin1Char(' ')) {
        ++i;
    }
    // The sign is taken here; from_chars reads an unsigned number in C notation.
    std::string number;
    // A plus is dropped because from_chars accepts only a minus: "+1,5" is gathered as "1.5".
    if (at(i) == QLatin1Char('+') || at(i) == QLatin1Char('-')) {
        if (at(i) == QLatin1Char('-')) {
            number += '-';
        }
        ++i;
    }
    int digits = 0;
    bool separatorSeen = false;
    for (;; ++i) {
        const QChar c = at(i);
        if (IsDigit(c)) {
            number += static_cast<char>(c.unicode());
            // The null test matters when the caller has no separator and passes a null QChar: the
            // end of "12" would match it, i would move on to 3, and the final i != n test would
            // reject a good number.
            ++digits;
        } else if (c == decimalSeparator && !separatorSeen && !c.isNull()) {
            number += '.';
            separatorSeen = true;
        } else {
            break;
        }
    }
    // Digits on either side of the separator are enough: with a comma, ",5" and "5," pass, while
    // "," and "-" stop here.
    if (digits == 0) {
        return false;
    }
    if (at(i) == QLatin1Char('e') || at(i) == QLatin1Char('E')) {
        number += 'e';
        ++i;
        if (at(i) == QLatin1Char('+') || at(i) == QLatin1Char('-')) {
            number += static_cast<char>(at(i).unicode());
            ++i;
        }
        int exponentDigits = 0;
        while (IsDigit(at(i))) {
            number += static_cast<char>(at(i).unicode());
            ++exponentDigits;
            ++i;
        }
        if (exponentDigits == 0) {
            return false;
        }
    }
    while (at(i) == QLatin1Char(' ')) {
        ++i;
    }
    // Anything left over rejects the text: "1,2,3" stops at the second comma with i = 3 and n = 5.
    if (i != n) {
        return false;
    }
    long double value = 0;
    const char* first = number.data();
    const char* last = first + number.size();
    const auto [end, error] = std::from_chars(first, last, value, std::chars_format::general);
    return error == std::errc() && end == last && std::isfinite(value);
}

QPoint CellTextPosition(int divisor, const GridRect& cell, int textWidth, int textHeight) {
    // For Left 100, Right 200 and a text 40 wide, divisor 2 gives (100 + 200 - 40) / 2 + 0 = 130,
    // and divisor 1 gives 200 - 40 - 3 = 157, so the text ends at 197. The divisor must not be 0.
    const int x =
        ((divisor - 1) * cell.Left + cell.Right - textWidth) / divisor + 3 * (divisor - 2);
    const int y = (cell.Top + cell.Bottom - textHeight) / 2;
    return QPoint(x, y);
}

void PaintGridCell(int divisor, int col, int row, bool markText, const GridRect& cellRect,
                   TStringGrid& grid) {
    QPainter* canvas = grid.Canvas();
    if (canvas == nullptr) {
        return;
    }
    const QString text = grid.Cell(col, row);
    const bool fixed = col < grid.FixedCols() || row < grid.FixedRows();
    const QString separator = QLocale().decimalPoint();
    // AlignRight passes markText as true and AlignCenter as false, so only right-aligned grids
    // mark their captions this way. An empty cell keeps the cell colour, though it does not read
    // as a number.
    const bool textCell = !fixed && markText && !text.isEmpty() &&
                          !ReadsAsLocaleFloat(text, separator.isEmpty() ? QChar() : separator[0]);
    const QColor fill = fixed || textCell ? grid.FixedColor() : grid.Color();

    canvas->setPen(fill);
    canvas->setBrush(fill);
    canvas->setFont(grid.Font());
    canvas->fillRect(QRect(cellRect.Left, cellRect.Top, cellRect.Width(), cellRect.Height()), fill);

    // Measured after setFont, because the painter's metrics follow its current font.
    const QFontMetrics metrics = canvas->fontMetrics();
    const int w = metrics.horizontalAdvance(text);
    const int h = metrics.height();
    const QPoint at = CellTextPosition(divisor, cellRect, w, h);
    // Not clipped to the cell: a wide text runs over its neighbours, on an opaque ground.
    canvas->setPen(grid.FontColor());
    canvas->setBackgroundMode(Qt::OpaqueMode);
    canvas->setBackground(fill);
    // drawText takes the baseline, so the ascent is added to the top that CellTextPosition
    // returns.
    canvas->drawText(at.x(), at.y() + metrics.ascent(), text);
}
