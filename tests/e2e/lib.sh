# SPDX-License-Identifier: GPL-3.0-or-later
# shellcheck shell=bash disable=SC2034
# Shared by the real-window run tests (practice_run.sh, classroom_run.sh): the program is
# started under Xvfb with the xcb platform, driven with real mouse and key events through
# xdotool, and checked by the colours of screenshots and by the lines the test build of the
# program (kalvoren-keepseed) writes when a message box or the finish window is shown.
#
# Xvfb runs no window manager: a window gets the keyboard only through `xdotool
# windowfocus`, and a message box that closes leaves the focus nowhere, so the main window
# is focused again after every box. Nothing waits a fixed long time: every step that
# depends on the program waits for a window, a log line or a colour, with a deadline.

set -euo pipefail

# Runs the calling script again with a display of its own; call first thing with "$@".
# The screen is 1280 x 1024 unless E2E_SCREEN gives another size (WIDTHxHEIGHT).
# Xvfb picks a free display number itself and writes it when it is ready (-displayfd):
# tests run side by side, and a number chosen by looking for a free one (xvfb-run -a) can
# be taken by another test's server before this one is up. -noreset: the server would
# otherwise reset whenever its last client leaves, and the program connecting at that moment
# (while the test polls for its window with short-lived xdotool calls) is refused.
e2e_start_xvfb() {
    if [ "${1:-}" != "--inner" ]; then
        for tool in Xvfb xdotool xprop xwininfo xmessage import convert python3 iconv; do
            command -v "$tool" >/dev/null || { echo "missing $tool"; exit 1; }
        done
        local ready server status=0 tries=0
        ready=$(mktemp)
        Xvfb -displayfd 3 -noreset -screen 0 "${E2E_SCREEN:-1280x1024}x24" -nolisten tcp 3>"$ready" 2>"$ready.log" &
        server=$!
        until [ -s "$ready" ]; do
            if ! kill -0 "$server" 2>/dev/null || [ $((tries += 1)) -gt 300 ]; then
                cat "$ready.log"
                echo "FAIL: Xvfb did not start"
                kill "$server" 2>/dev/null || true
                rm -f "$ready" "$ready.log"
                exit 1
            fi
            sleep 0.1
        done
        DISPLAY=":$(head -n 1 "$ready")" "$0" --inner "$@" || status=$?
        if ! kill "$server" 2>/dev/null; then
            echo "Xvfb had ended before the test did:"
            cat "$ready.log"
        elif [ "$status" != 0 ]; then
            echo "Xvfb's log:"
            cat "$ready.log"
        fi
        wait "$server" 2>/dev/null || true
        rm -f "$ready" "$ready.log"
        exit "$status"
    fi
}

# A window manager on the test's display, as on a student's desktop: openbox with Debian's
# default settings, which gives a newly mapped window the keyboard, decorates windows with
# close boxes and keeps stay-on-top windows above the others. X's key auto-repeat is
# switched on (held keys repeat after 300 ms, 30 times a second), so that a held key sends
# what a held key sends on a real keyboard. Call after e2e_start_xvfb, in the inner run.
e2e_start_window_manager() {
    command -v openbox >/dev/null || { echo "missing openbox"; exit 1; }
    command -v xset >/dev/null || { echo "missing xset"; exit 1; }
    xset r on
    xset r rate 300 30
    xset q | grep -q 'auto repeat:  on' || { xset q; echo "FAIL: X key auto-repeat is off"; exit 1; }
    local config
    config=$(mktemp -d)
    openbox --sm-disable --config-file /etc/xdg/openbox/rc.xml >"$config/openbox.log" 2>&1 &
    wm=$!
    # Ready when it has claimed the screen: the root window names its supporting window.
    for _ in $(seq 100); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
        kill -0 "$wm" 2>/dev/null || { cat "$config/openbox.log"; echo "FAIL: openbox ended"; exit 1; }
        sleep 0.1
    done
    xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id' || { echo "FAIL: openbox did not start"; exit 1; }
    rm -rf "$config"
}

# The desktop's scale, as a desktop sets it for its programs: the X resources' Xft.dpi
# (96 dots per inch at scale 1). Call in the inner run, before the program starts.
e2e_desktop_scale() {
    command -v xrdb >/dev/null || { echo "missing xrdb"; exit 1; }
    local dpi
    dpi=$(awk -v s="$1" 'BEGIN { printf "%d", 96 * s + 0.5 }')
    echo "Xft.dpi: $dpi" | xrdb -nocpp -merge -
    xrdb -query | grep -q "Xft.dpi:[[:space:]]*$dpi" || { xrdb -query; echo "FAIL: Xft.dpi not set"; exit 1; }
}

fail() {
    xdotool keyup Return 2>/dev/null || true # a key held by a step that failed
    echo "FAIL: $*"
    if [ -n "${out:-}" ] && [ -d "$out" ]; then
        import -window root "$out/failure.png" 2>/dev/null || true
        echo "(screen at the failure: $out/failure.png; program output: $out/program.log)"
    fi
    exit 1
}
note() { echo "--- $*"; }

# Command line: <build-folder> <output-folder> [English] [--seed S]
e2e_arguments() {
    [ $# -ge 2 ] || { echo "usage: $0 <build-folder> <output-folder> [English] [--seed S]"; exit 2; }
    build=$(cd "$1" && pwd)
    mkdir -p "$2"
    out=$(cd "$2" && pwd)
    shift 2
    language=Hungarian
    seed=5
    while [ $# -gt 0 ]; do
        case "$1" in
            English) language=English ;;
            Hungarian) ;;
            --seed) seed=$2; shift ;;
            *) echo "unknown argument $1"; exit 2 ;;
        esac
        shift
    done
    stage=$build/stage
    program=$build/tests/e2e/kalvoren-keepseed
    checker=$build/tests/e2e/e2e_answer_check
    tool=$stage/kalvoren-tool
    for f in "$program" "$checker" "$tool"; do
        [ -x "$f" ] || { echo "missing $f (build the tests first)"; exit 1; }
    done
    captions=$stage/res/captions_hu.txt
    [ "$language" = English ] && captions=$stage/res/captions_en.txt
    rm -f "$out"/*.png
}

# Catalogue line N (counted from 0) of the run's language, as UTF-8.
cap() { sed -n "$(($1 + 1))p" "$captions" | tr -d '\r' | iconv -f cp1250 -t utf-8; }

# The answers of scenarios 1..N of the seed (see answer_plan.py); notes go to the log.
e2e_plan() {
    python3 "$(dirname "$0")/answer_plan.py" "$tool" "$checker" "$seed" "$1" \
        >"$out/plan.sh" 2>"$out/plan-notes.txt" || { cat "$out/plan-notes.txt"; fail "no answer plan"; }
    cat "$out/plan-notes.txt"
    # shellcheck disable=SC1091
    source "$out/plan.sh"
}

# Starts the program from its stage folder; extra arguments go to the program.
e2e_launch() {
    local args=(--seed "$seed")
    [ "$language" = English ] && args=(English --seed "$seed")
    : >"$out/program.log"
    e2e_access_code_file
    (cd "$stage" && exec env QT_QPA_PLATFORM=xcb \
        "$program" "${args[@]}" >"$out/program.log" 2>"$out/program.err") &
    pid=$!
    trap 'kill $pid ${wm:-} 2>/dev/null || true' EXIT
    started=$(date +%s)
}

# The access code the tests type into the instructor view. kalvoren-keepseed was built to
# read its digest from a file in the build tree, which must be root's, mode 0644, in a
# folder that only root may write: the administrator's tool writes it, and the view opens
# once the check of the whole code has ended off the window's thread.
access_code=E2eCode-42
e2e_access_code_file() {
    local folder=$build/tests/e2e/access-code
    if [ "$(id -u)" != 0 ]; then
        note "not root: no access code file that the program would use, the instructor view stays shut"
        return 0
    fi
    mkdir -p "$folder"
    chmod 0755 "$folder"
    printf '%s\n%s\n' "$access_code" "$access_code" |
        "$stage/kalvoren-tool" access-code --file "$folder/access-code.sha256" >/dev/null
}

# X, Y, WIDTH, HEIGHT of a window's client area on the screen, as shell assignments for
# eval. (xdotool's getwindowgeometry counts the frame of a window manager in twice.)
window_geometry() {
    xwininfo -id "$1" | awk '
        /Absolute upper-left X:/ { print "X=" $NF }
        /Absolute upper-left Y:/ { print "Y=" $NF }
        /^ *Width:/ { print "WIDTH=" $NF }
        /^ *Height:/ { print "HEIGHT=" $NF }'
}

# Under the window manager, waits until it has framed and placed the window: its frame's
# extents are set and its place no longer changes.
wait_managed() {
    [ -n "${wm:-}" ] || return 0
    local before="" now
    for _ in $(seq 50); do
        if xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | grep -q '='; then
            now=$(window_geometry "$1" 2>/dev/null || true)
            [ -n "$now" ] && [ "$now" = "$before" ] && return 0
            before=$now
        fi
        sleep 0.1
    done
    return 0
}

# The first visible window whose name matches the pattern, waited for.
wait_window() {
    local id
    for _ in $(seq 150); do
        id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1 || true)
        [ -n "$id" ] && { wait_managed "$id"; echo "$id"; return 0; }
        sleep 0.1
    done
    return 1
}

# A visible window other than the given ones, waited for (a message box: it may share its
# caption with the main window).
wait_other_window() {
    local id w
    for _ in $(seq 100); do
        for w in $(xdotool search --onlyvisible --name . 2>/dev/null || true); do
            case " $* " in *" $w "*) ;; *) id=$w ;; esac
        done
        [ -n "${id:-}" ] && { wait_managed "$id"; echo "$id"; return 0; }
        sleep 0.1
    done
    return 1
}

wait_gone() {
    for _ in $(seq 100); do
        xdotool search --onlyvisible --name . 2>/dev/null | grep -qx "$1" || return 0
        sleep 0.1
    done
    return 1
}

# Waits for the program to end by itself.
wait_exit() {
    for _ in $(seq 100); do
        kill -0 "$pid" 2>/dev/null || { wait "$pid" 2>/dev/null || true; trap - EXIT; return 0; }
        sleep 0.1
    done
    return 1
}

# The n-th line (from 1) of the given kind that the program wrote, waited for.
wait_report() {
    local line
    for _ in $(seq 100); do
        line=$(grep "^$1	" "$out/program.log" | sed -n "$2p" || true)
        [ -n "$line" ] && { echo "$line"; return 0; }
        sleep 0.1
    done
    return 1
}
reports() { grep -c "^$1	" "$out/program.log" || true; }

# Sets X, Y (screen position of the client area, below the menu bar) of the main window.
main_geometry() {
    local WIDTH HEIGHT X Y
    eval "$(window_geometry "$main")"
    [ "$WIDTH" = 1016 ] || fail "main client width is $WIDTH, not 1016"
    menu=$((HEIGHT - 722))
    [ "$menu" -gt 10 ] && [ "$menu" -lt 50 ] || fail "unexpected menu bar height $menu"
    cx=$X
    cy=$((Y + menu))
}

# Gives a window the keyboard (windowfocus) or raises and activates it through the window
# manager (windowactivate), waiting for it as xdotool's --sync does, but with a deadline:
# focus_window focus|activate ID WHAT
focus_window() {
    timeout 5 xdotool "window$1" --sync "$2" ||
        fail "$3 did not get the keyboard within 5 s (xdotool window$1 --sync)"
}
focus_main() { focus_window focus "$main" "the main window"; }

shot() { import -window root "$out/$1.png"; }

# r,g,b of one pixel of a screenshot.
pixel() {
    convert "$1" -format "%[fx:int(255*p{$2,$3}.r+0.5)],%[fx:int(255*p{$2,$3}.g+0.5)],%[fx:int(255*p{$2,$3}.b+0.5)]" info:
}

# Client-area place of an answer field: left top width height.
field_box() {
    local t=$1
    case $t in
        10) echo 639 266 102 24 ;; 11) echo 639 289 102 24 ;;
        12) echo 740 266 102 24 ;; 13) echo 740 289 102 24 ;;
        2[0-9] | 3[0-4]) echo $((536 + 81 * ((t - 20) / 5))) $((266 + 23 * ((t - 20) % 5))) 82 24 ;;
        35) echo 520 464 82 24 ;; 36) echo 685 464 82 24 ;;
        37) echo 520 504 82 24 ;; 38) echo 685 504 82 24 ;;
        40) echo 750 542 82 26 ;; 41) echo 750 567 82 26 ;; 42) echo 750 591 82 26 ;;
        *) fail "no answer field with tag $t" ;;
    esac
}

# The background of a field: a pixel right of any short text, inside border and focus frame,
# above the sign of its mark (a square of 12 pixels centred at the field's right end).
field_probe() {
    local l t w h
    read -r l t w h <<<"$(field_box "$1")"
    echo $((cx + l + w - 6)) $((cy + t + 4))
}

green=0,128,0
orange_red=255,69,0
gold=255,215,0

# The colour of every given field in one screenshot: "tag=r,g,b ...".
field_colours() {
    local file=$out/.probe.png tag x y result=""
    import -window root "$file"
    for tag in "$@"; do
        read -r x y <<<"$(field_probe "$tag")"
        result+="$tag=$(pixel "$file" "$x" "$y") "
    done
    echo "$result"
}

# Waits until the fields show the colours: expect_colours TAG=R,G,B ...
expect_colours() {
    local want="$*" tags=() pair got
    for pair in "$@"; do tags+=("${pair%%=*}"); done
    for _ in $(seq 25); do
        got=$(field_colours "${tags[@]}")
        [ "$got" = "$want " ] && return 0
        sleep 0.2
    done
    fail "field colours are $got, not $want"
}

# A real click into an answer field (its left part, where a student clicks).
click_field() {
    local l t w h
    read -r l t w h <<<"$(field_box "$1")"
    xdotool mousemove $((cx + l + 10)) $((cy + t + h / 2)) click 1
}

# Types a text and presses Enter in the field that has the focus.
enter() {
    [ -n "$1" ] && xdotool type --delay 8 -- "$1"
    xdotool key Return
}

# Replaces the text of the focused field as a student does: select all, type, Enter.
retype() {
    xdotool key ctrl+a
    enter "$1"
}

# The correct answers of scenario k into the given tags, in this order, each in the field
# that has the focus (the program moves it on after every confirmed answer).
answer_all() {
    local k=$1 tag
    shift
    for tag in "$@"; do
        enter "${ANSWER[$k,$tag]}"
    done
}

kind1_tags=(10 11 12 13)
kind2_tags=(20 21 22 23 24 25 26 27 28 29 30 31 32 33 34 35 36 37 38)
kind3_tags=(40 41 42)

# A borderline text for one of the tags (the first that has one): sets btag and btext.
pick_borderline() {
    local k=$1 tag
    shift
    for tag in "$@"; do
        if [ -n "${BORDERLINE[$k,$tag]:-}" ]; then
            btag=$tag
            btext=${BORDERLINE[$k,$tag]}
            return 0
        fi
    done
    fail "scenario $k has no borderline text for tags $*"
}

# Waits for the message box that the last action opened (the n-th box of the run), checks
# its caption and text, leaves a screenshot when a name is given, confirms it with Enter
# and gives the main window the keyboard again.
expect_box() {
    local n=$1 caption=$2 text=$3 name=${4:-} line box got_caption got_text
    line=$(wait_report message-box "$n") || fail "message box $n did not appear (expected: $text)"
    got_caption=$(cut -f2 <<<"$line")
    got_text=$(cut -f3 <<<"$line")
    [ "$got_caption" = "$caption" ] || fail "box $n has the caption '$got_caption', not '$caption'"
    [ "$got_text" = "$text" ] || fail "box $n says '$got_text', not '$text'"
    # shellcheck disable=SC2086
    box=$(wait_other_window "$main" ${extra_windows:-}) || fail "message box $n has no window"
    if [ -n "$name" ]; then
        sleep 0.3 # its first frame
        shot "$name"
    fi
    focus_window focus "$box" "message box $n"
    xdotool key Return
    wait_gone "$box" || fail "message box $n did not close"
}

# Holds Enter down as a student who leans on the key: pressed where the last action left the
# keyboard, it opens the message box (the n-th box of the run) and stays down past X's
# auto-repeat, then is released. The box must appear with the keyboard, stay through the
# repeats and the release, and close on a new press. Its caption and text are checked as in
# expect_box (a text of "-" is left to the caller); a screenshot is left when a name is given.
held_enter_box() {
    local n=$1 caption=$2 text=$3 name=${4:-} line box got_caption got_text
    xdotool keydown Return
    line=$(wait_report message-box "$n") || fail "message box $n did not appear (expected: $text)"
    got_caption=$(cut -f2 <<<"$line")
    got_text=$(cut -f3 <<<"$line")
    [ "$got_caption" = "$caption" ] || fail "box $n has the caption '$got_caption', not '$caption'"
    [ "$text" = - ] || [ "$got_text" = "$text" ] || fail "box $n says '$got_text', not '$text'"
    box=$(wait_other_window "$main") || fail "message box $n has no window"
    [ "$(xdotool getactivewindow)" = "$box" ] || fail "message box $n did not get the keyboard"
    sleep 1.2 # some 25 repeats
    [ -n "$name" ] && shot "$name"
    box_stays() {
        xdotool search --onlyvisible --name . 2>/dev/null | grep -qx "$box" ||
            fail "the held Enter closed message box $n ($1)"
        [ "$(reports message-box)" = "$n" ] || fail "the held Enter opened another box ($1)"
    }
    box_stays "while held"
    xdotool keyup Return
    sleep 0.3
    box_stays "after its release"
    xdotool key Return
    wait_gone "$box" || fail "message box $n did not close on a new press"
}

# Screen position of the middle of a window's close box in openbox's title bar: left of the
# frame's right edge, in the middle of the title bar.
close_box() {
    local X Y WIDTH HEIGHT extents left right top bottom
    eval "$(window_geometry "$1")"
    extents=$(xprop -id "$1" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
    read -r left right top bottom <<<"$extents"
    echo $((X + WIDTH + right - 11)) $((Y - top / 2 - 1))
}
click_close_box() {
    local x y
    read -r x y <<<"$(close_box "$1")"
    xdotool mousemove "$x" "$y" click 1
}

# Opens the instructor view: a click into the instruction text, Esc, the access code.
open_instructor_view() {
    xdotool mousemove $((cx + 498 + 400)) $((cy + 7 + 60)) click 1
    xdotool key Escape
    xdotool type --delay 8 -- "$access_code"
    local file=$out/.probe.png
    for _ in $(seq 25); do
        import -window root "$file"
        # A cell of the instructor grid, left of its right-aligned number; the mistake log.
        [ "$(pixel "$file" $((cx + 752)) $((cy + 430)))" = 0,0,128 ] &&
            [ "$(pixel "$file" $((cx + 1000 - 4)) $((cy + 81 + 10)))" = 255,255,255 ] && return 0
        sleep 0.2
    done
    fail "the instructor view did not open (its access code file needs a run as root)"
}

close_instructor_view() {
    xdotool mousemove $((cx + 498 + 400)) $((cy + 7 + 60)) click 1
    xdotool key Escape
}

# The correct answers of scenario k into the tags in this order, except that the first of
# the candidate tags with a borderline text first gets that text (checked gold), and then
# the correct answer over it. answer_with_borderline K "CANDIDATES" TAGS...
answer_with_borderline() {
    local k=$1 candidates=$2 tag
    shift 2
    # shellcheck disable=SC2086
    pick_borderline "$k" $candidates
    for tag in "$@"; do
        if [ "$tag" = "$btag" ]; then
            enter "$btext"
            expect_colours "$tag=$gold"
            retype "${ANSWER[$k,$tag]}"
        else
            enter "${ANSWER[$k,$tag]}"
        fi
    done
}

# The Help menu of the main window, opened with the mouse; with a name, a screenshot of it.
open_help_menu() {
    xdotool mousemove $((cx + 22)) $((cy - menu / 2)) click 1
    sleep 0.4
    [ -n "${1:-}" ] && shot "$1"
    return 0
}

# The n-th item of the open Help menu chosen with the keyboard, as a student does.
choose_help_item() {
    for _ in $(seq "$1"); do
        xdotool key Down
        sleep 0.05
    done
    xdotool key Return
}

# The help window named by the pattern, waited for, its page checked as rendered (many
# colours) and left in a screenshot; then moved off the screen, out of the way of the main
# window and its probes (Xvfb has no window manager to minimise it), and given back the
# keyboard to the main window. Sets help to its window; extra_windows keeps it out of the
# message boxes looked for later.
show_help_window() {
    local pattern=$1 name=$2 n WIDTH HEIGHT X Y SCREEN WINDOW
    help=$(wait_window "$pattern") || fail "no help window named '$pattern'"
    sleep 1.2 # its page rendered
    eval "$(xdotool getwindowgeometry --shell "$help")"
    [ -z "${help_place:-}" ] && help_place="$X $Y"
    shot "$name"
    convert "$out/$name.png" -crop "${WIDTH}x${HEIGHT}+$X+$Y" +repage "$out/.help.png"
    n=$(convert "$out/.help.png" -crop "700x400+60+120" +repage -format '%k' info:)
    [ "$n" -gt 12 ] || fail "the help window '$pattern' shows no page ($n colours)"
    xdotool windowmove "$help" 1400 0
    extra_windows=$help
    focus_main
}

# Brings a help window moved away back to its place before it is opened again.
restore_help_window() {
    if [ -n "${help:-}" ] && [ -n "${help_place:-}" ]; then
        # shellcheck disable=SC2086
        xdotool windowmove "$help" $help_place
    fi
}
