#include "sim/generation.h"

#include "sim/decimal_round.h"
#include "sim/random_source.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>

namespace {

using Ext = long double;

// Follow-up gap factors of vehicles 2..6 of one gap, as extended-precision values.
constexpr Ext FollowUpFactor[7] = {0, 0, 0.82L, 0.71L, 0.63L, 0.58L, 0.55L};

// The exponential part of a main-road headway for class c and level r = 1..100,
// u = DecimalRound(ln(r / 100) * (c / 5 + 4), 1), kept as the step 2 - u. It depends on
// nothing else, so the 500 values are computed once. 2 - u is exact in extended precision
// (u is a double below 26 in size), so adding the step rounds exactly as adding 2 and
// subtracting u does.
struct HeadwayLevels {
    std::array<std::array<Ext, 101>, 6> step{};
    HeadwayLevels() {
        for (int c = 1; c <= 5; ++c) {
            const Ext scale = static_cast<Ext>(c) / 5 + 4;
            for (int r = 1; r <= 100; ++r) {
                const Ext product = std::log(static_cast<Ext>(r) / 100) * scale;
                step[c][r] = 2 - static_cast<Ext>(DecimalRound(static_cast<double>(product), 1));
            }
        }
    }
};

// The minor-road interval 2 + DecimalRound(v / 10, 1) for the draws v = 0..149, exact in
// extended precision like the headway steps.
struct MinorSteps {
    std::array<Ext, 150> step{};
    MinorSteps() {
        for (int v = 0; v < 150; ++v) {
            step[static_cast<std::size_t>(v)] =
                2 +
                static_cast<Ext>(DecimalRound(static_cast<double>(static_cast<Ext>(v) / 10), 1));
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

} // namespace

// DecimalRound(x, 1) >= 0 holds exactly for x at or above one threshold, because the
// rounded quotient grows with x. The threshold is the smallest double for which it
// holds, found once by bisection over the doubles between -0.1 and 0; the gap count then
// needs no division.
double NonNegativeAtOneDecimalFrom() {
    double below = -0.1; // DecimalRound gives -0.1: fails
    double at = 0.0;     // holds
    while (std::nextafter(below, at) != at) {
        const double mid = below / 2 + at / 2;
        const double probe = (mid == below || mid == at) ? std::nextafter(below, at) : mid;
        if (DecimalRound(probe, 1) >= 0) {
            at = probe;
        } else {
            below = probe;
        }
    }
    return at;
}

namespace {
const double& NonNegativeThreshold() {
    static const double threshold = NonNegativeAtOneDecimalFrom();
    return threshold;
}

// The count for any cumulative gaps, one vehicle after the other.
int VehiclesInGapStepwise(float gap, const RangeArray<float, 0, 20>& cumulative) {
    const double threshold = NonNegativeThreshold();
    int n = 0;
    // gap - CumulativeGaps is exact in double, as in extended precision.
    while (n < 20 && static_cast<double>(gap) - cumulative[n + 1] >= threshold) {
        ++n;
    }
    return n;
}

// The shortest gap (a float) that takes the vehicles of this cumulative gap: the test
// grows with the gap, so it is found by bisection over the ordered bit patterns of the
// non-negative floats.
float ShortestGapTaking(float cumulative) {
    const double threshold = NonNegativeThreshold();
    auto holds = [&](std::uint32_t bits) {
        return static_cast<double>(std::bit_cast<float>(bits)) - cumulative >= threshold;
    };
    std::uint32_t fails = 0;                                     // 0 s takes nobody
    std::uint32_t taken = std::bit_cast<std::uint32_t>(1024.0f); // longer than any gap
    while (taken - fails > 1) {
        const std::uint32_t mid = fails + (taken - fails) / 2;
        (holds(mid) ? taken : fails) = mid;
    }
    return std::bit_cast<float>(taken);
}
} // namespace

namespace {
// The gaps of a class depend on the class alone: computed once for all five.
struct ClassGaps {
    RangeArray<float, 1, 6> critical;
    RangeArray<float, 0, 20> cumulative;
    // shortest[k - 1]: the shortest gap that takes k vehicles, so a gap takes as many
    // vehicles as it reaches of these; counted without a branch per vehicle.
    std::array<float, 20> shortest{};

    int VehiclesIn(float gap) const {
        int n = 0;
        for (float from : shortest) {
            n += gap >= from;
        }
        return n;
    }
};

ClassGaps ComputeClassGaps(int scenarioClass) {
    ClassGaps g;
    g.critical[1] = static_cast<float>(3.5L + 0.5L * scenarioClass);
    for (int k = 2; k <= 6; ++k) {
        const double product = static_cast<double>(g.critical[1] * FollowUpFactor[k]);
        g.critical[k] = static_cast<float>(DecimalRound(product, 1));
    }
    g.cumulative[0] = 0;
    for (int n = 1; n <= 20; ++n) {
        g.cumulative[n] =
            static_cast<float>(static_cast<Ext>(g.cumulative[n - 1]) + g.critical[std::min(n, 6)]);
        g.shortest[static_cast<std::size_t>(n - 1)] = ShortestGapTaking(g.cumulative[n]);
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

namespace {
// A generated scenario has its class's cumulative gaps, and so the class's table; a
// scenario built otherwise is counted step by step.
const ClassGaps* TableOf(const Scenario& s) {
    if (s.ScenarioClass >= 1 && s.ScenarioClass <= 5) {
        const ClassGaps& gaps = GapsOfClass(s.ScenarioClass);
        if (gaps.cumulative == s.CumulativeGaps) {
            return &gaps;
        }
    }
    return nullptr;
}

int VehiclesInGap(float gap, const Scenario& s, const ClassGaps* table) {
    return table ? table->VehiclesIn(gap) : VehiclesInGapStepwise(gap, s.CumulativeGaps);
}
} // namespace

int VehiclesInGap(float gap, const Scenario& s) {
    return VehiclesInGap(gap, s, TableOf(s));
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

    s.MainArrivals[0] = 0;
    for (int i = 1; i <= 16; ++i) {
        const int r = random.Draw(100) + 1;
        s.MainArrivals[i] = static_cast<float>(s.MainArrivals[i - 1] + headwayStep[r]);
        s.MainHeadways[i] =
            static_cast<float>(static_cast<double>(s.MainArrivals[i]) - s.MainArrivals[i - 1]);
    }
    s.MainArrivals[17] = 200;

    const int range = 10 * c + 100;
    const auto& step = Steps().step;
    const int v0 = random.Draw(range);
    s.MinorArrivals[0] = static_cast<float>(step.at(static_cast<std::size_t>(v0)));
    for (int j = 1; j <= 5; ++j) {
        const int v = random.Draw(range);
        s.MinorArrivals[j] =
            static_cast<float>(s.MinorArrivals[j - 1] + step.at(static_cast<std::size_t>(v)));
    }
}
} // namespace

void DrawArrivals(Scenario& s, RandomSource& random) {
    DrawArrivalsFrom(s, random);
}

// The simulation adds and subtracts only floats between 2 and 200 s: every such sum is
// exact in double as it is in extended precision, so the comparisons and the stored
// results are the same, and the double arithmetic is much faster.
bool SimulateGapAcceptance(Scenario& s) {
    const auto& A = s.CriticalGaps;
    const auto& M = s.MainArrivals;
    const auto& H = s.MainHeadways;
    const auto& N = s.MinorArrivals;
    auto& S = s.EntryTimes;
    auto& D = s.ExitTimes;

    D[0] = 0;
    S[0] = 0;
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
        float entry = 0;
        // Queued behind the vehicle in front: follow it in the same gap if one more
        // follow-up still ends no later than main-road vehicle i.
        if (N[p] <= D[p - 1] && static_cast<double>(D[p - 1]) + A[g + 1] <= M[i]) {
            entry = D[p - 1];
            ++g;
            decided = true;
        } else {
            g = 1;
        }
        // Nobody in front: enter on arrival if the rest of the gap is long enough.
        if (N[p] > D[p - 1] && static_cast<double>(N[p]) + A[g] <= M[i]) {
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
        D[p] = static_cast<float>(static_cast<double>(S[p]) + A[g]);
        s.WaitTimes[p] = static_cast<float>(static_cast<double>(S[p]) - N[p]);

        if (s.WaitTimes[p] == 0) {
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
    const float lastExit = s.ExitTimes[5];

    // J: the last main-road vehicle arriving no later than the exit of vehicle 5. When
    // all five left before the first main-road vehicle, J = 0 and X is the whole period.
    int J = 0;
    while (!(lastExit < s.MainArrivals[J + 1])) {
        ++J;
    }
    s.LastGapRemainder = static_cast<float>(static_cast<double>(lastExit) - s.MainArrivals[J]);

    const ClassGaps* table = TableOf(s);
    int entries = VehiclesInGap(s.LastGapRemainder, s, table);
    for (int j = 1; j <= J; ++j) {
        entries += VehiclesInGap(s.MainHeadways[j], s, table);
    }
    s.PossibleEntries = entries;
    s.Capacity = static_cast<double>(static_cast<Ext>(entries * 3600) / lastExit);

    s.MainMeanHeadway = static_cast<double>(static_cast<Ext>(s.MainArrivals[16]) / 16);
    s.MinorMeanInterval = static_cast<double>(static_cast<Ext>(s.MinorArrivals[5]) / 5);
    s.MainFlow = static_cast<double>(3600 / static_cast<Ext>(s.MainMeanHeadway));
    s.MinorFlow = static_cast<double>(3600 / static_cast<Ext>(s.MinorMeanInterval));

    // The means accumulate float rounding, step by step.
    float meanWait = 0;
    float meanQueue = 0;
    for (int p = 1; p <= 5; ++p) {
        meanWait = static_cast<float>(meanWait + static_cast<Ext>(s.WaitTimes[p]) / 5);
        meanQueue = static_cast<float>(meanQueue + static_cast<Ext>(s.QueueLengths[p]) / 5);
    }
    s.MeanWait = meanWait;
    s.MeanQueue = meanQueue;

    double sw = 0;
    double sq = 0;
    for (int p = 1; p <= 5; ++p) {
        const Ext dw = static_cast<Ext>(s.WaitTimes[p]) - meanWait;
        const Ext dq = static_cast<Ext>(s.QueueLengths[p]) - meanQueue;
        sw = static_cast<double>(sw + dw * dw);
        sq = static_cast<double>(sq + dq * dq);
    }
    s.WaitDeviation = static_cast<double>(std::sqrt(static_cast<Ext>(sw) / 4));
    s.QueueDeviation = static_cast<double>(std::sqrt(static_cast<Ext>(sq) / 4));
    s.Saturation = static_cast<double>(static_cast<Ext>(s.MinorFlow) / s.Capacity * 100);

    expected.Fill(0);
    expected[10] = s.MainMeanHeadway;
    expected[11] = s.MinorMeanInterval;
    expected[12] = s.MainFlow;
    expected[13] = s.MinorFlow;
    for (int p = 1; p <= 5; ++p) {
        expected[19 + p] = DecimalRound(s.EntryTimes[p], 4);
        expected[24 + p] = DecimalRound(s.WaitTimes[p], 4);
        expected[29 + p] = s.QueueLengths[p]; // a whole number: rounding leaves it as it is
    }
    expected[35] = s.MeanWait;
    expected[36] = s.WaitDeviation;
    expected[37] = s.MeanQueue;
    expected[38] = s.QueueDeviation;
    expected[40] = s.PossibleEntries;
    expected[41] = s.Capacity;
    expected[42] = s.Saturation;
}

namespace {
template <class Source> int Generate(Scenario& s, ExpectedAnswerTable& expected, Source& random) {
    random.Reseed();
    s = Scenario{};
    SetScenarioClass(s, random.Draw(5) + 1);
    s.MainArrivals[17] = 200;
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
