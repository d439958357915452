// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/error_guard.h"

#include "ui/dialogs.h"
#include "catalogue/program_texts.h"

#include <QString>

namespace ErrorGuard {
void Report(const std::exception& error) {
    // The bytes of what() are decoded in the system's local 8-bit encoding.
    Dialogs::ShowSimple(QString::fromLocal8Bit(error.what()));
}
// For thrown objects not derived from std::exception, which offer no what().
void ReportUnknown() {
    Dialogs::ShowSimple(Text(ProgramText::UnknownError));
}
} // namespace ErrorGuard
