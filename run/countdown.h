// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The countdown of a classroom block: the text of its display, its one-second step, and
// the beat that drives it.

#include <QString>

#include <cstdint>
#include <functional>

class QObject;
class QTimer;

// "-" while time is left, "+" from zero on, then "00:" and the minutes and seconds of the
// absolute value, each at least two digits; minutes are never carried into hours, so
// 100 minutes of overtime read "+00:100:00".
QString countdownText(int remainingSeconds);

// One tick: a second less, except that the 16-bit value stays at its floor of -32768
// (more than nine hours of overtime) instead of wrapping round to a positive time.
std::int16_t countdownStep(std::int16_t remainingSeconds);

// The one-second beat of the countdown. The run starts, restarts and stops it; every beat
// is one tick() of the run. Tests put a beat of their own in its place
// and tick by hand.
class CountdownTicker {
public:
    virtual ~CountdownTicker() = default;
    // Starts, or starts again: the next beat comes a full second from now.
    virtual void start() = 0;
    virtual void stop() = 0;
    virtual bool isRunning() const = 0;
};

// The real beat: a one-second QTimer, a child of the given owner named "TimeCounterTimer".
class TimerTicker final : public CountdownTicker {
public:
    TimerTicker(QObject* owner, std::function<void()> beat);
    // The timer belongs to the owner: a copy would share it.
    TimerTicker(const TimerTicker&) = delete;
    TimerTicker& operator=(const TimerTicker&) = delete;
    void start() override;
    void stop() override;
    bool isRunning() const override;

private:
    QTimer* m_timer;
};
