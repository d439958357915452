// SPDX-License-Identifier: GPL-3.0-or-later
// kalvoren-tool verify: decodes the completion codes that students show at the end of a
// classroom run, checks that the program can have built them, and matches them to the
// class list.
//
//   codes (arguments, files, stdin) --> DecodeCompletionCode --> rows --> table | csv | json
//   roster file --> students with their six characters ----^ (match, candidates, none)

#include "verify.h"
#include "verify_input.h"

#include "catalogue/caption_catalogue.h"
#include "completion/completion_code.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <optional>
#include <string>
#include <utility>

namespace {

using VerifyInput::KeyOf;
using VerifyInput::kLinesLimit;
using VerifyInput::Line;
using VerifyInput::Lines;
using VerifyInput::LinesError;
using VerifyInput::Roster;
using VerifyInput::Shown;
using VerifyInput::Student;

constexpr int AllValid = 0;
constexpr int SomeInvalid = 1;
constexpr int UsageError = 2;

const char* const VerifyHelp =
    "Usage: kalvoren-tool verify [CODE...] [--codes FILE] [--roster FILE]\n"
    "                            [--format table|csv|json]\n"
    "\n"
    "Decodes the completion codes that students show at the end of a classroom run: the\n"
    "first two characters of the name, the two after the name's first blank, the first two\n"
    "of the Neptun code, the mistakes of the nine tasks and the mistakes of each block.\n"
    "\n"
    "  CODE           a code, 21 hexadecimal digits (lower case is fine)\n"
    "  --codes FILE   codes one a line; \"-\" reads standard input. Blank lines and lines\n"
    "                 starting with \"#\" are skipped, blanks around a code ignored. May be\n"
    "                 given more than once, and together with codes on the command line.\n"
    "  --roster FILE  the class list, UTF-8, one student a line: the name and the Neptun\n"
    "                 code separated by a tab, \";\" or \",\" (further columns are ignored,\n"
    "                 a header line is allowed). Every code is matched to the students whose\n"
    "                 name and Neptun code give its six characters: the row names the\n"
    "                 student, lists the candidates when several share the characters, or\n"
    "                 says \"no match\". Where no student matches exactly, students who match\n"
    "                 but for the letter case are given, marked so. Lines that cannot be read\n"
    "                 are reported on standard error with their number and skipped.\n"
    "  --format F     table (default), csv (a header line, then one line a code; fields a\n"
    "                 spreadsheet would take for a formula get a leading apostrophe) or json\n"
    "                 (one JSON object a line)\n"
    "  --help         show this text\n"
    "\n"
    "A code is invalid when it is not 21 hexadecimal digits, when a task shows more\n"
    "mistakes than its exercise kind allows (kind 1 at most 9, kind 2 at most 15, kind 3 at\n"
    "most 5), or when it carries characters no signed-in name or Neptun code gives (a\n"
    "missing name or Neptun character, a control code). Its row says why; the other codes\n"
    "are still decoded.\n"
    "\n"
    "Exit status: 0 when every code is valid, 1 when any is invalid, 2 for bad arguments or\n"
    "a file that cannot be read.\n";

[[noreturn]] void Fail(const QString& message) {
    std::fprintf(stderr, "kalvoren-tool: %s\n", message.toLocal8Bit().constData());
    std::exit(UsageError);
}

void Warn(const QString& message) {
    std::fprintf(stderr, "kalvoren-tool: %s\n", message.toLocal8Bit().constData());
}

enum class Format { Table, Csv, Json };

struct Options {
    QStringList codes;     // given on the command line
    QStringList codeFiles; // --codes, in order
    std::optional<QString> roster;
    Format format = Format::Table;
};

Options ParseOptions(int argc, char** argv) {
    Options options;
    bool onlyCodes = false; // after "--"
    for (int i = 2; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        if (onlyCodes || !arg.startsWith(u'-')) {
            options.codes.append(arg);
            continue;
        }
        auto value = [&]() -> QString {
            if (i + 1 >= argc) {
                Fail(QStringLiteral("option %1 needs a value").arg(arg));
            }
            return QString::fromLocal8Bit(argv[++i]);
        };
        if (arg == QLatin1String("--")) {
            onlyCodes = true;
        } else if (arg == QLatin1String("--codes")) {
            options.codeFiles.append(value());
        } else if (arg == QLatin1String("--roster")) {
            if (options.roster) {
                Fail(QStringLiteral("--roster may be given once"));
            }
            options.roster = value();
        } else if (arg == QLatin1String("--format")) {
            const QString text = value();
            if (text == QLatin1String("table")) {
                options.format = Format::Table;
            } else if (text == QLatin1String("csv")) {
                options.format = Format::Csv;
            } else if (text == QLatin1String("json")) {
                options.format = Format::Json;
            } else {
                Fail(QStringLiteral("--format is table, csv or json, not '%1'").arg(Shown(text)));
            }
        } else if (arg == QLatin1String("--help") || arg == QLatin1String("-h")) {
            std::fputs(VerifyHelp, stdout);
            std::exit(0);
        } else {
            Fail(QStringLiteral("unknown option '%1' (see kalvoren-tool verify --help)")
                     .arg(Shown(arg)));
        }
    }
    if (options.codes.isEmpty() && options.codeFiles.isEmpty()) {
        Fail(QStringLiteral("no codes given: name them, or read them with --codes FILE "
                            "(see kalvoren-tool verify --help)"));
    }
    return options;
}

QString FileLabel(const QString& path) {
    return path == QLatin1String("-") ? QStringLiteral("standard input") : path;
}

// The lines of a file ("-" for standard input). Fails for a file that cannot be read or
// holds more lines than any list of codes or students.
QList<Line> ReadLines(const QString& path) {
    QFile file;
    bool opened = false;
    if (path == QLatin1String("-")) {
        opened = file.open(stdin, QIODevice::ReadOnly);
    } else {
        if (QFileInfo(path).isDir()) {
            Fail(QStringLiteral("cannot read %1: it is a folder").arg(path));
        }
        file.setFileName(path);
        opened = file.open(QIODevice::ReadOnly);
    }
    if (!opened) {
        Fail(QStringLiteral("cannot read %1: %2").arg(FileLabel(path), file.errorString()));
    }
    Lines read = VerifyInput::ReadLines(file);
    switch (read.error) {
    case LinesError::None:
        break;
    case LinesError::TooManyLines:
        Fail(QStringLiteral("%1 has more than %2 lines; is it a list of codes or students?")
                 .arg(FileLabel(path))
                 .arg(kLinesLimit));
    case LinesError::ReadFailed:
        Fail(QStringLiteral("cannot read %1: %2").arg(FileLabel(path), file.errorString()));
    }
    return std::move(read.lines);
}

// ---- the class list ----

QList<Student> ReadRoster(const QString& path) {
    const Roster roster = VerifyInput::ReadRoster(ReadLines(path), FileLabel(path));
    for (const QString& warning : roster.warnings) {
        Warn(warning);
    }
    return roster.students;
}

enum class MatchKind { Match, Candidates, NoMatch };

struct RosterResult {
    MatchKind kind = MatchKind::NoMatch;
    bool caseDiffers = false;
    QList<Student> students;
};

RosterResult Match(const QList<Student>& roster, const Completion::DecodedCode& code) {
    const QString key = KeyOf(code.identity);
    RosterResult result;
    for (const Student& s : roster) {
        if (s.key == key) {
            result.students.append(s);
        }
    }
    if (result.students.isEmpty()) {
        // Students who typed their name in other letter case than the class list has.
        const QString folded = key.toLower();
        for (const Student& s : roster) {
            if (s.key.toLower() == folded) {
                result.students.append(s);
            }
        }
        result.caseDiffers = !result.students.isEmpty();
    }
    result.kind = result.students.isEmpty()     ? MatchKind::NoMatch
                  : result.students.size() == 1 ? MatchKind::Match
                                                : MatchKind::Candidates;
    return result;
}

// ---- the rows ----

struct Row {
    QString source;
    QString code; // upper case when valid, else the text as given, made safe to show
    Completion::DecodedCode decoded;
    std::optional<RosterResult> roster;
};

Row MakeRow(const QString& source, const QString& text, bool tooLong, qint64 length) {
    Row row;
    row.source = source;
    if (tooLong) {
        row.code = Shown(text);
        row.decoded.reason = QStringLiteral("the line has %1 bytes; a completion code has %2 "
                                            "characters")
                                 .arg(length)
                                 .arg(Completion::CodeLength);
        return row;
    }
    row.decoded = Completion::DecodeCompletionCode(text);
    row.code = row.decoded.valid ? text.toUpper() : Shown(text);
    return row;
}

QString StudentText(const Student& s) {
    return QStringLiteral("%1 (%2)").arg(s.name, s.neptun);
}

QString RosterText(const RosterResult& r) {
    QStringList names;
    for (const Student& s : r.students) {
        names.append(StudentText(s));
    }
    QString text;
    switch (r.kind) {
    case MatchKind::NoMatch:
        return QStringLiteral("no match");
    case MatchKind::Match:
        text = names.front();
        break;
    case MatchKind::Candidates:
        text = QStringLiteral("%1 candidates: %2")
                   .arg(names.size())
                   .arg(names.join(QStringLiteral(", ")));
        break;
    }
    if (r.caseDiffers) {
        text += QStringLiteral(" [letter case differs]");
    }
    return text;
}

QString MatchWord(MatchKind kind) {
    switch (kind) {
    case MatchKind::Match:
        return QStringLiteral("match");
    case MatchKind::Candidates:
        return QStringLiteral("candidates");
    case MatchKind::NoMatch:
        break;
    }
    return QStringLiteral("no match");
}

QString MistakesText(const Completion::DecodedCode& d) {
    QStringList blocks;
    for (int b = 0; b < 3; ++b) {
        QStringList counts;
        for (int k = 0; k < 3; ++k) {
            counts.append(QString::number(d.mistakes[b * 3 + k]));
        }
        blocks.append(counts.join(u' '));
    }
    return blocks.join(QStringLiteral("  "));
}

QString Quoted(const QString& characters) {
    return u'"' + characters + u'"';
}

// ---- output ----

void Write(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stdout);
}

void WriteTable(const QList<Row>& rows, bool withRoster) {
    QList<QStringList> cells;
    QStringList heading{QStringLiteral("Source"), QStringLiteral("Code"),
                        QStringLiteral("Name"),   QStringLiteral("After blank"),
                        QStringLiteral("Neptun"), QStringLiteral("Mistakes of tasks 1-9"),
                        QStringLiteral("Blocks")};
    if (withRoster) {
        heading.append(QStringLiteral("Student"));
    }
    heading.append(QStringLiteral("Check"));
    cells.append(heading);
    for (const Row& row : rows) {
        QStringList line{row.source, row.code};
        const Completion::DecodedCode& d = row.decoded;
        if (d.readable) {
            line << Quoted(d.nameStart) << Quoted(d.secondWord) << Quoted(d.neptunStart)
                 << MistakesText(d)
                 << QStringLiteral("%1 %2 %3")
                        .arg(d.blockTotals[0])
                        .arg(d.blockTotals[1])
                        .arg(d.blockTotals[2]);
        } else {
            line << QString() << QString() << QString() << QString() << QString();
        }
        if (withRoster) {
            line << (row.roster ? RosterText(*row.roster) : QString());
        }
        line << (d.valid ? QStringLiteral("valid") : QStringLiteral("INVALID: ") + d.reason);
        cells.append(line);
    }
    QList<qsizetype> widths(heading.size(), 0);
    for (const QStringList& line : cells) {
        for (qsizetype c = 0; c < line.size(); ++c) {
            widths[c] = std::max(widths[c], line[c].size());
        }
    }
    QString text;
    for (const QStringList& line : cells) {
        QString out;
        for (qsizetype c = 0; c < line.size(); ++c) {
            const bool last = c + 1 == line.size();
            out += last ? line[c] : line[c].leftJustified(widths[c] + 2);
        }
        while (out.endsWith(u' ')) {
            out.chop(1);
        }
        text += out + u'\n';
    }
    Write(text);
}

// A CSV field: quoted where it holds a separator, a quote, a line end or blanks at its
// edges; a field a spreadsheet would take for a formula gets a leading apostrophe.
QString CsvField(QString field) {
    if (!field.isEmpty() && QStringLiteral("=+-@").contains(field.front())) {
        field.prepend(u'\'');
    }
    const bool quote = field.contains(u',') || field.contains(u'"') || field.contains(u'\n') ||
                       field.contains(u'\r') || field.startsWith(u' ') || field.endsWith(u' ');
    if (!quote) {
        return field;
    }
    field.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return u'"' + field + u'"';
}

void WriteCsv(const QList<Row>& rows, bool withRoster) {
    QStringList heading{QStringLiteral("source"), QStringLiteral("code"),
                        QStringLiteral("valid"),  QStringLiteral("reason"),
                        QStringLiteral("name"),   QStringLiteral("after_blank"),
                        QStringLiteral("neptun")};
    for (int task = 1; task <= 9; ++task) {
        heading.append(QStringLiteral("task%1").arg(task));
    }
    for (int block = 1; block <= 3; ++block) {
        heading.append(QStringLiteral("block%1").arg(block));
    }
    if (withRoster) {
        heading << QStringLiteral("match") << QStringLiteral("students");
    }
    QString text = heading.join(u',') + u'\n';
    for (const Row& row : rows) {
        const Completion::DecodedCode& d = row.decoded;
        QStringList fields{row.source, row.code,
                           d.valid ? QStringLiteral("yes") : QStringLiteral("no"), d.reason};
        if (d.readable) {
            fields << d.nameStart << d.secondWord << d.neptunStart;
            for (const int count : d.mistakes) {
                fields.append(QString::number(count));
            }
            for (const int total : d.blockTotals) {
                fields.append(QString::number(total));
            }
        } else {
            for (int i = 0; i < 3 + 9 + 3; ++i) {
                fields.append(QString());
            }
        }
        if (withRoster) {
            if (row.roster) {
                QStringList names;
                for (const Student& s : row.roster->students) {
                    names.append(StudentText(s));
                }
                QString match = MatchWord(row.roster->kind);
                if (row.roster->caseDiffers) {
                    match += QStringLiteral(", letter case differs");
                }
                fields << match << names.join(QStringLiteral("; "));
            } else {
                fields << QString() << QString();
            }
        }
        for (QString& field : fields) {
            field = CsvField(field);
        }
        text += fields.join(u',') + u'\n';
    }
    Write(text);
}

void WriteJson(const QList<Row>& rows) {
    QString text;
    for (const Row& row : rows) {
        const Completion::DecodedCode& d = row.decoded;
        QJsonObject o;
        o.insert(QStringLiteral("source"), row.source);
        o.insert(QStringLiteral("code"), row.code);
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
        if (row.roster) {
            QJsonObject roster;
            roster.insert(QStringLiteral("result"), MatchWord(row.roster->kind));
            roster.insert(QStringLiteral("caseDiffers"), row.roster->caseDiffers);
            QJsonArray students;
            for (const Student& s : row.roster->students) {
                students.append(QJsonObject{{QStringLiteral("name"), s.name},
                                            {QStringLiteral("neptun"), s.neptun},
                                            {QStringLiteral("line"), s.line}});
            }
            roster.insert(QStringLiteral("students"), students);
            o.insert(QStringLiteral("roster"), roster);
        }
        text += QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact)) + u'\n';
    }
    Write(text);
}

int Verify(int argc, char** argv) {
    const Options options = ParseOptions(argc, argv);
    // Every file is read before anything is written: a file that cannot be read fails the
    // command as a whole.
    QList<Row> rows;
    for (qsizetype i = 0; i < options.codes.size(); ++i) {
        const QString text = options.codes[i].trimmed();
        rows.append(MakeRow(QStringLiteral("arg %1").arg(i + 1), text, false, text.size()));
    }
    for (const QString& path : options.codeFiles) {
        const QString label = path == QLatin1String("-") ? QStringLiteral("stdin") : path;
        for (const Line& line : ReadLines(path)) {
            const QString text = QString::fromUtf8(line.bytes).trimmed();
            if (!line.TooLong() && (text.isEmpty() || text.startsWith(u'#'))) {
                continue;
            }
            rows.append(MakeRow(QStringLiteral("%1:%2").arg(label).arg(line.number), text,
                                line.TooLong(), line.length));
        }
    }
    if (options.roster) {
        const QList<Student> roster = ReadRoster(*options.roster);
        for (Row& row : rows) {
            if (row.decoded.readable) {
                row.roster = Match(roster, row.decoded);
            }
        }
    }

    switch (options.format) {
    case Format::Table:
        WriteTable(rows, options.roster.has_value());
        break;
    case Format::Csv:
        WriteCsv(rows, options.roster.has_value());
        break;
    case Format::Json:
        WriteJson(rows);
        break;
    }
    std::fflush(stdout);
    for (const Row& row : rows) {
        if (!row.decoded.valid) {
            return SomeInvalid;
        }
    }
    return AllValid;
}

} // namespace

int RunVerify(int argc, char** argv) {
    // Nothing a reader gives may end the tool in anything but a report.
    try {
        return Verify(argc, argv);
    } catch (const std::exception& error) {
        Fail(QStringLiteral("verify failed: %1").arg(QString::fromLocal8Bit(error.what())));
    } catch (...) {
        Fail(QStringLiteral("verify failed"));
    }
}
