// SPDX-License-Identifier: GPL-3.0-or-later
// kalvoren-tool verify: decodes the completion codes that students show at the end of a
// classroom run, checks that the program can have built them, and matches them to the
// class list.
//
//   codes (arguments; files read like class lists) --> CodeOf --> one row a code
//   class list --> students, each with the six characters of the names they can have typed
//       --> one row a line of the list, in its order (ok, no code, several codes, invalid
//           code, shared, unreadable list line), then the codes that match nobody
//   rows --> table | csv | json on standard output (verify_output.cpp), or an .xlsx file
//            (verify_xlsx.cpp), written beside it under another name and renamed
//
// This file reads the command line and the files and writes the report where it goes; the
// matching is verify_report.cpp's.

#include "verify.h"

#include "verify_input.h"
#include "verify_output.h"
#include "verify_report.h"
#include "verify_texts.h"
#include "verify_xlsx.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <optional>
#include <string>
#include <utility>

#ifndef _WIN32
#include <sys/stat.h>
#endif

const char* const VerifyHelpText =
    "\n"
    "Checking completion codes:\n"
    "  verify     Decode and check students' completion codes, match them to a class list\n"
    "             (kalvoren-tool verify --help).\n";

namespace {

using VerifyInput::ClassList;
using VerifyInput::Record;
using VerifyInput::Records;
using VerifyInput::Shown;
using VerifyInput::Student;
using VerifyReport::Code;
using VerifyReport::Report;
using VerifyTexts::Text;
using VerifyTexts::Tr;

constexpr int AllValid = 0;
constexpr int SomeInvalid = 1;
constexpr int UsageError = 2;

const char* const VerifyHelp =
    "Usage: kalvoren-tool verify [CODE...] [--codes FILE] [--roster FILE]\n"
    "                            [--format table|csv|json] [--output FILE.xlsx]\n"
    "                            [--language hu|en]\n"
    "\n"
    "Decodes the completion codes that students show at the end of a classroom run: the\n"
    "first two characters of the name, the two after the name's first blank, the first two\n"
    "of the Neptun code, the mistakes of the nine tasks and the mistakes of each block.\n"
    "\n"
    "  CODE           a code, 21 hexadecimal digits; lower case is fine, and blanks,\n"
    "                 dashes, dots and underscores inside are dropped (\"DC06711 C927610\")\n"
    "  --codes FILE   the codes, read like a class list: text one code a line (UTF-8,\n"
    "                 UTF-16, code page 1250), or a spreadsheet (.xlsx, .ods) whose code\n"
    "                 column is found by its content; \"-\" reads standard input. Blank lines\n"
    "                 and lines starting with \"#\" are skipped. May be given more than once,\n"
    "                 and together with codes on the command line.\n"
    "  --roster FILE  the class list: a spreadsheet (.xlsx, .ods; its first sheet) or text\n"
    "                 (UTF-8, UTF-16 with its mark, or code page 1250) with cells separated\n"
    "                 by a tab, \";\" or \",\". The Neptun column is found by its content (a\n"
    "                 column that holds one code in every row is none), the name by its\n"
    "                 header (\"Név\", \"Name\", \"Hallgató\"; \"Vezetéknév\" and \"Keresztnév\"\n"
    "                 are joined) or content; title rows above the header are skipped. The\n"
    "                 report then has one row per line of the list in its order, with a\n"
    "                 status: ok, no code, several codes, invalid code, shared (the code's\n"
    "                 six characters are also another student's) or unreadable list line\n"
    "                 (the reason says why, and names a Neptun code a spreadsheet turned\n"
    "                 into a number); the codes that match nobody follow, and the class's\n"
    "                 figures. A student who typed the name in other letter case, the given\n"
    "                 name first, or a name the sign-in cannot take as written (a hyphen\n"
    "                 as a blank or left out, an apostrophe left out, a foreign letter as\n"
    "                 its base letter) is still found; the row says so. An invalid code\n"
    "                 whose readable pieces fit one student goes on that student's row.\n"
    "  --format F     table (default, 120 columns), csv (a header line, then one line a\n"
    "                 row; fields a spreadsheet would take for a formula get a leading\n"
    "                 apostrophe) or json (one JSON object a line)\n"
    "  --output FILE  write the report as a spreadsheet (.xlsx) instead of standard output,\n"
    "                 with the class's figures and their chart on a second sheet. Open the\n"
    "                 report in a spreadsheet this way, not as CSV: a spreadsheet reads a\n"
    "                 code of digits as a number and changes it.\n"
    "  --language L   hu or en; without it the locale's (LC_ALL, LC_MESSAGES, LANG)\n"
    "  --help         show this text\n"
    "\n"
    "A code is invalid when it is not 21 hexadecimal digits, when a task shows more\n"
    "mistakes than its exercise kind allows (kind 1 at most 9, kind 2 at most 15, kind 3 at\n"
    "most 5), or when a character piece holds what its sign-in field cannot give (name\n"
    "pieces: letters, the blank and the 18 accented letters, \"00\" only at the name's end;\n"
    "Neptun pieces: \"0\"-\"9\" and \"A\"-\"Z\"). Its row says why; the other codes are still\n"
    "decoded.\n"
    "\n"
    "Exit status: 0 when every code is valid and, with a class list, every line of it is a\n"
    "student with exactly one code and every code matches exactly one student; 1\n"
    "otherwise; 2 for bad arguments, an input that is no list, or a file that cannot be\n"
    "read or written (nothing is written then).\n";

// Bad arguments, or a file that cannot be read or written: the command stops with the
// message, and RunVerify returns UsageError.
struct Refusal {
    QString message;
};

[[noreturn]] void Fail(const QString& message) {
    throw Refusal{message};
}

// One line "kalvoren-tool: ..." on the error stream.
void Say(std::FILE* err, const QString& message) {
    std::fprintf(err, "kalvoren-tool: %s\n", message.toLocal8Bit().constData());
}

QString FromLocal(const std::string& text) {
    return QString::fromLocal8Bit(text.data(), static_cast<qsizetype>(text.size()));
}

std::string ToLocal(const QString& text) {
    return text.toLocal8Bit().toStdString();
}

enum class Format { Table, Csv, Json };

struct Options {
    QStringList codes;     // given on the command line
    QStringList codeFiles; // --codes, in order
    std::optional<QString> roster;
    Format format = Format::Table;
    std::optional<QString> output;
    bool help = false;
};

std::string CheckFormat(std::string_view value) {
    if (value == "table" || value == "csv" || value == "json") {
        return {};
    }
    return ToLocal(Tr(Text::FormatValues).arg(Shown(FromLocal(std::string(value)))));
}

std::string CheckOutput(std::string_view value) {
    const QString name = FromLocal(std::string(value));
    if (name.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive)) {
        return {};
    }
    return ToLocal(Tr(Text::OutputXlsx).arg(Shown(name)));
}

std::string CheckLanguage(std::string_view value) {
    if (value == "hu" || value == "en") {
        // The rest of the command line is read in the language asked for.
        VerifyTexts::SetLanguage(value == "hu" ? VerifyTexts::Language::Hungarian
                                               : VerifyTexts::Language::English);
        return {};
    }
    return ToLocal(Tr(Text::LanguageValues).arg(Shown(FromLocal(std::string(value)))));
}

std::string CheckExcel(std::string_view) {
    return ToLocal(Tr(Text::ExcelGone));
}

// The options of verify; the codes are its arguments.
constexpr ToolOptions::Option VerifyOptions[] = {
    {.name = "--codes", .value = true},
    {.name = "--roster", .value = true, .once = true},
    {.name = "--format", .value = true, .check = CheckFormat},
    {.name = "--output", .value = true, .once = true, .check = CheckOutput},
    {.name = "--language", .value = true, .check = CheckLanguage},
    // The CSV for spreadsheets is gone: they changed codes of digits into numbers.
    {.name = "--excel", .value = false, .check = CheckExcel},
};

// The language asked for anywhere on the command line, so that every message is in it.
void SetLanguageOf(int argc, char** argv) {
    VerifyTexts::SetLanguage(VerifyTexts::LocaleLanguage());
    for (int i = 2; i + 1 < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--") {
            break;
        }
        if (arg == "--language") {
            const std::string_view value = argv[i + 1];
            if (value == "hu" || value == "en") {
                VerifyTexts::SetLanguage(value == "hu" ? VerifyTexts::Language::Hungarian
                                                       : VerifyTexts::Language::English);
            }
        }
    }
}

Options ParseOptions(int argc, char** argv) {
    SetLanguageOf(argc, argv);
    const ToolOptions::Read read = ToolOptions::ReadOptions(argc, argv, VerifyOptions, true);
    if (read.problem) {
        const ToolOptions::Problem& problem = *read.problem;
        const QString argument = Shown(FromLocal(problem.argument));
        switch (problem.kind) {
        case ToolOptions::Problem::Kind::UnknownOption:
            Fail(Tr(Text::UnknownOption).arg(argument));
        case ToolOptions::Problem::Kind::MissingValue:
            Fail(Tr(Text::MissingValue).arg(argument));
        case ToolOptions::Problem::Kind::GivenTwice:
            Fail(Tr(Text::GivenTwice).arg(argument));
        case ToolOptions::Problem::Kind::UnexpectedArgument:
            Fail(Tr(Text::UnexpectedArgument).arg(argument));
        case ToolOptions::Problem::Kind::BadValue:
            Fail(FromLocal(problem.message));
        }
    }
    Options options;
    options.help = read.help;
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
        options.format = *format == "csv"    ? Format::Csv
                         : *format == "json" ? Format::Json
                                             : Format::Table;
    }
    if (const auto output = read.Last("--output")) {
        options.output = FromLocal(*output);
    }
    if (options.codes.isEmpty() && options.codeFiles.isEmpty()) {
        Fail(Tr(Text::NoCodes));
    }
    if (options.output && read.Has("--format")) {
        Fail(Tr(Text::OutputWithFormat));
    }
    return options;
}

QString FileLabel(const QString& path) {
    return path == QLatin1String("-") ? Tr(Text::StandardInput) : path;
}

// The bytes of a file ("-" for the input stream), within the limit of a class list, or
// the command fails.
QByteArray ReadAll(const QString& path, std::FILE* in) {
    QFile file;
    bool opened = false;
    if (path == QLatin1String("-")) {
        opened = file.open(in, QIODevice::ReadOnly);
    } else {
        if (QFileInfo(path).isDir()) {
            Fail(Tr(Text::CannotRead).arg(path, Tr(Text::ItIsAFolder)));
        }
        file.setFileName(path);
        opened = file.open(QIODevice::ReadOnly);
    }
    if (!opened) {
        Fail(Tr(Text::CannotRead).arg(FileLabel(path), file.errorString()));
    }
    QByteArray bytes;
    char chunk[65536];
    for (;;) {
        const qint64 got = file.read(chunk, sizeof chunk);
        if (got < 0) {
            Fail(Tr(Text::CannotRead).arg(FileLabel(path), file.errorString()));
        }
        if (got == 0) {
            break;
        }
        if (bytes.size() + got > VerifyInput::kClassListBytesLimit) {
            Fail(Tr(Text::TooLarge)
                     .arg(FileLabel(path), QString::number(VerifyInput::kClassListMiB)));
        }
        bytes.append(chunk, got);
    }
    return bytes;
}

// The records of a list file: a spreadsheet's rows or a text's lines; a file that is
// neither fails the command.
Records ReadListRecords(const QString& path, const QByteArray& bytes) {
    if (bytes.startsWith("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1")) {
        Fail(Tr(Text::CannotRead).arg(FileLabel(path), Tr(Text::OldExcel)));
    }
    const bool zip = bytes.startsWith("PK\x03\x04");
    if (!zip) {
        if (const QString kind = VerifyInput::NotTextKind(bytes); !kind.isEmpty()) {
            Fail(Tr(Text::CannotRead).arg(FileLabel(path), Tr(Text::NotText).arg(kind)));
        }
    }
    Records records =
        zip ? VerifyInput::ReadSheetRecords(bytes) : VerifyInput::ReadTextRecords(bytes);
    if (!records.error.isEmpty()) {
        Fail(Tr(Text::CannotRead).arg(FileLabel(path), records.error));
    }
    return records;
}

// How much a cell looks like a completion code: 21 characters without separators, most
// of them hexadecimal digits.
bool LooksLikeACode(const QString& cell) {
    const QString plain = VerifyReport::WithoutSeparators(cell);
    if (plain.size() < 18 || plain.size() > 24) {
        return false;
    }
    qsizetype hex = 0;
    for (const QChar c : plain) {
        hex += c.isDigit() || (c.toUpper() >= u'A' && c.toUpper() <= u'F') ? 1 : 0;
    }
    return hex * 4 >= plain.size() * 3;
}

// The codes of a file: each line's, or the cells of the column that holds codes (a form's
// export), a header above them skipped.
QList<Code> ReadCodes(const QString& path, std::FILE* in) {
    const Records records = ReadListRecords(path, ReadAll(path, in));
    const QString label = path == QLatin1String("-") ? QStringLiteral("stdin") : path;
    QList<const Record*> filled;
    qsizetype columns = 0;
    for (const Record& record : records.records) {
        bool any = false;
        for (const QString& cell : record.cells) {
            any = any || !cell.isEmpty();
        }
        if (any && !record.cells.front().trimmed().startsWith(u'#')) {
            filled.append(&record);
            columns = std::max(columns, record.cells.size());
        }
    }
    // The column with the most cells that look like codes; the first when none has any.
    qsizetype column = 0;
    if (columns > 1) {
        QList<int> looks(std::min<qsizetype>(columns, 1024), 0);
        for (const Record* record : filled) {
            for (qsizetype c = 0; c < std::min(looks.size(), record->cells.size()); ++c) {
                looks[c] += LooksLikeACode(record->cells.at(c)) ? 1 : 0;
            }
        }
        column = std::max_element(looks.cbegin(), looks.cend()) - looks.cbegin();
    }
    bool anyCode = false;
    for (qsizetype r = 1; r < filled.size() && !anyCode; ++r) {
        anyCode = LooksLikeACode(filled[r]->cells.value(column));
    }
    const bool sheet = records.rows || columns > 1;
    // At once: a list that grows holds its old and its new copy for a while.
    QList<Code> codes;
    codes.reserve(filled.size());
    for (qsizetype r = 0; r < filled.size(); ++r) {
        const Record& record = *filled[r];
        const QString cell = record.cells.value(column);
        // The header of a column of codes, and a form's row without an answer there, hold
        // no code.
        if (sheet && !LooksLikeACode(cell) && ((r == 0 && anyCode) || cell.isEmpty())) {
            continue;
        }
        codes.append(VerifyReport::CodeOf(label + u':' + QString::number(record.number), cell));
    }
    return codes;
}

// The students of the class list; its warnings go to err.
QList<Student> ReadRoster(const QString& path, const ToolStreams& streams) {
    const QByteArray bytes = ReadAll(path, streams.in);
    const ClassList list = VerifyInput::ReadClassList(bytes, FileLabel(path));
    for (const QString& warning : list.warnings) {
        Say(streams.err, warning);
    }
    if (!list.error.isEmpty()) {
        Fail(Tr(Text::CannotReadClassList).arg(FileLabel(path), list.error));
    }
    return list.students;
}

// ---- the report file ----

// Refuses an output that is one of the inputs, by device and inode (through symbolic
// links, and for hard links too), before anything is read or written.
void RefuseOutputOntoInput(const QString& output, const QStringList& inputs) {
#ifndef _WIN32
    struct stat target {};
    if (::stat(QFile::encodeName(output).constData(), &target) != 0) {
        return; // a new file is no input
    }
    for (const QString& input : inputs) {
        struct stat source {};
        if (input != QLatin1String("-") &&
            ::stat(QFile::encodeName(input).constData(), &source) == 0 &&
            source.st_dev == target.st_dev && source.st_ino == target.st_ino) {
            Fail(Tr(Text::OutputIsInput).arg(output, input));
        }
    }
#else
    const QString target = QFileInfo(output).canonicalFilePath();
    for (const QString& input : inputs) {
        if (!target.isEmpty() && QFileInfo(input).canonicalFilePath() == target) {
            Fail(Tr(Text::OutputIsInput).arg(output, input));
        }
    }
#endif
}

// The report written under another name in the same folder, then renamed over the output:
// a failed run leaves no half file, and a reader never sees one.
void WriteReportFile(const Report& report, const std::optional<VerifyReport::Figures>& figures,
                     const QString& path) {
    const QFileInfo info(path);
    if (info.isDir()) {
        Fail(Tr(Text::CannotWrite).arg(path, Tr(Text::ItIsAFolder)));
    }
    if (!info.absoluteDir().exists()) {
        Fail(Tr(Text::CannotWrite).arg(path, Tr(Text::NoSuchFolder)));
    }
    QTemporaryFile temporary(info.absoluteDir().filePath(
        QStringLiteral(".%1.XXXXXX.xlsx").arg(info.completeBaseName())));
    if (!temporary.open()) {
        Fail(Tr(Text::CannotWrite).arg(path, temporary.errorString()));
    }
    const QString written = temporary.fileName();
    temporary.close();
    if (const QString why = VerifyXlsx::Write(report, figures, written); !why.isEmpty()) {
        Fail(Tr(Text::CannotWrite).arg(path, why));
    }
#ifndef _WIN32
    // The mode a new file of the user's gets, not the temporary file's 0600.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::chmod(QFile::encodeName(written).constData(), 0666 & ~mask);
#endif
    if (std::rename(QFile::encodeName(written).constData(), QFile::encodeName(path).constData()) !=
        0) {
        Fail(Tr(Text::CannotWrite).arg(path, QString::fromLocal8Bit(std::strerror(errno))));
    }
    temporary.setAutoRemove(false); // renamed: nothing is left to remove
}

int Verify(int argc, char** argv, const ToolStreams& streams) {
    const Options options = ParseOptions(argc, argv);
    if (options.help) {
        std::fputs(VerifyHelp, streams.out);
        return 0;
    }
    if (options.output) {
        QStringList inputs = options.codeFiles;
        if (options.roster) {
            inputs.append(*options.roster);
        }
        RefuseOutputOntoInput(*options.output, inputs);
    }
    // Every file is read before anything is written: a file that cannot be read fails the
    // command as a whole.
    QList<Code> codes;
    for (qsizetype i = 0; i < options.codes.size(); ++i) {
        codes.append(VerifyReport::CodeOf(Tr(Text::Arg).arg(QString::number(i + 1)),
                                          options.codes[i].trimmed()));
    }
    for (const QString& path : options.codeFiles) {
        if (codes.isEmpty()) {
            codes = ReadCodes(path, streams.in);
        } else {
            codes.append(ReadCodes(path, streams.in));
        }
    }
    bool allValid = true;
    for (const Code& code : codes) {
        allValid = allValid && code.decoded.valid;
    }

    bool allMatched = true;
    Report report;
    std::optional<VerifyReport::Figures> figures;
    if (options.roster) {
        const QList<Student> students = ReadRoster(*options.roster, streams);
        VerifyReport::Match(codes, students);
        report = VerifyReport::RosterReport(codes, students, allMatched);
        figures = VerifyReport::ClassFigures(report, codes);
    } else {
        report = VerifyReport::CodeReport(codes);
    }

    if (options.output) {
        WriteReportFile(report, figures, *options.output);
    } else {
        QByteArray text;
        switch (options.format) {
        case Format::Table:
            text = options.roster ? VerifyOutput::RosterTable(report, figures)
                                  : VerifyOutput::CodeTable(codes);
            break;
        case Format::Csv:
            text = VerifyOutput::Csv(report);
            break;
        case Format::Json:
            text = options.roster ? VerifyOutput::RosterJson(report, codes)
                                  : VerifyOutput::CodeJson(codes);
            break;
        }
        std::fwrite(text.constData(), 1, static_cast<std::size_t>(text.size()), streams.out);
        std::fflush(streams.out);
    }
    return allValid && allMatched ? AllValid : SomeInvalid;
}

} // namespace

int RunVerify(int argc, char** argv, const ToolStreams& streams) {
    // Nothing a reader gives may end the tool in anything but a report.
    try {
        return Verify(argc, argv, streams);
    } catch (const Refusal& refusal) {
        Say(streams.err, refusal.message);
    } catch (const std::exception& error) {
        Say(streams.err, Tr(Text::VerifyFailed).arg(QString::fromLocal8Bit(error.what())));
    } catch (...) {
        Say(streams.err, Tr(Text::VerifyFailed).arg(QString()));
    }
    return UsageError;
}
