// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The method of the three exercise kinds, worked through for one situation the way a
// careful student works it from the numbers on the screen: times in whole tenths of a
// second, every quotient an exact fraction, rounding only at the end, a half at the third
// decimal rounded up. The help documents and the class sheets print this working; it is
// computed independently of the traffic model and checked against it (CompareWithModel),
// so a document can never teach a number that the answer check would not accept.
//
//   Scenario (from the model) --TenthsOf--> times in tenths
//        kind 1: means from time 0, flows from the unrounded means
//        kind 2: gap acceptance vehicle by vehicle, waits, queues, means, deviations (n - 1)
//        kind 3: gaps up to the exit of vehicle 5, vehicles per gap, capacity, saturation
//
// Standard C++ only.

#include "sim/answer_fields.h"
#include "sim/scenario.h"

#include <array>
#include <string>
#include <vector>

namespace HelpWork {

using Tenths = long long;

// A time of the model in tenths of a second. Every time of a situation is a whole number
// of tenths; this is the one place that reads the model's representation of it.
Tenths TenthsOf(::Tenths time);

// A non-negative exact value num / den.
struct Ratio {
    long long num = 0;
    long long den = 1;
    long double Value() const { return static_cast<long double>(num) / den; }
};

// Decimal texts with the given separator.
std::string FormatTenths(Tenths t, char sep);                 // always one decimal
std::string FormatFixed(Ratio value, int decimals, char sep); // rounded, half up
std::string FormatExact(Ratio value, char sep);               // all digits (terminating)
// The leading decimals, cut off, not rounded; *exact tells whether nothing was cut.
std::string FormatCut(Ratio value, int decimals, char sep, bool* exact = nullptr);
std::string FormatSqrtFixed(Ratio radicand, int decimals, char sep); // sqrt, half up
// A whole number of hundredths ("555.56", "600") read exactly; throws when it is not one.
long long ParseHundredths(const std::string& text);

enum class Entry {
    OnArrival, // nobody in front and the rest of the gap is at least the critical gap
    Following, // queued behind the vehicle in front, one more follow-up gap fits
    LaterGap,  // waits for a whole later gap of at least the critical gap
};

struct GapLook {
    int closingVehicle; // main-road vehicle i that closes the gap M[i-1]..M[i]
    Tenths length;      // H[i]
    bool accepted;
};

struct VehicleWorking {
    int p = 0;
    Tenths arrival = 0;      // N[p]
    int nextMain = 0;        // i: the first main-road vehicle not yet passed at N[p]
    Tenths nextMainTime = 0; // M[i]
    Tenths freeFrom = 0;     // D[p-1]: when the vehicle in front can be followed
    bool queued = false;     // N[p] <= D[p-1]
    int rankAhead = 0;       // rank of the vehicle in front in its gap (g)
    Tenths followEnd = 0;    // D[p-1] + A[g+1], when queued
    Tenths arrivalEnd = 0;   // N[p] + A[1], when not queued
    Entry entry = Entry::OnArrival;
    std::vector<GapLook> laterGaps;               // looked at while waiting; the last one accepted
    int rank = 1;                                 // rank in the gap it enters
    Tenths gapUsed = 0;                           // A[rank]
    Tenths entryTime = 0, exitTime = 0, wait = 0; // S, D, W
    int queue = 0;                                // Q
    std::vector<int> notYetEntered;               // vehicles not entered at N[p], p included
};

struct GapCount {
    int closingVehicle; // 0 for the rest X of the last gap
    Tenths from, to;    // the gap on the time axis
    Tenths length;
    int vehicles;
};

struct Working {
    int scenarioClass = 0;
    std::array<Tenths, 7> gap{};         // A[1..6]
    std::array<Tenths, 21> cumulative{}; // C[0..20]
    std::array<Tenths, 17> main{};       // M[0..16]
    std::array<Tenths, 17> headway{};    // H[1..16]
    std::array<Tenths, 6> minor{};       // N[0..5]; N[0] hidden

    // Kind 1.
    Ratio mainMean, minorMean, mainFlow, minorFlow;

    // Kind 2.
    std::array<VehicleWorking, 6> vehicles{}; // [1..5]
    Tenths waitSum = 0;
    int queueSum = 0;
    Ratio meanWait, meanQueue;
    std::array<Ratio, 6> waitDeviationSquare{}, queueDeviationSquare{}; // [1..5]
    Ratio waitSquares, queueSquares;   // sums of the squared deviations
    Ratio waitVariance, queueVariance; // the sums divided by 4

    // Kind 3.
    Tenths period = 0;            // D[5], the analysed period
    int lastMain = 0;             // J
    Tenths rest = 0;              // X
    std::vector<GapCount> counts; // X first, then H[1..J]
    int entries = 0;
    Ratio capacity;
    std::string shownMinorFlow; // as the kind-3 grid shows it
    long long minorFlowHundredths = 0;
    Ratio saturation;

    // How many decisions of the gap acceptance fell on two equal times (arrival with a
    // main-road vehicle, exactly at the release, a follow-up or a rest exactly long enough,
    // a gap exactly t_c, an entry exactly at an arrival, a main-road vehicle exactly at the
    // end of the period). The tie rules decide these.
    int ties = 0;

    // Beyond the exercise: the standard capacity formula for the same gaps and flow.
    long double formulaCapacity = 0; // veh/h
};

// Works the situation through. shownMinorFlow is the kind-3 grid's text of the minor-road
// flow (two decimals, any separator). Throws std::runtime_error when the situation does
// not fit within the 16 main-road vehicles.
Working WorkThrough(const Scenario& s, const std::string& shownMinorFlow);

// The data of the situation with the model's stored entry, exit and waiting times and
// queue lengths, and the period and its gaps that follow from them: for a sheet, which
// shows what the program checks. No reasoning of the vehicles and no statistics.
Working ModelWorking(const Scenario& s, const std::string& shownMinorFlow);

// What a careful student types into the answer field with the tag: a result rounded half
// up to the decimals of its field, a mean that ends within them in full.
std::string TypedAnswer(const Working& w, int tag, char sep = '.');

// The disagreements between the working and the model's stored times and counts.
std::vector<std::string> CompareTimesWithModel(const Working& w, const Scenario& s);

// The disagreements between the working and the model: the stored times and counts, and
// every typed answer that the program's own answer check (CheckTypedAnswer) would not mark
// correct. Empty when they agree.
std::vector<std::string> CompareWithModel(const Working& w, const Scenario& s,
                                          const ExpectedAnswerTable& expected);

} // namespace HelpWork
