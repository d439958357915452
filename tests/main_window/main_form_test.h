// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The base of the main-window test classes: every test function gets a working directory of
// its own, its message boxes recorded, a fresh session with its run, and the main window
// made on first use. init() calls StartStage() and cleanup() EndStage(); what a class sets up
// beyond that (locale, scenario random, environment) stays in its own init() and cleanup().

#include "tests/support/controls.h"
#include "tests/support/recorder.h"
#include "tests/support/stage.h"

#include "main_window/edit_box.h"
#include "main_window/main_form.h"
#include "main_window/string_grid.h"
#include "run/exercise_run.h"
#include "session/scenario_random.h"
#include "session/session_state.h"
#include "tests/support/run_access.h"

#include <QAction>
#include <QObject>
#include <QTimer>

#include <algorithm>
#include <memory>
#include <vector>

// The window's answer fields, its edit boxes that carry a tag, in ascending tag order.
inline std::vector<TEditBox*> AnswerFieldsOf(const TMainForm& form) {
    std::vector<TEditBox*> fields;
    for (TEditBox* box : form.findChildren<TEditBox*>()) {
        if (box->Tag != 0) {
            fields.push_back(box);
        }
    }
    std::sort(fields.begin(), fields.end(),
              [](const TEditBox* a, const TEditBox* b) { return a->Tag < b->Tag; });
    return fields;
}

inline std::vector<TStringGrid*> GridsOf(const TMainForm& form) {
    const QList<TStringGrid*> grids = form.findChildren<TStringGrid*>();
    return {grids.begin(), grids.end()};
}

// The three radio items of the help menu, of exercise kinds 1, 2 and 3.
inline std::vector<QAction*> HelpKindItemsOf(const TMainForm& form) {
    return {Control<QAction>(form, "N1feladat1"), Control<QAction>(form, "N2feladat1"),
            Control<QAction>(form, "N3feladat1")};
}

class MainFormTest : public QObject {
protected:
    std::unique_ptr<Stage> m_stage;
    std::unique_ptr<Recorder> m_dialogs;
    std::unique_ptr<ExerciseRun> m_run;
    std::unique_ptr<TMainForm> m_form;

    // The run over the catalogue, as the program's start-up makes it, fresh for each test
    // function; its scenarios come from the clock until a test gives it a source.
    ExerciseRun& Run() {
        if (!m_run) {
            m_run = std::make_unique<ExerciseRun>(Captions, nullptr);
        }
        return *m_run;
    }

    // The record the run keeps.
    SessionState& Record() { return ExerciseRunTestAccess::Record(Run()); }

    // The scenarios from here on come from the source.
    void UseRandom(std::unique_ptr<RandomSource> source) {
        ExerciseRunTestAccess::SetRandom(Run(), std::move(source));
    }

    // The window over the run, with the first situation and task 1 as the start-up makes
    // them (prepared), or over a run that has drawn nothing yet.
    TMainForm& Form(bool prepared = true) {
        if (!m_form) {
            if (prepared) {
                Run().prepareFirstTask();
            }
            m_form = std::make_unique<TMainForm>(Run());
        }
        return *m_form;
    }

    // The countdown's real one-second beat.
    QTimer& CountdownTimer() {
        auto* timer = Run().findChild<QTimer*>(QStringLiteral("TimeCounterTimer"));
        Q_ASSERT(timer != nullptr);
        return *timer;
    }

    void StartStage() {
        m_stage = std::make_unique<Stage>();
        m_dialogs = std::make_unique<Recorder>();
    }

    // The window goes before the recorder and the stage it uses.
    void EndStage() {
        m_form.reset();
        m_run.reset();
        m_dialogs.reset();
        m_stage.reset();
    }
};
