#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Screenshots of whole runs in both languages: runs the practice and the classroom run tests
# in Hungarian and in English and gathers their screenshots, named after the run and the
# language, in one folder:
#   kind1_colours, kind2_colours, kind3_colours, kind3_gold   the main window in each kind
#                                    after green, gold and orange-red answers (practice)
#   instructor_view, restart_message, block2_message, block3_message, practice_end
#   signin_classroom, kind1_classroom, kind2_classroom, kind3_classroom,
#   instructor_view_classroom, restart_message_classroom, finish_window,
#   about_window, box_over_about, box_over_about_inactive, countdown_takes_no_input
#                                    (classroom)
#
#   tests/e2e/screenshots.sh <build-folder> <output-folder> [--seed S]
set -euo pipefail
[ $# -ge 2 ] || { echo "usage: $0 <build-folder> <output-folder> [--seed S]"; exit 2; }
here=$(cd "$(dirname "$0")" && pwd)
build=$1
shots=$2
shift 2
mkdir -p "$shots"
shots=$(cd "$shots" && pwd)
runs=$(mktemp -d)
trap 'rm -rf "$runs"' EXIT
for language in Hungarian English; do
    for run in practice classroom; do
        "$here/${run}_run.sh" "$build" "$runs/$run-$language" "$language" "$@"
        for png in "$runs/$run-$language"/*.png; do
            cp "$png" "$shots/$(basename "$png" .png)_$language.png"
        done
    done
done
echo "screenshots in $shots:"
ls "$shots"
