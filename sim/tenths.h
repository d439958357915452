// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A time or gap of the traffic model. Every time in the model is a whole number of tenths
// of a second by construction (the class table's gaps, the drawn headway and interval steps,
// and their sums), so it is held as that whole number: sums, differences, comparisons and
// ties are exact, and decided on the values the grids show.

#include <compare>
#include <cstdint>

class Tenths {
public:
    constexpr Tenths() = default;
    constexpr explicit Tenths(std::int32_t count) : m_count(count) {}

    // The number of tenths of a second.
    constexpr std::int32_t count() const { return m_count; }
    // The double nearest the time in seconds: the quotient of two exact doubles is
    // correctly rounded, so 121.2 s gives the double that the text "121.2" reads as.
    constexpr double seconds() const { return static_cast<double>(m_count) / 10; }
    constexpr explicit operator double() const { return seconds(); }

    friend constexpr Tenths operator+(Tenths a, Tenths b) { return Tenths(a.m_count + b.m_count); }
    friend constexpr Tenths operator-(Tenths a, Tenths b) { return Tenths(a.m_count - b.m_count); }
    constexpr Tenths& operator+=(Tenths b) {
        m_count += b.m_count;
        return *this;
    }
    friend constexpr bool operator==(Tenths, Tenths) = default;
    // clang-tidy takes the defaulted comparison's literal 0 of its category type for a null
    // pointer.
    // NOLINTNEXTLINE(modernize-use-nullptr)
    friend constexpr auto operator<=>(Tenths, Tenths) = default;

private:
    std::int32_t m_count = 0;
};
