// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The random source of a run's scenarios, as the command line asks for it: by default it
// reseeds from the clock at every generation; `--seed N` anywhere on the command line fixes
// one stream for the run. The program's start-up gives it to the run.

#include "sim/random_source.h"

#include <QStringList>

#include <memory>
#include <optional>

// The stream of `--seed N` when the arguments give one, else one seeded from the clock.
std::unique_ptr<RandomSource> ScenarioRandomFor(const QStringList& arguments);

// A fixed seed is for practice, demonstrations and tests: an accepted classroom sign-in
// replaces a fixed stream by one seeded from the clock, so no student can know a graded
// run in advance. True when the source is such a fixed stream and must be replaced.
// After KeepFixedSeedInClassroom() it keeps the seed and returns false.
bool ClassroomDropsSeed(const RandomSource& source);

// Only for a program built to replay a known classroom run (the real-window classroom
// test, or a build configured with KALVOREN_KEEP_SEED_IN_CLASSROOM): its entry calls this
// before the start-up. Nothing a student can do reaches it.
void KeepFixedSeedInClassroom(bool keep = true);

// The value of `--seed N` (or `--seed=N`) anywhere on the command line, if given and valid.
std::optional<std::uint64_t> SeedFromArguments(const QStringList& arguments);
