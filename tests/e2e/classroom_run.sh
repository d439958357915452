#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A whole classroom run in a real X window, typed as a new student types it: the classroom
# sign-in with the mouse and the keyboard (name and Neptun code), the nine tasks answered
# with real key events from the answers of `kalvoren-tool scenario` for the same seed (the
# test build keeps --seed in classroom mode), wrong answers up to the highest counters the
# code can carry (9, 15 and 5), block 2 restarted after the sixth mistake of its kind-3 task,
# a Help menu without the practice run's worked solution, and the finish window. Its completion code must be what the run's mistakes give, and
# `kalvoren-tool verify --roster` must match it to the student with those mistakes. The
# exit button then ends the program.
#
# It runs under a window manager with X's key auto-repeat on. Before block 1 the about window
# is opened from the help menu: while it is open, the main window's close box, its buttons
# and fields and the keys typed at it do nothing; an error box shown meanwhile (the test
# build's, on SIGUSR1) lies over the stay-on-top about window, also while another program
# has the keyboard; once it is closed, the close box asks again (and Cancel goes on). In
# task 1 the keyboard order passes the countdown by, and neither a click on the countdown
# nor the keys typed then reach it. Every box of the run is opened by an Enter held down past
# its repeats and closes on a new press only.
#
#   classroom_run.sh <build-folder> <output-folder> [English] [--seed S]
#
# Leaves its screenshots in the output folder (see tests/e2e/screenshots.sh).
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=lib.sh
source "$here/lib.sh"
e2e_start_xvfb "$@"
shift
e2e_arguments "$@"
e2e_start_window_manager

name="Nagy Peter"
neptun=abc123 # typed in lower case; the field shows and keeps it in capitals
# Scenario 1 is block 1; block 2 takes scenario 2, restarted onto 3; block 3 takes 4.
e2e_plan 4
e2e_launch

signin=$(wait_window '^Bejelentkez|^Sign') || fail "the sign-in window did not appear"
eval "$(window_geometry "$signin")"
focus_window focus "$signin" "the sign-in window"
# The classroom radio button, the name, the Neptun code, OK.
xdotool mousemove $((X + 221)) $((Y + 379)) click 1
xdotool mousemove $((X + 171)) $((Y + 461)) click 1
xdotool type --delay 8 -- "$name"
xdotool mousemove $((X + 171)) $((Y + 493)) click 1
xdotool type --delay 8 -- "$neptun"
sleep 0.3 # the typed text drawn
shot signin_classroom
xdotool mousemove $((X + 203)) $((Y + 527)) click 1
main=$(wait_window '^Kalvoren') || fail "the main window did not appear"
main_geometry
focus_main
boxes=0

# The countdown runs, green, in the top panel (its bevelled display's lower left corner).
countdown_colour() {
    import -window root "$out/.probe.png"
    pixel "$out/.probe.png" $((cx + 408 + 3)) $((cy + 7 + 17))
}
expect_countdown_green() {
    for _ in $(seq 25); do
        [ "$(countdown_colour)" = "$green" ] && return 0
        sleep 0.2
    done
    fail "the countdown display is $(countdown_colour), not green"
}
expect_countdown_green

note "the about window blocks the main window, its close box included"
untouched=$(field_colours 10 11)
# Help, then the last item ("about us") with the keyboard.
xdotool mousemove $((cx + 20)) $((cy - menu / 2)) click 1
sleep 0.3
xdotool key Up Return
about=$(wait_window "^$(cap 77)\$") || fail "the about window did not appear"
xprop -id "$about" _NET_WM_STATE | grep -q _NET_WM_STATE_ABOVE || fail "the about window is not kept on top"
sleep 0.3 # its first frame
shot about_window
windows=$(xdotool search --onlyvisible --name . | sort)
click_close_box "$main"                   # the main window's close box
xdotool mousemove $((cx + 671 + 17)) $((cy - 1 + 97 + 17)) click 1 # the help button
xdotool mousemove $((cx + 856 + 64)) $((cy + 280 + 16)) click 1    # where Next is
click_field 11
xdotool type --delay 8 -- "x"             # a wrong answer, if it reached field 11
xdotool key Return Return                  # (Esc would close the about window: its key)
sleep 1
[ "$(reports message-box)" = 0 ] || fail "the main window reacted behind the about window: $(wait_report message-box 1)"
kill -0 "$pid" 2>/dev/null || fail "the program ended behind the about window"
[ "$(xdotool search --onlyvisible --name . | sort)" = "$windows" ] ||
    fail "a window opened or closed behind the about window"
# A box while the about window is open (the test build's error box, as a timer's handler
# that fails shows it) is drawn over it, with the keyboard.
# The upper of two windows in the window manager's stacking order.
upper() {
    local w top=""
    for w in $(xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //; s/,//g'); do
        [ $((w)) = "$1" ] && top=$1
        [ $((w)) = "$2" ] && top=$2
    done
    echo "$top"
}
kill -USR1 "$pid"
line=$(wait_report message-box 1) || fail "no error box"
box=$(wait_other_window "$main" "$about") || fail "the error box has no window"
[ "$(upper "$about" "$box")" = "$box" ] || fail "the error box lies beneath the about window"
[ "$(xdotool getactivewindow)" = "$box" ] || fail "the error box does not have the keyboard"
sleep 0.3
shot box_over_about
xdotool key Return
wait_gone "$box" || fail "the error box did not close"
# The same while another program has the keyboard.
xmessage -name other-program "another program" &
other=$!
other_window=$(wait_window '^other-program$') || fail "the other program's window did not appear"
focus_window activate "$other_window" "the other program's window"
kill -USR1 "$pid"
line=$(wait_report message-box 2) || fail "no error box"
box=$(wait_other_window "$main" "$about" "$other_window") || fail "the error box has no window"
[ "$(upper "$about" "$box")" = "$box" ] || fail "the error box lies beneath the about window"
sleep 0.3
shot box_over_about_inactive
focus_window activate "$box" "the error box"
xdotool key Return
wait_gone "$box" || fail "the error box did not close"
kill "$other"
wait "$other" 2>/dev/null || true
boxes=2
# The about window's own close box gives the main window back: its close box asks again.
click_close_box "$about"
wait_gone "$about" || fail "the about window did not close with its close box"
[ "$(field_colours 10 11)" = "$untouched" ] || fail "the fields took input behind the about window"
click_close_box "$main"
boxes=3
line=$(wait_report message-box 3) || fail "the main window's close box did not ask"
[ "$(cut -f3 <<<"$line")" = "$(cap 64)" ] || fail "the close box asks '$(cut -f3 <<<"$line")'"
box=$(wait_other_window "$main") || fail "the quit box has no window"
[ "$(xdotool getactivewindow)" = "$box" ] || fail "the quit box does not have the keyboard"
xdotool key Escape                        # Cancel: the run goes on
wait_gone "$box" || fail "the quit box did not close"
kill -0 "$pid" 2>/dev/null || fail "Cancel ended the program"
focus_main

note "block 1, scenario 1: the countdown takes no input; one mistake in task 1, two in task 2"
click_field 11
enter "${ANSWER[1,11]}"                   # on to 13
enter "${ANSWER[1,13]}"                   # 12 is closed, no Next: round to the lowest field
xdotool mousemove $((cx + 408 + 40)) $((cy - 1 + 8 + 10)) click 1 # a click on the countdown
enter "${WRONG[1,10]}"                    # typed into field 10, not into the clock
expect_colours 10=$orange_red 11=$green 13=$green
expect_countdown_green
shot countdown_takes_no_input
enter "${ANSWER[1,10]}"                   # on to the confirmed 11
click_field 12
enter "${ANSWER[1,12]}"                   # Next is on; on to the confirmed 13
expect_colours 10=$green 11=$green 12=$green 13=$green
shot kind1_classroom
xdotool key Return                        # 13 again: on to Next
xdotool key Return
answer_with_borderline 1 "21 22 23 24 20" "${kind2_tags[@]:0:10}"
enter ""                                  # Enter in the empty field 30
answer_all 1 "${kind2_tags[@]:10}"
expect_colours 20=$green 29=$green 30=$green 36=$green 38=$green
xdotool key Return
answer_all 1 "${kind3_tags[@]}"
expect_colours 40=$green 41=$green 42=$green
boxes=$((boxes + 1))                      # Next by Enter, held
held_enter_box $boxes "$(cap 68) $(cap 23)" "$(cap 67)" block2_message_classroom
focus_main
expect_countdown_green

note "block 2, scenario 2: three mistakes in task 5, six in task 6 restart the block"
answer_all 2 "${kind1_tags[@]}"
xdotool key Return
enter "${ANSWER[2,20]}"
enter "${WRONG[2,21]}"
enter "${WRONG[2,21]}"
enter "x"
answer_all 2 "${kind2_tags[@]:1}"
xdotool key Return
answer_all 2 40
for _ in 1 2 3 4 5; do enter "${WRONG[2,41]}"; done
expect_colours 40=$green 41=$orange_red
shot kind3_classroom
boxes=$((boxes + 1))                      # Enter held in the empty field: the sixth mistake
held_enter_box $boxes "$(cap 3)" "$(cap 71)" restart_message_classroom
focus_main

note "block 2 again, scenario 3: 1, 15 and 5 mistakes; the instructor view"
enter "${WRONG[3,10]}"
expect_colours 10=$orange_red
open_instructor_view
shot instructor_view_classroom
close_instructor_view
click_field 10
answer_all 3 "${kind1_tags[@]}"
xdotool key Return
for i in $(seq 15); do                    # one short of the restart of a kind-2 task
    if [ $((i % 3)) = 0 ]; then enter ""; else enter "${WRONG[3,20]}"; fi
done
answer_all 3 "${kind2_tags[@]}"
expect_colours 20=$green 24=$green 34=$green 38=$green
shot kind2_classroom
xdotool key Return
enter "${ANSWER[3,40]}"
for _ in 1 2 3 4; do enter "${WRONG[3,41]}"; done
pick_borderline 3 41
enter "$btext"                            # the fifth, one short of the restart
expect_colours 40=$green 41=$gold
retype "${ANSWER[3,41]}"
enter "${ANSWER[3,42]}"
expect_colours 40=$green 41=$green 42=$green
boxes=$((boxes + 1))                      # Next by Enter, held
held_enter_box $boxes "$(cap 70) $(cap 23)" "$(cap 69)" block3_message_classroom
focus_main

note "the Help menu of a classroom run offers no worked solution"
# Its fourth item is the help of the exercise as a whole: no solution item comes before it.
open_help_menu help_menu_classroom
choose_help_item 4
show_help_window "^$(cap 73)" help_topic0_classroom

note "block 3, scenario 4: 9, 0 and 1 mistakes, then the finish window"
for _ in $(seq 9); do enter "${WRONG[4,10]}"; done # one short of the restart
answer_all 4 "${kind1_tags[@]}"
xdotool key Return
answer_all 4 "${kind2_tags[@]}"
xdotool key Return
answer_all 4 40 41
enter "${WRONG[4,42]}"
enter "${ANSWER[4,42]}"
expect_colours 40=$green 41=$green 42=$green
xdotool key Return

line=$(wait_report finish-window 1) || fail "the finish window did not appear"
code=$(cut -f2 <<<"$line")
time_text=$(cut -f3 <<<"$line")
# shellcheck disable=SC2086
finish=$(wait_other_window "$main" ${extra_windows:-}) || fail "the finish window has no window"
eval "$(window_geometry "$finish")"
[ "$WIDTH" = 593 ] && [ "$HEIGHT" = 213 ] || fail "finish client area is ${WIDTH}x${HEIGHT}, not 593x213"
[ -z "$(xdotool search --onlyvisible --name '^Kalvoren' 2>/dev/null || true)" ] ||
    fail "the main window is still shown"
sleep 0.3 # its first frame
shot finish_window
[ "$(reports message-box)" = "$boxes" ] || fail "a classroom run showed a message at its end"

# What the run's mistakes give: the name's first two letters, the two after its blank, the
# Neptun code's first two, each in hexadecimal, with the counters of the nine tasks between.
counters=(1 2 0 1 F 5 9 0 1)
hex() { printf '%02X' "'$1"; }
upper=${neptun^^}
after=${name#* }
expected="$(hex "${name:0:1}")${counters[0]}$(hex "${name:1:1}")${counters[1]}${counters[2]}"
expected+="$(hex "${after:0:1}")${counters[3]}$(hex "${after:1:1}")${counters[4]}${counters[5]}"
expected+="$(hex "${upper:0:1}")${counters[6]}$(hex "${upper:1:1}")${counters[7]}${counters[8]}"
[ "$code" = "$expected" ] || fail "the finish window shows the code $code, not $expected"
case "$time_text" in
    [0-9]*:[0-9][0-9]:[0-9][0-9]) ;;
    *) fail "the time taken reads '$time_text'" ;;
esac

# The instructor's check: a class list with the student, one who shares the initials of the
# name and the Neptun code but not the second word, and another.
printf 'Name;Neptun code\nKiss Anna;XYZ789\n%s;%s\nNagy Pal;ABD555\n' "$name" "$upper" >"$out/roster.csv"
printf '# codes written down in the lesson\n%s\n' "${code,,}" >"$out/codes.txt"
# One row per student: theirs is ok, the two others have no code, so the exit status is 1.
status=0
verified=$("$tool" verify --codes "$out/codes.txt" --roster "$out/roster.csv" --format csv) ||
    status=$?
[ "$status" = 1 ] || fail "verify ended with $status, not 1 (two students without a code): $verified"
row=$(sed -n 3p <<<"$verified")
want="3,$name,$upper,ok,$code,$out/codes.txt:2,1,2,0,1,15,5,9,0,1,3,21,10,"
[ "$row" = "$want" ] || fail "verify says '$row', not '$want'"
"$tool" verify --codes "$out/codes.txt" >/dev/null || fail "verify refused the code alone"
"$tool" verify --codes "$out/codes.txt" --roster "$out/roster.csv" >"$out/verify.txt" || true
cat "$out/verify.txt"

# The exit button ends the program.
xdotool mousemove $((X + 431 + 77)) $((Y + 155 + 12)) click 1
wait_exit || fail "the program did not end after the exit button"

echo "PASS: a whole classroom run in a real X window in $(($(date +%s) - started)) s, code $code (screenshots in $out)"
