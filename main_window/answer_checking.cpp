// SPDX-License-Identifier: GPL-3.0-or-later
#include "main_window/main_form.h"

#include "ui/desktop_colours.h"
#include "main_window/accessible_texts.h"
#include "main_window/edit_box.h"
#include "run/exercise_run.h"

#include <QToolButton>

#include <string>

QColor TMainForm::GetECol(int tag) const {
    const TEditBox* field = AnswerField(tag);
    return field != nullptr ? EditColour(field) : QColor(); // invalid: never equals green
}

void TMainForm::ValueTyped(TEditBox* Sender, int Key) {
    TEditBox* const field = Sender;
    // Any other key returns the field to the highlight colour, a green one included; it
    // keeps its text and its read-only state.
    if (!IsEnterKey(Key)) {
        m_run.keyTyped(field->Tag);
        return;
    }
    // A number beyond the range of a double throws here: the error guard reports it, and
    // the field, its colour and the counters stay as they were.
    const AnswerResult result = m_run.enter(field->Tag, field->text().toStdString());
    if (result.restarted) {
        FocusFirstOpenField();
    } else if (result.outcome == AnswerOutcome::Correct) {
        // On to the next control in tab order that is shown, enabled and a tab stop: the
        // next open field of the task, or the Next button when no open field follows.
        focusNextPrevChild(true);
        // The help button is the window's last tab stop, for the student's Tab key; the
        // answer checking goes round past it to the lowest open field.
        if (focusWidget() == HelpButton) {
            focusNextPrevChild(true);
        }
    }
}

void TMainForm::OpenField(int tag) {
    // Text, colour and read-only state stay.
    if (TEditBox* field = AnswerField(tag)) {
        field->setEnabled(true);
    }
}

void TMainForm::ShowField(int tag) {
    const AnswerFieldState& state = m_run.fieldState(tag);
    QColor colour = DesktopColour(ColourRole::Highlight);
    FieldMark mark = FieldMark::None;
    switch (state.mark) {
    case AnswerMark::None:
        break;
    case AnswerMark::Wrong:
        colour = FixedColour::OrangeRed;
        mark = FieldMark::Wrong;
        break;
    case AnswerMark::Borderline:
        colour = FixedColour::Gold;
        mark = FieldMark::Borderline;
        break;
    case AnswerMark::Correct:
        colour = FixedColour::Green;
        mark = FieldMark::Correct;
        break;
    }
    if (TEditBox* field = AnswerField(tag)) {
        SetAnswerColour(field, colour);
        field->SetMark(mark);
        field->setAccessibleDescription(AccessibleText::MarkDescription(mark));
        field->setReadOnly(state.confirmed);
    }
}
