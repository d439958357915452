// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The auto-repeat of a held key, as the window system delivers it. X sends each repeat as
// a release and a press at the very same time; the toolkit marks such a pair as a repeat
// when it finds the press already queued behind the release, and passes it on unmarked
// when the press comes a moment later. A held Enter must count as one press wherever it
// is judged (an answer field, the Next button, a message box), so both kinds count here.

class QKeyEvent;

namespace KeyRepeat {

// True for a repeat of a held key: marked as one, or a press that comes at the time of
// its key's last release. Every key release of the process is watched for this from the
// moment the application object exists.
bool IsRepeat(const QKeyEvent* event);

} // namespace KeyRepeat
