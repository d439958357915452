// DecimalRound, the general number format and the random source.

#include "sim/cell_texts.h"
#include "sim/decimal_round.h"
#include "sim/random_source.h"

#include <QTest>

#include <array>
#include <cmath>

class TestNumbers : public QObject {
    Q_OBJECT

private slots:
    void decimalRound_data();
    void decimalRound();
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
    QVERIFY(a.IsFixed());
    for (int k = 0; k < 100; ++k) {
        a.Reseed();
        QCOMPARE(a.Draw(100), b.Draw(100));
    }
}

void TestNumbers::clockSeededStreamsDiffer() {
    EngineRandomSource a;
    EngineRandomSource b;
    QVERIFY(!a.IsFixed());
    int same = 0;
    for (int k = 0; k < 32; ++k) {
        same += a.Draw(1000000) == b.Draw(1000000);
    }
    QVERIFY(same < 32);
}

void TestNumbers::scriptedSourceChecksItsScript() {
    ScriptedRandomSource s({3, 120});
    QCOMPARE(s.Draw(5), 3);
    QVERIFY_THROWS_EXCEPTION(std::logic_error, s.Draw(100)); // 120 is outside 0..99
    ScriptedRandomSource empty({});
    QVERIFY_THROWS_EXCEPTION(std::logic_error, empty.Draw(5));
}

QTEST_GUILESS_MAIN(TestNumbers)
#include "test_numbers.moc"
