// SPDX-License-Identifier: GPL-3.0-or-later
#include "completion/end_of_run.h"

#include "ui/clock.h"
#include "ui/dialogs.h"
#include "ui/quit_request.h"
#include "ui/session_state.h"
#include "ui/window_placement.h"
#include "catalogue/caption_catalogue.h"
#include "catalogue/program_texts.h"
#include "completion_code/completion_code.h"
#include "completion/email_form.h"
#include "completion_code/time_text.h"
#include "exercise/main_form.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include <stdexcept>

namespace {

// Session counts are indexed by task number from 1, the array from 0: task 1 goes to index 0, task
// 9 to index 8.
Completion::MistakeArray SessionMistakes() {
    Completion::MistakeArray mistakes{};
    for (int task = 1; task <= 9; ++task) {
        mistakes[task - 1] = Session.MistakeCounts[task];
    }
    return mistakes;
}

// Reads the summary from Session, so EndOfRun has to store it before coming here. The time follows
// on a second line after caption 86.
void PracticeEnding(const QString& timeText) {
    Dialogs::ShowSimple(Session.MistakeSummary.text() + u'\n' + Captions.Line(86) + u' ' +
                        timeText);
    QuitRequest::Request();
}

// The main window is checked before anything changes, so a throw here leaves the timer, the code
// and the finish window untouched.
void ClassroomEnding(TEMailForm& form, const QString& timeText) {
    if (!MainForm) {
        throw std::logic_error(Text(ProgramText::WindowsNotCreated).toLocal8Bit().toStdString());
    }
    // A tick after this point would go on lowering Session.RemainingSeconds behind the hidden main
    // window.
    MainForm->TimeCounterTimer->stop();
    // Has to come before the code is built, which takes these letters from Session. "Kis Anna"
    // gives "An".
    Session.SecondWordLetters = Completion::SecondWordLetters(Session.StudentName);
    Session.CompletionCode = Completion::BuildCompletionCode(
        Session.StudentName, Session.SecondWordLetters, Session.NeptunCode, SessionMistakes());
    form.AimCodeLabel->setText(Session.CompletionCode);
    form.AimCodeLabel->adjustSize();
    MainForm->hide();
    // The memo already holds the mistake summary from EndOfRun; an empty paragraph sets caption 74
    // apart from it.
    form.EMailMemo->appendPlainText(QString());
    form.EMailMemo->appendPlainText(Captions.Line(74));
    form.SumTimeLabel2->setText(timeText);
    form.SumTimeLabel2->adjustSize();
    CentreOnScreen(&form, TEMailForm::OuterWidth, TEMailForm::OuterHeight);
    form.show();
    // The window is drawn only after this handler: it appears with all of its texts.
    form.setWindowTitle(Captions.Line(81));
    // Cleared first, so that captions 82 to 85 are the whole text.
    form.EmailSzoveg->clear();
    for (int line = 82; line <= 85; ++line) {
        form.EmailSzoveg->appendPlainText(Captions.Line(line));
    }
    form.SumTimeLabel1->setText(Captions.Line(86));
    form.SumTimeLabel1->adjustSize();
    form.ExitButton->setText(Captions.Line(87));
}

} // namespace

void EndOfRun() {
    if (!EMailForm) {
        throw std::logic_error(Text(ProgramText::WindowsNotCreated).toLocal8Bit().toStdString());
    }
    // Stored before the endings branch: the practice ending shows it from Session, while the
    // classroom ending relies on the memo line below.
    Session.MistakeSummary =
        Completion::MistakeSummary(Captions.Line(88), Captions.Line(23), SessionMistakes());
    EMailForm->EMailMemo->appendPlainText(Session.MistakeSummary);
    // Measured on the steady clock: a run across midnight, or one during which the
    // system time was changed, still shows how long it really took.
    const std::int64_t elapsed = Clock::SteadyMilliseconds() - Session.SteadyStart;
    // Kept as a fraction of a day of 86400000 ms: 90 minutes are 5400000 ms, or 0.0625. The
    // displayed text is made from the whole milliseconds instead, so it takes no rounding from
    // this division.
    Session.ElapsedTime = static_cast<double>(elapsed) / 86400000.0;
    const QString timeText = Completion::DurationText(elapsed);
    if (Session.IsPractice) {
        PracticeEnding(timeText);
    } else {
        ClassroomEnding(*EMailForm, timeText);
    }
}
