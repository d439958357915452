#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A whole practice run in a real X window, typed as a student types it: sign-in for
# practice with the mouse, the nine tasks answered with real key events from the answers of
# `kalvoren-tool scenario` for the same seed, wrong and borderline answers on the way (their
# colours checked in screenshots), a block restarted after the sixth mistake of a kind-3
# task and finished on the next scenario, the two block-change boxes, the worked solution of
# each task of block 3 from the Help menu, and the final message with the mistake summary
# (which the solutions do not change), after which the program ends by itself. It runs under
# a window manager with X's key auto-repeat on, and each of the four boxes is opened by an
# Enter held down past its repeats: the box must stay through them and close on a new press
# only, and the one held press that restarts the block restarts it once (the next scenario's
# answers are right).
#
#   practice_run.sh <build-folder> <output-folder> [English] [--seed S]
#
# Leaves its screenshots in the output folder (see tests/e2e/screenshots.sh).
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=lib.sh
source "$here/lib.sh"
e2e_start_xvfb "$@"
shift
e2e_arguments "$@"
e2e_start_window_manager

# Scenario 1 is block 1, restarted onto scenario 2; blocks 2 and 3 take scenarios 3 and 4.
e2e_plan 4
e2e_launch

signin=$(wait_window '^Bejelentkez|^Sign') || fail "the sign-in window did not appear"
eval "$(window_geometry "$signin")"
sleep 0.3 # its first frame
shot signin
# The practice radio button (centre of its 17 x 17 box), then OK.
xdotool mousemove $((X + 53)) $((Y + 379)) click 1
xdotool mousemove $((X + 203)) $((Y + 527)) click 1
main=$(wait_window '^Kalvoren') || fail "the main window did not appear"
main_geometry
focus_main
boxes=0

note "block 1, scenario 1: task 1 with a wrong, a borderline and a wrong answer"
enter "${WRONG[1,10]}"                    # wrong: erased, orange-red, the focus stays
expect_colours 10=$orange_red
enter "${ANSWER[1,10]}"                   # correct: green, the focus moves to 11
pick_borderline 1 11
enter "$btext"                            # borderline: gold, the text kept
click_field 12
enter "${WRONG[1,12]}"
expect_colours 10=$green 11=$gold 12=$orange_red
shot kind1_colours
click_field 11
retype "${ANSWER[1,11]}"                  # on to 12
enter "${ANSWER[1,12]}"                   # 13 is still open: no Next yet, on to 13
enter "${ANSWER[1,13]//./,}"              # a comma is a decimal point too
expect_colours 10=$green 11=$green 12=$green 13=$green
xdotool key Return                        # the focus is on Next
                                          # task 1: 3 mistakes

note "task 2: kind 2 with a borderline and a wrong answer"
enter "${ANSWER[1,20]}"
pick_borderline 1 21 22 23 24
b2=$btag
for tag in $(seq 21 $((b2 - 1))); do enter "${ANSWER[1,$tag]}"; done
enter "$btext"
click_field 25
enter "${WRONG[1,25]}"
expect_colours 20=$green $b2=$gold 25=$orange_red
shot kind2_colours
click_field "$b2"
retype "${ANSWER[1,$b2]}"
for tag in $(seq $((b2 + 1)) 24); do enter "${ANSWER[1,$tag]}"; done
click_field 25
answer_all 1 $(seq 25 38)
expect_colours 20=$green 24=$green 29=$green 34=$green 36=$green 38=$green
xdotool key Return                        # task 2: 2 mistakes

note "task 3: kind 3, six mistakes restart the block"
pick_borderline 1 40
enter "$btext"
expect_colours 40=$gold
shot kind3_gold
retype "${ANSWER[1,40]}"
enter "${WRONG[1,41]}"
expect_colours 40=$green 41=$orange_red
shot kind3_colours
enter ""                                  # Enter in an empty field is a mistake too
enter "abc"
enter "1.5.1"
xdotool type --delay 8 -- "${WRONG[1,41]}" # the sixth mistake of the task, Enter held
boxes=$((boxes + 1))
held_enter_box $boxes "$(cap 3)" "$(cap 71)" restart_message
focus_main

note "block 1 again, scenario 2: a wrong answer in task 2, the instructor view"
answer_all 2 "${kind1_tags[@]}"
expect_colours 10=$green 11=$green 12=$green 13=$green
# Next with the mouse this time.
xdotool mousemove $((cx + 856 + 64)) $((cy + 280 + 16)) click 1
enter "${WRONG[2,20]}"
expect_colours 20=$orange_red
open_instructor_view
shot instructor_view
close_instructor_view
click_field 20
answer_all 2 "${kind2_tags[@]}"
xdotool key Return                        # task 2: 1 mistake
answer_all 2 "${kind3_tags[@]}"
expect_colours 40=$green 41=$green 42=$green
boxes=$((boxes + 1))                      # Next by Enter, held
held_enter_box $boxes "$(cap 68) $(cap 23)" "$(cap 67)" block2_message
focus_main

note "block 2, scenario 3: a borderline answer in task 4, a wrong one in task 6"
answer_with_borderline 3 "11 13 12" "${kind1_tags[@]}"
xdotool key Return                        # task 4: 1 mistake
answer_all 3 "${kind2_tags[@]}"
xdotool key Return                        # task 5: 0
enter "${ANSWER[3,40]}"
enter "${WRONG[3,41]}"
enter "${ANSWER[3,41]}"
enter "${ANSWER[3,42]}"
expect_colours 40=$green 41=$green 42=$green
boxes=$((boxes + 1))                      # task 6: 1 mistake; Next by Enter, held
held_enter_box $boxes "$(cap 70) $(cap 23)" "$(cap 69)" block3_message
focus_main

# The worked solution of the loaded task: the Help menu's fourth item in a practice run.
# It counts no mistake: the summary at the end is that of the answers alone.
solution() {
    restore_help_window
    open_help_menu "${2:-}"
    choose_help_item 4
    if [ "$language" = English ]; then
        show_help_window "^Worked solution - task $1" "solution_kind$1"
    else
        show_help_window "^Kidolgozott megoldás - $1" "solution_kind$1"
    fi
}

note "block 3, scenario 4: the worked solution of each task, a wrong answer in task 8, the end"
solution 1 help_menu_practice
answer_all 4 "${kind1_tags[@]}"
xdotool key Return                        # task 7: 0
solution 2
enter "${ANSWER[4,20]}"
enter "${WRONG[4,21]}"
retype "${ANSWER[4,21]}"
answer_all 4 $(seq 22 38)
xdotool key Return                        # task 8: 1 mistake
solution 3
answer_all 4 "${kind3_tags[@]}"
expect_colours 40=$green 41=$green 42=$green
shot kind3_last_task
boxes=$((boxes + 1))                      # task 9: 0; Next by Enter, held: the end of the run
held_enter_box $boxes "$(cap 3)" - practice_end
b=$(cap 23)
summary="$(cap 88)1.$b 0-1-0; 2.$b 1-0-1; 3.$b 0-1-0."
text=$(wait_report message-box $boxes | cut -f3)
case "$text" in
    "$summary\\n$(cap 86) "[0-9]*:[0-9][0-9]:[0-9][0-9]) ;;
    *) fail "the final message is '$text', expected '$summary\\n$(cap 86) <time>'" ;;
esac
wait_exit || fail "the program did not end after the final message"
[ "$(reports finish-window)" = 0 ] || fail "a practice run showed the finish window"

echo "PASS: a whole practice run in a real X window in $(($(date +%s) - started)) s (screenshots in $out)"
