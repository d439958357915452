// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The double nearest to an exact value that is a quotient of whole numbers, or the square
// root of one: each reference value is computed exactly and rounded once.

#include <cstdint>

// The double nearest num / den (den != 0), ties to even. Both must be at most 2^53 in size,
// so that each is an exact double and one IEEE division rounds the quotient correctly.
double NearestQuotient(std::int64_t num, std::int64_t den);

// The double nearest the square root of num / den (den > 0), ties to even; num < 2^64,
// den < 2^16.
double NearestSqrtOfQuotient(std::uint64_t num, std::uint64_t den);
