// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/exact_values.h"

#include <bit>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace {

__extension__ using U128 = unsigned __int128;

constexpr std::int64_t ExactInDouble = std::int64_t{1} << 53;

// The sign of num / den - (odd * 2^x)^2, exactly; odd < 2^55, x < 0, den < 2^16.
int CompareWithSquare(std::uint64_t num, std::uint64_t den, std::uint64_t odd, int x) {
    // num / den <=> odd^2 * 2^(2x)  <=>  num * 2^(-2x) <=> odd^2 * den, the right side < 2^126.
    const U128 right = static_cast<U128>(odd) * odd * den;
    const int shift = -2 * x;
    if (std::bit_width(num) + shift > 126) {
        return 1;
    }
    const U128 left = static_cast<U128>(num) << shift;
    return left < right ? -1 : left > right ? 1 : 0;
}

} // namespace

double NearestQuotient(std::int64_t num, std::int64_t den) {
    if (den == 0 || num > ExactInDouble || num < -ExactInDouble || den > ExactInDouble ||
        den < -ExactInDouble) [[unlikely]] {
        throw std::domain_error("NearestQuotient: operands out of the exact range");
    }
    return static_cast<double>(num) / static_cast<double>(den);
}

double NearestSqrtOfQuotient(std::uint64_t num, std::uint64_t den) {
    if (den == 0 || den >= (1u << 16)) [[unlikely]] {
        throw std::domain_error("NearestSqrtOfQuotient: denominator out of range");
    }
    if (num == 0) {
        return 0;
    }
    // The root of the double quotient is within a unit or two of the answer; the midpoints
    // to its neighbours, squared, are compared with num / den exactly.
    double y = std::sqrt(static_cast<double>(num) / static_cast<double>(den));
    for (int step = 0; step < 8; ++step) {
        int exponent = 0;
        const double fraction = std::frexp(y, &exponent); // y = fraction * 2^exponent
        const auto m = static_cast<std::uint64_t>(std::ldexp(fraction, 53)); // 2^52 <= m < 2^53
        const int e = exponent - 53;                                         // y = m * 2^e
        if (e >= 0) [[unlikely]] {
            throw std::domain_error("NearestSqrtOfQuotient: value out of range");
        }
        // Above the upper midpoint, or on it with m odd (ties to even): one up.
        const int upper = CompareWithSquare(num, den, 2 * m + 1, e - 1);
        if (upper > 0 || (upper == 0 && (m & 1) != 0)) {
            y = std::nextafter(y, std::numeric_limits<double>::infinity());
            continue;
        }
        // Below the lower midpoint (closer below a power of two), or on it with m odd.
        const int lower = m == (std::uint64_t{1} << 52)
                              ? CompareWithSquare(num, den, 4 * m - 1, e - 2)
                              : CompareWithSquare(num, den, 2 * m - 1, e - 1);
        if (lower < 0 || (lower == 0 && (m & 1) != 0)) {
            y = std::nextafter(y, 0.0);
            continue;
        }
        return y;
    }
    throw std::logic_error("NearestSqrtOfQuotient: no convergence"); // not reached
}
