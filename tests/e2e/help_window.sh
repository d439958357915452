#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The help in a real X window: the program started from its folder under Xvfb, signed in for
# practice, then the help button and the help menu's items; each time the help window must
# appear with its caption and show a rendered page; the practice run's worked solution of
# the situation the same way. Screenshots land in the output folder.
#
#   help_window.sh <stage-or-data-folder> <output-folder> [program arguments...]
#
# With KALVOREN_PROGRAM set, that command is started (from the data folder) instead of
# ./kalvoren, so the installed launcher can be driven the same way.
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

# The number of colours in a part of a screenshot: a rendered page has many, a blank or
# grey area a few.
colours() {
    convert "$1" -crop "$2" +repage -format '%k' info:
}

cd "$stage"
program=${KALVOREN_PROGRAM:-./kalvoren}
QT_QPA_PLATFORM=xcb $program "$@" >"$out/program.log" 2>&1 &
pid=$!
trap 'kill $pid 2>/dev/null || true' EXIT

english=no
[ "${1:-}" = "English" ] && english=yes
if [ $english = yes ]; then
    signin_name='^Sign in'; help_prefix='Help - task'; about_name='^About the exercise'
    solution_name='^Worked solution - task 1'
else
    signin_name='^Bejelentkez'; help_prefix='Súgó - '; about_name='^A feladatról'
    solution_name='^Kidolgozott megoldás - 1'
fi

signin=$(wait_window "$signin_name") || fail "the sign-in window did not appear"
eval "$(xdotool getwindowgeometry --shell "$signin")"
sleep 1
# Before the sign-in only the sign-in window is shown: an error box at start-up (a
# catalogue, picture or file not found) would carry the program's title.
if [ -n "$(xdotool search --onlyvisible --name '^Kalvoren' 2>/dev/null || true)" ]; then
    import -window root "$out/start.png"
    fail "a message box appeared at start-up (screenshot start.png)"
fi
xdotool mousemove $((X + 53)) $((Y + 379)) click 1
sleep 0.3
xdotool mousemove $((X + 203)) $((Y + 527)) click 1
main=$(wait_window '^Kalvoren') || fail "the main window did not appear"
sleep 0.8
eval "$(xdotool getwindowgeometry --shell "$main")"
mx=$X my=$Y menu=$((HEIGHT - 722))

# The libraries of the PDF layer the program's process has mapped (the launcher ends in
# the program itself, in the same process).
pdf_layer() {
    grep -oE 'libQt6(Pdf|PdfWidgets|Network)\.so' "/proc/$pid/maps" | sort -u | tr '\n' ' '
}
# Signed in, the main window shown: the help's viewer module is not loaded yet.
[ -z "$(pdf_layer)" ] || fail "Qt PDF is loaded before the help was opened: $(pdf_layer)"

# Shows the help window named $1 and checks that it renders a page; screenshot $2; with
# "solution" as $3, the worked solution's window, whose size follows the room it has.
check_help() {
    local help
    help=$(wait_window "$1") || fail "no help window named '$1'"
    sleep 1.2
    eval "$(xdotool getwindowgeometry --shell "$help")"
    if [ "${3:-}" = solution ]; then
        # The worked solution's own window, sized to the room beside the task.
        [ "$WIDTH" -ge 420 ] && [ "$HEIGHT" -ge 330 ] ||
            fail "solution client area ${WIDTH}x${HEIGHT}, smaller than 420x330"
    else
        [ "$WIDTH" = 862 ] && [ "$HEIGHT" = 606 ] || fail "help client area ${WIDTH}x${HEIGHT}, not 862x606"
    fi
    import -window root "$out/$2.png"
    convert "$out/$2.png" -crop "${WIDTH}x${HEIGHT}+$X+$Y" +repage "$out/$2-window.png"
    local n
    n=$(colours "$out/$2-window.png" "700x400+60+120")
    [ "$n" -gt 12 ] || fail "the help window shows no page ($n colours)"
    echo "help window '$1': $n colours in its page area"
}

# The help button of task 1.
xdotool mousemove $((mx + 688)) $((my + menu + 113)) click 1
if [ $english = yes ]; then check_help "^Help - task 1" help-task1; else check_help "^Súgó - 1" help-task1; fi
layer=$(pdf_layer)
[ "$layer" = "libQt6Network.so libQt6Pdf.so libQt6PdfWidgets.so " ] ||
    fail "the opened help has not loaded the viewer module (mapped: '$layer')"
echo "the PDF layer, loaded at the help's first opening: $layer"

# The menu: the items of tasks 2 and 3, the worked solution of the loaded task (a practice
# run's item), then the exercise as a whole (past the video item).
open_item() {
    xdotool mousemove $((mx + 22)) $((my + menu / 2)) click 1
    sleep 0.4
    for _ in $(seq "$1"); do xdotool key Down; sleep 0.05; done
    xdotool key Return
}
open_item 2
if [ $english = yes ]; then check_help "^Help - task 2" help-task2; else check_help "^Súgó - 2" help-task2; fi
open_item 3
if [ $english = yes ]; then check_help "^Help - task 3" help-task3; else check_help "^Súgó - 3" help-task3; fi
open_item 4
check_help "$solution_name" solution-task1 solution
open_item 5
check_help "$about_name" help-topic0

kill $pid 2>/dev/null || true
wait $pid 2>/dev/null || true
trap - EXIT
echo "PASS: the help in a real X window (screenshots in $out)"
