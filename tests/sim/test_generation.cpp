// The scenario generation, the gap-acceptance simulation and the reference results,
// through scripted draws and hand-built scenarios.

#include "sim_fixtures.h"

#include "sim/cell_texts.h"
#include "sim/decimal_round.h"
#include "sim/generation.h"
#include "sim/random_source.h"

#include <QTest>

#include <string>

namespace {

QString At(const CellTable& cells, ScenarioGrid grid, int col, int row) {
    const std::string* text = cells.Find(grid, col, row);
    return text ? QString::fromStdString(*text) : QStringLiteral("<unset>");
}

std::vector<int> Concat(std::initializer_list<std::vector<int>> parts) {
    std::vector<int> all;
    for (const auto& p : parts) {
        all.insert(all.end(), p.begin(), p.end());
    }
    return all;
}

} // namespace

class TestGeneration : public QObject {
    Q_OBJECT

private slots:
    void gapTable_data();
    void gapTable();
    void cumulativeGapsGrowByLastFollowUp();
    void headwayExtremes_data();
    void headwayExtremes();
    void workedExample();
    void attemptThatDoesNotFitIsReplaced();
    void gapAcceptanceTies_data();
    void gapAcceptanceTies();
    void fifthVehicleUnserved_data();
    void fifthVehicleUnserved();
    void exitAtMainArrival();
    void vehiclesInGap_data();
    void vehiclesInGap();
    void vehiclesInGapFollowsTheRoundingRule();
    void allLeaveBeforeFirstMainVehicle();
    void expectedAnswersTags();
    void fixedSeedIsReproducible();
};

void TestGeneration::gapTable_data() {
    QTest::addColumn<int>("c");
    QTest::addColumn<QList<float>>("gaps");
    QTest::newRow("class 1") << 1 << QList<float>{4.0f, 3.3f, 2.8f, 2.5f, 2.3f, 2.2f};
    QTest::newRow("class 2") << 2 << QList<float>{4.5f, 3.7f, 3.2f, 2.8f, 2.6f, 2.5f};
    // 3.55, 3.15 and 2.75 lie on decimal ties and fall just below them: down, not up.
    QTest::newRow("class 3 ties") << 3 << QList<float>{5.0f, 4.1f, 3.5f, 3.1f, 2.9f, 2.7f};
    QTest::newRow("class 4") << 4 << QList<float>{5.5f, 4.5f, 3.9f, 3.5f, 3.2f, 3.0f};
    QTest::newRow("class 5") << 5 << QList<float>{6.0f, 4.9f, 4.3f, 3.8f, 3.5f, 3.3f};
}

void TestGeneration::gapTable() {
    QFETCH(int, c);
    QFETCH(QList<float>, gaps);
    Scenario s;
    SetScenarioClass(s, c);
    for (int k = 1; k <= 6; ++k) {
        QCOMPARE(s.CriticalGaps[k], gaps[k - 1]);
    }
}

void TestGeneration::cumulativeGapsGrowByLastFollowUp() {
    const float expected[6][9] = {{},
                                  {0, 4.0f, 7.3f, 10.1f, 12.6f, 14.9f, 17.1f, 19.3f, 21.5f},
                                  {0, 4.5f, 8.2f, 11.4f, 14.2f, 16.8f, 19.3f, 21.8f, 24.3f},
                                  {0, 5.0f, 9.1f, 12.6f, 15.7f, 18.6f, 21.3f, 24.0f, 26.7f},
                                  {0, 5.5f, 10.0f, 13.9f, 17.4f, 20.6f, 23.6f, 26.6f, 29.6f},
                                  {0, 6.0f, 10.9f, 15.2f, 19.0f, 22.5f, 25.8f, 29.1f, 32.4f}};
    for (int c = 1; c <= 5; ++c) {
        Scenario s;
        SetScenarioClass(s, c);
        for (int n = 1; n <= 8; ++n) {
            // The stored sums carry float noise; at one decimal they are the table.
            QCOMPARE(DecimalRound(s.CumulativeGaps[n], 1), DecimalRound(expected[c][n], 1));
        }
        for (int n = 7; n <= 20; ++n) {
            QCOMPARE(s.CumulativeGaps[n],
                     static_cast<float>(static_cast<long double>(s.CumulativeGaps[n - 1]) +
                                        s.CriticalGaps[6]));
        }
        QVERIFY(s.CumulativeGaps[20] > 47.8f);
    }
}

void TestGeneration::headwayExtremes_data() {
    QTest::addColumn<int>("c");
    QTest::addColumn<int>("draw");
    QTest::addColumn<double>("headway");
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
    std::vector<int> draws(16, draw);
    draws.insert(draws.end(), 6, 0);
    ScriptedRandomSource random(draws);
    DrawArrivals(s, random);
    QCOMPARE(s.MainHeadways[1], static_cast<float>(headway));
    QCOMPARE(s.MainArrivals[1], static_cast<float>(headway));
    QCOMPARE(s.MainArrivals[17], 200.0f);
    // Minor draws of 0: offset 2.0, then 2.0 s intervals; the first shown arrival is 4.0.
    QCOMPARE(s.MinorArrivals[0], 2.0f);
    QCOMPARE(s.MinorArrivals[1], 4.0f);
    QCOMPARE(s.MinorArrivals[5], 12.0f);
    QCOMPARE(random.Used(), std::size_t{22});
}

void TestGeneration::workedExample() {
    Scenario s;
    ExpectedAnswerTable expected;
    ScriptedRandomSource random(Concat({{1}, WorkedExampleAttempt()}));
    QCOMPARE(GenerateScenario(s, expected, random), 1);
    QCOMPARE(random.Reseeds(), 1);
    QCOMPARE(s.ScenarioClass, 2);

    const float main[] = {0, 3.5f, 9.0f, 17.7f, 21.1f, 24.4f, 40.6f};
    for (int i = 1; i <= 6; ++i) {
        QCOMPARE(DecimalRound(s.MainArrivals[i], 1), DecimalRound(main[i], 1));
    }
    QCOMPARE(DecimalRound(s.MainArrivals[16], 1), 106.8);
    const float minor[] = {2.0f, 10.1f, 12.9f, 16.1f, 20.5f, 32.4f};
    for (int j = 0; j <= 5; ++j) {
        QCOMPARE(s.MinorArrivals[j], minor[j]);
    }

    const double entry[] = {0, 10.1, 24.4, 28.9, 32.6, 35.8};
    const double exit[] = {0, 14.6, 28.9, 32.6, 35.8, 38.6};
    const double wait[] = {0, 0, 11.5, 12.8, 12.1, 3.4};
    const int queue[] = {0, 0, 1, 2, 3, 2};
    for (int p = 1; p <= 5; ++p) {
        QCOMPARE(DecimalRound(s.EntryTimes[p], 4), entry[p]);
        QCOMPARE(DecimalRound(s.ExitTimes[p], 4), exit[p]);
        QCOMPARE(DecimalRound(s.WaitTimes[p], 4), wait[p]);
        QCOMPARE(int(s.QueueLengths[p]), queue[p]);
        QCOMPARE(expected[19 + p], entry[p]);
        QCOMPARE(expected[24 + p], wait[p]);
        QCOMPARE(expected[29 + p], double(queue[p]));
    }

    QCOMPARE(DecimalRound(s.LastGapRemainder, 4), 14.2);
    QCOMPARE(s.PossibleEntries, 7);
    QCOMPARE(s.MeanQueue, 1.6f);
    QVERIFY(std::fabs(s.MeanWait - 7.96f) < 1e-5f);
    QVERIFY(std::fabs(s.WaitDeviation - 5.8577) < 1e-4);
    QVERIFY(std::fabs(s.QueueDeviation - 1.1402) < 1e-4);
    QVERIFY(std::fabs(s.Capacity - 7 * 3600 / 38.6) < 1e-3);
    QVERIFY(s.MainMeanHeadway != 6.675); // float noise of the sixteen-step sum
    QVERIFY(std::fabs(s.MainMeanHeadway - 6.675) < 1e-5);
    QVERIFY(std::fabs(s.MinorMeanInterval - 6.48) < 1e-6);

    QCOMPARE(expected[10], s.MainMeanHeadway);
    QCOMPARE(expected[11], s.MinorMeanInterval);
    QCOMPARE(expected[12], s.MainFlow);
    QCOMPARE(expected[13], s.MinorFlow);
    QCOMPARE(expected[35], double(s.MeanWait));
    QCOMPARE(expected[36], s.WaitDeviation);
    QCOMPARE(expected[37], double(s.MeanQueue));
    QCOMPARE(expected[38], s.QueueDeviation);
    QCOMPARE(expected[40], 7.0);
    QCOMPARE(expected[41], s.Capacity);
    QCOMPARE(expected[42], s.Saturation);

    CellTable cells;
    WriteScenarioCells(s, cells, '.');
    using G = ScenarioGrid;
    QCOMPARE(At(cells, G::CheckGrid, 0, 7), QStringLiteral("6.675"));
    QCOMPARE(At(cells, G::CheckGrid, 0, 8), QStringLiteral("6.48"));
    QCOMPARE(At(cells, G::CheckGrid, 0, 9), QStringLiteral("539.33"));
    QCOMPARE(At(cells, G::CheckGrid, 0, 10), QStringLiteral("555.56"));
    QCOMPARE(At(cells, G::CheckGrid, 1, 7), QStringLiteral("7.96"));
    QCOMPARE(At(cells, G::CheckGrid, 1, 8), QStringLiteral("5.86"));
    QCOMPARE(At(cells, G::CheckGrid, 2, 7), QStringLiteral("1.6"));
    QCOMPARE(At(cells, G::CheckGrid, 2, 8), QStringLiteral("1.14"));
    QCOMPARE(At(cells, G::CheckGrid, 3, 7), QStringLiteral("14.2"));
    QCOMPARE(At(cells, G::CheckGrid, 3, 8), QStringLiteral("7"));
    QCOMPARE(At(cells, G::CheckGrid, 3, 9), QStringLiteral("652.85"));
    QCOMPARE(At(cells, G::CheckGrid, 3, 10), QStringLiteral("85.1"));
    QCOMPARE(At(cells, G::CheckGrid, 1, 10), QStringLiteral("4.5"));
    QCOMPARE(At(cells, G::CheckGrid, 2, 10), QStringLiteral("3.7"));
    QCOMPARE(At(cells, G::CheckGrid, 1, 9), QStringLiteral("<unset>"));
    QCOMPARE(At(cells, G::CheckGrid, 2, 9), QStringLiteral("<unset>"));
    QCOMPARE(At(cells, G::CheckGrid, 0, 2), QStringLiteral("24.4"));
    QCOMPARE(At(cells, G::CheckGrid, 2, 4), QStringLiteral("3"));
    QCOMPARE(At(cells, G::Feladat3Felirat3Grid, 0, 0), QStringLiteral("38.6"));
    QCOMPARE(At(cells, G::Feladat3Felirat3Grid, 1, 0), QStringLiteral("555.56"));
    QCOMPARE(At(cells, G::FoiranyAdatokGrid, 0, 2), QStringLiteral("17.7"));
    QCOMPARE(At(cells, G::FoiranyAdatokGrid, 1, 5), QStringLiteral("16.2"));
    QCOMPARE(At(cells, G::MellekAdatokGrid, 0, 4), QStringLiteral("32.4"));
    QCOMPARE(At(cells, G::HataridokozGrid, 5, 0), QStringLiteral("2.5"));
    QCOMPARE(At(cells, G::Feladat3Felirat5Grid, 7, 0), QStringLiteral("8"));
    QCOMPARE(At(cells, G::Feladat3Felirat6Grid, 7, 0), QStringLiteral("24.3"));

    CellTable comma;
    WriteScenarioCells(s, comma, ',');
    QCOMPARE(At(comma, G::CheckGrid, 3, 9), QStringLiteral("652,85"));
}

void TestGeneration::attemptThatDoesNotFitIsReplaced() {
    // First attempt: every headway 2.0 s, shorter than any critical gap: nobody enters.
    std::vector<int> blocked(16, 99);
    blocked.insert(blocked.end(), {5, 5, 5, 5, 5, 5});
    Scenario s;
    ExpectedAnswerTable expected;
    ScriptedRandomSource random(Concat({{1}, blocked, WorkedExampleAttempt()}));
    QCOMPARE(GenerateScenario(s, expected, random), 2);
    QCOMPARE(random.Reseeds(), 1); // the attempts continue the stream
    QCOMPARE(random.Used(), std::size_t{1 + 22 + 22});
    QCOMPARE(s.CriticalGaps[1], 4.5f);
    QCOMPARE(s.MinorArrivals[1], 10.1f);
    QCOMPARE(s.PossibleEntries, 7);

    // The gap cells come from the class, the arrival cells from the attempt that fits.
    CellTable cells;
    WriteScenarioCells(s, cells, '.');
    QCOMPARE(At(cells, ScenarioGrid::HataridokozGrid, 0, 0), QStringLiteral("4.5"));
    QCOMPARE(At(cells, ScenarioGrid::FoiranyAdatokGrid, 1, 0), QStringLiteral("3.5"));
}

void TestGeneration::gapAcceptanceTies_data() {
    // Class 4: critical gap 5.5, first follow-up 4.5, both exact in binary, so the
    // ties below are exact.
    QTest::addColumn<QList<float>>("main");
    QTest::addColumn<QList<float>>("minor");
    QTest::addColumn<int>("p");
    QTest::addColumn<float>("entry");
    QTest::addColumn<float>("wait");
    QTest::addColumn<int>("queue");

    QTest::newRow("arrives as a main vehicle passes: enters behind it")
        << QList<float>{10, 30} << QList<float>{10, 40, 45, 50, 55} << 1 << 10.0f << 0.0f << 0;
    QTest::newRow("time left equals the critical gap: enters on arrival")
        << QList<float>{2, 15.5f} << QList<float>{10, 40, 45, 50, 55} << 1 << 10.0f << 0.0f << 0;
    QTest::newRow("gap equals the critical gap: accepted")
        << QList<float>{2, 9, 14.5f} << QList<float>{5, 40, 45, 50, 55} << 1 << 9.0f << 4.0f << 1;
    QTest::newRow("arrives at the leader's exit, follow-up ends at the main vehicle")
        << QList<float>{2, 20} << QList<float>{10, 15.5f, 45, 50, 55} << 2 << 15.5f << 0.0f << 0;
    QTest::newRow("vehicle that entered exactly on arrival is not queued")
        << QList<float>{2, 9, 30} << QList<float>{5, 9, 45, 50, 55} << 2 << 14.5f << 5.5f << 1;
    QTest::newRow("queued vehicle that cannot follow waits for a whole gap")
        << QList<float>{2, 19, 23, 40} << QList<float>{10, 11, 45, 50, 55} << 2 << 23.0f << 12.0f
        << 1;
}

void TestGeneration::gapAcceptanceTies() {
    QFETCH(QList<float>, main);
    QFETCH(QList<float>, minor);
    QFETCH(int, p);
    QFETCH(float, entry);
    QFETCH(float, wait);
    QFETCH(int, queue);
    Scenario s = Fixture(4, {main.begin(), main.end()}, {minor.begin(), minor.end()});
    QVERIFY(SimulateGapAcceptance(s));
    QCOMPARE(s.EntryTimes[p], entry);
    QCOMPARE(s.WaitTimes[p], wait);
    QCOMPARE(int(s.QueueLengths[p]), queue);
}

void TestGeneration::fifthVehicleUnserved_data() {
    QTest::addColumn<QList<float>>("main");
    QTest::addColumn<QList<float>>("minor");
    QList<float> dense;
    for (int i = 1; i <= 16; ++i) {
        dense.append(2.0f * i); // 2 s headways: no gap is ever accepted after 32 s
    }
    QList<float> early;
    for (int i = 1; i <= 16; ++i) {
        early.append(30 + 2.0f * (i - 1)); // one long first gap, then 2 s headways
    }
    QTest::newRow("arrives after the 16th main vehicle")
        << dense << QList<float>{40, 42, 44, 46, 48};
    QTest::newRow("four served, the fifth finds no acceptable gap")
        << early << QList<float>{4, 5, 6, 7, 32};
}

void TestGeneration::fifthVehicleUnserved() {
    QFETCH(QList<float>, main);
    QFETCH(QList<float>, minor);
    Scenario s = Fixture(1, {main.begin(), main.end()}, {minor.begin(), minor.end()});
    QVERIFY(!SimulateGapAcceptance(s));
}

void TestGeneration::exitAtMainArrival() {
    // Vehicle 5 leaves exactly as main vehicle 4 arrives: J = 4, X = 0 takes nobody,
    // and the gap closed by vehicle 4 counts whole.
    Scenario s = Fixture(4, {2, 20, 30, 35.5f, 60}, {10, 11, 12, 13, 14});
    QVERIFY(SimulateGapAcceptance(s));
    QCOMPARE(s.ExitTimes[5], 35.5f);
    ExpectedAnswerTable expected;
    DeriveReferenceResults(s, expected);
    QCOMPARE(s.LastGapRemainder, 0.0f);
    // Gaps 2, 18, 10 and 5.5 take 0, 4, 2 and 1 (10.0 and 5.5 exactly as cumulative gaps).
    QCOMPARE(s.PossibleEntries, 7);
    QCOMPARE(expected[40], 7.0);
    QCOMPARE(s.Capacity, static_cast<double>(7 * 3600 / 35.5L));
}

void TestGeneration::vehiclesInGap_data() {
    QTest::addColumn<int>("c");
    QTest::addColumn<float>("gap");
    QTest::addColumn<int>("vehicles");
    QTest::newRow("shorter than the critical gap") << 4 << 5.4f << 0;
    QTest::newRow("exactly the critical gap") << 4 << 5.5f << 1;
    QTest::newRow("exactly three vehicles, float noise") << 4 << 13.9f << 3;
    QTest::newRow("just short of three") << 4 << 13.8f << 2;
    QTest::newRow("zero") << 1 << 0.0f << 0;
    QTest::newRow("class 2 exactly four") << 2 << 14.2f << 4;
    QTest::newRow("longest class-1 gap") << 1 << 21.3f << 7;
    QTest::newRow("longest class-5 gap") << 5 << 25.0f << 5;
}

void TestGeneration::vehiclesInGap() {
    QFETCH(int, c);
    QFETCH(float, gap);
    QFETCH(int, vehicles);
    Scenario s;
    SetScenarioClass(s, c);
    QCOMPARE(VehiclesInGap(gap, s), vehicles);
}

void TestGeneration::vehiclesInGapFollowsTheRoundingRule() {
    // Every gap the model can produce (tenths of a second with float noise either side)
    // counts as DecimalRound(gap - CumulativeGaps[n + 1], 1) >= 0 says, step by step: for
    // the five classes, and for cumulative gaps that belong to no class (hand-built).
    std::vector<Scenario> cases;
    for (int c = 1; c <= 5; ++c) {
        Scenario s;
        SetScenarioClass(s, c);
        cases.push_back(s);
        Scenario shifted = s;
        for (int n = 1; n <= 20; ++n) {
            shifted.CumulativeGaps[n] += 0.05f * n;
        }
        cases.push_back(shifted);
    }
    for (const Scenario& s : cases) {
        for (int tenths = 0; tenths <= 300; ++tenths) {
            const float exact = static_cast<float>(tenths / 10.0);
            for (float gap : {std::nextafter(exact, -1.0f), exact, std::nextafter(exact, 100.0f)}) {
                int n = 0;
                while (n < 20 &&
                       DecimalRound(static_cast<double>(gap) - s.CumulativeGaps[n + 1], 1) >= 0) {
                    ++n;
                }
                QCOMPARE(VehiclesInGap(gap, s), n);
            }
        }
    }
}

void TestGeneration::allLeaveBeforeFirstMainVehicle() {
    // Class 1, first main headway 21.3 s, minor vehicles at 4, 6, 8, 10, 12: all five
    // leave before the first main vehicle. Only the period up to the exit counts.
    std::vector<int> draws{0, 0};
    draws.insert(draws.end(), 15, 50);
    draws.insert(draws.end(), 6, 0);
    Scenario s;
    ExpectedAnswerTable expected;
    ScriptedRandomSource random(draws);
    QCOMPARE(GenerateScenario(s, expected, random), 1);
    QCOMPARE(s.MainArrivals[1], 21.3f);
    QVERIFY(s.ExitTimes[5] < s.MainArrivals[1]);
    QCOMPARE(DecimalRound(s.ExitTimes[5], 4), 18.9);
    QCOMPARE(s.LastGapRemainder, s.ExitTimes[5]);
    // 18.9 s takes 6 vehicles (cumulative gaps 17.1 and 19.3 around it).
    QCOMPARE(s.PossibleEntries, 6);
    QVERIFY(s.Capacity > 0);
    QCOMPARE(DecimalRound(s.Capacity, 2), DecimalRound(6 * 3600 / 18.9, 2));
}

void TestGeneration::expectedAnswersTags() {
    Scenario s;
    ExpectedAnswerTable expected;
    expected.Fill(99); // stale values of an earlier scenario
    ScriptedRandomSource random(Concat({{1}, WorkedExampleAttempt()}));
    GenerateScenario(s, expected, random);
    for (int tag = 10; tag <= 49; ++tag) {
        const bool answered =
            std::find(std::begin(AnswerTags), std::end(AnswerTags), tag) != std::end(AnswerTags);
        if (!answered) {
            QCOMPARE(expected[tag], 0.0);
        }
    }
    QCOMPARE(std::size(AnswerTags), std::size_t{26});
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, expected[50]);
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, s.MainHeadways[0]);
}

void TestGeneration::fixedSeedIsReproducible() {
    EngineRandomSource a(12345);
    EngineRandomSource b(12345);
    Scenario sa, sb;
    ExpectedAnswerTable ea, eb;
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
    EngineRandomSource d(12345);
    GenerateScenario(sa, ea, d);
    QVERIFY(!(sa == sc));
}

QTEST_GUILESS_MAIN(TestGeneration)
#include "test_generation.moc"
