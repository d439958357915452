// SPDX-License-Identifier: GPL-3.0-or-later
// The table of answer fields against what the screen and the rules need: each kind's fields
// open in its keyboard order and Next comes with the last of them, the fields open on loading
// are those of the task's start, the answer check judges each field to its decimals, the
// instructor grid shows each reference in its own cell to those decimals, and the mistake
// limits of the three kinds.

#include "sim/answer_fields.h"
#include "sim/answer_rules.h"
#include "sim/cell_texts.h"
#include "sim/decimal_round.h"
#include "sim/generation.h"
#include "sim/random_source.h"

#include <QTest>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

Q_DECLARE_METATYPE(std::vector<int>)

namespace {

std::vector<int> FieldsOfKind(int kind) {
    std::vector<int> tags;
    for (const AnswerField& field : AnswerFields) {
        if (field.kind == kind) {
            tags.push_back(field.tag);
        }
    }
    return tags;
}

// The decimals of a shown number ("12.5" has one, "7" none).
int DecimalsOf(const std::string& text) {
    const std::size_t point = text.find('.');
    return point == std::string::npos ? 0 : static_cast<int>(text.size() - point - 1);
}

} // namespace

class TestAnswerFields : public QObject {
    Q_OBJECT

private slots:
    // A field opens only fields of its own kind that come after it in the keyboard order
    // (the order of the tags), so a correct answer's move to the next open field never
    // skips back; its Next rule names a field of its own kind.
    void opensFollowTheKeyboardOrder_data() {
        QTest::addColumn<int>("tag");
        for (const AnswerField& field : AnswerFields) {
            QTest::newRow(std::to_string(field.tag).c_str()) << field.tag;
        }
    }
    void opensFollowTheKeyboardOrder() {
        QFETCH(int, tag);
        const AnswerField& field = AnswerFieldOf(tag);
        QVERIFY(field.kind >= 1 && field.kind <= 3);
        for (int opened : field.opens) {
            if (opened == 0) {
                continue;
            }
            const AnswerField* target = FindAnswerField(opened);
            QVERIFY2(target, qPrintable(QString::number(opened)));
            QCOMPARE(target->kind, field.kind);
            QVERIFY2(opened > tag, qPrintable(QString::number(opened)));
            QVERIFY(!OpenWhenLoaded(opened));
        }
        // The empty entries come last.
        QVERIFY(std::is_partitioned(field.opens.begin(), field.opens.end(),
                                    [](int opened) { return opened != 0; }));
        if (field.nextWith != 0) {
            const AnswerField* partner = FindAnswerField(field.nextWith);
            QVERIFY(partner);
            QCOMPARE(partner->kind, field.kind);
        }
    }

    // A student who answers every open field in keyboard order (the first open field that
    // is not yet green) opens every field of the kind, in this order, and the Next button
    // comes on with the last answer and not before.
    void keyboardWalkOpensTheWholeTask_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<std::vector<int>>("openOnLoading");
        QTest::addColumn<std::vector<int>>("answered");
        QTest::newRow("kind 1") << 1 << std::vector<int>{10, 11}
                                << std::vector<int>{10, 11, 12, 13};
        QTest::newRow("kind 2") << 2 << std::vector<int>{20}
                                << std::vector<int>{20, 21, 22, 23, 24, 25, 26, 27, 28, 29,
                                                    30, 31, 32, 33, 34, 35, 36, 37, 38};
        QTest::newRow("kind 3") << 3 << std::vector<int>{40} << std::vector<int>{40, 41, 42};
    }
    void keyboardWalkOpensTheWholeTask() {
        QFETCH(int, kind);
        QFETCH(std::vector<int>, openOnLoading);
        QFETCH(std::vector<int>, answered);
        std::set<int> open;
        for (int tag : FieldsOfKind(kind)) {
            if (OpenWhenLoaded(tag)) {
                open.insert(tag);
            }
        }
        QCOMPARE(std::vector<int>(open.begin(), open.end()), openOnLoading);

        std::set<int> green;
        std::vector<int> order;
        bool next = false;
        while (true) {
            const auto it = std::find_if(open.begin(), open.end(),
                                         [&green](int tag) { return !green.contains(tag); });
            if (it == open.end()) {
                break;
            }
            QVERIFY2(!next, "Next came on before the last field");
            const AnswerField& field = AnswerFieldOf(*it);
            green.insert(field.tag);
            order.push_back(field.tag);
            for (int opened : field.opens) {
                if (opened != 0) {
                    open.insert(opened);
                }
            }
            next = field.nextWith != 0 && green.contains(field.nextWith);
        }
        QCOMPARE(order, answered);
        QCOMPARE(order, FieldsOfKind(kind));
        QVERIFY(next);
    }

    // The answer check judges each field to its decimals: a typed value 0.4 units of the
    // last decimal away is right, 0.6 units away wrong, half a unit below gold.
    void checkFollowsTheDecimals_data() {
        QTest::addColumn<int>("tag");
        QTest::addColumn<int>("decimals");
        for (const AnswerField& field : AnswerFields) {
            QTest::newRow(std::to_string(field.tag).c_str()) << field.tag << field.decimals;
        }
    }
    void checkFollowsTheDecimals() {
        QFETCH(int, tag);
        QFETCH(int, decimals);
        QCOMPARE(decimals, tag == 10 ? 5 : 2);
        const double unit = std::pow(10.0, -decimals);
        const double reference = 3.0;
        QCOMPARE(ClassifyAnswer(tag, reference + 0.4 * unit, reference), AnswerOutcome::Correct);
        QCOMPARE(ClassifyAnswer(tag, reference - 0.4 * unit, reference), AnswerOutcome::Correct);
        QCOMPARE(ClassifyAnswer(tag, reference + 0.6 * unit, reference), AnswerOutcome::Wrong);
        QCOMPARE(ClassifyAnswer(tag, reference - 0.6 * unit, reference), AnswerOutcome::Wrong);
        QCOMPARE(ClassifyAnswer(tag, 0.5 * unit, 0.0), AnswerOutcome::Correct);
        QCOMPARE(ClassifyAnswer(tag, -0.5 * unit, 0.0), AnswerOutcome::Borderline);
    }

    // A tag that no field carries is judged to two decimals.
    void otherTagsToTwoDecimals() {
        for (int tag : {0, 9, 14, 19, 39, 43, 49}) {
            QVERIFY(FindAnswerField(tag) == nullptr);
            QCOMPARE(CheckedDecimals(tag), 2);
            QCOMPARE(ClassifyAnswer(tag, 3.004, 3.0), AnswerOutcome::Correct);
            QCOMPARE(ClassifyAnswer(tag, 3.006, 3.0), AnswerOutcome::Wrong);
            QVERIFY(!OpenWhenLoaded(tag));
        }
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, AnswerFieldOf(14));
    }

    // Each field's cell of the instructor grid is its own, apart from the cells that show
    // what no field asks for (the exit times, the rest of the last gap, the two gaps).
    void instructorCellsAreDistinct() {
        std::set<std::pair<int, int>> taken{{3, 1}, {3, 2}, {3, 3},  {3, 4},
                                            {3, 5}, {3, 7}, {1, 10}, {2, 10}};
        for (const AnswerField& field : AnswerFields) {
            QVERIFY(field.cell.col >= 0 && field.cell.col < 4);
            QVERIFY(field.cell.row >= 1 && field.cell.row < 11);
            QVERIFY2(taken.insert({field.cell.col, field.cell.row}).second,
                     qPrintable(QString::number(field.tag)));
        }
    }

    // The instructor grid shows every field's reference in its cell, rounded half up to the
    // field's decimals: the text has no more decimals than the field is checked to, the
    // answer check accepts it as typed, and it is the reference rounded as the student is
    // asked to round it.
    void instructorGridRoundsToTheDecimals_data() {
        QTest::addColumn<int>("tag");
        for (const AnswerField& field : AnswerFields) {
            QTest::newRow(std::to_string(field.tag).c_str()) << field.tag;
        }
    }
    void instructorGridRoundsToTheDecimals() {
        QFETCH(int, tag);
        const AnswerField& field = AnswerFieldOf(tag);
        EngineRandomSource random(4711);
        int fullDecimals = 0;
        for (int k = 0; k < 300; ++k) {
            Scenario s;
            ExpectedAnswerTable expected;
            GenerateScenario(s, expected, random);
            QCOMPARE(ReferenceAnswers(s), expected);
            CellTable cells;
            WriteScenarioCells(s, cells, '.');
            const std::string* text =
                cells.find(ScenarioTable::ReferenceResults, field.cell.col, field.cell.row);
            QVERIFY(text);
            QVERIFY2(DecimalsOf(*text) <= field.decimals, text->c_str());
            fullDecimals += DecimalsOf(*text) == field.decimals;
            QCOMPARE(CheckTypedAnswer(tag, *text, expected[tag]), AnswerOutcome::Correct);
            QCOMPARE(std::stod(*text), ShownRound(expected[tag], field.decimals));
        }
        // Where the results run to more decimals, the grid shows them all.
        if (tag == 12 || tag == 13 || tag == 36 || tag == 38 || tag == 41 || tag == 42) {
            QVERIFY2(fullDecimals > 0, qPrintable(QString::number(fullDecimals)));
        }
    }

    // The kind-3 task gives the minor flow exactly as the kind-1 field's grid cell has it.
    void kindThreeFlowIsTheFieldsOwn() {
        EngineRandomSource random(99);
        for (int k = 0; k < 50; ++k) {
            Scenario s;
            ExpectedAnswerTable expected;
            GenerateScenario(s, expected, random);
            CellTable cells;
            WriteScenarioCells(s, cells, ',');
            const InstructorCell at = AnswerFieldOf(13).cell;
            QCOMPARE(*cells.find(ScenarioTable::LastExitAndFlow, 1, 0),
                     *cells.find(ScenarioTable::ReferenceResults, at.col, at.row));
        }
    }

    // Mistakes of one task that restart its block.
    void mistakeLimits_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("limit");
        QTest::newRow("kind 1") << 1 << 10;
        QTest::newRow("kind 2") << 2 << 16;
        QTest::newRow("kind 3") << 3 << 6;
    }
    void mistakeLimits() {
        QFETCH(int, kind);
        QFETCH(int, limit);
        QCOMPARE(MistakeLimits[static_cast<std::size_t>(kind)], limit);
    }

    void tagsInKeyboardOrder() {
        QCOMPARE(AnswerTags.size(), std::size_t{26});
        QVERIFY(std::ranges::is_sorted(AnswerTags));
        for (std::size_t i = 0; i < AnswerTags.size(); ++i) {
            QCOMPARE(AnswerTags[i], AnswerFields[i].tag);
        }
    }
};

QTEST_APPLESS_MAIN(TestAnswerFields)
#include "test_answer_fields.moc"
