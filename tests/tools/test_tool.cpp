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
// The result of one run. It has no field for a crash, so the tests judge a run by its exit code
// and its two streams.
struct Run {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// Runs the binary that KALVOREN_TOOL names and waits for its end. The arguments include the
// subcommand, so a test can also leave it out or misspell it. After a timeout the process is
// killed and the Run still returned.
Run Tool(const QStringList& arguments) {
    QProcess process;
    process.start(QStringLiteral(KALVOREN_TOOL), arguments);
    if (!process.waitForFinished(10000)) {
        process.kill();
        process.waitForFinished(2000);
        // Marks the running test as failed but does not leave this function; the caller's checks
        // still run on the partial output.
        QTest::qFail("kalvoren-tool did not end within 10 s", __FILE__, __LINE__);
    }
    return {process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError()};
}

// Reads output with one JSON object per line. The break after the last line makes split give an
// empty last piece, which is skipped. A line that is not valid JSON becomes an empty object: it
// still counts in the size, and its missing values show up when they are compared.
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

// The slots share no state and can run in any order. Several of them, check_data above all, expect
// the numbers that a fixed seed gives, so a change in the order or number of random draws in the
// generation changes what they must expect.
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
    void check_data();
    void check();
    void checkRefuses_data();
    void checkRefuses();
};

// Each row is a whole command line after the program's name, refused with status 2. A new reason
// for refusal needs a row here and no change in badArguments.
void TestTool::badArguments_data() {
    QTest::addColumn<QStringList>("arguments");
    // The one row with no argument at all; badArguments asks less of its error text.
    QTest::newRow("no subcommand") << QStringList{};
    QTest::newRow("unknown subcommand") << QStringList{"scenarios"};
    QTest::newRow("unknown option") << QStringList{"scenario", "--seeds", "1"};
    QTest::newRow("missing value") << QStringList{"scenario", "--count"};
    QTest::newRow("seed not a number") << QStringList{"scenario", "--seed", "x1"};
    // A number must use up the whole value: reading 12 and dropping the rest would accept a typing
    // error.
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
    // The positional argument comes first here, so the option at the end of the line has nothing
    // left to take as its value.
    QTest::newRow("verify, value missing") << QStringList{"verify", "00", "--codes"};
    QTest::newRow("verify, unknown option") << QStringList{"verify", "00", "--rooster", "a"};
}

void TestTool::badArguments() {
    QFETCH(QStringList, arguments);
    const Run run = Tool(arguments);
    QCOMPARE(run.exitCode, 2);
    QVERIFY(run.out.isEmpty());
    // Without a subcommand only the status and the empty output stream are checked; what the error
    // stream shows is left open.
    if (!arguments.isEmpty()) {
        // The count also covers the quoted argument: "js\non" printed as it stands would make two
        // line breaks instead of one.
        QCOMPARE(run.err.count('\n'), 1); // one line
        QVERIFY(run.err.endsWith('\n'));
        QVERIFY(!run.err.contains('\r'));
        // These refusals carry the tool's name alone, also when the subcommand was known. Those of
        // check, tested in checkRefuses, name the subcommand as well.
        QVERIFY(run.err.startsWith("kalvoren-tool: "));
    }
}

void TestTool::help() {
    const Run run = Tool({"--help"});
    QCOMPARE(run.exitCode, 0);
    QVERIFY(run.out.contains("scenario"));
    QVERIFY(run.out.contains("--seed"));
    QCOMPARE(Tool({"scenario", "--help"}).exitCode, 0);
    // Zero is a valid count, unlike in the sheet subcommand. In JSON it gives no bytes at all, not
    // an empty array, because the format is one object per line.
    const Run none = Tool({"scenario", "--count", "0", "--format", "json"});
    QCOMPARE(none.exitCode, 0);
    QVERIFY(none.out.isEmpty());
}

// The usage column holds only the start of the expected text, up to where it tells one subcommand
// from another.
void TestTool::everySubcommandAnswersHelp_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("usage");
    const std::pair<const char*, const char*> subcommands[] = {
        {"scenario", "Usage: kalvoren-tool scenario "},
        {"sheet", "Usage: kalvoren-tool sheet "},
        {"verify", "Usage: kalvoren-tool verify "},
        {"check", "Usage: kalvoren-tool check "},
        {"access-code", "Usage: kalvoren-tool access-code "},
    };
    for (const auto& [name, usage] : subcommands) {
        // Five subcommands with two spellings each make ten rows. A new subcommand needs one line
        // in the array above to be covered by both.
        for (const char* help : {"--help", "-h"}) {
            QTest::addRow("%s %s", name, help) << QStringList{name, help} << usage;
        }
    }
    // After options of its own, which are not read beyond it.
    QTest::newRow("scenario, after its options")
        << QStringList{"scenario", "--seed", "4", "-h", "--nonsense"}
        << "Usage: kalvoren-tool scenario ";
    // The unknown option after --help must go unnoticed, since reading stops at --help. The
    // opposite order, a bad value before it, is a refusal in badArguments_data.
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
    // On a failure the message shows only the first 200 bytes, enough to see which usage was
    // printed.
    QVERIFY2(run.out.startsWith(usage.toUtf8()), run.out.left(200).constData());
    QVERIFY(run.out.contains("--help"));
    QVERIFY(run.out.endsWith('\n'));
}

// Generates the same 200 situations in this process and compares them with what the tool printed,
// field by field. Both sides must use the same seed and draw in the same order, so the situations
// are made one after another from one source.
void TestTool::jsonAgreesWithTheGeneration() {
    const Run run = Tool({"scenario", "--seed", "42", "--count", "200", "--format", "json"});
    QCOMPARE(run.exitCode, 0);
    const auto lines = JsonLines(run.out);
    // The loop below runs over the lines received, so without this check a shorter output would
    // pass.
    QCOMPARE(lines.size(), 200);

    EngineRandomSource random(42);
    Scenario s;
    ExpectedAnswerTable expected;
    for (int k = 0; k < lines.size(); ++k) {
        // The call fills both tables and returns the number of attempts, which the tool prints as
        // well.
        const int attempts = GenerateScenario(s, expected, random);
        const QJsonObject& o = lines[k];
        QCOMPARE(o["index"].toInt(), k + 1);
        QCOMPARE(o["attempts"].toInt(), attempts);
        QCOMPARE(o["scenarioClass"].toInt(), s.ScenarioClass);
        // Compares values[from] to values[to], both included, with a JSON array that starts at 0:
        // for the range 1 to 6 the array has 6 elements and a[0] belongs to values[1]. A failing
        // QCOMPARE returns from this lambda only; the test is marked as failed, but the calls
        // after it still run.
        auto sameArray = [&](const char* key, auto& values, int from, int to) {
            const QJsonArray a = o[key].toArray();
            QCOMPARE(a.size(), to - from + 1);
            for (int i = from; i <= to; ++i) {
                // The exact stored value, read back from its shortest text.
                QCOMPARE(a[i - from].toDouble(), static_cast<double>(values[i]));
            }
        };
        // The bounds are those of the stored arrays, some of which start at 0 and some at 1. Their
        // lengths appear again in the sum at the end of timesPrintAsTheirDecimals, so a changed
        // bound must be changed there too, except for the queue lengths, which are no times.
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
        QCOMPARE(o["lastGapRemainder"].toDouble(), s.LastGapRemainder.seconds());
        QCOMPARE(o["possibleEntries"].toInt(), s.PossibleEntries);
        QCOMPARE(o["saturation"].toDouble(), s.Saturation);
        const QJsonObject answers = o["expectedAnswers"].toObject();
        // Checked before the single answers because a missing key reads as 0 and would pass where
        // 0 is expected.
        QCOMPARE(answers.size(), 26);
        for (int tag : AnswerTags) {
            QCOMPARE(answers[QString::number(tag)].toDouble(), expected[tag]);
        }
    }
}

// Works on the printed text and not on parsed JSON, since a parsed number no longer shows with how
// many decimals it was written.
void TestTool::timesPrintAsTheirDecimals() {
    // Every time is a whole number of tenths and prints as such: 121.2, never 121.19999.
    const Run run = Tool({"scenario", "--seed", "5", "--count", "50", "--format", "json"});
    QCOMPARE(run.exitCode, 0);
    // Digits with at most one decimal: "121.2" and "121" match; "121.19999", "-1.0" and an empty
    // text do not.
    static const QRegularExpression time(QStringLiteral("^\\d+(\\.\\d)?$"));
    // The first group takes the array's name for the failure message, the second everything
    // between the brackets. The queue lengths are left out, being counts and not times.
    static const QRegularExpression array(
        QStringLiteral("\"(criticalGaps|cumulativeGaps|mainArrivals|"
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
        // A single value and not an array, so it has its own pattern, which reads up to the next
        // comma. These values are not part of the count below. The empty piece after the last line
        // break gives no match and is passed over.
        static const QRegularExpression remainder(QStringLiteral("\"lastGapRemainder\":([^,]*),"));
        const auto rest = remainder.match(QString::fromUtf8(line));
        if (rest.hasMatch()) {
            QVERIFY(time.match(rest.captured(1)).hasMatch());
        }
    }
    // One situation has 6 + 21 + 18 + 16 + 6 + 5 + 6 + 5 = 83 times, so 50 of them make 4150. If a
    // key were renamed, its pattern would match nothing and no value would fail; this sum notices
    // it.
    QCOMPARE(checked, 50 * (6 + 21 + 18 + 16 + 6 + 5 + 6 + 5));
}

// Situation k depends on the seed and on k, not on how many are asked for. The second call also
// gives its options in another order, which must make no difference.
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
    // Another seed must give other arrivals; a tool that ignored --seed would pass the comparisons
    // above.
    const auto other =
        JsonLines(Tool({"scenario", "--seed", "10", "--count", "1", "--format", "json"}).out);
    QVERIFY(other[0]["mainArrivals"] != five[0]["mainArrivals"]);
}

// Without --format the tool prints text. The JSON output of the same seed supplies the number that
// the text must contain.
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
    // indexOf gives -1 for a missing word, which would count as coming first; the two counts above
    // rule that out.
    QVERIFY(text.indexOf("WORKSHEET") < text.indexOf("SOLUTION"));
    const int entries = first[0]["possibleEntries"].toInt();
    // The semicolon belongs to the search: without it, 1 entry would also be found in "possible
    // entries 12".
    QVERIFY(text.contains(QStringLiteral("possible entries %1;").arg(entries)));
}

// What check prints for answers typed in situation 1 of seed 42: the mark, then the
// practice run's message (every slip that gives the value, or the kind of value it is not;
// the mistakes left; the step of the worked solution). The situation: t16 = 106.6 s,
// t1 = 10.8 s and t5 = 29.3 s on the minor road; queue lengths 0 0 1 2 3; T = 49.8 s.
void TestTool::check_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("output");
    // Shared start of the rows on situation 1. Rows that add no --language expect Hungarian
    // messages, the default. Without --mistakes the count starts at none made before this answer.
    const QStringList base{"check", "--seed", "42", "--scenario", "1"};
    // t5 / 5 = 29.3 / 5 = 5.86. A right answer prints the mark alone, with no message and no step.
    QTest::newRow("correct, comma")
        << base + QStringList{"--field", "11", "--value", "5,86"} << "correct\n";
    // (29.3 - 10.8) / 4 = 4.625, which rounds to 4.63. This is the first mistake, and 9 more
    // restart the block, so the limit of this task is 10.
    QTest::newRow("textbook mean, en")
        << base + QStringList{"--field", "11", "--value", "4.63", "--language", "en"}
        << "wrong\n"
           "“4.63” is the mean of the four differences between the arrivals, (t₅ − t₁) / 4, the "
           "textbook estimate; this exercise counts from 0 s: t₅ / 5.\n"
           "9 more mistakes in this task restart the block.\n"
           "Worked solution: the minor road\n";
    QTest::newRow("textbook mean, hu")
        << base + QStringList{"--field", "11", "--value", "4,63"}
        << "wrong\n"
           "„4,63” az érkezések négy különbségének átlaga, (t₅ − t₁) / 4, a tankönyvi becslés; "
           "ez a feladat 0 s‑tól számol: t₅ / 5.\n"
           "Még 9 hiba ebben a feladatban, és a blokk elölről kezdődik.\n"
           "Kidolgozott megoldás: a mellékirány\n";
    // 106.6 / 16 = 6.6625, so 6.66 is the rounded value. With 8 mistakes made before, this is the
    // ninth of 10, and the message changes to its singular form.
    QTest::newRow("rounded main mean, last mistake but one")
        << base + QStringList{"--field",    "10", "--value",    "6.66",
                              "--language", "en", "--mistakes", "8"}
        << "wrong\n"
           "“6.66” is the main-road mean headway rounded to 2 decimals; this field asks for it "
           "unrounded, with all its decimals: t₁₆ / 16.\n"
           "One more mistake in this task restarts the block.\n"
           "Worked solution: the main road\n";
    // 9 mistakes before and this one reach the limit of 10: the line about the mistakes left is
    // dropped, the other lines stay.
    QTest::newRow("the mistake that restarts the block")
        << base + QStringList{"--field",    "10", "--value",    "6.66",
                              "--language", "en", "--mistakes", "9"}
        << "wrong\n"
           "“6.66” is the main-road mean headway rounded to 2 decimals; this field asks for it "
           "unrounded, with all its decimals: t₁₆ / 16.\n"
           "Worked solution: the main road\n";
    // Both explanations are printed, one after the other on the same line. The limit differs by
    // task: 5 more after this first mistake means 6 here.
    QTest::newRow("two slips give the value")
        << base + QStringList{"--field", "40", "--value", "5", "--language", "en"}
        << "wrong\n"
           "“5” leaves out the rest X = T − t_J after the last main-road vehicle of the period: "
           "it is a gap of the period too. “5” divides the gaps by the critical gap; the "
           "vehicles after the first need only their follow-up gap: use the row τₙ = t_c + t_f2 "
           "+ … + t_fn.\n"
           "5 more mistakes in this task restart the block.\n"
           "Worked solution: step 2, the gaps\n";
    QTest::newRow("queue without itself")
        << base + QStringList{"--field", "33", "--value", "1", "--language", "en"}
        << "wrong\n"
           "“1” leaves the vehicle out of its own queue: L counts the vehicles that have "
           "arrived by its arrival t_a and enter later than t_a, itself included.\n"
           "15 more mistakes in this task restart the block.\n"
           "Worked solution: step 6, waiting time and queue length\n";
    // 3600 / 6.6625 = 540.34 is right for the main road but is typed here into a field of the
    // minor road.
    QTest::newRow("another field's value")
        << base + QStringList{"--field", "13", "--value", "540.34", "--language", "en"}
        << "wrong\n"
           "“540.34” is the value of another field, the main road's flow.\n"
           "9 more mistakes in this task restart the block.\n"
           "Worked solution: the minor road\n";
    // An empty value is an answer and is marked wrong with an explanation. Leaving out --value
    // altogether is a refusal, tested in checkRefuses_data.
    QTest::newRow("not a number, empty")
        << base + QStringList{"--field", "41", "--value", "", "--language", "en"}
        << "wrong\n"
           "“” is not a number: type digits with one decimal comma or point, without blanks or "
           "units.\n"
           "5 more mistakes in this task restart the block.\n"
           "Worked solution: the capacity\n";
    QTest::newRow("a hundredth off")
        << base + QStringList{"--field", "41", "--value", "433.72", "--language", "en"}
        << "wrong\n"
           "“433.72” is a hundredth away from the right value: check the last digit and the "
           "rounding.\n"
           "5 more mistakes in this task restart the block.\n"
           "Worked solution: the capacity\n";
    // The minor flow is 3600 / 5.86 = 614.33 and the capacity about 433.7, so their ratio is 1.42,
    // while the field wants it as a percentage, about 141.6.
    QTest::newRow("saturation without 100, hu")
        << base + QStringList{"--field", "42", "--value", "1,42"}
        << "wrong\n"
           "„1,42” a 100‑zal való szorzás nélküli telítettség; százalékban kell megadni: x = q / "
           "C · 100.\n"
           "Még 5 hiba ebben a feladatban, és a blokk elölről kezdődik.\n"
           "Kidolgozott megoldás: a telítettség\n";
    // Situation 401 of seed 42 has a capacity of exactly 703.125 veh/h.
    QTest::newRow("borderline, hu")
        << QStringList{"check",   "--seed", "42",      "--scenario", "401",
                       "--field", "41",     "--value", "703,12"}
        << "borderline\n"
           "„703,12” pontosan fél egységgel kisebb a helyes értéknél: a felet felfelé kell "
           "kerekíteni.\n"
           "Még 5 hiba ebben a feladatban, és a blokk elölről kezdődik.\n"
           "Kidolgozott megoldás: a kapacitás\n";
    // The counterpart of the row above: 703.125 lies exactly between 703.12 and 703.13, and the
    // upper one is right. The point is accepted although the language is Hungarian, as the comma
    // is in the first row.
    QTest::newRow("the half rounded up")
        << QStringList{"check",   "--seed", "42",      "--scenario", "401",
                       "--field", "41",     "--value", "703.13"}
        << "correct\n";
}

// The status is 0 for wrong answers too: the mark is in the output, and other statuses are kept
// for calls that could not be judged. The output is compared whole, so a changed word in a message
// must be changed in check_data as well.
void TestTool::check() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, output);
    const Run run = Tool(arguments);
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(run.err.isEmpty(), run.err.constData());
    QCOMPARE(QString::fromUtf8(run.out), output);
}

// The message column holds a part of the expected error, enough to tell the reasons apart. Status
// 2 is for arguments that are refused, 1 for a call whose arguments are well formed but whose
// answer cannot be judged.
void TestTool::checkRefuses_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");
    const QStringList base{"check", "--seed", "42", "--scenario", "1"};
    QTest::newRow("no field") << base + QStringList{"--value", "1"} << 2 << "--field is required";
    QTest::newRow("no value") << base + QStringList{"--field", "11"} << 2 << "--value is required";
    // Written out in full because base already carries a seed; the row for scenario 0 does the
    // same to replace the scenario.
    QTest::newRow("no seed") << QStringList{"check", "--scenario", "1", "--field",
                                            "11",    "--value",    "1"}
                             << 2 << "--seed is required";
    QTest::newRow("a tag of no field") << base + QStringList{"--field", "14", "--value", "1"} << 2
                                       << "--field needs the tag of an answer field";
    QTest::newRow("scenario 0") << QStringList{"check",   "--seed", "1",       "--scenario", "0",
                                               "--field", "11",     "--value", "1"}
                                << 2 << "--scenario needs a whole number from 1";
    QTest::newRow("another language")
        << base + QStringList{"--field", "11", "--value", "1", "--language", "de"} << 2
        << "--language is hu or en";
    // The count is of mistakes already made, and this task allows 6, so 5 is the highest that is
    // accepted.
    QTest::newRow("mistakes at the limit")
        << base + QStringList{"--field", "40", "--value", "1", "--mistakes", "6"} << 2
        << "--mistakes must be below the task's limit of 6";
    // The largest double is about 1.8e308, so 1e400 is written like a number but has no finite
    // value to compare. That is neither a wrong answer with status 0 nor a bad argument with
    // status 2.
    QTest::newRow("a number beyond a double")
        << base + QStringList{"--field", "41", "--value", "1e400"} << 1 << "too large";
}

void TestTool::checkRefuses() {
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, message);
    const Run run = Tool(arguments);
    QCOMPARE(run.exitCode, status);
    QVERIFY(run.out.isEmpty());
    QCOMPARE(run.err.count('\n'), 1);
    QVERIFY2(run.err.startsWith("kalvoren-tool check: ") && run.err.contains(message.toUtf8()),
             run.err.constData());
}

// The tests start processes and compare text, so an application object without a screen is enough.
QTEST_GUILESS_MAIN(TestTool)
#include "test_tool.moc"
