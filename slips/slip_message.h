// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The words of a diagnosis, in the run's language: what the typed value is (the slips of
// the table, or the kind of value it is not), how many more mistakes in the task restart
// the block, and which step of the worked solution shows the right way. The words come
// from slips_hu.txt and slips_en.txt (assets/help), built into the library.
//
//   Diagnosis --SlipSentences--> "“5.575” is the mean of the four differences ..."
//   mistakes left --MistakesLeftSentence--> "3 more mistakes in this task restart the block."
//   Diagnosis --SolutionStep--> "step 6, waiting time and queue length"

#include "slips/slip_check.h"

#include <QString>

#include <optional>

enum class SlipLanguage { Hungarian, English };

// The language of a catalogue by its suffix (line 2: "_hu", "_en"); none for another.
std::optional<SlipLanguage> SlipLanguageOfSuffix(const QString& suffix);

// The words of a key of the texts; throws std::runtime_error for a key they lack.
QString SlipText(SlipLanguage language, const QString& key);

// What the typed value is, one sentence per slip or the one of its fault; empty for a
// correct answer.
QString SlipSentences(const Diagnosis& diagnosis, int tag, const QString& typed,
                      SlipLanguage language);

// The sentence on the mistakes left before the block restarts (left >= 1).
QString MistakesLeftSentence(int left, SlipLanguage language);

// The key of the step of the worked solution that shows the field's right way: the first
// slip's, else the field's own ("k2.step6").
QString SolutionStepKey(const Diagnosis& diagnosis, int tag);
// The link's words: "Worked solution: step 6, waiting time and queue length".
QString SolutionLinkText(const Diagnosis& diagnosis, int tag, SlipLanguage language);
