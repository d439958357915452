// SPDX-License-Identifier: GPL-3.0-or-later
#include "main_window/string_grid.h"

#include "ui/desktop_colours.h"

#include <QAccessibleWidget>
#include <QPaintEvent>
#include <QPainter>
#include <QScopeGuard>

#include <algorithm>
#include <stdexcept>
#include <string>

namespace {

// A grid is read as a text: its name, and its visible cells as its description unless one
// is set.
class StringGridAccessible : public QAccessibleWidget {
public:
    explicit StringGridAccessible(TStringGrid* grid)
        : QAccessibleWidget(grid, QAccessible::StaticText) {}
    // The description is built at each request, so it follows the cells as they change; a
    // description set explicitly wins, and other text kinds go to the base class.
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Description && widget()->accessibleDescription().isEmpty()) {
            return static_cast<const TStringGrid*>(widget())->VisibleText();
        }
        return QAccessibleWidget::text(t);
    }
};

// Qt offers each object's class name to the installed factories; null leaves the object to the
// others.
QAccessibleInterface* StringGridFactory(const QString& className, QObject* object) {
    if (className == QLatin1String("TStringGrid") && object->isWidgetType()) {
        return new StringGridAccessible(static_cast<TStringGrid*>(object));
    }
    return nullptr;
}

} // namespace

// The cell store is sized once, one string per cell. The counts are widened before the
// multiplication so the product is not formed in int.
TStringGrid::TStringGrid(QWidget* parent, int colCount, int rowCount, int fixedRows, int colWidth,
                         int rowHeight)
    : QWidget(parent), m_colCount(colCount), m_rowCount(rowCount), m_fixedRows(fixedRows),
      m_colWidth(colWidth), m_rowHeight(rowHeight),
      m_cells(static_cast<std::size_t>(colCount) * static_cast<std::size_t>(rowCount)) {
    setFocusPolicy(Qt::NoFocus);
    setContextMenuPolicy(Qt::NoContextMenu);
    // Disabled: clicks go to the window beneath, as on a label. The painting below
    // never asks the palette, so nothing greys out.
    setEnabled(false);
    // Holds because paintEvent fills the whole widget, so Qt need not erase the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // A local static is initialised once, so only the first grid constructed installs the factory.
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(StringGridFactory);
        return true;
    }();
    Q_UNUSED(factoryInstalled);
}

// Blank cells and rows without text leave no stray separators: rows "a", "" and "b", "c" give "a;
// b, c".
QString TStringGrid::VisibleText() const {
    QStringList rows;
    for (int row = 0; row < std::min(VisibleRowCount(), m_rowCount); ++row) {
        QStringList cells;
        for (int col = 0; col < std::min(VisibleColCount(), m_colCount); ++col) {
            const QString text = Cell(col, row).trimmed();
            if (!text.isEmpty()) {
                cells << text;
            }
        }
        if (!cells.isEmpty()) {
            rows << cells.join(QStringLiteral(", "));
        }
    }
    return rows.join(QStringLiteral("; "));
}

// The style also sets the column pitch through ColLineWidth, so cell rectangles and the visible
// column count can change with it.
void TStringGrid::SetLines(GridLines lines) {
    m_lines = lines;
    update();
}

void TStringGrid::SetColor(const QColor& color) {
    m_color = color;
    update();
}

void TStringGrid::SetFixedColor(const QColor& color) {
    m_fixedColor = color;
    update();
}

void TStringGrid::SetFont(const QFont& font, const QColor& colour) {
    m_font = font;
    m_fontColor = colour;
    update();
}

// Cells are stored row by row: with 4 columns, column 1 of row 6 is at 6 * 4 + 1 = 25. Both
// indices are checked first, since column 4 of row 0 would otherwise land on column 0 of row 1.
int TStringGrid::CellIndex(int col, int row) const {
    if (col < 0 || col >= m_colCount || row < 0 || row >= m_rowCount) {
        throw std::out_of_range("grid cell " + std::to_string(col) + ", " + std::to_string(row) +
                                " does not exist");
    }
    return row * m_colCount + col;
}

QString TStringGrid::Cell(int col, int row) const {
    return m_cells[CellIndex(col, row)];
}

// An unchanged text requests no repaint, so callers may set cells repeatedly at little cost.
void TStringGrid::SetCell(int col, int row, const QString& text) {
    QString& cell = m_cells[CellIndex(col, row)];
    if (cell != text) {
        cell = text;
        update();
    }
}

// Columns are separated by a line only where vertical lines are drawn at all; rows
// always are, since every style draws some horizontal lines.
int TStringGrid::ColLineWidth() const {
    return m_lines == GridLines::Horizontal ? 0 : 1;
}

// In widget coordinates: a 102 by 52 widget gives 100 by 50 at (1, 1). CellRect counts from that
// corner instead.
QRect TStringGrid::ClientRect() const {
    return rect().adjusted(BorderWidth, BorderWidth, -BorderWidth, -BorderWidth);
}

GridRect TStringGrid::CellRect(int col, int row) const {
    // Called only for its range check, which throws for a cell outside the grid.
    CellIndex(col, row);
    const int left = col * (m_colWidth + ColLineWidth());
    const int top = row * (m_rowHeight + 1);
    return GridRect{left, top, left + m_colWidth, top + m_rowHeight};
}

// A column cut off at the right edge still counts. With 50-pixel columns, one-pixel lines and a
// width of 100, columns begin at 0, 51 and 102, so two are visible.
int TStringGrid::VisibleColCount() const {
    const int width = ClientRect().width();
    int count = 0;
    while (count < m_colCount && count * (m_colWidth + ColLineWidth()) < width) {
        ++count;
    }
    return count;
}

int TStringGrid::VisibleRowCount() const {
    const int height = ClientRect().height();
    int count = 0;
    while (count < m_rowCount && count * (m_rowHeight + 1) < height) {
        ++count;
    }
    return count;
}

// Expects a painter already moved to the client corner. The lines fall in the gaps that CellRect
// leaves between cells, so the default cell fills do not cover them.
void TStringGrid::DrawLines(QPainter& painter) const {
    const int cols = VisibleColCount();
    const int rows = VisibleRowCount();
    if (cols == 0 || rows == 0) {
        return;
    }
    const int colLine = ColLineWidth();
    const int right = cols * (m_colWidth + colLine);
    const int fixedBottom = m_fixedRows * (m_rowHeight + 1); // below the last fixed line
    const QColor fixedLine = FixedColour::Black;
    const QColor otherLine = FixedColour::Silver;

    // Lines under each row. In the fixed rows the vertical style draws them in the fixed
    // colour, so the header cells above and below merge.
    for (int row = 0; row < rows; ++row) {
        const int y = row * (m_rowHeight + 1) + m_rowHeight;
        QColor colour = otherLine;
        if (row < m_fixedRows) {
            colour = m_lines == GridLines::Vertical ? m_fixedColor : fixedLine;
        }
        painter.fillRect(QRect(0, y, right, 1), colour);
    }
    if (colLine == 0) {
        return;
    }
    const int bottom = rows * (m_rowHeight + 1);
    for (int col = 0; col < cols; ++col) {
        // The line style has a column line here, so the pitch is the width plus 1, matching
        // CellRect.
        const int x = col * (m_colWidth + 1) + m_colWidth;
        // Limits the fixed part to the visible rows; without fixed rows it is 0 and the whole line
        // takes the other colour.
        const int fixedPart = std::min(fixedBottom, bottom);
        if (fixedPart > 0) {
            painter.fillRect(QRect(x, 0, 1, fixedPart), fixedLine);
        }
        if (bottom > fixedPart) {
            painter.fillRect(QRect(x, fixedPart, 1, bottom - fixedPart), otherLine);
        }
    }
}

void TStringGrid::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), FixedColour::Black); // the flat single border
    const QRect client = ClientRect();
    // The clip is set before the origin moves because the rectangle is in widget coordinates. It
    // keeps partly visible cells off the border.
    painter.setClipRect(client);
    painter.translate(client.topLeft());
    painter.fillRect(QRect(QPoint(0, 0), client.size()), m_color);
    DrawLines(painter);

    // Canvas() gives the handler this painter. The guard, declared after the painter, clears the
    // pointer before the painter is destroyed, even if a handler throws.
    m_canvas = &painter;
    const auto reset = qScopeGuard([this] { m_canvas = nullptr; });
    const int cols = VisibleColCount();
    const int rows = VisibleRowCount();
    for (int row = 0; row < rows; ++row) {
        for (int col = 0; col < cols; ++col) {
            const GridRect cell = CellRect(col, row);
            // A handler replaces the default drawing entirely; save and restore keep its pen, font
            // or clip from reaching the next cell.
            if (OnDrawCell) {
                painter.save();
                OnDrawCell(*this, col, row, cell);
                painter.restore();
            } else {
                const bool fixed = row < m_fixedRows;
                const QRect area(cell.Left, cell.Top, cell.Width(), cell.Height());
                painter.fillRect(area, fixed ? m_fixedColor : m_color);
                painter.setFont(m_font);
                painter.setPen(m_fontColor);
                painter.drawText(area.adjusted(2, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft,
                                 Cell(col, row));
            }
        }
    }
}
