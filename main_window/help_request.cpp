// SPDX-License-Identifier: GPL-3.0-or-later
// The help button and the help menu: the help window at the page of a help topic, or the
// about window over the locked main window; in a practice run also the worked solution of
// the situation on the screen. The help windows are the program's top's to give
// (SetHelpWindows).

#include "main_window/main_form.h"

#include "session/session_state.h"
#include "catalogue/caption_catalogue.h"
#include "catalogue/program_texts.h"
#include "run/exercise_run.h"
#include "teaching/documents/help_sources.h"

#include "main_window/edit_box.h"
#include "main_window/string_grid.h"

#include <QAction>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QDir>

#include <stdexcept>

namespace {

[[noreturn]] void WindowsNotCreated() {
    throw std::logic_error(Text(ProgramText::WindowsNotCreated).toLocal8Bit().toStdString());
}

} // namespace

void TMainForm::HelpButtonClick(QObject* sender) {
    // The start-up gives the help windows with the main window; without them (a main
    // window built on its own) the click is reported, not followed.
    if (!m_helpWindows.showTopic || !m_helpWindows.showAbout) {
        WindowsNotCreated();
    }
    const QString suffix = Captions.Line(2);

    if (sender == Rlunk1) {
        m_helpWindows.showAbout();
        return;
    }

    int topic = 0;
    QString title;
    if (sender == Afeladatrl1) {
        title = Captions.Line(73);
    } else {
        topic = ExerciseKind(m_run.taskNumber());
        if (sender == N1feladat1) {
            topic = 1;
        } else if (sender == N2feladat1) {
            topic = 2;
        } else if (sender == N3feladat1) {
            topic = 3;
        }
        title = Captions.Substituted(72, topic);
    }
    const QString path = QDir::currentPath() + QLatin1Char('/') + HelpArt::HelpFileName(suffix);
    m_helpWindows.showTopic(title, path, topic);
}

void TMainForm::UpdateSolutionItem() {
    const QString text = m_run.isPractice() && m_helpWindows.solutionMenuText
                             ? m_helpWindows.solutionMenuText()
                             : QString();
    const bool offered = !text.isEmpty();
    if (offered) {
        SolutionItem->setText(text);
    }
    SolutionItem->setVisible(offered);
    SolutionItem->setEnabled(offered);
}

void TMainForm::SolutionItemClick() {
    SolutionStepClick(QString(), 0);
}

void TMainForm::SolutionStepClick(const QString& step, int tag) {
    // Whatever reaches this handler, a classroom run shows no solution.
    if (!m_run.isPractice() || !SolutionItem->isEnabled()) {
        return;
    }
    if (!m_helpWindows.showSolution) {
        WindowsNotCreated();
    }
    // The situation is only read: no mistake, no field, no counter changes.
    m_helpWindows.showSolution(ExerciseKind(m_run.taskNumber()), step, tag);
}

void TMainForm::VideoHelp1Click() {}

TaskLayout TMainForm::TaskOnScreen() const {
    TaskLayout task;
    task.window = frameGeometry();
    const auto onScreen = [](const QWidget* widget) {
        return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
    };
    const QRect client = onScreen(centralWidget());
    task.picture = onScreen(MainImage).intersected(client);
    // The title bar and the menu, the top panel with the instruction and the shown tables;
    // apart, the shown fields of the task and the Next button, which matter most.
    task.busy << QRect(task.window.topLeft(), QPoint(task.window.right(), client.top() - 1));
    task.busy << onScreen(MainFormPanel1) << onScreen(InstrukcioMemo);
    task.fields << onScreen(NextButton);
    for (const TStringGrid* grid : m_grids) {
        if (grid->isVisibleTo(this)) {
            task.busy << onScreen(grid);
        }
    }
    for (const TEditBox* field : m_answerFields) {
        if (field->isVisibleTo(this)) {
            task.fields << onScreen(field);
        }
    }
    return task;
}
