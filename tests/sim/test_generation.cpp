// SPDX-License-Identifier: GPL-3.0-or-later
// The scenario generation, the gap-acceptance simulation and the reference results,
// through scripted draws and hand-built scenarios.

#include "sim_fixtures.h"

#include "sim/answer_fields.h"
#include "sim/answer_rules.h"
#include "sim/cell_texts.h"
#include "sim/decimal_round.h"
#include "sim/generation.h"
#include "sim/random_source.h"

#include <QTest>

#include <string>

namespace {

// Looks a cell up by column first, then row. A cell that was never written gives the marker
// "<unset>", so a test can tell a missing cell from one with text and can also require that a cell
// stays unwritten.
QString At(const CellTable& cells, ScenarioTable grid, int col, int row) {
    const std::string* text = cells.find(grid, col, row);
    return text ? QString::fromStdString(*text) : QStringLiteral("<unset>");
}

// Joins the parts in the order given. That order matters because a scripted source hands the
// numbers out one after another: the class draw first, then 16 headway draws, then 6 minor-road
// draws for each attempt.
std::vector<int> Concat(std::initializer_list<std::vector<int>> parts) {
    std::vector<int> all;
    for (const auto& p : parts) {
        all.insert(all.end(), p.begin(), p.end());
    }
    return all;
}

} // namespace

// Qt Test runs each private slot as a test, and a slot whose name ends in _data supplies the rows
// for the slot of the same name without the suffix. The tests enter the simulation at three
// depths: single steps such as DrawArrivals or VehiclesInGap, SimulateGapAcceptance on hand-built
// times, and GenerateScenario on scripted draws. Each test builds its own scenario, so no state
// passes from one to another.
class TestGeneration : public QObject {
    Q_OBJECT

private slots:
    void gapTable_data();
    void gapTable();
    void cumulativeGapsGrowByLastFollowUp();
    void headwayExtremes_data();
    void headwayExtremes();
    void lastMainSlotEndsTheSearch();
    void workedExample();
    void attemptThatDoesNotFitIsReplaced();
    void gapAcceptanceTies_data();
    void gapAcceptanceTies();
    void tiesOfDrawnTimes_data();
    void tiesOfDrawnTimes();
    void fifthVehicleUnserved_data();
    void fifthVehicleUnserved();
    void exitAtMainArrival();
    void vehiclesInGap_data();
    void vehiclesInGap();
    void allLeaveBeforeFirstMainVehicle();
    void referenceValuesAreExact_data();
    void referenceValuesAreExact();
    void expectedAnswersTags();
    void fixedSeedIsReproducible();
};

// Each row lists six gaps: the first is the critical gap for the first vehicle entering a
// main-road gap, the others are the follow-up gaps of the vehicles behind it.
void TestGeneration::gapTable_data() {
    QTest::addColumn<int>("c");
    QTest::addColumn<QList<double>>("gaps");
    QTest::newRow("class 1") << 1 << QList<double>{4.0, 3.3, 2.8, 2.5, 2.3, 2.2};
    QTest::newRow("class 2") << 2 << QList<double>{4.5, 3.7, 3.2, 2.8, 2.6, 2.5};
    // 3.55, 3.15 and 2.75 lie on decimal ties and fall just below them: down, not up.
    QTest::newRow("class 3 ties") << 3 << QList<double>{5.0, 4.1, 3.5, 3.1, 2.9, 2.7};
    QTest::newRow("class 4") << 4 << QList<double>{5.5, 4.5, 3.9, 3.5, 3.2, 3.0};
    QTest::newRow("class 5") << 5 << QList<double>{6.0, 4.9, 4.3, 3.8, 3.5, 3.3};
}

void TestGeneration::gapTable() {
    QFETCH(int, c);
    QFETCH(QList<double>, gaps);
    Scenario s;
    SetScenarioClass(s, c);
    // CriticalGaps counts from 1 while the list in the row counts from 0, hence k - 1.
    for (int k = 1; k <= 6; ++k) {
        QCOMPARE(s.CriticalGaps[k], T(gaps[k - 1]));
    }
}

// CumulativeGaps[n] is the time n vehicles need to enter one after another, the sum of the first n
// gaps. There are only six gaps, so from the seventh vehicle on each one adds the sixth again: in
// class 1 that is 17.1 + 2.2 = 19.3, then 21.5.
void TestGeneration::cumulativeGapsGrowByLastFollowUp() {
    // The empty row 0 and the leading 0 of each row let the class and the vehicle count serve
    // directly as indexes.
    const double expected[6][9] = {{},
                                   {0, 4.0, 7.3, 10.1, 12.6, 14.9, 17.1, 19.3, 21.5},
                                   {0, 4.5, 8.2, 11.4, 14.2, 16.8, 19.3, 21.8, 24.3},
                                   {0, 5.0, 9.1, 12.6, 15.7, 18.6, 21.3, 24.0, 26.7},
                                   {0, 5.5, 10.0, 13.9, 17.4, 20.6, 23.6, 26.6, 29.6},
                                   {0, 6.0, 10.9, 15.2, 19.0, 22.5, 25.8, 29.1, 32.4}};
    for (int c = 1; c <= 5; ++c) {
        Scenario s;
        SetScenarioClass(s, c);
        QCOMPARE(s.CumulativeGaps[0], Tenths(0));
        for (int n = 1; n <= 8; ++n) {
            QCOMPARE(s.CumulativeGaps[n], T(expected[c][n]));
        }
        // Beyond the eight tabulated sums the rule itself is checked, from the first vehicle that
        // reuses the sixth gap up to the end of the range used here.
        for (int n = 7; n <= 20; ++n) {
            QCOMPARE(s.CumulativeGaps[n], s.CumulativeGaps[n - 1] + s.CriticalGaps[6]);
        }
        // Class 1 has the smallest gaps and so the tightest case: 17.1 + 14 * 2.2 = 47.9, just
        // above the bound.
        QVERIFY(s.CumulativeGaps[20] > T(47.8));
    }
}

// MainArrivals[17] is no arrival: the 16th can lie beyond its 200 s (25 s headways of class 5
// reach 400 s). It ends the search for the next main-road vehicle only because every
// minor-road arrival comes before it: at most six intervals of 16.9 s, 101.4 s.
void TestGeneration::lastMainSlotEndsTheSearch() {
    Scenario s;
    SetScenarioClass(s, 5);
    std::vector<int> draws(16, 99); // 2 s headways: the 16th main-road vehicle at 32 s
    // A minor-road draw counts tenths of a second above 2 s, so 149 gives 16.9 s. The offset is
    // drawn the same way as the five intervals, which makes the last arrival 6 * 16.9 = 101.4 s.
    draws.insert(draws.end(), 6, 149);
    ScriptedRandomSource random(draws);
    DrawArrivals(s, random);
    QCOMPARE(s.MainArrivals[16], T(32));
    QCOMPARE(s.MinorArrivals[5], T(101.4));
    QVERIFY(s.MinorArrivals[5] < s.MainArrivals[17]);
    // Every minor-road vehicle comes after the last main-road one: no attempt that fits.
    QVERIFY(!SimulateGapAcceptance(s));
}

void TestGeneration::headwayExtremes_data() {
    QTest::addColumn<int>("c");
    QTest::addColumn<int>("draw");
    QTest::addColumn<double>("headway");
    // The draw is one less than the r in the row name: 99 stands for r = 100 and gives the 2.0 s
    // minimum in both classes tried, while 0 stands for r = 1 and gives the longest headway, which
    // grows with the class.
    QTest::newRow("r=100 class 1") << 1 << 99 << 2.0;
    QTest::newRow("r=100 class 5") << 5 << 99 << 2.0;
    QTest::newRow("r=1 class 1") << 1 << 0 << 21.3;
    QTest::newRow("r=1 class 2") << 2 << 0 << 22.3;
    QTest::newRow("r=1 class 3") << 3 << 0 << 23.2;
    QTest::newRow("r=1 class 4") << 4 << 0 << 24.1;
    QTest::newRow("r=1 class 5") << 5 << 0 << 25.0;
}

void TestGeneration::headwayExtremes() {
    QFETCH(int, c);
    QFETCH(int, draw);
    QFETCH(double, headway);
    Scenario s;
    SetScenarioClass(s, c);
    // The same draw for all 16 headways makes the last arrival 16 times one headway, so an error
    // in a single sum would show. For class 5 that is 400 s, later than the 200 s in slot 17: the
    // array is not sorted across its last slot.
    std::vector<int> draws(16, draw);
    draws.insert(draws.end(), 6, 0);
    ScriptedRandomSource random(draws);
    DrawArrivals(s, random);
    QCOMPARE(s.MainHeadways[1], T(headway));
    QCOMPARE(s.MainArrivals[1], T(headway));
    QCOMPARE(s.MainArrivals[16], T(16 * headway));
    QCOMPARE(s.MainArrivals[17], T(200));
    // Minor draws of 0: offset 2.0, then 2.0 s intervals; the first shown arrival is 4.0.
    QCOMPARE(s.MinorArrivals[0], T(2));
    QCOMPARE(s.MinorArrivals[1], T(4));
    QCOMPARE(s.MinorArrivals[5], T(12));
    // An attempt uses exactly 22 draws, 16 for the main road and 6 for the minor road. The class
    // is set directly here and takes no draw. Scripted sequences elsewhere rely on this count.
    QCOMPARE(random.used(), std::size_t{22});
}

// Follows one class 2 scenario from the draws through simulation, statistics and expected answers
// to the texts in the grids, so that a change at any stage shows up against values that can be
// checked by hand.
void TestGeneration::workedExample() {
    Scenario s;
    ExpectedAnswerTable expected;
    ScriptedRandomSource random(Concat({{1}, WorkedExampleAttempt()}));
    // The return value is the number of attempts needed; 1 means that the first set of arrivals
    // served all five vehicles. The leading draw of 1 selects class 2.
    QCOMPARE(GenerateScenario(s, expected, random), 1);
    QCOMPARE(random.reseeds(), 1);
    QCOMPARE(s.ScenarioClass, 2);

    const double main[] = {0, 3.5, 9.0, 17.7, 21.1, 24.4, 40.6};
    for (int i = 1; i <= 6; ++i) {
        QCOMPARE(s.MainArrivals[i], T(main[i]));
    }
    QCOMPARE(s.MainArrivals[16], T(106.8));
    const double minor[] = {2.0, 10.1, 12.9, 16.1, 20.5, 32.4};
    for (int j = 0; j <= 5; ++j) {
        QCOMPARE(s.MinorArrivals[j], T(minor[j]));
    }

    // Vehicle 1 arrives at 10.1 with 7.6 s left before 17.7, enough for its 4.5 s. Vehicle 2
    // cannot follow, since 14.6 + 3.7 = 18.3 is past 17.7, and the next gaps of 3.4 and 3.3 s are
    // too short. It enters at 24.4, and vehicles 3 to 5 follow in the same gap after 4.5, 3.7 and
    // 3.2 s.
    const double entry[] = {0, 10.1, 24.4, 28.9, 32.6, 35.8};
    const double exit[] = {0, 14.6, 28.9, 32.6, 35.8, 38.6};
    const double wait[] = {0, 0, 11.5, 12.8, 12.1, 3.4};
    // The queue length is taken when a vehicle arrives and includes the vehicle itself if it has
    // to wait. At 32.4 vehicle 3 has already entered and vehicle 4 has not, so vehicle 5 counts 2.
    // A vehicle that enters on arrival counts 0.
    const int queue[] = {0, 0, 1, 2, 3, 2};
    for (int p = 1; p <= 5; ++p) {
        QCOMPARE(s.EntryTimes[p], T(entry[p]));
        QCOMPARE(s.ExitTimes[p], T(exit[p]));
        QCOMPARE(s.WaitTimes[p], T(wait[p]));
        QCOMPARE(int(s.QueueLengths[p]), queue[p]);
        // The answer tags run in blocks of five, one per vehicle: entry times at 20 to 24, waits
        // at 25 to 29, queue lengths at 30 to 34.
        QCOMPARE(expected[19 + p], entry[p]);
        QCOMPARE(expected[24 + p], wait[p]);
        QCOMPARE(expected[29 + p], double(queue[p]));
    }

    // Every statistic is the double nearest its exact value.
    QCOMPARE(s.LastGapRemainder, T(14.2));
    // Counts what each gap up to the last exit could take, not who actually used it: 5.5 s takes
    // 1, 8.7 s takes 2, the remainder of 14.2 s takes exactly 4, and the gaps of 3.5, 3.4 and 3.3
    // s take none.
    QCOMPARE(s.PossibleEntries, 7);
    QCOMPARE(s.MainMeanHeadway, 6.675);            // 106.8 / 16
    // The last arrival divided by five, so the 2.0 s offset before the first interval is part of
    // the mean.
    QCOMPARE(s.MinorMeanInterval, 6.48);           // 32.4 / 5
    QCOMPARE(s.MainFlow, 576000.0 / 1068);         // 3600 / 6.675
    QCOMPARE(s.MinorFlow, 180000.0 / 324);         // 3600 / 6.48
    QCOMPARE(s.Capacity, 252000.0 / 386);          // 7 * 3600 / 38.6
    QCOMPARE(s.MeanWait, 7.96);                    // 39.8 / 5
    QCOMPARE(s.MeanQueue, 1.6);                    // 8 / 5
    // Both deviations divide by n - 1. The squared differences of the waits from 7.96 add up to
    // 137.252, and a quarter of that is 34.313; for the queues it is 5.2 / 4 = 1.3.
    QCOMPARE(s.WaitDeviation, 5.857729935734491);  // sqrt(34.313), correctly rounded
    QCOMPARE(s.QueueDeviation, 1.140175425099138); // sqrt(1.3)
    // From the minor flow as exercise 3 shows it, 555.56: 555.56 * 38.6 / (7 * 3600) * 100.
    QCOMPARE(s.Saturation, 21444616.0 / 252000);

    QCOMPARE(expected[10], s.MainMeanHeadway);
    QCOMPARE(expected[11], s.MinorMeanInterval);
    QCOMPARE(expected[12], s.MainFlow);
    QCOMPARE(expected[13], s.MinorFlow);
    QCOMPARE(expected[35], s.MeanWait);
    QCOMPARE(expected[36], s.WaitDeviation);
    QCOMPARE(expected[37], s.MeanQueue);
    QCOMPARE(expected[38], s.QueueDeviation);
    QCOMPARE(expected[40], 7.0);
    QCOMPARE(expected[41], s.Capacity);
    QCOMPARE(expected[42], s.Saturation);

    CellTable cells;
    WriteScenarioCells(s, cells, '.');
    using G = ScenarioTable;
    // The mean headway appears with all three decimals, whereas the flows, deviations, capacity
    // and saturation below are rounded to two.
    QCOMPARE(At(cells, G::ReferenceResults, 0, 7), QStringLiteral("6.675"));
    QCOMPARE(At(cells, G::ReferenceResults, 0, 8), QStringLiteral("6.48"));
    QCOMPARE(At(cells, G::ReferenceResults, 0, 9), QStringLiteral("539.33"));
    QCOMPARE(At(cells, G::ReferenceResults, 0, 10), QStringLiteral("555.56"));
    QCOMPARE(At(cells, G::ReferenceResults, 1, 7), QStringLiteral("7.96"));
    QCOMPARE(At(cells, G::ReferenceResults, 1, 8), QStringLiteral("5.86"));
    QCOMPARE(At(cells, G::ReferenceResults, 2, 7), QStringLiteral("1.6"));
    QCOMPARE(At(cells, G::ReferenceResults, 2, 8), QStringLiteral("1.14"));
    QCOMPARE(At(cells, G::ReferenceResults, 3, 7), QStringLiteral("14.2"));
    QCOMPARE(At(cells, G::ReferenceResults, 3, 8), QStringLiteral("7"));
    QCOMPARE(At(cells, G::ReferenceResults, 3, 9), QStringLiteral("652.85"));
    // 85.0977... rounds to 85.10 and the trailing zero is dropped. The mean queue of 1.6 is
    // likewise shown without padding.
    QCOMPARE(At(cells, G::ReferenceResults, 3, 10), QStringLiteral("85.1"));
    QCOMPARE(At(cells, G::ReferenceResults, 1, 10), QStringLiteral("4.5"));
    QCOMPARE(At(cells, G::ReferenceResults, 2, 10), QStringLiteral("3.7"));
    // Row 9 of these two columns must stay unwritten, between the deviations in row 8 and the gaps
    // in row 10.
    QCOMPARE(At(cells, G::ReferenceResults, 1, 9), QStringLiteral("<unset>"));
    QCOMPARE(At(cells, G::ReferenceResults, 2, 9), QStringLiteral("<unset>"));
    // In the upper part of this grid the row is the vehicle number, and columns 0 to 2 hold entry
    // time, wait and queue length.
    QCOMPARE(At(cells, G::ReferenceResults, 0, 2), QStringLiteral("24.4"));
    QCOMPARE(At(cells, G::ReferenceResults, 2, 4), QStringLiteral("3"));
    QCOMPARE(At(cells, G::LastExitAndFlow, 0, 0), QStringLiteral("38.6"));
    QCOMPARE(At(cells, G::LastExitAndFlow, 1, 0), QStringLiteral("555.56"));
    // The arrival grids count rows from 0, so row 2 is main-road vehicle 3. Column 1 holds the
    // headway: 40.6 - 24.4 = 16.2 for vehicle 6 in row 5.
    QCOMPARE(At(cells, G::MainArrivals, 0, 2), QStringLiteral("17.7"));
    QCOMPARE(At(cells, G::MainArrivals, 1, 5), QStringLiteral("16.2"));
    // Row 4 is the fifth vehicle. The offset kept in MinorArrivals[0] has no row of its own here,
    // since row j - 1 shows arrival j.
    QCOMPARE(At(cells, G::MinorArrivals, 0, 4), QStringLiteral("32.4"));
    QCOMPARE(At(cells, G::Gaps, 5, 0), QStringLiteral("2.5"));
    QCOMPARE(At(cells, G::GapNumbers, 7, 0), QStringLiteral("8"));
    QCOMPARE(At(cells, G::CumulativeGaps, 7, 0), QStringLiteral("24.3"));

    CellTable comma;
    // The separator is a parameter of the cell writer, so the same scenario can be written for
    // either decimal convention without being generated again.
    WriteScenarioCells(s, comma, ',');
    QCOMPARE(At(comma, G::ReferenceResults, 3, 9), QStringLiteral("652,85"));
}

// When an attempt leaves a vehicle unserved, only the arrivals are drawn again. The class is drawn
// once and kept, so its gaps remain valid for the attempt that replaces the first.
void TestGeneration::attemptThatDoesNotFitIsReplaced() {
    // First attempt: every headway 2.0 s, shorter than any critical gap: nobody enters.
    std::vector<int> blocked(16, 99);
    // Draws of 5 give 2.5 s each, so the minor-road vehicles arrive between 5.0 and 15.0 s, well
    // before the last main-road vehicle at 32 s. The attempt fails because the gaps are too short,
    // not because the vehicles come too late.
    blocked.insert(blocked.end(), {5, 5, 5, 5, 5, 5});
    Scenario s;
    ExpectedAnswerTable expected;
    ScriptedRandomSource random(Concat({{1}, blocked, WorkedExampleAttempt()}));
    QCOMPARE(GenerateScenario(s, expected, random), 2);
    QCOMPARE(random.reseeds(), 1); // the attempts continue the stream
    // One class draw and two full attempts: a failing attempt also uses all 22 draws, which keeps
    // the second attempt aligned with its part of the script.
    QCOMPARE(random.used(), std::size_t{1 + 22 + 22});
    QCOMPARE(s.CriticalGaps[1], T(4.5));
    QCOMPARE(s.MinorArrivals[1], T(10.1));
    QCOMPARE(s.PossibleEntries, 7);

    // The gap cells come from the class, the arrival cells from the attempt that fits.
    CellTable cells;
    WriteScenarioCells(s, cells, '.');
    QCOMPARE(At(cells, ScenarioTable::Gaps, 0, 0), QStringLiteral("4.5"));
    QCOMPARE(At(cells, ScenarioTable::MainArrivals, 1, 0), QStringLiteral("3.5"));
}

// The acceptance rule includes equality: a vehicle may enter if its entry time plus the gap it
// needs is no later than the next main-road arrival. Each row puts one comparison exactly on that
// limit. All rows list five minor-road vehicles because the simulation has to serve five, but only
// vehicle p is compared.
void TestGeneration::gapAcceptanceTies_data() {
    // Class 4: critical gap 5.5, first follow-up 4.5.
    QTest::addColumn<QList<double>>("main");
    QTest::addColumn<QList<double>>("minor");
    QTest::addColumn<int>("p");
    QTest::addColumn<double>("entry");
    QTest::addColumn<double>("wait");
    QTest::addColumn<int>("queue");

    QTest::newRow("arrives as a main vehicle passes: enters behind it")
        << QList<double>{10, 30} << QList<double>{10, 40, 45, 50, 55} << 1 << 10.0 << 0.0 << 0;
    QTest::newRow("time left equals the critical gap: enters on arrival")
        << QList<double>{2, 15.5} << QList<double>{10, 40, 45, 50, 55} << 1 << 10.0 << 0.0 << 0;
    // At 5 only 4 s remain before the main-road vehicle at 9, so vehicle 1 waits. The gap from 9
    // to 14.5 is exactly 5.5.
    QTest::newRow("gap equals the critical gap: accepted")
        << QList<double>{2, 9, 14.5} << QList<double>{5, 40, 45, 50, 55} << 1 << 9.0 << 4.0 << 1;
    // Vehicle 1 occupies 10 to 15.5. Vehicle 2 does not wait, yet still needs only the follow-up
    // gap: 15.5 + 4.5 = 20 fits, while the full 5.5 would not.
    QTest::newRow("arrives at the leader's exit, follow-up ends at the main vehicle")
        << QList<double>{2, 20} << QList<double>{10, 15.5, 45, 50, 55} << 2 << 15.5 << 0.0 << 0;
    // Vehicle 1 waits from 5 and enters at 9, the moment vehicle 2 arrives. Vehicle 2 therefore
    // counts only itself and enters when its leader leaves at 14.5.
    QTest::newRow("vehicle that entered exactly on arrival is not queued")
        << QList<double>{2, 9, 30} << QList<double>{5, 9, 45, 50, 55} << 2 << 14.5 << 5.5 << 1;
    // Following would end at 15.5 + 4.5 = 20, after the main-road vehicle at 19. The gap from 19
    // to 23 is only 4 s, so vehicle 2 enters at 23 and has waited 12 s since 11.
    QTest::newRow("queued vehicle that cannot follow waits for a whole gap")
        << QList<double>{2, 19, 23, 40} << QList<double>{10, 11, 45, 50, 55} << 2 << 23.0 << 12.0
        << 1;
    // The same ties at times that are no binary fractions.
    QTest::newRow("time left equals the critical gap, 14.3 + 5.5 = 19.8")
        << QList<double>{2.1, 19.8} << QList<double>{14.3, 40, 45, 50, 55} << 1 << 14.3 << 0.0 << 0;
    QTest::newRow("follow-up ends at the main vehicle, 26.1 + 4.5 = 30.6")
        << QList<double>{2.1, 30.6} << QList<double>{20.6, 24.3, 45, 50, 55} << 2 << 26.1 << 1.8
        << 1;
}

void TestGeneration::gapAcceptanceTies() {
    QFETCH(QList<double>, main);
    QFETCH(QList<double>, minor);
    QFETCH(int, p);
    QFETCH(double, entry);
    QFETCH(double, wait);
    QFETCH(int, queue);
    Scenario s = Fixture(4, {main.begin(), main.end()}, {minor.begin(), minor.end()});
    QVERIFY(SimulateGapAcceptance(s));
    QCOMPARE(s.EntryTimes[p], T(entry));
    QCOMPARE(s.WaitTimes[p], T(wait));
    QCOMPARE(int(s.QueueLengths[p]), queue);
}

// Unlike the hand-built rows before, these times come out of the summation in the generation
// itself. In the first row the minor-road draws 99, 62 and 19 give 11.9, then 20.1 and 24.0, so
// vehicle 2 waits 26.1 - 24.0 = 2.1 s.
void TestGeneration::tiesOfDrawnTimes_data() {
    // Situations drawn as the generation draws them (headways and minor-road intervals
    // summed step by step), where a tie is decided on the times the grids show.
    QTest::addColumn<int>("c");
    QTest::addColumn<QList<double>>("headways");
    QTest::addColumn<QList<int>>("minorDraws"); // offset and five intervals, tenths above 2 s
    QTest::addColumn<int>("p");
    QTest::addColumn<double>("entry");
    QTest::addColumn<double>("wait");
    QTest::addColumn<int>("queue");

    // Class 5: vehicle 1 enters at 20.1 and leaves at 26.1; vehicle 2, queued behind it,
    // needs the follow-up gap 4.9, and 26.1 + 4.9 is the next main-road vehicle at 31.0.
    QTest::newRow("following accepted: 26.1 + 4.9 = 31")
        << 5 << QList<double>{5.0, 5.0, 5.0, 4.5, 11.5, 11.5, 11.5, 5.0,
                              5.0, 5.0, 5.0, 5.0, 5.0,  5.0,  5.0,  5.0}
        << QList<int>{99, 62, 19, 60, 60, 60} << 2 << 26.1 << 2.1 << 1;
    // Class 1: vehicle 1 arrives at 14.3 with the critical gap 4.0 and the next main-road
    // vehicle at 18.3.
    QTest::newRow("entry on arrival accepted: 14.3 + 4.0 = 18.3")
        << 1 << QList<double>{4.0,  5.0,  5.0,  4.3,  10.0, 10.0, 10.0, 10.0,
                              10.0, 10.0, 10.0, 10.0, 10.0, 10.0, 10.0, 10.0}
        << QList<int>{43, 60, 50, 50, 50, 50} << 1 << 14.3 << 0.0 << 0;
    // Class 2: vehicle 2 arrives at 32.0 exactly as main-road vehicle 7 passes (the sum of
    // seven headways), and enters behind it without waiting.
    QTest::newRow("arrival as a main-road vehicle passes: W = 0, Q = 0")
        << 2 << QList<double>{3.1, 4.7, 5.3, 2.9, 5.6, 3.7, 6.7, 8.1,
                              8.1, 8.1, 8.1, 8.1, 8.1, 8.1, 8.1, 8.1}
        << QList<int>{104, 63, 93, 60, 60, 60} << 2 << 32.0 << 0.0 << 0;
}

void TestGeneration::tiesOfDrawnTimes() {
    QFETCH(int, c);
    QFETCH(QList<double>, headways);
    QFETCH(QList<int>, minorDraws);
    QFETCH(int, p);
    QFETCH(double, entry);
    QFETCH(double, wait);
    QFETCH(int, queue);
    Scenario s;
    ExpectedAnswerTable expected;
    // The class draw is one less than the class. AttemptDraws is given the class as well, because
    // the same headway draw means a different headway in each class.
    ScriptedRandomSource random(Concat({{c - 1},
                                        AttemptDraws(c, {headways.begin(), headways.end()},
                                                     {minorDraws.begin(), minorDraws.end()})}));
    QCOMPARE(GenerateScenario(s, expected, random), 1); // the first attempt fits
    QCOMPARE(s.EntryTimes[p], T(entry));
    QCOMPARE(s.WaitTimes[p], T(wait));
    QCOMPARE(int(s.QueueLengths[p]), queue);
    QCOMPARE(expected[19 + p], entry);
    QCOMPARE(expected[24 + p], wait);
    QCOMPARE(expected[29 + p], double(queue));

    // What the student sees and types is what is expected.
    CellTable cells;
    WriteScenarioCells(s, cells, '.');
    // The default number format drops trailing zeros, so 32.0 becomes "32". The cell must show
    // this same text, and typing it back must count as correct.
    const QString entryText = QString::number(entry);
    QCOMPARE(At(cells, ScenarioTable::ReferenceResults, 0, p), entryText);
    QCOMPARE(CheckTypedAnswer(19 + p, entryText.toStdString(), expected[19 + p]),
             AnswerOutcome::Correct);
    QCOMPARE(CheckTypedAnswer(29 + p, std::to_string(queue), expected[29 + p]),
             AnswerOutcome::Correct);
}

// Two ways for an attempt to fail: no vehicle has a usable gap, or only the last one lacks it.
void TestGeneration::fifthVehicleUnserved_data() {
    QTest::addColumn<QList<double>>("main");
    QTest::addColumn<QList<double>>("minor");
    QList<double> dense;
    for (int i = 1; i <= 16; ++i) {
        dense.append(2.0 * i); // 2 s headways: no gap is ever accepted after 32 s
    }
    QList<double> early;
    for (int i = 1; i <= 16; ++i) {
        early.append(30 + 2.0 * (i - 1)); // one long first gap, then 2 s headways
    }
    QTest::newRow("arrives after the 16th main vehicle")
        << dense << QList<double>{40, 42, 44, 46, 48};
    // In class 1 the first four enter from 4 s on and are gone by 16.6 s. The fifth arrives at 32
    // as a main-road vehicle passes and sees only 2 s gaps, shorter than its 4.0 s.
    QTest::newRow("four served, the fifth finds no acceptable gap")
        << early << QList<double>{4, 5, 6, 7, 32};
}

void TestGeneration::fifthVehicleUnserved() {
    QFETCH(QList<double>, main);
    QFETCH(QList<double>, minor);
    Scenario s = Fixture(1, {main.begin(), main.end()}, {minor.begin(), minor.end()});
    // A false result reports that not all five vehicles could be served; this is what makes the
    // generation draw a new attempt.
    QVERIFY(!SimulateGapAcceptance(s));
}

void TestGeneration::exitAtMainArrival() {
    // Vehicle 5 leaves exactly as main vehicle 4 arrives: J = 4, X = 0 takes nobody,
    // and the gap closed by vehicle 4 counts whole.
    Scenario s = Fixture(4, {2, 20, 30, 35.5, 60}, {10, 11, 12, 13, 14});
    QVERIFY(SimulateGapAcceptance(s));
    // Vehicle 5 enters at 30 behind main-road vehicle 3 and needs the whole critical gap: 30 + 5.5
    // = 35.5.
    QCOMPARE(s.ExitTimes[5], T(35.5));
    ExpectedAnswerTable expected;
    // The derivation works from the exit times, so the simulation has to run first.
    // GenerateScenario does both; a hand-built scenario needs the two calls in this order.
    DeriveReferenceResults(s, expected);
    QCOMPARE(s.LastGapRemainder, Tenths(0));
    // Gaps 2, 18, 10 and 5.5 take 0, 4, 2 and 1 (10.0 and 5.5 exactly as cumulative gaps).
    QCOMPARE(s.PossibleEntries, 7);
    QCOMPARE(expected[40], 7.0);
    QCOMPARE(s.Capacity, 252000.0 / 355); // 7 * 3600 / 35.5
}

// The result is the largest n whose cumulative gap is not longer than the given gap, equality
// included.
void TestGeneration::vehiclesInGap_data() {
    QTest::addColumn<int>("c");
    QTest::addColumn<double>("gap");
    QTest::addColumn<int>("vehicles");
    QTest::newRow("shorter than the critical gap") << 4 << 5.4 << 0;
    QTest::newRow("exactly the critical gap") << 4 << 5.5 << 1;
    QTest::newRow("exactly three vehicles") << 4 << 13.9 << 3;
    QTest::newRow("just short of three") << 4 << 13.8 << 2;
    QTest::newRow("zero") << 1 << 0.0 << 0;
    QTest::newRow("class 2 exactly four") << 2 << 14.2 << 4;
    QTest::newRow("class 3 exactly seven, 24.0") << 3 << 24.0 << 7;
    QTest::newRow("longest class-1 gap") << 1 << 21.3 << 7;
    // The count must go on past the eight sums shown in the grid: 21.5 + 2 * 2.2 = 25.9 is exactly
    // ten vehicles.
    QTest::newRow("class 1 beyond the shown eight, 25.9") << 1 << 25.9 << 10;
    // 25.0 lies between the sums for five and six vehicles, 22.5 and 25.8.
    QTest::newRow("longest class-5 gap") << 5 << 25.0 << 5;
}

void TestGeneration::vehiclesInGap() {
    QFETCH(int, c);
    QFETCH(double, gap);
    QFETCH(int, vehicles);
    Scenario s;
    SetScenarioClass(s, c);
    QCOMPARE(VehiclesInGap(T(gap), s), vehicles);
}

void TestGeneration::allLeaveBeforeFirstMainVehicle() {
    // Class 1, first main headway 21.3 s, minor vehicles at 4, 6, 8, 10, 12: all five
    // leave before the first main vehicle. Only the period up to the exit counts.
    std::vector<int> draws{0, 0};
    // The two zeros before this are the class draw and the longest headway. The other 15 headways
    // only have to exist, as everything of interest happens before 21.3 s.
    draws.insert(draws.end(), 15, 50);
    draws.insert(draws.end(), 6, 0);
    Scenario s;
    ExpectedAnswerTable expected;
    ScriptedRandomSource random(draws);
    QCOMPARE(GenerateScenario(s, expected, random), 1);
    QCOMPARE(s.MainArrivals[1], T(21.3));
    QVERIFY(s.ExitTimes[5] < s.MainArrivals[1]);
    // Entering at 4, the five vehicles need the fifth cumulative gap of class 1: 4 + 14.9 = 18.9.
    QCOMPARE(s.ExitTimes[5], T(18.9));
    // With no main-road arrival before the last exit, the remainder is measured from time zero and
    // is the only gap that counts.
    QCOMPARE(s.LastGapRemainder, s.ExitTimes[5]);
    // 18.9 s takes 6 vehicles (cumulative gaps 17.1 and 19.3 around it).
    QCOMPARE(s.PossibleEntries, 6);
    QCOMPARE(s.Capacity, 216000.0 / 189); // 6 * 3600 / 18.9
}

// Numerators and denominators are whole numbers because times are counted in tenths: a main flow
// is 3600 * 16 * 10 over the last arrival in tenths, 576000 / 1217 for 121.7 s.
void TestGeneration::referenceValuesAreExact_data() {
    // Situations found in the draws of the program's own generator (the class draw, then
    // one attempt that fits). Each reference value is the double nearest num / den, and a
    // student's answer, rounded half up at the second decimal, comes out as given.
    QTest::addColumn<QList<int>>("draws");
    QTest::addColumn<int>("tag");
    QTest::addColumn<qint64>("num");
    QTest::addColumn<qint64>("den");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("outcome");

    // Last main-road arrival 121.7: mean headway 7.60625, flow 473.29498...
    const QList<int> main1217{2,  92, 12, 9,  45, 38, 12, 65, 51,  31, 17, 53,
                              34, 6,  89, 24, 19, 66, 50, 63, 103, 85, 60};
    QTest::newRow("mean headway 7.60625")
        << main1217 << 10 << qint64{1217} << qint64{160} << "7.60625"
        << "correct";
    QTest::newRow("main flow 473.29498...: 473.29")
        << main1217 << 12 << qint64{576000} << qint64{1217} << "473.29"
        << "correct";
    // Rounding in two steps would reach this answer, 473.29498... to 473.295 and then to 473.30,
    // so it has to be judged wrong.
    QTest::newRow("main flow 473.29498...: 473.30")
        << main1217 << 12 << qint64{576000} << qint64{1217} << "473.30"
        << "wrong";

    // Last minor-road arrival 25.6: flow exactly 703.125.
    const QList<int> minor256{0,  93, 25, 19, 62, 45, 30, 51, 49, 92, 98, 13,
                              61, 20, 27, 76, 79, 3,  11, 30, 17, 15, 60};
    QTest::newRow("minor flow 703.125: 703.13")
        << minor256 << 13 << qint64{180000} << qint64{256} << "703.13"
        << "correct";
    // The exact value lies halfway between two decimals. Half up gives 703.13, while 703.12 is the
    // other neighbour at the same distance and gets its own outcome instead of "wrong".
    QTest::newRow("minor flow 703.125: 703.12")
        << minor256 << 13 << qint64{180000} << qint64{256} << "703.12"
        << "borderline";
    QTest::newRow("minor mean interval 5.12")
        << minor256 << 11 << qint64{256} << qint64{50} << "5.12"
        << "correct";

    // 10 possible entries until 51.2 s: capacity exactly 703.125.
    const QList<int> capacity{0,  80, 65, 44, 15, 36, 23, 10, 8,  5,  98, 18,
                              16, 63, 94, 85, 15, 25, 70, 82, 50, 74, 0};
    QTest::newRow("capacity 703.125: 703.13")
        << capacity << 41 << qint64{360000} << qint64{512} << "703.13"
        << "correct";
    QTest::newRow("capacity 703.125: 703.12")
        << capacity << 41 << qint64{360000} << qint64{512} << "703.12"
        << "borderline";
    QTest::newRow("possible entries 10") << capacity << 40 << qint64{10} << qint64{1} << "10"
                                         << "correct";

    // Exercise 3 gives the minor flow as 459.18 (unrounded 459.1836...); with 7 entries
    // until 68.4 s the saturation is 459.18 * 68.4 / (7 * 3600) * 100 = 124.6345...,
    // while the unrounded flow would give 124.6353...
    const QList<int> shownFlow{2,  51, 33, 95, 71, 76, 41, 68, 56, 89, 23, 38,
                               70, 31, 42, 41, 56, 9,  26, 79, 75, 53, 30};
    QTest::newRow("saturation from the shown flow: 124.63")
        << shownFlow << 42 << qint64{45918} * 684 << qint64{36000} * 7 << "124.63"
        << "correct";
    // 124.64 is what results from calculating with the unrounded flow. The student only sees the
    // rounded one, so the reference has to start from that.
    QTest::newRow("saturation from the shown flow: 124.64")
        << shownFlow << 42 << qint64{45918} * 684 << qint64{36000} * 7 << "124.64"
        << "wrong";
}

void TestGeneration::referenceValuesAreExact() {
    QFETCH(QList<int>, draws);
    QFETCH(int, tag);
    QFETCH(qint64, num);
    QFETCH(qint64, den);
    QFETCH(QString, typed);
    QFETCH(QString, outcome);
    Scenario s;
    ExpectedAnswerTable expected;
    ScriptedRandomSource random({draws.begin(), draws.end()});
    QCOMPARE(GenerateScenario(s, expected, random), 1);
    // One class draw plus the 22 of a single attempt: the whole script is used up, which confirms
    // that the sequence was read as intended.
    QCOMPARE(random.used(), std::size_t{23});
    // Both whole numbers fit a double exactly, so this single division rounds only once and gives
    // the nearest double to the fraction.
    QCOMPARE(expected[tag], static_cast<double>(num) / static_cast<double>(den));

    const AnswerOutcome got = CheckTypedAnswer(tag, typed.toStdString(), expected[tag]);
    // The outcome becomes a word so that it can be compared with the text in the data row and a
    // failure prints something readable. Anything that is neither correct nor borderline counts as
    // wrong.
    const QString name = got == AnswerOutcome::Correct      ? QStringLiteral("correct")
                         : got == AnswerOutcome::Borderline ? QStringLiteral("borderline")
                                                            : QStringLiteral("wrong");
    QCOMPARE(name, outcome);
}

// Tags without a question must come out as 0 even if the table held other values before, so a
// table can be reused from one scenario to the next.
void TestGeneration::expectedAnswersTags() {
    Scenario s;
    ExpectedAnswerTable expected;
    expected.fill(99); // stale values of an earlier scenario
    ScriptedRandomSource random(Concat({{1}, WorkedExampleAttempt()}));
    GenerateScenario(s, expected, random);
    for (int tag = 10; tag <= 49; ++tag) {
        const bool answered =
            std::find(std::begin(AnswerTags), std::end(AnswerTags), tag) != std::end(AnswerTags);
        if (!answered) {
            QCOMPARE(expected[tag], 0.0);
        }
    }
    // The worked example compares the same number of tags: 10 to 13, 20 to 38 and 40 to 42, which
    // is 4 + 19 + 3. A new answer field changes this count.
    QCOMPARE(std::size(AnswerTags), std::size_t{26});
    // The tables check their bounds and keep their natural numbering: tag 50 is one past the last
    // tag, and headways start at vehicle 1, so index 0 is refused although other arrays here do
    // have an entry 0.
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, expected[50]);
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, s.MainHeadways[0]);
}

void TestGeneration::fixedSeedIsReproducible() {
    EngineRandomSource a(12345);
    EngineRandomSource b(12345);
    Scenario sa, sb;
    ExpectedAnswerTable ea, eb;
    // Two sources with the same seed are kept in step for 50 scenarios, so the comparison also
    // covers scenarios generated after others from the same source, not just the first.
    for (int k = 0; k < 50; ++k) {
        GenerateScenario(sa, ea, a);
        GenerateScenario(sb, eb, b);
        QVERIFY(sa == sb);
        QVERIFY(ea == eb);
    }
    EngineRandomSource c(12346);
    Scenario sc;
    ExpectedAnswerTable ec;
    GenerateScenario(sc, ec, c);
    // Source a has already produced 50 scenarios, so a fresh one is needed to get the first
    // scenario of this seed again. The comparison then sets first against first, and only the seed
    // differs.
    EngineRandomSource d(12345);
    GenerateScenario(sa, ea, d);
    QVERIFY(!(sa == sc));
}

// The tests need an event loop but no windows, so this main function creates a core application
// and can run without a display. The moc include after it is required because the Q_OBJECT class
// is defined in a source file instead of a header.
QTEST_GUILESS_MAIN(TestGeneration)
#include "test_generation.moc"
