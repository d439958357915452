// SPDX-License-Identifier: GPL-3.0-or-later
// The end of a run on the finish window: a classroom run's code and time taken. A practice
// run leaves its mistakes in the memo only; the program's top ends it.

#include "finish_window/email_form.h"

#include "ui/window_placement.h"
#include "catalogue/caption_catalogue.h"
#include "run/exercise_run.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

void TEMailForm::ShowEnding(const RunEnding& ending) {
    EMailMemo->appendPlainText(ending.mistakeSummary);
    if (ending.practice) {
        return;
    }
    AimCodeLabel->setText(ending.completionCode);
    AimCodeLabel->adjustSize();
    EMailMemo->appendPlainText(QString());
    EMailMemo->appendPlainText(Captions.Line(74));
    SumTimeLabel2->setText(ending.timeText);
    SumTimeLabel2->adjustSize();
    CentreOnScreen(this, OuterWidth, OuterHeight);
    show();
    // The window is drawn only after this handler: it appears with all of its texts.
    setWindowTitle(Captions.Line(81));
    EmailSzoveg->clear();
    for (int line = 82; line <= 85; ++line) {
        EmailSzoveg->appendPlainText(Captions.Line(line));
    }
    SumTimeLabel1->setText(Captions.Line(86));
    SumTimeLabel1->adjustSize();
    ExitButton->setText(Captions.Line(87));
}
