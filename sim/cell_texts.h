// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The texts that the generation writes into the main window's grids, from the finished
// scenario. The window implements CellSink; the instructor tool prints the same cells.

#include "sim/scenario.h"

#include <map>
#include <string>
#include <tuple>

// General number format: 15 significant digits, no trailing zeros, no exponent at the
// magnitudes used here, the given decimal separator.
std::string GeneralFormat(double value, char decimalSeparator);

// GeneralFormat(DecimalRound(value, decimals)): the texts of the data the student reads.
std::string RoundedText(double value, int decimals, char decimalSeparator);
// GeneralFormat(ShownRound(value, decimals)): the texts of results, a half rounded up.
std::string ShownText(double value, int decimals, char decimalSeparator);

enum class ScenarioGrid {
    HataridokozGrid,      // critical and follow-up gaps (kind 2)
    Feladat3Felirat5Grid, // the numbers 1..8 (kind 3)
    Feladat3Felirat6Grid, // cumulative gaps 1..8 (kind 3)
    FoiranyAdatokGrid,    // main-road arrivals and headways
    MellekAdatokGrid,     // minor-road arrivals
    Feladat3Felirat3Grid, // exit time of vehicle 5 and minor flow (kind 3)
    CheckGrid,            // the instructor grid
};

class CellSink {
public:
    virtual ~CellSink() = default;
    virtual void SetCell(ScenarioGrid grid, int col, int row, const std::string& text) = 0;
};

// Keeps the cells it is given, for a printed sheet or a test.
class CellTable final : public CellSink {
public:
    void SetCell(ScenarioGrid grid, int col, int row, const std::string& text) override {
        m_cells[{grid, col, row}] = text;
    }
    // The text of a cell, or nullptr when nothing was written there.
    const std::string* Find(ScenarioGrid grid, int col, int row) const {
        const auto it = m_cells.find({grid, col, row});
        return it == m_cells.end() ? nullptr : &it->second;
    }

private:
    std::map<std::tuple<ScenarioGrid, int, int>, std::string> m_cells;
};

// The gap grids (written once per generation, before the attempts).
void WriteGapCells(const Scenario& s, CellSink& sink, char decimalSeparator);
// The arrival grids of the attempt in the scenario.
void WriteArrivalCells(const Scenario& s, CellSink& sink, char decimalSeparator);
// The reference cells of CheckGrid and Feladat3Felirat3Grid.
void WriteResultCells(const Scenario& s, CellSink& sink, char decimalSeparator);
// All three, in that order.
void WriteScenarioCells(const Scenario& s, CellSink& sink, char decimalSeparator);
