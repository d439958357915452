#pragma once
// The random source of the run's scenario generation. By default it reseeds from the
// clock at every generation; `--seed N` anywhere on the command line fixes one stream for the run.

#include "sim/random_source.h"

#include <QStringList>

#include <memory>
#include <optional>

RandomSource& ScenarioRandom();
void SetScenarioRandom(std::unique_ptr<RandomSource> source);

// The value of `--seed N` (or `--seed=N`) anywhere on the command line, if given and valid.
std::optional<std::uint64_t> SeedFromArguments(const QStringList& arguments);
