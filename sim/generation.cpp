// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/generation.h"

#include "sim/answer_fields.h"
#include "sim/decimal_round.h"
#include "sim/exact_values.h"
#include "sim/random_source.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace {

using Ext = long double;

// Follow-up gap factors of vehicles 2..6 of one gap, as extended-precision values.
constexpr Ext FollowUpFactor[7] = {0, 0, 0.82L, 0.71L, 0.63L, 0.58L, 0.55L};

// A one-decimal value in tenths: DecimalRound(x, 1) stands for exactly this many.
Tenths TenthsOfOneDecimal(double x) {
    return Tenths(static_cast<std::int32_t>(DecimalRoundUnits(x, 1)));
}

// The main-road headway for class c and level r = 1..100 is 2 - u with
// u = DecimalRound(ln(r / 100) * (c / 5 + 4), 1), whole tenths. It depends on nothing else,
// so the 500 values are computed once.
struct HeadwayLevels {
    std::array<std::array<Tenths, 101>, 6> step{};
    HeadwayLevels() {
        for (int c = 1; c <= 5; ++c) {
            const Ext scale = static_cast<Ext>(c) / 5 + 4;
            for (int r = 1; r <= 100; ++r) {
                const Ext product = std::log(static_cast<Ext>(r) / 100) * scale;
                step[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)] =
                    Tenths(20) - TenthsOfOneDecimal(static_cast<double>(product));
            }
        }
    }
};

// The minor-road interval 2 + DecimalRound(v / 10, 1) for the draws v = 0..149.
struct MinorSteps {
    std::array<Tenths, 150> step{};
    MinorSteps() {
        for (int v = 0; v < 150; ++v) {
            step[static_cast<std::size_t>(v)] =
                Tenths(20) + TenthsOfOneDecimal(static_cast<double>(static_cast<Ext>(v) / 10));
        }
    }
};

const MinorSteps& Steps() {
    static const MinorSteps steps;
    return steps;
}

const HeadwayLevels& Levels() {
    static const HeadwayLevels levels;
    return levels;
}

// The gaps of a class depend on the class alone: computed once for all five.
struct ClassGaps {
    RangeArray<Tenths, 1, 6> critical;
    RangeArray<Tenths, 0, 20> cumulative;
};

ClassGaps ComputeClassGaps(int scenarioClass) {
    ClassGaps g;
    const Ext critical = 3.5L + 0.5L * scenarioClass;
    g.critical[1] = TenthsOfOneDecimal(static_cast<double>(critical));
    for (int k = 2; k <= 6; ++k) {
        const double product = static_cast<double>(critical * FollowUpFactor[k]);
        g.critical[k] = TenthsOfOneDecimal(product);
    }
    g.cumulative[0] = Tenths(0);
    for (int n = 1; n <= 20; ++n) {
        g.cumulative[n] = g.cumulative[n - 1] + g.critical[std::min(n, 6)];
    }
    return g;
}

const ClassGaps& GapsOfClass(int scenarioClass) {
    static const std::array<ClassGaps, 5> all = {ComputeClassGaps(1), ComputeClassGaps(2),
                                                 ComputeClassGaps(3), ComputeClassGaps(4),
                                                 ComputeClassGaps(5)};
    return all.at(static_cast<std::size_t>(scenarioClass - 1));
}

} // namespace

int VehiclesInGap(Tenths gap, const Scenario& s) {
    int n = 0;
    while (n < 20 && gap >= s.CumulativeGaps[n + 1]) {
        ++n;
    }
    return n;
}

void SetScenarioClass(Scenario& s, int scenarioClass) {
    const ClassGaps& gaps = GapsOfClass(scenarioClass);
    s.ScenarioClass = scenarioClass;
    s.CriticalGaps = gaps.critical;
    s.CumulativeGaps = gaps.cumulative;
}

namespace {
// The draws of one attempt, for any source: the program's own engine is called without
// a virtual call per draw.
template <class Source> void DrawArrivalsFrom(Scenario& s, Source& random) {
    const int c = s.ScenarioClass;
    const auto& headwayStep = Levels().step.at(static_cast<std::size_t>(c));

    s.MainArrivals[0] = Tenths(0);
    for (int i = 1; i <= 16; ++i) {
        const int r = random.draw(100) + 1;
        s.MainHeadways[i] = headwayStep[static_cast<std::size_t>(r)];
        s.MainArrivals[i] = s.MainArrivals[i - 1] + s.MainHeadways[i];
    }
    s.MainArrivals[17] = Tenths(2000);

    const int range = 10 * c + 100;
    const auto& step = Steps().step;
    const int v0 = random.draw(range);
    s.MinorArrivals[0] = step.at(static_cast<std::size_t>(v0));
    for (int j = 1; j <= 5; ++j) {
        const int v = random.draw(range);
        s.MinorArrivals[j] = s.MinorArrivals[j - 1] + step.at(static_cast<std::size_t>(v));
    }
}
} // namespace

void DrawArrivals(Scenario& s, RandomSource& random) {
    DrawArrivalsFrom(s, random);
}

// Every time is exact, so each comparison below decides its tie as the rule says: a
// vehicle arriving as a main-road vehicle passes has not seen it pass; an entry that ends
// exactly as the next main-road vehicle arrives fits; a gap exactly as long as the critical
// gap is accepted; an entry exactly at a later vehicle's arrival is not a queue.
bool SimulateGapAcceptance(Scenario& s) {
    const auto& A = s.CriticalGaps;
    const auto& M = s.MainArrivals;
    const auto& H = s.MainHeadways;
    const auto& N = s.MinorArrivals;
    auto& S = s.EntryTimes;
    auto& D = s.ExitTimes;

    D[0] = Tenths(0);
    S[0] = Tenths(0);
    int i = 1; // the main-road vehicle closing the gap under consideration
    int g = 1; // rank of the current vehicle among those entering in the same gap

    for (int p = 1; p <= 5; ++p) {
        // A main-road vehicle arriving exactly with the minor-road one has not passed yet.
        while (N[p] > M[i]) {
            ++i;
        }
        if (i > 16) {
            return false; // arrives after the last drawn main-road vehicle
        }

        bool decided = false;
        Tenths entry;
        // Queued behind the vehicle in front: follow it in the same gap if one more
        // follow-up still ends no later than main-road vehicle i.
        if (N[p] <= D[p - 1] && D[p - 1] + A[g + 1] <= M[i]) {
            entry = D[p - 1];
            ++g;
            decided = true;
        } else {
            g = 1;
        }
        // Nobody in front: enter on arrival if the rest of the gap is long enough.
        if (N[p] > D[p - 1] && N[p] + A[g] <= M[i]) {
            entry = N[p];
            decided = true;
        }
        // Otherwise wait for a whole later gap of at least the critical gap.
        while (!decided) {
            ++i;
            if (i > 16) {
                return false;
            }
            if (H[i] >= A[g]) {
                entry = M[i - 1];
                decided = true;
            }
        }

        S[p] = entry;
        D[p] = S[p] + A[g];
        s.WaitTimes[p] = S[p] - N[p];

        if (s.WaitTimes[p] == Tenths(0)) {
            s.QueueLengths[p] = 0;
        } else {
            int k = 1;
            while (!(S[k] > N[p])) {
                ++k;
            }
            s.QueueLengths[p] = static_cast<std::uint8_t>(p - k + 1);
        }
    }
    return true;
}

void DeriveReferenceResults(Scenario& s, ExpectedAnswerTable& expected) {
    const Tenths lastExit = s.ExitTimes[5];

    // J: the last main-road vehicle arriving no later than the exit of vehicle 5. When
    // all five left before the first main-road vehicle, J = 0 and X is the whole period.
    int J = 0;
    while (!(lastExit < s.MainArrivals[J + 1])) {
        ++J;
    }
    s.LastGapRemainder = lastExit - s.MainArrivals[J];

    // The cumulative gaps grow (every gap of a class is positive), so a gap takes as many
    // vehicles as it reaches of them: counted without a branch per vehicle. Hand-built
    // gaps that do not grow are counted step by step.
    std::array<std::int32_t, 20> cumulative{};
    bool growing = true;
    for (int n = 1; n <= 20; ++n) {
        cumulative[static_cast<std::size_t>(n - 1)] = s.CumulativeGaps[n].count();
        growing = growing && s.CumulativeGaps[n] >= s.CumulativeGaps[n - 1];
    }
    auto takes = [&](Tenths gap) {
        if (!growing) [[unlikely]] {
            return VehiclesInGap(gap, s);
        }
        int n = 0;
        for (std::int32_t from : cumulative) {
            n += gap.count() >= from;
        }
        return n;
    };
    int entries = takes(s.LastGapRemainder);
    for (int j = 1; j <= J; ++j) {
        entries += takes(s.MainHeadways[j]);
    }
    s.PossibleEntries = entries;

    // Each value exactly, in whole numbers, then rounded once. With the times in tenths:
    // capacity = entries * 3600 / (period / 10), mean headway = last arrival / 160 and
    // flow = 3600 * 160 / last arrival, mean interval = last arrival / 50 and
    // flow = 3600 * 50 / last arrival.
    const std::int64_t period = lastExit.count();
    const std::int64_t lastMain = s.MainArrivals[16].count();
    const std::int64_t lastMinor = s.MinorArrivals[5].count();
    s.Capacity = NearestQuotient(std::int64_t{36000} * entries, period);
    s.MainMeanHeadway = NearestQuotient(lastMain, 160);
    s.MinorMeanInterval = NearestQuotient(lastMinor, 50);
    s.MainFlow = NearestQuotient(576000, lastMain);
    s.MinorFlow = NearestQuotient(180000, lastMinor);

    // Means and sample deviations (divisor 4) of the waits (tenths) and the queues: the
    // sum of squared deviations times 5 is 5 * sum(x^2) - sum(x)^2, so the variance is
    // that over 5 * 4 (times 100 for the tenths).
    std::int64_t sumW = 0, sumW2 = 0, sumQ = 0, sumQ2 = 0;
    for (int p = 1; p <= 5; ++p) {
        const std::int64_t w = s.WaitTimes[p].count();
        const std::int64_t q = s.QueueLengths[p];
        sumW += w;
        sumW2 += w * w;
        sumQ += q;
        sumQ2 += q * q;
    }
    s.MeanWait = NearestQuotient(sumW, 50);
    s.MeanQueue = NearestQuotient(sumQ, 5);
    s.WaitDeviation =
        NearestSqrtOfQuotient(static_cast<std::uint64_t>(5 * sumW2 - sumW * sumW), 2000);
    s.QueueDeviation =
        NearestSqrtOfQuotient(static_cast<std::uint64_t>(5 * sumQ2 - sumQ * sumQ), 20);

    // The saturation from the minor flow that exercise 3 gives the student, as its grid
    // shows it (the decimals of the minor flow's own field, two, a half rounded up, in
    // hundredths), over the unrounded capacity, in per cent:
    // (F / 100) / (36000 entries / period) * 100.
    static_assert(AnswerFieldOf(13).decimals == 2, "the saturation reads the flow in hundredths");
    const std::int64_t shownMinorFlow = ShownUnits(s.MinorFlow, AnswerFieldOf(13).decimals);
    s.Saturation = NearestQuotient(shownMinorFlow * period, std::int64_t{36000} * entries);

    expected = ReferenceAnswers(s);
}

namespace {
template <class Source> int Generate(Scenario& s, ExpectedAnswerTable& expected, Source& random) {
    random.reseed();
    s = Scenario{};
    SetScenarioClass(s, random.draw(5) + 1);
    s.MainArrivals[17] = Tenths(2000);
    int attempts = 0;
    do {
        ++attempts;
        DrawArrivalsFrom(s, random);
    } while (!SimulateGapAcceptance(s));
    DeriveReferenceResults(s, expected);
    return attempts;
}
} // namespace

int GenerateScenario(Scenario& s, ExpectedAnswerTable& expected, RandomSource& random) {
    if (auto* engine = dynamic_cast<EngineRandomSource*>(&random)) {
        return Generate(s, expected, *engine);
    }
    return Generate(s, expected, random);
}
