// SPDX-License-Identifier: GPL-3.0-or-later
#include "run/countdown.h"

#include <QTimer>

#include <cstdlib>
#include <limits>

QString countdownText(int remainingSeconds) {
    const QChar sign = remainingSeconds > 0 ? u'-' : u'+';
    // The sign is already chosen, so only the size is needed here; with a negative value the
    // remainder would be negative too. For -90, a is 90, giving 1 minute and 30 seconds:
    // "+00:01:30".
    const int a = std::abs(remainingSeconds);
    return sign + QString::asprintf("00:%.2d:%.2d", a / 60, a % 60);
}

std::int16_t countdownStep(std::int16_t remainingSeconds) {
    // The subtraction below runs in int, so the floor would give -32769, which the cast would turn
    // into 32767.
    if (remainingSeconds == std::numeric_limits<std::int16_t>::min()) {
        return remainingSeconds;
    }
    return static_cast<std::int16_t>(remainingSeconds - 1);
}

TimerTicker::TimerTicker(QObject* owner, std::function<void()> beat) : m_timer(new QTimer(owner)) {
    m_timer->setObjectName(QStringLiteral("TimeCounterTimer"));
    m_timer->setInterval(1000);
    // With the timer as context object, the connection ends when the timer is deleted.
    QObject::connect(m_timer, &QTimer::timeout, m_timer, std::move(beat));
}

void TimerTicker::start() {
    // A running timer is stopped first, so the running second is dropped.
    m_timer->stop();
    m_timer->start();
}

void TimerTicker::stop() {
    m_timer->stop();
}

bool TimerTicker::isRunning() const {
    return m_timer->isActive();
}
