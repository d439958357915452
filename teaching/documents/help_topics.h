// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Help topics: 0 is the exercise as a whole, 1 to 3 the exercise kinds. Each topic opens
// the help document at its page, counted from 1 as a reader counts them. The help
// documents are generated so that every topic begins on its page.

#include "sim/range_array.h"

#include <cstdint>

inline constexpr int HelpTopicCount = 4;

inline constexpr RangeArray<std::int16_t, 0, 3> HelpPageTable = [] {
    RangeArray<std::int16_t, 0, 3> pages;
    pages[0] = 1;
    pages[1] = 3;
    pages[2] = 4;
    pages[3] = 7;
    return pages;
}();

// The help documents' pages (A4, in points) carry their text, running head and page number
// in a column in the middle; the sides outside it are blank paper. The help window opens
// with this column filling its width, so that the text and the diagrams' labels are as
// large as the window allows.
inline constexpr double HelpPageWidthPoints = 595.276;
inline constexpr double HelpTextColumnPoints = 488;
