// SPDX-License-Identifier: GPL-3.0-or-later
#include "session/clock.h"

#include <chrono>

namespace Clock {
namespace {
std::optional<QTime>& Fixed() {
    static std::optional<QTime> fixed;
    return fixed;
}
// Kept apart from the fixed time of day, so a test can fix one clock while the other stays real.
std::optional<std::int64_t>& FixedSteady() {
    static std::optional<std::int64_t> fixed;
    return fixed;
}
} // namespace

QTime TimeOfDay() {
    return Fixed() ? *Fixed() : QTime::currentTime();
}
double TimeOfDayFraction() {
    // For example, 06:00 is 21600000 ms, and divided by 86400000 that is 0.25.
    return ToDayFraction(TimeOfDay());
}
void SetFixedTime(std::optional<QTime> time) {
    Fixed() = time;
}

std::int64_t SteadyMilliseconds() {
    // Tests whether a reading is set, not its value, so a fixed 0 counts.
    if (FixedSteady()) {
        return *FixedSteady();
    }
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}
void SetFixedSteady(std::optional<std::int64_t> milliseconds) {
    FixedSteady() = milliseconds;
}

Moment Now() {
    return Moment{TimeOfDayFraction(), SteadyMilliseconds()};
}

} // namespace Clock
