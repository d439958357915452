#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package as scripts/package builds it, checked as a distribution checks it:
# the build left out every test, benchmark and fuzz target; lintian reports no error and
# no warning; the AppStream metadata and the desktop entries validate; the manual pages of
# both languages render without a warning; both programs and every document name the
# project's version.
#
#   tests/package/check_package.sh [build-folder]    default build-package
set -euo pipefail
build=${1:-build-package}
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

cache="$build/CMakeCache.txt"
[ -f "$cache" ] || { echo "FAIL: $build is not a configured build"; exit 1; }
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$cache")
grep -qx 'KALVOREN_TESTS:BOOL=OFF' "$cache" || fail "$build is not configured with -DKALVOREN_TESTS=OFF"

# Nothing of the tests is configured: no test, benchmark, fuzz or viewing target, no CTest,
# no Qt Test.
targets=$(ninja -C "$build" -t targets all | cut -d: -f1)
extra=$(grep -E '(^|/)(test_[a-z_]+|bench_[a-z_]+|fuzz_[a-z_]+|startup_probe[a-z_]*|e2e_[a-z_]+|kalvoren-keepseed|kalvoren-pdf-pages|test|Experimental[A-Za-z]*|Nightly[A-Za-z]*|Continuous[A-Za-z]*)$' <<<"$targets" || true)
[ -z "$extra" ] || fail "targets of the tests in a build without them: $(echo $extra)"
[ ! -e "$build/CTestTestfile.cmake" ] || fail "CTest is configured in a build without tests"
! grep -q 'Qt6Test\|libbenchmark' "$build/build.ninja" || fail "the build links Qt Test or Google Benchmark"

mapfile -t debs < <(ls "$build"/kalvoren_*.deb 2>/dev/null)
[ ${#debs[@]} -eq 1 ] || { echo "FAIL: expected one package in $build, found ${#debs[@]}"; exit 1; }
deb=${debs[0]}
echo "package: $deb"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "package version $(dpkg-deb -f "$deb" Version), project $version"

# Errors and warnings fail; an override would be committed beside the package's files with
# its reason (there is none).
report=$(lintian --fail-on error,warning "$deb" 2>&1 | grep -v '^running with root privileges' || true)
if [ -n "$report" ] || ! lintian --fail-on error,warning "$deb" >/dev/null 2>&1; then
    echo "$report"
    fail "lintian"
fi

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$deb" "$root"
share="$root/usr/share"

for file in doc/kalvoren/copyright doc/kalvoren/changelog.gz man/man1/kalvoren.1.gz \
    man/man1/kalvoren-tool.1.gz man/hu/man1/kalvoren.1.gz man/hu/man1/kalvoren-tool.1.gz \
    metainfo/org.example.kalvoren.metainfo.xml; do
    [ -s "$share/$file" ] || fail "usr/share/$file is missing"
done
head -1 "$share/doc/kalvoren/copyright" |
    grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
    fail "the copyright file is not machine-readable"
zcat "$share/doc/kalvoren/changelog.gz" | head -1 | grep -q "^kalvoren ($version) " ||
    fail "the changelog does not begin with $version"

# AppStream: the file alone, strictly, and the installed tree with its desktop entries.
appstreamcli validate --no-net --pedantic "$share/metainfo/org.example.kalvoren.metainfo.xml" ||
    fail "appstreamcli validate"
appstreamcli validate-tree --no-net "$root" || fail "appstreamcli validate-tree"
grep -q "<release version=\"$version\"" "$share/metainfo/org.example.kalvoren.metainfo.xml" ||
    fail "the AppStream releases lack $version"
# Hints count: a desktop entry in two main categories appears twice in the menu.
desktop=$(desktop-file-validate "$share"/applications/*.desktop 2>&1 || echo "exit status $?")
[ -z "$desktop" ] || { echo "$desktop"; fail "desktop-file-validate"; }

# Every manual page renders without a warning of groff or man, names the version, and
# man finds the Hungarian ones by their language.
for page in "$share"/man/man1/*.1.gz "$share"/man/hu/man1/*.1.gz; do
    warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null)
    [ -z "$warnings" ] || { echo "$warnings"; fail "manual page ${page#$root}"; }
    LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$page" 2>/dev/null | tail -1 | grep -q "Kalvoren $version" ||
        fail "manual page ${page#$root} does not name $version"
done
for subcommand in scenario sheet check verify access-code; do
    LC_ALL=C.UTF-8 MANWIDTH=200 man -l "$share/man/man1/kalvoren-tool.1.gz" 2>/dev/null |
        grep -q "^   $subcommand\$" || fail "kalvoren-tool(1) has no section on $subcommand"
done
LC_ALL=C.UTF-8 MANPATH="$share/man" man -L hu kalvoren-tool 2>/dev/null | grep -q '^ALPARANCSOK' ||
    fail "man -L hu kalvoren-tool does not show the Hungarian page"
LC_ALL=C.UTF-8 MANPATH="$share/man" man -L C kalvoren 2>/dev/null | grep -q '^SYNOPSIS' ||
    fail "man kalvoren does not show the English page"

# The help's viewer module beside the program: the program itself needs no Qt PDF and no
# Qt Network, the module does, and the package depends on them through it.
program="$root/usr/lib/kalvoren/kalvoren"
module="$root/usr/lib/kalvoren/plugins/kalvoren-pdf-viewer.so"
[ -s "$module" ] || fail "usr/lib/kalvoren/plugins/kalvoren-pdf-viewer.so is missing"
needed() { LC_ALL=C readelf -d "$1" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' | tr '\n' ' '; }
! needed "$program" | grep -qE 'libQt6(Pdf|Network)' || fail "the program links Qt PDF: $(needed "$program")"
[ -s "$module" ] && { needed "$module" | grep -q 'libQt6PdfWidgets' || fail "the module does not link Qt PDF"; }
dpkg-deb -f "$deb" Depends | grep -q 'libqt6pdf6' || fail "the package does not depend on libqt6pdf6"

# The installed program loads its help viewer from root's folder only: no path of the build
# tree is in it.
! grep -aq "/stage/plugins/kalvoren-pdf-viewer.so" "$program" ||
    fail "the program names the build tree's viewer module"
dpkg-deb -f "$deb" Depends | grep -q 'libsodium23' || fail "the package does not depend on libsodium23"

# Install, set a code, remove, purge, in a folder of its own (dpkg --root, the maintainer
# scripts run outside a chroot with DPKG_ROOT): remove keeps the machine's code, purge
# leaves nothing under etc/kalvoren.
if [ "$(id -u)" -eq 0 ]; then
    target=$(mktemp -d)
    trap 'rm -rf "$root" "$target"' EXIT
    chmod 0755 "$target"
    mkdir -p -m 0755 "$target/etc" "$target/var/lib/dpkg/info" "$target/var/lib/dpkg/updates" \
        "$target/var/lib/dpkg/triggers"
    touch "$target/var/lib/dpkg/status" "$target/var/lib/dpkg/available"
    in_target() { dpkg --root="$target" --force-script-chrootless --force-depends "$@" >/dev/null 2>&1; }
    code_file=$(sed -n 's/^KALVOREN_ACCESS_CODE_FILE:FILEPATH=//p' "$cache")
    if ! in_target -i "$deb"; then
        fail "dpkg --root -i $deb"
    elif ! printf 'Purge-test-2026\nPurge-test-2026\n' |
        "$target/usr/bin/kalvoren-tool" access-code --file "$target$code_file" >/dev/null; then
        fail "kalvoren-tool access-code in the installed tree"
    else
        in_target -r kalvoren || fail "dpkg --root -r kalvoren"
        [ -f "$target$code_file" ] || fail "remove took the access code file"
        in_target -P kalvoren || fail "dpkg --root -P kalvoren"
        [ ! -e "$target$code_file" ] || fail "purge left $code_file"
        [ ! -e "$(dirname "$target$code_file")" ] || fail "purge left $(dirname "$code_file")"
        [ -z "$(find "$target" -mindepth 1 -not -path "$target/var*" -not -path "$target/etc")" ] ||
            fail "purge left files: $(find "$target" -mindepth 1 -not -path "$target/var*" | head -5)"
    fi
else
    echo "skipped: the purge check needs root (dpkg --root with files of root's)"
fi

# The programs of the package name the same version.
[ "$("$root/usr/bin/kalvoren-tool" --version)" = "kalvoren-tool $version" ] || fail "kalvoren-tool --version"
[ "$(env -u DISPLAY "$root/usr/lib/kalvoren/kalvoren" --version)" = "kalvoren $version" ] || fail "kalvoren --version"

if [ $failures -ne 0 ]; then
    echo "FAIL: $failures checks of the package"
    exit 1
fi
echo "PASS: $deb: lintian, AppStream, desktop entries, manual pages and versions"
