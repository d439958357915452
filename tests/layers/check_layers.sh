#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The layer check on small trees of its own:
#   downward  every include points down, is its folder's own, lies beside the file, is
#             generated, in angle brackets, in a comment or excepted: the check passes,
#             writes its stamp and names the exception that nothing needs any more;
#   upward    an include of each kind that the check refuses: it fails with one line per
#             include naming the file, the line and both folders, and removes the stamp
#             of the last good check;
#   tables    a table it cannot read: status 2, and the table named.
#
#   tests/layers/check_layers.sh CHECKER downward|upward|tables
set -euo pipefail
checker=$1
case=$2
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "check_layers $case: $*" >&2
    exit 1
}

downward() {
    cd "$here/downward"
    local status=0
    "$checker" . layers.txt --stamp "$work/stamp" >"$work/out" 2>"$work/err" || status=$?
    [ "$status" = 0 ] || fail "status $status, not 0: $(cat "$work/err")"
    [ ! -s "$work/err" ] || fail "errors: $(cat "$work/err")"
    [ -f "$work/stamp" ] || fail "no stamp written"
    [ "$(cat "$work/out")" = "layers.txt:11: note: app/main.cpp no longer includes core/gone.h; delete this exception" ] ||
        fail "the unused exception is not named: $(cat "$work/out")"
}

upward() {
    cd "$here/upward"
    echo "a good check before" >"$work/stamp"
    local status=0
    "$checker" . layers.txt --stamp "$work/stamp" >"$work/out" 2>"$work/err" || status=$?
    [ "$status" = 1 ] || fail "status $status, not 1"
    diff -u - "$work/err" <<'TEXT' || fail "not the expected refusals"
core/model.cpp:3: error: "tests/helper.h" is in tests/, which has no layer in the table
core/model.cpp:4: error: "config.h" is in the project's root, which has no layer in the table
core/model.h:3: error: "app/main.h" is in app/, a layer above core/; an include may only point down
kit/inner/draw.h:3: error: "../../left/panel.h" (left/panel.h) is in left/, a layer above kit/inner/; an include may only point down
left/panel.cpp:4: error: "right/other.h" is in right/, on the layer of left/; folders side by side may not include each other
kalvoren-layer-check: 5 includes do not point down the layers of layers.txt
TEXT
    [ ! -e "$work/stamp" ] || fail "the stamp of the last good check is still there"
}

tables() {
    cd "$work"
    printf 'layer app\nlayer app\n' >twice.txt
    printf 'layer app\nlayers ui\n' >word.txt
    printf 'layer ../app\n' >outside.txt
    printf 'layer app\nallow app/a.cpp\n' >half.txt
    local table status
    for table in twice.txt word.txt outside.txt half.txt missing.txt; do
        status=0
        "$checker" "$here/downward" "$table" >/dev/null 2>"$work/err" || status=$?
        [ "$status" = 2 ] || fail "$table: status $status, not 2"
        grep -q "^kalvoren-layer-check: $table" "$work/err" || fail "$table: $(cat "$work/err")"
    done
}

case $case in
downward | upward | tables) $case ;;
*) fail "no such case (downward, upward, tables)" ;;
esac
echo "check_layers $case: passed"
