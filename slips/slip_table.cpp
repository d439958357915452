// SPDX-License-Identifier: GPL-3.0-or-later
#include "slips/slip_table.h"

#include "sim/decimal_round.h"
#include "sim/exact_values.h"
#include "sim/generation.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <stdexcept>

namespace {

using I64 = std::int64_t;
using Value = std::optional<double>;

// The vehicle 1..5 of a kind-2 field of a column that starts at `first`, or 0.
int VehicleOf(int tag, int first) {
    return tag >= first && tag < first + 5 ? tag - first + 1 : 0;
}

// A whole number of hundredths, half up: the mean headway as a student rounds it.
I64 HundredthsHalfUp(I64 num, I64 den) {
    return (200 * num + den) / (2 * den);
}

// --- Task 1.

// t16 / 16 rounded to 2 decimals: the mean headway is k / 160 s, so in hundredths 10 k / 16.
Value RoundedMainMean(int, const Scenario& s) {
    return NearestQuotient(HundredthsHalfUp(s.MainArrivals[16].count(), 160), 100);
}

Value FlowFromRoundedMainMean(int, const Scenario& s) {
    const I64 hundredths = HundredthsHalfUp(s.MainArrivals[16].count(), 160);
    return NearestQuotient(360000, hundredths);
}

// The minor mean t5 / 5 has two decimals at most; rounded early it is rounded to one.
Value FlowFromRoundedMinorMean(int, const Scenario& s) {
    const I64 tenths = (2 * s.MinorArrivals[5].count() + 5) / 10; // t5 / 5 s in tenths, half up
    return NearestQuotient(36000, tenths);
}

// The textbook estimate from the vehicles alone: the mean of the differences between the
// arrivals shown.
Value TextbookMainMean(int, const Scenario& s) {
    return NearestQuotient(s.MainArrivals[16].count() - s.MainArrivals[1].count(), 150);
}
Value TextbookMinorMean(int, const Scenario& s) {
    return NearestQuotient(s.MinorArrivals[5].count() - s.MinorArrivals[1].count(), 40);
}
Value TextbookMainFlow(int, const Scenario& s) {
    return NearestQuotient(540000, s.MainArrivals[16].count() - s.MainArrivals[1].count());
}
Value TextbookMinorFlow(int, const Scenario& s) {
    const I64 span = s.MinorArrivals[5].count() - s.MinorArrivals[1].count();
    if (span <= 0) {
        return std::nullopt;
    }
    return NearestQuotient(144000, span);
}

// --- Task 2.

// A follower's entry time taken from its own arrival: t_a + its follow-up gap, and its wait.
Value FollowerFromArrival(int tag, const Scenario& s) {
    const EntryRanks ranks = RanksOf(s);
    const int p = std::max(VehicleOf(tag, 20), VehicleOf(tag, 25));
    if (p == 0 || !ranks.followed[static_cast<std::size_t>(p)]) {
        return std::nullopt;
    }
    const Tenths need = s.CriticalGaps[ranks.rank[static_cast<std::size_t>(p)]];
    return tag < 25 ? (s.MinorArrivals[p] + need).seconds() : need.seconds();
}

// The textbook timing: a follower enters its follow-up gap after the vehicle in front
// entered, not when the vehicle in front can be followed.
Value FollowerTextbookTiming(int tag, const Scenario& s) {
    const EntryRanks ranks = RanksOf(s);
    const int p = std::max(VehicleOf(tag, 20), VehicleOf(tag, 25));
    if (p < 2 || !ranks.followed[static_cast<std::size_t>(p)]) {
        return std::nullopt;
    }
    const Tenths entry =
        s.EntryTimes[p - 1] + s.CriticalGaps[ranks.rank[static_cast<std::size_t>(p)]];
    if (tag < 25) {
        return entry.seconds();
    }
    const Tenths wait = entry - s.MinorArrivals[p];
    return wait.count() >= 0 ? std::optional<double>(wait.seconds()) : std::nullopt;
}

// The sample deviation with the divisor 5 instead of 4.
Value DeviationOverFive(int tag, const Scenario& s) {
    I64 sum = 0, squares = 0;
    for (int p = 1; p <= 5; ++p) {
        const I64 x = tag == 36 ? s.WaitTimes[p].count() : s.QueueLengths[p];
        sum += x;
        squares += x * x;
    }
    // sum of squared deviations / 5 = (5 sum(x^2) - sum(x)^2) / 25, and / 100 for tenths.
    return NearestSqrtOfQuotient(static_cast<std::uint64_t>(5 * squares - sum * sum),
                                 tag == 36 ? 2500 : 25);
}

Value QueueWithoutItself(int tag, const Scenario& s) {
    const int p = VehicleOf(tag, 30);
    if (p == 0 || s.QueueLengths[p] == 0) {
        return std::nullopt;
    }
    return s.QueueLengths[p] - 1.0;
}

// One more than the queue: a vehicle in front that had entered by t_a counted too.
Value QueueWithEntered(int tag, const Scenario& s) {
    const int p = VehicleOf(tag, 30);
    if (p == 0 || s.WaitTimes[p].count() == 0 || s.QueueLengths[p] >= p) {
        return std::nullopt;
    }
    return s.QueueLengths[p] + 1.0;
}

// A vehicle that does not wait counted as a queue of one, itself.
Value QueueWithoutWaiting(int tag, const Scenario& s) {
    const int p = VehicleOf(tag, 30);
    if (p == 0 || s.WaitTimes[p].count() != 0) {
        return std::nullopt;
    }
    return 1.0;
}

// --- Task 3.

// The gap n vehicles need, n = 1..20, is CumulativeGaps[n]: the vehicles a gap takes.
int Takes(Tenths gap, const Scenario& s) {
    return VehiclesInGap(gap, s);
}

// J: the last main-road vehicle arriving no later than T, as the model counts it.
int LastVehicleOfPeriod(const Scenario& s) {
    int J = 0;
    while (J < 16 && !(s.ExitTimes[5] < s.MainArrivals[J + 1])) {
        ++J;
    }
    return J;
}

int EntriesOfWholeGaps(const Scenario& s, int J) {
    int n = 0;
    for (int j = 1; j <= J; ++j) {
        n += Takes(s.MainHeadways[j], s);
    }
    return n;
}

// The gap that reaches beyond T counted whole, not only its rest X.
Value LastGapWhole(int, const Scenario& s) {
    const int J = LastVehicleOfPeriod(s);
    if (J >= 16) {
        return std::nullopt; // no main-road vehicle closes the last gap
    }
    return EntriesOfWholeGaps(s, J) + Takes(s.MainHeadways[J + 1], s);
}

Value RestForgotten(int, const Scenario& s) {
    return EntriesOfWholeGaps(s, LastVehicleOfPeriod(s));
}

// Each gap divided by the critical gap, its whole part: as if every vehicle needed t_c.
Value GapsOverCriticalGap(int, const Scenario& s) {
    const int J = LastVehicleOfPeriod(s);
    const I64 tc = s.CriticalGaps[1].count();
    I64 n = 0;
    for (int j = 1; j <= J; ++j) {
        n += s.MainHeadways[j].count() / tc;
    }
    n += s.LastGapRemainder.count() / tc;
    return static_cast<double>(n);
}

// The minor flow as the kind-3 grid shows it, in hundredths.
I64 ShownMinorFlow(const Scenario& s) {
    return ShownUnits(s.MinorFlow, 2);
}

Value SaturationFromRoundedCapacity(int, const Scenario& s) {
    const I64 capacity = ShownUnits(s.Capacity, 2);
    if (capacity <= 0) {
        return std::nullopt;
    }
    return NearestQuotient(ShownMinorFlow(s) * 100, capacity);
}

Value SaturationWithoutHundred(int, const Scenario& s) {
    if (s.PossibleEntries <= 0) {
        return std::nullopt;
    }
    return NearestQuotient(ShownMinorFlow(s) * s.ExitTimes[5].count(),
                           I64{3600000} * s.PossibleEntries);
}

// clang-format off
// key (its words: slip.<key>), help page, fields, step of the worked solution, value
constexpr Slip Table[] = {
    // Page 3: task 1.
    {"main.flow.rounded-mean", 3, {12, 0, 0, 0, 0}, "k1.main", FlowFromRoundedMainMean},
    {"minor.flow.rounded-mean", 3, {13, 0, 0, 0, 0}, "k1.minor", FlowFromRoundedMinorMean},
    {"main.mean.rounded", 3, {10, 0, 0, 0, 0}, "k1.main", RoundedMainMean},
    {"minor.mean.textbook", 3, {11, 0, 0, 0, 0}, "k1.minor", TextbookMinorMean},
    {"main.mean.textbook", 3, {10, 0, 0, 0, 0}, "k1.main", TextbookMainMean},
    {"minor.flow.textbook", 3, {13, 0, 0, 0, 0}, "k1.minor", TextbookMinorFlow},
    {"main.flow.textbook", 3, {12, 0, 0, 0, 0}, "k1.main", TextbookMainFlow},
    // Page 6: task 2 (and the box on the model, page 4).
    {"wait.deviation.five", 6, {36, 0, 0, 0, 0}, "k2.statistics", DeviationOverFive},
    {"queue.deviation.five", 6, {38, 0, 0, 0, 0}, "k2.statistics", DeviationOverFive},
    {"queue.without-itself", 6, {30, 31, 32, 33, 34}, "k2.step6", QueueWithoutItself},
    {"queue.with-entered", 6, {30, 31, 32, 33, 34}, "k2.step6", QueueWithEntered},
    {"queue.without-waiting", 6, {30, 31, 32, 33, 34}, "k2.step6", QueueWithoutWaiting},
    {"entry.from-arrival", 6, {20, 21, 22, 23, 24}, "k2.step2", FollowerFromArrival},
    {"wait.from-arrival", 6, {25, 26, 27, 28, 29}, "k2.step2", FollowerFromArrival},
    {"entry.textbook", 4, {21, 22, 23, 24, 0}, "k2.step2", FollowerTextbookTiming},
    {"wait.textbook", 4, {26, 27, 28, 29, 0}, "k2.step2", FollowerTextbookTiming},
    // Page 8: task 3.
    {"entries.last-gap-whole", 8, {40, 0, 0, 0, 0}, "k3.gaps", LastGapWhole},
    {"entries.rest-forgotten", 8, {40, 0, 0, 0, 0}, "k3.gaps", RestForgotten},
    {"entries.over-tc", 8, {40, 0, 0, 0, 0}, "k3.counts", GapsOverCriticalGap},
    {"saturation.rounded-capacity", 8, {42, 0, 0, 0, 0}, "k3.saturation",
     SaturationFromRoundedCapacity},
    {"saturation.without-100", 8, {42, 0, 0, 0, 0}, "k3.saturation", SaturationWithoutHundred},
};
// clang-format on

} // namespace

bool Slip::Concerns(int tag) const {
    return tag != 0 && std::find(tags.begin(), tags.end(), tag) != tags.end();
}

std::span<const Slip> Slips() {
    return Table;
}

const Slip* FindSlip(const char* key) {
    for (const Slip& slip : Table) {
        if (std::strcmp(slip.key, key) == 0) {
            return &slip;
        }
    }
    return nullptr;
}

// The gap-acceptance rules once more, keeping what the model does not store: the rank of
// each vehicle in its gap and whether it followed the vehicle in front. The entry times
// they give must be the scenario's.
EntryRanks RanksOf(const Scenario& s) {
    const auto& A = s.CriticalGaps;
    const auto& M = s.MainArrivals;
    const auto& H = s.MainHeadways;
    const auto& N = s.MinorArrivals;
    EntryRanks ranks;
    Tenths free(0); // from when the vehicle in front can be followed
    int i = 1;
    int g = 1;
    for (int p = 1; p <= 5; ++p) {
        while (i <= 16 && N[p] > M[i]) {
            ++i;
        }
        bool decided = false;
        bool followed = false;
        Tenths entry;
        if (p > 1 && N[p] <= free && free + A[g + 1] <= M[i]) {
            entry = free;
            ++g;
            decided = followed = true;
        } else {
            g = 1;
        }
        if ((p == 1 || N[p] > free) && N[p] + A[g] <= M[i]) {
            entry = N[p];
            decided = true;
        }
        while (!decided && i < 16) {
            ++i;
            if (H[i] >= A[g]) {
                entry = M[i - 1];
                decided = true;
            }
        }
        if (!decided || entry != s.EntryTimes[p]) {
            throw std::logic_error("RanksOf: the entry times do not follow from the data");
        }
        ranks.rank[static_cast<std::size_t>(p)] = g;
        ranks.followed[static_cast<std::size_t>(p)] = followed;
        free = entry + A[g];
    }
    return ranks;
}
