// SPDX-License-Identifier: GPL-3.0-or-later
#include "teaching/documents/class_sheet.h"

#include "teaching/documents/diagrams.h"
#include "teaching/documents/formula.h"
#include "teaching/documents/help_document.h"
#include "teaching/documents/markup.h"
#include "sim/answer_fields.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPdfWriter>
#include <QTextDocument>
#include <QTextOption>

#include <stdexcept>

namespace HelpArt {

namespace {

// Prints a class's exercise situations as a PDF with two A4 pages each: a worksheet with empty
// answer tables, then the solved sheet with two diagrams. WriteClassSheets turns each scenario
// into a table of ready-made cell texts, and DrawWorksheet and DrawSolution pick cells out of it
// by grid, column and row. They paint through one shared Sheet, whose methods take a top y and
// mostly return the y where the next block starts, so the layout is a running coordinate and no
// block breaks to a new page by itself. Sheet counts pages on its own for the recorded labels, so
// NewPage() has to go with each newPage() of the PDF writer.
constexpr const char* Document = "sheet";

const QColor Ink{25, 30, 38};
const QColor Rule{150, 158, 168};
const QColor HeaderFill{226, 231, 238};
const QColor AnswerFill{255, 255, 255};

// Lengths in this code are points measured from the paper's corner, because WriteClassSheets sets
// the writer to 72 dots per inch with zero margins. The visible margin comes from PageFrame alone.
constexpr double Left = PageFrame::Left;
constexpr double Width = PageFrame::BodyWidth;

// Measures on the same PointDevice as SheetTextSize, so widths and heights used in the layout come
// from one set of metrics.
double TextWidth(const QString& text, const QFont& font) {
    return QFontMetricsF(font, PointDevice()).horizontalAdvance(text);
}

// The height of a row of one-line boxes, and the space a cell's text keeps from its sides.
constexpr double LineBox = 14;
constexpr double CellPadding = 2;

// Keeps references to the painter, the words and the captions, so all three must outlive it. Text
// leaves its own pen and font on the painter, which is why DrawGrid and LabelledBox set pen and
// brush again before each rectangle.
class Sheet {
public:
    Sheet(QPainter& p, const std::map<QString, QString>& words, const CaptionCatalogue& captions,
          char separator, std::vector<SheetLabel>* labels)
        : m_p(p), m_words(words), m_captions(captions), m_sep(separator), m_labels(labels) {}

    // The page the next texts are drawn on.
    void NewPage() { ++m_page; }

    QString Word(const QString& key) const { return phraseOf(m_words, key, Document); }
    QString Line(int n) const { return m_captions.Line(n); }
    // "1. feladat", "Task 1": the caption of an exercise kind.
    QString Task(int k) const { return m_captions.Substituted(21, k); }

    // Text in a box, word-wrapped, aligned; recorded with its box for the fit test.
    void Text(const QRectF& box, const QString& text, const QFont& font, const QColor& ink,
              Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter) {
        m_p.setFont(font);
        m_p.setPen(ink);
        // Without Qt::TextDontClip the painter cuts off what does not fit in the box, so callers
        // whose text may wrap measure it with TextHeight first and pass a box of that height.
        m_p.drawText(box, int(align) | Qt::TextWordWrap, text);
        // Recording is optional, and blank texts are left out because the grids pass an empty
        // string for every unfilled answer cell.
        if (m_labels && !text.isEmpty()) {
            m_labels->push_back({m_page, box, text, font});
        }
    }

    // The height a wrapped text takes in a given width.
    double TextHeight(double width, const QString& text, const QFont& font) const {
        // Uses the exported SheetTextSize, so a row is sized by the same measure that a caller can
        // apply to the recorded labels.
        return SheetTextSize(text, font, width).height();
    }

    // A grid of cells. header rows are shaded; every cell has its text centred.
    struct Grid {
        // The number of widths decides the number of columns. A shorter row is filled up with
        // blank cells, and cells beyond the last width are not drawn.
        std::vector<double> widths;
        std::vector<std::vector<QString>> rows;
        int headerRows = 1;
        // A minimum, like headerHeight: DrawGrid makes a row higher when a text in it needs more.
        double rowHeight = 13;
        double headerHeight = 13;
        QFont font = sansFont(7.6);
        QFont headerFont = sansFont(7.2, true);
        // May be shorter than widths or empty; a column without an entry is not bold. Header rows
        // ignore it.
        std::vector<bool> boldColumns; // data cells set in bold
    };
    // Handles each row in two passes, since the height must be known before the first cell is
    // painted: the tallest text sets it, then all the cells are drawn with it. Returns the y of
    // the grid's bottom edge, without a gap.
    double DrawGrid(double x, double y, const Grid& g) {
        double top = y;
        for (std::size_t r = 0; r < g.rows.size(); ++r) {
            const bool header = static_cast<int>(r) < g.headerRows;
            // A row grows to the text that needs more lines than it has room for.
            double h = header ? g.headerHeight : g.rowHeight;
            for (std::size_t c = 0; c < g.widths.size() && c < g.rows[r].size(); ++c) {
                QFont font = header ? g.headerFont : g.font;
                if (!header && c < g.boldColumns.size() && g.boldColumns[c]) {
                    // Bold is set before measuring because bold text is wider and may wrap onto
                    // one more line than the regular font.
                    font.setBold(true);
                }
                // The width must lose the same padding as the box passed to Text below, or text
                // could wrap differently when drawn than when measured. With a rowHeight of 13, a
                // text 18 high makes the row 21.
                h = std::max(h, TextHeight(g.widths[c] - 2 * CellPadding, g.rows[r][c], font) + 3);
            }
            double cx = x;
            for (std::size_t c = 0; c < g.widths.size(); ++c) {
                const QRectF cell(cx, top, g.widths[c], h);
                m_p.setPen(QPen(Rule, 0.5));
                m_p.setBrush(header ? HeaderFill : AnswerFill);
                m_p.drawRect(cell);
                const QString text = c < g.rows[r].size() ? g.rows[r][c] : QString();
                QFont font = header ? g.headerFont : g.font;
                if (!header && c < g.boldColumns.size() && g.boldColumns[c]) {
                    font.setBold(true);
                }
                Text(cell.adjusted(CellPadding, 0, -CellPadding, 0), text, font, Ink,
                     Qt::AlignCenter);
                cx += g.widths[c];
            }
            top += h;
        }
        return top;
    }

    // The text box is size + 4 high and the next block starts 2 below it: the default 10.5 moves y
    // by 16.5, the task headings of size 9 by 15.
    double Heading(double y, const QString& text, double size = 10.5) {
        Text(QRectF(Left, y, Width, size + 4), text, sansFont(size, true), PaperColour::Heading);
        return y + size + 6;
    }

    // A small italic note, wrapped; returns the y after it.
    double Note(double y, const QString& text, double width = Width, double x = Left) {
        const QFont font = sansFont(7.2, false, true);
        const double h = TextHeight(width, text, font);
        Text(QRectF(x, y, width, h), text, font, PaperColour::Muted, Qt::AlignLeft | Qt::AlignTop);
        return y + h + 3;
    }

    // A caption with an answer box (or a value) at its right; a caption that needs two
    // lines makes the row as high.
    double LabelledBox(double x, double y, double labelWidth, const QString& label,
                       const QString& value, double boxWidth = 62) {
        const QFont font = sansFont(7.8);
        // Only the label is measured; the value has to fit in the row this gives. A label 10 high
        // keeps the 14 of LineBox and moves y by 17, one 20 high gives a row of 22 and moves y by
        // 25.
        const double h = std::max(LineBox, TextHeight(labelWidth - 4, label, font) + 2);
        // The label box ends 4 before the answer box, and the measurement above uses the same
        // reduced width.
        Text(QRectF(x, y, labelWidth - 4, h), label, font, Ink, Qt::AlignRight | Qt::AlignVCenter);
        m_p.setPen(QPen(Rule, 0.5));
        m_p.setBrush(AnswerFill);
        m_p.drawRect(QRectF(x + labelWidth, y, boxWidth, h));
        Text(QRectF(x + labelWidth, y, boxWidth, h), value, sansFont(7.8, true), Ink,
             Qt::AlignCenter);
        return y + h + 3;
    }

    QPainter& Painter() { return m_p; }
    char Separator() const { return m_sep; }

private:
    QPainter& m_p;
    const std::map<QString, QString>& m_words;
    const CaptionCatalogue& m_captions;
    char m_sep;
    // Not owned, and null when the caller wants no record.
    std::vector<SheetLabel>* m_labels;
    // Counts from 1 and is stored with each label. It knows nothing of the PDF writer and moves
    // only through NewPage().
    int m_page = 1;
};

// Two lines of a grid's header as one caption: a word broken with a hyphen is joined.
QString Joined(const QString& first, const QString& second) {
    // "head-" and "way" give "headway", while "waiting" and "time" give "waiting time". Captions
    // of three lines are joined by nesting two calls, so the rule applies at both breaks.
    if (first.endsWith(QLatin1Char('-'))) {
        return first.chopped(1) + second;
    }
    return first + QLatin1Char(' ') + second;
}

QString Cell(const CellTable& cells, ScenarioTable grid, int col, int row) {
    // A cell that the table lacks comes back as an empty string and is printed as a blank box,
    // without an error.
    const std::string* text = cells.find(grid, col, row);
    return text ? QString::fromStdString(*text) : QString();
}

// The instructor grid's cell of the answer field with the tag: the reference the program
// checks, as the program shows it.
QString Answer(const CellTable& cells, int tag) {
    // The tag supplies only the column and row; the grid is fixed, so this suits answer fields and
    // not the given data.
    const InstructorCell at = AnswerFieldOf(tag).cell;
    return Cell(cells, ScenarioTable::ReferenceResults, at.col, at.row);
}

// The foot of both pages: whose situations these are.
void PageFoot(Sheet& s, const QString& note) {
    // The note is empty when the sheets are written without a seed.
    if (note.isEmpty()) {
        return;
    }
    const QFont font = sansFont(7, false, true);
    const double h = s.TextHeight(Width, note, font);
    // The bottom edge is fixed 40 above the end of the page and the note grows upwards: a note 18
    // high starts at Height - 58. The body's y plays no part here, so a longer body must leave
    // this room free.
    s.Text(QRectF(Left, PageFrame::Height - 40 - h, Width, h), note, font, PaperColour::Muted,
           Qt::AlignLeft | Qt::AlignBottom);
}

// The top of both pages: title, situation, and on the worksheet the name lines.
double PageTop(Sheet& s, const QString& title, const QString& situation, bool nameLines) {
    QPainter& p = s.Painter();
    s.Text(QRectF(Left, 40, Width, 20), title, sansFont(15, true), PaperColour::Heading,
           Qt::AlignLeft | Qt::AlignVCenter);
    // Shares the title's box, one text at the left and the other at the right, so the two together
    // must fit in Width on one line.
    s.Text(QRectF(Left, 40, Width, 20), situation, sansFont(8.5), PaperColour::Muted,
           Qt::AlignRight | Qt::AlignVCenter);
    p.setPen(QPen(Rule, 0.6));
    p.drawLine(QPointF(Left, 64), QPointF(Left + Width, 64));
    double y = 70;
    s.Text(QRectF(Left, y, Width, 12), s.Line(3) + QStringLiteral(" · ") + s.Line(9), sansFont(7.5),
           PaperColour::Muted);
    y += 16;
    if (nameLines) {
        const QFont font = sansFont(8.5);
        const QString name = s.Line(16);
        const QString neptun = s.Line(17);
        s.Text(QRectF(Left, y, TextWidth(name, font) + 2, 14), name, font, Ink);
        p.setPen(QPen(Rule, 0.6));
        // The writing line starts just after the measured caption, so a longer caption in another
        // language shortens the line instead of running into it. It ends at 300, which leaves 20
        // before the second field.
        const double nameEnd = Left + TextWidth(name, font) + 4;
        p.drawLine(QPointF(nameEnd, y + 11), QPointF(Left + 300, y + 11));
        const double neptunX = Left + 320;
        s.Text(QRectF(neptunX, y, TextWidth(neptun, font) + 2, 14), neptun, font, Ink);
        p.drawLine(QPointF(neptunX + TextWidth(neptun, font) + 4, y + 11),
                   QPointF(Left + Width, y + 11));
        y += 22;
    }
    // The body starts at y = 86 without the name lines and at y = 108 with them.
    return y;
}

// Sets the given data in three columns that share one top, then the empty answer tables below
// them. The captions have the same numbers as on the solution page, so a caption changed in one
// function needs the same change in the other.
void DrawWorksheet(Sheet& s, const SheetSituation& situation, const CellTable& cells,
                   const QString& title, const QString& label) {
    using G = ScenarioTable;
    double y = PageTop(s, title, label, true);
    y = s.Heading(y, s.Word(QStringLiteral("data")));

    // Left: the main-road and the minor-road tables as the grids show them.
    Sheet::Grid main;
    // The widths add up to 146, the width of the caption box above the table. The minor table
    // starts at 162, a gap of 16, and is 84 wide; the right column starts at 266, a gap of 20. A
    // change to one width moves all of these numbers.
    main.widths = {22, 62, 62};
    main.headerRows = 2;
    main.rows.push_back({QStringLiteral("#"), s.Line(30), s.Line(31)});
    main.rows.push_back({QString(), s.Line(26), s.Line(26)});
    for (int i = 0; i < 16; ++i) {
        // Cell rows count from 0 and the printed numbers from 1, so vehicle 1 is read from row 0.
        main.rows.push_back({QString::number(i + 1), Cell(cells, G::MainArrivals, 0, i),
                             Cell(cells, G::MainArrivals, 1, i)});
    }
    s.Text(QRectF(Left, y, 146, 13), s.Line(24), sansFont(8.5, true), Ink, Qt::AlignCenter);
    const double tablesTop = y + 14;
    const double mainBottom = s.DrawGrid(Left, tablesTop, main);

    Sheet::Grid minor;
    minor.widths = {22, 62};
    minor.headerRows = 2;
    minor.rows.push_back({QStringLiteral("#"), s.Line(30)});
    minor.rows.push_back({QString(), s.Line(26)});
    for (int j = 0; j < 5; ++j) {
        minor.rows.push_back({QString::number(j + 1), Cell(cells, G::MinorArrivals, 0, j)});
    }
    const double minorX = Left + 162;
    s.Text(QRectF(minorX, y, 84, 13), s.Line(25), sansFont(8.5, true), Ink, Qt::AlignCenter);
    // The returned bottom is not needed: this table has 7 rows against the 18 of the main-road
    // table beside it.
    s.DrawGrid(minorX, tablesTop, minor);

    // Right: the gaps, the cumulative gaps and the data of task 3.
    const double rightX = Left + 266;
    const double rightWidth = Width - 266;
    double ry = tablesTop;
    // ry already stands at the tables' top, so the caption goes back up by 14 to stand level with
    // the captions of the other two columns.
    s.Text(QRectF(rightX, ry - 14, rightWidth, 13), s.Line(38), sansFont(8.2, true), Ink,
           Qt::AlignLeft | Qt::AlignVCenter);
    Sheet::Grid gaps;
    gaps.widths.assign(6, rightWidth / 6);
    gaps.rows.push_back({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                         QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6")});
    std::vector<QString> gapRow;
    gapRow.reserve(6);
    for (int k = 0; k < 6; ++k) {
        // The values lie along the columns of this grid, so the column index runs and the row
        // stays 0.
        gapRow.push_back(Cell(cells, G::Gaps, k, 0));
    }
    gaps.rows.push_back(gapRow);
    ry = s.DrawGrid(rightX, ry, gaps) + 10;

    const QFont captionFont = sansFont(7.6, true);
    // This caption may wrap in the narrow column, so its height is measured and the grid below
    // moves down with it.
    const double cumulativeCaption = s.TextHeight(rightWidth, s.Line(52), captionFont);
    s.Text(QRectF(rightX, ry, rightWidth, cumulativeCaption), s.Line(52), captionFont, Ink,
           Qt::AlignLeft | Qt::AlignTop);
    ry += cumulativeCaption + 2;
    Sheet::Grid cumulative;
    cumulative.widths.assign(8, rightWidth / 8);
    std::vector<QString> numbers;
    std::vector<QString> sums;
    for (int n = 0; n < 8; ++n) {
        // The header numbers are read from the cells like the sums, column by column, so each
        // number stays above the sum of its own column.
        numbers.push_back(Cell(cells, G::GapNumbers, n, 0));
        sums.push_back(Cell(cells, G::CumulativeGaps, n, 0));
    }
    cumulative.rows = {numbers, sums};
    ry = s.DrawGrid(rightX, ry, cumulative) + 10;

    // The program shows the period and the minor-road flow in task 3; on paper they are the
    // results of tasks 2 and 1, so the box says where they come from instead.
    Sheet::Grid taskThree;
    taskThree.widths = {rightWidth / 2, rightWidth / 2};
    taskThree.headerRows = 2;
    taskThree.headerHeight = 11;
    taskThree.font = sansFont(7.2, false, true);
    taskThree.rows.push_back({s.Line(48), s.Line(50)});
    taskThree.rows.push_back({s.Line(49), s.Line(51)}); // the grids' two header lines
    taskThree.rows.push_back(
        {s.Word(QStringLiteral("task3.period")), s.Word(QStringLiteral("task3.flow"))});
    s.Text(QRectF(rightX, ry, rightWidth, 12), s.Word(QStringLiteral("task3data")), captionFont,
           Ink, Qt::AlignLeft | Qt::AlignVCenter);
    ry = s.DrawGrid(rightX, ry + 13, taskThree) + 10;
    ry = s.Note(ry, s.Word(QStringLiteral("data.note")), rightWidth, rightX);

    // The answers start below whichever ends lower, the main-road table or the right column with
    // its wrapped note.
    y = std::max(mainBottom, ry) + 14;

    // The answer tables, empty.
    y = s.Heading(y, s.Word(QStringLiteral("answers")));
    y = s.Heading(y, s.Task(1), 9);
    y = s.Note(y, s.Line(58));
    Sheet::Grid one;
    one.widths = {90, 120, 120};
    one.headerRows = 1;
    one.headerHeight = 22;
    one.rowHeight = 16;
    one.rows.push_back({QString(), Joined(Joined(s.Line(32), s.Line(33)), s.Line(34)),
                        Joined(Joined(s.Line(35), s.Line(36)), s.Line(37))});
    one.rows.push_back({s.Line(24), QString(), QString()});
    one.rows.push_back({s.Line(25), QString(), QString()});
    y = s.DrawGrid(Left, y, one) + 10;

    y = s.Heading(y, s.Task(2), 9);
    y = s.Note(y, s.Line(59));
    Sheet::Grid two;
    // These add up to 316, and the statistics beside the table start at 318, so a wider column
    // here would run into their labels.
    two.widths = {70, 82, 82, 82};
    two.headerRows = 1;
    two.headerHeight = 15;
    two.rowHeight = 16;
    two.rows.push_back(
        {s.Line(25), Joined(s.Line(39), s.Line(40)), Joined(s.Line(41), s.Line(42)), s.Line(43)});
    for (int p = 1; p <= 5; ++p) {
        two.rows.push_back(
            {QString::number(p) + QLatin1Char('.'), QString(), QString(), QString()});
    }
    const double twoTop = y;
    y = s.DrawGrid(Left, y, two);
    double sy = twoTop + 4;
    const double statsX = Left + 318;
    // Captions 44 to 47 stand for the fields with tags 35 to 38 in the same order. Each one-line
    // row takes 22: 14 for the box, 3 from LabelledBox and 5 more here.
    for (int line = 44; line <= 47; ++line) {
        sy = s.LabelledBox(statsX, sy, 110, s.Line(line), QString(), Width - 318 - 110) + 5;
    }
    // The table and the statistics stand side by side, so task 3 starts below the longer of the
    // two.
    y = std::max(y, sy) + 10;

    y = s.Heading(y, s.Task(3), 9);
    y = s.Note(y, s.Line(60));
    // Captions 53 to 55 belong to the answer fields with tags 40 to 42, which DrawSolution fills
    // in the same order.
    for (int line = 53; line <= 55; ++line) {
        y = s.LabelledBox(Left, y, 300, s.Line(line), QString(), 80);
    }
    Q_UNUSED(situation);
}

// Repeats the worksheet's answer tables with the reference values filled in. The numbers come from
// cells and the diagrams from working; the caller builds both from the same scenario, and they
// must stay a pair for the page to agree with itself.
void DrawSolution(Sheet& s, const SheetSituation& situation, const CellTable& cells,
                  const HelpWork::Working& working, const QString& title, const QString& label,
                  const DiagramTexts& texts) {
    using G = ScenarioTable;
    double y = PageTop(s, title, label, false);
    y = s.Note(y, s.Word(QStringLiteral("solution.note")));
    y += 4;

    // Task 1.
    y = s.Heading(y, s.Task(1), 9);
    Sheet::Grid one;
    one.widths = {90, 120, 120};
    one.headerHeight = 22;
    one.rowHeight = 15;
    one.boldColumns = {false, true, true};
    one.rows.push_back({QString(), Joined(Joined(s.Line(32), s.Line(33)), s.Line(34)),
                        Joined(Joined(s.Line(35), s.Line(36)), s.Line(37))});
    // Tags run down the columns: 10 and 11 are the main and minor mean headways, 12 and 13 the
    // main and minor flows. A row therefore takes every second tag.
    one.rows.push_back({s.Line(24), Answer(cells, 10), Answer(cells, 12)});
    one.rows.push_back({s.Line(25), Answer(cells, 11), Answer(cells, 13)});
    y = s.DrawGrid(Left, y, one) + 10;

    // Task 2, with the release time of each vehicle as the instructor grid has it.
    y = s.Heading(y, s.Task(2), 9);
    Sheet::Grid two;
    // These add up to 322, and the statistics start at 330.
    two.widths = {58, 64, 64, 52, 84};
    two.headerHeight = 15;
    two.rowHeight = 14;
    // The checked answers are bold; the vehicle number and the release time, which is no answer
    // field, are not.
    two.boldColumns = {false, true, true, true, false};
    two.rows.push_back({s.Line(25), Joined(s.Line(39), s.Line(40)), Joined(s.Line(41), s.Line(42)),
                        s.Line(43), s.Word(QStringLiteral("release"))});
    for (int p = 1; p <= 5; ++p) {
        // Each column has five consecutive tags, one per vehicle: entry times 20 to 24, waiting
        // times 25 to 29, queue lengths 30 to 34. For vehicle 3 that gives 22, 27 and 32. The
        // release time is read from row p, so row 0 is passed over.
        two.rows.push_back({QString::number(p) + QLatin1Char('.'), Answer(cells, 19 + p),
                            Answer(cells, 24 + p), Answer(cells, 29 + p),
                            Cell(cells, G::ReferenceResults, 3, p)});
    }
    const double twoTop = y;
    y = s.DrawGrid(Left, y, two);
    double sy = twoTop + 2;
    const double statsX = Left + 330;
    const double statsLabel = 95;
    // The order must follow captions 44 to 47, since the loop below pairs them by index.
    const QString stats[4] = {Answer(cells, 35), Answer(cells, 36), Answer(cells, 37),
                              Answer(cells, 38)};
    for (int k = 0; k < 4; ++k) {
        sy = s.LabelledBox(statsX, sy, statsLabel, s.Line(44 + k), stats[k],
                           Width - 330 - statsLabel) +
             3;
    }
    y = std::max(y, sy) + 10;

    // Task 3.
    y = s.Heading(y, s.Task(3), 9);
    const double threeTop = y;
    y = s.LabelledBox(Left, y, 210, s.Line(53), Answer(cells, 40), 62);
    y = s.LabelledBox(Left, y, 210, s.Line(54), Answer(cells, 41), 62);
    y = s.LabelledBox(Left, y, 210, s.Line(55), Answer(cells, 42), 62);
    // Starts again at the top of task 3 for a second column beside the answers: they end at 210 +
    // 62 = 272 and this one begins at 282.
    double ty = threeTop;
    ty = s.LabelledBox(Left + 282, ty, 138, s.Word(QStringLiteral("period")),
                       Cell(cells, G::LastExitAndFlow, 0, 0), Width - 282 - 138);
    ty = s.LabelledBox(Left + 282, ty, 138, s.Word(QStringLiteral("rest")),
                       Cell(cells, G::ReferenceResults, 3, 7), Width - 282 - 138);
    y = std::max(y, ty) + 8;

    // The time axis of the situation, drawn as in the help.
    y = s.Heading(y, s.Word(QStringLiteral("diagram.gaps")), 9);
    // The height depends on the width given, so it is asked for first and y then moves by that
    // same value. The second diagram closes the page, so its height is not kept.
    const double gapsHeight = DiagramHeight(Diagram::GapAcceptance, Width);
    DrawDiagram(s.Painter(), QRectF(Left, y, Width, gapsHeight), Diagram::GapAcceptance, working,
                texts);
    y += gapsHeight + 4;
    y = s.Heading(y, s.Word(QStringLiteral("diagram.entries")), 9);
    DrawDiagram(s.Painter(), QRectF(Left, y, Width, DiagramHeight(Diagram::PossibleEntries, Width)),
                Diagram::PossibleEntries, working, texts);
    Q_UNUSED(situation);
}

} // namespace

QSizeF SheetTextSize(const QString& text, const QFont& font, double width) {
    // The height of 1000 is only generous room for the wrapping; the line breaks depend on the
    // width, and the size returned is that of the text.
    return QFontMetricsF(font, PointDevice())
        .boundingRect(QRectF(0, 0, width, 1000), Qt::TextWordWrap, text)
        .size();
}

// Appends to labels without clearing it, with pages numbered from 1: situation n of the list fills
// pages 2n - 1 and 2n. Throws std::runtime_error when the PDF cannot be begun or finished, in
// which case the content of out is not usable.
void WriteClassSheets(QIODevice& out, const std::vector<SheetSituation>& situations,
                      Language language, std::optional<std::uint64_t> seed,
                      std::vector<SheetLabel>* labels) {
    // The words and captions are locals declared before the Sheet because it refers to them until
    // the last page is drawn.
    const std::map<QString, QString> words = SheetTexts(language);
    const CaptionCatalogue captions = LanguageCaptions(language);
    const char sep = DecimalSeparator(language);

    QPdfWriter writer(&out);
    // Makes one painter unit one point, so an A4 page is about 595 by 842 units. All the fixed
    // distances above rely on it.
    writer.setResolution(72);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setCreator(QStringLiteral("Kalvoren"));
    writer.setTitle(captions.Line(3));
    QPainter painter;
    if (!painter.begin(&writer)) {
        throw std::runtime_error("the PDF cannot be written");
    }
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    Sheet sheet(painter, words, captions, sep, labels);

    // Depends on the language only, so one set of diagram texts serves all the situations.
    const DiagramTexts texts = diagramTexts(words, captions, sep, Document);

    bool first = true;
    for (const SheetSituation& situation : situations) {
        CellTable cells;
        WriteScenarioCells(situation.scenario, cells, sep);
        CellTable pointCells;
        // A second table with a decimal point, made only to hand the flow to ModelWorking. Where
        // sep is a comma, the page prints 412,50 while the working gets 412.50.
        WriteScenarioCells(situation.scenario, pointCells, '.');
        // Points into pointCells, so that table must live until ModelWorking has been called. A
        // missing cell is passed on as an empty string.
        const std::string* flow = pointCells.find(ScenarioTable::LastExitAndFlow, 1, 0);
        // The diagrams show the times the program checks, as the solution's numbers do.
        const HelpWork::Working working =
            HelpWork::ModelWorking(situation.scenario, flow ? *flow : std::string());

        // Values for the placeholders of the phrases. The seed joins the same map below, only when
        // there is one, so only the phrases filled in there may ask for it.
        std::map<QString, QString> values{{QStringLiteral("k"), QString::number(situation.index)}};
        QString label = filledIn(sheet.Word(QStringLiteral("situation")), values, Document);
        QString note;
        if (seed) {
            // The situations of a practice run with the seed; a classroom run draws its own.
            values[QStringLiteral("seed")] = QString::number(*seed);
            label += QStringLiteral(" · ") +
                     filledIn(sheet.Word(QStringLiteral("seed")), values, Document);
            note = filledIn(sheet.Word(QStringLiteral("seed.note")), values, Document);
        }
        // painter.begin has already opened the first page, so a new one is needed only from the
        // second situation on; otherwise the PDF would start with a blank page.
        if (!first) {
            writer.newPage();
            sheet.NewPage();
        }
        first = false;
        DrawWorksheet(sheet, situation, cells, sheet.Word(QStringLiteral("worksheet.title")),
                      label);
        PageFoot(sheet, note);
        writer.newPage();
        sheet.NewPage();
        DrawSolution(sheet, situation, cells, working, sheet.Word(QStringLiteral("solution.title")),
                     label, texts);
        PageFoot(sheet, note);
    }
    // Ending the painter completes the PDF. It is called here and not left to the destructor,
    // which could not report a failure.
    if (!painter.end()) {
        throw std::runtime_error("the PDF cannot be finished");
    }
}

} // namespace HelpArt
