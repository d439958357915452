#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# scripts/spdx on a small tree of every kind it meets: the licence line lands first in the
# comment syntax of each kind, after a script's interpreter line and a document type, with
# the file's own line ends; data files keep every byte; a second run changes nothing; a
# file of no known kind is reported and left alone, and fails the run.
#
#   spdx_rules.sh <scripts/spdx>
set -euo pipefail
spdx=$1
fail() { echo "FAIL: $*"; exit 1; }
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
cd "$tree"
mkdir -p res fuzz/corpus/roster scripts assets/help
printf 'int x;\n' >a.cpp
printf '#!/bin/sh\necho hi\n' >scripts/run
printf 'a\r\nb\r\n' >crlf.h
printf '<!DOCTYPE html>\n<p>x</p>\n' >page.html
printf '# words\nkey = text\n' >assets/help/sheet_en.txt
printf 'line 0\n\xe1rv\xedzt\xfbr\n' >res/captions_hu.txt
printf '\x00\x01roster\n' >fuzz/corpus/roster/seed1
printf '// SPDX-License-Identifier: MIT\nint y;\n' >other.cpp
printf '{}\n' >odd.json
git init -q . && git add -A
before=$(sha256sum res/captions_hu.txt fuzz/corpus/roster/seed1 other.cpp odd.json)

"$spdx" --check "$tree" >/dev/null 2>&1 && fail "--check passed on files without the line"
[ "$(sha256sum a.cpp | cut -d' ' -f1)" = "$(printf 'int x;\n' | sha256sum | cut -d' ' -f1)" ] ||
    fail "--check changed a file"
if "$spdx" "$tree" >out.log 2>&1; then fail "a file without a rule passed"; fi
rm -f out.log
grep -q . <("$spdx" --check "$tree" 2>&1 | grep 'no rule for odd.json') || fail "odd.json not reported"

line='SPDX-License-Identifier: GPL-3.0-or-later'
[ "$(cat a.cpp)" = "// $line"$'\n''int x;' ] || fail "C++: $(cat a.cpp)"
[ "$(cat scripts/run)" = '#!/bin/sh'$'\n'"# $line"$'\n''echo hi' ] || fail "script: $(cat scripts/run)"
[ "$(cat crlf.h)" = "// $line"$'\r\n''a'$'\r\n''b'$'\r' ] || fail "CRLF: $(od -c crlf.h)"
[ "$(cat page.html)" = '<!DOCTYPE html>'$'\n'"<!-- $line -->"$'\n''<p>x</p>' ] || fail "HTML: $(cat page.html)"
[ "$(cat assets/help/sheet_en.txt)" = "# $line"$'\n''# words'$'\n''key = text' ] || fail "help text"
[ "$before" = "$(sha256sum res/captions_hu.txt fuzz/corpus/roster/seed1 other.cpp odd.json)" ] ||
    fail "a data file, a file with its own licence line or one without a rule was changed"

rm odd.json
after=$(sha256sum a.cpp scripts/run crlf.h page.html assets/help/sheet_en.txt)
"$spdx" "$tree" >/dev/null || fail "the second run failed"
[ "$after" = "$(sha256sum a.cpp scripts/run crlf.h page.html assets/help/sheet_en.txt)" ] ||
    fail "the second run changed a file"
"$spdx" --check "$tree" >/dev/null || fail "--check fails after the run"
echo "PASS: scripts/spdx"
