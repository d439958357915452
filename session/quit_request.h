// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A quit request to the application object: the event loop ends after the current event,
// without asking the windows to close (a window that refuses a close cannot hold it up).
// Tests install a recorder instead, since they run without the application's event loop.

#include <functional>

namespace QuitRequest {

void Request();

// An empty handler restores the real quit request.
using Handler = std::function<void()>;
void SetHandler(Handler handler);

} // namespace QuitRequest
