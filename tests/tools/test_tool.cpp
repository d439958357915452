// SPDX-License-Identifier: GPL-3.0-or-later
// kalvoren-tool as an instructor runs it: arguments, exit status, and output that agrees
// with the program's own generation.

#include "sim/answer_fields.h"
#include "sim/generation.h"
#include "sim/random_source.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

namespace {
struct Run {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

Run Tool(const QStringList& arguments) {
    QProcess process;
    process.start(QStringLiteral(KALVOREN_TOOL), arguments);
    process.waitForFinished(60000);
    return {process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError()};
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
} // namespace

class TestTool : public QObject {
    Q_OBJECT

private slots:
    void badArguments_data();
    void badArguments();
    void help();
    void everySubcommandAnswersHelp_data();
    void everySubcommandAnswersHelp();
    void jsonAgreesWithTheGeneration();
    void timesPrintAsTheirDecimals();
    void scenarioKIsTheKthOfARun();
    void textSheets();
};

void TestTool::badArguments_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("no subcommand") << QStringList{};
    QTest::newRow("unknown subcommand") << QStringList{"scenarios"};
    QTest::newRow("unknown option") << QStringList{"scenario", "--seeds", "1"};
    QTest::newRow("missing value") << QStringList{"scenario", "--count"};
    QTest::newRow("seed not a number") << QStringList{"scenario", "--seed", "x1"};
    QTest::newRow("seed with junk") << QStringList{"scenario", "--seed", "12abc"};
    QTest::newRow("negative seed") << QStringList{"scenario", "--seed", "-1"};
    QTest::newRow("count not a number") << QStringList{"scenario", "--count", "ten"};
    QTest::newRow("negative count") << QStringList{"scenario", "--count", "-3"};
    QTest::newRow("unknown format") << QStringList{"scenario", "--format", "xml"};
    // The refused argument is quoted in the message; its line breaks must not break it.
    QTest::newRow("line break in a value") << QStringList{"scenario", "--format", "js\non"};
    QTest::newRow("carriage return in an option") << QStringList{"scenario", "--seed\r", "1"};
    QTest::newRow("line break in the subcommand") << QStringList{"\nscenario"};
    // Values are read from left to right: a bad one before --help refuses the line.
    QTest::newRow("bad value before --help") << QStringList{"scenario", "--seed", "x1", "--help"};
    QTest::newRow("argument where none is taken") << QStringList{"scenario", "4"};
    QTest::newRow("end of options where none are taken") << QStringList{"scenario", "--"};
    // verify reads its options with the same reader.
    QTest::newRow("verify, option given twice")
        << QStringList{"verify", "--roster", "a.csv", "--roster", "b.csv", "00"};
    QTest::newRow("verify, value missing") << QStringList{"verify", "00", "--codes"};
    QTest::newRow("verify, unknown option") << QStringList{"verify", "00", "--rooster", "a"};
}

void TestTool::badArguments() {
    QFETCH(QStringList, arguments);
    const Run run = Tool(arguments);
    QCOMPARE(run.exitCode, 2);
    QVERIFY(run.out.isEmpty());
    if (!arguments.isEmpty()) {
        QCOMPARE(run.err.count('\n'), 1); // one line
        QVERIFY(run.err.endsWith('\n'));
        QVERIFY(!run.err.contains('\r'));
        QVERIFY(run.err.startsWith("kalvoren-tool: "));
    }
}

void TestTool::help() {
    const Run run = Tool({"--help"});
    QCOMPARE(run.exitCode, 0);
    QVERIFY(run.out.contains("scenario"));
    QVERIFY(run.out.contains("--seed"));
    QCOMPARE(Tool({"scenario", "--help"}).exitCode, 0);
    const Run none = Tool({"scenario", "--count", "0", "--format", "json"});
    QCOMPARE(none.exitCode, 0);
    QVERIFY(none.out.isEmpty());
}

void TestTool::everySubcommandAnswersHelp_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("usage");
    const std::pair<const char*, const char*> subcommands[] = {
        {"scenario", "Usage: kalvoren-tool scenario "},
        {"sheet", "Usage: kalvoren-tool sheet "},
        {"verify", "Usage: kalvoren-tool verify "},
        {"access-code", "Usage: kalvoren-tool access-code "},
    };
    for (const auto& [name, usage] : subcommands) {
        for (const char* help : {"--help", "-h"}) {
            QTest::addRow("%s %s", name, help) << QStringList{name, help} << usage;
        }
    }
    // After options of its own, which are not read beyond it.
    QTest::newRow("scenario, after its options")
        << QStringList{"scenario", "--seed", "4", "-h", "--nonsense"}
        << "Usage: kalvoren-tool scenario ";
    QTest::newRow("sheet, after its options")
        << QStringList{"sheet", "--seed", "4", "--help", "--nonsense"}
        << "Usage: kalvoren-tool sheet ";
    QTest::newRow("the tool") << QStringList{"--help"} << "Usage: kalvoren-tool <subcommand>";
    QTest::newRow("the tool, -h") << QStringList{"-h"} << "Usage: kalvoren-tool <subcommand>";
    QTest::newRow("help") << QStringList{"help"} << "Usage: kalvoren-tool <subcommand>";
}

void TestTool::everySubcommandAnswersHelp() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, usage);
    const Run run = Tool(arguments);
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(run.err.isEmpty(), run.err.constData());
    QVERIFY2(run.out.startsWith(usage.toUtf8()), run.out.left(200).constData());
    QVERIFY(run.out.contains("--help"));
    QVERIFY(run.out.endsWith('\n'));
}

void TestTool::jsonAgreesWithTheGeneration() {
    const Run run = Tool({"scenario", "--seed", "42", "--count", "200", "--format", "json"});
    QCOMPARE(run.exitCode, 0);
    const auto lines = JsonLines(run.out);
    QCOMPARE(lines.size(), 200);

    EngineRandomSource random(42);
    Scenario s;
    ExpectedAnswerTable expected;
    for (int k = 0; k < lines.size(); ++k) {
        const int attempts = GenerateScenario(s, expected, random);
        const QJsonObject& o = lines[k];
        QCOMPARE(o["index"].toInt(), k + 1);
        QCOMPARE(o["attempts"].toInt(), attempts);
        QCOMPARE(o["scenarioClass"].toInt(), s.ScenarioClass);
        auto sameArray = [&](const char* key, auto& values, int from, int to) {
            const QJsonArray a = o[key].toArray();
            QCOMPARE(a.size(), to - from + 1);
            for (int i = from; i <= to; ++i) {
                // The exact stored value, read back from its shortest text.
                QCOMPARE(a[i - from].toDouble(), static_cast<double>(values[i]));
            }
        };
        sameArray("criticalGaps", s.CriticalGaps, 1, 6);
        sameArray("cumulativeGaps", s.CumulativeGaps, 0, 20);
        sameArray("mainArrivals", s.MainArrivals, 0, 17);
        sameArray("mainHeadways", s.MainHeadways, 1, 16);
        sameArray("minorArrivals", s.MinorArrivals, 0, 5);
        sameArray("entryTimes", s.EntryTimes, 1, 5);
        sameArray("exitTimes", s.ExitTimes, 0, 5);
        sameArray("waitTimes", s.WaitTimes, 1, 5);
        sameArray("queueLengths", s.QueueLengths, 1, 5);
        QCOMPARE(o["mainMeanHeadway"].toDouble(), s.MainMeanHeadway);
        QCOMPARE(o["minorFlow"].toDouble(), s.MinorFlow);
        QCOMPARE(o["meanWait"].toDouble(), s.MeanWait);
        QCOMPARE(o["waitDeviation"].toDouble(), s.WaitDeviation);
        QCOMPARE(o["lastGapRemainder"].toDouble(), s.LastGapRemainder.Seconds());
        QCOMPARE(o["possibleEntries"].toInt(), s.PossibleEntries);
        QCOMPARE(o["saturation"].toDouble(), s.Saturation);
        const QJsonObject answers = o["expectedAnswers"].toObject();
        QCOMPARE(answers.size(), 26);
        for (int tag : AnswerTags) {
            QCOMPARE(answers[QString::number(tag)].toDouble(), expected[tag]);
        }
    }
}

void TestTool::timesPrintAsTheirDecimals() {
    // Every time is a whole number of tenths and prints as such: 121.2, never 121.19999.
    const Run run = Tool({"scenario", "--seed", "5", "--count", "50", "--format", "json"});
    QCOMPARE(run.exitCode, 0);
    const QRegularExpression time(QStringLiteral("^\\d+(\\.\\d)?$"));
    const QRegularExpression array(QStringLiteral("\"(criticalGaps|cumulativeGaps|mainArrivals|"
                                                  "mainHeadways|minorArrivals|entryTimes|"
                                                  "exitTimes|waitTimes)\":\\[([^\\]]*)\\]"));
    int checked = 0;
    for (const QByteArray& line : run.out.split('\n')) {
        auto it = array.globalMatch(QString::fromUtf8(line));
        while (it.hasNext()) {
            const auto match = it.next();
            for (const QString& value : match.captured(2).split(',')) {
                QVERIFY2(time.match(value).hasMatch(),
                         qPrintable(match.captured(1) + ": " + value));
                ++checked;
            }
        }
        const QRegularExpression remainder(QStringLiteral("\"lastGapRemainder\":([^,]*),"));
        const auto rest = remainder.match(QString::fromUtf8(line));
        if (rest.hasMatch()) {
            QVERIFY(time.match(rest.captured(1)).hasMatch());
        }
    }
    QCOMPARE(checked, 50 * (6 + 21 + 18 + 16 + 6 + 5 + 6 + 5));
}

void TestTool::scenarioKIsTheKthOfARun() {
    const auto five =
        JsonLines(Tool({"scenario", "--seed", "9", "--count", "5", "--format", "json"}).out);
    const auto three =
        JsonLines(Tool({"scenario", "--format", "json", "--count", "3", "--seed", "9"}).out);
    QCOMPARE(five.size(), 5);
    QCOMPARE(three.size(), 3);
    for (int k = 0; k < 3; ++k) {
        QCOMPARE(three[k], five[k]);
    }
    const auto other =
        JsonLines(Tool({"scenario", "--seed", "10", "--count", "1", "--format", "json"}).out);
    QVERIFY(other[0]["mainArrivals"] != five[0]["mainArrivals"]);
}

void TestTool::textSheets() {
    const Run run = Tool({"scenario", "--seed", "3", "--count", "2"});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out.count("WORKSHEET"), 2);
    QCOMPARE(run.out.count("SOLUTION"), 2);
    // The worksheet comes before its solution, and the solution shows the instructor
    // grid's rounding of the generated values.
    const auto first =
        JsonLines(Tool({"scenario", "--seed", "3", "--count", "1", "--format", "json"}).out);
    const QString text = QString::fromUtf8(run.out);
    QVERIFY(text.indexOf("WORKSHEET") < text.indexOf("SOLUTION"));
    const int entries = first[0]["possibleEntries"].toInt();
    QVERIFY(text.contains(QStringLiteral("possible entries %1;").arg(entries)));
}

QTEST_GUILESS_MAIN(TestTool)
#include "test_tool.moc"
