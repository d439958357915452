// SPDX-License-Identifier: GPL-3.0-or-later
#include "exercise/main_form.h"

#include "exercise/string_grid.h"
#include "run/exercise_run.h"
#include "sim/cell_texts.h"

#include <QLocale>

namespace {

// The grids of the window as the generation names them.
class GridCellSink final : public CellSink {
public:
    explicit GridCellSink(TMainForm& form) : m_form(form) {}

    void SetCell(ScenarioGrid grid, int col, int row, const std::string& text) override {
        Grid(grid)->SetCell(col, row, QString::fromStdString(text));
    }

private:
    // There is no default label, so a compiler that checks enum switches can point out a new
    // ScenarioGrid value that has no case here.
    TStringGrid* Grid(ScenarioGrid grid) const {
        switch (grid) {
        case ScenarioGrid::HataridokozGrid:
            return m_form.HataridokozGrid;
        case ScenarioGrid::Feladat3Felirat5Grid:
            return m_form.Feladat3Felirat5Grid;
        case ScenarioGrid::Feladat3Felirat6Grid:
            return m_form.Feladat3Felirat6Grid;
        case ScenarioGrid::FoiranyAdatokGrid:
            return m_form.FoiranyAdatokGrid;
        case ScenarioGrid::MellekAdatokGrid:
            return m_form.MellekAdatokGrid;
        case ScenarioGrid::Feladat3Felirat3Grid:
            return m_form.Feladat3Felirat3Grid;
        case ScenarioGrid::CheckGrid:
            return m_form.CheckGrid;
        }
        // Reached only by a value that no case names; its text then lands in CheckGrid.
        return m_form.CheckGrid;
    }

    TMainForm& m_form;
};

} // namespace

char LocaleDecimalSeparator() {
    const QString point = QLocale().decimalPoint();
    // The result is a single char, so only one ASCII character fits: a Hungarian locale's "," is
    // returned, while the Arabic U+066B falls through to the '.' below.
    if (point.size() == 1 && point[0].unicode() < 0x80) {
        return static_cast<char>(point[0].unicode());
    }
    return '.';
}

void TMainForm::DataGen() {
    m_run.NewScenario();
}

// Fills the grids from the run's current scenario. The sink is a local holding a reference to this
// form, so it is valid only during the call.
void TMainForm::ShowScenario() {
    GridCellSink sink(*this);
    WriteScenarioCells(m_run.CurrentScenario(), sink, LocaleDecimalSeparator());
}
