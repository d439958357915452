// kalvoren-tool verify: decodes the completion codes that students show at the end of a
// classroom run, checks that the program can have built them, and matches them to the
// class list.
//
//   codes (arguments, files, stdin) --> DecodeCompletionCode --> rows --> table | csv | json
//   roster file --> students with their six characters ----^ (match, candidates, none)

#include "verify.h"

#include "catalogue/caption_catalogue.h"
#include "completion/completion_code.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QStringDecoder>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <optional>
#include <string>

namespace {

constexpr int AllValid = 0;
constexpr int SomeInvalid = 1;
constexpr int UsageError = 2;

// Lines are kept up to this many bytes; a completion code has 21.
constexpr qsizetype kLineLimit = 4096;
// A file may hold this many lines: a class list or a term's codes are far fewer, and the
// limit keeps a file that is no such list from filling the memory.
constexpr qsizetype kLinesLimit = 1'000'000;
// An invalid code is echoed up to this many characters.
constexpr qsizetype kShownLimit = 40;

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

// Text shown back to the reader: control characters replaced, long text cut.
QString Shown(const QString& text) {
    QString shown;
    for (const QChar c : text.left(kShownLimit)) {
        shown += (c.isPrint() || c == u' ') ? c : QChar(u'?');
    }
    if (text.size() > kShownLimit) {
        shown += QStringLiteral("...");
    }
    return shown;
}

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

struct Line {
    int number = 0;
    QByteArray bytes;  // at most kLineLimit bytes, without the line end
    qint64 length = 0; // the whole line's length in bytes
    bool TooLong() const { return length > kLineLimit; }
};

QString FileLabel(const QString& path) {
    return path == QLatin1String("-") ? QStringLiteral("standard input") : path;
}

// The lines of a file ("-" for standard input), each kept to kLineLimit bytes so that no
// input, however large or binary, can exhaust memory. Fails for a file that cannot be read.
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
    QList<Line> lines;
    Line current;
    bool pending = false;
    for (;;) {
        QByteArray chunk = file.readLine(kLineLimit);
        if (chunk.isEmpty()) {
            break;
        }
        pending = true;
        const bool ends = chunk.endsWith('\n');
        if (ends) {
            chunk.chop(1);
        }
        current.length += chunk.size();
        if (current.bytes.size() < kLineLimit) {
            current.bytes += chunk.left(kLineLimit - current.bytes.size());
        }
        if (ends) {
            current.number = static_cast<int>(lines.size()) + 1;
            lines.append(current);
            current = Line{};
            pending = false;
            if (lines.size() > kLinesLimit) {
                Fail(QStringLiteral("%1 has more than %2 lines; is it a list of codes or "
                                    "students?")
                         .arg(FileLabel(path))
                         .arg(kLinesLimit));
            }
        }
    }
    if (file.error() != QFileDevice::NoError) {
        Fail(QStringLiteral("cannot read %1: %2").arg(FileLabel(path), file.errorString()));
    }
    if (pending) {
        current.number = static_cast<int>(lines.size()) + 1;
        lines.append(current);
    }
    if (!lines.isEmpty()) {
        // A byte-order mark is no part of the first line.
        QByteArray& first = lines.front().bytes;
        if (first.startsWith("\xEF\xBB\xBF")) {
            first.remove(0, 3);
        }
    }
    for (Line& line : lines) {
        if (line.bytes.endsWith('\r') && !line.TooLong()) {
            line.bytes.chop(1);
        }
    }
    return lines;
}

// ---- the class list ----

struct Student {
    int line = 0;
    QString name;
    QString neptun;
    QString key; // the six characters, a null character where one is missing
};

QString KeyOf(const Completion::IdentityCodes& identity) {
    QString key;
    for (const unsigned char code : identity) {
        key += code == 0 ? QChar() : CaptionCatalogue::Decode(QByteArray(1, char(code))).front();
    }
    return key;
}

bool IsNeptunCode(const QString& text) {
    if (text.size() != 6) {
        return false;
    }
    for (const QChar c : text) {
        if (!((c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9'))) {
            return false;
        }
    }
    return true;
}

// The line cut at the separator, outside double quotes: a tab if the line has one, else
// ";", else ",". Fields are trimmed and lose their surrounding quotes ("" is a quote).
QStringList SplitRosterLine(const QString& line) {
    QChar separator;
    for (const QChar candidate : {QChar(u'\t'), QChar(u';'), QChar(u',')}) {
        bool quoted = false;
        for (const QChar c : line) {
            if (c == u'"') {
                quoted = !quoted;
            } else if (c == candidate && !quoted) {
                separator = candidate;
                break;
            }
        }
        if (!separator.isNull()) {
            break;
        }
    }
    QStringList fields;
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (c == u'"') {
            if (quoted && i + 1 < line.size() && line.at(i + 1) == u'"') {
                field += u'"';
                ++i;
            } else {
                quoted = !quoted;
            }
        } else if (c == separator && !quoted) {
            fields.append(field.trimmed());
            field.clear();
        } else {
            field += c;
        }
    }
    fields.append(field.trimmed());
    return fields;
}

QList<Student> ReadRoster(const QString& path) {
    const QString label = FileLabel(path);
    QList<Student> students;
    bool firstEntry = true;
    for (const Line& line : ReadLines(path)) {
        auto skip = [&](const QString& why) {
            Warn(QStringLiteral("roster %1 line %2: %3; skipped")
                     .arg(label)
                     .arg(line.number)
                     .arg(why));
        };
        if (line.TooLong()) {
            skip(QStringLiteral("longer than %1 bytes").arg(kLineLimit));
            continue;
        }
        // Stateless: a sequence cut off at the line's end is an error, not held back.
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString text = utf8.decode(line.bytes);
        if (utf8.hasError()) {
            skip(QStringLiteral("not UTF-8 text"));
            continue;
        }
        const QString trimmed = text.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(u'#')) {
            continue;
        }
        const QStringList fields = SplitRosterLine(text);
        // The first entry may be a header ("Name;Neptun code"): it is skipped quietly when
        // no digit stands where the Neptun code would and it is no student's line (a Neptun
        // code of letters alone stays a student; a column named "Neptun" does not).
        const bool header =
            firstEntry &&
            (fields.size() < 2 || !fields[1].contains(QRegularExpression(QStringLiteral("[0-9]"))));
        firstEntry = false;
        const QString neptun = fields.size() < 2 ? QString() : fields[1].toUpper();
        if (header && (!IsNeptunCode(neptun) || neptun == QLatin1String("NEPTUN"))) {
            continue;
        }
        if (fields.size() < 2) {
            skip(QStringLiteral("no tab, \";\" or \",\" between name and Neptun code"));
            continue;
        }
        const QString name = fields[0].simplified();
        if (!IsNeptunCode(neptun)) {
            skip(QStringLiteral("'%1' is not a Neptun code (6 letters or digits)")
                     .arg(Shown(fields[1])));
            continue;
        }
        if (name.isEmpty()) {
            skip(QStringLiteral("the name is empty"));
            continue;
        }
        if (!Completion::FitsCodePage1250(name)) {
            skip(QStringLiteral("the name '%1' has characters that code page 1250 cannot hold, "
                                "so the program could not have taken it")
                     .arg(Shown(name)));
            continue;
        }
        students.append({line.number, name, neptun, KeyOf(Completion::IdentityOf(name, neptun))});
    }
    if (students.isEmpty()) {
        Warn(QStringLiteral("roster %1 holds no students").arg(label));
    }
    return students;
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
