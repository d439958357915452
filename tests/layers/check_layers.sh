#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The layer check on two small trees: downward/, whose includes all point down (or are
# their folder's own, beside the file, generated, in angle brackets, in comments, or
# excepted), passes and writes its stamp; upward/, with an include of each kind that the
# check refuses, fails with one line per include naming the file, the line and both
# folders, and leaves no stamp. A table it cannot read fails with status 2.
#
#   tests/layers/check_layers.sh CHECKER
set -euo pipefail
checker=$1
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "check_layers: $*" >&2
    exit 1
}

cd "$here/downward"
status=0
"$checker" . layers.txt --stamp "$work/stamp" >"$work/out" 2>"$work/err" || status=$?
[ "$status" = 0 ] || fail "downward: status $status, not 0: $(cat "$work/err")"
[ ! -s "$work/err" ] || fail "downward: errors: $(cat "$work/err")"
[ -f "$work/stamp" ] || fail "downward: no stamp written"
[ "$(cat "$work/out")" = "layers.txt:11: note: app/main.cpp no longer includes core/gone.h; delete this exception" ] ||
    fail "downward: the unused exception is not named: $(cat "$work/out")"

cd "$here/upward"
status=0
"$checker" . layers.txt --stamp "$work/stamp" >"$work/out" 2>"$work/err" || status=$?
[ "$status" = 1 ] || fail "upward: status $status, not 1"
diff -u - "$work/err" <<'TEXT' || fail "upward: not the expected refusals"
core/model.cpp:3: error: "tests/helper.h" is in tests/, which has no layer in the table
core/model.cpp:4: error: "config.h" is in the project's root, which has no layer in the table
core/model.h:3: error: "app/main.h" is in app/, a layer above core/; an include may only point down
kit/inner/draw.h:3: error: "../../left/panel.h" (left/panel.h) is in left/, a layer above kit/inner/; an include may only point down
left/panel.cpp:4: error: "right/other.h" is in right/, on the layer of left/; folders side by side may not include each other
kalvoren-layer-check: 5 includes do not point down the layers of layers.txt
TEXT
[ ! -e "$work/stamp" ] || fail "upward: the stamp of the last good check is still there"

# Tables that cannot be read.
cd "$work"
printf 'layer app\nlayer app\n' >twice.txt
printf 'layer app\nlayers ui\n' >word.txt
printf 'layer ../app\n' >outside.txt
for table in twice.txt word.txt outside.txt missing.txt; do
    status=0
    "$checker" "$here/downward" "$table" >/dev/null 2>"$work/err" || status=$?
    [ "$status" = 2 ] || fail "$table: status $status, not 2"
    grep -q "^kalvoren-layer-check: $table" "$work/err" || fail "$table: $(cat "$work/err")"
done
echo "check_layers: passed"
