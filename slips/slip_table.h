// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The common slips of the three exercise kinds, in one table: for each the fields it
// concerns, its formula (the function that gives its value in this situation from the
// model's exact values), the key of its words in both languages (assets/help/slips_*.txt,
// where each names the slip and writes its formula in the help's symbols) and the step of
// the worked solution that shows the right way. The practice-mode message
// beside a field and the instructor tool's `check` both read it.
//
//   Scenario + tag --Slip::value--> what the slip gives --the answer check's band-->
//   does the typed value come from it?
//
// Standard C++ and the traffic model only.

#include "sim/scenario.h"

#include <array>
#include <optional>
#include <span>

struct Slip {
    const char* key;         // its words: "slip.<key>" in the texts of the slips
    int helpPage;            // the page of the help whose list of common slips names it
    std::array<int, 5> tags; // the answer fields it gives a value in; 0 is an empty entry
    const char* step;        // the step of the worked solution that shows the right way
    // The value the slip gives in the field, exactly as the model computes; none when the
    // slip cannot be made there in this situation.
    std::optional<double> (*value)(int tag, const Scenario& s);

    bool Concerns(int tag) const;
};

// Every slip that the help's lists of common slips name, in the order of the help.
std::span<const Slip> Slips();

// The slip with this key, or nullptr.
const Slip* FindSlip(const char* key);

// The rank of each minor-road vehicle in its gap (1 for the first of a gap) and whether it
// entered by following the vehicle in front, as the gap-acceptance rules decide it.
struct EntryRanks {
    std::array<int, 6> rank{};      // [1..5]
    std::array<bool, 6> followed{}; // [1..5]
};
// Throws std::logic_error when the scenario's entry times do not follow from its data.
EntryRanks RanksOf(const Scenario& s);
