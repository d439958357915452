// SPDX-License-Identifier: GPL-3.0-or-later
#include "exercise/main_form.h"

#include "ui/bitmap_file.h"
#include "ui/desktop_colours.h"
#include "ui/dialogs.h"
#include "ui/error_guard.h"
#include "ui/session_state.h"
#include "catalogue/caption_catalogue.h"
#include "completion/end_of_run.h"
#include "exercise/edit_box.h"
#include "exercise/string_grid.h"
#include "sim/answer_fields.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>

#include <stdexcept>

namespace {
bool FieldShownFor(int tag, int k) {
    return AnswerFieldOf(tag).kind == k;
}
} // namespace

void TMainForm::LoadExc(int k) {
    for (TEditBox* field : m_answerFields) {
        field->setVisible(FieldShownFor(field->Tag, k));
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
        if (!FieldShownFor(field->Tag, k)) {
            continue; // a hidden field is reset when its kind is shown again
        }
        field->setReadOnly(false);
        field->clear();
        SetAnswerColour(field, DesktopColour(ColourRole::Highlight));
        field->setEnabled(OpenWhenLoaded(field->Tag));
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

    InstrukcioMemo->setPlainText(Captions.Line(57 + k));
    NextButton->setText(Captions.Line(Session.TaskNumber == 9 ? 75 : 76));
    NextButton->setEnabled(false);

    if (!loaded) {
        ErrorGuard::Report(std::runtime_error(problem.toLocal8Bit().toStdString()));
    }
}

void TMainForm::ShowBlockCaption(int block) {
    // Lines 66, 68 and 70 name the blocks; line 22 is the word for a task block.
    BlokkText->setText(Captions.Line(64 + 2 * block) + QLatin1Char(' ') + Captions.Line(22));
}

void TMainForm::NextButtonClick() {
    // After tasks 3 and 6 the next block is announced; its time and caption are set once
    // the box is confirmed, while the old block's time ticks on beneath the box.
    if (Session.TaskNumber == 3 || Session.TaskNumber == 6) {
        const int block = BlockOf(Session.TaskNumber) + 1;
        const int messageLine = block == 2 ? 67 : 69;
        const Dialogs::Answer answer =
            Dialogs::Show(this, Dialogs::Request{Captions.Line(messageLine),
                                                 Captions.Line(64 + 2 * block) + QLatin1Char(' ') +
                                                     Captions.Line(23),
                                                 Dialogs::Icon::Information, Dialogs::Buttons::Ok});
        if (answer == Dialogs::Answer::Ok) {
            SetBlockTime(block);
            ShowBlockCaption(block);
        }
    }
    if (Session.TaskNumber >= 9) {
        EndOfRun();
        return;
    }
    CheckedAdd(Session.TaskNumber, 1);
    if (Session.TaskNumber == 4 || Session.TaskNumber == 7) {
        RestartCountdown();
        DataGen();
    }
    LoadExc(ExerciseKind(Session.TaskNumber));
    FocusFirstOpenField();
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
