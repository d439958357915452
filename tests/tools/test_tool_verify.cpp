// SPDX-License-Identifier: GPL-3.0-or-later
// kalvoren-tool verify as an instructor runs it: codes from the command line, files and
// standard input, the class list match, the three output formats, the reasons on bad rows
// and the exit status, and inputs that must never bring the tool down. Most cases run the
// subcommand in this process with streams of their own; the exit statuses, the refusals
// and the inputs that must not bring the tool down are checked on the tool's process too.

#include "completion_code/completion_code.h"
#include "tests/tools/in_process.h"
#include "tools/kalvoren-tool/verify.h"
#include "tools/kalvoren-tool/verify_texts.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStringEncoder>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Drives the verify subcommand with made-up codes and class lists and compares its exit status,
// standard output and standard error with the texts expected. Two runners return the same Run:
// Process starts the built tool, Tool calls the subcommand in this process, so a test can hold one
// against the other. CodeOf makes the codes, Write puts lists into a temporary folder that the
// tests share, and JsonLines and RosterRows turn a JSON report back into values that compare in
// one step. The locale variables are cleared before the first test, because the report's language,
// and with it the expected texts, depends on them.
struct Run {
    int exitCode = -1;
    // Starts as a crash, with exit code -1 above, so that a Run nobody filled in cannot pass for a
    // finished one. Process copies the real status; Tool has no process and sets NormalExit
    // itself, which lets the same checks serve both.
    QProcess::ExitStatus exitStatus = QProcess::CrashExit;
    QByteArray out;
    QByteArray err;
};

// kalvoren-tool verify as a process.
Run Process(const QStringList& arguments, const QByteArray& input = {}) {
    QProcess process;
    process.start(QStringLiteral(KALVOREN_TOOL), QStringList{"verify"} + arguments);
    // qFail marks the running test as failed but does not leave this function; the steps below
    // still run and a Run is returned to the caller.
    if (!process.waitForStarted(10000)) {
        QTest::qFail("kalvoren-tool verify did not start within 10 s", __FILE__, __LINE__);
    }
    process.write(input);
    // Ends the tool's standard input after the bytes given. Without it a run with "-" as a file
    // name would wait for more input until the time limit below.
    process.closeWriteChannel();
    if (!process.waitForFinished(10000)) {
        // The process is stopped and waited for, so that it does not outlive the QProcess object,
        // and only then is the failure recorded.
        process.kill();
        process.waitForFinished(2000);
        QTest::qFail("kalvoren-tool verify did not end within 10 s", __FILE__, __LINE__);
    }
    return {process.exitCode(), process.exitStatus(), process.readAllStandardOutput(),
            process.readAllStandardError()};
}

// verify run in this process.
Run Tool(const QStringList& arguments, const QByteArray& input = {}) {
    // Hands RunVerify the arguments and the input directly, with no program start, which is what
    // makes the many small cases cheap. What only a process can show, such as a crash, needs
    // Process instead.
    const InProcess::Result result = InProcess::Run(RunVerify, "verify", arguments, input);
    return {result.exitCode, QProcess::NormalExit, result.out, result.err};
}

// One JSON object per line of output. The output ends in a line end, so the split leaves an empty
// last piece, which is skipped. A line that is not a JSON object is not skipped: it becomes an
// empty object, so it still counts in size() and its fields read as empty, which makes the
// comparisons in the tests fail rather than pass over it.
QList<QJsonObject> JsonLines(const QByteArray& out) {
    QList<QJsonObject> objects;
    for (const QByteArray& line : out.split('\n')) {
        if (!line.isEmpty()) {
            objects.append(QJsonDocument::fromJson(line).object());
        }
    }
    return objects;
}

// The code for a name as typed at sign-in. The letters of the second word are taken from the same
// name, so a test passes one string only. Without mistakes given, all nine counts are zero. Counts
// above what a task allows can be passed on purpose: statusesAndExit_data gives 6 for task 3 to
// get an invalid code that still belongs to a student.
QString CodeOf(const QString& name, const QString& neptun,
               const Completion::MistakeArray& mistakes = {}) {
    return Completion::BuildCompletionCode(name, Completion::SecondWordLetters(name), neptun,
                                           mistakes);
}

// A valid code of 21 digits that the tests read as "Ab", "Ef", "X1" with the mistakes 0 1 0 2 0 0
// 0 0 3, so the blocks of three tasks sum to 1, 2 and 3. Letters and counts are interleaved: 41 is
// A, the third digit is task 1's count, 62 is b. Changing the third digit to A therefore gives
// "task 1 shows 10 mistakes", and dropping the last digit gives the 20-character code used in
// several tests.
const QString kExample = QStringLiteral("410621045266005803103");

// The roster rows of a JSON report as "line|name|neptun|status"; codes that match nobody
// as "|||no student".
QStringList RosterRows(const QByteArray& out) {
    // A key that is missing gives an empty piece instead of an error, so a code that matches
    // nobody comes out with its three bars and the status alone. The line number needs the
    // contains() test, since toInt() of a missing value would print as 0.
    QStringList rows;
    for (const QJsonObject& row : JsonLines(out)) {
        const QString line =
            row.contains("line") ? QString::number(row["line"].toInt()) : QString();
        rows << line + "|" + row["name"].toString() + "|" + row["neptun"].toString() + "|" +
                    row["status"].toString();
    }
    return rows;
}

// Writes the byte-order mark and then two bytes for each UTF-16 unit, in the order asked for and
// not in that of the machine. The letter é is the unit 00E9: little-endian it becomes E9 00,
// big-endian 00 E9. A caller that wants text without the mark cuts off the first two bytes.
QByteArray Utf16(const QString& text, bool little) {
    QByteArray bytes = little ? QByteArray("\xFF\xFE") : QByteArray("\xFE\xFF");
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // The unit is split by shifting and masking, so the result does not depend on how this
        // machine stores numbers.
        const char high = static_cast<char>(u >> 8);
        const char low = static_cast<char>(u & 0xFF);
        bytes += little ? QByteArray{&low, 1} + QByteArray{&high, 1}
                        : QByteArray{&high, 1} + QByteArray{&low, 1};
    }
    return bytes;
}

QByteArray CodePage1250(const QString& text) {
    // The encoding is looked up by its name, because QStringConverter has no constant for it.
    QStringEncoder encoder("windows-1250");
    return encoder.encode(text);
}

// Runs the spreadsheet helper (tests/tools/class_sheets.py).
QByteArray Sheets(const QStringList& arguments) {
    // Returns what the helper printed, or an empty array when it failed or did not end. Callers
    // have to look at the result: classLists checks that the file exists, and xlsxOutput checks
    // that the JSON read back is not empty.
    QProcess python;
    python.start(QStringLiteral(PYTHON3), QStringList{QStringLiteral(CLASS_SHEETS)} + arguments);
    if (!python.waitForFinished(60000)) {
        python.kill();
        python.waitForFinished(2000);
        QTest::qFail("class_sheets.py did not end within 60 s", __FILE__, __LINE__);
        return {};
    }
    if (python.exitCode() != 0) {
        // Only a warning is printed here, with the helper's own message; the test fails at the
        // caller's check, and this line tells why.
        qWarning("%s", python.readAllStandardError().constData());
        return {};
    }
    return python.readAllStandardOutput();
}

} // namespace

// QTest runs the private slots as tests in the order they are declared, and a slot whose name ends
// in _data fills the table for the slot of the same name without it. A test with such a table runs
// once for each row, with the row's values fetched by column name. Tests do not depend on each
// other's results, but they do share m_dir.
class TestToolVerify : public QObject {
    Q_OBJECT

private:
    // One folder for the whole run, removed with the test object. Names are not unique across
    // tests: "class.csv" is written by three of them, so a test has to write its files itself and
    // must not count on one left by an earlier test.
    QTemporaryDir m_dir;
    // Replaces a file of that name, as opening for writing empties it, and returns the full path,
    // which the tests also expect to find in sources and warnings. The file object is closed when
    // the function returns, so the bytes are on disk before the tool is started.
    QString Write(const QString& name, const QByteArray& bytes) {
        QString path = m_dir.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
            // Ends the whole test program: without its input a test would report a fault of the
            // tool that is none.
            qFatal("cannot write the fixture file");
        }
        return path;
    }

private slots:
    // QTest calls this once, before the first test.
    void initTestCase();
    void badArguments_data();
    void badArguments();
    void help();
    void theProcessGivesWhatTheSubcommandGives();

    void codes_data();
    void codes();
    void codesFileAndStandardInput();
    void codesFileLinesAtTheLineLimit_data();
    void codesFileLinesAtTheLineLimit();
    void inputThatMustNotBringItDown_data();
    void inputThatMustNotBringItDown();
    void inputsThatAreNoLists_data();
    void inputsThatAreNoLists();
    void codesAsFormsAndNotepadSaveThem();
    void aMiscopiedCodeOnItsStudentsRow();

    void classLists_data();
    void classLists();
    void classListsAsDepartmentsHaveThem_data();
    void classListsAsDepartmentsHaveThem();
    void listLinesThatAreNoStudents_data();
    void listLinesThatAreNoStudents();
    void theGivenNameFirst();
    void duplicatesAndUntypableNames();
    void rosterLinesThatCannotBeRead();
    void warningsQuoteNamesAsWritten();
    void aRepeatedLineOfASecondStudentOfTheCode();
    void spreadsheetsThatCannotBeRead();
    void statusesAndExit_data();
    void statusesAndExit();

    void theReportNeverOverwritesAnInput_data();
    void theReportNeverOverwritesAnInput();
    void everyTextInBothLanguages();
    void aHungarianReport();
    void tableFormat();
    void csvFormat();
    void spreadsheetsKeepTheCodesAsWritten();
    void xlsxOutput();
};

void TestToolVerify::initTestCase() {
    // The report's language follows the locale: these tests read the English one unless
    // they ask for another.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        // Changes this process's environment, which covers both runners: Tool reads it directly
        // and a child started by Process inherits it. aHungarianReport therefore has to set LC_ALL
        // again for its own child.
        qunsetenv(name);
    }
}

// Each row has to be refused for one reason only. Where the fault lies in an option, a valid code
// is given along with it, so that the refusal cannot come from there being no codes at all.
void TestToolVerify::badArguments_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("no codes") << QStringList{};
    QTest::newRow("only a format") << QStringList{"--format", "csv"};
    // "--code" is the beginning of "--codes"; the row shows that a shortened option is refused and
    // not completed.
    QTest::newRow("unknown option") << QStringList{kExample, "--code", "x"};
    QTest::newRow("unknown format") << QStringList{kExample, "--format", "xml"};
    QTest::newRow("codes without a file") << QStringList{"--codes"};
    QTest::newRow("roster without a file") << QStringList{kExample, "--roster"};
    QTest::newRow("two rosters") << QStringList{kExample, "--roster", "a", "--roster", "b"};
    QTest::newRow("missing codes file") << QStringList{"--codes", "/nonexistent/codes.txt"};
    QTest::newRow("missing roster") << QStringList{kExample, "--roster", "/nonexistent/r.csv"};
    // The current folder exists and can be opened by name, so this is a different failure from the
    // missing file above.
    QTest::newRow("codes file is a folder") << QStringList{"--codes", "."};
    // The CSV for spreadsheets is gone: they turned codes of digits into numbers.
    QTest::newRow("--excel") << QStringList{kExample, "--format", "csv", "--excel"};
    QTest::newRow("unknown language") << QStringList{kExample, "--language", "de"};
    QTest::newRow("output not .xlsx") << QStringList{kExample, "--output", "report.pdf"};
    QTest::newRow("output and format")
        << QStringList{kExample, "--output", "r.xlsx", "--format", "csv"};
    // The folder does not exist, so the report cannot be created. The status is still 2 with one
    // line of error, the same as for a wrong option.
    QTest::newRow("output into a missing folder")
        << QStringList{kExample, "--output", "/nonexistent/folder/r.xlsx"};
}

void TestToolVerify::badArguments() {
    QFETCH(QStringList, arguments);
    // The tool's process ends with the status, and the subcommand returns it.
    for (const Run& run : {Process(arguments), Tool(arguments)}) {
        QCOMPARE(run.exitStatus, QProcess::NormalExit);
        QCOMPARE(run.exitCode, 2);
        QVERIFY(run.out.isEmpty());
        // Exactly one line of error, and nothing on standard output: a script that reads the
        // report never gets half of one, and the reason fits in one line of a log.
        QCOMPARE(run.err.count('\n'), 1);
        QVERIFY2(run.err.startsWith("kalvoren-tool: "), run.err.constData());
    }
}

void TestToolVerify::help() {
    const Run run = Tool({"--help"});
    QCOMPARE(run.exitCode, 0);
    QVERIFY(run.err.isEmpty());
    for (const char* word :
         {"--codes", "--roster", "--format", "--output", "--language", "Exit status"}) {
        QVERIFY2(run.out.contains(word), word);
    }
    // What follows --help is not read, not even the missing codes.
    QCOMPARE(Tool({"-h", "--format", "xml"}).out, run.out);
    QCOMPARE(Process({"--help", "--nonsense"}).out, run.out);
    QProcess top;
    top.start(QStringLiteral(KALVOREN_TOOL), {"--help"});
    // The general help is another path through the tool than the help of verify; it has to name
    // the subcommand so that it can be found.
    QVERIFY2(top.waitForFinished(10000), "kalvoren-tool --help did not end within 10 s");
    QVERIFY(top.readAllStandardOutput().contains("verify"));
}

void TestToolVerify::theProcessGivesWhatTheSubcommandGives() {
    // The tool hands verify its standard streams: the same report, the same warnings, the
    // same status, with codes and a class list from standard input and from files.
    const QString roster = Write("p.csv", "Név;Neptun\nKovács Anna;ABC123\nO'Brien Seán;OB0001\n");
    // The student is O'Brien on the list and OBrien in the code. The apostrophe makes the tool
    // write a warning, so the comparison of standard error below has something to compare.
    const QString codes = Write("p.txt", (CodeOf("OBrien Seán", "OB0001") + u'\n').toUtf8());
    const QByteArray input = (CodeOf("Kovács Anna", "ABC123") + u'\n').toUtf8();
    const QList<QStringList> cases{
        {"--codes", "-", "--codes", codes, "--roster", roster},
        {"--codes", "-", "--roster", roster, "--format", "csv"},
        {"--codes", codes, "--roster", "-", "--format", "json"},
        {"--codes", "-", kExample, "41062104526600580310"},
    };
    for (const QStringList& arguments : cases) {
        // Standard input can be the codes or the class list, and the bytes have to fit. The third
        // case has "-" after --roster and gets a list line; the other three have "-" after --codes
        // and get Anna's code.
        const QByteArray given =
            arguments.contains("--roster") && arguments[arguments.indexOf("--roster") + 1] == "-"
                ? QByteArray("Kovács Anna;ABC123\n")
                : input;
        const Run process = Process(arguments, given);
        const Run here = Tool(arguments, given);
        QCOMPARE(process.exitStatus, QProcess::NormalExit);
        QCOMPARE(here.exitCode, process.exitCode);
        QCOMPARE(here.out, process.out);
        QCOMPARE(here.err, process.err);
        // Two runs that both print nothing would be equal as well, so the comparison counts only
        // when there is output.
        QVERIFY(!here.out.isEmpty());
    }
}

void TestToolVerify::codes_data() {
    QTest::addColumn<QStringList>("codes");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QStringList>("reasons"); // one per code, empty when valid

    // A reason is the whole text and not a part of it, and an empty one means that the code is
    // valid. The exit status is 1 as soon as one code of the row is invalid, however many good
    // ones stand beside it.
    QTest::newRow("the example") << QStringList{kExample} << 0 << QStringList{""};
    QTest::newRow("lower case, blanks around")
        << QStringList{"  410621045266005803103 ", "c937600f5072704104205"} << 0
        << QStringList{"", ""};
    // The highest count each kind of exercise allows: 9, F and 5 in every block of three tasks, F
    // being 15. One more in the first or the third place makes a code invalid, as the two rows on
    // kinds 1 and 3 show.
    QTest::newRow("highest counters")
        << QStringList{"4B969F54196EF54B941F5"} << 0 << QStringList{""};
    QTest::newRow("a bad one among good ones")
        << QStringList{kExample, "41062104526600580310", "410620041062004104200"} << 1
        << QStringList{"", "has 20 characters, a completion code has 21", ""};
    QTest::newRow("not hexadecimal")
        << QStringList{"41062104526600580310X"} << 1
        << QStringList{"character 21 ('X') is not a hexadecimal digit"};
    // The third digit is task 1's count; A is 10, one above the limit of 9.
    QTest::newRow("kind 1 above 9") << QStringList{"41A621045266005803103"} << 1
                                    << QStringList{"task 1 shows 10 mistakes; an exercise of "
                                                   "kind 1 allows at most 9"};
    // The last digit is task 9's count; 6 is one above the limit of 5.
    QTest::newRow("kind 3 above 5") << QStringList{"410621045266005803106"} << 1
                                    << QStringList{"task 9 shows 6 mistakes; an exercise of "
                                                   "kind 3 allows at most 5"};
    // After "--" an argument that begins with a dash is a code and not an option. The dash is then
    // dropped as a separator, which is why Z is reported as character 1 and not 2, and why the
    // length of 21 is not complained about.
    QTest::newRow("a code after --") << QStringList{"--", "-Z10621045266005803103"} << 1
                                     << QStringList{"character 1 ('Z') is not a hexadecimal "
                                                    "digit"};
    // As people copy them: in groups, with blanks, dashes, dots or underscores.
    QTest::newRow("in groups with blanks")
        << QStringList{"4106210 4526600 5803103", "41 06 21 04 52 66 00 58 03 10 3"} << 0
        << QStringList{"", ""};
    // Separators are removed before the length is counted. The last code has 7 digits, an en dash
    // and 7 digits: it is reported with 14 characters, not 15, so the en dash is a separator too.
    QTest::newRow("with dashes, dots and underscores")
        << QStringList{"4106210-4526600-5803103", "410.621.045.266.005.803.103",
                       "4106_2104_5266_0058_0310_3", "4106210\u20134526600"}
        << 1 << QStringList{"", "", "", "has 14 characters, a completion code has 21"};
}

void TestToolVerify::codes() {
    QFETCH(QStringList, codes);
    QFETCH(int, exitCode);
    QFETCH(QStringList, reasons);

    // The options come first because a row may contain "--", after which nothing is read as an
    // option.
    const Run run = Tool(QStringList{"--format", "json"} + codes);
    QCOMPARE(run.exitStatus, QProcess::NormalExit);
    QCOMPARE(run.exitCode, exitCode);
    QVERIFY(run.err.isEmpty());
    const QList<QJsonObject> rows = JsonLines(run.out);
    // One row for each code, good or bad, in the order given; the loop relies on this when it
    // takes reasons[i] and codes[i] for rows[i].
    QCOMPARE(rows.size(), reasons.size());
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const QJsonObject& row = rows[i];
        QCOMPARE(row["reason"].toString(), reasons[i]);
        QCOMPARE(row["valid"].toBool(), reasons[i].isEmpty());
        // Only valid rows look at codes[i]. In the row that starts with "--" the indexes of codes
        // and rows are one apart, but its only code is invalid, so the shifted index is not used.
        if (row["valid"].toBool()) {
            // Shown as the finish window shows it.
            static const QRegularExpression separators(QStringLiteral("[ ._-]"));
            // The code is shown in capitals without separators: "41 06 21 04 52 66 00 58 03 10 3"
            // has to come back as 410621045266005803103. The en dash is not in the pattern,
            // because the one code that has it is invalid.
            QCOMPARE(row["code"].toString(), codes[i].toUpper().remove(separators));
            QCOMPARE(row["mistakes"].toArray().size(), 9);
        }
    }
    // The example's fields are checked once, for the row that holds the example alone. The block
    // totals are the sums of three tasks each: 0+1+0, 2+0+0 and 0+0+3.
    if (codes == QStringList{kExample}) {
        const QJsonObject& row = rows[0];
        QCOMPARE(row["source"].toString(), QStringLiteral("arg 1"));
        QCOMPARE(row["name"].toString(), QStringLiteral("Ab"));
        QCOMPARE(row["afterBlank"].toString(), QStringLiteral("Ef"));
        QCOMPARE(row["neptun"].toString(), QStringLiteral("X1"));
        QCOMPARE(row["mistakes"].toArray(), (QJsonArray{0, 1, 0, 2, 0, 0, 0, 0, 3}));
        QCOMPARE(row["blockTotals"].toArray(), (QJsonArray{1, 2, 3}));
    }
}

void TestToolVerify::codesFileAndStandardInput() {
    // A byte-order mark, Windows line ends, comments, blank lines, blanks around codes.
    const QString file = Write("codes.txt", "\xEF\xBB\xBF# class 3A\r\n"
                                            "\r\n"
                                            "  410621045266005803103  \r\n"
                                            "   # handed in late\r\n"
                                            "c937600f5072704104205\r\n"
                                            "41062104526600580310");
    const Run run =
        Tool({"--format", "json", "C90621045266005803103", "--codes", file, "--codes", "-"},
             "\n4B969F54196EF54B941F5\n");
    QCOMPARE(run.exitCode, 1);
    const QList<QJsonObject> rows = JsonLines(run.out);
    QCOMPARE(rows.size(), 5);
    // The code from the command line comes first, then the --codes inputs in the order given. The
    // place of a code is its file and line, so that it can be found again.
    const QStringList sources{"arg 1", file + ":3", file + ":5", file + ":6", "stdin:2"};
    const QStringList shown{"C90621045266005803103", "410621045266005803103",
                            "C937600F5072704104205", "41062104526600580310",
                            "4B969F54196EF54B941F5"};
    for (int i = 0; i < 5; ++i) {
        QCOMPARE(rows[i]["source"].toString(), sources[i]);
        QCOMPARE(rows[i]["code"].toString(), shown[i]);
        // Only the fourth code, index 3, is invalid: it is one digit short.
        QCOMPARE(rows[i]["valid"].toBool(), i != 3);
    }
    // Code page 1250 letters: C9 is É, F5 is ő.
    QCOMPARE(rows[0]["name"].toString(), QStringLiteral("Éb"));
    QCOMPARE(rows[2]["name"].toString(), QStringLiteral("Év"));
    QCOMPARE(rows[2]["afterBlank"].toString(), QStringLiteral("őr"));

    // A codes file without a code in it is a different case from no codes argument: it gives an
    // empty report and status 0, while badArguments expects status 2 for a call that names no
    // codes.
    const Run empty = Tool({"--format", "json", "--codes", Write("none.txt", "# nobody\n\n")});
    QCOMPARE(empty.exitCode, 0);
    QVERIFY(empty.out.isEmpty());
}

// A codes file is read as a class list is, a line whole at any length: around the 4096 bytes
// of the reader's chunks a line is reported by its own length (a CR before the LF is no part
// of it), and the next line keeps its number.
void TestToolVerify::codesFileLinesAtTheLineLimit_data() {
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QString>("reason");
    const auto reasonOf = [](int characters) {
        return QStringLiteral("has %1 characters, a completion code has 21").arg(characters);
    };
    // One byte below, at and above 4096, with LF, with CR LF and without a line end. If a chunk's
    // end were taken for a line's end, the 4097-byte line would be reported with 4096 characters
    // and its last A as another line.
    QTest::newRow("4095 bytes") << QByteArray(4095, 'A') + "\n" << reasonOf(4095);
    QTest::newRow("4096 bytes") << QByteArray(4096, 'A') + "\n" << reasonOf(4096);
    QTest::newRow("4097 bytes") << QByteArray(4097, 'A') + "\n" << reasonOf(4097);
    QTest::newRow("4095 bytes and CR LF") << QByteArray(4095, 'A') + "\r\n" << reasonOf(4095);
    QTest::newRow("4096 bytes and CR LF") << QByteArray(4096, 'A') + "\r\n" << reasonOf(4096);
    QTest::newRow("4097 bytes, the last line") << QByteArray(4097, 'A') << reasonOf(4097);
}

void TestToolVerify::codesFileLinesAtTheLineLimit() {
    QFETCH(QByteArray, line);
    QFETCH(QString, reason);
    const bool last = !line.endsWith('\n');
    const QString file = Write("long.txt", last ? line : line + kExample.toLatin1() + "\n");
    const Run run = Tool({"--format", "json", "--codes", file});
    QCOMPARE(run.exitCode, 1);
    const QList<QJsonObject> rows = JsonLines(run.out);
    QCOMPARE(rows.size(), last ? 1 : 2);
    QCOMPARE(rows[0]["source"].toString(), file + ":1");
    QCOMPARE(rows[0]["reason"].toString(), reason);
    if (!last) {
        QCOMPARE(rows[1]["source"].toString(), file + ":2");
        QVERIFY(rows[1]["valid"].toBool());
    }
}

void TestToolVerify::inputThatMustNotBringItDown_data() {
    QTest::addColumn<QByteArray>("bytes");
    // A megabyte, 1,048,576 bytes, in a single line without a line end.
    QTest::newRow("one very long line") << QByteArray(1 << 20, 'A');
    // The length is given because a plain C string would end at the first NUL: 19 digits, two NUL
    // characters and the line end make 22 bytes.
    QTest::newRow("NUL bytes") << QByteArray("4106210452660058031\0\0\n", 22);
    QTest::newRow("terminal escapes") << QByteArray("\x1b[2J\x1b]0;owned\x07\x7f\n");
    QTest::newRow("invalid UTF-8") << QByteArray("\xC3\x28\xFF\xFE 4106\n");
    // The literal is in two parts because a hexadecimal escape takes as many digits as follow:
    // without the break the 3 after AE would become part of the escape.
    QTest::newRow("right-to-left override") << QByteArray("\xE2\x80\xAE"
                                                          "30130850066254012601\n");
}

void TestToolVerify::inputThatMustNotBringItDown() {
    QFETCH(QByteArray, bytes);
    // Run as a process, since a crash would otherwise end the tests as well. Each format has its
    // own way of writing text out, so each of them has to clean what it shows.
    for (const char* format : {"table", "csv", "json"}) {
        const Run run = Process({"--format", format, "--codes", "-", "--roster", "-"}, bytes);
        QCOMPARE(run.exitStatus, QProcess::NormalExit);
        // Both options name standard input. The run ends with a report and status 1, not with a
        // refusal, which would be 2.
        QCOMPARE(run.exitCode, 1);
        // Nothing shown back may steer the terminal.
        for (const char c : run.out) {
            // The cast matters: char may be signed, and then a byte of a UTF-8 letter such as C3
            // would be negative and fall below 0x20. The line end is the one control character
            // allowed, as the report itself needs it.
            const auto u = static_cast<unsigned char>(c);
            QVERIFY2((u >= 0x20 && u != 0x7F) || c == '\n', format);
        }
        // The loop above cannot see this character: its three bytes are all 0x80 or more, so it is
        // looked for as a sequence.
        QVERIFY(!run.out.contains("\xE2\x80\xAE"));
        if (QByteArray(format) == "json") {
            // Every row a whole JSON object, reporting what it could not read.
            const QList<QJsonObject> rows = JsonLines(run.out);
            // An empty report would pass the loop below without a single check.
            QVERIFY(!rows.isEmpty());
            for (const QJsonObject& row : rows) {
                QCOMPARE(row["status"].toString(), QStringLiteral("no student"));
                const QJsonObject code = row["codes"].toArray()[0].toObject();
                QVERIFY(!code["valid"].toBool());
                QVERIFY(!code["reason"].toString().isEmpty());
            }
        }
    }
}

void TestToolVerify::classLists_data() {
    QTest::addColumn<QString>("file");     // the fixture's name; .xlsx and .ods are made
    QTest::addColumn<QByteArray>("bytes"); // the text list, unless a spreadsheet
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QString>("err"); // a line the standard error must hold, or none

    const QString list = QStringLiteral("Név;Neptun kód\nKovács Anna;ABC123\nÉrsek Ödön;EO1234\n");
    const QStringList both{"2|Kovács Anna|ABC123|ok", "3|Érsek Ödön|EO1234|ok"};
    QTest::newRow("UTF-8, ';', a Hungarian header") << "a.csv" << list.toUtf8() << both << "";
    QTest::newRow("UTF-8 with its mark, tabs, CR LF, an English header")
        << "b.txt"
        << QByteArray("\xEF\xBB\xBFName\tNeptun\r\nKovács Anna\tABC123\r\nÉrsek Ödön\tEO1234\r\n")
        << both << "";
    // Two bytes a letter with every second one often zero; the mark at the start tells which byte
    // comes first.
    QTest::newRow("UTF-16 little-endian with its mark, tabs (\"Unicode text\")")
        << "c.txt"
        << Utf16("Név\tNeptun-kód\r\nKovács Anna\tABC123\r\nÉrsek Ödön\tEO1234\r\n", true) << both
        << "";
    QTest::newRow("UTF-16 big-endian with its mark, ';'")
        << "d.csv" << Utf16(list, false) << both << "";
    // The first two bytes, the mark, are cut off, so the encoding has to be told from the text
    // itself.
    QTest::newRow("UTF-16 little-endian without a mark")
        << "d2.txt" << Utf16(list, true).mid(2) << both << "";
    // In this encoding the accented letters are single bytes that do not form valid UTF-8. The
    // tool falls back to the code page and says so in a warning, while the report is the same as
    // for the UTF-8 list.
    QTest::newRow("code page 1250, ';', as a Hungarian spreadsheet saves CSV")
        << "e.csv" << CodePage1250(list) << both
        << "is not UTF-8 text; read as code page 1250 (Windows Central European)";
    QTest::newRow("',' with RFC 4180 quotes, a line end inside a field")
        << "f.csv"
        << QByteArray("Név,Neptun,Megjegyzés\n\"Kovács Anna\",ABC123,\"late, \"\"ill\"\"\"\n"
                      "\"Érsek Ödön\",\"EO1234\",\"two\nlines\"\nKiss Béla,KB0001,\n")
        << QStringList{"2|Kovács Anna|ABC123|ok", "3|Érsek Ödön|EO1234|ok",
                       "5|Kiss Béla|KB0001|no code"}
        << "";
    QTest::newRow("Neptun code first, a header")
        << "g.csv" << QByteArray("Neptun;Név\nABC123;Kovács Anna\nEO1234;Érsek Ödön\n") << both
        << "";
    QTest::newRow("Neptun code first, no header, further columns")
        << "h.csv" << QByteArray("ABC123,Kovács Anna,BSc,2. év\nEO1234,Érsek Ödön,MSc,1. év\n")
        << QStringList{"1|Kovács Anna|ABC123|ok", "2|Érsek Ödön|EO1234|ok"} << "";
    QTest::newRow("name by its header beside another column of words")
        << "i.csv"
        << QByteArray("Szak;Hallgató neve;Neptun-kód\nKözlekedésmérnöki BSc;Kovács Anna;ABC123\n"
                      "Járműmérnöki BSc;Érsek Ödön;EO1234\n")
        << both << "";
    // None of the header's words says which column is the name, so the content decides; the header
    // line itself still must not turn into a student.
    QTest::newRow("a header of unknown words, name by content")
        << "j.csv" << QByteArray("Azonosító;Teljes;Év\nABC123;Kovács Anna;2\nEO1234;Érsek Ödön;3\n")
        << both << "";
    QTest::newRow("no header, small-letter Neptun code, blank lines and comments")
        << "k.csv" << QByteArray("# group 3A\n\nKovács Anna;abc123\n   \nÉrsek Ödön;EO1234\n")
        << QStringList{"3|Kovács Anna|ABC123|ok", "5|Érsek Ödön|EO1234|ok"} << "";
    // Here Á-like letters are a base letter and a combining accent, two characters. Uncombined,
    // the name would begin with E and an accent instead of É and r, and would not match the two
    // letters the code carries.
    QTest::newRow("decomposed accents normalised to NFC")
        << "l.csv"
        << QStringLiteral(
               "Név;Neptun\nKova\u0301cs Anna;ABC123\nE\u0301rsek O\u0308do\u0308n;EO1234\n")
               .toUtf8()
        << both << "";
    // The length of 19 takes in the NUL and leaves out the line end at the close of the literal.
    // With no separator the line is one field without a Neptun code, so it stays in the report as
    // unreadable, the NUL shown as "?". Both students' codes then match nobody, which gives the
    // two last rows.
    QTest::newRow("no separator, a NUL character in a line (found by fuzzing)")
        << "p.txt"
        << QByteArray("Kov\xC3\xA1"
                      "cs Anna\0ABC123\n",
                      19)
        << QStringList{"1|Kovács Anna?ABC123||unreadable list line", "|||no student",
                       "|||no student"}
        << "line 1: no Neptun code (6 letters or digits); in the report as an unreadable list "
           "line";
    // With CR alone as line end, a reader that knows only LF would see the whole list as one line.
    QTest::newRow("old Mac line ends (CR only)")
        << "m.csv" << QByteArray("Név;Neptun\rKovács Anna;ABC123\rÉrsek Ödön;EO1234\r") << both
        << "";
    // Every letter code page 1250 holds at a code where Latin-1 has another one: the four of
    // the 18 (Ő Ű ő ű) and the letters whose base letters the tool matches on. Read as
    // Latin-1, every one of these names would change.
    const QString accented =
        QStringLiteral("Név;Neptun\nKovács Anna;ABC123\nÉrsek Ödön;EO1234\nŐri Űrsula;OU0001\n"
                       "Kőrösi Gyűrű;KG0001\nŁał Šaš Śaś Ťať;LS0001\nŽaž Źaź Ąaą Şaş;ZZ0001\n"
                       "Żaż Ľaľ Ŕaŕ Ăaă;ZL0001\nĹaĺ Ćać Čač Ęaę;LC0001\nĚaě Ďaď Đađ Ńań;ED0001\n"
                       "Ňaň Řař Ůaů Ţaţ;NR0001\n");
    // Besides the letters the lines matter: the two known students match as in the other rows, and
    // the eight names after them, for which no code is given, come back letter by letter with the
    // status "no code".
    QTest::newRow("code page 1250, every letter Latin-1 has elsewhere")
        << "e2.csv" << CodePage1250(accented)
        << QStringList{"2|Kovács Anna|ABC123|ok",           "3|Érsek Ödön|EO1234|ok",
                       "4|Őri Űrsula|OU0001|no code",       "5|Kőrösi Gyűrű|KG0001|no code",
                       "6|Łał Šaš Śaś Ťať|LS0001|no code",  "7|Žaž Źaź Ąaą Şaş|ZZ0001|no code",
                       "8|Żaż Ľaľ Ŕaŕ Ăaă|ZL0001|no code",  "9|Ĺaĺ Ćać Čač Ęaę|LC0001|no code",
                       "10|Ěaě Ďaď Đađ Ńań|ED0001|no code", "11|Ňaň Řař Ůaů Ţaţ|NR0001|no code"}
        << "is not UTF-8 text; read as code page 1250 (Windows Central European)";

    // The separators tie when every line has both: a tab before ";" before ",".
    QTest::newRow("tie of ';' and ',': a decimal comma in a cell, no header")
        << "t1.csv" << QByteArray("Kovács Anna;ABC123;4,5\nÉrsek Ödön;EO1234;3,5\n")
        << QStringList{"1|Kovács Anna|ABC123|ok", "2|Érsek Ödön|EO1234|ok"} << "";
    QTest::newRow("tie of a tab and ';', no header")
        << "t2.txt"
        << QByteArray("Kovács Anna\tABC123\tBSc; 2. év\nÉrsek Ödön\tEO1234\tMSc; 1. év\n")
        << QStringList{"1|Kovács Anna|ABC123|ok", "2|Érsek Ödön|EO1234|ok"} << "";
    QTest::newRow("tie of a tab and ',', no header")
        << "t3.txt" << QByteArray("Kovács Anna\tABC123\t4,5\nÉrsek Ödön\tEO1234\t3,5\n")
        << QStringList{"1|Kovács Anna|ABC123|ok", "2|Érsek Ödön|EO1234|ok"} << "";
    QTest::newRow("tie of all three, no header")
        << "t4.txt" << QByteArray("Kovács Anna\tABC123\t4,5; BSc\nÉrsek Ödön\tEO1234\t3,5; MSc\n")
        << QStringList{"1|Kovács Anna|ABC123|ok", "2|Érsek Ödön|EO1234|ok"} << "";
    // The separator is chosen by the first 200 lines with text: here 100 with "," and 100
    // with ";" (a tie, so ";"), and the 201st has "," again.
    {
        QByteArray text;
        for (int k = 0; k < 100; ++k) {
            text += "# a, b\n";
        }
        text += list.toUtf8();
        for (int k = 0; k < 97; ++k) {
            text += "# a; b\n";
        }
        text += "# a, b\n";
        QTest::newRow("the separator of the first 200 lines, tied, then one line more")
            << "s200.csv" << text
            << QStringList{"102|Kovács Anna|ABC123|ok", "103|Érsek Ödön|EO1234|ok"} << "";
    }
    // The sign-in takes a name of 7 characters and more: a hyphenated name typed with a
    // blank for the hyphen in exactly 7 is not one typed longer.
    QTest::newRow("a name typed in exactly 7 characters")
        << "seven.csv" << (list + QStringLiteral("Kis-Ada;KA0007\n")).toUtf8()
        << QStringList{"2|Kovács Anna|ABC123|ok", "3|Érsek Ödön|EO1234|ok",
                       "4|Kis-Ada|KA0007|no code"}
        << "line 4: the sign-in cannot take the name 'Kis-Ada' as written (a hyphen); matched "
           "as typed 'Kis Ada' or 'KisAda'; still used";

    // A warning quotes a name of up to 40 characters whole, a longer one cut to 40 and "...".
    QTest::newRow("a warning on a name of 40 characters")
        << "n40.csv"
        << (list + QStringLiteral("Szabó-Kovács Anna Borbála Mária Erzsébet;SK0040\n")).toUtf8()
        << QStringList{"2|Kovács Anna|ABC123|ok", "3|Érsek Ödön|EO1234|ok",
                       "4|Szabó-Kovács Anna Borbála Mária Erzsébet|SK0040|no code"}
        << "cannot take the name 'Szabó-Kovács Anna Borbála Mária Erzsébet' as written";
    // One letter more than the row above: the warning loses the final "t" and gets three dots,
    // while the report's row keeps the whole name.
    QTest::newRow("a warning on a name of 41 characters")
        << "n41.csv"
        << (list + QStringLiteral("Szabó-Kovács Hanna Borbála Mária Erzsébet;SK0041\n")).toUtf8()
        << QStringList{"2|Kovács Anna|ABC123|ok", "3|Érsek Ödön|EO1234|ok",
                       "4|Szabó-Kovács Hanna Borbála Mária Erzsébet|SK0041|no code"}
        << "cannot take the name 'Szabó-Kovács Hanna Borbála Mária Erzsébe...' as written";

    // The first student of each Neptun code is looked up in a short list up to 16 students
    // and in a hash beyond: classes on both sides of the change, each with a repeat of its
    // first, its 16th and its last student after the last one.
    for (const int size : {16, 17, 20}) {
        QString text = QStringLiteral("Név;Neptun\n");
        QStringList rows;
        QStringList names;
        QStringList codes;
        for (int k = 1; k <= size; ++k) {
            // For k from 3 to 20 the names differ in their last letter: k = 3 gives "Tanuló Ad", k
            // = 20 gives "Tanuló Au". The Neptun code is padded to four digits, ST0003, to make
            // six characters.
            names << (k == 1   ? QStringLiteral("Kovács Anna")
                      : k == 2 ? QStringLiteral("Érsek Ödön")
                               : QStringLiteral("Tanuló %1%2")
                                     .arg(QChar(u'A' + k / 26))
                                     .arg(QChar(u'a' + k % 26)));
            codes << (k == 1   ? QStringLiteral("ABC123")
                      : k == 2 ? QStringLiteral("EO1234")
                               : QStringLiteral("ST%1").arg(k, 4, 10, QLatin1Char('0')));
            text += names.back() + u';' + codes.back() + u'\n';
            rows << QStringLiteral("%1|%2|%3|%4")
                        .arg(k + 1)
                        .arg(names.back(), codes.back(), k <= 2 ? "ok" : "no code");
        }
        // The repeats have their Neptun codes in small letters, so the look-up has to find them
        // whatever the case. They add no rows. In the class of 16 the 16th student is also the
        // last and is repeated twice.
        for (const int k : {1, 16, size}) {
            text += names.at(k - 1) + u';' + codes.at(k - 1).toLower() + u'\n';
        }
        QTest::addRow("a class of %d, a repeat of the first, the 16th and the last", size)
            << "big.csv" << text.toUtf8() << rows
            << QStringLiteral("line %1: Kovács Anna (ABC123) again, as on line 2; counted once")
                   .arg(size + 2);
    }

    // The bytes stay empty: classLists sees the file's ending and has the spreadsheet helper make
    // the file. The numbers in the rows are those of the sheet's rows, so gaps in the list show as
    // gaps here.
    QTest::newRow(".xlsx, first sheet, Neptun before the name, numbers")
        << "n.xlsx" << QByteArray()
        << QStringList{"2|Kovács Anna|ABC123|ok", "4|Érsek Ödön|EO1234|ok",
                       "5|Számkód Péter|123456|no code"}
        << "";
    QTest::newRow(".ods, first sheet, repeated rows and cells")
        << "o.ods" << QByteArray()
        << QStringList{"2|Kovács Anna|ABC123|ok", "5|Érsek Ödön|EO1234|ok"} << "";
}

// Gives two codes, Anna's with mistakes and Ödön's without, together with the row's list, and
// compares the whole report. It also serves classListsAsDepartmentsHaveThem, so the tables of both
// tests need the same four columns.
void TestToolVerify::classLists() {
    QFETCH(QString, file);
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, rows);
    QFETCH(QString, err);

    QString path = m_dir.filePath(file);
    if (file.endsWith(".xlsx") || file.endsWith(".ods")) {
        Sheets({file.endsWith(".xlsx") ? "xlsx" : "ods", path});
        // The helper's failure gives only a warning, so its work is checked here; otherwise the
        // tool's complaint about a missing file would hide the cause.
        QVERIFY2(QFile::exists(path), "python3-openpyxl makes the spreadsheet");
    } else {
        path = Write(file, bytes);
    }
    const Run run =
        Tool({"--format", "json", CodeOf("Kovács Anna", "ABC123", {1, 0, 0, 2, 0, 0, 0, 0, 3}),
              CodeOf("Érsek Ödön", "EO1234"), "--roster", path});
    QCOMPARE(run.exitStatus, QProcess::NormalExit);
    QCOMPARE(RosterRows(run.out), rows);
    // Status 0 is expected only when every row is "ok". The list "both" has 2 of 2 and gives 0;
    // the list with Kiss Béla has 2 of 3 and gives 1.
    QCOMPARE(run.exitCode, rows.filter("|ok").size() == rows.size() ? 0 : 1);
    // A row that expects no warning requires standard error to be empty, so a needless warning
    // fails the test as well.
    if (err.isEmpty()) {
        QVERIFY2(run.err.isEmpty(), run.err.constData());
    } else {
        QVERIFY2(run.err.contains(err.toUtf8()), run.err.constData());
    }
    // What the row gives of the code: the first row with one.
    QJsonObject first;
    // Rows without a code have no "mistakes", and Anna's code is the first in the report in all
    // the lists. Where the list could not be read, her code's own "no student" row gives the
    // values instead.
    for (const QJsonObject& row : JsonLines(run.out)) {
        if (row.contains("mistakes") && first.isEmpty()) {
            first = row;
        }
    }
    QCOMPARE(first["mistakes"].toArray(), (QJsonArray{1, 0, 0, 2, 0, 0, 0, 0, 3}));
    QCOMPARE(first["blockTotals"].toArray(), (QJsonArray{1, 2, 3}));
}

void TestToolVerify::duplicatesAndUntypableNames() {
    // Each line has a different difficulty: a hyphen, an apostrophe, a foreign letter, a name that
    // is too short, a repeat, a second student with the same Neptun code, and a foreign letter
    // after the first two. Line numbers in the warnings and in the rows begin at 2 because of the
    // header.
    const QString roster = Write("class.csv", "Név;Neptun\n"
                                              "Nagy-Tóth Zsófia;NT0001\n"
                                              "O'Brien Seán;OB0001\n"
                                              "Łukasz Nowak;LN0001\n"
                                              "Li Wei;LW0001\n"
                                              "Kiss Anna;KA0001\n"
                                              "Kiss Anna;ka0001\n"
                                              "Kiss Anikó;KA0001\n"
                                              "Dvořák Jan;DJ0001\n");
    // As the students typed their names at sign-in.
    const QStringList codes{CodeOf("Nagy Tóth Zsófia", "NT0001"), CodeOf("OBrien Seán", "OB0001"),
                            CodeOf("Lukasz Nowak", "LN0001"),     CodeOf("Li Wei x", "LW0001"),
                            CodeOf("Kiss Anna", "KA0001"),        CodeOf("Dvorak Jan", "DJ0001")};
    const Run run = Tool(QStringList{"--format", "json", "--roster", roster} + codes);
    const QString at = QStringLiteral("kalvoren-tool: roster ") + roster + QStringLiteral(" line ");
    QCOMPARE(
        QString::fromUtf8(run.err).split(u'\n', Qt::SkipEmptyParts),
        (QStringList{
            at + "2: the sign-in cannot take the name 'Nagy-Tóth Zsófia' as written (a hyphen); "
                 "matched as typed 'Nagy Tóth Zsófia' or 'NagyTóth Zsófia'; still used",
            at + "3: the sign-in cannot take the name 'O'Brien Seán' as written (an "
                 "apostrophe); matched as typed 'OBrien Seán'; still used",
            at + "4: the sign-in cannot take the name 'Łukasz Nowak' as written (the letter Ł "
                 "outside the 18 accented letters); matched as typed 'Lukasz Nowak'; still used",
            at + "5: the sign-in cannot take the name 'Li Wei' as written (fewer than the 7 "
                 "characters the sign-in takes, so the student typed more); matched on the "
                 "characters it has; still used",
            at + "7: Kiss Anna (KA0001) again, as on line 6; counted once",
            at + "8: the Neptun code KA0001 is also Kiss Anna's, on line 6; still used",
            at + "9: the sign-in cannot take the name 'Dvořák Jan' as written (the letter ř "
                 "outside the 18 accented letters); matched as typed 'Dvorák Jan'; still used"}));
    QCOMPARE(
        RosterRows(run.out),
        (QStringList{"2|Nagy-Tóth Zsófia|NT0001|ok", "3|O'Brien Seán|OB0001|ok",
                     "4|Łukasz Nowak|LN0001|ok", "5|Li Wei|LW0001|ok", "6|Kiss Anna|KA0001|shared",
                     "8|Kiss Anikó|KA0001|shared", "9|Dvořák Jan|DJ0001|ok"}));
    const QList<QJsonObject> rows = JsonLines(run.out);
    QVERIFY2(rows[0]["note"].toString().startsWith("matched as typed 'Nagy Tóth Zsófia'"),
             qPrintable(rows[0]["note"].toString()));
    QVERIFY(rows[2]["note"].toString().contains("matched as typed 'Lukasz Nowak'"));
    QVERIFY(rows[4]["note"].toString().contains("also those of Kiss Anikó (KA0001)"));
    // Shared codes cannot tell two students apart: not a clean report.
    QCOMPARE(run.exitCode, 1);

    // The other way of typing a hyphen, left out.
    const Run other =
        Tool({"--format", "json", "--roster", roster, CodeOf("NagyTóth Zsófia", "NT0001")});
    // The hyphen changes where the second word begins: typed with a blank it is Tóth, typed
    // without one it is Zsófia. The two ways give different codes, and the student has to be found
    // by either.
    QCOMPARE(RosterRows(other.out).constFirst(), QStringLiteral("2|Nagy-Tóth Zsófia|NT0001|ok"));
}

void TestToolVerify::rosterLinesThatCannotBeRead() {
    const QString roster = Write("class.csv", "Név;Neptun kód\n"
                                              "Kovács Anna;ABC123\n"
                                              "Papp Ilona ABC999\n"
                                              "Vég Elek;VE12\n"
                                              ";NN0000\n"
                                              "Kiss Anna;KA0001\n"
                                              "\"Nagy Éva;NE0001\n");
    const Run run = Tool({"--format", "json", CodeOf("Kiss Anna", "KA0001"),
                          "41A621045266005803103", "--roster", roster});
    QCOMPARE(run.exitCode, 1);
    const QStringList errors = QString::fromUtf8(run.err).split(u'\n', Qt::SkipEmptyParts);
    const QString at = QStringLiteral("kalvoren-tool: roster ") + roster + QStringLiteral(" line ");
    // The warning about the quote comes first although it is on the last line: it is given while
    // the text is split into fields, before the lines are looked at one by one.
    QCOMPARE(errors,
             (QStringList{at + "7: a quote that is never closed; read as a plain character",
                          at + "3: no Neptun code; in the report as an unreadable list line",
                          at + "4: 'VE12' is not a Neptun code (6 letters or digits); in the "
                               "report as an unreadable list line",
                          at + "5: the name is empty; in the report as an unreadable list line",
                          at + "7: the sign-in cannot take the name '\"Nagy Éva' as written "
                               "(the character '\"', which no key of the name field "
                               "gives); matched as typed 'Nagy Éva'; still used"}));
    // A line that cannot be read is kept as a row with whatever it holds, so a student cannot drop
    // out of the report unnoticed. The last row is the invalid code, which fits nobody on this
    // list.
    QCOMPARE(
        RosterRows(run.out),
        (QStringList{"2|Kovács Anna|ABC123|no code", "3|Papp Ilona ABC999||unreadable list line",
                     "4|Vég Elek|VE12|unreadable list line", "5||NN0000|unreadable list line",
                     "6|Kiss Anna|KA0001|ok", "7|\"Nagy Éva|NE0001|no code", "|||no student"}));
    // The reason is the row's note.
    QCOMPARE(JsonLines(run.out).at(2)["note"].toString(),
             QStringLiteral("'VE12' is not a Neptun code (6 letters or digits)"));
    // An invalid code that matches nobody says what it carries and why it is invalid.
    const QJsonObject last = JsonLines(run.out).constLast();
    QCOMPARE(last["codes"].toArray()[0].toObject()["valid"].toBool(), false);
    QVERIFY(last["note"].toString().startsWith(
        "carries \"Ab\" \"Ef\" \"X1\"; invalid: task 1 shows 10"));

    // A list with only its header is readable, so this is no refusal: the status is 1 and not 2,
    // with a message that names the file.
    const Run nobody = Tool({kExample, "--roster", Write("none.csv", "Név;Neptun\n")});
    QCOMPARE(nobody.exitCode, 1);
    QVERIFY(nobody.err.endsWith("none.csv holds no students\n"));
}

void TestToolVerify::warningsQuoteNamesAsWritten() {
    // A name with "%1" in it is quoted as it stands, and the line numbers stay where they
    // belong (they once replaced the "%1" of the name).
    const QString roster = Write("pct.csv", "Név;Neptun\n"
                                            "Kiss %1 Anna;KA0001\n"
                                            "Kiss %2 Béla;KA0001\n"
                                            "kiss %1 anna;ka0001\n");
    const Run run = Tool({"--format", "json", "--roster", roster, CodeOf("Kiss Anna", "KA0001")});
    const QString at = QStringLiteral("kalvoren-tool: roster ") + roster + QStringLiteral(" line ");
    const QStringList errors = QString::fromUtf8(run.err).split(u'\n', Qt::SkipEmptyParts);
    // The three lines are looked for one by one and not compared as a whole, since the other "%"
    // names give warnings of their own.
    QVERIFY2(errors.contains(at + "3: the Neptun code KA0001 is also Kiss %1 Anna's, on line 2; "
                                  "still used"),
             run.err.constData());
    QVERIFY2(errors.contains(at + "4: kiss %1 anna (KA0001) again, as on line 2; counted once"),
             run.err.constData());
    QVERIFY2(errors.contains(at + "2: the sign-in cannot take the name 'Kiss %1 Anna' as written "
                                  "(the characters '%', '1', which no key of the name field "
                                  "gives); matched as typed 'Kiss Anna'; still used"),
             run.err.constData());
}

void TestToolVerify::aRepeatedLineOfASecondStudentOfTheCode() {
    // The repeated line is the second student's again, not a third student: it was once
    // compared with the first student of the code only, and listed twice.
    const QString roster = Write("again.csv", "Név;Neptun\n"
                                              "Kiss Anna;KA0001\n"
                                              "Kiss Anikó;KA0001\n"
                                              "Kiss Anikó;KA0001\n"
                                              "KISS ANIKÓ;ka0001\n");
    // The code gives "Ki", "An" and "KA", which fits both students, so both rows are "shared" and
    // the status is 1 even though each student is listed once.
    const Run run = Tool({"--format", "json", "--roster", roster, CodeOf("Kiss Anikó", "KA0001")});
    const QString at = QStringLiteral("kalvoren-tool: roster ") + roster + QStringLiteral(" line ");
    QCOMPARE(
        QString::fromUtf8(run.err).split(u'\n', Qt::SkipEmptyParts),
        (QStringList{at + "3: the Neptun code KA0001 is also Kiss Anna's, on line 2; still used",
                     at + "4: Kiss Anikó (KA0001) again, as on line 3; counted once",
                     at + "5: KISS ANIKÓ (KA0001) again, as on line 3; counted once"}));
    QCOMPARE(RosterRows(run.out),
             (QStringList{"2|Kiss Anna|KA0001|shared", "3|Kiss Anikó|KA0001|shared"}));
    QCOMPARE(run.exitCode, 1);
}

void TestToolVerify::spreadsheetsThatCannotBeRead() {
    struct Case {
        const char* name;
        QByteArray bytes;
        const char* says;
    };
    // The lengths are given because both byte strings contain NUL characters. The second is the
    // start of a zip entry cut off after 10 bytes, less than a zip entry's fixed header.
    const QList<Case> cases{
        {"old.xls", QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1\0\0\0\0", 12), "old Excel (.xls)"},
        {"cut.xlsx", QByteArray("PK\x03\x04\x14\0\0\0\x08\0", 10), "damaged zip archive"},
    };
    for (const Case& c : cases) {
        const Run run = Tool({kExample, "--roster", Write(c.name, c.bytes)});
        // A list that cannot be opened as a table is a refusal: status 2 and no report, unlike
        // single bad lines, which become rows.
        QCOMPARE(run.exitCode, 2);
        QVERIFY(run.out.isEmpty());
        QVERIFY2(run.err.contains(c.says), run.err.constData());
    }
    // A zip archive that is no spreadsheet, and one whose sheet is broken XML.
    const QString zip = m_dir.filePath("plain.zip");
    QProcess python;
    // One script makes both archives: the first holds just a text file; the second says that it is
    // an OpenDocument spreadsheet, but in its content.xml the element b is not closed before a
    // ends.
    python.start(PYTHON3,
                 {"-c",
                  "import zipfile,sys\n"
                  "zipfile.ZipFile(sys.argv[1],'w').writestr('a.txt','x')\n"
                  "z=zipfile.ZipFile(sys.argv[2],'w')\n"
                  "z.writestr('mimetype','application/vnd.oasis.opendocument.spreadsheet')\n"
                  "z.writestr('content.xml','<a><b></a>')\n",
                  zip, m_dir.filePath("broken.ods")});
    QVERIFY2(python.waitForFinished(30000), "python3 did not make the zip files within 30 s");
    QCOMPARE(python.exitCode(), 0);
    const Run plain = Tool({kExample, "--roster", zip});
    QCOMPARE(plain.exitCode, 2);
    // The archive itself is sound, so the message is about what it holds and not about damage.
    QVERIFY(plain.err.contains("neither an .xlsx nor an .ods"));
    const Run broken = Tool({kExample, "--roster", m_dir.filePath("broken.ods")});
    QCOMPARE(broken.exitCode, 2);
    QVERIFY2(broken.err.contains("content.xml is not well-formed XML (line 1"),
             broken.err.constData());
}

void TestToolVerify::statusesAndExit_data() {
    QTest::addColumn<QStringList>("codes");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<int>("exitCode");

    const QString anna = CodeOf("Kovács Anna", "ABC123");
    // One mistake in task 3, so this code differs from the one with a mistake in task 1 used
    // further down for the same student.
    const QString odon = CodeOf("Érsek Ödön", "EO1234", {0, 0, 1, 0, 0, 0, 0, 0, 0});
    QTest::newRow("every student one valid code")
        << QStringList{anna, odon}
        << QStringList{"1|Kovács Anna|ABC123|ok", "2|Érsek Ödön|EO1234|ok"} << 0;
    // The second copy is in small letters; both are the same code after reading, so the student
    // has one code and not several.
    QTest::newRow("the same code written down twice")
        << QStringList{anna, odon, anna.toLower()}
        << QStringList{"1|Kovács Anna|ABC123|ok", "2|Érsek Ödön|EO1234|ok"} << 0;
    QTest::newRow("a student without a code")
        << QStringList{anna}
        << QStringList{"1|Kovács Anna|ABC123|ok", "2|Érsek Ödön|EO1234|no code"} << 1;
    // Two valid codes with different counts: the tool cannot tell which one counts, so the row is
    // not "ok".
    QTest::newRow("two codes of one student")
        << QStringList{anna, odon, CodeOf("Érsek Ödön", "EO1234", {1, 0, 0, 0, 0, 0, 0, 0, 0})}
        << QStringList{"1|Kovács Anna|ABC123|ok", "2|Érsek Ödön|EO1234|several codes"} << 1;
    // Task 3 allows at most 5 mistakes, and 6 makes the code invalid. Its letters and Neptun
    // characters are still readable, so it goes to Ödön's row and not among the codes of nobody.
    QTest::newRow("an invalid code that is still a student's")
        << QStringList{anna, CodeOf("Érsek Ödön", "EO1234", {0, 0, 6, 0, 0, 0, 0, 0, 0})}
        << QStringList{"1|Kovács Anna|ABC123|ok", "2|Érsek Ödön|EO1234|invalid code"} << 1;
    QTest::newRow("a code of nobody on the list")
        << QStringList{anna, odon, CodeOf("Szabó Béla", "SZ0001")}
        << QStringList{"1|Kovács Anna|ABC123|ok", "2|Érsek Ödön|EO1234|ok", "|||no student"} << 1;
    QTest::newRow("typed in small letters")
        << QStringList{CodeOf("kovács anna", "ABC123"), odon}
        << QStringList{"1|Kovács Anna|ABC123|ok", "2|Érsek Ödön|EO1234|ok"} << 0;
}

void TestToolVerify::statusesAndExit() {
    QFETCH(QStringList, codes);
    QFETCH(QStringList, rows);
    QFETCH(int, exitCode);
    const QString roster = Write("two.csv", "Kovács Anna;ABC123\nÉrsek Ödön;EO1234\n");
    const Run run = Tool(QStringList{"--format", "json", "--roster", roster} + codes);
    QCOMPARE(RosterRows(run.out), rows);
    QCOMPARE(run.exitCode, exitCode);
    for (const QJsonObject& row : JsonLines(run.out)) {
        // With two codes there is no single set of counts to show, so both codes are listed and
        // "mistakes" is left out of the row.
        if (row["status"] == "several codes") {
            QCOMPARE(row["codes"].toArray().size(), 2);
            QVERIFY(!row.contains("mistakes"));
        }
        if (row["status"] == "invalid code") {
            QVERIFY(row["note"].toString().contains("task 3 shows 6 mistakes"));
        }
    }
    // The table has no column for notes; the two rows whose note matters are picked out by their
    // names. Renaming a row there would silently drop its check here.
    if (QByteArray(QTest::currentDataTag()) == "typed in small letters") {
        QVERIFY(JsonLines(run.out).constFirst()["note"].toString().contains("letter case differs"));
    }
    if (QByteArray(QTest::currentDataTag()) == "the same code written down twice") {
        QVERIFY(JsonLines(run.out).constFirst()["note"].toString().contains("given 2 times"));
    }
}

void TestToolVerify::tableFormat() {
    // The example's "Ab", "Ef" and "X1" fit the first student. Kiss Anna and Kiss Andi share "Ki",
    // "An" and "KA", so one code makes both of them "shared". Vég Elek has no code, and the code
    // of 20 characters belongs to nobody.
    const QString roster =
        Write("t.csv", "Abcd Efgh;X1Y2Z3\nKiss Anna;KA0001\nKiss Andi;KA0002\nVég Elek;VE0001\n");
    const Run run =
        Tool({kExample, "41062104526600580310", CodeOf("Kiss Anna", "KA0001"), "--roster", roster});
    QCOMPARE(run.exitCode, 1);
    const QStringList lines = QString::fromUtf8(run.out).split(u'\n');
    for (const char* heading :
         {"Line", "Name", "Neptun", "Status", "Code", "Source", "Blocks", "Note"}) {
        QVERIFY2(lines[0].contains(QLatin1String(heading)), heading);
    }
    // No line is wider than 120 columns: a note that does not fit goes below its row.
    for (const QString& line : lines) {
        QVERIFY2(line.size() <= 120, qPrintable(line));
    }
    QVERIFY(lines[1].startsWith("1     Abcd Efgh  X1Y2Z3  ok"));
    QVERIFY(lines[1].contains(QStringLiteral("0 1 0  2 0 0  0 0 3")));
    QVERIFY(lines[2].contains(QStringLiteral("shared")));
    QCOMPARE(lines[3],
             QStringLiteral("    the code's six characters are also those of Kiss Andi (KA0002)"));
    QVERIFY(lines[6].startsWith("4     Vég Elek   VE0001  no code"));
    QVERIFY(lines[7].contains(QStringLiteral("no student")));
    QCOMPARE(lines[8], QStringLiteral("    invalid: has 20 characters, a completion code has 21"));
    // The columns line up: every code starts where the heading "Code" does.
    const qsizetype column = lines[0].indexOf(QStringLiteral("Code"));
    QCOMPARE(lines[1].mid(column, 21), kExample);
    // The shorter code is followed by a blank, which fills the column to its 21 characters.
    QCOMPARE(lines[7].mid(column, 21), QStringLiteral("41062104526600580310 "));
    // The class's figures end the table: the statuses, then the mean and the distribution
    // of each task's mistakes over the students whose status is ok.
    const qsizetype figures = lines.indexOf(QStringLiteral(""));
    QVERIFY(figures > 0);
    QCOMPARE(lines[figures + 1],
             QStringLiteral("The class: 4 students: 1 ok, 1 no code, 0 invalid code, 0 several "
                            "codes, 2 shared, 0 unreadable list lines"));
    // Only one student is "ok", so the means are that student's own counts, 0 1 0 2 0 0 0 0 3. The
    // first two words of the line are its label and are left out.
    QCOMPARE(lines[figures + 4].split(u' ', Qt::SkipEmptyParts).mid(2),
             (QStringList{"0.00", "1.00", "0.00", "2.00", "0.00", "0.00", "0.00", "0.00", "3.00"}));
    // How many of the "ok" students made no mistake in each task: 1 where the example has a zero,
    // 0 for tasks 2, 4 and 9.
    QCOMPARE(lines[figures + 5].split(u' ', Qt::SkipEmptyParts).mid(3),
             (QStringList{"1", "0", "1", "0", "1", "1", "1", "1", "0"}));

    // Without a class list: one row a code.
    const Run codes = Tool({kExample, "41062104526600580310"});
    const QStringList codeLines = QString::fromUtf8(codes.out).split(u'\n', Qt::SkipEmptyParts);
    // Four lines: the heading, the valid code, the invalid code and its reason below it.
    QCOMPARE(codeLines.size(), 4);
    QVERIFY(codeLines[0].startsWith("Source"));
    QVERIFY(codeLines[1].contains(QStringLiteral("\"Ab\"  \"Ef\"")));
    QVERIFY(codeLines[1].endsWith(QStringLiteral("valid")));
    QCOMPARE(codeLines[2], QStringLiteral("arg 2   41062104526600580310"));
    QCOMPARE(codeLines[3],
             QStringLiteral("    INVALID: has 20 characters, a completion code has 21"));
}

void TestToolVerify::csvFormat() {
    // The first argument begins with a blank, which is no part of the code: it is reported as
    // "Abcdef" with 6 characters.
    const Run run = Tool({"--format", "csv", " Abcdef", "200410141062015A03901", "=1+2"});
    QCOMPARE(run.exitCode, 1);
    const QStringList lines = QString::fromUtf8(run.out).split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 4);
    QCOMPARE(lines[0], QStringLiteral("source,code,valid,reason,name,after_blank,neptun,task1,"
                                      "task2,task3,task4,task5,task6,task7,task8,task9,block1,"
                                      "block2,block3"));
    // The reason contains a comma and is therefore quoted. An invalid code leaves the fields after
    // the reason empty, but their separators stay, so every line has the same number of columns.
    QCOMPARE(lines[1], QStringLiteral("arg 1,Abcdef,no,\"has 6 characters, a completion code "
                                      "has 21\",,,,,,,,,,,,,,,"));
    // A leading blank of the name is kept in quotes.
    QCOMPARE(lines[2], QStringLiteral("arg 2,200410141062015A03901,yes,,\" A\",Ab,Z9,0,0,1,0,0,"
                                      "1,0,0,1,1,1,1"));
    // A spreadsheet must not run what a student typed.
    QVERIFY(lines[3].startsWith(QStringLiteral("arg 3,'=1+2,no,")));
}

void TestToolVerify::spreadsheetsKeepTheCodesAsWritten() {
    // Codes of digits with at most one "E", which a spreadsheet with Hungarian defaults once
    // read from CSV as numbers (502E10145064105014520 became 1.79769313486232E+308), and
    // Neptun codes of digits with a leading zero: the report for spreadsheets is the .xlsx,
    // and LibreOffice reads every one back as written.
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty()) {
        // A missing program is a failure here and not a skip, so this check cannot quietly drop
        // out of a run.
        QFAIL("LibreOffice (libreoffice-calc-nogui, in scripts/deps) is needed");
    }
    // The first and the last code are on no student's row and come into the report as codes of
    // nobody, so they have to survive as well. "000E12" has the form of a number with an exponent,
    // and "012345" would lose its zero as a number.
    const QStringList codes{"502E10145064105014520", CodeOf("Erdős Éva", "012345"),
                            CodeOf("Pál Péter", "000E12"), "4106210452660058031E3"};
    const QString roster = Write("digits.csv", "Név;Neptun\nErdős Éva;012345\nPál Péter;000E12\n");
    const QString path = m_dir.filePath("digits.xlsx");
    const Run run = Tool(QStringList{"--roster", roster, "--output", path} + codes);
    QVERIFY2(run.err.isEmpty(), run.err.constData());
    // A user profile of its own keeps the conversion apart from the settings of the person running
    // the tests and from a LibreOffice that is already open.
    QTemporaryDir profile;
    QProcess office;
    office.setWorkingDirectory(m_dir.path());
    // The options after the filter's name ask for ";" between the fields and UTF-8 text, which the
    // reading below relies on.
    office.start(soffice,
                 {"-env:UserInstallation=" + QUrl::fromLocalFile(profile.path()).toString(),
                  "--headless", "--convert-to", "csv:Text - txt - csv (StarCalc):59,34,76",
                  "--outdir", m_dir.filePath("back"), path});
    QVERIFY2(office.waitForFinished(180000), "LibreOffice converts the report within 3 minutes");
    QCOMPARE(office.exitCode(), 0);
    QFile back(m_dir.filePath("back/digits.csv"));
    QVERIFY2(back.open(QIODevice::ReadOnly), qPrintable(office.readAllStandardError()));
    const QString text = QString::fromUtf8(back.readAll());
    for (const QString& code : codes) {
        // The code is searched for together with the separators on both sides, so one that came
        // back rounded, cut or with something added is not found.
        QVERIFY2(text.contains(u';' + code + u';'), qPrintable(code + "\n" + text));
    }
    // With the leading zero lost the cell would be ";12345;", and "000E12" read as a number would
    // be 0; neither contains the text looked for.
    for (const char* neptun : {";012345;", ";000E12;"}) {
        QVERIFY2(text.contains(QLatin1String(neptun)), qPrintable(text));
    }
}

void TestToolVerify::xlsxOutput() {
    const QString roster =
        Write("y.csv", "Név;Neptun\nKovács Anna;ABC123\nÉrsek Ödön;EO1234\nKiss Béla;KB0001\n");
    const QString path = m_dir.filePath("report.xlsx");
    const QString anna = CodeOf("Kovács Anna", "ABC123", {0, 1, 0, 2, 0, 0, 0, 0, 3});
    const Run run = Tool({"--roster", roster, "--output", path, anna,
                          CodeOf("Érsek Ödön", "EO1234"), CodeOf("Szabó Béla", "SZ0001")});
    QCOMPARE(run.exitCode, 1);
    QVERIFY(run.out.isEmpty());
    const QJsonObject book = QJsonDocument::fromJson(Sheets({"read", path})).object();
    QVERIFY2(!book.isEmpty(), "python3-openpyxl reads the report");
    QCOMPARE(book["freeze"].toString(), QStringLiteral("A2"));
    const QJsonArray rows = book["rows"].toArray();
    // The titles, the three students of the list and one row for Szabó Béla's code, which fits
    // nobody.
    QCOMPARE(rows.size(), 1 + 3 + 1);
    // Rows and columns count from 0: row 0 is the titles, columns 6 to 14 are the tasks, 15 to 17
    // the blocks and 18 the note. The titles' check below fixes this order for the checks that
    // follow it.
    auto cell = [&](int r, int c) { return rows[r].toArray()[c].toObject(); };
    QStringList titles;
    const QJsonArray titleRow = rows[0].toArray();
    for (const auto& v : titleRow) {
        titles << v[u"value"].toString();
        QVERIFY(v[u"bold"].toBool());
    }
    QCOMPARE(titles,
             (QStringList{"Line", "Name", "Neptun code", "Status", "Code", "Source", "Task 1",
                          "Task 2", "Task 3", "Task 4", "Task 5", "Task 6", "Task 7", "Task 8",
                          "Task 9", "Block 1", "Block 2", "Block 3", "Note"}));
    // Numbers as numbers, texts as texts.
    QCOMPARE(cell(1, 0)["type"].toString(), QStringLiteral("int"));
    QCOMPARE(cell(1, 0)["value"].toInt(), 2);
    QCOMPARE(cell(1, 1)["value"].toString(), QStringLiteral("Kovács Anna"));
    QCOMPARE(cell(1, 3)["value"].toString(), QStringLiteral("ok"));
    QCOMPARE(cell(1, 4)["value"].toString(), anna);
    QList<int> mistakes;
    // Twelve cells: the nine tasks and the three block totals. The type is checked too, because a
    // number stored as text would look the same and could not be summed.
    for (int c = 6; c < 18; ++c) {
        QCOMPARE(cell(1, c)["type"].toString(), QStringLiteral("int"));
        mistakes << cell(1, c)["value"].toInt();
    }
    QCOMPARE(mistakes, (QList<int>{0, 1, 0, 2, 0, 0, 0, 0, 3, 1, 2, 3}));
    QCOMPARE(cell(2, 3)["value"].toString(), QStringLiteral("ok"));
    QCOMPARE(cell(3, 1)["value"].toString(), QStringLiteral("Kiss Béla"));
    QCOMPARE(cell(3, 3)["value"].toString(), QStringLiteral("no code"));
    // NoneType is how Python names an empty cell. A student without a code has no count at all,
    // and a 0 here would look like a faultless result.
    QCOMPARE(cell(3, 6)["type"].toString(), QStringLiteral("NoneType"));
    QCOMPARE(cell(4, 3)["value"].toString(), QStringLiteral("no student"));
    QCOMPARE(cell(4, 18)["value"].toString(), QStringLiteral("carries \"Sz\" \"Bé\" \"SZ\""));
    // Columns as wide as their text: the code column fits 21 digits, the name column its names.
    const QJsonObject widths = book["widths"].toObject();
    // E is the fifth column, the codes, and B the names. "Kovács Anna" has 11 characters; the
    // upper limit for B shows that the width follows the text and is not simply large.
    QVERIFY(widths["E"].toDouble() >= 21);
    QVERIFY(widths["B"].toDouble() >= 11 && widths["B"].toDouble() < 20);

    // The class's figures on a second sheet, with a bar chart of the mean mistakes of the
    // nine tasks.
    QCOMPARE(book["sheets"].toArray(), (QJsonArray{"Report", "Class"}));
    const QJsonArray second = book["second"].toArray();
    // Two of the three students are "ok"; the code of Szabó Béla is not counted, as the figures
    // are about the students of the list.
    QCOMPARE(second[0].toArray()[0].toString(),
             QStringLiteral("The class: 3 students: 2 ok, 1 no code, 0 invalid code, 0 several "
                            "codes, 0 shared, 0 unreadable list lines"));
    QCOMPARE(second[3].toArray()[0].toString(), QStringLiteral("Task"));
    QCOMPARE(second[4].toArray()[0].toString(), QStringLiteral("Mean mistakes"));
    // Index 0 is the label, so index 2 is task 2 and 9 is task 9. Anna has 1 and 3 mistakes there,
    // Ödön none, which gives 0.5 and 1.5. Kiss Béla has no code and is left out: with three
    // students the means would be 0.33 and 1.
    QCOMPARE(second[4].toArray()[2].toDouble(), 0.5);
    QCOMPARE(second[4].toArray()[9].toDouble(), 1.5);
    const QJsonArray charts = book["charts"].toArray();
    QCOMPARE(charts.size(), 1);
    QCOMPARE(charts[0]["type"].toArray(), QJsonArray{"barChart"});
    // The chart refers to the cells instead of holding copies. Rows 4 and 5 of the sheet are the
    // task headings and the means, indexes 3 and 4 above, and B to J are the nine tasks.
    QCOMPARE(charts[0]["refs"].toArray(), (QJsonArray{"Class!$B$4:$J$4", "Class!$B$5:$J$5"}));

    // Without a class list, one row a code.
    const QString codes = m_dir.filePath("codes.xlsx");
    QCOMPARE(Tool({"--output", codes, anna}).exitCode, 0);
    const QJsonArray codeRows =
        QJsonDocument::fromJson(Sheets({"read", codes})).object()["rows"].toArray();
    // The titles and one row. Without a list the code is in the second column.
    QCOMPARE(codeRows.size(), 2);
    QCOMPARE(codeRows[1].toArray()[1].toObject()["value"].toString(), anna);
}

void TestToolVerify::inputsThatAreNoLists_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("said");
    QByteArray binary;
    for (int i = 0; i < 20000; ++i) {
        // A fixed sequence instead of random bytes, so a failure can be repeated. As 7919 is odd,
        // each run of 256 steps passes through every byte value once, control characters and NUL
        // included. The largest product is about 158 million and fits an int.
        binary += char((i * 7919 + 13) % 256);
    }
    QTest::newRow("PDF") << QByteArray("%PDF-1.7\n%\xE2\xE3\xCF\xD3\n1 0 obj\n<<>>\nendobj\n")
                         << "a PDF document";
    // The length is needed because of the NUL bytes; it counts the 8 bytes of the signature, 4 of
    // the length, the 4 letters and 4 more.
    QTest::newRow("PNG") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x01", 20)
                         << "a PNG picture";
    // The break in the literal keeps the E from being read as another digit of the escape before
    // it.
    QTest::newRow("a program") << QByteArray("\x7F"
                                             "ELF\x02\x01\x01\0\0\0\0\0\0\0\0\0",
                                             16)
                               << "a program (ELF)";
    QTest::newRow("binary data") << binary << "binary data";
}

void TestToolVerify::inputsThatAreNoLists() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, said);
    // The ending says nothing about the content, so the kind of file has to be told from its first
    // bytes.
    const QString path = Write("input.bin", bytes);
    const QString roster = Write("class.csv", "Kovács Anna;ABC123\n");
    // The input is tried as codes, as a class list, and as codes beside a good list; a good second
    // file must not lead to a report.
    for (const QStringList& arguments :
         {QStringList{"--codes", path}, QStringList{kExample, "--roster", path},
          QStringList{"--codes", path, "--roster", roster}}) {
        const Run run = Tool(arguments);
        QCOMPARE(run.exitCode, 2);
        QVERIFY(run.out.isEmpty());
        QCOMPARE(run.err.count('\n'), 1);
        QVERIFY2(run.err.contains(said.toUtf8() + ", neither a spreadsheet (.xlsx, .ods) nor text"),
                 run.err.constData());
    }
}

void TestToolVerify::codesAsFormsAndNotepadSaveThem() {
    // The counts are Anna's alone; Ödön has none. In the text file his code is split after 7
    // digits by a blank, and in the form her code is in small letters.
    const QString anna = CodeOf("Kovács Anna", "ABC123", {0, 1, 0, 2, 0, 0, 0, 0, 3});
    const QString odon = CodeOf("Érsek Ödön", "EO1234");
    const QString roster = Write("c.csv", "Név;Neptun\nKovács Anna;ABC123\nÉrsek Ödön;EO1234\n");
    // Notepad's "Unicode": UTF-16 with its mark, CR LF; a code copied in groups.
    const QString utf16 = Write(
        "codes16.txt", Utf16(anna + "\r\n" + odon.left(7) + " " + odon.mid(7) + "\r\n", true));
    // A form's export: a header row, a time and a name column, the codes in the third.
    const QString form = m_dir.filePath("form.xlsx");
    QProcess python;
    python.start(PYTHON3, {"-c",
                           "import openpyxl,sys\n"
                           "b=openpyxl.Workbook();s=b.active\n"
                           "s.append(['Időbélyeg','Név','Befejezési kód'])\n"
                           "s.append(['2027.01.02 10:00','Kovács Anna',sys.argv[2]])\n"
                           "s.append(['2027.01.02 10:01','Érsek Ödön',sys.argv[3]])\n"
                           "b.save(sys.argv[1])\n",
                           form, anna.toLower(), odon});
    QVERIFY(python.waitForFinished() && python.exitCode() == 0);
    // The form's header, times and names must not be reported as bad codes: standard error is
    // empty and the status is 0, so only the column with the codes was used.
    for (const QString& codes : {utf16, form}) {
        const Run run = Tool({"--format", "json", "--codes", codes, "--roster", roster});
        QVERIFY2(run.err.isEmpty(), run.err.constData());
        QCOMPARE(RosterRows(run.out),
                 (QStringList{"2|Kovács Anna|ABC123|ok", "3|Érsek Ödön|EO1234|ok"}));
        QCOMPARE(run.exitCode, 0);
        const QJsonObject first = JsonLines(run.out).constFirst();
        QCOMPARE(first["codes"].toArray()[0].toObject()["source"].toString(),
                 codes + (codes == form ? ":2" : ":1"));
        QCOMPARE(first["codes"].toArray()[0].toObject()["code"].toString(), anna);
    }
}

void TestToolVerify::aMiscopiedCodeOnItsStudentsRow() {
    const QString roster = Write("m.csv", "Név;Neptun\nKovács Anna;ABC123\nPál Béla;PB0001\n"
                                          "Vál Béla;PB0002\n");
    // "O" for "0": in a mistake count, and in the piece of a name's letter.
    QString anna = CodeOf("Kovács Anna", "ABC123");
    // Index 2 is the third character, the count of task 1, so no letter of the name is touched.
    anna[2] = u'O';
    QString pal = CodeOf("Pál Béla", "PB0001");
    // Makes sure that the code begins with the two digits of "P" before the second one is spoilt.
    // If the order of the pieces changed, this line would fail instead of the test quietly
    // spoiling something else.
    QCOMPARE(pal.left(2), QStringLiteral("50"));
    pal[1] = u'O';
    const Run run = Tool({"--format", "json", "--roster", roster, anna, pal});
    QCOMPARE(run.exitCode, 1);
    // Anna's pieces all read: hers. Pál's first letter does not, and the rest fit both
    // Pál Béla and Vál Béla: the code stays apart, naming them.
    QCOMPARE(RosterRows(run.out),
             (QStringList{"2|Kovács Anna|ABC123|invalid code", "3|Pál Béla|PB0001|no code",
                          "4|Vál Béla|PB0002|no code", "|||no student"}));
    const QList<QJsonObject> rows = JsonLines(run.out);
    QCOMPARE(rows[0]["codes"].toArray()[0].toObject()["code"].toString(), anna);
    QVERIFY2(rows[0]["note"].toString().startsWith(
                 "invalid: character 3 ('O') is not a hexadecimal digit"),
             qPrintable(rows[0]["note"].toString()));
    QVERIFY2(rows[3]["note"].toString().endsWith(
                 "could be the code of Pál Béla (PB0001), Vál Béla (PB0002)"),
             qPrintable(rows[3]["note"].toString()));

    // With one student whose pieces fit, the code is on that student's row.
    const Run one = Tool(
        {"--format", "json", "--roster", Write("one.csv", "Név;Neptun\nPál Béla;PB0001\n"), pal});
    // The same spoilt code as before; with Vál Béla gone from the list there is only one student
    // it can belong to.
    QCOMPARE(RosterRows(one.out), QStringList{"2|Pál Béla|PB0001|invalid code"});
}

void TestToolVerify::classListsAsDepartmentsHaveThem_data() {
    // The same columns as in classLists_data, because the test calls classLists, which fetches
    // them by name.
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QString>("err");
    const QStringList both{"2|Kovács Anna|ABC123|ok", "3|Érsek Ödön|EO1234|ok"};
    QTest::newRow("family and given name columns")
        << "fg.csv"
        << QByteArray("Neptun-kód;Vezetéknév;Keresztnév\nABC123;Kovács;Anna\nEO1234;Érsek;Ödön\n")
        << both << "";
    // The given name stands first in the file, but the report and the match have the family name
    // first: the headers decide, not the order of the columns.
    QTest::newRow("English family and given name headers, given first")
        << "fg.txt"
        << QByteArray("First name\tLast name\tNeptun\nAnna\tKovács\tABC123\nÖdön\tÉrsek\tEO1234\n")
        << both << "";
    // "KOZL01" has six letters and digits and would pass as a Neptun code. It is the same in every
    // row, while the column after it differs from student to student.
    QTest::newRow("a course code in every row before the Neptun column, no header")
        << "cc.csv" << QByteArray("KOZL01;ABC123;Kovács Anna\nKOZL01;EO1234;Érsek Ödön\n")
        << QStringList{"1|Kovács Anna|ABC123|ok", "2|Érsek Ödön|EO1234|ok"} << "";
    QTest::newRow("title rows above the header")
        << "tr.csv"
        << QByteArray("Közlekedéstan, 2026/27 őszi félév;;\nGyakorlati csoport: 3A\n\n"
                      "Név;Neptun kód;Szak\nKovács Anna;ABC123;BSc\nÉrsek Ödön;EO1234;BSc\n")
        << QStringList{"5|Kovács Anna|ABC123|ok", "6|Érsek Ödön|EO1234|ok"} << "";
}

void TestToolVerify::classListsAsDepartmentsHaveThem() {
    classLists();
}

void TestToolVerify::listLinesThatAreNoStudents_data() {
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QString>("neptun");
    QTest::addColumn<QString>("reason");
    // Seven characters, one too many.
    QTest::newRow("a typo in the Neptun code")
        << QByteArray("Tóth Béla;TB12345") << "TB12345"
        << "'TB12345' is not a Neptun code (6 letters or digits)";
    // Five digits are one short of a code; the message offers the number with a zero in front,
    // 012345, but the tool does not use it as the code.
    QTest::newRow("leading zeros lost") << QByteArray("Tóth Béla;12345") << "12345"
                                        << "'12345' is a number, not a Neptun code: a "
                                           "spreadsheet may have dropped its leading zeros "
                                           "(012345?)";
    // Six characters long, as a Neptun code is, but "+" is neither a letter nor a digit. A code
    // such as 1E0123 is the number 1E+123 to a spreadsheet.
    QTest::newRow("an exponent form") << QByteArray("Tóth Béla;1E+123") << "1E+123"
                                      << "'1E+123' is a number in exponent form, not a Neptun "
                                         "code";
    // The reason given is only a part of the text; the test looks for it with contains().
    QTest::newRow("an exponent form with decimals")
        << QByteArray("Tóth Béla;1,00E+123") << "1,00E+123"
        << "in exponent form";
    QTest::newRow("no Neptun code") << QByteArray("Tóth Béla;") << ""
                                    << "no Neptun code";
}

void TestToolVerify::listLinesThatAreNoStudents() {
    QFETCH(QByteArray, line);
    QFETCH(QString, neptun);
    QFETCH(QString, reason);
    const QString anna = CodeOf("Kovács Anna", "ABC123");
    // The same line goes through the text reader and the spreadsheet reader, and both have to give
    // the same row and the same reason.
    for (const char* name : {"l.csv", "l.xlsx"}) {
        QString path;
        if (QByteArray(name).endsWith(".xlsx")) {
            // The same list as a spreadsheet with numbers where the codes were.
            path = m_dir.filePath(name);
            // A line that ends with ";" splits into a name and an empty piece, so the second cell
            // is then an empty text. The script turns a text of digits into a number and leaves
            // the rest, so 12345 becomes a number cell and 1E+123 stays a text.
            const QList<QByteArray> cells = line.split(';');
            QProcess python;
            python.start(PYTHON3,
                         {"-c",
                          "import openpyxl,sys\n"
                          "b=openpyxl.Workbook();s=b.active\n"
                          "v=sys.argv[3]\n"
                          "v=int(v) if v.isdigit() else v\n"
                          "s.append(['Név','Neptun'])\n"
                          "s.append(['Kovács Anna','ABC123'])\n"
                          "s.append([sys.argv[2],v])\n"
                          "b.save(sys.argv[1])\n",
                          path, QString::fromUtf8(cells[0]), QString::fromUtf8(cells.value(1))});
            QVERIFY(python.waitForFinished() && python.exitCode() == 0);
        } else {
            path = Write(name, "Név;Neptun\nKovács Anna;ABC123\n" + line + "\n");
        }
        const Run run = Tool({"--format", "json", "--roster", path, anna});
        // The line is a row of the report, with its reason, and no report is clean.
        QCOMPARE(run.exitCode, 1);
        // The value is shown as the list has it, even when it is no Neptun code, so the teacher
        // can find and correct it.
        QCOMPARE(RosterRows(run.out),
                 (QStringList{"2|Kovács Anna|ABC123|ok",
                              "3|Tóth Béla|" + neptun + "|unreadable list line"}));
        QVERIFY2(JsonLines(run.out).at(1)["note"].toString().contains(reason),
                 qPrintable(JsonLines(run.out).at(1)["note"].toString()));
        QVERIFY2(run.err.contains(reason.toUtf8()), run.err.constData());
    }
}

void TestToolVerify::theGivenNameFirst() {
    const QString roster = Write("g.csv", "Név;Neptun\nNowak Łukasz;NL0001\nKiss Anna;KA0001\n");
    // The first code needs both steps at once: Ł typed as L and the names in the other order. The
    // second needs the other order and a match that ignores small and capital letters.
    const Run run = Tool({"--format", "json", "--roster", roster, CodeOf("Lukasz Nowak", "NL0001"),
                          CodeOf("anna kiss", "KA0001")});
    QCOMPARE(RosterRows(run.out),
             (QStringList{"2|Nowak Łukasz|NL0001|ok", "3|Kiss Anna|KA0001|ok"}));
    const QList<QJsonObject> rows = JsonLines(run.out);
    QVERIFY2(rows[0]["note"].toString().startsWith(
                 "matched with the given name first, as typed 'Lukasz Nowak'"),
             qPrintable(rows[0]["note"].toString()));
    QVERIFY(rows[1]["note"].toString().contains("the given name first, as typed 'Anna Kiss'"));
    QVERIFY(rows[1]["note"].toString().contains("letter case differs"));
    // The order as written is tried first: a code whose six characters are one student's
    // as written and another's with the given name first is the first one's.
    const Run both = Tool({"--format", "json", "--roster",
                           Write("b.csv", "Név;Neptun\nAnna Kiss;KA0001\nKiss Anna;KA0002\n"),
                           CodeOf("Kiss Anna", "KA0001")});
    QCOMPARE(RosterRows(both.out),
             (QStringList{"2|Anna Kiss|KA0001|no code", "3|Kiss Anna|KA0002|ok"}));
}

void TestToolVerify::theReportNeverOverwritesAnInput_data() {
    QTest::addColumn<QString>("onto"); // roster, codes, or a link to either
    QTest::newRow("the class list") << "roster";
    QTest::newRow("the codes file") << "codes";
    QTest::newRow("a symbolic link to the class list") << "link";
    QTest::newRow("a hard link to the codes file") << "hard";
}

void TestToolVerify::theReportNeverOverwritesAnInput() {
    QFETCH(QString, onto);
    // A folder of its own, because the test compares the list of its files before and after.
    QTemporaryDir dir;
    const QByteArray list = "Név;Neptun\nKovács Anna;ABC123\n";
    const QByteArray codes = (CodeOf("Kovács Anna", "ABC123") + "\n").toUtf8();
    // Without this ending the output would be refused for its name, and the check for overwriting
    // would not be reached. The content is plain text, which the tool still reads as such.
    const QString roster = dir.filePath("class.xlsx"); // named as a report would be
    const QString codesFile = dir.filePath("codes.xlsx");
    for (const auto& [path, bytes] : {std::pair{roster, list}, std::pair{codesFile, codes}}) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
    }
    QString output = onto == "roster" ? roster : codesFile;
    if (onto == "link") {
        output = dir.filePath("report.xlsx");
        // The output has a name of its own, but writing through the link would reach the class
        // list.
        QVERIFY(QFile::link(roster, output));
    } else if (onto == "hard") {
        output = dir.filePath("report.xlsx");
        // A hard link is a second name of the same file, with no path that leads to the first
        // name, so comparing names or resolving links is not enough to notice it.
        QCOMPARE(
            ::link(QFile::encodeName(codesFile).constData(), QFile::encodeName(output).constData()),
            0);
    }
    const QStringList before = QDir(dir.path()).entryList(QDir::Files | QDir::System);
    const Run run = Tool({"--codes", codesFile, "--roster", roster, "--output", output});
    QCOMPARE(run.exitCode, 2);
    QCOMPARE(run.err.count('\n'), 1);
    QVERIFY2(run.err.contains("; nothing was written"), run.err.constData());
    // The inputs are read back byte by byte: a refusal that came after the file had been opened
    // for writing would leave it empty.
    for (const auto& [path, bytes] : {std::pair{roster, list}, std::pair{codesFile, codes}}) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), bytes);
    }
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::System), before);

    // A report into the same folder is written whole, under its name, and nothing else is
    // left there.
    const QString report = dir.filePath("new.xlsx");
    // The run is the same except for the name of the output, so the refusal above was about that
    // name alone. One student with one valid code gives status 0.
    QCOMPARE(Tool({"--codes", codesFile, "--roster", roster, "--output", report}).exitCode, 0);
    // A copy, so that "before" stays as it was; it is sorted because entryList gives the names in
    // order. Hidden files are listed this time, which would show a temporary file left behind
    // under a name with a dot.
    QStringList after = QStringList(before) << "new.xlsx";
    after.sort();
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::System | QDir::Hidden), after);
    // With the mode of a new file of the user's, not that of a temporary one.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    // The umask can only be read by setting another, so it is set to 0 and put back at once. The
    // report should be readable by the group or others unless the umask takes both away: 022 & 044
    // is 0 and 027 & 044 is 04, so reading is expected, while 077 & 044 is 044 and it is not.
    QCOMPARE(static_cast<mode_t>(QFileInfo(report).permissions() &
                                 (QFileDevice::ReadOther | QFileDevice::ReadGroup)) != 0,
             (mask & 044) != 044);
}

void TestToolVerify::everyTextInBothLanguages() {
    static const QRegularExpression placeholder(QStringLiteral("%[0-9]+"));
    // The placeholders of a text, sorted, so that a translation may use them in another order but
    // not leave one out, add one or repeat one.
    auto placeholders = [](const QString& text) {
        QStringList found;
        for (auto it = placeholder.globalMatch(text); it.hasNext();) {
            found << it.next().captured();
        }
        found.sort();
        return found;
    };
    const QList<VerifyTexts::Entry>& table = VerifyTexts::Table();
    for (qsizetype i = 0; i < table.size(); ++i) {
        const VerifyTexts::Entry& entry = table[i];
        // In the order of the list of texts, which the look-up relies on.
        QCOMPARE(static_cast<qsizetype>(entry.id), i);
        const QString english = QString::fromUtf16(entry.english);
        const QString hungarian = QString::fromUtf16(entry.hungarian);
        QVERIFY2(!english.isEmpty() && !hungarian.isEmpty(), qPrintable(english));
        // The same text in both languages points to a translation that was not made. Short words
        // and options beginning with "-" may be the same.
        QVERIFY2(english != hungarian || english.size() < 8 || english.startsWith(u'-') ||
                     english == QLatin1String("Neptun"),
                 qPrintable(english));
        QCOMPARE(placeholders(hungarian), placeholders(english));
        // Every placeholder from %1 up, none left out.
        const QStringList used = placeholders(english);
        // A text with n placeholders has to contain %1 to %n. Since repeats count in n, each can
        // occur only once: a text with %1 twice would be asked for %2 and fail.
        for (qsizetype k = 0; k < used.size(); ++k) {
            // In "%%1" the first sign stays and "%1" is replaced by the number, so k = 0 gives the
            // text "%1".
            QVERIFY2(used.contains(QStringLiteral("%%1").arg(k + 1)), qPrintable(english));
        }
    }
}

void TestToolVerify::aHungarianReport() {
    const QString roster =
        Write("hu.csv", "Név;Neptun\nKovács Anna;ABC123\nTóth Béla;TB12345\nKiss Pál;KP0001\n");
    const QStringList codes{CodeOf("Kovács Anna", "ABC123"), "41062104526600580310"};
    // By the option, and by the locale as an instructor's machine sets it.
    QProcessEnvironment hungarian = QProcessEnvironment::systemEnvironment();
    // Set only in the copy given to the child; this process keeps the cleared locale, so the other
    // tests still get English texts.
    hungarian.insert("LC_ALL", "hu_HU.UTF-8");
    QProcess process;
    process.setProcessEnvironment(hungarian);
    process.start(QStringLiteral(KALVOREN_TOOL),
                  QStringList{"verify", "--format", "json", "--roster", roster} + codes);
    QVERIFY2(process.waitForFinished(60000), "kalvoren-tool verify ends within a minute");
    const Run byOption =
        Tool(QStringList{"--language", "hu", "--format", "json", "--roster", roster} + codes);
    // The two ways of choosing the language must give the same bytes. The child gets it from the
    // locale alone and the run in this process from the option alone.
    QCOMPARE(process.readAllStandardOutput(), byOption.out);
    QCOMPARE(process.exitCode(), 1);
    // The keys stay, the texts are Hungarian.
    QCOMPARE(RosterRows(byOption.out),
             (QStringList{"2|Kovács Anna|ABC123|rendben", "3|Tóth Béla|TB12345|olvashatatlan sor",
                          "4|Kiss Pál|KP0001|nincs kód", "|||nincs hallgató"}));
    const QList<QJsonObject> rows = JsonLines(byOption.out);
    // The statuses and reasons inside the JSON are translated too, so a script that compares them
    // with English words depends on the language; the names of the fields do not change.
    QCOMPARE(rows[1]["note"].toString(),
             QStringLiteral("'TB12345' nem Neptun-kód (6 betű vagy számjegy)"));
    QCOMPARE(rows[3]["codes"].toArray()[0].toObject()["reason"].toString(),
             QStringLiteral("20 karakterből áll, a befejezési kód 21 karakteres"));
    QVERIFY2(byOption.err.startsWith("kalvoren-tool: névsor " + roster.toUtf8() + " 3. sor: "),
             byOption.err.constData());
    // The table, with its headings, and the figures.
    const Run table = Tool(QStringList{"--language", "hu", "--roster", roster} + codes);
    const QStringList lines = QString::fromUtf8(table.out).split(u'\n');
    // The note's heading goes below the others when the line would be wider than 120.
    QVERIFY2(lines[0].startsWith("Sor  Név") && lines[0].contains("Állapot"), qPrintable(lines[0]));
    // The heading "Megjegyzés" is on a line of its own, indented like the notes below their rows,
    // so the rows begin one line later than in the English table.
    QCOMPARE(lines[1], QStringLiteral("    Megjegyzés"));
    QVERIFY(table.out.contains("Az osztály: 3 hallgató: 1 rendben, 1 kód nélkül"));
    for (const QString& line : lines) {
        QVERIFY2(line.size() <= 120, qPrintable(line));
    }
    // A refusal too.
    const Run refused = Tool({"--language", "hu", kExample, "--format", "xml"});
    // The language applies to a refusal as well, here with --language before the option that is
    // wrong. The whole text is compared, with the value quoted as given.
    QCOMPARE(refused.err, QByteArray("kalvoren-tool: a --format értéke table, csv vagy json, nem "
                                     "'xml'\n"));
}

// Makes the main function with an application object that needs no display, and runs the slots of
// the class.
QTEST_GUILESS_MAIN(TestToolVerify)
#include "test_tool_verify.moc"
