// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The report of kalvoren-tool verify as text: a table for a terminal (at most 120 columns
// where the cells allow: a note that does not fit goes on lines of its own below its row),
// CSV, or one JSON object a line. The spreadsheet is written by verify_xlsx.cpp.

#include "verify_report.h"

#include <QByteArray>
#include <QList>

#include <optional>

namespace VerifyOutput {

// The width the table keeps to.
inline constexpr qsizetype kTableWidth = 120;

QByteArray CodeTable(const QList<VerifyReport::Code>& codes);
// With figures: the class's figures in a few lines after the rows.
QByteArray RosterTable(const VerifyReport::Report& report,
                       const std::optional<VerifyReport::Figures>& figures);
// A header line of the keys, then one line a row; a field a spreadsheet would take for a
// formula gets a leading apostrophe.
QByteArray Csv(const VerifyReport::Report& report);
QByteArray CodeJson(const QList<VerifyReport::Code>& codes);
QByteArray RosterJson(const VerifyReport::Report& report, const QList<VerifyReport::Code>& codes);

// The figures as lines of text, the same in the table and in the spreadsheet.
QStringList FiguresLines(const VerifyReport::Figures& figures);

} // namespace VerifyOutput
