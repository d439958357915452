// SPDX-License-Identifier: GPL-3.0-or-later
// The report as a table, CSV or JSON lines.

#include "verify_output.h"

#include "verify_texts.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>

#include <algorithm>

namespace VerifyOutput {

using VerifyReport::Cell;
using VerifyReport::CellText;
using VerifyReport::Code;
using VerifyReport::Figures;
using VerifyReport::Report;
using VerifyTexts::Text;
using VerifyTexts::Tr;

namespace {

// Text for a terminal: control characters replaced.
QString Safe(const QString& text) {
    // One QChar is replaced by one '?', so the length stays the same and the padding in Aligned
    // still holds. A tab or line break in a cell would otherwise break the table's rows apart.
    QString safe = text;
    for (QChar& c : safe) {
        if (!c.isPrint() && c != u' ') {
            c = u'?';
        }
    }
    return safe;
}

// The text cut at blanks into lines of at most width characters (a longer word alone).
QStringList Wrapped(const QString& text, qsizetype width) {
    QStringList lines;
    QString line;
    for (const QString& word : text.split(u' ', Qt::SkipEmptyParts)) {
        // The 1 is the blank that would join the word to the line, so a line may reach width
        // exactly but not pass it.
        if (!line.isEmpty() && line.size() + 1 + word.size() > width) {
            lines << line;
            line.clear();
        }
        QString rest = word;
        // A word longer than width meets an empty line here, since the test above has just flushed
        // whatever stood before it. It is cut into pieces: with width 10, a word of 25 characters
        // gives two full lines, and its last 5 characters start a line that following words may
        // join.
        while (line.isEmpty() && rest.size() > width) {
            lines << rest.left(width);
            rest = rest.mid(width);
        }
        line += (line.isEmpty() ? QString() : QStringLiteral(" ")) + rest;
    }
    if (!line.isEmpty()) {
        lines << line;
    }
    return lines;
}

// Columns padded to their widest cell, trailing blanks dropped. The last column, the note,
// stands on its line when the line then fits kTableWidth, else on lines of its own below,
// indented and wrapped.
QString Aligned(const QList<QStringList>& cells) {
    QList<qsizetype> widths;
    for (const QStringList& line : cells) {
        // The last cell gets no width, hence size() - 1. For an empty row that is -1, and std::max
        // then keeps the present size. Rows may differ in length; new columns start at width 0.
        widths.resize(std::max(widths.size(), line.size() - 1), 0);
        for (qsizetype c = 0; c + 1 < line.size(); ++c) {
            widths[c] = std::max(widths[c], line[c].size());
        }
    }
    constexpr qsizetype kIndent = 4;
    QString text;
    for (const QStringList& line : cells) {
        QString out;
        for (qsizetype c = 0; c + 1 < line.size(); ++c) {
            out += line[c].leftJustified(widths[c] + 2);
        }
        const QString note = line.isEmpty() ? QString() : line.back();
        // The padding after the last column counts towards the width. With 100 characters of
        // padded columns, a note of 20 stays on the row and one of 21 goes below.
        if (out.size() + note.size() <= kTableWidth) {
            out += note;
            while (out.endsWith(u' ')) {
                out.chop(1);
            }
            text += out + u'\n';
            continue;
        }
        while (out.endsWith(u' ')) {
            out.chop(1);
        }
        text += out + u'\n';
        // The wrap width leaves room for the indent, so these lines end within kTableWidth as
        // well. An empty note gives no parts, and the row then stands alone.
        for (const QString& part : Wrapped(note, kTableWidth - kIndent)) {
            text += QString(kIndent, u' ') + part + u'\n';
        }
    }
    return text;
}

QString Quoted(const QString& characters) {
    return u'"' + characters + u'"';
}

// Joins the nine counts in task order, three to a block, with one blank inside a block and two
// between blocks, for example "0 1 2  0 0 3  1 0 0". RosterTable builds the same form from the
// cells of a row.
QString MistakesText(const Completion::DecodedCode& d) {
    QStringList blocks;
    for (std::size_t b = 0; b < 3; ++b) {
        QStringList counts;
        for (std::size_t k = 0; k < 3; ++k) {
            counts.append(QString::number(d.mistakes[b * 3 + k]));
        }
        blocks.append(counts.join(u' '));
    }
    return blocks.join(QStringLiteral("  "));
}

QString BlocksText(const Completion::DecodedCode& d) {
    return QStringLiteral("%1 %2 %3")
        .arg(d.blockTotals[0])
        .arg(d.blockTotals[1])
        .arg(d.blockTotals[2]);
}

// The locale follows the tool's language and not the system's: 1.5 becomes "1,50" in Hungarian and
// "1.50" in English.
QString Decimal(double value) {
    const QLocale locale(VerifyTexts::CurrentLanguage() == VerifyTexts::Language::Hungarian
                             ? QLocale::Hungarian
                             : QLocale::English);
    return locale.toString(value, 'f', 2);
}

// A CSV field: quoted where it holds the separator, a quote, a line end or blanks at its
// edges; a field a spreadsheet would take for a formula gets a leading apostrophe.
QString CsvField(QString field) {
    // This goes before the quoting so that the apostrophe ends up inside the quotes: =A1,B1 is
    // written as "'=A1,B1".
    if (!field.isEmpty() && QStringLiteral("=+-@").contains(field.front())) {
        field.prepend(u'\'');
    }
    const bool quote = field.contains(u',') || field.contains(u'"') || field.contains(u'\n') ||
                       field.contains(u'\r') || field.startsWith(u' ') || field.endsWith(u' ');
    if (!quote) {
        return field;
    }
    // Inner quotes are doubled before the outer pair is added; the other way round, the outer pair
    // would be doubled too.
    field.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return u'"' + field + u'"';
}

} // namespace

// Returns the title line with the status counts, the line with the number counted, and a small
// grid: task numbers, means, then one row for each number of mistakes. The grid is collected as
// cells first because the width of its first column depends on all the rows.
QStringList FiguresLines(const Figures& f) {
    QStringList lines;
    lines << Tr(Text::FiguresTitle) + QStringLiteral(": ") +
                 Tr(Text::FiguresStudents)
                     .arg(QString::number(f.students), QString::number(f.ok),
                          QString::number(f.noCode), QString::number(f.invalid),
                          QString::number(f.several), QString::number(f.shared),
                          QString::number(f.unreadable));
    lines << Tr(Text::FiguresCount).arg(QString::number(f.counted));
    QList<QStringList> cells;
    QStringList tasks{Tr(Text::FiguresTask)};
    QStringList mean{Tr(Text::FiguresMean)};
    for (std::size_t task = 0; task < 9; ++task) {
        tasks << QString::number(task + 1);
        // With nobody counted there is no mean to show, so a dash stands in place of a number.
        mean << (f.counted > 0 ? Decimal(f.mean[task]) : QStringLiteral("-"));
    }
    cells << tasks << mean;
    // Finds the highest number of mistakes that occurs in any task, so that the grid ends there.
    // If the highest is 4, rows 0 to 4 are shown, including those between that hold zeros
    // throughout.
    std::size_t most = 0;
    for (const auto& counts : f.distribution) {
        for (std::size_t k = 0; k < counts.size(); ++k) {
            if (counts[k] > 0) {
                most = std::max(most, k);
            }
        }
    }
    // The test of f.counted belongs to the loop condition because most is 0 when nobody was
    // counted, and a row for 0 mistakes would still appear.
    for (std::size_t k = 0; f.counted > 0 && k <= most; ++k) {
        QStringList row{Tr(Text::FiguresDistribution).arg(QString::number(k))};
        for (std::size_t task = 0; task < 9; ++task) {
            row << QString::number(f.distribution[task][k]);
        }
        cells << row;
    }
    qsizetype first = 0;
    for (const QStringList& row : cells) {
        first = std::max(first, row.front().size());
    }
    for (const QStringList& row : cells) {
        QString line = row.front().leftJustified(first + 2);
        for (qsizetype c = 1; c < row.size(); ++c) {
            // Numbers are set flush right in columns of six, so units stand below units whatever
            // the length of the translated label in front.
            line += row[c].rightJustified(6);
        }
        lines << line;
    }
    return lines;
}

// Builds a heading and one row per code. The verdict is the last cell, which Aligned treats as the
// note, so a long reason for an invalid code may move below its row.
QByteArray CodeTable(const QList<Code>& codes) {
    QList<QStringList> cells;
    cells.append(QStringList{Tr(Text::HeadingSource), Tr(Text::HeadingCode), Tr(Text::HeadingName),
                             Tr(Text::HeadingAfterBlank), Tr(Text::HeadingNeptun),
                             Tr(Text::HeadingMistakes), Tr(Text::HeadingBlocks),
                             Tr(Text::HeadingCheck)});
    for (const Code& code : codes) {
        QStringList line{Safe(code.source), code.text};
        const Completion::DecodedCode& d = code.decoded;
        if (d.readable) {
            line << Quoted(d.nameStart) << Quoted(d.secondWord) << Quoted(d.neptunStart)
                 << MistakesText(d) << BlocksText(d);
        } else {
            // Five empty cells take the place of the name, second word, Neptun, mistakes and block
            // cells. Without them the verdict would slip into the name column.
            line << QString() << QString() << QString() << QString() << QString();
        }
        line << (d.valid ? Tr(Text::Valid) : Tr(Text::Invalid).arg(code.reason));
        cells.append(line);
    }
    return Aligned(cells).toUtf8();
}

// Reads the cells of the report by their column constants and folds the twelve number columns into
// two, mistakes and blocks. The heading list must keep the order in which the cells are appended
// below.
QByteArray RosterTable(const Report& report, const std::optional<Figures>& figures) {
    using namespace VerifyReport;
    QList<QStringList> cells;
    cells.append(QStringList{Tr(Text::HeadingLine), Tr(Text::HeadingName), Tr(Text::HeadingNeptun),
                             Tr(Text::HeadingStatus), Tr(Text::HeadingCode),
                             Tr(Text::HeadingSource), Tr(Text::HeadingMistakes),
                             Tr(Text::HeadingBlocks), Tr(Text::HeadingNote)});
    for (qsizetype r = 0; r < report.Size(); ++r) {
        const QList<Cell> row = report.Row(r);
        QStringList line;
        for (int c = RLine; c <= RSource; ++c) {
            line << Safe(CellText(row[c]));
        }
        // The twelve number cells of a row are either all filled or all empty, as AppendMistakes
        // writes them, so testing the first is enough.
        if (std::holds_alternative<int>(row[RMistakes])) {
            QStringList blocks;
            for (int b = 0; b < 3; ++b) {
                QStringList counts;
                for (int k = 0; k < 3; ++k) {
                    // Task cells lie in a row from RMistakes: block 1, place 2 is RMistakes + 5,
                    // the sixth task. The three block totals follow at RMistakes + 9 to RMistakes
                    // + 11.
                    counts << CellText(row[RMistakes + b * 3 + k]);
                }
                blocks << counts.join(u' ');
            }
            line << blocks.join(QStringLiteral("  "))
                 << QStringLiteral("%1 %2 %3")
                        .arg(CellText(row[RMistakes + 9]), CellText(row[RMistakes + 10]),
                             CellText(row[RMistakes + 11]));
        } else {
            line << QString() << QString();
        }
        line << Safe(CellText(row[RNote]));
        cells.append(line);
    }
    QString text = Aligned(cells);
    if (figures) {
        text += u'\n';
        for (const QString& line : FiguresLines(*figures)) {
            // A line that fits is kept untouched because Wrapped splits at blanks and joins with
            // single ones, which would destroy the column alignment of the grid.
            text += (line.size() <= kTableWidth ? line : Wrapped(line, kTableWidth).join(u'\n')) +
                    u'\n';
        }
    }
    return text.toUtf8();
}

// The heading uses the keys, which are not translated, so a reader of the file can rely on them in
// either language. They hold no separators or quotes and skip CsvField. An empty cell becomes an
// empty field, which keeps the columns in place.
QByteArray Csv(const Report& report) {
    QString text = report.keys.join(u',') + u'\n';
    for (qsizetype r = 0; r < report.Size(); ++r) {
        const QList<Cell> row = report.Row(r);
        QStringList fields;
        for (const Cell& cell : row) {
            fields.append(CsvField(CellText(cell)));
        }
        text += fields.join(u',') + u'\n';
    }
    return text.toUtf8();
}

QByteArray CodeJson(const QList<Code>& codes) {
    QString text;
    for (const Code& code : codes) {
        const Completion::DecodedCode& d = code.decoded;
        QJsonObject o;
        o.insert(QStringLiteral("source"), code.source);
        o.insert(QStringLiteral("code"), code.text);
        o.insert(QStringLiteral("valid"), d.valid);
        o.insert(QStringLiteral("reason"), code.reason);
        // An unreadable code has no decoded parts, so these keys are left out of its object
        // instead of being written empty.
        if (d.readable) {
            o.insert(QStringLiteral("name"), d.nameStart);
            o.insert(QStringLiteral("afterBlank"), d.secondWord);
            o.insert(QStringLiteral("neptun"), d.neptunStart);
            QJsonArray mistakes;
            for (const int count : d.mistakes) {
                mistakes.append(count);
            }
            QJsonArray totals;
            for (const int total : d.blockTotals) {
                totals.append(total);
            }
            o.insert(QStringLiteral("mistakes"), mistakes);
            o.insert(QStringLiteral("blockTotals"), totals);
        }
        // Compact output has no line breaks, and those inside strings are escaped, so each object
        // stays on one line. QJsonObject sorts its keys; the order of the inserts does not show in
        // the output.
        text += QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact)) + u'\n';
    }
    return text.toUtf8();
}

// The given list must be the one the report was built from, in the same order, because
// report.rowCodes holds indexes into it.
QByteArray RosterJson(const Report& report, const QList<Code>& given) {
    using namespace VerifyReport;
    QString text;
    for (qsizetype r = 0; r < report.Size(); ++r) {
        const QList<Cell> row = report.Row(r);
        QJsonObject o;
        // The line cell is empty in the rows RosterReport adds for codes without a student. Those
        // objects carry no line, name or neptun.
        if (std::holds_alternative<int>(row[RLine])) {
            o.insert(QStringLiteral("line"), std::get<int>(row[RLine]));
            o.insert(QStringLiteral("name"), CellText(row[RName]));
            o.insert(QStringLiteral("neptun"), CellText(row[RNeptun]));
        }
        o.insert(QStringLiteral("status"), CellText(row[RStatus]));
        // Lists the distinct codes of the row. A code given twice appears once, with the source of
        // its first copy, while a student without a code gets an empty array.
        QJsonArray codes;
        for (const qsizetype c : report.rowCodes[r]) {
            const Code& code = given[c];
            codes.append(QJsonObject{{QStringLiteral("code"), code.text},
                                     {QStringLiteral("source"), code.source},
                                     {QStringLiteral("valid"), code.decoded.valid},
                                     {QStringLiteral("reason"), code.reason}});
        }
        o.insert(QStringLiteral("codes"), codes);
        // The numbers are present when the row stands for one readable code. With several distinct
        // codes they are left out, as no single set would describe the row.
        if (std::holds_alternative<int>(row[RMistakes])) {
            QJsonArray mistakes;
            QJsonArray totals;
            for (int i = 0; i < 9; ++i) {
                mistakes.append(std::get<int>(row[RMistakes + i]));
            }
            for (int i = 0; i < 3; ++i) {
                totals.append(std::get<int>(row[RMistakes + 9 + i]));
            }
            o.insert(QStringLiteral("mistakes"), mistakes);
            o.insert(QStringLiteral("blockTotals"), totals);
        }
        o.insert(QStringLiteral("note"), CellText(row[RNote]));
        text += QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact)) + u'\n';
    }
    return text.toUtf8();
}

} // namespace VerifyOutput
