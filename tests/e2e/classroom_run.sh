#!/usr/bin/env bash
# A whole classroom run in a real X window, typed as a new student types it: the classroom
# sign-in with the mouse and the keyboard (name and Neptun code), the nine tasks answered
# with real key events from the answers of `kalvoren-tool scenario` for the same seed (the
# test build keeps --seed in classroom mode), wrong answers up to the highest counters the
# code can carry (9, 15 and 5), block 2 restarted after the sixth mistake of its kind-3 task,
# and the finish window. Its completion code must be what the run's mistakes give, and
# `kalvoren-tool verify --roster` must match it to the student with those mistakes. The
# exit button then ends the program.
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

name="Nagy Peter"
neptun=abc123 # typed in lower case; the field shows and keeps it in capitals
# Scenario 1 is block 1; block 2 takes scenario 2, restarted onto 3; block 3 takes 4.
e2e_plan 4
e2e_launch

signin=$(wait_window '^Bejelentkez|^Sign') || fail "the sign-in window did not appear"
eval "$(xdotool getwindowgeometry --shell "$signin")"
xdotool windowfocus --sync "$signin"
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

note "block 1, scenario 1: one mistake in task 1, two in task 2"
enter "${WRONG[1,10]}"
answer_all 1 "${kind1_tags[@]}"
expect_colours 10=$green 11=$green 12=$green 13=$green
shot kind1_classroom
xdotool key Return
answer_with_borderline 1 "21 22 23 24 20" "${kind2_tags[@]:0:10}"
enter ""                                  # Enter in the empty field 30
answer_all 1 "${kind2_tags[@]:10}"
expect_colours 20=$green 29=$green 30=$green 36=$green 38=$green
xdotool key Return
answer_all 1 "${kind3_tags[@]}"
expect_colours 40=$green 41=$green 42=$green
xdotool key Return
boxes=$((boxes + 1))
expect_box $boxes "$(cap 68) $(cap 23)" "$(cap 67)" block2_message_classroom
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
enter ""                                  # the sixth mistake of task 6
boxes=$((boxes + 1))
expect_box $boxes "$(cap 3)" "$(cap 71)" restart_message_classroom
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
xdotool key Return
boxes=$((boxes + 1))
expect_box $boxes "$(cap 70) $(cap 23)" "$(cap 69)" block3_message_classroom
focus_main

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
finish=$(wait_other_window "$main") || fail "the finish window has no window"
eval "$(xdotool getwindowgeometry --shell "$finish")"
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
