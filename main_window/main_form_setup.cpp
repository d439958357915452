// SPDX-License-Identifier: GPL-3.0-or-later
#include "main_window/main_form.h"

#include "catalogue/caption_catalogue.h"
#include "main_window/edit_box.h"
#include "main_window/string_grid.h"

#include <QAction>
#include <QLabel>

// Every text comes from the catalogue; a line it does not hold stops the set-up at that
// step, and the controls not reached keep their design texts. The controls' places are
// the design tables' (main_form.cpp).
void TMainForm::FormCreate() {
    const CaptionCatalogue& c = Captions;

    // 2.-5. Caption, block, help menu.
    setWindowTitle(c.Line(3));
    ShowBlockCaption(1);
    N1feladat1->setText(c.Substituted(21, 1));
    N2feladat1->setText(c.Substituted(21, 2));
    N3feladat1->setText(c.Substituted(21, 3));
    Afeladatrl1->setText(c.Line(73));
    Rlunk1->setText(c.Line(77));

    // 6. Headers of the scenario data and of kinds 1 and 2.
    StringGrid1->SetCell(0, 0, c.Line(24));
    StringGrid2->SetCell(0, 0, c.Line(30));
    StringGrid2->SetCell(1, 0, c.Line(31));
    StringGrid2->SetCell(0, 1, c.Line(26));
    StringGrid2->SetCell(1, 1, c.Line(26));
    MellekTitleGrid->SetCell(0, 0, c.Line(25));
    MellekErkIdoGrid->SetCell(0, 0, c.Line(30));
    MellekErkIdoGrid->SetCell(0, 1, c.Line(26));
    for (int row = 0; row < 3; ++row) {
        Feladat1FeliratGridTop->SetCell(0, row, c.Line(32 + row));
        Feladat1FeliratGridTop->SetCell(1, row, c.Line(35 + row));
    }
    Feladat1FeliratGridLeft->SetCell(0, 0, c.Line(24));
    Feladat1FeliratGridLeft->SetCell(0, 1, c.Line(25));
    HataridokozFeliratGrid->SetCell(0, 0, c.Line(38));

    // 7.-8.
    MistakeNumberLabel->setText(c.Line(18));
    MistakeNumberLabel->adjustSize();
    AtlagosVarakidoFeliratGrid->SetCell(0, 0, c.Line(44));
    AtlVarIdoSzorFeliratGrid->SetCell(0, 0, c.Line(45));
    AtlagosSorhosszFeliratGrid->SetCell(0, 0, c.Line(46));
    AtlSorSzorFeliratGrid->SetCell(0, 0, c.Line(47));

    // 9. The headers over the kind-2 table.
    Feladat2EredmenyFeliratGridTop->SetCell(0, 0, c.Line(25));
    Feladat2EredmenyFeliratGrid3as->SetCell(0, 0, c.Line(39));
    Feladat2EredmenyFeliratGrid3as->SetCell(0, 1, c.Line(40));
    Feladat2EredmenyFeliratGrid3as->SetCell(1, 0, c.Line(41));
    Feladat2EredmenyFeliratGrid3as->SetCell(1, 1, c.Line(42));
    Feladat2EredmenyFeliratGrid3as->SetCell(2, 0, c.Line(43));

    // 10. Kind-3 captions.
    Feladat3Felirat1Grid->SetCell(0, 0, c.Line(25));
    Feladat3Felirat2Grid->SetCell(0, 0, c.Line(48));
    Feladat3Felirat2Grid->SetCell(0, 1, c.Line(49));
    Feladat3Felirat2Grid->SetCell(1, 0, c.Line(50));
    Feladat3Felirat2Grid->SetCell(1, 1, c.Line(51));
    Feladat3Felirat4Grid->SetCell(0, 0, c.Line(52));
    Feladat3Felirat7Grid->SetCell(0, 0, c.Line(53));
    Feladat3Felirat8Grid->SetCell(0, 0, c.Line(54));
    Feladat3Felirat9Grid->SetCell(0, 0, c.Line(55));

    // 11. The instructor grid's headings are fixed, not translated.
    const char* const headings[2][4] = {{"M beh ", "M vár  ", "M sor  ", "M kih  "},
                                        {"tk, N  ", "átl, szór", "átl, szór", "Mmax "}};
    for (int col = 0; col < 4; ++col) {
        CheckGrid->SetCell(col, 0, QString::fromUtf8(headings[0][col]));
        CheckGrid->SetCell(col, 6, QString::fromUtf8(headings[1][col]));
    }

    // What a screen reader says of the controls, from the headings just set.
    SetAccessibleTexts();

    // 15.-16. The run's first situation and its task.
    ShowRun();
}
