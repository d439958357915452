// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Printable sheets for a class: for each situation a worksheet (the data as the program's
// grids show them and empty answer tables) and a solution sheet (every reference value as
// the instructor grid rounds it, and the time-axis diagrams of the situation).

#include "teaching/documents/help_sources.h"

#include <QFont>
#include <QRectF>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

class QIODevice;

namespace HelpArt {

struct SheetSituation {
    long long index = 0; // k: the k-th situation of a run with the seed
    Scenario scenario;
    ExpectedAnswerTable expected;
};

// A text the sheets draw with the box it is drawn into: it wraps at the box's width and
// must fit its height, or it is cut off on paper.
struct SheetLabel {
    int page = 0; // from 1
    QRectF box;   // in points
    QString text;
    QFont font;
};

// Writes the sheets, two pages per situation, as PDF to the open device; with labels,
// every text drawn is recorded there. Throws std::runtime_error when the situation
// cannot be worked or the PDF cannot be written.
void WriteClassSheets(QIODevice& out, const std::vector<SheetSituation>& situations,
                      Language language, std::optional<std::uint64_t> seed,
                      std::vector<SheetLabel>* labels = nullptr);

// The height a text takes in a box of the width, wrapped at words as the sheets wrap it,
// and the width of its widest line (a word wider than the box makes it wider).
QSizeF SheetTextSize(const QString& text, const QFont& font, double width);

} // namespace HelpArt
