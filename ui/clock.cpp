/*
 * One static optional overrides the system clock for both readings until it is reset; a fixed time
 * stands still.
 */
#include "ui/clock.h"

namespace Clock {
namespace {
std::optional<QTime>& Fixed() {
    static std::optional<QTime> fixed;
    return fixed;
}
} // namespace

QTime TimeOfDay() { return Fixed() ? *Fixed() : QTime::currentTime(); }
double TimeOfDayFraction() { return ToDayFraction(TimeOfDay()); }
void SetFixedTime(std::optional<QTime> time) { Fixed() = time; }

} // namespace Clock
