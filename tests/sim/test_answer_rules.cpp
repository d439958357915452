// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a typed answer and judging it against the reference value of its field.

#include "sim/answer_rules.h"

#include <QTest>

#include <cmath>
#include <limits>
#include <stdexcept>

namespace {
// Feeds typed texts through the answer reader and the judging rule and compares both results with
// a table. The data slot fills that table, and Qt Test runs the check slot once per row, with the
// row's cells fetched by column name. Within a row the text is first read as a number, then judged
// against the reference, and last the number already read is judged again directly, which must
// give the same outcome. Rows that expect an overflow leave early, as reading them throws.
constexpr double NotANumber = std::numeric_limits<double>::quiet_NaN();
} // namespace

// Qt Test pairs a slot with its table by the name plus "_data", so the two must be renamed
// together.
class TestAnswerRules : public QObject {
    Q_OBJECT

private slots:
    void checkTypedAnswer_data();
    void checkTypedAnswer();
};

void TestAnswerRules::checkTypedAnswer_data() {
    // reads: the number the text stands for (NaN: not a number). outcome: correct,
    // borderline, wrong, or overflow (the check throws and judges nothing).
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("tag");
    // Cells must have exactly the type of their column, hence 0.0 and not 0 in the double columns,
    // and an explicit QByteArray for the text; a plain literal is stored as a QString, which suits
    // the outcome.
    QTest::addColumn<double>("reference");
    QTest::addColumn<double>("reads");
    QTest::addColumn<QString>("outcome");

    // Both decimal separators, whatever the locale; blanks only in front.
    QTest::newRow("comma") << QByteArray("1,5") << 11 << 1.5 << 1.5 << "correct";
    QTest::newRow("point") << QByteArray("1.5") << 11 << 1.5 << 1.5 << "correct";
    QTest::newRow("leading blank") << QByteArray(" 1.5") << 11 << 1.5 << 1.5 << "correct";
    QTest::newRow("leading blanks, comma") << QByteArray("   1,5") << 11 << 1.5 << 1.5 << "correct";
    // The whole text has to be a number. A reader that stopped at the blank would get 1.5, which
    // equals the reference and would pass.
    QTest::newRow("trailing blank") << QByteArray("1,5 ") << 11 << 1.5 << NotANumber << "wrong";
    QTest::newRow("tab is no blank") << QByteArray("\t1.5") << 11 << 1.5 << NotANumber << "wrong";
    QTest::newRow("thousands blank")
        << QByteArray("1 000") << 11 << 1000.0 << NotANumber << "wrong";
    QTest::newRow("second point") << QByteArray("1.5.") << 11 << 1.5 << NotANumber << "wrong";
    QTest::newRow("comma and point") << QByteArray("1,5.0") << 11 << 1.5 << NotANumber << "wrong";
    QTest::newRow("letter after") << QByteArray("1.5s") << 11 << 1.5 << NotANumber << "wrong";

    // Digits around the point may be missing.
    QTest::newRow("lone point") << QByteArray(".") << 25 << 0.0 << 0.0 << "correct";
    // The sign survives even without digits: this reads as -0.0, which the check tells apart from
    // 0.0 by its sign bit.
    QTest::newRow("minus point") << QByteArray("-.") << 25 << 0.0 << -0.0 << "correct";
    QTest::newRow("lone comma") << QByteArray(",") << 25 << 0.0 << 0.0 << "correct";
    QTest::newRow("trailing point") << QByteArray("5.") << 30 << 5.0 << 5.0 << "correct";
    QTest::newRow("leading point") << QByteArray(".5") << 11 << 0.5 << 0.5 << "correct";
    QTest::newRow("plus leading point") << QByteArray("+.5") << 11 << 0.5 << 0.5 << "correct";

    // Not numbers at all.
    QTest::newRow("empty") << QByteArray("") << 20 << 0.0 << NotANumber << "wrong";
    // With 0.0 as the reference, text taken for zero would come out correct, so these rows
    // separate "no number" from "zero".
    QTest::newRow("blanks only") << QByteArray("   ") << 20 << 0.0 << NotANumber << "wrong";
    QTest::newRow("lone plus") << QByteArray("+") << 20 << 0.0 << NotANumber << "wrong";
    QTest::newRow("lone minus") << QByteArray("-") << 20 << 0.0 << NotANumber << "wrong";
    QTest::newRow("two signs") << QByteArray("--1") << 20 << 1.0 << NotANumber << "wrong";
    QTest::newRow("sign after blank after sign")
        << QByteArray("- 1") << 20 << -1.0 << NotANumber << "wrong";
    // Falling back to the mantissa, as strtod does, would read 1 here and match the reference.
    QTest::newRow("exponent without digits")
        << QByteArray("1e") << 20 << 1.0 << NotANumber << "wrong";
    QTest::newRow("exponent sign without digits")
        << QByteArray("1e+") << 20 << 1.0 << NotANumber << "wrong";
    QTest::newRow("exponent without mantissa")
        << QByteArray("e5") << 25 << 0.0 << NotANumber << "wrong";
    QTest::newRow("fractional exponent")
        << QByteArray("1e2.5") << 20 << 100.0 << NotANumber << "wrong";
    // strtod accepts this form, as well as "inf" and "nan" below; the reader must refuse all
    // three.
    QTest::newRow("hexadecimal") << QByteArray("0x10") << 30 << 16.0 << NotANumber << "wrong";
    QTest::newRow("infinity") << QByteArray("inf") << 20 << 0.0 << NotANumber << "wrong";
    QTest::newRow("nan") << QByteArray("nan") << 20 << 0.0 << NotANumber << "wrong";

    // Exponents.
    QTest::newRow("exponent") << QByteArray("1e2") << 11 << 100.0 << 100.0 << "correct";
    QTest::newRow("upper-case exponent, minus")
        << QByteArray("1E-2") << 11 << 0.01 << 0.01 << "correct";
    QTest::newRow("exponent plus") << QByteArray("-2.5e+1") << 11 << -25.0 << -25.0 << "correct";
    QTest::newRow("comma and exponent") << QByteArray("7,5e1") << 11 << 75.0 << 75.0 << "correct";
    // Underflow is no error: the value lies below the smallest double, about 4.9e-324, and becomes
    // zero, while 1e400 throws.
    QTest::newRow("too small reads as zero")
        << QByteArray("1e-400") << 25 << 0.0 << 0.0 << "correct";
    // A large exponent alone must not count as overflow, since the zero mantissa keeps the value
    // at zero.
    QTest::newRow("zero with a huge exponent")
        << QByteArray("0.000e99999") << 25 << 0.0 << 0.0 << "correct";
    QTest::newRow("many digits, nearest double")
        << QByteArray("0.1000000000000000055511151231257827") << 11 << 0.1 << 0.1 << "correct";
    QTest::newRow("beyond double range") << QByteArray("1e400") << 11 << 0.0 << 0.0 << "overflow";
    // Just past the largest double, about 1.797e308, and typed with a comma. The 0.0 under reads
    // is only filler in overflow rows.
    QTest::newRow("beyond double range, negative")
        << QByteArray("-1,8e308") << 11 << 0.0 << 0.0 << "overflow";
    // The exponent itself does not fit in 64 bits, so it must not wrap round to a small one.
    QTest::newRow("huge exponent")
        << QByteArray("1e99999999999999999999") << 11 << 0.0 << 0.0 << "overflow";

    // Half a unit of the precision: above is correct, below is borderline.
    QTest::newRow("2.345: 2.35") << QByteArray("2.35") << 41 << 2.345 << 2.35 << "correct";
    QTest::newRow("2.345: 2.34") << QByteArray("2.34") << 41 << 2.345 << 2.34 << "borderline";
    QTest::newRow("2.345: 2.3449") << QByteArray("2.3449") << 41 << 2.345 << 2.3449 << "correct";
    // 0.0051 below the reference, past the half unit of 0.005, so not even borderline.
    QTest::newRow("2.345: 2.3399") << QByteArray("2.3399") << 41 << 2.345 << 2.3399 << "wrong";
    QTest::newRow("2.345: 2.3501") << QByteArray("2.3501") << 41 << 2.345 << 2.3501 << "wrong";
    QTest::newRow("2.345: 2,34 borderline too")
        << QByteArray("2,34") << 41 << 2.345 << 2.34 << "borderline";
    QTest::newRow("0: 0.005") << QByteArray("0.005") << 35 << 0.0 << 0.005 << "correct";
    // "Below" goes by value, not by magnitude: -0.005 is the lower end and therefore borderline.
    QTest::newRow("0: -0.005") << QByteArray("-0.005") << 35 << 0.0 << -0.005 << "borderline";
    QTest::newRow("0: 0.0051") << QByteArray("0.0051") << 35 << 0.0 << 0.0051 << "wrong";
    QTest::newRow("703.125: 703.13")
        << QByteArray("703.13") << 13 << 703.125 << 703.13 << "correct";
    QTest::newRow("703.125: 703.12")
        << QByteArray("703.12") << 13 << 703.125 << 703.12 << "borderline";
    // 473.29 is about 0.004985 below, just inside the half unit. Rounding the reference to 473.295
    // first would make it borderline.
    QTest::newRow("473.294985: 473.29")
        << QByteArray("473.29") << 12 << 473.29498521851 << 473.29 << "correct";

    // The same above 128 and 1024, where the doubles of the decimals lie further than 1e-14
    // from them: 141.105 and 1265.625 (a capacity of 9 entries in 25.6 s) are references.
    QTest::newRow("141.105: 141.11")
        << QByteArray("141.11") << 42 << 141.105 << 141.11 << "correct";
    QTest::newRow("141.105: 141.10")
        << QByteArray("141.10") << 42 << 141.105 << 141.10 << "borderline";
    QTest::newRow("134.145: 134.15")
        << QByteArray("134.15") << 42 << 134.145 << 134.15 << "correct";
    QTest::newRow("134.145: 134.14")
        << QByteArray("134.14") << 42 << 134.145 << 134.14 << "borderline";
    // 1265.625 is exact in binary but 1265.63 is not; neighbouring doubles here are about 2.3e-13
    // apart, so the comparison needs some slack to see an exact half.
    QTest::newRow("1265.625: 1265.63")
        << QByteArray("1265.63") << 41 << 1265.625 << 1265.63 << "correct";
    QTest::newRow("1265.625: 1265.62")
        << QByteArray("1265.62") << 41 << 1265.625 << 1265.62 << "borderline";
    // 0.00501 above: the slack for double error must stay well under 0.00001.
    QTest::newRow("1265.625: 1265.63001")
        << QByteArray("1265.63001") << 41 << 1265.625 << 1265.63001 << "wrong";
    QTest::newRow("1265.625: 1265.61999")
        << QByteArray("1265.61999") << 41 << 1265.625 << 1265.61999 << "wrong";
    QTest::newRow("1265.625: 1265.62001")
        << QByteArray("1265.62001") << 41 << 1265.625 << 1265.62001 << "correct";

    // Tag 10 a thousand times finer.
    QTest::newRow("tag 10: 1.23457")
        << QByteArray("1.23457") << 10 << 1.234567 << 1.23457 << "correct";
    QTest::newRow("tag 10: 1.2346") << QByteArray("1.2346") << 10 << 1.234567 << 1.2346 << "wrong";
    // Cutting off instead of rounding misses by 0.000007, more than the half unit of 0.000005 for
    // this tag.
    QTest::newRow("tag 10: 1.23456")
        << QByteArray("1.23456") << 10 << 1.234567 << 1.23456 << "wrong";
    QTest::newRow("tag 10: exact")
        << QByteArray("7.60625") << 10 << 7.60625 << 7.60625 << "correct";
    // The same text and reference as the wrong row above: 0.000033 off is well within 0.005, so
    // the tag alone changes the outcome.
    QTest::newRow("tag 11 is not finer")
        << QByteArray("1.2346") << 11 << 1.234567 << 1.2346 << "correct";

    // A reference that is not a number never lets an answer pass.
    QTest::newRow("reference not a number")
        << QByteArray("1") << 11 << NotANumber << 1.0 << "wrong";
}

void TestAnswerRules::checkTypedAnswer() {
    QFETCH(QByteArray, text);
    QFETCH(int, tag);
    QFETCH(double, reference);
    QFETCH(double, reads);
    QFETCH(QString, outcome);
    // The view borrows the bytes of text, which lives until the slot returns.
    const std::string_view typed(text.constData(), static_cast<std::size_t>(text.size()));

    // Handled first, because the plain call to ReadTypedNumber below would let the exception
    // escape and fail the row.
    if (outcome == QLatin1String("overflow")) {
        QVERIFY_THROWS_EXCEPTION(std::overflow_error, ReadTypedNumber(typed));
        QVERIFY_THROWS_EXCEPTION(std::overflow_error, CheckTypedAnswer(tag, typed, reference));
        return;
    }

    const std::optional<double> value = ReadTypedNumber(typed);
    if (std::isnan(reads)) {
        QVERIFY(!value.has_value());
    } else {
        // A failed QVERIFY returns from the slot, so the dereference below is reached only with a
        // value.
        QVERIFY(value.has_value());
        QCOMPARE(*value, reads);
        // QCOMPARE treats 0.0 and -0.0 as equal, so the sign needs its own check.
        QCOMPARE(std::signbit(*value), std::signbit(reads));
    }

    const AnswerOutcome got = CheckTypedAnswer(tag, typed, reference);
    const QString name = got == AnswerOutcome::Correct      ? QStringLiteral("correct")
                         : got == AnswerOutcome::Borderline ? QStringLiteral("borderline")
                                                            : QStringLiteral("wrong");
    QCOMPARE(name, outcome);
    // Unreadable text leaves no number to classify; for the others, judging the text and judging
    // its number must agree.
    if (value) {
        QCOMPARE(ClassifyAnswer(tag, *value, reference), got);
    }
}

QTEST_GUILESS_MAIN(TestAnswerRules)
#include "test_answer_rules.moc"
