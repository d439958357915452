// SPDX-License-Identifier: GPL-3.0-or-later
// The careful student: reads the situation from the cell texts that the grids show,
// computes every answer with exact integer arithmetic by the method that the instructions
// teach, rounds as they ask (half up at the second decimal, the mean headways unrounded),
// and types the result into the answer check. Every field of every situation must come out
// correct; a result that ends exactly in a half at the third decimal, rounded down instead,
// must come out borderline.
//
// Nothing here uses the model's own arithmetic: only the cell texts it writes, the reference
// table it fills, and the rule that judges a typed answer.
//
// KALVOREN_STUDENT_RUNS sets the number of classroom runs (three situations each, the first
// three of `--seed 1`, `--seed 2`, ...); the default is 34 000 runs, 102 000 situations.

#include "sim/answer_rules.h"
#include "sim/cell_texts.h"
#include "sim/generation.h"
#include "sim/random_source.h"

#include <QTest>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

using G = ScenarioTable;
using I64 = std::int64_t;

// "121.7" with one decimal is 1217; nullopt when the text has more decimals than that, or
// is no plain decimal number.
std::optional<I64> Scaled(const std::string& text, int decimals) {
    I64 value = 0;
    int seen = -1; // decimals after the point; -1 before it
    if (text.empty()) {
        return std::nullopt;
    }
    for (char ch : text) {
        if (ch == '.') {
            if (seen >= 0) {
                return std::nullopt;
            }
            seen = 0;
        } else if (ch >= '0' && ch <= '9') {
            value = value * 10 + (ch - '0');
            if (seen >= 0 && ++seen > decimals) {
                return std::nullopt;
            }
        } else {
            return std::nullopt;
        }
    }
    for (int k = std::max(seen, 0); k < decimals; ++k) {
        value *= 10;
    }
    return value;
}

// 47329 with 2 decimals is "473.29".
std::string Decimal(I64 scaled, int decimals) {
    std::string digits = std::to_string(scaled);
    if (decimals == 0) {
        return digits;
    }
    while (static_cast<int>(digits.size()) <= decimals) {
        digits.insert(digits.begin(), '0');
    }
    digits.insert(digits.end() - decimals, '.');
    return digits;
}

// num / den rounded half up (num >= 0, den > 0).
I64 RoundHalfUp(I64 num, I64 den) {
    return (2 * num + den) / (2 * den);
}

I64 ISqrt(I64 x) {
    I64 r = static_cast<I64>(std::sqrt(static_cast<double>(x)));
    while (r * r > x) {
        --r;
    }
    while ((r + 1) * (r + 1) <= x) {
        ++r;
    }
    return r;
}

// sqrt(x) rounded half up, x >= 0 an integer: floor(sqrt(x) + 1/2) = floor((floor(sqrt(4x)) + 1) /
// 2).
I64 SqrtHalfUp(I64 x) {
    return (ISqrt(4 * x) + 1) / 2;
}

// What the student reads off the screen, in tenths of a second (flow in hundredths).
struct Sheet {
    std::array<I64, 7> A{};    // critical and follow-up gaps [1..6], kind 2
    std::array<I64, 9> cum{};  // cumulative gaps [1..8], kind 3
    std::array<I64, 18> M{};   // main arrivals [1..16]; [0] = 0, [17] = end of the search
    std::array<I64, 17> H{};   // main headways [1..16]
    std::array<I64, 6> N{};    // minor arrivals [1..5]
    I64 exit5 = 0;             // exit time of vehicle 5, kind 3
    I64 minorFlowHundredths{}; // minor flow, kind 3
};

struct Answer {
    int tag;
    std::string text;
    bool endsInHalf = false; // the exact value ends in 5 at the third decimal
    std::string roundedDown; // then: the value rounded down
};

class Student {
public:
    // Reads the sheet; false (with a reason) when a cell is not what a student can read.
    bool Read(const CellTable& cells, QString& why) {
        auto cell = [&](G grid, int col, int row, int decimals, I64& into) {
            const std::string* text = cells.find(grid, col, row);
            const auto value = text ? Scaled(*text, decimals) : std::nullopt;
            if (!value) {
                why = QStringLiteral("cell %1,%2 of grid %3 reads '%4'")
                          .arg(col)
                          .arg(row)
                          .arg(int(grid))
                          .arg(text ? QString::fromStdString(*text) : QStringLiteral("<unset>"));
                return false;
            }
            into = *value;
            return true;
        };
        bool ok = true;
        for (int k = 1; k <= 6; ++k) {
            ok = ok && cell(G::Gaps, k - 1, 0, 1, m.A[k]);
        }
        for (int n = 1; n <= 8; ++n) {
            ok = ok && cell(G::CumulativeGaps, n - 1, 0, 1, m.cum[n]);
        }
        for (int i = 1; i <= 16; ++i) {
            ok = ok && cell(G::MainArrivals, 0, i - 1, 1, m.M[i]);
            ok = ok && cell(G::MainArrivals, 1, i - 1, 1, m.H[i]);
        }
        for (int j = 1; j <= 5; ++j) {
            ok = ok && cell(G::MinorArrivals, 0, j - 1, 1, m.N[j]);
        }
        ok = ok && cell(G::LastExitAndFlow, 0, 0, 1, m.exit5);
        ok = ok && cell(G::LastExitAndFlow, 1, 0, 2, m.minorFlowHundredths);
        if (!ok) {
            return false;
        }
        m.M[0] = 0;
        m.M[17] = 2000; // ends the search: every minor-road arrival comes before 200 s
        for (int i = 1; i <= 16; ++i) {
            if (m.H[i] != m.M[i] - m.M[i - 1]) {
                why = QStringLiteral("headway %1 is not the difference of the arrivals").arg(i);
                return false;
            }
        }
        return true;
    }

    // Every answer of the three exercise kinds. Kind 2 stays unanswered (false, with a
    // reason) when by the tie table the situation shown does not fit: then the model's
    // simulation decided a tie otherwise, and the student cannot be right.
    bool Solve(std::vector<Answer>& answers, QString& why) {
        answers.clear();
        // Kind 1: mean headways from time 0, flows from the unrounded means.
        const I64 lastMain = m.M[16]; // tenths; mean = lastMain / 160 s
        const I64 lastMinor = m.N[5]; // mean = lastMinor / 50 s
        answers.push_back({10, Decimal(lastMain * 625, 5), false, {}});
        answers.push_back({11, Decimal(lastMinor * 2, 2), false, {}});
        Rounded(answers, 12, 576000, lastMain);  // 3600 / (lastMain / 160)
        Rounded(answers, 13, 180000, lastMinor); // 3600 / (lastMinor / 50)

        // Kind 3: possible entries up to the exit of vehicle 5 as the kind-3 grid gives it,
        // capacity, and saturation from the given minor flow and the unrounded capacity.
        int J = 0;
        while (!(m.exit5 < m.M[J + 1])) {
            ++J;
        }
        I64 entries = Takes(m.exit5 - m.M[J]);
        for (int j = 1; j <= J; ++j) {
            entries += Takes(m.H[j]);
        }
        answers.push_back({40, std::to_string(entries), false, {}});
        // capacity entries * 3600 / (exit / 10)
        Rounded(answers, 41, entries * 36000, m.exit5);
        // (F / 100) / (36000 entries / exit) * 100 with the given flow F in hundredths
        Rounded(answers, 42, m.minorFlowHundredths * m.exit5, 36000 * entries);

        // Kind 2: the gap acceptance, by the tie table.
        std::array<I64, 6> S{}, D{}, W{};
        std::array<int, 6> Q{};
        int i = 1;
        int g = 1;
        for (int p = 1; p <= 5; ++p) {
            while (m.N[p] > m.M[i]) {
                ++i;
            }
            if (i > 16) {
                why = QStringLiteral("vehicle %1 arrives after the last main-road vehicle").arg(p);
                return false;
            }
            std::optional<I64> entry;
            if (m.N[p] <= D[p - 1] && D[p - 1] + m.A[g + 1] <= m.M[i]) {
                entry = D[p - 1];
                ++g;
            } else {
                g = 1;
            }
            if (m.N[p] > D[p - 1] && m.N[p] + m.A[g] <= m.M[i]) {
                entry = m.N[p];
            }
            while (!entry) {
                if (++i > 16) {
                    why = QStringLiteral("vehicle %1 finds no gap").arg(p);
                    return false;
                }
                if (m.H[i] >= m.A[g]) {
                    entry = m.M[i - 1];
                }
            }
            S[p] = *entry;
            D[p] = S[p] + m.A[g];
            W[p] = S[p] - m.N[p];
            if (W[p] == 0) {
                Q[p] = 0;
            } else {
                int k = 1;
                while (!(S[k] > m.N[p])) {
                    ++k;
                }
                Q[p] = p - k + 1;
            }
        }
        for (int p = 1; p <= 5; ++p) {
            answers.push_back({19 + p, Decimal(S[p], 1), false, {}});
            answers.push_back({24 + p, Decimal(W[p], 1), false, {}});
            answers.push_back({29 + p, std::to_string(Q[p]), false, {}});
        }
        I64 sumW = 0, sumW2 = 0, sumQ = 0, sumQ2 = 0;
        for (int p = 1; p <= 5; ++p) {
            sumW += W[p];
            sumW2 += static_cast<I64>(W[p]) * W[p];
            sumQ += Q[p];
            sumQ2 += static_cast<I64>(Q[p]) * Q[p];
        }
        // Means: (sum of tenths) / 5 is a whole number of hundredths; queues likewise.
        answers.push_back({35, Decimal(sumW * 2, 2), false, {}});
        answers.push_back({37, Decimal(sumQ * 20, 2), false, {}});
        // Sample deviations (divisor 4), in hundredths: sqrt(5 (5 sum w^2 - (sum w)^2)) for
        // the waits in tenths, sqrt(500 (5 sum q^2 - (sum q)^2)) for the queues.
        answers.push_back({36, Decimal(SqrtHalfUp(5 * (5 * sumW2 - sumW * sumW)), 2), false, {}});
        answers.push_back({38, Decimal(SqrtHalfUp(500 * (5 * sumQ2 - sumQ * sumQ)), 2), false, {}});

        if (m.exit5 != D[5]) {
            why = QStringLiteral("the exit time shown is not the student's %1").arg(D[5]);
            return false;
        }
        return true;
    }

private:
    // The answer num / den rounded half up at the second decimal; marks an exact half.
    static void Rounded(std::vector<Answer>& answers, int tag, I64 num, I64 den) {
        Answer a{tag, Decimal(RoundHalfUp(num * 100, den), 2), false, {}};
        // thousandths: num * 1000 / den; ends in 5 when it divides and its last digit is 5
        if ((num * 1000) % den == 0 && ((num * 1000) / den) % 10 == 5) {
            a.endsInHalf = true;
            a.roundedDown = Decimal(num * 100 / den, 2);
        }
        answers.push_back(a);
    }

    // How many vehicles a gap takes: the cumulative gaps go on by the last follow-up gap.
    I64 Takes(I64 gap) const {
        const I64 step = m.cum[8] - m.cum[7];
        I64 n = 0;
        while (true) {
            const I64 next = n + 1 <= 8 ? m.cum[n + 1] : m.cum[8] + (n + 1 - 8) * step;
            if (next > gap) {
                return n;
            }
            ++n;
        }
    }

    Sheet m;
};

const char* OutcomeName(AnswerOutcome o) {
    return o == AnswerOutcome::Correct      ? "correct"
           : o == AnswerOutcome::Borderline ? "borderline"
                                            : "wrong";
}

int Kind(int tag) {
    return tag < 20 ? 1 : tag < 40 ? 2 : 3;
}

// The instructor grid's cell and decimals of the value behind each answer field: an
// instructor who reads the grid out must read what the careful student writes.
struct InstructorCell {
    int col, row, decimals;
};
std::optional<InstructorCell> InstructorCellOf(int tag) {
    if (tag >= 20 && tag <= 34) {
        return InstructorCell{(tag - 20) / 5, (tag - 20) % 5 + 1, 2};
    }
    switch (tag) {
    case 10:
        return InstructorCell{0, 7, 5};
    case 11:
        return InstructorCell{0, 8, 2};
    case 12:
        return InstructorCell{0, 9, 2};
    case 13:
        return InstructorCell{0, 10, 2};
    case 35:
        return InstructorCell{1, 7, 2};
    case 36:
        return InstructorCell{1, 8, 2};
    case 37:
        return InstructorCell{2, 7, 2};
    case 38:
        return InstructorCell{2, 8, 2};
    case 40:
        return InstructorCell{3, 8, 0};
    case 41:
        return InstructorCell{3, 9, 2};
    case 42:
        return InstructorCell{3, 10, 2};
    }
    return std::nullopt;
}

} // namespace

class TestCarefulStudent : public QObject {
    Q_OBJECT

private slots:
    void everyRightAnswerIsMarkedCorrect();
};

void TestCarefulStudent::everyRightAnswerIsMarkedCorrect() {
    long long runs = 34000;
    if (const char* env = std::getenv("KALVOREN_STUDENT_RUNS")) {
        runs = std::atoll(env);
    }
    constexpr int SituationsPerRun = 3;

    long long situations = 0, wrongSituations = 0, wrongRuns = 0;
    long long unreadable = 0, kindTwoUnsolvable = 0;
    long long halves = 0, halvesNotBorderline = 0, instructorDisagrees = 0;
    std::array<long long, 4> wrongByKind{}; // situations with a field of that kind wrong
    std::map<int, long long> wrongByTag;
    QStringList details;

    Scenario s;
    ExpectedAnswerTable expected;
    std::vector<Answer> answers;
    for (long long seed = 1; seed <= runs; ++seed) {
        EngineRandomSource random(static_cast<std::uint64_t>(seed));
        bool runWrong = false;
        for (int k = 1; k <= SituationsPerRun; ++k) {
            GenerateScenario(s, expected, random);
            ++situations;
            CellTable cells;
            WriteScenarioCells(s, cells, '.');

            Student student;
            QString why;
            if (!student.Read(cells, why)) {
                ++unreadable;
                runWrong = true;
                if (details.size() < 10) {
                    details << QStringLiteral("seed %1 scenario %2: %3").arg(seed).arg(k).arg(why);
                }
                continue;
            }
            std::array<bool, 4> kindWrong{};
            bool situationWrong = false;
            if (!student.Solve(answers, why)) {
                // The model decided a tie otherwise: the student's kind-2 table is not its.
                ++kindTwoUnsolvable;
                situationWrong = true;
                kindWrong[2] = true;
                if (details.size() < 10) {
                    details << QStringLiteral("seed %1 scenario %2: %3").arg(seed).arg(k).arg(why);
                }
            }
            for (const Answer& a : answers) {
                if (const auto where = InstructorCellOf(a.tag)) {
                    const std::string* shown =
                        cells.find(G::ReferenceResults, where->col, where->row);
                    const auto grid = shown ? Scaled(*shown, where->decimals) : std::nullopt;
                    if (!grid || grid != Scaled(a.text, where->decimals)) {
                        ++instructorDisagrees;
                        if (details.size() < 10) {
                            details << QStringLiteral("seed %1 scenario %2 tag %3: the student "
                                                      "writes %4, the instructor grid shows %5")
                                           .arg(seed)
                                           .arg(k)
                                           .arg(a.tag)
                                           .arg(QString::fromStdString(a.text),
                                                shown ? QString::fromStdString(*shown)
                                                      : QStringLiteral("<unset>"));
                        }
                    }
                }
                const AnswerOutcome got = CheckTypedAnswer(a.tag, a.text, expected[a.tag]);
                if (got != AnswerOutcome::Correct) {
                    situationWrong = true;
                    kindWrong[static_cast<std::size_t>(Kind(a.tag))] = true;
                    ++wrongByTag[a.tag];
                    if (details.size() < 10) {
                        details << QStringLiteral("seed %1 scenario %2 tag %3: typed %4, %5 "
                                                  "against %6")
                                       .arg(seed)
                                       .arg(k)
                                       .arg(a.tag)
                                       .arg(QString::fromStdString(a.text))
                                       .arg(QLatin1String(OutcomeName(got)))
                                       .arg(expected[a.tag], 0, 'g', 17);
                    }
                }
                if (a.endsInHalf) {
                    ++halves;
                    const AnswerOutcome down =
                        CheckTypedAnswer(a.tag, a.roundedDown, expected[a.tag]);
                    if (down != AnswerOutcome::Borderline) {
                        ++halvesNotBorderline;
                        if (details.size() < 10) {
                            details << QStringLiteral("seed %1 scenario %2 tag %3: rounded down "
                                                      "%4 is %5, not borderline, against %6")
                                           .arg(seed)
                                           .arg(k)
                                           .arg(a.tag)
                                           .arg(QString::fromStdString(a.roundedDown))
                                           .arg(QLatin1String(OutcomeName(down)))
                                           .arg(expected[a.tag], 0, 'g', 17);
                        }
                    }
                }
            }
            for (int kind = 1; kind <= 3; ++kind) {
                wrongByKind[static_cast<std::size_t>(kind)] +=
                    kindWrong[static_cast<std::size_t>(kind)];
            }
            wrongSituations += situationWrong;
            runWrong = runWrong || situationWrong;
        }
        wrongRuns += runWrong;
    }

    auto percent = [](long long part, long long whole) {
        return QString::number(
            100.0 * static_cast<double>(part) / static_cast<double>(std::max(whole, 1LL)), 'f', 2);
    };
    QString byTag;
    for (const auto& [tag, count] : wrongByTag) {
        byTag += QStringLiteral(" %1:%2").arg(tag).arg(count);
    }
    qInfo().noquote()
        << QStringLiteral(
               "%1 situations in %2 runs: a right answer marked wrong in %3 "
               "situations (%4 %), %5 runs (%6 %); by kind 1/2/3: %7 %, %8 %, "
               "%9 %; kind-2 tables that do not fit or end elsewhere by the tie table %10, "
               "unreadable sheets %11")
               .arg(situations)
               .arg(runs)
               .arg(wrongSituations)
               .arg(percent(wrongSituations, situations))
               .arg(wrongRuns)
               .arg(percent(wrongRuns, runs), percent(wrongByKind[1], situations),
                    percent(wrongByKind[2], situations), percent(wrongByKind[3], situations))
               .arg(kindTwoUnsolvable)
               .arg(unreadable);
    qInfo().noquote() << QStringLiteral("fields marked wrong, by tag:%1").arg(byTag);
    qInfo().noquote() << QStringLiteral("results ending in a half: %1, rounded down not "
                                        "borderline: %2")
                             .arg(halves)
                             .arg(halvesNotBorderline);
    qInfo().noquote() << QStringLiteral("instructor grid cells unlike the student's answer: %1")
                             .arg(instructorDisagrees);
    for (const QString& d : details) {
        qInfo().noquote() << d;
    }
    QVERIFY(situations >= 100000 || runs < 34000);
    QCOMPARE(unreadable, 0LL);
    QCOMPARE(kindTwoUnsolvable, 0LL);
    QCOMPARE(wrongSituations, 0LL);
    QCOMPARE(halvesNotBorderline, 0LL);
    QCOMPARE(instructorDisagrees, 0LL);
    QVERIFY(halves > 0 || runs < 34000); // the half case is really exercised
}

QTEST_GUILESS_MAIN(TestCarefulStudent)
#include "test_careful_student.moc"
