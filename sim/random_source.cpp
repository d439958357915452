// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/random_source.h"

#include <chrono>
#include <limits>
#include <stdexcept>

// Draws come either from a seeded engine or from a prepared list. With a fixed seed the
// constructor seeds the engine once and reseed() leaves the stream running; without one, reseed()
// starts a new stream. The scripted source checks each value against the asked range and throws
// rather than return one outside it.
EngineRandomSource::EngineRandomSource(std::optional<std::uint64_t> fixedSeed)
    : m_engine(fixedSeed.value_or(0)), m_fixed(fixedSeed.has_value()) {
    if (!m_fixed) {
        reseed();
    }
}

void EngineRandomSource::reseed() {
    if (m_fixed) {
        return;
    }
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const auto ticks = static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::nanoseconds>(now).count());
    // Two generations within one clock tick still get different streams.
    static std::uint64_t counter = 0;
    std::seed_seq seq{static_cast<std::uint32_t>(ticks), static_cast<std::uint32_t>(ticks >> 32),
                      static_cast<std::uint32_t>(++counter)};
    m_engine.seed(seq);
    // A high half kept from the old stream would otherwise be the first word of the new one.
    m_haveHigh = false;
}

int ScriptedRandomSource::draw(int n) {
    if (m_next >= m_draws.size()) {
        throw std::logic_error("scripted random source ran out of draws");
    }
    const int value = m_draws[m_next++];
    if (value < 0 || value >= n) {
        throw std::logic_error("scripted draw " + std::to_string(value) + " outside 0.." +
                               std::to_string(n - 1));
    }
    return value;
}
