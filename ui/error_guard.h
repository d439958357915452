// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// An error inside a creation or event handler abandons the rest of that handler; its
// text is shown in a simple message box and the program goes on. Every handler runs
// inside Guarded(), so no exception ever crosses the Qt event loop.

#include <exception>
#include <utility>

namespace ErrorGuard {
void Report(const std::exception& error);
void ReportUnknown();
} // namespace ErrorGuard

template <class F> void Guarded(F&& handler) {
    try {
        std::forward<F>(handler)();
    } catch (const std::exception& error) {
        ErrorGuard::Report(error);
    } catch (...) {
        ErrorGuard::ReportUnknown();
    }
}
