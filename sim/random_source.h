// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The random source of the scenario generation: reseeded from the clock at every
// generation, draws uniform integers 0..n-1. A fixed seed keeps one stream for the
// whole run, so the k-th scenario of a run with the same seed is the same everywhere.

#include <cstdint>
#include <optional>
#include <random>
#include <stdexcept>
#include <vector>

class RandomSource {
public:
    virtual ~RandomSource() = default;
    virtual void reseed() = 0;
    // Uniform integer 0..n-1, n >= 1.
    virtual int draw(int n) = 0;
};

// Unbiased draw 0..n-1 from 32-bit words (multiply-shift with rejection): the high half
// of x * n is uniform on 0..n-1 once the low halves below 2^32 mod n are rejected, so every
// value is equally likely; no division on the common path. `next` gives the words.
template <class NextWord> std::uint32_t BoundedDraw(NextWord&& next, std::uint32_t n) {
    std::uint64_t m = static_cast<std::uint64_t>(next()) * n;
    if (static_cast<std::uint32_t>(m) < n) [[unlikely]] {
        const std::uint32_t threshold = (0u - n) % n;
        while (static_cast<std::uint32_t>(m) < threshold) {
            m = static_cast<std::uint64_t>(next()) * n;
        }
    }
    return static_cast<std::uint32_t>(m >> 32);
}

// A 64-bit Mersenne Twister (its output is fixed by the C++ standard) with our own
// rejection-based bounded draw, so the stream is the same with every standard library.
// Each 64-bit output gives two 32-bit words, low half first.
class EngineRandomSource final : public RandomSource {
public:
    // Without a seed every reseed() takes a new seed from the clock.
    explicit EngineRandomSource(std::optional<std::uint64_t> fixedSeed = std::nullopt);
    void reseed() override;
    int draw(int n) override {
        if (n < 1) [[unlikely]] {
            throw std::invalid_argument("draw: n must be at least 1");
        }
        return static_cast<int>(
            BoundedDraw([this] { return nextWord(); }, static_cast<std::uint32_t>(n)));
    }

    bool isFixed() const { return m_fixed; }

private:
    std::uint32_t nextWord() {
        if (m_haveHigh) {
            m_haveHigh = false;
            return m_high;
        }
        const std::uint64_t word = m_engine();
        m_high = static_cast<std::uint32_t>(word >> 32);
        m_haveHigh = true;
        return static_cast<std::uint32_t>(word);
    }

    std::mt19937_64 m_engine;
    std::uint32_t m_high = 0;
    bool m_haveHigh = false;
    bool m_fixed;
};

// Returns the given draws in order; for tests and for replaying a recorded scenario.
class ScriptedRandomSource final : public RandomSource {
public:
    explicit ScriptedRandomSource(std::vector<int> draws) : m_draws(std::move(draws)) {}
    void reseed() override { ++m_reseeds; }
    int draw(int n) override; // throws std::logic_error when the script runs out or a draw is >= n

    int reseeds() const { return m_reseeds; }
    std::size_t used() const { return m_next; }

private:
    std::vector<int> m_draws;
    std::size_t m_next = 0;
    int m_reseeds = 0;
};
