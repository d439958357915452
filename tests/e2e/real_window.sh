#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The built program in a real X window: started from its stage folder under Xvfb with the
# xcb platform, signed in for practice with real mouse events, and the main window checked
# by the colours of a few controls in a screenshot.
#
#   real_window.sh <stage-folder> <output-folder> [program arguments...]
set -euo pipefail

# The helpers of the real-window tests: Xvfb, failures, waiting for windows, pixels.
. "$(dirname "$0")/lib.sh"
e2e_start_xvfb "$@"
shift
stage=$(cd "$1" && pwd)
out=$2
shift 2
mkdir -p "$out"
out=$(cd "$out" && pwd)

cd "$stage"
QT_QPA_PLATFORM=xcb ./kalvoren "$@" >"$out/program.log" 2>&1 &
program=$!
trap 'kill $program 2>/dev/null || true' EXIT

signin=$(wait_window '^Bejelentkez|^Sign') || fail "the sign-in window did not appear"
eval "$(xdotool getwindowgeometry --shell "$signin")"
[ "$WIDTH" = 410 ] && [ "$HEIGHT" = 564 ] || fail "sign-in client area is ${WIDTH}x${HEIGHT}, not 410x564"
# The program's main window: a normal window with a task-bar entry, not a utility window.
type=$(xprop -id "$signin" _NET_WM_WINDOW_TYPE)
case "$type" in
    *_NET_WM_WINDOW_TYPE_NORMAL*) ;;
    *) fail "the sign-in window is no normal window: $type" ;;
esac
sleep 0.5
import -window root "$out/signin.png"
sx=$X sy=$Y

# The practice radio button (centre of its 17 x 17 box), then OK.
xdotool mousemove $((sx + 53)) $((sy + 379)) click 1
sleep 0.3
xdotool mousemove $((sx + 203)) $((sy + 527)) click 1

main=$(wait_window '^Kalvoren') || fail "the main window did not appear"
sleep 0.8
eval "$(xdotool getwindowgeometry --shell "$main")"
[ "$WIDTH" = 1016 ] || fail "main client width is $WIDTH, not 1016"
menu=$((HEIGHT - 722)) # the menu bar sits above the 1016 x 722 client area
[ "$menu" -gt 10 ] && [ "$menu" -lt 50 ] || fail "unexpected menu bar height $menu"
[ -z "$(xdotool search --onlyvisible --name '^Bejelentkez|^Sign' 2>/dev/null || true)" ] ||
    fail "the sign-in window is still shown"
import -window root "$out/main.png"

at() { pixel "$out/main.png" $((X + $1)) $((Y + menu + $2)); }
panel=$(at 6 60)
field=$(at 642 268)      # answer field 10, empty: its background
grid=$(at 82 268)        # first cell of the main-road data grid, left of its text
caption=$(at 82 196)     # fixed cell of the main-road title grid
memo=$(at 1008 77)       # lower right corner of the instruction text
echo "panel $panel field $field data grid $grid caption grid $caption memo $memo"
[ "$panel" = "$field" ] || fail "answer field ($field) is not in the highlight colour of the panel ($panel)"
[ "$grid" = "0,0,128" ] || fail "data grid cell is $grid, not the menu highlight 0,0,128"
[ "$caption" = "160,160,164" ] || fail "caption grid fixed cell is $caption, not medium grey"
# The classic inactive caption grey 128, 128, 128, darkened just enough for its white text.
[ "$memo" = "114,114,114" ] || fail "instruction text is $memo, not the inactive caption grey 114,114,114"
# The exercise picture lies beneath the controls: the lower band is not the bare window.
picture=$(convert "$out/main.png" -crop "900x60+$((X + 50))+$((Y + menu + 650))" -format '%k' info:)
[ "$picture" -gt 20 ] || fail "the picture area shows only $picture colours"

kill $program 2>/dev/null || true
wait $program 2>/dev/null || true
trap - EXIT
echo "PASS: sign-in and main window in a real X window (screenshots in $out)"
