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

    // [0] = 0, [1..16] the arrivals, [17] = 200 s. [17] is no arrival, and the 16th can come
    // after it (up to 400 s); it ends the search for the first main-road vehicle not yet
    // passed at a minor-road arrival, which it can because every minor-road arrival comes
    // before 200 s (at most 101.4 s). Such a search that reaches [17] finds no fit.
    RangeArray<Tenths, 0, 17> MainArrivals;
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
