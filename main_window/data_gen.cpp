// SPDX-License-Identifier: GPL-3.0-or-later
#include "main_window/main_form.h"

#include "main_window/string_grid.h"
#include "run/exercise_run.h"
#include "sim/cell_texts.h"

#include <QLocale>

#include <functional>
#include <utility>

namespace {

// The window's grids as the generation names them.
class GridCellSink final : public CellSink {
public:
    explicit GridCellSink(std::function<TStringGrid*(ScenarioTable)> grid)
        : m_grid(std::move(grid)) {}

    void setCell(ScenarioTable grid, int col, int row, const std::string& text) override {
        // The returned pointer is used unchecked, so the function must give a grid for every table
        // the writer names. The text is read as UTF-8.
        m_grid(grid)->SetCell(col, row, QString::fromStdString(text));
    }

private:
    std::function<TStringGrid*(ScenarioTable)> m_grid;
};

} // namespace

char LocaleDecimalSeparator() {
    // The cell writer takes the separator as one char, so only a single ASCII character is passed
    // on: "," gives ','. A longer or non-ASCII separator falls back to '.'.
    const QString point = QLocale().decimalPoint();
    if (point.size() == 1 && point[0].unicode() < 0x80) {
        return static_cast<char>(point[0].unicode());
    }
    return '.';
}

void TMainForm::DataGen() {
    // Nothing is written to the grids here: WireRun connects the run's scenarioChanged to
    // ShowScenario, which fills them.
    m_run.newScenario();
}

TStringGrid* TMainForm::ScenarioGridOf(ScenarioTable grid) const {
    switch (grid) {
    case ScenarioTable::Gaps:
        return HataridokozGrid;
    case ScenarioTable::GapNumbers:
        return Feladat3Felirat5Grid;
    case ScenarioTable::CumulativeGaps:
        return Feladat3Felirat6Grid;
    case ScenarioTable::MainArrivals:
        return FoiranyAdatokGrid;
    case ScenarioTable::MinorArrivals:
        return MellekAdatokGrid;
    case ScenarioTable::LastExitAndFlow:
        return Feladat3Felirat3Grid;
    case ScenarioTable::ReferenceResults:
        return CheckGrid;
    }
    // Reached only by a value that matches no case; with no default label, a compiler can still
    // warn about an enumerator left out above.
    return CheckGrid;
}

void TMainForm::ShowScenario() {
    GridCellSink sink([this](ScenarioTable grid) { return ScenarioGridOf(grid); });
    WriteScenarioCells(m_run.scenario(), sink, LocaleDecimalSeparator());
}
