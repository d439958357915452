// SPDX-License-Identifier: GPL-3.0-or-later
// DecimalRound, the exact quotients and square roots, the general number format and the
// random source.

#include "sim/cell_texts.h"
#include "sim/decimal_round.h"
#include "sim/exact_values.h"
#include "sim/tenths.h"
#include "sim/random_source.h"

#include <QTest>

#include <array>
#include <cmath>

class TestNumbers : public QObject {
    Q_OBJECT

private slots:
    void decimalRound_data();
    void decimalRound();
    void oneDecimalTimesRoundToThemselves();
    void shownResultsRoundHalvesUp_data();
    void shownResultsRoundHalvesUp();
    void nearestQuotient_data();
    void nearestQuotient();
    void nearestSqrtOfQuotient_data();
    void nearestSqrtOfQuotient();
    void generalFormat_data();
    void generalFormat();
    void boundedDrawIsUniform();
    void fixedSeedIgnoresReseed();
    void clockSeededStreamsDiffer();
    void scriptedSourceChecksItsScript();
};

void TestNumbers::decimalRound_data() {
    QTest::addColumn<double>("x");
    QTest::addColumn<int>("d");
    QTest::addColumn<double>("rounded");
    // Decimal ties whose quotient by the binary factor falls just below the tie.
    QTest::newRow("3.55 -> 3.5") << 3.55 << 1 << 3.5;
    QTest::newRow("3.15 -> 3.1") << 3.15 << 1 << 3.1;
    QTest::newRow("2.75 -> 2.7") << 2.75 << 1 << 2.7;
    // An exact tie of the quotient goes to the even neighbour.
    QTest::newRow("f/2 at 1 decimal -> 0") << 0.1 / 2 << 1 << 0.0;
    QTest::newRow("f/2 at 2 decimals -> 0") << 0.01 / 2 << 2 << 0.0;
    QTest::newRow("negative") << -1.150005 << 1 << -1.2;
    QTest::newRow("4 decimals of a float") << double(16.1f) << 4 << 16.1;
    QTest::newRow("5 decimals") << 6.67500019073486 << 5 << 6.675;
    QTest::newRow("2 decimals") << 652.8497409 << 2 << 652.85;
    QTest::newRow("whole number") << 7.0 << 4 << 7.0;
    QTest::newRow("zero") << 0.0 << 1 << 0.0;
}

void TestNumbers::decimalRound() {
    QFETCH(double, x);
    QFETCH(int, d);
    QFETCH(double, rounded);
    QCOMPARE(DecimalRound(x, d), rounded);
}

// Results are shown as the student rounds them: an exact half goes up, where DecimalRound's
// inexact factor sends 703.125 down; everything else rounds as DecimalRound does.
void TestNumbers::shownResultsRoundHalvesUp_data() {
    QTest::addColumn<double>("x");
    QTest::addColumn<int>("d");
    QTest::addColumn<qint64>("units");
    QTest::addColumn<qint64>("decimalRoundUnits");
    QTest::newRow("703.125, a double exactly") << 703.125 << 2 << qint64{70313} << qint64{70312};
    QTest::newRow("saturation 79.375") << 79.375 << 2 << qint64{7938} << qint64{7937};
    QTest::newRow("nearest to 700.885") << 700.885 << 2 << qint64{70089} << qint64{70088};
    QTest::newRow("nearest to 2.345") << 2.345 << 2 << qint64{235} << qint64{235};
    QTest::newRow("0.125") << 0.125 << 2 << qint64{13} << qint64{12};
    QTest::newRow("class-3 tie 3.55 at 1") << 3.55 << 1 << qint64{36} << qint64{35};
    QTest::newRow("not a half: 652.8497")
        << 652.8497409326425 << 2 << qint64{65285} << qint64{65285};
    QTest::newRow("just below a half") << 473.2949876746097 << 2 << qint64{47329} << qint64{47329};
    QTest::newRow("whole") << 7.0 << 2 << qint64{700} << qint64{700};
    QTest::newRow("zero") << 0.0 << 2 << qint64{0} << qint64{0};
    QTest::newRow("5 decimals of a mean") << 7.60625 << 5 << qint64{760625} << qint64{760625};
}

void TestNumbers::shownResultsRoundHalvesUp() {
    QFETCH(double, x);
    QFETCH(int, d);
    QFETCH(qint64, units);
    QFETCH(qint64, decimalRoundUnits);
    QCOMPARE(qint64{ShownUnits(x, d)}, units);
    QCOMPARE(qint64{DecimalRoundUnits(x, d)}, decimalRoundUnits);
    QCOMPARE(ShownRound(x, d),
             static_cast<double>(static_cast<long double>(units) / std::pow(10.0L, d)));
}

void TestNumbers::oneDecimalTimesRoundToThemselves() {
    // A time of k tenths is stored as the double nearest k / 10, the value its text reads
    // as; rounding it to 4 or 2 decimals for a grid or a reference leaves that double, and
    // DecimalRound at one decimal stands for exactly k tenths.
    for (int k = 0; k <= 4000; ++k) {
        const double seconds = Tenths(k).seconds();
        QCOMPARE(DecimalRound(seconds, 4), seconds);
        QCOMPARE(DecimalRound(seconds, 2), seconds);
        QCOMPARE(DecimalRoundUnits(seconds, 1), static_cast<long long>(k));
        QCOMPARE(std::stod(GeneralFormat(seconds, '.')), seconds);
    }
    QCOMPARE(QString::fromStdString(GeneralFormat(Tenths(1212).seconds(), '.')), "121.2");
}

void TestNumbers::nearestQuotient_data() {
    QTest::addColumn<qint64>("num");
    QTest::addColumn<qint64>("den");
    QTest::addColumn<double>("nearest");
    QTest::newRow("flow 3600 / 7.60625") << qint64{576000} << qint64{1217} << 473.2949876746097;
    QTest::newRow("exact 703.125") << qint64{180000} << qint64{256} << 703.125;
    QTest::newRow("mean 6.675") << qint64{1068} << qint64{160} << 6.675;
    QTest::newRow("one third") << qint64{1} << qint64{3} << 0.3333333333333333;
    QTest::newRow("negative") << qint64{-7} << qint64{10} << -0.7;
    QTest::newRow("2^53 / 3") << (qint64{1} << 53) << qint64{3} << 3002399751580330.5;
}

void TestNumbers::nearestQuotient() {
    QFETCH(qint64, num);
    QFETCH(qint64, den);
    QFETCH(double, nearest);
    QCOMPARE(NearestQuotient(num, den), nearest);
    // Beyond 2^53 the operands are no exact doubles, and the quotient would be rounded twice.
    QVERIFY_THROWS_EXCEPTION(std::domain_error, NearestQuotient((qint64{1} << 53) + 1, den));
}

void TestNumbers::nearestSqrtOfQuotient_data() {
    // The double nearest the exact root; the root of the double nearest the quotient is
    // one unit in the last place off in some of these.
    QTest::addColumn<quint64>("num");
    QTest::addColumn<quint64>("den");
    QTest::addColumn<double>("nearest");
    QTest::newRow("zero") << quint64{0} << quint64{2000} << 0.0;
    QTest::newRow("perfect square 9/4") << quint64{9} << quint64{4} << 1.5;
    QTest::newRow("2") << quint64{2} << quint64{1} << 1.4142135623730951;
    QTest::newRow("wait deviation of the worked example")
        << quint64{68626} << quint64{2000} << 5.857729935734491;
    QTest::newRow("queue deviation of the worked example")
        << quint64{26} << quint64{20} << 1.140175425099138;
    QTest::newRow("smallest wait deviation") << quint64{4} << quint64{2000} << 0.044721359549995794;
    QTest::newRow("27/2000, rounded once") << quint64{27} << quint64{2000} << 0.11618950038622251;
    QTest::newRow("33/2000, rounded once") << quint64{33} << quint64{2000} << 0.12845232578665128;
    QTest::newRow("43/2000, rounded once") << quint64{43} << quint64{2000} << 0.1466287829861518;
    QTest::newRow("large") << quint64{123456789} << quint64{1000} << 351.3641828644462;
}

void TestNumbers::nearestSqrtOfQuotient() {
    QFETCH(quint64, num);
    QFETCH(quint64, den);
    QFETCH(double, nearest);
    QCOMPARE(NearestSqrtOfQuotient(num, den), nearest);
}

void TestNumbers::generalFormat_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("point");
    QTest::addColumn<QString>("comma");
    QTest::newRow("3.7") << 3.7 << "3.7"
                         << "3,7";
    QTest::newRow("whole") << 7.0 << "7"
                           << "7";
    QTest::newRow("zero") << 0.0 << "0"
                          << "0";
    QTest::newRow("negative zero") << -0.0 << "0"
                                   << "0";
    QTest::newRow("15 significant digits") << 6.675000190734863 << "6.67500019073486"
                                           << "6,67500019073486";
    QTest::newRow("rounded float") << double(float(24.4f)) << "24.3999996185303"
                                   << "24,3999996185303";
    QTest::newRow("hundreds") << 652.85 << "652.85"
                              << "652,85";
    QTest::newRow("small") << 0.05 << "0.05"
                           << "0,05";
}

void TestNumbers::generalFormat() {
    QFETCH(double, value);
    QFETCH(QString, point);
    QFETCH(QString, comma);
    QCOMPARE(QString::fromStdString(GeneralFormat(value, '.')), point);
    QCOMPARE(QString::fromStdString(GeneralFormat(value, ',')), comma);
}

void TestNumbers::boundedDrawIsUniform() {
    // 100 000 draws of 0..4 from a fixed seed: a chi-square far below the 0.1 % limit
    // for 4 degrees of freedom (18.47).
    std::mt19937 engine(7);
    auto next = [&engine] { return static_cast<std::uint32_t>(engine()); };
    std::array<int, 5> counts{};
    const int draws = 100000;
    for (int k = 0; k < draws; ++k) {
        ++counts[BoundedDraw(next, 5)];
    }
    double chi = 0;
    for (int c : counts) {
        chi += (c - draws / 5.0) * (c - draws / 5.0) / (draws / 5.0);
    }
    QVERIFY2(chi < 18.47, qPrintable(QString::number(chi)));

    // For n = 3 * 2^30 a quarter of all words would favour the low values: the word 0
    // is rejected and the next one decides.
    const std::uint32_t n = 3u << 30;
    std::vector<std::uint32_t> words{0, 5};
    std::size_t used = 0;
    auto scripted = [&] { return words.at(used++); };
    QCOMPARE(BoundedDraw(scripted, n), std::uint32_t{3}); // (5 * n) >> 32
    QCOMPARE(used, std::size_t{2});
    for (int k = 0; k < 1000; ++k) {
        QVERIFY(BoundedDraw(next, n) < n);
    }
    QCOMPARE(BoundedDraw(next, 1), std::uint32_t{0});
}

void TestNumbers::fixedSeedIgnoresReseed() {
    EngineRandomSource a(99);
    EngineRandomSource b(99);
    QVERIFY(a.isFixed());
    for (int k = 0; k < 100; ++k) {
        a.reseed();
        QCOMPARE(a.draw(100), b.draw(100));
    }
}

void TestNumbers::clockSeededStreamsDiffer() {
    EngineRandomSource a;
    EngineRandomSource b;
    QVERIFY(!a.isFixed());
    int same = 0;
    for (int k = 0; k < 32; ++k) {
        same += a.draw(1000000) == b.draw(1000000);
    }
    QVERIFY(same < 32);
}

void TestNumbers::scriptedSourceChecksItsScript() {
    ScriptedRandomSource s({3, 120});
    QCOMPARE(s.draw(5), 3);
    QVERIFY_THROWS_EXCEPTION(std::logic_error, s.draw(100)); // 120 is outside 0..99
    ScriptedRandomSource empty({});
    QVERIFY_THROWS_EXCEPTION(std::logic_error, empty.draw(5));
}

QTEST_GUILESS_MAIN(TestNumbers)
#include "test_numbers.moc"
