// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cmath>
#include <stdexcept>

namespace decimal_round_detail {
// The double nearest to 10^-d, d = 1..5.
inline double Factor(int d) {
    switch (d) {
    case 1:
        return 0.1;
    case 2:
        return 0.01;
    case 3:
        return 0.001;
    case 4:
        return 0.0001;
    case 5:
        return 0.00001;
    }
    throw std::invalid_argument("DecimalRound: unsupported number of decimals");
}
} // namespace decimal_round_detail

// The whole number n of units 10^-d that DecimalRound(x, d) gives: the quotient of x by the
// double nearest to 10^-d, formed in extended precision and rounded half to even. The
// factor is not exactly 10^-d, so a decimal tie can go either way; this decides it.
inline long long DecimalRoundUnits(double x, int d) {
    const long double f = decimal_round_detail::Factor(d);
    // rint rounds half to even in the default rounding mode.
    return static_cast<long long>(std::rint(static_cast<long double>(x) / f));
}

// Rounds x to d decimal places (d = 1, 2, 4 or 5): DecimalRoundUnits(x, d) multiplied back
// by the factor, the product rounded to double. Inline: the cell texts call it often.
inline double DecimalRound(double x, int d) {
    const long double f = decimal_round_detail::Factor(d);
    const long double n = static_cast<long double>(DecimalRoundUnits(x, d));
    return static_cast<double>(n * f);
}

// The whole number of units 10^-d of a result as it is shown to people (the kind-3 data
// grid, the instructor grid, the printed solutions): its decimal value rounded half up, the
// way the students are told to round. The results are the doubles nearest to quotients of
// small whole numbers, or to square roots of such quotients, so one that lies within 1e-9
// units of a half is that half exactly, and DecimalRound's inexact factor would send it
// either way. Results are never negative.
inline long long ShownUnits(double x, int d) {
    const long double scaled = static_cast<long double>(x) / decimal_round_detail::Factor(d);
    const long double exactScaled =
        static_cast<long double>(x) * static_cast<long double>(std::pow(10.0L, d));
    const long double below = std::floor(exactScaled);
    if (std::fabs(exactScaled - below - 0.5L) <= 1e-9L) {
        return static_cast<long long>(below) + 1;
    }
    return static_cast<long long>(std::rint(scaled));
}

// ShownUnits(x, d) as a double: the units times the factor, as DecimalRound writes it.
inline double ShownRound(double x, int d) {
    const long double f = decimal_round_detail::Factor(d);
    return static_cast<double>(static_cast<long double>(ShownUnits(x, d)) * f);
}
