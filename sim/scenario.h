// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One generated traffic situation at the junction with its simulation results and
// statistics. Times are exact whole tenths of a second from the start of observation
// (Tenths); each statistic is the double nearest its exact value.

#include "sim/range_array.h"
#include "sim/tenths.h"

#include <cstdint>

struct Scenario {
    int ScenarioClass = 0; // 1..5

    RangeArray<Tenths, 1, 6> CriticalGaps;    // [1] critical gap, [2..6] follow-up gaps
    RangeArray<Tenths, 0, 20> CumulativeGaps; // [n]: gap that n vehicles need one after another

    RangeArray<Tenths, 0, 17> MainArrivals; // [0] = 0, [1..16] arrivals, [17] = 200 sentinel
    RangeArray<Tenths, 1, 16> MainHeadways;
    RangeArray<Tenths, 0, 5> MinorArrivals; // [0] hidden start offset, [1..5] arrivals

    RangeArray<Tenths, 0, 5> EntryTimes; // [0] unused
    RangeArray<Tenths, 0, 5> ExitTimes;  // [0] = 0
    RangeArray<Tenths, 1, 5> WaitTimes;
    RangeArray<std::uint8_t, 1, 5> QueueLengths;

    double MainMeanHeadway = 0;   // MainArrivals[16] / 16
    double MinorMeanInterval = 0; // MinorArrivals[5] / 5
    double MainFlow = 0;          // 3600 / the exact mean headway
    double MinorFlow = 0;         // 3600 / the exact mean interval
    double MeanWait = 0;
    double MeanQueue = 0;
    double WaitDeviation = 0; // sample deviations, divisor 4
    double QueueDeviation = 0;
    Tenths LastGapRemainder;
    std::int32_t PossibleEntries = 0;
    double Capacity = 0;   // PossibleEntries * 3600 / ExitTimes[5]
    double Saturation = 0; // the minor flow as exercise 3 shows it, over the capacity, in %

    bool operator==(const Scenario&) const = default;
};

// Reference values indexed by answer-field tag. Tags 14..19, 39 and 43..49 stay 0.
using ExpectedAnswerTable = RangeArray<double, 10, 49>;

// The tags that answer fields carry, in ascending order (26 of them).
inline constexpr int AnswerTags[] = {10, 11, 12, 13, 20, 21, 22, 23, 24, 25, 26, 27, 28,
                                     29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 40, 41, 42};
