// SPDX-License-Identifier: GPL-3.0-or-later
#include "main_window/main_form.h"

#include "main_window/edit_box.h"
#include "run/exercise_run.h"

// Copies the block's mistake count and the mistake log from the run into their edit boxes.
void TMainForm::ShowMistakes() {
    MistakeNumberEdit->setText(QString::number(m_run.blockMistakes()));
    MistakeEdit->setText(m_run.mistakeLog());
}
