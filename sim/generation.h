// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Generation of one traffic situation:
//
//   class draw -> critical/follow-up gaps -> cumulative gaps
//        -> attempt loop { DrawArrivals -> SimulateGapAcceptance } until it fits
//        -> DeriveReferenceResults -> ExpectedAnswers
//
// The class table, the headway levels and the rounding of the drawn steps are evaluated in
// long double (64-bit significand) as they always were; what they give is a whole number
// of tenths of a second. From there on every time is held exactly (Tenths), every
// comparison and tie is decided exactly, and each statistic is the double nearest its
// exact value.

#include "sim/scenario.h"

#include <cfloat>

static_assert(LDBL_MANT_DIG == 64, "the reference values need a 64-bit significand long double");

class RandomSource;

// Sets ScenarioClass (1..5) and derives CriticalGaps and CumulativeGaps from it.
void SetScenarioClass(Scenario& s, int scenarioClass);

// One attempt's arrivals: 16 draws 0..99 for the main road, 6 draws 0..(10c+99) for the
// minor road. Needs ScenarioClass. Sets MainArrivals[0..16] and [17] = 200 s (the end of
// the search, not an arrival: see Scenario), MainHeadways, MinorArrivals.
void DrawArrivals(Scenario& s, RandomSource& random);

// Entry, exit and waiting times and queue lengths of the five minor-road vehicles.
// Returns whether all five are served within the 16 main-road vehicles.
bool SimulateGapAcceptance(Scenario& s);

// Vehicles that one main-road gap could take: n grows while the gap is at least
// CumulativeGaps[n + 1] (so a gap exactly as long as CumulativeGaps[n] takes n).
int VehiclesInGap(Tenths gap, const Scenario& s);

// The statistics of an attempt that fits, and the reference value of every answer tag.
void DeriveReferenceResults(Scenario& s, ExpectedAnswerTable& expected);

// The generation core: reseed, class draw, gaps, attempts until one fits, reference
// results. Overwrites the whole scenario and the whole table. Returns the attempts made.
int GenerateScenario(Scenario& s, ExpectedAnswerTable& expected, RandomSource& random);
