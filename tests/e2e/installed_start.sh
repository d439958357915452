#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The installed program: `cmake --install` into an empty prefix, the layout and the desktop
# entries checked, then the launcher started from an unrelated directory under Xvfb in both
# languages (sign-in, help button and menu, as help_window.sh drives them), and the
# installed tool printing a class sheet there.
#
#   installed_start.sh <build-folder> <output-folder>
set -euo pipefail
build=$(cd "$1" && pwd)
mkdir -p "$2"
out=$(cd "$2" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
fail() { echo "FAIL: $*"; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix="$work/usr"
cmake --install "$build" --prefix "$prefix" >"$out/install.log"

for file in bin/kalvoren bin/kalvoren-tool lib/kalvoren/kalvoren; do
    [ -x "$prefix/$file" ] || fail "$file is not installed as a program"
done
for file in lib/kalvoren/plugins/kalvoren-pdf-viewer.so share/kalvoren/Help_hu.pdf share/kalvoren/Help_en.pdf \
            share/kalvoren/res/captions_hu.txt share/kalvoren/res/captions_en.txt \
            share/kalvoren/res/about_hu.bmp share/kalvoren/res/Feladat1.bmp \
            share/applications/kalvoren.desktop share/applications/kalvoren-en.desktop \
            share/icons/hicolor/48x48/apps/kalvoren.png share/icons/hicolor/256x256/apps/kalvoren.png; do
    [ -s "$prefix/$file" ] || fail "$file is missing"
done
grep -qx 'Exec=kalvoren' "$prefix/share/applications/kalvoren.desktop" || fail "Hungarian entry"
grep -qx 'Exec=kalvoren English' "$prefix/share/applications/kalvoren-en.desktop" || fail "English entry"
if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$prefix/share/applications/"*.desktop || fail "desktop entries"
fi

# Started from elsewhere, through a link to the launcher as a desktop might place it.
elsewhere="$work/elsewhere"
mkdir -p "$elsewhere"
ln -s "$prefix/bin/kalvoren" "$work/kalvoren-link"
# The installed program loads its viewer module only when the installed files are root's.
if [ "$(id -u)" -eq 0 ]; then
    KALVOREN_PROGRAM="$work/kalvoren-link" "$here/help_window.sh" "$elsewhere" "$out/hu" --seed 3
    KALVOREN_PROGRAM="$prefix/bin/kalvoren" "$here/help_window.sh" "$elsewhere" "$out/en" English --seed 3
else
    echo "skipped: the help windows of the installed program (not root: the installed viewer module is not root's, so the program rightly refuses it)"
fi

(cd "$elsewhere" && "$prefix/bin/kalvoren-tool" sheet --seed 3 --count 2 --output sheet.pdf)
[ -s "$elsewhere/sheet.pdf" ] || fail "the installed tool wrote no sheet"
[ -z "$(ls -A "$elsewhere" | grep -v '^sheet.pdf$' || true)" ] || fail "the program wrote into its working directory's place"
echo "PASS: installed under a prefix, started from another directory in both languages"
