// SPDX-License-Identifier: GPL-3.0-or-later
// The slips of the help's lists, recognised. For every slip of the table, over the first
// situations of many practice runs, a student who makes the slip types its value rounded as
// the help teaches (half up, to the field's decimals); whenever the answer check marks that
// text wrong or gold, the diagnosis must name the slip. A table of typed texts checks the
// generic faults, and the words of every slip, fault and step exist in both languages.
//
// KALVOREN_SLIP_SITUATIONS sets the number of situations (default 20 000).

#include "slips/slip_check.h"
#include "slips/slip_message.h"

#include "sim/answer_fields.h"
#include "sim/generation.h"
#include "sim/random_source.h"

#include <QTest>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>

namespace {

// One generated scenario together with the references computed for it. Diagnose takes both, so
// they have to come from the same generation; borderline() is the one test that replaces a
// reference by hand.
struct Situation {
    Scenario scenario;
    ExpectedAnswerTable expected{};
};

// Scenario k of a practice run started with --seed S, as the tool numbers them.
Situation Generated(std::uint64_t seed, int k = 1) {
    // The source is built anew from the seed on each call, so the same seed and k give the same
    // situation again. genericFaults relies on this: its rows carry only the seed, and the test
    // rebuilds the situation from it.
    EngineRandomSource random(seed);
    Situation s;
    // Scenario k depends on the draws of the k - 1 before it, so they are all generated from the
    // one source and the last one is kept. With k = 0 nothing would be generated.
    for (int i = 0; i < k; ++i) {
        GenerateScenario(s.scenario, s.expected, random);
    }
    return s;
}

int SituationCount() {
    if (const char* text = std::getenv("KALVOREN_SLIP_SITUATIONS")) {
        // Text that is no number gives 0 here, which the count check in everySlipIsNamed turns
        // into a failure.
        return std::atoi(text);
    }
    return 20000;
}

// Compares addresses, not contents: a diagnosis points at entries of the slip table. Callers must
// pass a reference or pointer into that table, since a copy of a Slip would never match.
bool Names(const Diagnosis& d, const Slip& slip) {
    for (const Slip* named : d.slips) {
        if (named == &slip) {
            return true;
        }
    }
    return false;
}

// A text that is the reference of the field moved by `units` of its last decimal.
std::string Shifted(int tag, double reference, long long units) {
    // The scale is 10 to the power of the field's decimals. For a field of two decimals it is 100,
    // so 10 units move the reference by 0.1 and -10 units by -0.1.
    long long scale = 1;
    for (int d = 0; d < CheckedDecimals(tag); ++d) {
        scale *= 10;
    }
    return StudentText(tag, reference + static_cast<double>(units) / static_cast<double>(scale));
}

} // namespace

// Qt Test runs the private slots in the order declared. It calls genericFaults_data first and then
// genericFaults once for each row, pairing them by the _data suffix, so the two must be renamed
// together.
class TestSlips : public QObject {
    Q_OBJECT

private slots:
    void everySlipIsNamed();
    void genericFaults_data();
    void genericFaults();
    void borderline();
    void correctAnswersHaveNoMessage();
    void wordsInBothLanguages();
    void message();
};

void TestSlips::everySlipIsNamed() {
    const int count = SituationCount();
    // With a count of 0 the loop would not run and the closing threshold would be 0 too, so the
    // test would pass without checking anything.
    QVERIFY(count >= 1);
    std::map<std::string, int> wrong;   // situations where the slip's text was marked wrong
    std::map<std::string, int> applied; // where the slip could be made at all
    for (int n = 1; n <= count; ++n) {
        const Situation s = Generated(static_cast<std::uint64_t>(n));
        for (const Slip& slip : Slips()) {
            for (int tag : slip.tags) {
                // A 0 among the tags names no field. It is skipped rather than taken as the end,
                // so tags after it still count.
                if (tag == 0) {
                    continue;
                }
                const std::optional<double> value = slip.value(tag, s.scenario);
                if (!value) {
                    continue;
                }
                // Both counters grow per field, not per situation: a slip that applies to two
                // fields can add two for one seed.
                ++applied[slip.key];
                const std::string text = StudentText(tag, *value);
                const Diagnosis d = Diagnose(tag, text, s.scenario, s.expected);
                // A slip whose value rounds to the right text leaves no mistake to name. Only
                // Correct is skipped, so a borderline answer must name its slip as well.
                if (d.outcome == AnswerOutcome::Correct) {
                    continue;
                }
                ++wrong[slip.key];
                QVERIFY2(Names(d, slip), qPrintable(QStringLiteral("seed %1, field %2, \"%3\": "
                                                                   "slip %4 not named")
                                                        .arg(n)
                                                        .arg(tag)
                                                        .arg(QString::fromStdString(text),
                                                             QLatin1String(slip.key))));
            }
        }
    }
    // Each slip must have been made, and marked, often enough for the test to mean something.
    for (const Slip& slip : Slips()) {
        // Indexing the maps adds a 0 for a slip that was never made, so such a slip is still
        // printed and then compared below.
        qInfo("%-28s made in %6d field situations, marked wrong or gold in %6d", slip.key,
              applied[slip.key], wrong[slip.key]);
        // The limit is an integer division: 20000 situations demand 100 marked cases, while fewer
        // than 200 situations demand 0 and the check then holds for every slip.
        QVERIFY2(wrong[slip.key] >= count / 200,
                 qPrintable(QStringLiteral("slip %1 was marked wrong only %2 times")
                                .arg(QLatin1String(slip.key))
                                .arg(wrong[slip.key])));
    }
}

void TestSlips::genericFaults_data() {
    QTest::addColumn<int>("seed");
    QTest::addColumn<int>("tag");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("fault");
    QTest::addColumn<int>("otherTag");

    // Each row takes the first situation of the first seed for which its text is a case of
    // its fault: the texts come from that situation's references.
    using Make = std::function<std::optional<std::string>(const ExpectedAnswerTable&)>;
    // Tries seeds 1 to 2000 and adds one row for the first usable text. The fault that Diagnose
    // reports is deliberately not compared here; a seed is chosen only by outcome and slips, so
    // that a wrong fault shows up as a failure in genericFaults instead of being searched past.
    auto row = [&](const char* name, int tag, const Make& make, GenericFault fault, int other = 0) {
        for (int seed = 1; seed <= 2000; ++seed) {
            const Situation s = Generated(static_cast<std::uint64_t>(seed));
            const std::optional<std::string> text = make(s.expected);
            if (!text) {
                continue;
            }
            const Diagnosis d = Diagnose(tag, *text, s.scenario, s.expected);
            if (d.outcome == AnswerOutcome::Correct || !d.slips.empty()) {
                continue; // the text is right, or a slip gives it, in this situation
            }
            QTest::newRow(name) << seed << tag << QString::fromStdString(*text)
                                << static_cast<int>(fault) << other;
            return;
        }
        // Seed 0 marks a case that was not found. The row is added all the same, so that
        // genericFaults fails on it by name instead of the case silently dropping out.
        QTest::newRow(name) << 0 << tag << QString() << static_cast<int>(fault) << other;
    };
    // For texts that do not depend on the situation. The lambda keeps only the pointer, which is
    // enough for the string literals passed below.
    auto fixed = [](const char* text) {
        return [text](const ExpectedAnswerTable&) { return std::optional<std::string>(text); };
    };
    // Types the reference of field `from` into field `tag`, with the decimals of `tag`. The inner
    // lambda copies its captures because it outlives this call.
    auto value = [](int tag, int from, double factor = 1) {
        return [=](const ExpectedAnswerTable& e) {
            return std::optional<std::string>(StudentText(tag, e[from] * factor));
        };
    };
    auto shifted = [](int tag, long long units) {
        return [=](const ExpectedAnswerTable& e) {
            return std::optional<std::string>(Shifted(tag, e[tag], units));
        };
    };
    row("empty", 12, fixed(""), GenericFault::NotANumber);
    row("letters", 12, fixed("abc"), GenericFault::NotANumber);
    row("a sign alone", 20, fixed("-"), GenericFault::NotANumber);
    row("two points", 41, fixed("1.2.3"), GenericFault::NotANumber);
    // The number itself is the right answer, so the blank alone must make the text unreadable as a
    // number.
    row(
        "trailing blank", 13,
        [](const ExpectedAnswerTable& e) {
            return std::optional<std::string>(StudentText(13, e[13]) + " ");
        },
        GenericFault::NotANumber);
    row(
        "unit typed", 24,
        [](const ExpectedAnswerTable& e) {
            return std::optional<std::string>(StudentText(24, e[24]) + "s");
        },
        GenericFault::NotANumber);
    row("main for minor mean", 11, value(11, 10), GenericFault::OtherField, 10);
    row("minor for main flow", 12, value(12, 13), GenericFault::OtherField, 13);
    row("mean queue for mean wait", 35, value(35, 37), GenericFault::OtherField, 37);
    row("wait for entry", 24, value(24, 29), GenericFault::OtherField, 29);
    row("entry for wait", 27, value(27, 22), GenericFault::OtherField, 22);
    row(
        "flow to one decimal", 12,
        [](const ExpectedAnswerTable& e) -> std::optional<std::string> {
            // Rounds half up in whole tenths and whole hundredths, so the comparison is between
            // integers. A reference of 473.29 gives 4733 tenths and 47329 hundredths; 47330
            // differs from 47329, so "473.3" is typed. At 473.30 both give 47330 and the situation
            // is passed over.
            const auto tenths = static_cast<long long>(std::floor(e[12] * 10 + 0.5));
            if (tenths * 10 == static_cast<long long>(std::floor(e[12] * 100 + 0.5))) {
                return std::nullopt; // the same as to two decimals
            }
            return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
        },
        GenericFault::FewerDecimals);
    row(
        "capacity cut off", 41,
        [](const ExpectedAnswerTable& e) -> std::optional<std::string> {
            // Cutting and rounding differ only when the dropped part is at least half a hundredth:
            // 652.8497 is cut to 65284 but rounds to 65285, so 652.84 is typed. For 652.8412 both
            // give 65284, and the text would simply be right.
            const auto cut = static_cast<long long>(std::floor(e[41] * 100));
            if (cut == static_cast<long long>(std::floor(e[41] * 100 + 0.5))) {
                return std::nullopt;
            }
            return StudentText(41, static_cast<double>(cut) / 100);
        },
        GenericFault::RoundedDown);
    row("factor 100 up", 41, value(41, 41, 100), GenericFault::FactorOf100);
    row("factor 100 down", 41, value(41, 41, 0.01), GenericFault::FactorOf100);
    row("a tenth above", 41, shifted(41, 10), GenericFault::TenthOff);
    row("a tenth below", 36, shifted(36, -10), GenericFault::TenthOff);
    row("a hundredth above", 41, shifted(41, 1), GenericFault::HundredthOff);
    row("far off", 41, fixed("1"), GenericFault::Unknown);
}

void TestSlips::genericFaults() {
    QFETCH(int, seed);
    QFETCH(int, tag);
    QFETCH(QString, text);
    QFETCH(int, fault);
    QFETCH(int, otherTag);
    QVERIFY2(seed > 0, "no situation of the first 2000 seeds holds this case");
    const Situation s = Generated(static_cast<std::uint64_t>(seed));
    const Diagnosis d = Diagnose(tag, text.toStdString(), s.scenario, s.expected);
    // The search in genericFaults_data rules out only Correct, so a row that landed on a
    // borderline answer would fail here.
    QCOMPARE(d.outcome, AnswerOutcome::Wrong);
    QCOMPARE(static_cast<int>(d.fault), fault);
    QCOMPARE(d.otherTag, otherTag);
    const QString sentence = SlipSentences(d, tag, text, SlipLanguage::English);
    QVERIFY2(sentence.startsWith(QStringLiteral("“") + text + QStringLiteral("” is")),
             qPrintable(sentence));
}

void TestSlips::borderline() {
    // A half rounded down is gold: the message says so, in both languages.
    Situation s = Generated(1);
    // The exact half is set by hand instead of being searched for. Half up gives 2.35, so 2.34 is
    // the same half rounded down.
    s.expected[41] = 2.345;
    const Diagnosis d = Diagnose(41, "2.34", s.scenario, s.expected);
    QCOMPARE(d.outcome, AnswerOutcome::Borderline);
    QCOMPARE(d.fault, GenericFault::HalfRoundedDown);
    QVERIFY(SlipSentences(d, 41, QStringLiteral("2,34"), SlipLanguage::Hungarian)
                .contains(QStringLiteral("felfelé")));
    QVERIFY(SlipSentences(d, 41, QStringLiteral("2.34"), SlipLanguage::English)
                .contains(QStringLiteral("rounded up")));
}

void TestSlips::correctAnswersHaveNoMessage() {
    for (std::uint64_t seed = 1; seed <= 200; ++seed) {
        const Situation s = Generated(seed);
        for (const AnswerField& field : AnswerFields) {
            const std::string text = StudentText(field.tag, s.expected[field.tag]);
            const Diagnosis d = Diagnose(field.tag, text, s.scenario, s.expected);
            QCOMPARE(d.outcome, AnswerOutcome::Correct);
            // A slip can lead to the same text as the right answer; it must not be reported then.
            // everySlipIsNamed skips those cases, so they are checked here.
            QVERIFY(d.slips.empty());
            QCOMPARE(d.fault, GenericFault::None);
            QVERIFY(SlipSentences(d, field.tag, QString::fromStdString(text), SlipLanguage::English)
                        .isEmpty());
        }
    }
}

void TestSlips::wordsInBothLanguages() {
    for (SlipLanguage language : {SlipLanguage::Hungarian, SlipLanguage::English}) {
        for (const Slip& slip : Slips()) {
            const QString text = SlipText(language, QStringLiteral("slip.") + slip.key);
            // The placeholder is where the student's own text goes; without it the message could
            // not quote the answer.
            QVERIFY2(text.contains(QStringLiteral("%typed%")), slip.key);
            QVERIFY(!SlipText(language, QStringLiteral("step.") + slip.step).isEmpty());
        }
        for (const AnswerField& field : AnswerFields) {
            // Built by hand with no slip and an unknown fault, to show that each field has a link
            // text even when nothing about the mistake was recognised.
            Diagnosis d;
            d.outcome = AnswerOutcome::Wrong;
            d.fault = GenericFault::Unknown;
            QVERIFY(!SolutionLinkText(d, field.tag, language).isEmpty());
        }
        // These keys are listed by hand, not derived from GenericFault, so the words of a new
        // fault are checked only once its key is added here.
        for (const char* key :
             {"fault.not-a-number", "fault.half-down", "fault.other-field", "fault.fewer-decimals",
              "fault.rounded-down", "fault.factor-100", "fault.tenth-off", "fault.hundredth-off",
              "fault.unknown", "left.one", "left.many"}) {
            QVERIFY2(!SlipText(language, QLatin1String(key)).isEmpty(), key);
        }
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, SlipText(language, QStringLiteral("nokey")));
    }
}

void TestSlips::message() {
    // The help's own example: the textbook mean of the minor road's four differences.
    const Situation s = Generated(1);
    const Slip* textbook = FindSlip("minor.mean.textbook");
    QVERIFY(textbook != nullptr);
    // The value is dereferenced unchecked, so this relies on the slip being possible for field 11
    // in the situation of seed 1.
    const std::string text = StudentText(11, *textbook->value(11, s.scenario));
    const Diagnosis d = Diagnose(11, text, s.scenario, s.expected);
    QCOMPARE(d.outcome, AnswerOutcome::Wrong);
    QVERIFY(Names(d, *textbook));
    const QString typed = QString::fromStdString(text);
    const QString en = SlipSentences(d, 11, typed, SlipLanguage::English);
    QVERIFY2(en.startsWith(QStringLiteral("“") + typed +
                           QStringLiteral("” is the mean of the "
                                          "four differences")),
             qPrintable(en));
    QVERIFY(en.contains(QStringLiteral("t₅ / 5")));
    // Hungarian messages are given the decimal comma. Only the quoted text changes; the diagnosis
    // made from the point form is reused.
    QString commaTyped = typed;
    commaTyped.replace(QLatin1Char('.'), QLatin1Char(','));
    const QString hu = SlipSentences(d, 11, commaTyped, SlipLanguage::Hungarian);
    QVERIFY2(hu.startsWith(QStringLiteral("„") + commaTyped + QStringLiteral("” az érkezések")),
             qPrintable(hu));
    // One mistake left has its own wording, so 1 and a larger number are both tried.
    QCOMPARE(MistakesLeftSentence(1, SlipLanguage::English),
             QStringLiteral("One more mistake in this task restarts the block."));
    QCOMPARE(MistakesLeftSentence(7, SlipLanguage::Hungarian),
             QStringLiteral("Még 7 hiba ebben a feladatban, és a blokk elölről kezdődik."));
    QCOMPARE(SolutionLinkText(d, 11, SlipLanguage::English),
             QStringLiteral("Worked solution: the minor road"));
    // Two slips with one value are both named.
    Diagnosis both;
    // Put together by hand, since a situation in which both slips give one value would have to be
    // searched for. The order of the two in the sentence is left open.
    both.outcome = AnswerOutcome::Wrong;
    both.slips = {FindSlip("queue.without-itself"), FindSlip("queue.with-entered")};
    const QString two = SlipSentences(both, 31, QStringLiteral("2"), SlipLanguage::English);
    QVERIFY(two.contains(QStringLiteral("own queue")) && two.contains(QStringLiteral("entered")));
}

// The tests use no widgets, so the main function without a GUI application is enough. The moc
// output is included after it because the Q_OBJECT class is defined in this source file and not in
// a header.
QTEST_GUILESS_MAIN(TestSlips)
#include "test_slips.moc"
