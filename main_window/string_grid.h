// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A small display-only string grid. Cells are laid out column by column and row by row
// with a one-pixel line between them where the line style asks for one, inside a flat
// one-pixel border. It never takes the focus, ignores the mouse and lets the window's
// draw-cell handler paint every cell, so it looks the same whether enabled or not.

#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <vector>

class QPainter;

// A cell's area in the grid's client coordinates; Right and Bottom are exclusive, so a
// 100-pixel cell at the left edge runs from 0 to 100.
struct GridRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    int Width() const { return Right - Left; }
    int Height() const { return Bottom - Top; }
    bool operator==(const GridRect&) const = default;
};

// Horizontal: lines between rows only. Vertical: lines between columns everywhere and
// between rows only outside the fixed rows, so stacked fixed rows read as one header.
// All: every line.
enum class GridLines { Horizontal, Vertical, All };

class TStringGrid : public QWidget {
    Q_OBJECT

public:
    using DrawCellHandler = std::function<void(TStringGrid&, int col, int row, const GridRect&)>;

    TStringGrid(QWidget* parent, int colCount, int rowCount, int fixedRows, int colWidth,
                int rowHeight);

    int Tag = 0;
    DrawCellHandler OnDrawCell;

    int ColCount() const { return m_colCount; }
    int RowCount() const { return m_rowCount; }
    int FixedCols() const { return 0; }
    int FixedRows() const { return m_fixedRows; }
    int DefaultColWidth() const { return m_colWidth; }
    int DefaultRowHeight() const { return m_rowHeight; }

    GridLines Lines() const { return m_lines; }
    void SetLines(GridLines lines);

    QColor Color() const { return m_color; }
    void SetColor(const QColor& color);
    QColor FixedColor() const { return m_fixedColor; }
    void SetFixedColor(const QColor& color);
    QFont Font() const { return m_font; }
    QColor FontColor() const { return m_fontColor; }
    void SetFont(const QFont& font, const QColor& colour);

    // Cells outside ColCount x RowCount throw std::out_of_range.
    QString Cell(int col, int row) const;
    // The texts of the visible cells that hold one, a row at a time: cells apart by ", ",
    // rows by "; ". A screen reader reads a grid by it.
    QString VisibleText() const;
    void SetCell(int col, int row, const QString& text);

    // The client area: the widget less its one-pixel border.
    QRect ClientRect() const;
    GridRect CellRect(int col, int row) const;
    // Columns and rows whose cells begin inside the client area.
    int VisibleColCount() const;
    int VisibleRowCount() const;

    // The painter of the paint in progress, in client coordinates; null outside painting.
    QPainter* Canvas() const { return m_canvas; }

    static constexpr int BorderWidth = 1;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int ColLineWidth() const;
    int CellIndex(int col, int row) const;
    void DrawLines(QPainter& painter) const;

    int m_colCount;
    int m_rowCount;
    int m_fixedRows;
    int m_colWidth;
    int m_rowHeight;
    GridLines m_lines = GridLines::All;
    QColor m_color{255, 255, 255};
    QColor m_fixedColor{192, 192, 192};
    QFont m_font;
    QColor m_fontColor{0, 0, 0};
    std::vector<QString> m_cells;
    QPainter* m_canvas = nullptr;
};
