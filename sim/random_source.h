#pragma once
// The random source of the scenario generation: reseeded from the clock at every
// generation, draws uniform integers 0..n-1. A fixed seed keeps one stream for the
// whole run, so the k-th scenario of a run with the same seed is the same everywhere.

#include <cstdint>
#include <optional>
#include <random>
#include <vector>

class RandomSource {
public:
    virtual ~RandomSource() = default;
    virtual void Reseed() = 0;
    // Uniform integer 0..n-1, n >= 1.
    virtual int Draw(int n) = 0;
};

// A 64-bit Mersenne Twister (its output is fixed by the C++ standard) with our own
// rejection-based bounded draw, so the stream is the same with every standard library.
class EngineRandomSource final : public RandomSource {
public:
    // Without a seed every Reseed() takes a new seed from the clock.
    explicit EngineRandomSource(std::optional<std::uint64_t> fixedSeed = std::nullopt);
    void Reseed() override;
    int Draw(int n) override;

    bool IsFixed() const { return m_fixed; }

private:
    std::mt19937_64 m_engine;
    bool m_fixed;
};

// Unbiased draw 0..n-1 from the engine's 64-bit outputs (multiply-shift with rejection):
// every value is equally likely and the stream is the same on every platform.
std::uint64_t BoundedDraw(std::mt19937_64& engine, std::uint64_t n);

// Returns the given draws in order; for tests and for replaying a recorded scenario.
class ScriptedRandomSource final : public RandomSource {
public:
    explicit ScriptedRandomSource(std::vector<int> draws) : m_draws(std::move(draws)) {}
    void Reseed() override { ++m_reseeds; }
    int Draw(int n) override; // throws std::logic_error when the script runs out or a draw is >= n

    int Reseeds() const { return m_reseeds; }
    std::size_t Used() const { return m_next; }

private:
    std::vector<int> m_draws;
    std::size_t m_next = 0;
    int m_reseeds = 0;
};
