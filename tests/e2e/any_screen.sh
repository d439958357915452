#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Every window of the program on one screen size and desktop scale, in both languages,
# under a window manager: each window (sign-in, main window at the three exercise kinds,
# help, worked solution at the three kinds, about, the quit box, the finish window) must lie
# whole on the screen, title bar included, and the main window must be drawn no smaller
# than 9-pixel text for its 11-pixel fonts. A practice run and a classroom run are worked
# with the keyboard; every window is left in a screenshot named after the screen.
#
#   any_screen.sh <build-folder> <output-folder> <WIDTHxHEIGHT> <scale> [--seed S]
here=$(cd "$(dirname "$0")" && pwd)
if [ "${1:-}" != "--inner" ]; then
    export E2E_SCREEN=$3
fi
# shellcheck source=lib.sh
source "$here/lib.sh"
e2e_start_xvfb "$@"
shift
screen=$3
scale=$4
set -- "$1" "$2" "${@:5}"
e2e_arguments "$@"
e2e_desktop_scale "$scale"
e2e_start_window_manager
read -r screen_width screen_height <<<"${screen/x/ }"
tag="${screen}_x${scale}"

# The whole frame of a window on the screen: its client area and the window manager's
# extents around it.
on_screen() {
    local window=$1 what=$2 X Y WIDTH HEIGHT extents left right top bottom
    eval "$(window_geometry "$window")"
    extents=$(xprop -id "$window" _NET_FRAME_EXTENTS 2>/dev/null | sed 's/.*= //; s/,//g')
    read -r left right top bottom <<<"${extents:-0 0 0 0}"
    local x0=$((X - left)) y0=$((Y - top)) x1=$((X + WIDTH + right)) y1=$((Y + HEIGHT + bottom))
    echo "$what: frame $x0,$y0 to $x1,$y1 on ${screen_width}x${screen_height}"
    [ "$x0" -ge 0 ] && [ "$y0" -ge 0 ] && [ "$x1" -le "$screen_width" ] && [ "$y1" -le "$screen_height" ] ||
        fail "$what lies partly off the ${screen} screen at scale $scale: $x0,$y0 to $x1,$y1"
}

# The window named by the pattern, shown with the keyboard (the window manager gives it
# on opening), checked on the screen and left in a screenshot.
window_shot() {
    local pattern=$1 name=$2 window
    window=$(wait_window "$pattern") || fail "no window named '$pattern'"
    for _ in $(seq 50); do [ "$(xdotool getactivewindow)" = "$window" ] && break; sleep 0.1; done
    sleep 1 # its first frame, a page rendered
    on_screen "$window" "$name"
    shot "${tag}_${language}_$name"
    shown=$window
}

back_to_main() {
    for _ in $(seq 50); do [ "$(xdotool getactivewindow)" = "$main" ] && break; sleep 0.1; done
    [ "$(xdotool getactivewindow)" = "$main" ] || fail "the main window did not get the keyboard back"
}

# The main window: on the screen, drawn no smaller than the least text size.
main_window() {
    main=$(wait_window '^Kalvoren') || fail "the main window did not appear"
    back_to_main
    local X Y WIDTH HEIGHT
    eval "$(window_geometry "$main")"
    # Its 1016 design pixels are drawn WIDTH screen pixels wide: 11-pixel text as
    # 11 * WIDTH / 1016 pixels.
    [ $((WIDTH * 11)) -ge $((1016 * 9)) ] ||
        fail "the main window is drawn $WIDTH pixels wide: its text is smaller than 9 pixels"
    echo "main window: client $WIDTH x $HEIGHT (drawn at $(awk -v w="$WIDTH" 'BEGIN { printf "%.3f", w / 1016 }') of its design)"
}

# Language-dependent captions.
captions_of() {
    if [ "$language" = English ]; then
        help_of() { echo "^Help - task $1"; }
        solution_of() { echo "^Worked solution - task $1"; }
    else
        help_of() { echo "^Súgó - $1"; }
        solution_of() { echo "^Kidolgozott megoldás - $1"; }
    fi
}

for run_language in Hungarian English; do
    language=$run_language
    captions=$stage/res/captions_hu.txt
    [ "$language" = English ] && captions=$stage/res/captions_en.txt
    captions_of
    e2e_plan 3
    note "$language, practice run at $screen, scale $scale"
    e2e_launch
    window_shot '^Bejelentkez|^Sign' signin
    xdotool key Tab space Return
    main_window
    boxes=0
    for kind in 1 2 3; do
        tags=("${kind1_tags[@]}")
        [ "$kind" = 2 ] && tags=("${kind2_tags[@]}")
        [ "$kind" = 3 ] && tags=("${kind3_tags[@]}")
        sleep 0.5
        on_screen "$main" "main window, kind $kind"
        shot "${tag}_${language}_main_kind$kind"
        if [ "$kind" = 1 ]; then
            xdotool key F1
            window_shot "$(help_of 1)" help
            xdotool key Escape
            wait_gone "$shown" || fail "Esc did not close the help"
            back_to_main
            xdotool key F10 Up Return
            window_shot "^$(cap 77)\$" about
            xdotool key Escape
            wait_gone "$shown" || fail "Esc did not close the about window"
            back_to_main
        fi
        xdotool key alt+h
        sleep 0.3
        xdotool key Down Down Down Return
        window_shot "$(solution_of "$kind")" "solution_kind$kind"
        xdotool key Escape
        wait_gone "$shown" || fail "Esc did not close the worked solution"
        back_to_main
        answer_all 1 "${tags[@]}"
        xdotool key Return
    done
    boxes=1
    line=$(wait_report message-box 1) || fail "the block-change box did not appear"
    box=$(wait_other_window "$main") || fail "the block-change box has no window"
    sleep 0.5
    on_screen "$box" "message box"
    shot "${tag}_${language}_message_box"
    xdotool key Return
    wait_gone "$box" || fail "the box did not close"
    back_to_main
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true

    note "$language, classroom run at $screen, scale $scale"
    e2e_launch
    signin=$(wait_window '^Bejelentkez|^Sign') || fail "the sign-in window did not appear"
    sleep 0.5
    xdotool key Tab Right Tab
    xdotool type --delay 8 -- "Nagy Eva"
    xdotool key Tab
    xdotool type --delay 8 -- "qwe456"
    sleep 0.3
    on_screen "$signin" "classroom sign-in"
    shot "${tag}_${language}_signin_classroom"
    xdotool key Return
    main_window
    for block in 1 2 3; do
        answer_all "$block" "${kind1_tags[@]}"
        xdotool key Return
        answer_all "$block" "${kind2_tags[@]}"
        xdotool key Return
        answer_all "$block" "${kind3_tags[@]}"
        xdotool key Return
        if [ "$block" != 3 ]; then
            wait_report message-box "$block" >/dev/null || fail "the box after block $block did not appear"
            box=$(wait_other_window "$main") || fail "the box after block $block has no window"
            for _ in $(seq 50); do [ "$(xdotool getactivewindow)" = "$box" ] && break; sleep 0.1; done
            xdotool key Return
            wait_gone "$box" || fail "the box after block $block did not close"
            back_to_main
        fi
    done
    wait_report finish-window 1 >/dev/null || fail "the finish window did not appear"
    finish=$(wait_other_window "$main") || fail "the finish window has no window"
    sleep 0.5
    on_screen "$finish" "finish window"
    shot "${tag}_${language}_finish"
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    trap - EXIT
done

echo "PASS: every window on the $screen screen at scale $scale, both languages (screenshots in $out)"
