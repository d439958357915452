// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The report of kalvoren-tool verify as a spreadsheet, written with libxlsxwriter (the one
// file of the tool that uses it) in its constant-memory mode: rows go to the file as they
// are written.

#include "verify_report.h"

#include <QString>

#include <optional>

namespace VerifyXlsx {

// Writes the report to the path (which the caller has made a new file's); with figures, a
// second sheet of the class's figures with a bar chart of the mean mistakes per task.
// Returns why not when the file cannot be written, else an empty text.
QString Write(const VerifyReport::Report& report,
              const std::optional<VerifyReport::Figures>& figures, const QString& path);

} // namespace VerifyXlsx
