// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The values of a worked situation as the documents write them: every %name% that the
// help's source can name, and the leading digits of a value that goes on.

#include "teaching/documents/markup.h"
#include "teaching/documents/working.h"

#include <QString>

namespace HelpArt {

// Every value the help's sources can name, by name, as the document shows it: with the
// decimal separator of the language, and in Hungarian with the article before a number.
TextMap helpValues(const HelpWork::Working& working, char separator, bool hungarian);

// The leading digits of a value and an ellipsis when it goes on, cut, not rounded.
QString leadingDigits(HelpWork::Ratio value, int decimals, char separator);
// The leading digits of a square root, cut, and an ellipsis: they only lead on to the
// rounding.
QString sqrtLeadingDigits(HelpWork::Ratio radicand, int decimals, char separator);

} // namespace HelpArt
