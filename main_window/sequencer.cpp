// SPDX-License-Identifier: GPL-3.0-or-later
#include "main_window/main_form.h"

#include "ui/bitmap_file.h"
#include "ui/error_guard.h"
#include "catalogue/caption_catalogue.h"
#include "main_window/edit_box.h"
#include "main_window/string_grid.h"
#include "run/exercise_run.h"
#include "sim/answer_fields.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

#include <stdexcept>

void TMainForm::LoadExc(int k) {
    m_run.loadKind(k);
}

void TMainForm::ShowRun() {
    // In the order the run announced them as it made its first situation and loaded the
    // task; a run that has loaded no task yet has nothing to show.
    const int kind = m_run.loadedKind();
    if (kind == 0) {
        return;
    }
    ShowMistakes();
    ShowScenario();
    ShowTask(kind);
    ShowAccessibleTask(kind);
}

void TMainForm::ShowTask(int k) {
    for (TEditBox* field : m_answerFields) {
        field->setVisible(AnswerFieldOf(field->Tag).kind == k);
    }
    for (TStringGrid* grid : m_grids) {
        if (grid->Tag != 0) {
            grid->setVisible(grid->Tag == k);
        }
    }
    for (QAction* item : HelpMenu->actions()) {
        if (MenuItemTag(item) != 0) {
            item->setChecked(MenuItemTag(item) == k);
            if (item->isChecked()) {
                m_checkedHelpItem = item;
            }
        }
    }

    for (TEditBox* field : m_answerFields) {
        if (AnswerFieldOf(field->Tag).kind != k) {
            continue; // a hidden field is reset when its kind is shown again
        }
        field->clear();
        ShowField(field->Tag);
        field->setEnabled(m_run.fieldState(field->Tag).open);
    }

    FeladatCounterText->setText(Captions.Substituted(21, k));

    // The task works without its picture: a picture that does not load leaves the area
    // empty, the remaining steps run, and the failure is reported at the end. It is
    // reported here rather than thrown, so a caller's later steps (the block caption and
    // the new scenario of a restart) are not lost with it.
    const QString picture = QDir::currentPath() + QStringLiteral("/res/Feladat") +
                            QString::number(k) + QStringLiteral(".bmp");
    QString problem;
    const QImage image = ReadPicture(picture, problem);
    const bool loaded = !image.isNull();
    if (loaded) {
        MainImage->setPixmap(QPixmap::fromImage(image));
    } else {
        MainImage->clear();
    }

    // A focused field that was hidden above hands the keyboard on in tab order; past the
    // last open field that is the help button, and a task begins in its first open field.
    if (focusWidget() == HelpButton) {
        FocusFirstOpenField();
    }

    InstrukcioMemo->setPlainText(Captions.Line(57 + k));
    NextButton->setText(Captions.Line(m_run.isLastTask() ? 75 : 76));
    NextButton->setEnabled(m_run.isNextEnabled());

    if (!loaded) {
        ErrorGuard::Report(std::runtime_error(problem.toLocal8Bit().toStdString()));
    }
}

void TMainForm::ShowBlockCaption(int block) {
    // Line 22 is the word for a task block.
    BlokkText->setText(Captions.Line(BlockNameLine(block)) + QLatin1Char(' ') + Captions.Line(22));
}

void TMainForm::NextButtonClick() {
    if (!m_run.advance()) {
        FocusFirstOpenField();
    }
}

void TMainForm::FocusFirstOpenField() {
    // The Next button that had the focus is closed now, and the window's next tab stop
    // may be the countdown display: the new task starts in its first open field.
    for (TEditBox* field : m_answerFields) {
        if (field->isVisibleTo(this) && field->isEnabled()) {
            field->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
}
