// SPDX-License-Identifier: GPL-3.0-or-later
// The literal reader: a student who does exactly what the help's numbered steps say, and
// nothing else. Each step of the task-2 method (and of task 3's count of the possible
// entries) is one function below, under the help's own words for it (assets/help/
// help_en.html; the Hungarian document says the same in its own list, step for step). The
// reader sees only what the screen shows: the cell texts of the grids. It must give the
// model's entry times, waits, queues and possible entries in every generated situation
// and in every tie the help's table names.
//
// When the help's text changes, the quoted words no longer match the source and the test
// fails: then the steps below are read again and changed with it.
//
// KALVOREN_LITERAL_RUNS sets the number of runs (three situations each, the first three
// of `--seed 1`, `--seed 2`, ...); the default is 34 000 runs, 102 000 situations.

#include "teaching/documents/help_sources.h"
#include "sim/cell_texts.h"
#include "sim/generation.h"
#include "sim/random_source.h"
#include "tests/sim/sim_fixtures.h"

#include <QRegularExpression>
#include <QtTest>

#include <array>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace {

using G = ScenarioTable;
using Time = long long; // tenths of a second, as the screen's one-decimal numbers are

// ---- What the screen shows -------------------------------------------------------------

// "121.7" is 1217 tenths; a text with more than one decimal, or none that is a number,
// is no time a student reads.
std::optional<Time> Tenths(const std::string& text) {
    Time value = 0;
    int decimals = -1;
    for (char ch : text) {
        if (ch == '.') {
            if (decimals >= 0) {
                return std::nullopt;
            }
            decimals = 0;
        } else if (ch >= '0' && ch <= '9') {
            value = value * 10 + (ch - '0');
            if (decimals >= 0 && ++decimals > 1) {
                return std::nullopt;
            }
        } else {
            return std::nullopt;
        }
    }
    if (text.empty()) {
        return std::nullopt;
    }
    return decimals == 1 ? value : value * 10;
}

struct Screen {
    std::array<Time, 7> row{}; // the row of six numbers: [1] t_c, [k] t_f of rank k
    std::array<Time, 9> tau{}; // the cumulative row of task 3: tau[1..8]
    std::array<Time, 17> t{};  // main-road arrival times t_1..t_16 (t_0 = 0)
    std::array<Time, 17> h{};  // main-road headways h_1..h_16
    std::array<Time, 6> ta{};  // minor-road arrival times, vehicles 1..5
    Time T = 0;                // the analysed period, as the table of task 3 shows it
};

Screen Read(const CellTable& cells) {
    auto cell = [&cells](G grid, int col, int row) {
        const std::string* text = cells.find(grid, col, row);
        const std::optional<Time> value = text ? Tenths(*text) : std::nullopt;
        if (!value) {
            throw std::runtime_error("a cell the student reads is not a time");
        }
        return *value;
    };
    Screen s;
    for (int k = 1; k <= 6; ++k) {
        s.row[k] = cell(G::Gaps, k - 1, 0);
    }
    for (int n = 1; n <= 8; ++n) {
        s.tau[n] = cell(G::CumulativeGaps, n - 1, 0);
    }
    for (int i = 1; i <= 16; ++i) {
        s.t[i] = cell(G::MainArrivals, 0, i - 1);
        s.h[i] = cell(G::MainArrivals, 1, i - 1);
    }
    for (int p = 1; p <= 5; ++p) {
        s.ta[p] = cell(G::MinorArrivals, 0, p - 1);
    }
    s.T = cell(G::LastExitAndFlow, 0, 0);
    return s;
}

// What the student writes down for each vehicle.
struct Vehicle {
    Time ta = 0;
    Time te = 0;
    int rank = 0;
    int gap = 0;         // i: the main-road vehicle that closes the gap it entered in
    Time followable = 0; // from when it can be followed
    Time w = 0;
    int L = 0;
};

// Ties met on the way, for the report at the end.
struct Ties {
    long long arrivalWithMain = 0, arrivalAtRelease = 0, followExactly = 0, restExactly = 0,
              gapExactly = 0, entryAtArrival = 0, mainAtT = 0, gapExactlyTau = 0;
};

[[noreturn]] void Stuck(const char* why) {
    throw std::runtime_error(why);
}

// ---- Task 2 ------------------------------------------------------------------------------

// The help's words before the steps:
constexpr const char* IntroWords =
    R"(Take the minor-road vehicles in the order of their arrival ($t_{a}$). From the steps of the vehicle in front (the one that arrived just before) you know its entry time, its rank (1 if it entered on arrival or at the start of a gap, one more than the rank of its own vehicle in front if it followed that one), the gap in which it entered and from when it can be followed. Vehicle 1 has no vehicle in front.)";

// Step 1, in the help's words:
constexpr const char* Step1Words =
    R"(<b>Is it queued?</b> It is queued if $t_{a}$ is no later than the moment from which the vehicle in front can be followed. Vehicle 1 is never queued. A queued vehicle goes on with step 2, one that is not queued with step 3.)";
bool Step1IsQueued(const Vehicle& v, const Vehicle* front, Ties& ties) {
    if (!front) {
        return false;
    }
    ties.arrivalAtRelease += v.ta == front->followable;
    return v.ta <= front->followable;
}

// Step 2, in the help's words:
constexpr const char* Step2Words =
    R"(<b>Following.</b> A queued vehicle tries the gap in which the vehicle in front entered; let $t_{i}$ be the main-road vehicle that closes it. Its rank would be one more than the rank of the vehicle in front, and it needs the follow-up gap $t_{f}$ of that rank (the number of that rank in the row). If <i>can be followed from</i> + $t_{f}$ ≤ $t_{i}$, it enters in this gap at the moment the vehicle in front can be followed: $t_{e}$ = <i>can be followed from</i>, with that rank. If not, it does not try the rest of this gap: it waits as in step 4, beginning with $h_{i+1}$.)";
// True when it enters; otherwise *waitFrom is the headway step 4 begins with.
bool Step2Following(const Screen& s, Vehicle& v, const Vehicle& front, int* waitFrom, Ties& ties) {
    const int i = front.gap;
    const int rank = front.rank + 1;
    const Time tf = s.row[static_cast<std::size_t>(rank)];
    ties.followExactly += front.followable + tf == s.t[i];
    if (front.followable + tf <= s.t[i]) {
        v.te = front.followable;
        v.rank = rank;
        v.gap = i;
        return true;
    }
    *waitFrom = i + 1;
    return false;
}

// Step 3, in the help's words:
constexpr const char* Step3Words =
    R"(<b>Entry on arrival.</b> Find the first main-road vehicle that has not yet passed when the vehicle arrives: the first with $t_{i}$ ≥ $t_{a}$. If $t_{a}$ + $t_{c}$ ≤ $t_{i}$, that is at least the critical gap is left before it, the vehicle enters on arrival in the gap closed by $t_{i}$: $t_{e}$ = $t_{a}$, rank 1. If not, it waits as in step 4, beginning with $h_{i+1}$.)";
bool Step3EntryOnArrival(const Screen& s, Vehicle& v, int* waitFrom, Ties& ties) {
    int i = 1;
    while (i <= 16 && !(s.t[i] >= v.ta)) {
        ++i;
    }
    if (i > 16) {
        Stuck("step 3: no main-road vehicle on the screen after the arrival");
    }
    ties.arrivalWithMain += s.t[i] == v.ta;
    const Time tc = s.row[1];
    ties.restExactly += v.ta + tc == s.t[i];
    if (v.ta + tc <= s.t[i]) {
        v.te = v.ta;
        v.rank = 1;
        v.gap = i;
        return true;
    }
    *waitFrom = i + 1;
    return false;
}

// Step 4, in the help's words:
constexpr const char* Step4Words =
    R"(<b>Waiting for a gap.</b> Look at the main-road headways in turn ($h_{i+1}$, $h_{i+2}$, …). The first with $h$ ≥ $t_{c}$ will do: the vehicle enters as the main-road vehicle opening this gap passes, that is at the gap's start, as the first vehicle of the gap: rank 1.)";
void Step4WaitingForAGap(const Screen& s, Vehicle& v, int from, Ties& ties) {
    const Time tc = s.row[1];
    for (int k = from; k <= 16; ++k) {
        ties.gapExactly += s.h[k] == tc;
        if (s.h[k] >= tc) {
            v.te = k == 1 ? 0 : s.t[k - 1]; // the vehicle opening h_k is k - 1; t_0 = 0
            v.rank = 1;
            v.gap = k;
            return;
        }
    }
    Stuck("step 4: no headway on the screen is long enough");
}

// Step 5, in the help's words:
constexpr const char* Step5Words =
    R"(<b>From when it can be followed:</b> its entry time plus the number of its rank in the row: $t_{e}$ + $t_{c}$ for rank 1, $t_{e}$ + the $t_{f}$ of its rank otherwise. The next vehicle needs this time in steps 1 and 2.)";
void Step5FollowableFrom(const Screen& s, Vehicle& v) {
    v.followable = v.te + s.row[static_cast<std::size_t>(v.rank)];
}

// Step 6, in the help's words:
constexpr const char* Step6Words =
    R"(<b>Waiting time and queue length.</b> $w$ = $t_{e}$ − $t_{a}$. If $w$ = 0, $L$ = 0. Otherwise $L$ is the number of minor-road vehicles that have arrived by $t_{a}$, itself included, whose entry time is later than $t_{a}$.)";
// The vehicles that have arrived by t_a are those whose arrival on the screen is no later;
// the reader has worked out their entry times already, the vehicle's own included.
void Step6WaitAndQueue(const Screen& s, std::array<Vehicle, 6>& all, int p, Ties& ties) {
    Vehicle& v = all[static_cast<std::size_t>(p)];
    v.w = v.te - v.ta;
    if (v.w == 0) {
        v.L = 0;
        return;
    }
    v.L = 0;
    for (int k = 1; k <= 5; ++k) {
        if (s.ta[k] > v.ta) {
            continue; // not arrived by t_a
        }
        if (k > p) {
            Stuck("step 6: a vehicle arrived by t_a has no entry time yet");
        }
        ties.entryAtArrival += k < p && all[static_cast<std::size_t>(k)].te == v.ta;
        v.L += all[static_cast<std::size_t>(k)].te > v.ta;
    }
}

// The steps in the order the help gives them, vehicle after vehicle.
std::array<Vehicle, 6> TaskTwo(const Screen& s, Ties& ties) {
    std::array<Vehicle, 6> all{};
    for (int p = 1; p <= 5; ++p) {
        Vehicle& v = all[static_cast<std::size_t>(p)];
        v.ta = s.ta[p];
        const Vehicle* front = p > 1 ? &all[static_cast<std::size_t>(p - 1)] : nullptr;
        int waitFrom = 0;
        bool entered = false;
        if (Step1IsQueued(v, front, ties)) {
            entered = Step2Following(s, v, *front, &waitFrom, ties);
        } else {
            entered = Step3EntryOnArrival(s, v, &waitFrom, ties);
        }
        if (!entered) {
            Step4WaitingForAGap(s, v, waitFrom, ties);
        }
        Step5FollowableFrom(s, v);
        Step6WaitAndQueue(s, all, p, ties);
    }
    return all;
}

// ---- Task 3: the possible entries ----------------------------------------------------------

// Step 1 of task 3, in the help's words:
constexpr const char* Count1Words =
    R"(<b>The analysed period</b> runs from 0 to the moment from which minor-road vehicle 5 can be followed (step 5 of task 2): $T$ = $t_{e,5}$ + the number of its rank in the row. The table of task 3 shows it (%cat:48% %cat:49%).)";
// The period from the reader's own vehicle 5; the test compares it with the one shown.
Time Count1Period(const Vehicle& fifth) {
    return fifth.followable;
}

struct Gap {
    Time length;
};

// Step 2 of task 3, in the help's words:
constexpr const char* Count2Words =
    R"(<b>The gaps:</b> let $J$ be the last main-road vehicle that arrives no later than $T$ (one arriving exactly at $T$ included). The gaps are its headway and those before it, $h_{1}$ … $h_{J}$ ($h_{1}$ from 0 s to the first vehicle), and the rest after it up to $T$: $X$ = $T$ − $t_{J}$. If no main-road vehicle arrives by $T$, the whole period is one gap: $X$ = $T$.)";
std::vector<Gap> Count2Gaps(const Screen& s, Time T, Ties& ties) {
    int J = 0;
    for (int i = 1; i <= 16; ++i) {
        if (s.t[i] <= T) {
            J = i;
        }
    }
    std::vector<Gap> gaps;
    for (int j = 1; j <= J; ++j) {
        gaps.push_back({s.h[j]});
    }
    if (J == 0) {
        gaps.push_back({T});
    } else {
        ties.mainAtT += s.t[J] == T;
        gaps.push_back({T - s.t[J]});
    }
    return gaps;
}

// Step 3 of task 3, in the help's words:
constexpr const char* Count3Words =
    R"(<b>Entries in each gap</b> ($n_{j}$): the largest $n$ with $τ_{n}$ ≤ the length of the gap, 0 when the gap is shorter than $τ_{1}$ = $t_{c}$. Here $τ_{n}$ = $t_{c}$ + $t_{f2}$ + … + $t_{fn}$ is the gap that $n$ vehicles need to enter one after the other (the row “%cat:52%” of the table). A gap exactly $τ_{n}$ long takes $n$ vehicles.)";
int Count3EntriesInGap(const Screen& s, const Gap& gap, Ties& ties) {
    int n = 0;
    for (int k = 1; k <= 8; ++k) {
        ties.gapExactlyTau += s.tau[k] == gap.length;
        if (s.tau[k] <= gap.length) {
            n = k;
        }
    }
    if (n == 8) {
        Stuck("task 3: a gap reaches the last number of the row shown");
    }
    return n;
}

// Step 4 of task 3, in the help's words:
constexpr const char* Count4Words =
    R"(<b>Altogether:</b> $n$ = Σ$n_{j}$; this is the first number to type (a whole number).)";
int Count4Altogether(const Screen& s, const std::vector<Gap>& gaps, Ties& ties) {
    int n = 0;
    for (const Gap& gap : gaps) {
        n += Count3EntriesInGap(s, gap, ties);
    }
    return n;
}

// ---- Comparing with the model ---------------------------------------------------------------

// Empty when the reader's results are the model's and the checker's.
QString Differences(const Scenario& m, const ExpectedAnswerTable& expected, Ties& ties) {
    CellTable cells;
    WriteScenarioCells(m, cells, '.');
    QStringList faults;
    try {
        const Screen s = Read(cells);
        const std::array<Vehicle, 6> v = TaskTwo(s, ties);
        for (int p = 1; p <= 5; ++p) {
            const Vehicle& x = v[static_cast<std::size_t>(p)];
            auto same = [&](const char* what, long long mine, long long model) {
                if (mine != model) {
                    faults << QStringLiteral("vehicle %1 %2: read %3, model %4")
                                  .arg(p)
                                  .arg(QLatin1String(what))
                                  .arg(mine)
                                  .arg(model);
                }
            };
            same("entry", x.te, m.EntryTimes[p].count());
            same("wait", x.w, m.WaitTimes[p].count());
            same("queue", x.L, m.QueueLengths[p]);
            same("can be followed from", x.followable, m.ExitTimes[p].count());
            // What the checker compares a typed answer with.
            if (static_cast<double>(x.te) / 10 != expected[19 + p] ||
                static_cast<double>(x.w) / 10 != expected[24 + p] ||
                static_cast<double>(x.L) != expected[29 + p]) {
                faults << QStringLiteral("vehicle %1: not the checker's reference").arg(p);
            }
        }
        const Time T = Count1Period(v[5]);
        if (T != s.T) {
            faults << QStringLiteral("T: read %1, shown %2").arg(T).arg(s.T);
        }
        const int n = Count4Altogether(s, Count2Gaps(s, s.T, ties), ties);
        if (n != m.PossibleEntries || static_cast<double>(n) != expected[40]) {
            faults << QStringLiteral("possible entries: read %1, model %2")
                          .arg(n)
                          .arg(m.PossibleEntries);
        }
    } catch (const std::exception& stuck) {
        faults << QString::fromUtf8(stuck.what());
    }
    return faults.join(QStringLiteral("; "));
}

// The crafted situations are of class 4 (t_c 5.5, follow-up gaps 4.5, 3.9, 3.5, 3.2, 3.0;
// cumulative 5.5, 10.0, 13.9, 17.4, 20.6, 23.6, 26.6, 29.6), built by Fixture from their
// first main-road arrivals (the rest of the 16 come 20 s apart) and five minor-road arrivals.
Scenario Crafted(const std::vector<double>& main, const std::vector<double>& minor) {
    return Fixture(4, main, minor);
}

// The list items of the first <ol> after a mark, as they stand in the source.
QStringList ListItems(const QString& source, const QString& mark) {
    const qsizetype at = source.indexOf(mark);
    const qsizetype open = source.indexOf(QStringLiteral("<ol>"), at);
    const qsizetype close = source.indexOf(QStringLiteral("</ol>"), open);
    if (at < 0 || open < 0 || close < 0) {
        return {};
    }
    QStringList items = source.mid(open + 4, close - open - 4).split(QStringLiteral("<li>"));
    items.removeFirst();
    for (QString& item : items) {
        item.remove(QStringLiteral("</li>"));
        item = item.trimmed();
    }
    return items;
}

// The inline symbols of a text, $...$, in order.
QStringList Symbols(const QString& text) {
    static const QRegularExpression symbol(QStringLiteral("\\$[^$]*\\$"));
    QStringList found;
    for (auto it = symbol.globalMatch(text); it.hasNext();) {
        found << it.next().captured(0);
    }
    return found;
}

} // namespace

Q_DECLARE_METATYPE(std::vector<double>)

class TestLiteralReader : public QObject {
    Q_OBJECT

private slots:
    // The words above the steps are the help's own, and the Hungarian help has the same
    // steps with the same symbols in each.
    void theStepsAreTheHelpsWords() {
        const QString en = HelpArt::LanguageHelpSource(HelpArt::Language::English).text;
        const QString hu = HelpArt::LanguageHelpSource(HelpArt::Language::Hungarian).text;
        QVERIFY(en.contains(QString::fromUtf8(IntroWords)));
        const QString rules = QStringLiteral("<p class=\"h2\">The rules, vehicle by vehicle</p>");
        const QString rulesHu =
            QString::fromUtf8("<p class=\"h2\">A szabályok, járműről járműre</p>");
        const QString count = QStringLiteral("<a name=\"topic3\">");
        const struct {
            QString mark, markHu;
            std::vector<const char*> words;
        } lists[] = {
            {rules,
             rulesHu,
             {Step1Words, Step2Words, Step3Words, Step4Words, Step5Words, Step6Words}},
            {count, count, {Count1Words, Count2Words, Count3Words, Count4Words}},
        };
        for (const auto& list : lists) {
            const QStringList items = ListItems(en, list.mark);
            const QStringList itemsHu = ListItems(hu, list.markHu);
            QCOMPARE(items.size(), static_cast<qsizetype>(list.words.size()));
            QCOMPARE(itemsHu.size(), items.size());
            for (qsizetype k = 0; k < items.size(); ++k) {
                QCOMPARE(items[k], QString::fromUtf8(list.words[static_cast<std::size_t>(k)]));
                QCOMPARE(Symbols(itemsHu[k]), Symbols(items[k]));
            }
        }
    }

    // The situations a class meets: every one read literally gives the model's values.
    void generatedSituations() {
        long long runs = 34000;
        if (const char* env = std::getenv("KALVOREN_LITERAL_RUNS")) {
            runs = std::atoll(env);
        }
        Ties ties;
        long long situations = 0;
        long long wrong = 0;
        QStringList details;
        Scenario s;
        ExpectedAnswerTable expected;
        for (long long seed = 1; seed <= runs; ++seed) {
            EngineRandomSource random(static_cast<std::uint64_t>(seed));
            for (int k = 1; k <= 3; ++k) {
                GenerateScenario(s, expected, random);
                ++situations;
                const QString faults = Differences(s, expected, ties);
                if (!faults.isEmpty()) {
                    ++wrong;
                    if (details.size() < 10) {
                        details << QStringLiteral("--seed %1, situation %2: %3")
                                       .arg(seed)
                                       .arg(k)
                                       .arg(faults);
                    }
                }
            }
        }
        qInfo("%lld situations read literally; ties met: arrival with a main-road vehicle %lld, "
              "arrival at the release %lld, follow-up ending exactly %lld, rest exactly t_c "
              "%lld, headway exactly t_c %lld, entry exactly at an arrival %lld, main-road "
              "vehicle exactly at T %lld, gap exactly tau_n %lld",
              situations, ties.arrivalWithMain, ties.arrivalAtRelease, ties.followExactly,
              ties.restExactly, ties.gapExactly, ties.entryAtArrival, ties.mainAtT,
              ties.gapExactlyTau);
        QVERIFY2(
            wrong == 0,
            qPrintable(QStringLiteral("%1 of %2 situations differ:\n").arg(wrong).arg(situations) +
                       details.join(QLatin1Char('\n'))));
        if (runs >= 1000) {
            // Every tie of the help's table is really met among them.
            QVERIFY(ties.arrivalWithMain > 0 && ties.arrivalAtRelease > 0 &&
                    ties.followExactly > 0 && ties.restExactly > 0 && ties.gapExactly > 0 &&
                    ties.entryAtArrival > 0 && ties.mainAtT > 0 && ties.gapExactlyTau > 0);
        }
    }

    // Each row of the help's table of equal times, and the cases around the rank, built
    // on purpose.
    void tieRows_data() {
        QTest::addColumn<std::vector<double>>("main");
        QTest::addColumn<std::vector<double>>("minor");
        using V = std::vector<double>;
        // t_a = t_i, not queued: cannot enter on arrival, enters behind it without waiting.
        QTest::newRow("arrival exactly with a main-road vehicle, next gap long")
            << V{5, 20} << V{5, 30, 50, 70, 90};
        QTest::newRow("arrival exactly with a main-road vehicle, next gap short")
            << V{5, 8, 30} << V{5, 35, 55, 75, 95};
        // Arriving exactly when the vehicle in front can be followed: queued, follows
        // (without waiting), or waits when the follow-up does not fit.
        QTest::newRow("arrival exactly at the release, follows") << V{20} << V{1, 6.5, 50, 70, 90};
        QTest::newRow("arrival exactly at the release, cannot follow")
            << V{10, 30} << V{1, 6.5, 50, 70, 90};
        // can be followed from + t_f = t_i.
        QTest::newRow("follow-up ends exactly with the main-road vehicle")
            << V{12} << V{2, 3, 50, 70, 90};
        // t_a + t_c = t_i.
        QTest::newRow("rest exactly t_c") << V{10} << V{4.5, 30, 50, 70, 90};
        // h = t_c.
        QTest::newRow("headway exactly t_c") << V{2, 3, 8.5} << V{2.5, 50, 60, 70, 90};
        // An earlier vehicle enters exactly at t_a: not in the queue.
        QTest::newRow("entry exactly at the next arrival")
            << V{2, 3, 8.5, 10, 30} << V{2.5, 3, 50, 70, 90};
        // The release of the vehicle in front falls exactly on the main-road vehicle and the
        // next one arrives then: queued, cannot follow, enters as that vehicle passes.
        QTest::newRow("arrival at the release exactly with a main-road vehicle")
            << V{7.5, 30} << V{2, 7.5, 50, 70, 90};
        // Not queued, but in the gap in which the vehicle in front entered: rank 1 again,
        // and its release is t_c after it.
        QTest::newRow("a new first vehicle in the same gap") << V{25} << V{1, 8, 50, 70, 90};
        // A queued vehicle that cannot follow waits from the gap after its front's gap,
        // not from the gap it arrived in.
        QTest::newRow("waits from the gap after the one in front")
            << V{3.5, 9, 17.7, 21.1, 24.4, 40.6} << V{10.1, 12.9, 16.1, 20.5, 32.4};
        // A chain of five in one gap: ranks 1 to 5, and all five leave before the first
        // main-road vehicle, so the whole period is one gap (J = 0).
        QTest::newRow("five in one gap, no main-road vehicle by T") << V{60} << V{1, 2, 3, 4, 5};
        // A main-road vehicle exactly at T: its gap counts whole, the rest is 0.
        QTest::newRow("main-road vehicle exactly at T") << V{5, 14.5} << V{1, 20, 40, 60, 89};
        // A headway of the period exactly tau_2.
        QTest::newRow("a gap exactly tau_2") << V{10, 30} << V{31, 40, 50, 60, 70};
        // The first headway from 0 s accepted: entry at t_0 = 0 is impossible (arrivals are
        // after 0), so the first accepted gap opens with a main-road vehicle.
        QTest::newRow("short gaps before the first accepted one")
            << V{2, 4, 6, 12} << V{1, 1.5, 2.5, 30, 60};
    }
    void tieRows() {
        QFETCH(std::vector<double>, main);
        QFETCH(std::vector<double>, minor);
        Scenario s = Crafted(main, minor);
        QVERIFY2(SimulateGapAcceptance(s), "the crafted situation does not fit");
        ExpectedAnswerTable expected;
        DeriveReferenceResults(s, expected);
        Ties ties;
        const QString faults = Differences(s, expected, ties);
        QVERIFY2(faults.isEmpty(), qPrintable(faults));
    }

    // The rows above meet the ties they are named after.
    void tieRowsMeetTheirTies() {
        struct Row {
            std::vector<double> main, minor;
            long long Ties::*tie;
        };
        const Row rows[] = {
            {{5, 20}, {5, 30, 50, 70, 90}, &Ties::arrivalWithMain},
            {{20}, {1, 6.5, 50, 70, 90}, &Ties::arrivalAtRelease},
            {{12}, {2, 3, 50, 70, 90}, &Ties::followExactly},
            {{10}, {4.5, 30, 50, 70, 90}, &Ties::restExactly},
            {{2, 3, 8.5}, {2.5, 50, 60, 70, 90}, &Ties::gapExactly},
            {{2, 3, 8.5, 10, 30}, {2.5, 3, 50, 70, 90}, &Ties::entryAtArrival},
            {{5, 14.5}, {1, 20, 40, 60, 89}, &Ties::mainAtT},
            {{10, 30}, {31, 40, 50, 60, 70}, &Ties::gapExactlyTau},
        };
        for (const Row& row : rows) {
            Scenario s = Crafted(row.main, row.minor);
            QVERIFY(SimulateGapAcceptance(s));
            ExpectedAnswerTable expected;
            DeriveReferenceResults(s, expected);
            Ties ties;
            QVERIFY(Differences(s, expected, ties).isEmpty());
            QVERIFY(ties.*(row.tie) > 0);
        }
    }
};

QTEST_GUILESS_MAIN(TestLiteralReader)
#include "test_literal_reader.moc"
