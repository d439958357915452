// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The text files kalvoren-tool verify reads: a list of codes or a class list, cut into
// lines within fixed limits, and the class list read into students. Nothing here writes or
// ends the program; what goes wrong comes back as data for the caller to report.

#include "completion/completion_code.h"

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

struct Student {
    int line = 0;
    QString name;
    QString neptun;
    QString key; // the six characters, a null character where one is missing
};

// The six characters of a completion code as text: a null character where one is missing.
QString KeyOf(const Completion::IdentityCodes& identity);

// Six capital letters or digits.
bool IsNeptunCode(const QString& text);

struct Roster {
    QList<Student> students;
    // One message a problem, without the program's name: "roster <label> line N: ...;
    // skipped", and last "roster <label> holds no students" when none was read.
    QStringList warnings;
};

// The class list: UTF-8, one student a line, the name and the Neptun code separated by a
// tab, ";" or "," (further columns ignored); blank lines and "#" comments pass quietly, as
// does a header as the first entry. label names the file in the warnings.
Roster ReadRoster(const QList<Line>& lines, const QString& label);

} // namespace VerifyInput
