// SPDX-License-Identifier: GPL-3.0-or-later
// The cell painting of the main window's grids: the number reading that decides which
// cells count as text, the placement arithmetic, and what a painted grid looks like.

#include "ui/fonts.h"
#include "main_window/grid_painting.h"
#include "main_window/string_grid.h"

#include <QImage>
#include <QLocale>
#include <QtTest>

namespace {
// Red for plain cells and blue for fixed ones, both unlike the black text, so that a single pixel
// tells which background was painted.
const QColor CellColour(200, 0, 0);
const QColor FixedCellColour(0, 0, 200);
const QColor TextColour(0, 0, 0);

// A stand-alone grid painted by PaintGridCell with the given divisor and marking.
struct PaintedGrid {
    // The number of columns, rows and fixed rows and the cell sizes go to the grid; divisor and
    // markText go only to the painting.
    PaintedGrid(int cols, int rows, int fixedRows, int colWidth, int rowHeight, GridLines lines,
                int divisor, bool markText)
        : grid(nullptr, cols, rows, fixedRows, colWidth, rowHeight) {
        grid.SetLines(lines);
        grid.SetColor(CellColour);
        grid.SetFixedColor(FixedCellColour);
        grid.SetFont(Verdana(13), TextColour);
        // The divisor and the marking are captured by value, because the handler runs at painting
        // time, long after the constructor's parameters are gone.
        grid.OnDrawCell = [divisor, markText](TStringGrid& g, int col, int row, const GridRect& r) {
            PaintGridCell(divisor, col, row, markText, r, g);
        };
    }
    // Sizes the grid, border included, and paints it into an image without showing it. The tests
    // index the image by widget coordinates, so they count on a device pixel ratio of 1.
    QImage Render(int width, int height) {
        grid.resize(width, height);
        return grid.grab().toImage();
    }
    // A pixel in client coordinates.
    static QColor At(const QImage& image, int x, int y) {
        // Cell rectangles start inside the border while the image starts at its outer edge, hence
        // the shift.
        return image.pixelColor(x + TStringGrid::BorderWidth, y + TStringGrid::BorderWidth);
    }
    TStringGrid grid;
};
} // namespace

// Needs no main window or run: the reading and placement functions are called directly, and the
// painting is checked on pixels of a small grid.
class TestGridPainting : public QObject {
    Q_OBJECT

private slots:
    void init() { QLocale::setDefault(QLocale::c()); }
    // cellColours() changes the default locale, which the whole process shares. Resetting it here
    // works even when a check fails and leaves the test early.
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    // Each row pairs a text with the decimal separator in force, so the same "12,5" is a number in
    // one row and text in another.
    void readsAsNumber_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("separator");
        QTest::addColumn<bool>("number");
        QTest::newRow("whole") << "17"
                               << "." << true;
        QTest::newRow("point decimal") << "21.3"
                                       << "." << true;
        QTest::newRow("comma under point locale") << "12,5"
                                                  << "." << false;
        QTest::newRow("comma under comma locale") << "12,5"
                                                  << "," << true;
        QTest::newRow("point under comma locale") << "12.5"
                                                  << "," << false;
        QTest::newRow("blanks and sign") << "  -3.25  "
                                         << "." << true;
        QTest::newRow("plus sign") << "+4"
                                   << "." << true;
        // Digits may be missing on one side of the separator, as in "5." and ".5", but not on
        // both: the separator alone is text.
        QTest::newRow("trailing separator") << "5."
                                            << "." << true;
        QTest::newRow("leading separator") << ".5"
                                           << "." << true;
        QTest::newRow("separator alone") << "."
                                         << "." << false;
        QTest::newRow("two separators") << "1.2.3"
                                        << "." << false;
        QTest::newRow("exponent") << "1.5E3"
                                  << "." << true;
        QTest::newRow("signed exponent") << "2e-4"
                                         << "." << true;
        QTest::newRow("exponent without digits") << "2e"
                                                 << "." << false;
        QTest::newRow("exponent only") << "E5"
                                       << "." << false;
        QTest::newRow("sign alone") << "-"
                                    << "." << false;
        QTest::newRow("two signs") << "--1"
                                   << "." << false;
        QTest::newRow("blank inside") << "1 2"
                                      << "." << false;
        QTest::newRow("heading") << "tk, N  "
                                 << "." << false;
        QTest::newRow("accented heading") << QString::fromUtf8("átl, szór") << "," << false;
        QTest::newRow("out of range") << "1e99999"
                                      << "." << false;
        // 1e4000 is far beyond the range of a double, which ends near 1.8e308, so reading through
        // a double would fail this row. The row above sets the other limit: 1e99999 must be
        // refused.
        QTest::newRow("large but in range") << "1e4000"
                                            << "." << true;
        // Blanks around a number are accepted but a tab is not, so a general trimming of white
        // space would be wrong here.
        QTest::newRow("tab is no blank") << "\t1"
                                         << "." << false;
        QTest::newRow("empty") << ""
                               << "." << false;
    }
    void readsAsNumber() {
        QFETCH(QString, text);
        QFETCH(QString, separator);
        QFETCH(bool, number);
        // Only the first character of the column is used, so no row may leave the separator empty.
        QCOMPARE(ReadsAsLocaleFloat(text, separator[0]), number);
    }

    // With divisor 2 the text is centred, x = (left + right - width) / 2; with divisor 1 it ends
    // three pixels before the right edge, x = right - 3 - width.
    void textPosition_data() {
        QTest::addColumn<int>("divisor");
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("right");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("expectedX");
        // Odd free width: the extra pixel goes to the right.
        QTest::newRow("centred, odd free width") << 2 << 0 << 100 << 41 << 29;
        QTest::newRow("centred, even free width") << 2 << 0 << 100 << 40 << 30;
        // (101 + 201 - 41) / 2 = 130: the column's own offset goes into the sum before the
        // division.
        QTest::newRow("centred in a later column") << 2 << 101 << 201 << 41 << 130;
        // Wider than the cell: it runs over both edges; the division truncates toward zero.
        QTest::newRow("centred, too wide") << 2 << 0 << 100 << 141 << -20;
        // 100 - 3 - 41 = 56.
        QTest::newRow("right-aligned") << 1 << 0 << 100 << 41 << 56;
        QTest::newRow("right-aligned, later column") << 1 << 61 << 121 << 20 << 98;
        // 100 - 3 - 120 = -23: a text that is too wide keeps its right margin and runs out over
        // the left edge.
        QTest::newRow("right-aligned, too wide") << 1 << 0 << 100 << 120 << -23;
    }
    void textPosition() {
        QFETCH(int, divisor);
        QFETCH(int, left);
        QFETCH(int, right);
        QFETCH(int, width);
        QFETCH(int, expectedX);
        const QPoint at = CellTextPosition(divisor, GridRect{left, 10, right, 32}, width, 15);
        QCOMPARE(at.x(), expectedX);
        // The height is centred for both divisors: (10 + 32 - 15) / 2 = 13, with the odd pixel
        // left below the text.
        QCOMPARE(at.y(), (10 + 32 - 15) / 2);
    }

    // Text cells take the fixed colour only where marking is asked for, and what counts as
    // text follows the locale's decimal separator.
    void cellColours_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<int>("divisor");
        QTest::addColumn<bool>("markText");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("fixedColour");
        QTest::newRow("right: comma number, comma locale")
            << "hu_HU" << 1 << true << "12,5" << false;
        // The same text as in the row before; only the locale turns it from a number into text.
        QTest::newRow("right: comma number, point locale") << "C" << 1 << true << "12,5" << true;
        QTest::newRow("right: heading") << "C" << 1 << true << "tk, N  " << true;
        // An empty text does not read as a number, yet the cell keeps the plain colour, so
        // emptiness has to be handled apart from the number reading.
        QTest::newRow("right: empty") << "C" << 1 << true << "" << false;
        QTest::newRow("right: number") << "C" << 1 << true << "652.85" << false;
        // Without marking even a heading keeps the plain colour.
        QTest::newRow("centre: heading") << "C" << 2 << false << "Mmax " << false;
    }
    void cellColours() {
        QFETCH(QString, locale);
        QFETCH(int, divisor);
        QFETCH(bool, markText);
        QFETCH(QString, text);
        QFETCH(bool, fixedColour);
        // Set before the grid is painted, since the painting decides by the default locale what is
        // a number.
        QLocale::setDefault(QLocale(locale));
        PaintedGrid painted(1, 3, 1, 100, 22, GridLines::All, divisor, markText);
        painted.grid.SetCell(0, 0, QStringLiteral("head"));
        painted.grid.SetCell(0, 1, text);
        // One column of 100 and the border make 102. Three rows of 22 with a line after each but
        // the last, and the border, make 2 + 3 * 23 - 1 = 70.
        const QImage image = painted.Render(102, 2 + 3 * 23 - 1);
        const GridRect cell = painted.grid.CellRect(0, 1);
        // The cell's corner is clear of the text.
        QCOMPARE(PaintedGrid::At(image, cell.Left, cell.Top),
                 fixedColour ? FixedCellColour : CellColour);
        // The fixed row always has the fixed colour, the grid disabled or not.
        QVERIFY(!painted.grid.isEnabled());
        QCOMPARE(PaintedGrid::At(image, 0, 0), FixedCellColour);
    }

    // Right-aligned text ends three pixels before the cell's right edge, whatever its width.
    void rightAlignedMargin_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("short") << "7";
        QTest::newRow("long") << "1266.33";
    }
    // Finds the rightmost pixel that differs from the background. Both texts are numbers, so the
    // cell keeps the plain colour although marking is on; a marked cell would count as ink all
    // over.
    void rightAlignedMargin() {
        QFETCH(QString, text);
        PaintedGrid painted(1, 1, 0, 100, 22, GridLines::All, 1, true);
        painted.grid.SetCell(0, 0, text);
        const QImage image = painted.Render(102, 24);
        const GridRect cell = painted.grid.CellRect(0, 0);
        // Stays -1 if nothing was painted, which is reported apart from a wrong margin.
        int rightmostInk = -1;
        for (int x = cell.Left; x < cell.Right; ++x) {
            for (int y = cell.Top; y < cell.Bottom; ++y) {
                if (PaintedGrid::At(image, x, y) != CellColour) {
                    rightmostInk = std::max(rightmostInk, x);
                }
            }
        }
        // The ink stops inside the advance box, which ends at Right - 3.
        QVERIFY2(rightmostInk >= 0, "no text painted");
        QVERIFY(rightmostInk < cell.Right - 3);
        // With the cell's right edge at 100 the last ink must lie in columns 94 to 96, which
        // leaves room for the blank space at the side of the last glyph.
        QVERIFY(rightmostInk >= cell.Right - 3 - 3);
    }

    // A centred text wider than its cell is not clipped: it covers the neighbouring cell.
    void wideTextIsNotClipped() {
        // Only the middle cell has a text, so any other colour in the left cell must have come
        // from it. This also fails if the left cell is painted over the text afterwards.
        PaintedGrid painted(3, 1, 0, 40, 22, GridLines::All, 2, false);
        painted.grid.SetCell(1, 0, QStringLiteral("WWWWWWWWWW"));
        const QImage image = painted.Render(2 + 3 * 41 - 1, 24);
        const GridRect left = painted.grid.CellRect(0, 0);
        // Half the height of the cell, where the strokes of the letters cross the scanned line.
        const int y = (left.Top + left.Bottom) / 2;
        bool inkInLeftCell = false;
        for (int x = left.Left; x < left.Right; ++x) {
            inkInLeftCell = inkInLeftCell || PaintedGrid::At(image, x, y) != CellColour;
        }
        QVERIFY(inkInLeftCell);
    }

    // Cell places and line colours of the three line styles.
    void layoutAndLines_data() {
        // Only the horizontal style gives up the pixel between columns, so the second column
        // starts at 50 there and at 51 in the others.
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("secondColumnLeft");
        QTest::addColumn<QColor>("lineBetweenFixedRows");
        QTest::addColumn<QColor>("lineBetweenOtherRows");
        QTest::newRow("horizontal")
            << int(GridLines::Horizontal) << 50 << QColor(Qt::black) << QColor(192, 192, 192);
        // The pixel between rows stays in the vertical style too: between fixed rows it has the
        // fixed colour, between the others it is grey.
        QTest::newRow("vertical") << int(GridLines::Vertical) << 51 << FixedCellColour
                                  << QColor(192, 192, 192);
        QTest::newRow("all") << int(GridLines::All) << 51 << QColor(Qt::black)
                             << QColor(192, 192, 192);
    }
    void layoutAndLines() {
        QFETCH(int, lines);
        QFETCH(int, secondColumnLeft);
        QFETCH(QColor, lineBetweenFixedRows);
        QFETCH(QColor, lineBetweenOtherRows);
        PaintedGrid painted(2, 4, 2, 50, 20, GridLines(lines), 2, false);
        // Two columns of 50 with one line between them make 101; four rows of 20 with three lines
        // make 83. The border adds 2 to each.
        const QImage image = painted.Render(2 + 101, 2 + 4 * 21 - 1);
        QCOMPARE(painted.grid.CellRect(1, 0).Left, secondColumnLeft);
        // Row 1 starts at 21 in all three styles: 20 pixels of row 0 and one between the rows.
        QCOMPARE(painted.grid.CellRect(0, 1), (GridRect{0, 21, 50, 41}));
        // Pixel row 20 lies between the fixed rows 0 and 1, and pixel row 62 between the plain
        // rows 2 (42 to 61) and 3 (from 63).
        QCOMPARE(PaintedGrid::At(image, 10, 20), lineBetweenFixedRows);
        QCOMPARE(PaintedGrid::At(image, 10, 62), lineBetweenOtherRows);
        // In the horizontal style x = 50 is already the first pixel of the second column, not a
        // line.
        if (GridLines(lines) != GridLines::Horizontal) {
            QCOMPARE(PaintedGrid::At(image, 50, 10), QColor(Qt::black)); // between fixed cells
            QCOMPARE(PaintedGrid::At(image, 50, 70), QColor(192, 192, 192));
        }
        // The flat border.
        QCOMPARE(image.pixelColor(0, 0), QColor(Qt::black));
    }

    // Only the cells that begin inside the client area are visible and painted.
    void visibleCells() {
        PaintedGrid painted(1, 16, 2, 200, 24, GridLines::Horizontal, 2, false);
        // 26 less the border leaves 24, just the first row; the second would begin at 25.
        painted.grid.resize(202, 26);
        QCOMPARE(painted.grid.VisibleRowCount(), 1);
        QCOMPARE(painted.grid.VisibleColCount(), 1);
        // Now 49 pixels are inside, so the second row, from 25 on, comes into view.
        painted.grid.resize(202, 51);
        QCOMPARE(painted.grid.VisibleRowCount(), 2);
    }

    // Uses a bare grid, so what is checked comes from the grid class and not from PaintedGrid.
    // With two columns the valid indexes are 0 and 1, and column 2 must throw instead of returning
    // some text.
    void refusesFocusAndMouse() {
        TStringGrid grid(nullptr, 2, 2, 0, 30, 20);
        QCOMPARE(grid.focusPolicy(), Qt::NoFocus);
        QVERIFY(!grid.isEnabled());
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, grid.Cell(2, 0));
    }
};

QTEST_MAIN(TestGridPainting)
#include "test_grid_painting.moc"
