// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A fixed array indexed Lo..Hi, so code reads with the indices the traffic model uses
// (MainArrivals[1..16], CriticalGaps[1..6]). Out-of-range access throws: a wrong index
// must never read a neighbour's value.

#include <array>
#include <cstddef>
#include <stdexcept>
#include <string>

namespace range_array_detail {
// Out of line and cold, so the checked access stays a compare and a branch.
[[noreturn]] [[gnu::noinline]] [[gnu::cold]] inline void ThrowOutOfRange(int i, int lo, int hi) {
    throw std::out_of_range("index " + std::to_string(i) + " outside " + std::to_string(lo) + ".." +
                            std::to_string(hi));
}
} // namespace range_array_detail

template <class T, int Lo, int Hi> class RangeArray {
    static_assert(Hi >= Lo);

public:
    static constexpr int Low = Lo;
    static constexpr int High = Hi;
    static constexpr std::size_t Size = std::size_t{Hi - Lo + 1};

    constexpr T& operator[](int i) { return m_values[offset(i)]; }
    constexpr const T& operator[](int i) const { return m_values[offset(i)]; }

    constexpr void fill(const T& value) { m_values.fill(value); }
    constexpr bool operator==(const RangeArray&) const = default;

private:
    static constexpr std::size_t offset(int i) {
        if (i < Lo || i > Hi) [[unlikely]] {
            range_array_detail::ThrowOutOfRange(i, Lo, Hi);
        }
        return static_cast<std::size_t>(i - Lo);
    }

    std::array<T, Size> m_values{};
};
