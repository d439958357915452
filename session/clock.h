// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The time of day and a steady clock, through one seam that tests can set.

#include <QTime>

#include <cstdint>
#include <optional>

namespace Clock {

// Current local time of day (millisecond resolution), or the time a test fixed.
QTime TimeOfDay();

// The time of day as a fraction of a day.
double TimeOfDayFraction();

// Tests fix the clock; std::nullopt returns to the real one.
void SetFixedTime(std::optional<QTime> time);

inline double ToDayFraction(const QTime& t) {
    return t.msecsSinceStartOfDay() / 86400000.0;
}

// Milliseconds of a clock that only runs forward, whatever midnight or a change of the
// system time does to the time of day: differences of two readings are true durations.
// Its zero is arbitrary.
std::int64_t SteadyMilliseconds();

// Tests set the steady reading; std::nullopt returns to the real clock.
void SetFixedSteady(std::optional<std::int64_t> milliseconds);

// One moment on both clocks: the time of day (a fraction of a day) and the steady reading.
struct Moment {
    double timeOfDay = 0;
    std::int64_t steady = 0;
};
Moment Now();

} // namespace Clock
