#include "sim/random_source.h"

#include <chrono>
#include <limits>
#include <stdexcept>

namespace {
__extension__ typedef unsigned __int128 Wide;
}

std::uint64_t BoundedDraw(std::mt19937_64& engine, std::uint64_t n) {
    // Multiply-shift: the high word of x * n is uniform on 0..n-1 once the low words
    // below 2^64 mod n are rejected. No division on the common path.
    Wide m = static_cast<Wide>(engine()) * n;
    auto low = static_cast<std::uint64_t>(m);
    if (low < n) {
        const std::uint64_t threshold = (0 - n) % n;
        while (low < threshold) {
            m = static_cast<Wide>(engine()) * n;
            low = static_cast<std::uint64_t>(m);
        }
    }
    return static_cast<std::uint64_t>(m >> 64);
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
