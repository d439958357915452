// SPDX-License-Identifier: GPL-3.0-or-later
// kalvoren-tool verify as an instructor runs it: codes from the command line, files and
// standard input, the class list match, the three output formats, the reasons on bad rows
// and the exit status, and inputs that must never bring the tool down.

#include "completion/completion_code.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

struct Run {
    int exitCode = -1;
    QProcess::ExitStatus exitStatus = QProcess::CrashExit;
    QByteArray out;
    QByteArray err;
};

Run Tool(const QStringList& arguments, const QByteArray& input = {}) {
    QProcess process;
    process.start(QStringLiteral(KALVOREN_TOOL), QStringList{"verify"} + arguments);
    process.waitForStarted();
    process.write(input);
    process.closeWriteChannel();
    process.waitForFinished(60000);
    return {process.exitCode(), process.exitStatus(), process.readAllStandardOutput(),
            process.readAllStandardError()};
}

QList<QJsonObject> JsonLines(const QByteArray& out) {
    QList<QJsonObject> objects;
    for (const QByteArray& line : out.split('\n')) {
        if (!line.isEmpty()) {
            objects.append(QJsonDocument::fromJson(line).object());
        }
    }
    return objects;
}

QString CodeOf(const QString& name, const QString& neptun,
               const Completion::MistakeArray& mistakes = {}) {
    return Completion::BuildCompletionCode(name, Completion::SecondWordLetters(name), neptun,
                                           mistakes);
}

// The students of a roster row, as "Name (NEPTUN)".
QStringList Students(const QJsonObject& row) {
    QStringList students;
    for (const QJsonValue s : row["roster"]["students"].toArray()) {
        students << s["name"].toString() + " (" + s["neptun"].toString() + ")";
    }
    return students;
}

const QString kExample = QStringLiteral("410621045266005803103");

} // namespace

class TestToolVerify : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString Write(const QString& name, const QByteArray& bytes) {
        QString path = m_dir.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
            qFatal("cannot write the fixture file");
        }
        return path;
    }

private slots:
    void badArguments_data();
    void badArguments();
    void help();

    void codes_data();
    void codes();
    void codesFileAndStandardInput();
    void inputThatMustNotBringItDown_data();
    void inputThatMustNotBringItDown();

    void roster_data();
    void roster();
    void rosterLinesThatCannotBeRead();

    void tableFormat();
    void csvFormat();
};

void TestToolVerify::badArguments_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("no codes") << QStringList{};
    QTest::newRow("only a format") << QStringList{"--format", "csv"};
    QTest::newRow("unknown option") << QStringList{kExample, "--code", "x"};
    QTest::newRow("unknown format") << QStringList{kExample, "--format", "xml"};
    QTest::newRow("codes without a file") << QStringList{"--codes"};
    QTest::newRow("roster without a file") << QStringList{kExample, "--roster"};
    QTest::newRow("two rosters") << QStringList{kExample, "--roster", "a", "--roster", "b"};
    QTest::newRow("missing codes file") << QStringList{"--codes", "/nonexistent/codes.txt"};
    QTest::newRow("missing roster") << QStringList{kExample, "--roster", "/nonexistent/r.csv"};
    QTest::newRow("codes file is a folder") << QStringList{"--codes", "."};
}

void TestToolVerify::badArguments() {
    QFETCH(QStringList, arguments);
    const Run run = Tool(arguments);
    QCOMPARE(run.exitStatus, QProcess::NormalExit);
    QCOMPARE(run.exitCode, 2);
    QVERIFY(run.out.isEmpty());
    QCOMPARE(run.err.count('\n'), 1);
    QVERIFY(run.err.startsWith("kalvoren-tool: "));
}

void TestToolVerify::help() {
    const Run run = Tool({"--help"});
    QCOMPARE(run.exitCode, 0);
    for (const char* word : {"--codes", "--roster", "--format", "Exit status"}) {
        QVERIFY2(run.out.contains(word), word);
    }
    QProcess top;
    top.start(QStringLiteral(KALVOREN_TOOL), {"--help"});
    top.waitForFinished();
    QVERIFY(top.readAllStandardOutput().contains("verify"));
}

void TestToolVerify::codes_data() {
    QTest::addColumn<QStringList>("codes");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QStringList>("reasons"); // one per code, empty when valid

    QTest::newRow("the example") << QStringList{kExample} << 0 << QStringList{""};
    QTest::newRow("lower case, blanks around")
        << QStringList{"  410621045266005803103 ", "c937600f5072704104205"} << 0
        << QStringList{"", ""};
    QTest::newRow("highest counters")
        << QStringList{"4B969F54196EF54B941F5"} << 0 << QStringList{""};
    QTest::newRow("a bad one among good ones")
        << QStringList{kExample, "41062104526600580310", "410620041062004104200"} << 1
        << QStringList{"", "has 20 characters, a completion code has 21", ""};
    QTest::newRow("not hexadecimal")
        << QStringList{"41062104526600580310X"} << 1
        << QStringList{"character 21 ('X') is not a hexadecimal digit"};
    QTest::newRow("kind 1 above 9") << QStringList{"41A621045266005803103"} << 1
                                    << QStringList{"task 1 shows 10 mistakes; an exercise of "
                                                   "kind 1 allows at most 9"};
    QTest::newRow("kind 3 above 5") << QStringList{"410621045266005803106"} << 1
                                    << QStringList{"task 9 shows 6 mistakes; an exercise of "
                                                   "kind 3 allows at most 5"};
    QTest::newRow("a code after --") << QStringList{"--", "-410621045266005803103"} << 1
                                     << QStringList{"has 22 characters, a completion code has "
                                                    "21; character 1 ('-') is not a "
                                                    "hexadecimal digit"};
}

void TestToolVerify::codes() {
    QFETCH(QStringList, codes);
    QFETCH(int, exitCode);
    QFETCH(QStringList, reasons);

    const Run run = Tool(QStringList{"--format", "json"} + codes);
    QCOMPARE(run.exitStatus, QProcess::NormalExit);
    QCOMPARE(run.exitCode, exitCode);
    QVERIFY(run.err.isEmpty());
    const QList<QJsonObject> rows = JsonLines(run.out);
    QCOMPARE(rows.size(), reasons.size());
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const QJsonObject& row = rows[i];
        QCOMPARE(row["reason"].toString(), reasons[i]);
        QCOMPARE(row["valid"].toBool(), reasons[i].isEmpty());
        if (row["valid"].toBool()) {
            // Shown as the finish window shows it.
            QCOMPARE(row["code"].toString(), codes[i].trimmed().toUpper());
            QCOMPARE(row["mistakes"].toArray().size(), 9);
        }
    }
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
    const QStringList sources{"arg 1", file + ":3", file + ":5", file + ":6", "stdin:2"};
    const QStringList shown{"C90621045266005803103", "410621045266005803103",
                            "C937600F5072704104205", "41062104526600580310",
                            "4B969F54196EF54B941F5"};
    for (int i = 0; i < 5; ++i) {
        QCOMPARE(rows[i]["source"].toString(), sources[i]);
        QCOMPARE(rows[i]["code"].toString(), shown[i]);
        QCOMPARE(rows[i]["valid"].toBool(), i != 3);
    }
    // Code page 1250 letters: C9 is É, F5 is ő.
    QCOMPARE(rows[0]["name"].toString(), QStringLiteral("Éb"));
    QCOMPARE(rows[2]["name"].toString(), QStringLiteral("Év"));
    QCOMPARE(rows[2]["afterBlank"].toString(), QStringLiteral("őr"));

    const Run empty = Tool({"--format", "json", "--codes", Write("none.txt", "# nobody\n\n")});
    QCOMPARE(empty.exitCode, 0);
    QVERIFY(empty.out.isEmpty());
}

void TestToolVerify::inputThatMustNotBringItDown_data() {
    QTest::addColumn<QByteArray>("bytes");
    QByteArray binary;
    for (int i = 0; i < 20000; ++i) {
        binary += char((i * 7919 + 13) % 256);
    }
    QTest::newRow("binary") << binary;
    QTest::newRow("one very long line") << QByteArray(1 << 20, 'A');
    QTest::newRow("NUL bytes") << QByteArray("4106210452660058031\0\0\n", 22);
    QTest::newRow("terminal escapes") << QByteArray("\x1b[2J\x1b]0;owned\x07\x7f\n");
    QTest::newRow("invalid UTF-8") << QByteArray("\xC3\x28\xFF\xFE 4106\n");
    QTest::newRow("right-to-left override") << QByteArray("\xE2\x80\xAE"
                                                          "30130850066254012601\n");
}

void TestToolVerify::inputThatMustNotBringItDown() {
    QFETCH(QByteArray, bytes);
    for (const char* format : {"table", "csv", "json"}) {
        const Run run = Tool({"--format", format, "--codes", "-", "--roster", "-"}, bytes);
        QCOMPARE(run.exitStatus, QProcess::NormalExit);
        QCOMPARE(run.exitCode, 1);
        // Nothing shown back may steer the terminal.
        for (const char c : run.out) {
            const auto u = static_cast<unsigned char>(c);
            QVERIFY2((u >= 0x20 && u != 0x7F) || c == '\n', format);
        }
        QVERIFY(!run.out.contains("\xE2\x80\xAE"));
        if (QByteArray(format) == "json") {
            // Every row a whole JSON object, reporting what it could not read.
            const QList<QJsonObject> rows = JsonLines(run.out);
            QVERIFY(!rows.isEmpty());
            for (const QJsonObject& row : rows) {
                QVERIFY(!row["valid"].toBool());
                QVERIFY(!row["reason"].toString().isEmpty());
            }
        }
    }
}

void TestToolVerify::roster_data() {
    QTest::addColumn<QByteArray>("roster");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("result");
    QTest::addColumn<bool>("caseDiffers");
    QTest::addColumn<QStringList>("students");

    const QByteArray roster = "Név;Neptun kód\n"
                              "Kovács Anna;ABC123\n"
                              "Kiss Anna;KA0001\n"
                              "Kiss Andrea;ka0002\n"
                              "Érsek Ödön;EO1234\n"
                              "Nagy  Péter ; NP0042 ; 2nd year\n";
    QTest::newRow("a match") << roster << CodeOf("Kovács Anna", "ABC123") << "match" << false
                             << QStringList{"Kovács Anna (ABC123)"};
    QTest::newRow("no match") << roster << CodeOf("Kovács Béla", "ABC123") << "no match" << false
                              << QStringList{};
    QTest::newRow("two candidates")
        << roster << CodeOf("Kissné Anikó", "KA7777", {1, 2, 3, 4, 5, 1, 2, 3, 4}) << "candidates"
        << false << QStringList{"Kiss Anna (KA0001)", "Kiss Andrea (KA0002)"};
    QTest::newRow("accented name") << roster << CodeOf("Érsek Ödön", "EO1234") << "match" << false
                                   << QStringList{"Érsek Ödön (EO1234)"};
    QTest::newRow("blanks and further columns")
        << roster << CodeOf("Nagy Péter", "NP0042") << "match" << false
        << QStringList{"Nagy Péter (NP0042)"};
    QTest::newRow("typed in small letters") << roster << CodeOf("kovács anna", "ABC123") << "match"
                                            << true << QStringList{"Kovács Anna (ABC123)"};
    QTest::newRow("tabs, header in English")
        << QByteArray("Name\tNeptun\nKovács Anna\tABC123\n") << CodeOf("Kovács Anna", "ABC123")
        << "match" << false << QStringList{"Kovács Anna (ABC123)"};
    QTest::newRow("commas, quoted, no header")
        << QByteArray("\"Szabó, Ákos\",SZ0001\n\"Tóth \"\"Ede\"\"\",TE0001\n")
        << CodeOf("Tóth \"Ede\"", "TE0001") << "match" << false
        << QStringList{"Tóth \"Ede\" (TE0001)"};
    QTest::newRow("Windows line ends and a byte-order mark")
        << QByteArray("\xEF\xBB\xBFKovács Anna;ABC123\r\nKiss Anna;KA0001\r\n")
        << CodeOf("Kiss Anna", "KA0001") << "match" << false << QStringList{"Kiss Anna (KA0001)"};
    QTest::newRow("no header, a Neptun code of letters first")
        << QByteArray("Kiss Anna;KAABCD\nKovács Anna;ABC123\n") << CodeOf("Kiss Anna", "KAABCD")
        << "match" << false << QStringList{"Kiss Anna (KAABCD)"};
    QTest::newRow("an empty roster")
        << QByteArray() << kExample << "no match" << false << QStringList{};
}

void TestToolVerify::roster() {
    QFETCH(QByteArray, roster);
    QFETCH(QString, code);
    QFETCH(QString, result);
    QFETCH(bool, caseDiffers);
    QFETCH(QStringList, students);

    const Run run = Tool({"--format", "json", code, "--roster", Write("roster.csv", roster)});
    QCOMPARE(run.exitCode, 0);
    const QList<QJsonObject> rows = JsonLines(run.out);
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows[0]["roster"]["result"].toString(), result);
    QCOMPARE(rows[0]["roster"]["caseDiffers"].toBool(), caseDiffers);
    QCOMPARE(Students(rows[0]), students);
    QCOMPARE(run.err.isEmpty(), !roster.isEmpty());
}

void TestToolVerify::rosterLinesThatCannotBeRead() {
    const QString roster = Write("class.csv", "Név;Neptun kód\n"
                                              "Kovács Anna;ABC123\n"
                                              "Papp Ilona ABC999\n"
                                              "Ωmega Alfa;OA0001\n"
                                              "Vég Elek;VE12\n"
                                              ";NN0000\n"
                                              "Sz\xE9p Ilona;SI0001\n"
                                              "Kiss Anna;KA0001\n"
                                              // A sequence cut off at the line's end,
                                              // before a CR too (found by fuzzing).
                                              "Nagy \xC3\xA9va;NE0001\xC3\n"
                                              "\xEF\r\n");
    const Run run = Tool({"--format", "json", CodeOf("Kiss Anna", "KA0001"),
                          "41A621045266005803103", "--roster", roster});
    // A bad roster line is reported; the codes decide the exit status.
    QCOMPARE(run.exitCode, 1);
    const QStringList errors = QString::fromUtf8(run.err).split(u'\n', Qt::SkipEmptyParts);
    const QString at = QStringLiteral("kalvoren-tool: roster ") + roster + QStringLiteral(" line ");
    QCOMPARE(errors,
             (QStringList{at + "3: no tab, \";\" or \",\" between name and Neptun code; skipped",
                          at + "4: the name 'Ωmega Alfa' has characters that code page 1250 "
                               "cannot hold, so the program could not have taken it; skipped",
                          at + "5: 'VE12' is not a Neptun code (6 letters or digits); skipped",
                          at + "6: the name is empty; skipped", at + "7: not UTF-8 text; skipped",
                          at + "9: not UTF-8 text; skipped", at + "10: not UTF-8 text; skipped"}));
    const QList<QJsonObject> rows = JsonLines(run.out);
    QCOMPARE(rows.size(), 2);
    QCOMPARE(Students(rows[0]), QStringList{"Kiss Anna (KA0001)"});
    QCOMPARE(rows[0]["roster"]["students"].toArray()[0].toObject()["line"].toInt(), 8);
    // An invalid code that can still be read is matched, to tell whose it is.
    QVERIFY(!rows[1]["valid"].toBool());
    QCOMPARE(rows[1]["roster"]["result"].toString(), QStringLiteral("no match"));
}

void TestToolVerify::tableFormat() {
    const QString roster = Write("t.csv", "Abcd Efgh;X1Y2Z3\nKiss Anna;KA0001\nKiss Andi;KA0002\n");
    const Run run =
        Tool({kExample, "41062104526600580310", CodeOf("Kiss Anna", "KA0001"), "--roster", roster});
    QCOMPARE(run.exitCode, 1);
    const QStringList lines = QString::fromUtf8(run.out).split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 4);
    QVERIFY(lines[0].startsWith(QStringLiteral("Source")));
    for (const char* heading : {"Code", "Name", "After blank", "Neptun", "Student", "Check"}) {
        QVERIFY2(lines[0].contains(QLatin1String(heading)), heading);
    }
    QVERIFY(lines[1].contains(QStringLiteral("\"Ab\"  \"Ef\"")));
    QVERIFY(lines[1].contains(QStringLiteral("0 1 0  2 0 0  0 0 3")));
    QVERIFY(lines[1].contains(QStringLiteral("Abcd Efgh (X1Y2Z3)")));
    QVERIFY(lines[1].endsWith(QStringLiteral("valid")));
    QVERIFY(
        lines[2].endsWith(QStringLiteral("INVALID: has 20 characters, a completion code has 21")));
    QVERIFY(
        lines[3].contains(QStringLiteral("2 candidates: Kiss Anna (KA0001), Kiss Andi (KA0002)")));
    // The columns line up: every code starts where the heading "Code" does.
    const qsizetype column = lines[0].indexOf(QStringLiteral("Code"));
    QCOMPARE(lines[1].mid(column, 21), kExample);
    QCOMPARE(lines[2].mid(column, 21), QStringLiteral("41062104526600580310 "));
    QCOMPARE(lines[3].mid(column, 21), CodeOf("Kiss Anna", "KA0001"));
}

void TestToolVerify::csvFormat() {
    const Run run = Tool({"--format", "csv", " Abcdef", "200410141062015A03901", "=1+2"});
    QCOMPARE(run.exitCode, 1);
    const QStringList lines = QString::fromUtf8(run.out).split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 4);
    QCOMPARE(lines[0], QStringLiteral("source,code,valid,reason,name,after_blank,neptun,task1,"
                                      "task2,task3,task4,task5,task6,task7,task8,task9,block1,"
                                      "block2,block3"));
    QCOMPARE(lines[1], QStringLiteral("arg 1,Abcdef,no,\"has 6 characters, a completion code "
                                      "has 21\",,,,,,,,,,,,,,,"));
    // A leading blank of the name is kept in quotes.
    QCOMPARE(lines[2], QStringLiteral("arg 2,200410141062015A03901,yes,,\" A\",Ab,Z9,0,0,1,0,0,"
                                      "1,0,0,1,1,1,1"));
    // A spreadsheet must not run what a student typed.
    QVERIFY(lines[3].startsWith(QStringLiteral("arg 3,'=1+2,no,")));
}

QTEST_GUILESS_MAIN(TestToolVerify)
#include "test_tool_verify.moc"
