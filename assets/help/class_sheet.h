// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Printable sheets for a class: for each situation a worksheet (the data as the program's
// grids show them and empty answer tables) and a solution sheet (every reference value as
// the instructor grid rounds it, and the time-axis diagrams of the situation).

#include "assets/help/help_sources.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

class QIODevice;

namespace HelpArt {

struct SheetSituation {
    long long index = 0; // k: the k-th situation of a run with the seed
    Scenario scenario;
    ExpectedAnswerTable expected;
};

// Writes the sheets, two pages per situation, as PDF to the open device. Throws
// std::runtime_error when the situation cannot be worked or the PDF cannot be written.
void WriteClassSheets(QIODevice& out, const std::vector<SheetSituation>& situations,
                      Language language, std::optional<std::uint64_t> seed);

} // namespace HelpArt
