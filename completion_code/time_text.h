// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The time a run took, written as the user's locale writes a time in its long format, but
// as a duration: no time zone, no AM/PM marker, hours counted from 0 (and on beyond 24
// for a run longer than a day), whole seconds.

#include <QLocale>
#include <QString>

#include <cstdint>

namespace Completion {

// With the locale's own long time format.
QString DurationText(std::int64_t milliseconds, const QLocale& locale = QLocale());

// With a long time format in Qt's notation (h, hh, H, HH, m, mm, s, ss, z, AP, t, '...').
QString DurationText(std::int64_t milliseconds, const QString& longTimeFormat,
                     const QLocale& locale);

} // namespace Completion
