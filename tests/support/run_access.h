// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a test reaches inside a run beyond its public interface: the record it keeps, the
// reference values of its scenario, and its random source. The run declares this class
// its friend; the program never includes it.

#include "run/exercise_run.h"

#include <memory>

class ExerciseRunTestAccess {
public:
    static SessionState& Record(ExerciseRun& run) { return run.m_session; }
    // A fresh record, as before any sign-in.
    static void ResetRecord(ExerciseRun& run) { run.m_session = SessionState{}; }
    // A field's reference value of the test's own.
    static ExpectedAnswerTable& ExpectedAnswers(ExerciseRun& run) { return run.m_expected; }
    static RandomSource& Random(ExerciseRun& run) { return *run.m_random; }
    // The scenarios from here on come from the given source (none: from the clock).
    static void SetRandom(ExerciseRun& run, std::unique_ptr<RandomSource> source) {
        run.m_random = source ? std::move(source) : std::make_unique<EngineRandomSource>();
    }
};
