// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The record of a run: mode, identity, task progress, mistakes and times, and the task
// arithmetic of its three blocks of three tasks. The run keeps its record to itself.

#include "sim/range_array.h"

#include <QString>

#include <cstdint>

// A text that keeps only its first N characters, as a fixed-length field does.
template <int N> class BoundedText {
public:
    BoundedText() = default;
    BoundedText(const QString& text) : m_text(text.left(N)) {}
    BoundedText& operator=(const QString& text) {
        m_text = text.left(N);
        return *this;
    }
    const QString& text() const { return m_text; }
    operator const QString&() const { return m_text; }
    bool isEmpty() const { return m_text.isEmpty(); }
    qsizetype size() const { return m_text.size(); }
    void clear() { m_text.clear(); }
    static constexpr int MaxLength = N;

private:
    QString m_text;
};

// The run's nine tasks, three blocks of three: Next on the last ends the run.
inline constexpr int LastTask = 9;

struct SessionState {
    bool IsPractice = false;
    BoundedText<50> StudentName;
    BoundedText<6> NeptunCode;
    std::int16_t TaskNumber = 0; // 0 before sign-in, then 1..LastTask
    RangeArray<std::int16_t, 1, LastTask> MistakeCounts;
    double StartTime = 0; // time of day, fraction of a day
    // The steady clock at the same moment (Clock::SteadyMilliseconds): the time taken is
    // measured from it, so that midnight or a change of the system time cannot spoil it.
    std::int64_t SteadyStart = 0;
    double ElapsedTime = 0; // fraction of a day
    std::int16_t RemainingSeconds = 0;
    BoundedText<200> MistakeSummary;
    BoundedText<22> CompletionCode;
    BoundedText<2> SecondWordLetters;
};

// Arithmetic on the 16-bit fields: a result that does not fit raises std::overflow_error
// instead of wrapping round.
std::int16_t Checked16(long long value);
inline void CheckedAdd(std::int16_t& field, int delta) {
    field = Checked16(static_cast<long long>(field) + delta);
}

// Task arithmetic; the division truncates toward zero, so task 0 belongs to block 1.
inline int ExerciseKind(int taskNumber) {
    return (taskNumber - 1) % 3 + 1;
}
inline int BlockOf(int taskNumber) {
    return (taskNumber - 1) / 3 + 1;
}
inline int FirstTaskOfBlock(int taskNumber) {
    return (taskNumber - 1) / 3 * 3 + 1;
}

// Countdown minutes of blocks 1..3.
inline constexpr int BlockMinutes[4] = {0, 35, 30, 25};
