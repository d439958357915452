// SPDX-License-Identifier: GPL-3.0-or-later
// kalvoren-tool verify: decodes the completion codes that students show at the end of a
// classroom run, checks that the program can have built them, and matches them to the
// class list.
//
//   codes (arguments, files, stdin) --> DecodeCompletionCode --> one row a code
//   class list --> students, each with the six characters of the names they can have typed
//       --> one row a student, in the list's order (ok, no code, several codes, invalid
//           code, shared), then the codes that match nobody
//   rows --> table | csv | json on standard output, or an .xlsx file

#include "verify.h"
#include "verify_input.h"

#include "completion_code/completion_code.h"

#include <xlsxwriter.h>

#include <QFile>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace {

using VerifyInput::ClassList;
using VerifyInput::KeyOf;
using VerifyInput::kLinesLimit;
using VerifyInput::Line;
using VerifyInput::Lines;
using VerifyInput::LinesError;
using VerifyInput::Shown;
using VerifyInput::Student;

// Builds one list of Code records from arguments and files, matches it to the class list if there
// is one, and writes a report. Match links codes and students by their positions, and the report
// rows refer to codes the same way, so neither list may be reordered once Match has run.
// RosterTable and RosterJson read cells by column number and depend on the order in which
// RosterReport appends them. Refusals travel as exceptions from Fail up to RunVerify, which turns
// them into one message and status 2.
constexpr int AllValid = 0;
constexpr int SomeInvalid = 1;
constexpr int UsageError = 2;

} // namespace

const char* const VerifyHelpText =
    "\n"
    "Checking completion codes:\n"
    "  verify     Decode and check students' completion codes, match them to a class list\n"
    "             (kalvoren-tool verify --help).\n";

namespace {

const char* const VerifyHelp =
    "Usage: kalvoren-tool verify [CODE...] [--codes FILE] [--roster FILE]\n"
    "                            [--format table|csv|json] [--excel] [--output FILE.xlsx]\n"
    "\n"
    "Decodes the completion codes that students show at the end of a classroom run: the\n"
    "first two characters of the name, the two after the name's first blank, the first two\n"
    "of the Neptun code, the mistakes of the nine tasks and the mistakes of each block.\n"
    "\n"
    "  CODE           a code, 21 hexadecimal digits (lower case is fine)\n"
    "  --codes FILE   codes one a line; \"-\" reads standard input. Blank lines and lines\n"
    "                 starting with \"#\" are skipped, blanks around a code ignored. May be\n"
    "                 given more than once, and together with codes on the command line.\n"
    "  --roster FILE  the class list: a spreadsheet (.xlsx, .ods; its first sheet) or text\n"
    "                 (UTF-8, UTF-16 with its mark, or code page 1250) with cells separated\n"
    "                 by a tab, \";\" or \",\". The Neptun column is found by its content, the\n"
    "                 name column by its header (\"Név\", \"Name\", \"Hallgató\") or content;\n"
    "                 further columns are ignored. The report then has one row per student\n"
    "                 in the list's order, with a status: ok, no code, several codes,\n"
    "                 invalid code, or shared (the code's six characters are also another\n"
    "                 student's); the codes that match nobody follow. A student who typed\n"
    "                 the name in other letter case is still found, and so is one whose\n"
    "                 name the sign-in cannot take as written (a hyphen typed as a blank or\n"
    "                 left out, an apostrophe left out, a foreign letter as its base\n"
    "                 letter); the row says so. Lines of the list that cannot be used,\n"
    "                 duplicate students and such names are reported on standard error.\n"
    "  --format F     table (default), csv (a header line, then one line a row; fields a\n"
    "                 spreadsheet would take for a formula get a leading apostrophe) or json\n"
    "                 (one JSON object a line)\n"
    "  --excel        with --format csv: the CSV a spreadsheet set to Hungarian opens right\n"
    "                 (UTF-8 with a byte-order mark, cells separated by \";\")\n"
    "  --output FILE  write the report as a spreadsheet (.xlsx) instead of standard output\n"
    "  --help         show this text\n"
    "\n"
    "A code is invalid when it is not 21 hexadecimal digits, when a task shows more\n"
    "mistakes than its exercise kind allows (kind 1 at most 9, kind 2 at most 15, kind 3 at\n"
    "most 5), or when a character piece holds what its sign-in field cannot give (name\n"
    "pieces: letters, the blank and the 18 accented letters, \"00\" only at the name's end;\n"
    "Neptun pieces: \"0\"-\"9\" and \"A\"-\"Z\"). Its row says why; the other codes are still\n"
    "decoded.\n"
    "\n"
    "Exit status: 0 when every code is valid and, with a class list, every code matches\n"
    "exactly one student and every student has exactly one code; 1 otherwise; 2 for bad\n"
    "arguments or a file that cannot be read or written.\n";

// Bad arguments, or a file that cannot be read or written: the command stops with the
// message, and RunVerify returns UsageError.
struct Refusal {
    // Without the tool's name in front: Say adds that when RunVerify prints the message.
    QString message;
};

// Throws instead of exiting, so open files are closed on the way out and RunVerify still returns a
// status. Being noreturn, it can end a switch case without a break.
[[noreturn]] void Fail(const QString& message) {
    throw Refusal{message};
}

// One line "kalvoren-tool: ..." on the error stream.
void Say(std::FILE* err, const QString& message) {
    // Messages go out in the local encoding, whereas the reports on standard output are UTF-8.
    std::fprintf(err, "kalvoren-tool: %s\n", message.toLocal8Bit().constData());
}

enum class Format { Table, Csv, Json };

// Codes and code files are kept apart, so the report lists the codes of the command line first,
// even when --codes stood before them.
struct Options {
    QStringList codes;     // given on the command line
    QStringList codeFiles; // --codes, in order
    std::optional<QString> roster;
    Format format = Format::Table;
    bool excel = false;
    std::optional<QString> output;
    bool help = false; // --help or -h: the options after it are not read
};

QString FromLocal(const std::string& text) {
    return QString::fromLocal8Bit(text.data(), static_cast<qsizetype>(text.size()));
}

// The value is quoted through Shown, since it can hold anything the user typed. It is turned into
// a QString for that and back to local bytes, the form in which ParseOptions expects the words of
// a problem.
std::string CheckFormat(std::string_view value) {
    if (value == "table" || value == "csv" || value == "json") {
        return {};
    }
    return QStringLiteral("--format is table, csv or json, not '%1'")
        .arg(Shown(FromLocal(std::string(value))))
        .toLocal8Bit()
        .toStdString();
}

// The ending may be in any letter case: "Report.XLSX" passes and "report.csv" is refused, before
// any file is opened.
std::string CheckOutput(std::string_view value) {
    const QString name = FromLocal(std::string(value));
    if (name.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive)) {
        return {};
    }
    return QStringLiteral("--output writes a spreadsheet: its name ends in .xlsx, not '%1'")
        .arg(Shown(name))
        .toLocal8Bit()
        .toStdString();
}

// The options of verify; the codes are its arguments.
constexpr ToolOptions::Option VerifyOptions[] = {
    {.name = "--codes", .value = true},
    {.name = "--roster", .value = true, .once = true},
    {.name = "--format", .value = true, .check = CheckFormat},
    {.name = "--excel"},
    {.name = "--output", .value = true, .once = true, .check = CheckOutput},
};

// Converts the reader's strings into Options and refuses combinations that a check of one single
// value cannot see.
Options ParseOptions(int argc, char** argv) {
    ToolOptions::Read read = ToolOptions::ReadOptions(argc, argv, VerifyOptions, true);
    if (read.problem) {
        ToolOptions::Problem& problem = *read.problem;
        // The argument is made fit to show before Message builds its text from it. The checks have
        // already done the same for the values they quote.
        problem.argument = Shown(FromLocal(problem.argument)).toLocal8Bit().toStdString();
        Fail(FromLocal(problem.Message("kalvoren-tool verify")));
    }
    Options options;
    options.help = read.help;
    // Leaves before the test for missing codes, so "verify --help" is enough by itself.
    if (read.help) {
        return options;
    }
    for (const std::string& code : read.arguments) {
        options.codes.append(FromLocal(code));
    }
    for (const std::string& path : read.All("--codes")) {
        options.codeFiles.append(FromLocal(path));
    }
    if (const auto roster = read.Last("--roster")) {
        options.roster = FromLocal(*roster);
    }
    if (const auto format = read.Last("--format")) {
        // CheckFormat lets three words through, so what is neither csv nor json here must be
        // table.
        options.format = *format == "csv"    ? Format::Csv
                         : *format == "json" ? Format::Json
                                             : Format::Table;
    }
    options.excel = read.Has("--excel");
    if (const auto output = read.Last("--output")) {
        options.output = FromLocal(*output);
    }
    // A class list alone is not enough: "--roster FILE" without a code or a code file ends here.
    if (options.codes.isEmpty() && options.codeFiles.isEmpty()) {
        Fail(QStringLiteral("no codes given: name them, or read them with --codes FILE "
                            "(see kalvoren-tool verify --help)"));
    }
    // --excel by itself is refused too, because the format is then still the default table.
    if (options.excel && options.format != Format::Csv) {
        Fail(QStringLiteral("--excel goes with --format csv"));
    }
    // Asks whether --format was given, not what it is, since an explicit "table" looks like the
    // default in options.format. "--excel --format csv --output r.xlsx" passes the test above and
    // stops here.
    if (options.output && read.Has("--format")) {
        Fail(QStringLiteral("--output writes an .xlsx file; --format is for standard output"));
    }
    return options;
}

QString FileLabel(const QString& path) {
    return path == QLatin1String("-") ? QStringLiteral("standard input") : path;
}

// Opens a file ("-" for the input stream) or fails the command.
void Open(QFile& file, const QString& path, std::FILE* in) {
    bool opened = false;
    if (path == QLatin1String("-")) {
        // A QFile opened on an existing stream does not close it, so the input stream stays with
        // the caller.
        opened = file.open(in, QIODevice::ReadOnly);
    } else {
        // Tested first so that the message names the reason plainly, whatever error the system
        // would give for opening a folder.
        if (QFileInfo(path).isDir()) {
            Fail(QStringLiteral("cannot read %1: it is a folder").arg(path));
        }
        file.setFileName(path);
        opened = file.open(QIODevice::ReadOnly);
    }
    if (!opened) {
        Fail(QStringLiteral("cannot read %1: %2").arg(FileLabel(path), file.errorString()));
    }
}

// The lines of a file. Fails for a file that cannot be read or holds more lines than any
// list of codes.
QList<Line> ReadLines(const QString& path, std::FILE* in) {
    QFile file;
    Open(file, path, in);
    // The qualified name matters: this function has the same name, and the one in VerifyInput does
    // the reading and reports trouble as a value, which is turned into a refusal below.
    Lines read = VerifyInput::ReadLines(file);
    switch (read.error) {
    case LinesError::None:
        break;
    case LinesError::TooManyLines:
        Fail(QStringLiteral("%1 has more than %2 lines; is it a list of codes?")
                 .arg(FileLabel(path))
                 .arg(kLinesLimit));
    case LinesError::ReadFailed:
        Fail(QStringLiteral("cannot read %1: %2").arg(FileLabel(path), file.errorString()));
    }
    return std::move(read.lines);
}

// ---- the class list ----

// The students of the class list; its warnings go to err.
QList<Student> ReadRoster(const QString& path, const ToolStreams& streams) {
    QFile file;
    Open(file, path, streams.in);
    QByteArray bytes;
    char chunk[65536];
    // Reads piece by piece instead of asking for the size first, because standard input has no
    // size to ask for. A negative count is a read error, zero the end of the data.
    for (;;) {
        const qint64 got = file.read(chunk, sizeof chunk);
        if (got < 0) {
            Fail(QStringLiteral("cannot read %1: %2").arg(FileLabel(path), file.errorString()));
        }
        if (got == 0) {
            break;
        }
        // Tested before the piece is appended, so the buffer never grows past the limit; a list of
        // exactly the limit is still accepted.
        if (bytes.size() + got > VerifyInput::kClassListBytesLimit) {
            Fail(QStringLiteral("%1 is larger than %2 MiB; is it a class list?")
                     .arg(FileLabel(path))
                     .arg(VerifyInput::kClassListMiB));
        }
        bytes.append(chunk, got);
    }
    const ClassList list = VerifyInput::ReadClassList(bytes, FileLabel(path));
    // Warnings come out before the error is looked at, so they are shown even when the list is
    // then refused.
    for (const QString& warning : list.warnings) {
        Say(streams.err, warning);
    }
    if (!list.error.isEmpty()) {
        Fail(QStringLiteral("cannot read the class list %1: %2").arg(FileLabel(path), list.error));
    }
    return list.students;
}

// ---- the codes ----

struct Code {
    // Where the code was given, for example "arg 2", "codes.txt:14" or "stdin:3".
    QString source;
    QString text; // upper case when valid, else the text as given, made safe to show
    // Two flags in it steer the report: readable decides whether its pieces and counts are matched
    // and shown, valid whether the code passes. Match asks for readable only, so a code that is
    // invalid but readable can still find its student.
    Completion::DecodedCode decoded;
    // With a class list: the students whose six characters the code carries, and for each
    // the typed name that gave them.
    QList<qsizetype> students;
    // Runs parallel to students: variants[i] is the position, within the keys of student
    // students[i], of the key that matched. StatusOf uses the same position in the student's typed
    // names.
    QList<qsizetype> variants;
    // Set when the exact lookup found nobody and the case-folded one did.
    bool caseDiffers = false;
};

// An over-long line is not decoded at all; it gets a reason that names its length, and so still
// has a row in the report. The length is used for nothing else.
Code MakeCode(const QString& source, const QString& text, bool tooLong, qint64 length) {
    Code code;
    code.source = source;
    if (tooLong) {
        code.text = Shown(text);
        code.decoded.reason = QStringLiteral("the line has %1 bytes; a completion code has %2 "
                                             "characters")
                                  .arg(length)
                                  .arg(Completion::CodeLength);
        return code;
    }
    code.decoded = Completion::DecodeCompletionCode(text);
    // Upper case gives one text to a code given once in lower and once in upper case, so StatusOf
    // counts it as the same code given twice.
    code.text = code.decoded.valid ? text.toUpper() : Shown(text);
    return code;
}

// Every code given to matched students: exactly the six characters of a name a student
// can have typed, else the same but for letter case.
void Match(QList<Code>& codes, const QList<Student>& students) {
    // One student under a key, with the first of the student's keys that produced it.
    struct Hit {
        qsizetype student;
        qsizetype variant;
    };
    // Two indexes over the same keys, as written and case-folded. A key can lead to several
    // students, which is how a shared code is noticed.
    QHash<QString, QList<Hit>> exact;
    QHash<QString, QList<Hit>> folded;
    for (qsizetype s = 0; s < students.size(); ++s) {
        const QStringList& keys = students[s].keys;
        for (qsizetype v = 0; v < keys.size(); ++v) {
            QList<Hit>& e = exact[keys[v]];
            // Students are visited in order, so an earlier hit of the same student can only be the
            // last one in the list. If keys 0 and 2 of student 5 are equal, just {5, 0} is stored;
            // without the test the student would count as two and the code as shared.
            if (e.isEmpty() || e.back().student != s) {
                e.append({s, v});
            }
            QList<Hit>& f = folded[keys[v].toCaseFolded()];
            if (f.isEmpty() || f.back().student != s) {
                f.append({s, v});
            }
        }
    }
    for (Code& code : codes) {
        // Such a code keeps its empty list of students and ends among the rows that match nobody.
        if (!code.decoded.readable) {
            continue;
        }
        const QString key = KeyOf(code.decoded.identity);
        const QList<Hit>* hits = nullptr;
        // An exact hit ends the search. When the keys of two students differ only in letter case,
        // a code written like one of them belongs to that student alone; the folded index would
        // give both.
        if (const auto found = exact.constFind(key); found != exact.cend()) {
            hits = &*found;
        } else if (const auto near = folded.constFind(key.toCaseFolded()); near != folded.cend()) {
            hits = &*near;
            code.caseDiffers = true;
        } else {
            continue;
        }
        // Every hit is taken over, both lists growing together so that their positions keep
        // matching.
        for (const Hit& hit : *hits) {
            code.students.append(hit.student);
            code.variants.append(hit.variant);
        }
    }
}

// ---- the report ----

// One cell of a report: empty, text or a whole number.
using Cell = std::variant<std::monostate, QString, int>;

// keys, titles and each row must have the same number of cells in the same order: WriteXlsx finds
// a column's width by the cell's position. Both kinds of report have 19 columns. rowCodes is
// filled for a class list only, and a statusColumn of -1 means that no row is marked.
struct Report {
    QStringList keys;   // CSV headings
    QStringList titles; // spreadsheet headings
    QList<QList<Cell>> rows;
    QList<QList<qsizetype>> rowCodes; // the codes of each row
    qsizetype statusColumn = -1;      // a column whose value "ok" marks a good row
};

// An empty cell and an empty text both come out as an empty string, so the table and the CSV show
// them alike.
QString CellText(const Cell& cell) {
    if (const auto* text = std::get_if<QString>(&cell)) {
        return *text;
    }
    if (const auto* number = std::get_if<int>(&cell)) {
        return QString::number(*number);
    }
    return {};
}

// Appends exactly twelve cells in every case, so whatever follows keeps its column. Without a
// readable code all twelve are empty, never just some, and the readers of a row need to test only
// the first.
void AppendMistakes(QList<Cell>& row, const Completion::DecodedCode* d) {
    for (int i = 0; i < 9 + 3; ++i) {
        if (d == nullptr || !d->readable) {
            row.append(std::monostate{});
        } else {
            // Cells 0 to 8 are the tasks and 9 to 11 the blocks: i = 10 gives blockTotals[1], the
            // second block.
            row.append(i < 9 ? d->mistakes[static_cast<std::size_t>(i)]
                             : d->blockTotals[static_cast<std::size_t>(i - 9)]);
        }
    }
}

// Adds its headings in the order in which AppendMistakes adds the cells: task1 to task9, then
// block1 to block3. A change to one needs the same change to the other.
void AppendMistakeHeadings(Report& report) {
    for (int task = 1; task <= 9; ++task) {
        report.keys.append(QStringLiteral("task%1").arg(task));
        report.titles.append(QStringLiteral("Task %1").arg(task));
    }
    for (int block = 1; block <= 3; ++block) {
        report.keys.append(QStringLiteral("block%1").arg(block));
        report.titles.append(QStringLiteral("Block %1").arg(block));
    }
}

// The quotes make a blank at the edge of a piece visible.
QString Quoted(const QString& characters) {
    return u'"' + characters + u'"';
}

// What a code carries, for a row that shows no student: "Ab" "Ef" "X1".
QString Carries(const Completion::DecodedCode& d) {
    return QStringLiteral("%1 %2 %3")
        .arg(Quoted(d.nameStart), Quoted(d.secondWord), Quoted(d.neptunStart));
}

// One row a code, as without a class list.
Report CodeReport(const QList<Code>& codes) {
    Report report;
    report.keys = QStringList{"source", "code", "valid", "reason", "name", "after_blank", "neptun"};
    report.titles =
        QStringList{"Source", "Code", "Valid", "Reason", "Name", "After blank", "Neptun"};
    AppendMistakeHeadings(report);
    for (const Code& code : codes) {
        const Completion::DecodedCode& d = code.decoded;
        QList<Cell> row{code.source, code.text,
                        d.valid ? QStringLiteral("yes") : QStringLiteral("no"), d.reason};
        // The three empty cells stand in for the three pieces, so the mistakes start at column 7
        // whether or not the code could be read.
        if (d.readable) {
            row << d.nameStart << d.secondWord << d.neptunStart;
        } else {
            row << std::monostate{} << std::monostate{} << std::monostate{};
        }
        AppendMistakes(row, &d);
        report.rows.append(row);
    }
    return report;
}

struct StudentStatus {
    QString status;
    QList<qsizetype> codes; // distinct code texts, the first of each
    QString note;
};

QString StudentText(const Student& s) {
    // Both values go into one call of arg, so a "%1" or "%2" inside a name is not taken for a
    // placeholder.
    return QStringLiteral("%1 (%2)").arg(s.name, s.neptun);
}

// The student's status and what the row says besides.
StudentStatus StatusOf(qsizetype index, const QList<Student>& students, const QList<Code>& codes,
                       const QList<QList<qsizetype>>& codesOf) {
    const Student& student = students[index];
    StudentStatus result;
    QStringList notes;
    QHash<QString, int> given;
    for (const qsizetype c : codesOf[index]) {
        // Only the first code with a given text is kept, while the count goes on. For codes 2, 5
        // and 7 with the texts X, Y and X, the result holds 2 and 5, and the counts are X 2 and Y
        // 1.
        if (given[codes[c].text]++ == 0) {
            result.codes.append(c);
        }
    }
    // The same code handed in twice is worth a note but does not change the status; "several
    // codes" needs different texts.
    for (const qsizetype c : result.codes) {
        if (given[codes[c].text] > 1) {
            notes
                << QStringLiteral("%1 given %2 times").arg(codes[c].text).arg(given[codes[c].text]);
        }
    }
    if (result.codes.isEmpty()) {
        result.status = QStringLiteral("no code");
    } else if (result.codes.size() > 1) {
        result.status = QStringLiteral("several codes");
    } else {
        const Code& code = codes[result.codes.front()];
        // Comes before the test for validity, so a code that is both shared and invalid has the
        // status "shared". The loop further down still notes why it is invalid.
        if (code.students.size() > 1) {
            result.status = QStringLiteral("shared");
            QStringList others;
            for (const qsizetype s : code.students) {
                if (s != index) {
                    others << StudentText(students[s]);
                }
            }
            notes << QStringLiteral("the code's six characters are also those of %1")
                         .arg(others.join(QStringLiteral(", ")));
        } else if (!code.decoded.valid) {
            result.status = QStringLiteral("invalid code");
        } else {
            result.status = QStringLiteral("ok");
        }
    }
    for (const qsizetype c : result.codes) {
        const Code& code = codes[c];
        if (!code.decoded.valid) {
            // With several codes in the row the reason is preceded by its code, or a reader could
            // not tell which one it belongs to.
            notes << (result.codes.size() > 1 ? code.text + QStringLiteral(": ") : QString()) +
                         QStringLiteral("invalid: ") + code.decoded.reason;
        }
        if (code.caseDiffers) {
            notes << QStringLiteral("letter case differs from the list");
        }
        // The student's place in the code's list is also the place of the matching variant. The
        // note appears only where the typed form differs from the name on the list.
        const qsizetype at = code.students.indexOf(index);
        if (!student.untypable.isEmpty() && at >= 0 &&
            student.typed[code.variants[at]] != student.name) {
            notes << QStringLiteral("matched as typed '%1'").arg(student.typed[code.variants[at]]);
        }
    }
    // Depends on the student alone, so it appears once, and also for a student without a code.
    if (!student.untypable.isEmpty()) {
        notes << QStringLiteral("the sign-in cannot take the name as written: ") +
                     student.untypable;
    }
    // Several codes can give the same words, such as the one about letter case; the first is kept.
    notes.removeDuplicates();
    result.note = notes.join(QStringLiteral("; "));
    return result;
}

// One row a student in the list's order, then one row a code that matches nobody.
Report RosterReport(const QList<Code>& codes, const QList<Student>& students, bool& allOk) {
    Report report;
    report.keys = QStringList{"line", "name", "neptun", "status", "code", "source"};
    report.titles = QStringList{"Line", "Name", "Neptun code", "Status", "Code", "Source"};
    AppendMistakeHeadings(report);
    report.keys.append(QStringLiteral("note"));
    report.titles.append(QStringLiteral("Note"));
    // The position of "status" among the headings above; it has to follow if a column is put in
    // front.
    report.statusColumn = 3;

    // Turns the links round, from the students of a code to the codes of a student. If code 0
    // matched students 1 and 4, both lists get a 0. Codes are added in the order given, so the
    // first of equal codes in StatusOf is the earliest one.
    QList<QList<qsizetype>> codesOf(students.size());
    for (qsizetype c = 0; c < codes.size(); ++c) {
        for (const qsizetype s : codes[c].students) {
            codesOf[s].append(c);
        }
    }
    allOk = true;
    for (qsizetype s = 0; s < students.size(); ++s) {
        const Student& student = students[s];
        const StudentStatus status = StatusOf(s, students, codes, codesOf);
        // Any status but "ok" makes the run end with 1, even when all the codes are valid.
        allOk = allOk && status.status == QLatin1String("ok");
        QStringList texts;
        QStringList sources;
        for (const qsizetype c : status.codes) {
            texts << codes[c].text;
        }
        // Sources come from all the student's codes, texts from the distinct ones: a code given
        // twice shows one text and two sources.
        for (const qsizetype c : codesOf[s]) {
            sources << codes[c].source;
        }
        QList<Cell> row{student.line,  student.name,     student.neptun,
                        status.status, texts.join(u' '), sources.join(QStringLiteral(", "))};
        // Counts are shown for a single distinct code only; with two codes, neither one's counts
        // would speak for the student.
        AppendMistakes(row,
                       status.codes.size() == 1 ? &codes[status.codes.front()].decoded : nullptr);
        row.append(status.note);
        report.rows.append(row);
        report.rowCodes.append(status.codes);
    }
    for (qsizetype c = 0; c < codes.size(); ++c) {
        const Code& code = codes[c];
        if (!code.students.isEmpty()) {
            continue;
        }
        allOk = false;
        const Completion::DecodedCode& d = code.decoded;
        // A readable code that matches nobody shows its pieces, which helps to find the owner by
        // hand. An unreadable one has only its reason to show.
        QString note = d.readable ? QStringLiteral("carries ") + Carries(d) : QString();
        if (!d.valid) {
            note += (note.isEmpty() ? QString() : QStringLiteral("; ")) +
                    QStringLiteral("invalid: ") + d.reason;
        }
        // The empty first cell is what tells RosterJson that the row has no student.
        QList<Cell> row{std::monostate{}, std::monostate{},
                        std::monostate{}, QStringLiteral("no student"),
                        code.text,        code.source};
        AppendMistakes(row, &d);
        row.append(note);
        report.rows.append(row);
        report.rowCodes.append(QList<qsizetype>{c});
    }
    return report;
}

// ---- output ----

QString MistakesText(const Completion::DecodedCode& d) {
    // Two blanks between blocks and one between tasks. Block b holds the counts 3b to 3b + 2, so b
    // = 1, k = 2 reads index 5, the sixth task.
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

// Columns padded to their widest cell; trailing blanks dropped.
QString Aligned(const QList<QStringList>& cells) {
    QList<qsizetype> widths;
    for (const QStringList& line : cells) {
        // Lines may differ in length; a column first met in a later line starts at width 0.
        widths.resize(std::max(widths.size(), line.size()), 0);
        for (qsizetype c = 0; c < line.size(); ++c) {
            widths[c] = std::max(widths[c], line[c].size());
        }
    }
    QString text;
    for (const QStringList& line : cells) {
        QString out;
        for (qsizetype c = 0; c < line.size(); ++c) {
            const bool last = c + 1 == line.size();
            // Each column is padded to its widest cell plus two: where the widest cell has 4
            // characters, "ab" is filled up to 6. The last cell needs no padding.
            out += last ? line[c] : line[c].leftJustified(widths[c] + 2);
        }
        // Empty cells at the end of a line would otherwise leave the padding of the cells before
        // them.
        while (out.endsWith(u' ')) {
            out.chop(1);
        }
        text += out + u'\n';
    }
    return text;
}

// Built from the codes, not from the report, because a terminal row groups the counts and quotes
// the pieces, while the report keeps one value a cell.
QByteArray CodeTable(const QList<Code>& codes) {
    QList<QStringList> cells;
    cells.append(QStringList{"Source", "Code", "Name", "After blank", "Neptun",
                             "Mistakes of tasks 1-9", "Blocks", "Check"});
    for (const Code& code : codes) {
        QStringList line{code.source, code.text};
        const Completion::DecodedCode& d = code.decoded;
        if (d.readable) {
            line << Quoted(d.nameStart) << Quoted(d.secondWord) << Quoted(d.neptunStart)
                 << MistakesText(d) << BlocksText(d);
        } else {
            // Five empty cells for the name, the blank, Neptun, the tasks and the blocks, so the
            // check stays in the last column.
            line << QString() << QString() << QString() << QString() << QString();
        }
        line << (d.valid ? QStringLiteral("valid") : QStringLiteral("INVALID: ") + d.reason);
        cells.append(line);
    }
    return Aligned(cells).toUtf8();
}

// Text for a terminal: control characters replaced.
QString Safe(const QString& text) {
    QString safe = text;
    for (QChar& c : safe) {
        // Tabs and line ends are replaced as well, so a row of the table cannot break into two
        // lines.
        if (!c.isPrint() && c != u' ') {
            c = u'?';
        }
    }
    return safe;
}

// Condenses the 19 cells of RosterReport into 9: 0 to 5 as they are, 6 to 14 into one cell for the
// tasks, 15 to 17 into one for the blocks, and 18 as the note.
QByteArray RosterTable(const Report& report) {
    QList<QStringList> cells;
    cells.append(QStringList{"Line", "Name", "Neptun", "Status", "Code", "Source",
                             "Mistakes of tasks 1-9", "Blocks", "Note"});
    for (const QList<Cell>& row : report.rows) {
        QStringList line;
        for (int c = 0; c < 6; ++c) {
            line << Safe(CellText(row[c]));
        }
        // One cell answers for all twelve, since AppendMistakes fills either all of them or none.
        if (std::holds_alternative<int>(row[6])) {
            QStringList blocks;
            for (int b = 0; b < 3; ++b) {
                QStringList counts;
                for (int k = 0; k < 3; ++k) {
                    counts << CellText(row[6 + b * 3 + k]);
                }
                blocks << counts.join(u' ');
            }
            line << blocks.join(QStringLiteral("  "))
                 << QStringLiteral("%1 %2 %3")
                        .arg(CellText(row[15]), CellText(row[16]), CellText(row[17]));
        } else {
            line << QString() << QString();
        }
        line << Safe(CellText(row[18]));
        cells.append(line);
    }
    return Aligned(cells).toUtf8();
}

// A CSV field: quoted where it holds the separator, a quote, a line end or blanks at its
// edges; a field a spreadsheet would take for a formula gets a leading apostrophe.
QString CsvField(QString field, QChar separator) {
    // Done before the test for quotes, so the apostrophe ends up inside them: =a,b becomes '=a,b
    // and then "'=a,b" where the separator is a comma.
    if (!field.isEmpty() && QStringLiteral("=+-@").contains(field.front())) {
        field.prepend(u'\'');
    }
    const bool quote = field.contains(separator) || field.contains(u'"') || field.contains(u'\n') ||
                       field.contains(u'\r') || field.startsWith(u' ') || field.endsWith(u' ');
    if (!quote) {
        return field;
    }
    // A quote inside the field is doubled first, then the field is enclosed: a"b becomes "a""b".
    field.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return u'"' + field + u'"';
}

QByteArray Csv(const Report& report, bool excel) {
    const QChar separator = excel ? u';' : u',';
    const QString end = excel ? QStringLiteral("\r\n") : QStringLiteral("\n");
    // The headings skip CsvField because they are fixed words without separators, quotes or
    // blanks.
    QString text = report.keys.join(separator) + end;
    for (const QList<Cell>& row : report.rows) {
        QStringList fields;
        for (const Cell& cell : row) {
            fields.append(CsvField(CellText(cell), separator));
        }
        text += fields.join(separator) + end;
    }
    QByteArray bytes = text.toUtf8();
    if (excel) {
        // The byte-order mark, put in front as raw bytes once the text is already UTF-8.
        bytes.prepend("\xEF\xBB\xBF");
    }
    return bytes;
}

// One object a line, so a reader can take the output line by line. The pieces and counts of a code
// that cannot be read are left out, not written as empty values.
QByteArray CodeJson(const QList<Code>& codes) {
    QString text;
    for (const Code& code : codes) {
        const Completion::DecodedCode& d = code.decoded;
        QJsonObject o;
        o.insert(QStringLiteral("source"), code.source);
        o.insert(QStringLiteral("code"), code.text);
        o.insert(QStringLiteral("valid"), d.valid);
        o.insert(QStringLiteral("reason"), d.reason);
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
        text += QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact)) + u'\n';
    }
    return text.toUtf8();
}

// Takes its codes from rowCodes and not from the text cell, which has several codes joined and
// lacks their validity and reasons. given must be the list from which the report was made.
QByteArray RosterJson(const Report& report, const QList<Code>& given) {
    QString text;
    for (qsizetype r = 0; r < report.rows.size(); ++r) {
        const QList<Cell>& row = report.rows[r];
        QJsonObject o;
        // Only the row of a student has a number here; for a code that matches nobody the three
        // members are left out.
        if (std::holds_alternative<int>(row[0])) {
            o.insert(QStringLiteral("line"), std::get<int>(row[0]));
            o.insert(QStringLiteral("name"), CellText(row[1]));
            o.insert(QStringLiteral("neptun"), CellText(row[2]));
        }
        o.insert(QStringLiteral("status"), CellText(row[3]));
        QJsonArray codes;
        for (const qsizetype c : report.rowCodes[r]) {
            const Code& code = given[c];
            codes.append(QJsonObject{{QStringLiteral("code"), code.text},
                                     {QStringLiteral("source"), code.source},
                                     {QStringLiteral("valid"), code.decoded.valid},
                                     {QStringLiteral("reason"), code.decoded.reason}});
        }
        o.insert(QStringLiteral("codes"), codes);
        // Missing for a student with no code or several, as the cells are then empty.
        if (std::holds_alternative<int>(row[6])) {
            QJsonArray mistakes;
            QJsonArray totals;
            for (int i = 0; i < 9; ++i) {
                mistakes.append(std::get<int>(row[6 + i]));
            }
            for (int i = 0; i < 3; ++i) {
                totals.append(std::get<int>(row[15 + i]));
            }
            o.insert(QStringLiteral("mistakes"), mistakes);
            o.insert(QStringLiteral("blockTotals"), totals);
        }
        o.insert(QStringLiteral("note"), CellText(row[18]));
        text += QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact)) + u'\n';
    }
    return text.toUtf8();
}

// The report as a spreadsheet: a bold, frozen header row with a filter, numbers as
// numbers, rows whose status is not "ok" in red, columns as wide as their widest cell.
void WriteXlsx(const Report& report, const QString& path) {
    const QFileInfo info(path);
    // The library creates the file only when the workbook is closed, so these two cases are
    // refused here, with a clear reason and before the sheet is built.
    if (!info.absoluteDir().exists() || info.isDir()) {
        Fail(QStringLiteral("cannot write %1: %2")
                 .arg(path, info.isDir() ? QStringLiteral("it is a folder")
                                         : QStringLiteral("no such folder")));
    }
    // The library takes the path as bytes, so it is put in the encoding of the file system. The
    // texts of the cells go in as UTF-8, which the library expects.
    const QByteArray file = QFile::encodeName(path);
    lxw_workbook* workbook = workbook_new(file.constData());
    if (workbook == nullptr) {
        Fail(QStringLiteral("cannot write %1").arg(path));
    }
    lxw_worksheet* sheet = workbook_add_worksheet(workbook, "Report");
    // The formats belong to the workbook and are freed with it.
    lxw_format* heading = workbook_add_format(workbook);
    format_set_bold(heading);
    format_set_bottom(heading, LXW_BORDER_THIN);
    lxw_format* flagged = workbook_add_format(workbook);
    format_set_font_color(flagged, LXW_COLOR_RED);

    // Starts with the headings, so a column is never narrower than its title, and each column has
    // an entry before the rows are measured.
    QList<qsizetype> widths;
    for (const QString& title : report.titles) {
        widths.append(title.size());
    }
    for (qsizetype c = 0; c < report.titles.size(); ++c) {
        worksheet_write_string(sheet, 0, static_cast<lxw_col_t>(c),
                               report.titles[c].toUtf8().constData(), heading);
    }
    for (qsizetype r = 0; r < report.rows.size(); ++r) {
        const QList<Cell>& row = report.rows[r];
        // Row 0 holds the headings, so report row r goes to r + 1.
        const auto at = static_cast<lxw_row_t>(r + 1);
        lxw_format* format = nullptr;
        // Without a class list there is no status column and no row turns red.
        if (report.statusColumn >= 0 && CellText(row[report.statusColumn]) != QLatin1String("ok")) {
            format = flagged;
        }
        for (qsizetype c = 0; c < row.size(); ++c) {
            const auto column = static_cast<lxw_col_t>(c);
            const Cell& cell = row[c];
            // Written as a number, a count can be summed and sorted in the spreadsheet. Empty
            // cells are not written at all.
            if (const auto* number = std::get_if<int>(&cell)) {
                worksheet_write_number(sheet, at, column, *number, format);
            } else if (const auto* text = std::get_if<QString>(&cell);
                       text != nullptr && !text->isEmpty()) {
                worksheet_write_string(sheet, at, column, text->toUtf8().constData(), format);
            }
            widths[c] = std::max(widths[c], CellText(cell).size());
        }
    }
    for (qsizetype c = 0; c < widths.size(); ++c) {
        // The width stops at 80 characters, plus 2 as a margin: a note of 200 characters gets 82,
        // a cell of 10 gets 12. One long note would otherwise push the sheet far to the right.
        const double width = static_cast<double>(std::min<qsizetype>(widths[c], 80)) + 2;
        worksheet_set_column(sheet, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c), width,
                             nullptr);
    }
    worksheet_freeze_panes(sheet, 1, 0);
    // The range runs from the headings to the last row: with 30 rows, from 0 to 30.
    worksheet_autofilter(sheet, 0, 0, static_cast<lxw_row_t>(report.rows.size()),
                         static_cast<lxw_col_t>(report.titles.size() - 1));
    // The file is written here, so a full disk or a missing permission shows only now. The call
    // also frees the workbook, which must not be used afterwards.
    const lxw_error error = workbook_close(workbook);
    if (error != LXW_NO_ERROR) {
        Fail(QStringLiteral("cannot write %1: %2")
                 .arg(path, QString::fromUtf8(lxw_strerror(error))));
    }
}

// Runs the whole command in a fixed order: options, codes, class list, report, output. Match has
// to come before RosterReport, which reads the links it stores.
int Verify(int argc, char** argv, const ToolStreams& streams) {
    const Options options = ParseOptions(argc, argv);
    if (options.help) {
        std::fputs(VerifyHelp, streams.out);
        return 0;
    }
    // Every file is read before anything is written: a file that cannot be read fails the
    // command as a whole.
    QList<Code> codes;
    for (qsizetype i = 0; i < options.codes.size(); ++i) {
        const QString text = options.codes[i].trimmed();
        codes.append(MakeCode(QStringLiteral("arg %1").arg(i + 1), text, false, text.size()));
    }
    for (const QString& path : options.codeFiles) {
        const QString label = path == QLatin1String("-") ? QStringLiteral("stdin") : path;
        for (const Line& line : ReadLines(path, streams.in)) {
            const QString text = QString::fromUtf8(line.bytes).trimmed();
            // An over-long line skips this test, so it is reported even when it starts with "#".
            if (!line.TooLong() && (text.isEmpty() || text.startsWith(u'#'))) {
                continue;
            }
            codes.append(MakeCode(QStringLiteral("%1:%2").arg(label).arg(line.number), text,
                                  line.TooLong(), line.length));
        }
    }
    // Taken from the codes themselves, before matching, so the class list has no influence on it.
    bool allValid = true;
    for (const Code& code : codes) {
        allValid = allValid && code.decoded.valid;
    }

    // Stays true without a class list, and validity alone then decides the status.
    bool allMatched = true;
    Report report;
    if (options.roster) {
        const QList<Student> students = ReadRoster(*options.roster, streams);
        Match(codes, students);
        report = RosterReport(codes, students, allMatched);
    } else {
        report = CodeReport(codes);
    }

    if (options.output) {
        WriteXlsx(report, *options.output);
    } else {
        QByteArray text;
        switch (options.format) {
        case Format::Table:
            text = options.roster ? RosterTable(report) : CodeTable(codes);
            break;
        case Format::Csv:
            text = Csv(report, options.excel);
            break;
        case Format::Json:
            text = options.roster ? RosterJson(report, codes) : CodeJson(codes);
            break;
        }
        // The length is passed along, and the bytes go out as UTF-8 whatever the local encoding
        // is.
        std::fwrite(text.constData(), 1, static_cast<std::size_t>(text.size()), streams.out);
        std::fflush(streams.out);
    }
    // Status 1 still comes with a complete report; it says that something in it needs attention.
    return allValid && allMatched ? AllValid : SomeInvalid;
}

} // namespace

// Everything Verify throws ends here as one line on the error stream. Refusal is not derived from
// std::exception and has its own handler, which prints the message as it is; other exceptions are
// introduced by "verify failed". The last return is reached only after one of the handlers, so
// status 2 always comes with a message.
int RunVerify(int argc, char** argv, const ToolStreams& streams) {
    // Nothing a reader gives may end the tool in anything but a report.
    try {
        return Verify(argc, argv, streams);
    } catch (const Refusal& refusal) {
        Say(streams.err, refusal.message);
    } catch (const std::exception& error) {
        Say(streams.err,
            QStringLiteral("verify failed: %1").arg(QString::fromLocal8Bit(error.what())));
    } catch (...) {
        Say(streams.err, QStringLiteral("verify failed"));
    }
    return UsageError;
}
