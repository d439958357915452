// SPDX-License-Identifier: GPL-3.0-or-later
#include "exercise/countdown.h"

#include "exercise/main_form.h"

#include "ui/desktop_colours.h"
#include "ui/session_state.h"
#include "exercise/edit_box.h"

#include <QLineEdit>
#include <QTimer>

#include <cstdlib>
#include <limits>

QString CountdownText(int remainingSeconds) {
    const QChar sign = remainingSeconds > 0 ? u'-' : u'+';
    const int a = std::abs(remainingSeconds);
    return sign + QString::asprintf("00:%.2d:%.2d", a / 60, a % 60);
}

std::int16_t CountdownStep(std::int16_t remainingSeconds) {
    if (remainingSeconds == std::numeric_limits<std::int16_t>::min()) {
        return remainingSeconds;
    }
    return static_cast<std::int16_t>(remainingSeconds - 1);
}

void TMainForm::TimeCounterTimerTimer() {
    Session.RemainingSeconds = CountdownStep(Session.RemainingSeconds);
    TimeCounterEdit->setText(CountdownText(Session.RemainingSeconds));
    // Nothing turns it green again within the block.
    if (Session.RemainingSeconds <= 0) {
        SetEditColour(TimeCounterEdit, FixedColour::Red);
    }
}

void TMainForm::SetBlockTime(int block) {
    Session.RemainingSeconds = Checked16(static_cast<long long>(BlockMinutes[block]) * 60);
    TimeCounterEdit->setText(QString::asprintf("-00:%.2d:00", BlockMinutes[block]));
}

void TMainForm::RestartCountdown() {
    SetEditColour(TimeCounterEdit, FixedColour::Green);
    // In practice mode the timer first starts here; its display stays hidden.
    TimeCounterTimer->stop();
    TimeCounterTimer->start();
}
