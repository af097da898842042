#!/bin/bash
# The installed program: `cmake --install` into a staging folder puts the program, the starter, the
# menu entry, the icon and the shipped data in place; the starter prepares the working folder on
# first start (never over the user's own files) and starts the program there.
#   install_test.sh BUILD_DIR
set -euo pipefail
build=$1
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT

DESTDIR="$stage" cmake --install "$build" --prefix /usr >/dev/null
for file in usr/bin/orvik usr/libexec/orvik/orvik usr/share/applications/orvik.desktop \
            usr/share/icons/hicolor/scalable/apps/orvik.svg usr/share/orvik/orvik.ini \
            usr/share/orvik/sample.orv usr/share/orvik/orvik.hlp usr/share/orvik/zengin-code.txt \
            usr/share/orvik/zengin-code.LICENSE.txt usr/share/orvik/holidays.txt \
            usr/share/orvik/holidays.LICENSE.txt; do
    [ -f "$stage/$file" ] || { echo "missing after install: $file"; exit 1; }
done
grep -qx 'Exec=orvik' "$stage/usr/share/applications/orvik.desktop" || { echo "menu entry does not run orvik"; exit 1; }
grep -q '^Name\[ja\]=' "$stage/usr/share/applications/orvik.desktop" || { echo "menu entry has no Japanese name"; exit 1; }
cmp -s "$stage/usr/share/orvik/orvik.ini" "$(dirname "$0")/../../data/orvik.ini" || { echo "shipped orvik.ini differs"; exit 1; }

# The Zengin export reads the codes from share/orvik, two folders up from the program.
cmp -s "$stage/usr/libexec/orvik/../../share/orvik/zengin-code.txt" "$(dirname "$0")/../../data/zengin-code.txt" ||
    { echo "shipped zengin-code.txt differs"; exit 1; }
cmp -s "$stage/usr/libexec/orvik/../../share/orvik/holidays.txt" "$(dirname "$0")/../../data/holidays.txt" ||
    { echo "shipped holidays.txt differs"; exit 1; }

# First start: the working folder is made and filled; the user's own orvik.ini is kept.
home="$stage/home"
mkdir -p "$home/orvik"
printf 'mine\r\n' > "$home/orvik/orvik.ini"
export XDG_RUNTIME_DIR="$stage/runtime"
mkdir -p -m 700 "$XDG_RUNTIME_DIR"
status=0
HOME="$home" QT_QPA_PLATFORM=offscreen timeout 5 "$stage/usr/bin/orvik" >/dev/null 2>&1 || status=$?
# The program runs until it is closed: the timeout ends it (124).
[ "$status" = 124 ] || { echo "the installed program ended by itself with status $status"; exit 1; }
[ "$(cat "$home/orvik/orvik.ini")" = $'mine\r' ] || { echo "the user's orvik.ini was overwritten"; exit 1; }
cmp -s "$home/orvik/sample.orv" "$stage/usr/share/orvik/sample.orv" || { echo "sample.orv not copied"; exit 1; }
cmp -s "$home/orvik/orvik.hlp" "$stage/usr/share/orvik/orvik.hlp" || { echo "orvik.hlp not copied"; exit 1; }
echo "install test passed"
