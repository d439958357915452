// SPDX-License-Identifier: GPL-3.0-or-later
#include "session/session_state.h"

#include "catalogue/program_texts.h"

#include <limits>
#include <stdexcept>
#include <string>

// Range-checks a wide value before narrowing it, so a throw leaves the field in CheckedAdd at its
// old value.
std::int16_t Checked16(long long value) {
    // Both limits themselves fit: 32767 passes, 32768 throws.
    if (value < std::numeric_limits<std::int16_t>::min() ||
        value > std::numeric_limits<std::int16_t>::max()) {
        throw std::overflow_error(
            Text(ProgramText::ArithmeticOverflow).arg(value).toLocal8Bit().toStdString());
    }
    return static_cast<std::int16_t>(value);
}
