// SPDX-License-Identifier: GPL-3.0-or-later
// The hidden instructor view: Esc in the instruction text and the access-code box.

#include "main_window/main_form.h"

#include "access_code/access_code.h"
#include "access_code/access_code_checker.h"
#include "main_window/edit_box.h"
#include "main_window/string_grid.h"

#include <QPlainTextEdit>

void TMainForm::InstrukcioMemoKeyDown(int key) {
    if (key != Qt::Key_Escape) {
        return;
    }
    CheckEdit->setVisible(CheckEdit->isHidden());
    if (!CheckEdit->isHidden()) {
        CheckEdit->setFocus();
    } else {
        // A text typed before the box closed no longer opens the view once its check ends.
        m_accessCheck->Cancel();
    }
    // Closing the open view always empties the box; closing the prompt keeps its text.
    if (!CheckGrid->isHidden()) {
        CheckGrid->hide();
        MistakeEdit->hide();
        CheckEdit->hide();
        m_accessCheck->Cancel();
        // setText, unlike clear(), also drops the box's undo history, which holds every
        // character typed.
        CheckEdit->setText(QString());
    }
}

void TMainForm::CheckEditChange() {
    // No message and no count of attempts; an open view stays open whatever follows, so
    // its texts need no check; nor does an empty box, since no code is empty. The check
    // itself runs off the window's thread.
    if (CheckGrid->isHidden() && !CheckEdit->text().isEmpty()) {
        m_accessCheck->Check(CheckEdit->text());
    }
}

void TMainForm::AccessCodeMatched() {
    CheckGrid->show();
    MistakeEdit->show();
}

const QByteArray& TMainForm::AccessCodeDigest() const {
    return m_accessCheck->Digest();
}

bool TMainForm::AccessCheckPending() const {
    return m_accessCheck->Pending();
}
