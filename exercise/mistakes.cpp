// SPDX-License-Identifier: GPL-3.0-or-later
#include "exercise/main_form.h"

#include "ui/dialogs.h"
#include "ui/session_state.h"
#include "catalogue/caption_catalogue.h"
#include "exercise/edit_box.h"
#include "sim/answer_fields.h"

#include <cstddef>
#include <cstdint>

void TMainForm::Mistake() {
    const int task = Session.TaskNumber;
    CheckedAdd(Session.MistakeCounts[task], 1);

    // The later tasks of the block are 0 here, so this is the block's total.
    int total = 0;
    for (int t = FirstTaskOfBlock(task); t <= task; ++t) {
        total += Session.MistakeCounts[t];
    }
    MistakeNumberEdit->setText(QString::number(total));

    QString log = MistakeEdit->text();
    if (!log.isEmpty()) {
        log += QLatin1Char(';');
    }
    MistakeEdit->setText(log + QString::number(task));

    // At its kind's limit the task restarts the block.
    if (Session.MistakeCounts[task] !=
        MistakeLimits[static_cast<std::size_t>(ExerciseKind(task))]) {
        return;
    }
    // Back to the first task of the block, on a fresh scenario; the block's time runs on.
    Dialogs::ShowSimple(Captions.Line(71));
    Session.TaskNumber = static_cast<std::int16_t>(FirstTaskOfBlock(task));
    LoadExc(1);
    ShowBlockCaption(BlockOf(Session.TaskNumber));
    DataGen();
    FocusFirstOpenField();
}

void TMainForm::ResetBlockMistakes() {
    // Each block's counters hold only the mistakes of its last attempt.
    const int block = BlockOf(Session.TaskNumber);
    for (int task = 3 * block - 2; task <= 3 * block; ++task) {
        Session.MistakeCounts[task] = 0;
    }
    MistakeNumberEdit->setText(QStringLiteral("0"));
    MistakeEdit->clear();
}
