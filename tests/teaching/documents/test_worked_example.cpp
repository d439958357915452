// SPDX-License-Identifier: GPL-3.0-or-later
// The working that the help documents and sheets print: exact rounding, the help's check of
// its numbers by the program's answer check, the help's situation as the model makes it, the
// method against the model over many generated situations, and the equal-time cases of the
// gap acceptance.

#include "teaching/documents/help_sources.h"
#include "teaching/documents/working.h"
#include "sim/answer_rules.h"
#include "sim/cell_texts.h"
#include "sim/generation.h"
#include "sim/random_source.h"

#include <QtTest>

#include <cmath>

using namespace HelpWork;

Q_DECLARE_METATYPE(AnswerOutcome)
Q_DECLARE_METATYPE(HelpWork::Entry)

namespace {

// Seconds written in the test, as the tenths the help and the model count in.
HelpWork::Tenths Tn(float seconds) {
    return std::llround(static_cast<double>(seconds) * 10);
}
::Tenths ModelTime(float seconds) {
    return ::Tenths(static_cast<std::int32_t>(Tn(seconds)));
}

// A scenario of class 4 (t_c 5.5, follow-ups 4.5, 3.9, 3.5, 3.2, 3.0) from its main-road
// arrivals (the rest of the 16 come 20 s apart) and its five minor-road arrivals.
Scenario Crafted(std::vector<float> main, std::vector<float> minor) {
    Scenario s;
    SetScenarioClass(s, 4);
    s.MainArrivals[0] = ::Tenths(0);
    for (int i = 1; i <= 16; ++i) {
        s.MainArrivals[i] = i <= static_cast<int>(main.size())
                                ? ModelTime(main[static_cast<std::size_t>(i - 1)])
                                : s.MainArrivals[i - 1] + ModelTime(20);
        s.MainHeadways[i] = s.MainArrivals[i] - s.MainArrivals[i - 1];
    }
    s.MainArrivals[17] = ModelTime(200);
    s.MinorArrivals[0] = ModelTime(1);
    for (int j = 1; j <= 5; ++j) {
        s.MinorArrivals[j] = ModelTime(minor[static_cast<std::size_t>(j - 1)]);
    }
    return s;
}

Working Worked(Scenario& s, ExpectedAnswerTable& expected) {
    if (!SimulateGapAcceptance(s)) {
        throw std::runtime_error("the crafted situation does not fit");
    }
    DeriveReferenceResults(s, expected);
    return WorkThrough(s, ShownText(s.MinorFlow, 2, '.'));
}

QString Join(const std::vector<std::string>& lines) {
    QStringList list;
    for (const std::string& line : lines) {
        list << QString::fromStdString(line);
    }
    return list.join(QLatin1Char('\n'));
}

} // namespace

class TestWorkedExample : public QObject {
    Q_OBJECT

private slots:
    void rounding_data() {
        QTest::addColumn<long long>("num");
        QTest::addColumn<long long>("den");
        QTest::addColumn<QString>("fixed");
        QTest::addColumn<QString>("cut");
        QTest::newRow("a half at the third decimal goes up") << 2345LL << 1000LL << "2.35"
                                                             << "2.34";
        QTest::newRow("below the half") << 2344LL << 1000LL << "2.34"
                                        << "2.34";
        QTest::newRow("an eighth") << 1LL << 8LL << "0.13"
                                   << "0.12";
        QTest::newRow("a third") << 1LL << 3LL << "0.33"
                                 << "0.33";
        QTest::newRow("two thirds") << 2LL << 3LL << "0.67"
                                    << "0.66";
        QTest::newRow("zero") << 0LL << 7LL << "0.00"
                              << "0.00";
        QTest::newRow("a flow") << 576000LL << 1068LL << "539.33"
                                << "539.32";
        QTest::newRow("up into the whole") << 19999LL << 2000LL << "10.00"
                                           << "9.99";
    }
    void rounding() {
        QFETCH(long long, num);
        QFETCH(long long, den);
        QFETCH(QString, fixed);
        QFETCH(QString, cut);
        QCOMPARE(QString::fromStdString(FormatFixed({num, den}, 2, '.')), fixed);
        QCOMPARE(QString::fromStdString(FormatCut({num, den}, 2, '.')), cut);
        QString comma = fixed;
        comma.replace(QLatin1Char('.'), QLatin1Char(','));
        QCOMPARE(QString::fromStdString(FormatFixed({num, den}, 2, ',')), comma);
    }

    void exactDecimals() {
        QCOMPARE(QString::fromStdString(FormatExact({1068, 160}, '.')), QStringLiteral("6.675"));
        QCOMPARE(QString::fromStdString(FormatExact({1, 32}, '.')), QStringLiteral("0.03125"));
        QCOMPARE(QString::fromStdString(FormatExact({324, 50}, ',')), QStringLiteral("6,48"));
        QCOMPARE(QString::fromStdString(FormatExact({40, 5}, '.')), QStringLiteral("8"));
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, FormatExact({1, 3}, '.'));
        QCOMPARE(QString::fromStdString(FormatTenths(90, ',')), QStringLiteral("9,0"));
        QCOMPARE(ParseHundredths("555.56"), 55556LL);
        QCOMPARE(ParseHundredths("600"), 60000LL);
        QCOMPARE(ParseHundredths("703,1"), 70310LL);
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, ParseHundredths("1.234"));
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, ParseHundredths("1e3"));
    }

    void squareRoots_data() {
        QTest::addColumn<long long>("num");
        QTest::addColumn<long long>("den");
        QTest::addColumn<QString>("rounded");
        QTest::newRow("a square") << 225LL << 100LL << "1.50";
        QTest::newRow("exactly on a half: 2.345^2") << 5499025LL << 1000000LL << "2.35";
        QTest::newRow("just below that half") << 5499024LL << 1000000LL << "2.34";
        QTest::newRow("waits of the example") << 34313LL << 1000LL << "5.86";
        QTest::newRow("queues of the example") << 13LL << 10LL << "1.14";
        QTest::newRow("zero") << 0LL << 4LL << "0.00";
    }
    void squareRoots() {
        QFETCH(long long, num);
        QFETCH(long long, den);
        QFETCH(QString, rounded);
        QCOMPARE(QString::fromStdString(FormatSqrtFixed({num, den}, 2, '.')), rounded);
    }

    void answerCheck_data() {
        QTest::addColumn<int>("tag");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("reference");
        QTest::addColumn<AnswerOutcome>("verdict");
        QTest::newRow("half up is right") << 35 << "2.35" << 2.345 << AnswerOutcome::Correct;
        QTest::newRow("half down is gold") << 35 << "2.34" << 2.345 << AnswerOutcome::Borderline;
        QTest::newRow("inside") << 35 << "2.3449" << 2.345 << AnswerOutcome::Correct;
        QTest::newRow("below") << 35 << "2.3399" << 2.345 << AnswerOutcome::Wrong;
        QTest::newRow("above") << 35 << "2.3501" << 2.345 << AnswerOutcome::Wrong;
        QTest::newRow("comma") << 35 << "2,35" << 2.345 << AnswerOutcome::Correct;
        QTest::newRow("zero, half above") << 41 << "0.005" << 0.0 << AnswerOutcome::Correct;
        QTest::newRow("zero, half below") << 41 << "-0.005" << 0.0 << AnswerOutcome::Borderline;
        QTest::newRow("tag 10 to five decimals")
            << 10 << "1.23457" << 1.234567 << AnswerOutcome::Correct;
        QTest::newRow("tag 10 to four decimals")
            << 10 << "1.2346" << 1.234567 << AnswerOutcome::Wrong;
        QTest::newRow("not a number") << 20 << "x" << 1.0 << AnswerOutcome::Wrong;
        QTest::newRow("136.05 for 136.045") << 41 << "136.05" << 136.045 << AnswerOutcome::Correct;
        QTest::newRow("1265.63 for 1265.625")
            << 12 << "1265.63" << 1265.625 << AnswerOutcome::Correct;
        QTest::newRow("1265.62 for 1265.625")
            << 12 << "1265.62" << 1265.625 << AnswerOutcome::Borderline;
    }
    void answerCheck() {
        QFETCH(int, tag);
        QFETCH(QString, typed);
        QFETCH(double, reference);
        QFETCH(AnswerOutcome, verdict);
        QCOMPARE(CheckTypedAnswer(tag, typed.toStdString(), reference), verdict);
    }

    // The help's own check of its numbers is the program's answer check: the text the help
    // tells the student to type is accepted exactly when the program marks it correct, at
    // every magnitude (a half at the third decimal rounded up is right above 32 as well)
    // and to the decimals of the field (five for tag 10).
    void helpCheckIsTheProgramsOwn_data() {
        QTest::addColumn<int>("tag");
        QTest::addColumn<long long>("num");
        QTest::addColumn<long long>("den");
        QTest::addColumn<double>("reference");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("capacity 136.045") << 41 << 27209LL << 200LL << 136.045 << "136.05" << true;
        QTest::newRow("main flow 1265.625")
            << 12 << 10125LL << 8LL << 1265.625 << "1265.63" << true;
        QTest::newRow("saturation 87.125") << 42 << 697LL << 8LL << 87.125 << "87.13" << true;
        QTest::newRow("rounded down is gold")
            << 12 << 126562LL << 100LL << 1265.625 << "1265.62" << false;
        QTest::newRow("a hundredth off") << 41 << 13606LL << 100LL << 136.045 << "136.06" << false;
        QTest::newRow("tag 10 within five decimals")
            << 10 << 12345LL << 10000LL << 1.234504 << "1.2345" << true;
        QTest::newRow("tag 10 beyond five decimals")
            << 10 << 12345LL << 10000LL << 1.23456 << "1.2345" << false;
    }
    void helpCheckIsTheProgramsOwn() {
        QFETCH(int, tag);
        QFETCH(long long, num);
        QFETCH(long long, den);
        QFETCH(double, reference);
        QFETCH(QString, typed);
        QFETCH(bool, accepted);
        Working w;
        (tag == 10   ? w.mainMean
         : tag == 12 ? w.mainFlow
         : tag == 41 ? w.capacity
                     : w.saturation) = Ratio{num, den};
        QCOMPARE(QString::fromStdString(TypedAnswer(w, tag)), typed);
        ExpectedAnswerTable expected;
        expected.fill(0);
        expected[tag] = reference;
        const std::string prefix = "tag " + std::to_string(tag) + ":";
        bool rejected = false;
        for (const std::string& fault : CompareWithModel(w, Scenario{}, expected)) {
            rejected = rejected || fault.starts_with(prefix);
        }
        QCOMPARE(!rejected, accepted);
        QCOMPARE(CheckTypedAnswer(tag, typed.toStdString(), reference) == AnswerOutcome::Correct,
                 accepted);
    }

    // The draws in situation.txt make the situation the help describes, and the model
    // accepts every answer the help tells the student to type.
    void helpSituationIsTheModelsOwn() {
        const HelpArt::Situation example = HelpArt::HelpExampleSituation();
        const Working& w = example.working;
        QCOMPARE(w.scenarioClass, 2);
        QCOMPARE(w.gap[1], 45LL);
        const HelpWork::Tenths entries[] = {101, 244, 289, 326, 358};
        const Entry kinds[] = {Entry::OnArrival, Entry::LaterGap, Entry::Following,
                               Entry::Following, Entry::Following};
        for (int p = 1; p <= 5; ++p) {
            QCOMPARE(w.vehicles[p].entryTime, entries[p - 1]);
            QCOMPARE(w.vehicles[p].entry, kinds[p - 1]);
        }
        // Vehicle 2 is queued, cannot follow, and waits through two short gaps.
        QVERIFY(w.vehicles[2].queued);
        QCOMPARE(w.vehicles[2].laterGaps.size(), std::size_t(3));
        // The rest of the last gap is exactly four vehicles' cumulative gap.
        QCOMPARE(w.rest, w.cumulative[4]);
        QCOMPARE(w.counts.front().vehicles, 4);
        for (int tag : AnswerTags) {
            QCOMPARE(CheckTypedAnswer(tag, TypedAnswer(w, tag), example.expected[tag]),
                     AnswerOutcome::Correct);
        }
    }

    // The method the help teaches gives the model's values in the generated situations:
    // the same times, ties included (the model decides them exactly, as the help teaches),
    // and every answer the help tells the student to type is marked correct.
    void methodAgreesWithTheModel() {
        EngineRandomSource random(20240601);
        const int count = 3000;
        int tied = 0;
        for (int k = 1; k <= count; ++k) {
            Scenario s;
            ExpectedAnswerTable expected;
            GenerateScenario(s, expected, random);
            CellTable cells;
            WriteScenarioCells(s, cells, '.');
            const std::string* flow = cells.find(ScenarioTable::LastExitAndFlow, 1, 0);
            QVERIFY(flow);
            const Working w = WorkThrough(s, *flow);
            tied += w.ties > 0;
            const std::vector<std::string> faults = CompareTimesWithModel(w, s);
            QVERIFY2(faults.empty(),
                     qPrintable(QStringLiteral("situation %1:\n").arg(k) + Join(faults)));
            for (int tag : AnswerTags) {
                QVERIFY2(CheckTypedAnswer(tag, TypedAnswer(w, tag), expected[tag]) ==
                             AnswerOutcome::Correct,
                         qPrintable(QStringLiteral("situation %1, tag %2: %3 for %4")
                                        .arg(k)
                                        .arg(tag)
                                        .arg(QString::fromStdString(TypedAnswer(w, tag)))
                                        .arg(expected[tag], 0, 'g', 17)));
            }
        }
        // The ties are really met on the way.
        QVERIFY2(tied > 0, qPrintable(QString::number(tied)));
    }

    void equalTimes_data() {
        QTest::addColumn<std::vector<float>>("main");
        QTest::addColumn<std::vector<float>>("minor");
        QTest::addColumn<int>("vehicle");
        QTest::addColumn<Entry>("entry");
        QTest::addColumn<float>("entryTime");
        QTest::addColumn<int>("queue");
        // Arriving just as a main-road vehicle passes: it enters behind it, without waiting.
        QTest::newRow("arrival with a main-road vehicle")
            << std::vector<float>{5.0f, 20.0f} << std::vector<float>{5.0f, 30, 50, 70, 90} << 1
            << Entry::LaterGap << 5.0f << 0;
        // The rest of the gap exactly the critical gap.
        QTest::newRow("rest exactly t_c")
            << std::vector<float>{10.0f} << std::vector<float>{4.5f, 30, 50, 70, 90} << 1
            << Entry::OnArrival << 4.5f << 0;
        // A follow-up that ends exactly as the main-road vehicle comes.
        QTest::newRow("follow-up ends exactly")
            << std::vector<float>{12.0f} << std::vector<float>{2.0f, 3.0f, 50, 70, 90} << 2
            << Entry::Following << 7.5f << 1;
        // Arriving exactly when the vehicle in front can be followed counts as queued.
        QTest::newRow("arrival exactly at the release")
            << std::vector<float>{20.0f} << std::vector<float>{1.0f, 6.5f, 50, 70, 90} << 2
            << Entry::Following << 6.5f << 0;
        // A whole gap exactly the critical gap is accepted.
        QTest::newRow("gap exactly t_c")
            << std::vector<float>{2.0f, 3.0f, 8.5f} << std::vector<float>{2.5f, 50, 60, 70, 90} << 1
            << Entry::LaterGap << 3.0f << 1;
        // A vehicle entering exactly at the next one's arrival is not in its queue.
        QTest::newRow("entry at the next arrival")
            << std::vector<float>{2.0f, 3.0f, 8.5f, 10.0f, 30.0f}
            << std::vector<float>{2.5f, 3.0f, 50, 70, 90} << 2 << Entry::LaterGap << 10.0f << 1;
    }
    void equalTimes() {
        QFETCH(std::vector<float>, main);
        QFETCH(std::vector<float>, minor);
        QFETCH(int, vehicle);
        QFETCH(Entry, entry);
        QFETCH(float, entryTime);
        QFETCH(int, queue);
        Scenario s = Crafted(main, minor);
        ExpectedAnswerTable expected;
        const Working w = Worked(s, expected);
        QVERIFY2(CompareTimesWithModel(w, s).empty(),
                 qPrintable(Join(CompareTimesWithModel(w, s))));
        const VehicleWorking& v = w.vehicles[vehicle];
        QCOMPARE(v.entry, entry);
        QCOMPARE(v.entryTime, Tn(entryTime));
        QCOMPARE(v.queue, queue);
    }

    void countsOfTheGaps() {
        // The period ends exactly with main-road vehicle 6: the rest is 0 and counts none,
        // and the gap that vehicle closes counts whole.
        Scenario s = Crafted({5.0f, 14.5f}, {1.0f, 20, 40, 60, 89});
        ExpectedAnswerTable expected;
        const Working w = Worked(s, expected);
        QVERIFY(CompareTimesWithModel(w, s).empty());
        QCOMPARE(w.period, Tn(94.5f));
        QCOMPARE(w.lastMain, 6);
        QCOMPARE(w.rest, 0LL);
        QCOMPARE(w.counts.front().vehicles, 0);
        QCOMPARE(w.counts.back().closingVehicle, 6);
        QCOMPARE(w.counts.back().length, Tn(20.0f));
        QCOMPARE(w.entries, s.PossibleEntries);
        for (int tag : AnswerTags) {
            QCOMPARE(CheckTypedAnswer(tag, TypedAnswer(w, tag), expected[tag]),
                     AnswerOutcome::Correct);
        }
    }
};

QTEST_GUILESS_MAIN(TestWorkedExample)
#include "test_worked_example.moc"
