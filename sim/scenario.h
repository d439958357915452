#pragma once
// One generated traffic situation at the junction with its simulation results and
// statistics. Times are float seconds from the start of observation; statistics double.

#include "sim/range_array.h"

#include <cstdint>

struct Scenario {
    int ScenarioClass = 0; // 1..5

    RangeArray<float, 1, 6> CriticalGaps;    // [1] critical gap, [2..6] follow-up gaps
    RangeArray<float, 0, 20> CumulativeGaps; // [n]: gap that n vehicles need one after another

    RangeArray<float, 0, 17> MainArrivals; // [0] = 0, [1..16] arrivals, [17] = 200 sentinel
    RangeArray<float, 1, 16> MainHeadways;
    RangeArray<float, 0, 5> MinorArrivals; // [0] hidden start offset, [1..5] arrivals

    RangeArray<float, 0, 5> EntryTimes; // [0] unused
    RangeArray<float, 0, 5> ExitTimes;  // [0] = 0
    RangeArray<float, 1, 5> WaitTimes;
    RangeArray<std::uint8_t, 1, 5> QueueLengths;

    double MainMeanHeadway = 0;
    double MinorMeanInterval = 0;
    double MainFlow = 0;
    double MinorFlow = 0;
    float MeanWait = 0;
    float MeanQueue = 0;
    double WaitDeviation = 0;
    double QueueDeviation = 0;
    float LastGapRemainder = 0;
    std::int32_t PossibleEntries = 0;
    double Capacity = 0;
    double Saturation = 0;

    bool operator==(const Scenario&) const = default;
};

// Reference values indexed by answer-field tag. Tags 14..19, 39 and 43..49 stay 0.
using ExpectedAnswerTable = RangeArray<double, 10, 49>;

// The tags that answer fields carry, in ascending order (26 of them).
inline constexpr int AnswerTags[] = {10, 11, 12, 13, 20, 21, 22, 23, 24, 25, 26, 27, 28,
                                     29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 40, 41, 42};
