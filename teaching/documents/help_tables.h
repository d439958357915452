// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The tables of a worked situation, as the HTML that the help document lays out in place
// of a [[table:NAME]] mark: gaps, cumulative, arrivals, steps, results, deviations, counts.

#include "teaching/documents/markup.h"
#include "teaching/documents/working.h"

#include <QString>

namespace HelpArt {

// The table of the name with its words from the phrases (escaped) and the numbers with
// the separator; fails for a name that is no table or a phrase that is missing.
QString helpTable(const QString& name, const HelpWork::Working& working, const TextMap& phrases,
                  char separator, bool hungarian);

} // namespace HelpArt
