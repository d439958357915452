// SPDX-License-Identifier: GPL-3.0-or-later
// The hidden instructor view: Esc in the instruction text and the access-code box.

#include "exercise/main_form.h"

#include "access_code/access_code.h"
#include "exercise/edit_box.h"
#include "exercise/string_grid.h"

#include <QPlainTextEdit>

void TMainForm::InstrukcioMemoKeyDown(int key) {
    if (key != Qt::Key_Escape) {
        return;
    }
    CheckEdit->setVisible(CheckEdit->isHidden());
    if (!CheckEdit->isHidden()) {
        CheckEdit->setFocus();
    }
    // Closing the open view always empties the box; closing the prompt keeps its text.
    if (!CheckGrid->isHidden()) {
        CheckGrid->hide();
        MistakeEdit->hide();
        CheckEdit->hide();
        CheckEdit->clear();
    }
}

void TMainForm::CheckEditChange() {
    // No message and no count of attempts; an open view stays open whatever follows.
    if (AccessCode::Matches(CheckEdit->text(), m_accessCodeDigest)) {
        CheckGrid->show();
        MistakeEdit->show();
    }
}
