#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# A short, reproducible fuzz run for CTest:
#   run_short.sh <fuzzer> <work folder> <seed corpus> [libFuzzer options...]
# The inputs it finds go to a fresh corpus in the work folder, so every run starts from the
# committed seed corpus alone and the committed files are never changed.
set -eu
fuzzer=$1
work=$2
corpus=$3
shift 3
rm -rf "$work/corpus"
mkdir -p "$work/corpus"
exec "$fuzzer" "$@" "$work/corpus" "$corpus"
