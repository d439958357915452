// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The files kalvoren-tool verify reads: a list of codes or a class list, as text records
// (verify_text_records.cpp) or a spreadsheet's rows (verify_sheet.cpp); the names a student
// can type beside the sign-in's character rules (verify_typed_names.cpp); the class list
// read into students (verify_class_list.cpp). Nothing here writes or ends the program; what
// goes wrong comes back as data for the caller to report.

#include "completion_code/completion_code.h"
#include "completion_code/sign_in_rule.h"

#include <QByteArray>
#include <QIODevice>
#include <QList>
#include <QString>
#include <QStringList>

namespace VerifyInput {

// Lines are kept up to this many bytes; a completion code has 21.
constexpr qsizetype kLineLimit = 4096;
// A file may hold this many lines: a class list or a term's codes are far fewer, and the
// limit keeps a file that is no such list from filling the memory.
constexpr qsizetype kLinesLimit = 1'000'000;
// Text given to the tool (a refused code, field or option) is echoed up to this many
// characters.
constexpr qsizetype kShownLimit = 40;

struct Line {
    int number = 0;    // from 1
    QByteArray bytes;  // at most kLineLimit bytes, without the line end
    qint64 length = 0; // the whole line's length in bytes
    bool TooLong() const { return length > kLineLimit; }
};

enum class LinesError { None, TooManyLines, ReadFailed };

struct Lines {
    QList<Line> lines;
    LinesError error = LinesError::None;
};

// The lines of an open device: cut at LF, a last line without one, CR before LF and a
// byte-order mark before the first line dropped. Each line is kept to kLineLimit bytes, so
// no input, however large or binary, can exhaust memory. Stops with TooManyLines past
// kLinesLimit lines, and with ReadFailed when the device reports an error.
Lines ReadLines(QIODevice& device);

// Text shown back to the reader: control characters replaced, long text cut.
QString Shown(const QString& text);

// ---- the class list ----

// A class list may be this large: a year's registry export is far smaller, and the limit
// keeps a file that is no such list from filling the memory.
constexpr qsizetype kClassListMiB = 64;
constexpr qsizetype kClassListBytesLimit = kClassListMiB * 1024 * 1024;

// One line of a text list, or one row of a spreadsheet, cut into its cells (none for a
// blank line). The cells of a text list are views into the text its Records keep
// (QString::fromRawData): they, and copies of them, are valid while that Records lives;
// copy the characters of what is kept.
struct Record {
    int number = 0; // the line (of its first character) or the row, from 1
    QStringList cells;
};

struct Records {
    QList<Record> records;
    bool rows = false; // a spreadsheet's rows, not a text's lines
    QString encoding;  // how a text was read: "UTF-8", "UTF-16", "code page 1250"
    QStringList notes; // problems met in reading, each "line N: ..." or "row N: ..."
    QString text;      // a text list's text, NFC, which the cells of its records view
    QString error;     // non-empty when the file cannot be read as a class list at all
};

// The text of a class list, in memory, cut into records: the encoding by its byte-order
// mark (UTF-8, UTF-16), else UTF-8 when the bytes are UTF-8 and code page 1250 when not;
// cells separated by a tab, ";" or "," (whichever most lines have outside quotes) and
// quoted as RFC 4180 writes them, a quoted line end included; names normalised to NFC.
Records ReadTextRecords(const QByteArray& bytes);

// The first sheet of an .xlsx or .ods file in memory (verify_sheet.cpp); error says why
// when it is no such file or cannot be read.
Records ReadSheetRecords(const QByteArray& bytes);

struct Student {
    int line = 0;   // the line or row of the list
    QString name;   // as the list writes it, NFC, single blanks inside
    QString neptun; // six capitals or digits
    // The names a student can have typed for this one at sign-in, the most likely first:
    // the name itself when the name field takes it as written.
    QStringList typed;
    // The six characters of each typed name with the Neptun code (KeyOfName), in the order
    // of typed; equal names give equal keys.
    QStringList keys;
    // Why the name field cannot take the name as written; empty when it can.
    QString untypable;
    // The typed names with the given name first (the first word moved to the end), and
    // their keys: a student who typed "Łukasz Nowak" for "Nowak Łukasz".
    QStringList swapped;
    QStringList swappedKeys;
    // Why the line cannot be read as a student; empty when it can. Such a line is still a
    // row of the report: name and neptun hold what its cells hold, and it has no keys.
    QString unreadable;
};

// The six characters a code carries, as text: a null character where one is missing.
QString KeyOf(const Completion::IdentityCodes& identity);
// The same six characters of a name and Neptun code, taken as they stand.
QString KeyOfName(const QString& name, const QString& neptun);

// Six capital letters or digits.
bool IsNeptunCode(const QString& text);

// The ways a student types a name the sign-in cannot take as written: a hyphen as a blank
// or left out, an apostrophe or full stop left out, a letter outside the 18 accented ones
// as its base letter. problem gets why the name cannot be typed; empty when it can.
QStringList TypedNames(const QString& name, QString* problem);

struct ClassList {
    QList<Student> students;
    // One message a problem, without the program's name, each starting "roster <label>":
    // the encoding when it was a guess, lines that cannot be read as students ("line N:
    // ...; in the report as an unreadable list line"), lines used with a remark ("line N:
    // ...; still used" or "; counted once"), and last "holds no students" when none was
    // read. The texts are in the language of VerifyTexts.
    QStringList warnings;
    bool rows = false; // a spreadsheet's rows, not lines
    QString error;     // the file cannot be read as a class list: why
};

// Empty when the bytes can be text of a list, else what they are ("a PDF document",
// "binary data"): a known file type's mark, or control characters that no text has.
QString NotTextKind(const QByteArray& bytes);

// The students of a class list file's bytes: text or a spreadsheet (.xlsx, .ods) by its
// content. The Neptun column is found by content (six letters or digits), the name column
// by its header ("Név", "Name", "Hallgató", ...) or content, in any order; a header row is
// recognised and further columns are ignored. Blank lines and "#" comments pass quietly.
ClassList ReadClassList(const QByteArray& bytes, const QString& label);

// The students of records already cut into cells, as ReadClassList goes on with them.
ClassList StudentsOf(const Records& records, const QString& label);

} // namespace VerifyInput
