#pragma once
// The time of day, through one seam that tests can set.

#include <QTime>

#include <optional>

namespace Clock {

// Current local time of day (millisecond resolution), or the time a test fixed.
QTime TimeOfDay();

// The time of day as a fraction of a day.
double TimeOfDayFraction();

// Tests fix the clock; std::nullopt returns to the real one.
void SetFixedTime(std::optional<QTime> time);

inline double ToDayFraction(const QTime& t) { return t.msecsSinceStartOfDay() / 86400000.0; }

} // namespace Clock
