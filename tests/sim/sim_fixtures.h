// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Small hand-built scenarios and draw scripts for the traffic-model tests.

#include "sim/generation.h"
#include "sim/scenario.h"

#include <QTest>

#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <vector>

// Failure messages show a time in seconds.
inline char* toString(const Tenths& t) {
    return QTest::toString(t.seconds());
}

// A time written as seconds with one decimal, as the tests write them.
inline Tenths T(double seconds) {
    const long tenths = std::lround(seconds * 10);
    if (std::fabs(seconds * 10 - static_cast<double>(tenths)) > 1e-6) {
        throw std::logic_error("a time in the model is a whole number of tenths");
    }
    return Tenths(static_cast<std::int32_t>(tenths));
}

// A scenario of the given class with the given main-road arrivals (the rest follow
// 20 s apart) and five minor-road arrivals; nothing drawn.
inline Scenario Fixture(int scenarioClass, std::vector<double> main, std::vector<double> minor) {
    Scenario s;
    SetScenarioClass(s, scenarioClass);
    s.MainArrivals[0] = Tenths(0);
    for (int i = 1; i <= 16; ++i) {
        s.MainArrivals[i] = i <= static_cast<int>(main.size())
                                ? T(main[static_cast<std::size_t>(i - 1)])
                                : s.MainArrivals[i - 1] + T(20);
        s.MainHeadways[i] = s.MainArrivals[i] - s.MainArrivals[i - 1];
    }
    s.MainArrivals[17] = T(200);
    for (int j = 1; j <= 5; ++j) {
        s.MinorArrivals[j] = T(minor.at(static_cast<std::size_t>(j - 1)));
    }
    return s;
}

// The draw 0..99 that gives a main-road headway of `headway` seconds in class c,
// found from the headway rule itself: 2 - round1(ln(r / 100) * (c / 5 + 4)).
inline int MainDrawFor(int c, double headway) {
    for (int r = 1; r <= 100; ++r) {
        const double u = std::round(std::log(r / 100.0) * (c / 5.0 + 4) * 10) / 10;
        if (std::fabs((2 - u) - headway) < 1e-9) {
            return r - 1;
        }
    }
    throw std::logic_error("no draw gives this headway");
}

// Draws for a whole attempt: headways of the main road, then the minor-road offset and
// intervals as multiples of 0.1 s above the 2 s minimum.
inline std::vector<int> AttemptDraws(int c, const std::vector<double>& headways,
                                     const std::vector<int>& minorTenths) {
    std::vector<int> draws;
    draws.reserve(headways.size() + minorTenths.size());
    for (double h : headways) {
        draws.push_back(MainDrawFor(c, h));
    }
    draws.insert(draws.end(), minorTenths.begin(), minorTenths.end());
    return draws;
}

// The worked example: class 2, main arrivals 3.5, 9.0, 17.7, 21.1, 24.4, 40.6, ...,
// 106.8; minor arrivals 10.1, 12.9, 16.1, 20.5, 32.4 (hidden offset 2.0).
inline std::vector<int> WorkedExampleAttempt() {
    return AttemptDraws(
        2, {3.5, 5.5, 8.7, 3.4, 3.3, 16.2, 6.6, 6.6, 6.6, 6.6, 6.6, 6.6, 6.6, 6.6, 6.7, 6.7},
        {0, 61, 8, 12, 24, 99});
}
