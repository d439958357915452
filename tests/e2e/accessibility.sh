#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The run as a screen reader follows it: the program under Xvfb and a window manager, with
# Qt's accessibility bridge on a session bus of its own and the AT-SPI bus and registry on
# it (at-spi2-core), signed in for a classroom run with the mouse; then accessibility.py
# (Debian's python3-pyatspi) finds every answer field of the three tasks of block 1 by its
# name, reads its mark after a wrong, a borderline and a right answer, reads the countdown
# and presses Next through the accessibility tree.
#
#   accessibility.sh <build-folder> <output-folder> [English] [--seed S]
#
# Leaves the log of what was read (accessibility.txt) and screenshots of each task's marks.
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=lib.sh
source "$here/lib.sh"
e2e_start_xvfb "$@"
# A session bus of the test's own, for the accessibility bus and the program's bridge.
if [ -z "${KALVOREN_E2E_SESSION_BUS:-}" ]; then
    command -v dbus-run-session >/dev/null || { echo "missing dbus-run-session"; exit 1; }
    export KALVOREN_E2E_SESSION_BUS=1
    exec dbus-run-session -- "$0" "$@"
fi
shift
e2e_arguments "$@"
for f in /usr/libexec/at-spi-bus-launcher /usr/bin/python3; do
    [ -x "$f" ] || { echo "missing $f"; exit 1; }
done
/usr/bin/python3 -c 'import pyatspi' || { echo "missing python3-pyatspi"; exit 1; }
e2e_start_window_manager
/usr/libexec/at-spi-bus-launcher --launch-immediately >"$out/at-spi.log" 2>&1 &
bus=$!

e2e_plan 1
# Qt's bridge to AT-SPI, whether or not a screen reader has asked for it.
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
e2e_launch
trap 'kill $pid ${wm:-} $bus 2>/dev/null || true' EXIT

signin=$(wait_window '^Bejelentkez|^Sign') || fail "the sign-in window did not appear"
eval "$(window_geometry "$signin")"
xdotool windowfocus --sync "$signin"
# The classroom radio button, the name, the Neptun code, OK.
xdotool mousemove $((X + 221)) $((Y + 379)) click 1
xdotool mousemove $((X + 171)) $((Y + 461)) click 1
xdotool type --delay 8 -- "Nagy Peter"
xdotool mousemove $((X + 171)) $((Y + 493)) click 1
xdotool type --delay 8 -- "abc123"
xdotool mousemove $((X + 203)) $((Y + 527)) click 1
main=$(wait_window '^Kalvoren') || fail "the main window did not appear"
main_geometry
focus_main

/usr/bin/python3 "$here/accessibility.py" "$captions" "$out/plan.sh" "$out" ||
    fail "the accessibility tree did not follow the run"
kill $pid 2>/dev/null || true
wait $pid 2>/dev/null || true
trap - EXIT
kill $bus 2>/dev/null || true
echo "PASS: the screen reader's view of the run"
