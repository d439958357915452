// SPDX-License-Identifier: GPL-3.0-or-later
#include "exercise/main_form.h"

#include "ui/desktop_colours.h"
#include "exercise/edit_box.h"
#include "exercise/scenario_state.h"
#include "sim/answer_fields.h"
#include "sim/answer_rules.h"

#include <QPushButton>

#include <string>

QColor TMainForm::GetECol(int tag) const {
    QColor colour; // invalid: never equals green
    for (const TEditBox* field : m_answerFields) {
        if (field->Tag == tag) {
            colour = EditColour(field);
        }
    }
    return colour;
}

void TMainForm::SetEEnb(int tag) {
    for (TEditBox* field : m_answerFields) {
        if (field->Tag == tag) {
            field->setEnabled(true);
        }
    }
}

void TMainForm::ValueTyped(TEditBox* Sender, int Key) {
    TEditBox* const field = Sender;
    // Any other key returns the field to the highlight colour, a green one included; it
    // keeps its text and its read-only state.
    if (!IsEnterKey(Key)) {
        SetAnswerColour(field, DesktopColour(ColourRole::Highlight));
        return;
    }

    const int tag = field->Tag;
    // A number beyond the range of a double throws here: the error guard reports it, and
    // the field, its colour and the counters stay as they were.
    const AnswerOutcome outcome =
        CheckTypedAnswer(tag, field->text().toStdString(), ExpectedAnswers[tag]);

    switch (outcome) {
    case AnswerOutcome::Wrong:
        SetAnswerColour(field, FixedColour::OrangeRed);
        field->clear();
        // A restart may hide and reset the field: nothing touches it after this.
        Mistake();
        return;
    case AnswerOutcome::Borderline:
        SetAnswerColour(field, FixedColour::Gold);
        Mistake();
        return;
    case AnswerOutcome::Correct:
        break;
    }

    SetAnswerColour(field, FixedColour::Green);
    field->setReadOnly(true);
    const ::AnswerField& rule = AnswerFieldOf(tag);
    for (const int opened : rule.opens) {
        if (opened != 0) {
            SetEEnb(opened);
        }
    }
    if (rule.nextWith > 0 && GetECol(rule.nextWith) == FixedColour::Green) {
        NextButton->setEnabled(true);
    }
    // On to the next control in tab order that is shown, enabled and a tab stop: the next
    // open field of the task, or the Next button when no open field follows.
    focusNextPrevChild(true);
}
