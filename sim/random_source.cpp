#include "sim/random_source.h"

#include <chrono>
#include <limits>
#include <stdexcept>

std::uint64_t BoundedDraw(std::mt19937_64& engine, std::uint64_t n) {
    // 2^64 mod n values at the bottom would make the low remainders more likely.
    const std::uint64_t threshold = (0 - n) % n;
    for (;;) {
        const std::uint64_t x = engine();
        if (x >= threshold) {
            return x % n;
        }
    }
}

EngineRandomSource::EngineRandomSource(std::optional<std::uint64_t> fixedSeed)
    : m_engine(fixedSeed.value_or(0)), m_fixed(fixedSeed.has_value()) {
    if (!m_fixed) {
        Reseed();
    }
}

void EngineRandomSource::Reseed() {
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
}

int EngineRandomSource::Draw(int n) {
    if (n < 1) {
        throw std::invalid_argument("Draw: n must be at least 1");
    }
    return static_cast<int>(BoundedDraw(m_engine, static_cast<std::uint64_t>(n)));
}

int ScriptedRandomSource::Draw(int n) {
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
