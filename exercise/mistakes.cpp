// SPDX-License-Identifier: GPL-3.0-or-later
#include "exercise/main_form.h"

#include "exercise/edit_box.h"
#include "run/exercise_run.h"

// Copies the block's mistake count and the mistake log from m_run into their edit boxes.
void TMainForm::ShowMistakes() {
    MistakeNumberEdit->setText(QString::number(m_run.BlockMistakes()));
    MistakeEdit->setText(m_run.MistakeLog());
}
