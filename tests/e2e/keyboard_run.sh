#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A whole practice run and a classroom sign-in with the keyboard alone, as a student who
# cannot use a mouse works: no mouse event is sent, and no window is given the keyboard
# from outside (the window manager gives it to a window as it opens, as on a desktop).
#
# Practice: Tab to the mode buttons, Space, Enter. In task 1 the help of the task with F1,
# the worked solution and the about window from the Help menu opened with Alt+H and the
# arrow keys, each closed with Esc, after which the keyboard is back in the answer field
# (the next answer typed lands there); F10 opens the menu too. The nine tasks answered with
# Enter and the focus moves, Next pressed with Enter, the two block-change boxes and the
# final message confirmed with Enter; the program ends by itself.
# Classroom: the arrow key to the classroom button opens the name and code fields; Tab,
# the name, Tab, the code, Enter signs in and starts the countdown; the main window closes
# with the window manager's Alt+F4 and the confirmation with Enter.
#
#   keyboard_run.sh <build-folder> <output-folder> [English] [--seed S]
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=lib.sh
source "$here/lib.sh"
e2e_start_xvfb "$@"
shift
e2e_arguments "$@"
e2e_start_window_manager

# Three blocks, no restart: scenarios 1 to 3.
e2e_plan 3
e2e_launch

if [ "$language" = English ]; then
    help1='^Help - task 1'; solution1='^Worked solution - task 1'
else
    help1='^Súgó - 1'; solution1='^Kidolgozott megoldás - 1'
fi
about_name="^$(cap 77)\$"

signin=$(wait_window '^Bejelentkez|^Sign') || fail "the sign-in window did not appear"
sleep 0.3 # its first frame
[ "$(xdotool getactivewindow)" = "$signin" ] || fail "the sign-in window did not get the keyboard"
shot keyboard_signin
note "practice sign-in: Tab to the mode buttons, Space, Enter"
xdotool key Tab space
sleep 0.2
shot keyboard_signin_practice
xdotool key Return
main=$(wait_window '^Kalvoren') || fail "the main window did not appear"
main_geometry
for _ in $(seq 50); do [ "$(xdotool getactivewindow)" = "$main" ] && break; sleep 0.1; done
[ "$(xdotool getactivewindow)" = "$main" ] || fail "the main window did not get the keyboard"
boxes=0

# A window opened by a key: waited for, on top with the keyboard, left in a screenshot,
# closed with Esc; then the main window has the keyboard again.
open_and_escape() {
    local pattern=$1 name=$2 window
    window=$(wait_window "$pattern") || fail "no window named '$pattern'"
    for _ in $(seq 50); do [ "$(xdotool getactivewindow)" = "$window" ] && break; sleep 0.1; done
    [ "$(xdotool getactivewindow)" = "$window" ] || fail "'$pattern' did not get the keyboard"
    sleep 1 # its page rendered
    shot "$name"
    xdotool key Escape
    wait_gone "$window" || fail "Esc did not close '$pattern'"
    for _ in $(seq 50); do [ "$(xdotool getactivewindow)" = "$main" ] && break; sleep 0.1; done
    [ "$(xdotool getactivewindow)" = "$main" ] || fail "the main window did not get the keyboard back from '$pattern'"
    sleep 0.3
    xdotool search --onlyvisible --name "$pattern" >/dev/null 2>&1 &&
        fail "'$pattern' came back after Esc"
    return 0
}

note "task 1: F1, the worked solution and the about window, each closed with Esc"
enter "${ANSWER[1,10]}"                   # field 10, where the window opened
expect_colours 10=$green
xdotool key F1
open_and_escape "$help1" keyboard_help
enter "${ANSWER[1,11]}"                   # back in field 11
expect_colours 11=$green
xdotool key alt+h
sleep 0.4
shot keyboard_help_menu
xdotool key Down Down Down Return         # the fourth item: the worked solution
open_and_escape "$solution1" keyboard_solution
enter "${ANSWER[1,12]}"
expect_colours 12=$green
xdotool key F10
sleep 0.4
xdotool key Up Return                     # the last item: the about window
open_and_escape "$about_name" keyboard_about
enter "${ANSWER[1,13]}"
expect_colours 10=$green 11=$green 12=$green 13=$green
xdotool key Return                        # the focus is on Next

# A message box opened by the last key: it has the keyboard, Enter confirms it.
confirm_box() {
    local n=$1 caption=$2 line box
    line=$(wait_report message-box "$n") || fail "message box $n did not appear"
    [ "$(cut -f2 <<<"$line")" = "$caption" ] || fail "box $n has the caption '$(cut -f2 <<<"$line")'"
    box=$(wait_other_window "$main") || fail "message box $n has no window"
    for _ in $(seq 50); do [ "$(xdotool getactivewindow)" = "$box" ] && break; sleep 0.1; done
    [ "$(xdotool getactivewindow)" = "$box" ] || fail "message box $n did not get the keyboard"
    [ -n "${3:-}" ] && { sleep 0.3; shot "$3"; }
    xdotool key Return
    wait_gone "$box" || fail "message box $n did not close"
    for _ in $(seq 50); do [ "$(xdotool getactivewindow)" = "$main" ] && break; sleep 0.1; done
    [ "$(xdotool getactivewindow)" = "$main" ] || fail "the main window did not get the keyboard back from box $n"
}

note "tasks 2 and 3, then the block change"
answer_all 1 "${kind2_tags[@]}"
xdotool key Return
answer_all 1 "${kind3_tags[@]}"
expect_colours 40=$green 41=$green 42=$green
xdotool key Return
boxes=$((boxes + 1))
confirm_box $boxes "$(cap 68) $(cap 23)" keyboard_block2

note "block 2"
answer_all 2 "${kind1_tags[@]}"
xdotool key Return
answer_all 2 "${kind2_tags[@]}"
xdotool key Return
answer_all 2 "${kind3_tags[@]}"
xdotool key Return
boxes=$((boxes + 1))
confirm_box $boxes "$(cap 70) $(cap 23)"

note "block 3 and the end of the run"
answer_all 3 "${kind1_tags[@]}"
xdotool key Return
answer_all 3 "${kind2_tags[@]}"
xdotool key Return
answer_all 3 "${kind3_tags[@]}"
expect_colours 40=$green 41=$green 42=$green
xdotool key Return
boxes=$((boxes + 1))
line=$(wait_report message-box $boxes) || fail "the final message did not appear"
b=$(cap 23)
summary="$(cap 88)1.$b 0-0-0; 2.$b 0-0-0; 3.$b 0-0-0."
case "$(cut -f3 <<<"$line")" in
    "$summary\\n$(cap 86) "[0-9]*:[0-9][0-9]:[0-9][0-9]) ;;
    *) fail "the final message is '$(cut -f3 <<<"$line")', expected '$summary...'" ;;
esac
box=$(wait_other_window "$main") || fail "the final message has no window"
for _ in $(seq 50); do [ "$(xdotool getactivewindow)" = "$box" ] && break; sleep 0.1; done
xdotool key Return
wait_exit || fail "the program did not end after the final message"

note "classroom sign-in: the arrow key, Tab, the name, Tab, the code, Enter"
e2e_launch
signin=$(wait_window '^Bejelentkez|^Sign') || fail "the sign-in window did not appear again"
sleep 0.3
[ "$(xdotool getactivewindow)" = "$signin" ] || fail "the sign-in window did not get the keyboard"
xdotool key Tab Right
sleep 0.2
xdotool key Tab
xdotool type --delay 8 -- "Kiss Anna"
xdotool key Tab
xdotool type --delay 8 -- "abc123"
sleep 0.2
shot keyboard_signin_classroom
xdotool key Return
main=$(wait_window '^Kalvoren') || fail "the classroom sign-in did not open the main window"
main_geometry
for _ in $(seq 50); do [ "$(xdotool getactivewindow)" = "$main" ] && break; sleep 0.1; done
[ "$(xdotool getactivewindow)" = "$main" ] || fail "the main window did not get the keyboard"
sleep 0.5
shot keyboard_classroom_main
# The countdown runs: the display at the top shows the green of its first minutes.
[ "$(pixel "$out/keyboard_classroom_main.png" $((cx + 408 + 3)) $((cy - 1 + 8 + 3)))" = "$green" ] ||
    fail "the classroom run's countdown is not shown"
xdotool key alt+F4
line=$(wait_report message-box 1) || fail "Alt+F4 did not ask whether to quit"
[ "$(cut -f3 <<<"$line")" = "$(cap 64)" ] || fail "Alt+F4 asks '$(cut -f3 <<<"$line")'"
box=$(wait_other_window "$main") || fail "the quit box has no window"
for _ in $(seq 50); do [ "$(xdotool getactivewindow)" = "$box" ] && break; sleep 0.1; done
xdotool key Return
wait_exit || fail "the program did not end after the quit box"

echo "PASS: a practice run and a classroom sign-in with the keyboard alone in $(($(date +%s) - started)) s (screenshots in $out)"
