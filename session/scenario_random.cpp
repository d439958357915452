// SPDX-License-Identifier: GPL-3.0-or-later
#include "session/scenario_random.h"

namespace {
bool& KeepSeed() {
    static bool keep = false;
    return keep;
}
} // namespace

std::unique_ptr<RandomSource> ScenarioRandomFor(const QStringList& arguments) {
    return std::make_unique<EngineRandomSource>(SeedFromArguments(arguments));
}

bool ClassroomDropsSeed(const RandomSource& source) {
    if (KeepSeed()) {
        return false;
    }
    // The pointer form of the cast yields null for another kind of source, which is therefore
    // kept.
    const auto* engine = dynamic_cast<const EngineRandomSource*>(&source);
    return engine != nullptr && engine->isFixed();
}

void KeepFixedSeedInClassroom(bool keep) {
    KeepSeed() = keep;
}

std::optional<std::uint64_t> SeedFromArguments(const QStringList& arguments) {
    // Index 0 is by convention the program's own name.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        QString value;
        // A last "--seed" with nothing after it matches neither form and is skipped.
        if (arguments[i] == QLatin1String("--seed") && i + 1 < arguments.size()) {
            value = arguments[i + 1];
        } else if (arguments[i].startsWith(QLatin1String("--seed="))) {
            // Skips the 7 characters of "--seed=", so "--seed=42" leaves "42".
            value = arguments[i].mid(7);
        } else {
            continue;
        }
        bool ok = false;
        const qulonglong seed = value.toULongLong(&ok);
        // An unreadable or overflowing number does not end the search: "--seed x --seed=5" gives
        // 5.
        if (ok) {
            return seed;
        }
    }
    return std::nullopt;
}
