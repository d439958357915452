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

// Rounds x to d decimal places (d = 1, 2, 4 or 5): the quotient by the double nearest to
// 10^-d is formed in extended precision, rounded half to even, and multiplied back.
// The factor is not exactly 10^-d, so a decimal tie can go either way; this decides it.
// Inline: the reference values call it in their hot path.
inline double DecimalRound(double x, int d) {
    const long double f = decimal_round_detail::Factor(d);
    // rint rounds half to even in the default rounding mode.
    const long double n = std::rint(static_cast<long double>(x) / f);
    return static_cast<double>(n * f);
}
