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
    explicit GridCellSink(std::function<TStringGrid*(ScenarioGrid)> grid)
        : m_grid(std::move(grid)) {}

    void SetCell(ScenarioGrid grid, int col, int row, const std::string& text) override {
        m_grid(grid)->SetCell(col, row, QString::fromStdString(text));
    }

private:
    std::function<TStringGrid*(ScenarioGrid)> m_grid;
};

} // namespace

char LocaleDecimalSeparator() {
    const QString point = QLocale().decimalPoint();
    if (point.size() == 1 && point[0].unicode() < 0x80) {
        return static_cast<char>(point[0].unicode());
    }
    return '.';
}

void TMainForm::DataGen() {
    m_run.NewScenario();
}

TStringGrid* TMainForm::ScenarioGridOf(ScenarioGrid grid) const {
    switch (grid) {
    case ScenarioGrid::HataridokozGrid:
        return HataridokozGrid;
    case ScenarioGrid::Feladat3Felirat5Grid:
        return Feladat3Felirat5Grid;
    case ScenarioGrid::Feladat3Felirat6Grid:
        return Feladat3Felirat6Grid;
    case ScenarioGrid::FoiranyAdatokGrid:
        return FoiranyAdatokGrid;
    case ScenarioGrid::MellekAdatokGrid:
        return MellekAdatokGrid;
    case ScenarioGrid::Feladat3Felirat3Grid:
        return Feladat3Felirat3Grid;
    case ScenarioGrid::CheckGrid:
        return CheckGrid;
    }
    return CheckGrid;
}

void TMainForm::ShowScenario() {
    GridCellSink sink([this](ScenarioGrid grid) { return ScenarioGridOf(grid); });
    WriteScenarioCells(m_run.CurrentScenario(), sink, LocaleDecimalSeparator());
}
