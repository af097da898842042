#!/bin/bash
# The installed program: `cmake --install` into a staging folder puts the program (stripped), the
# starter, the menu entry, the icon, the shipped data and the copyright file in place; the starter
# prepares the working folder on first start (never over the user's own files) and starts the
# program there; at a later start a help shipped before is replaced by the current one, and a help
# the user edited is kept.
#   install_test.sh BUILD_DIR
set -euo pipefail
build=$1
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT

# Installed as its one component, so that the list cmake keeps of a user's own install
# (build/install_manifest.txt, which may even be root's) is left as it is.
DESTDIR="$stage" cmake --install "$build" --prefix /usr --component Unspecified >/dev/null
for file in usr/bin/orvik usr/libexec/orvik/orvik usr/libexec/orvik/liborvik_print.so usr/share/applications/orvik.desktop \
            usr/share/icons/hicolor/scalable/apps/orvik.svg usr/share/orvik/orvik.ini \
            usr/share/orvik/sample.orv usr/share/orvik/orvik.hlp usr/share/orvik/zengin-code.txt \
            usr/share/orvik/zengin-code.LICENSE.txt usr/share/orvik/holidays.txt \
            usr/share/orvik/holidays.LICENSE.txt usr/share/orvik/orvik.hlp.shipped \
            usr/libexec/orvik/orvik-prepare usr/share/doc/orvik/copyright; do
    [ -f "$stage/$file" ] || { echo "missing after install: $file"; exit 1; }
done
file "$stage/usr/libexec/orvik/orvik" | grep -q ', stripped' || { echo "installed program not stripped"; exit 1; }
file "$stage/usr/libexec/orvik/liborvik_print.so" | grep -q ', stripped' || { echo "installed print library not stripped"; exit 1; }
# Printing is loaded beside the program when first needed: the program itself does not load Qt's
# print support at start, and the print library finds everything it needs on the system.
# (Each tool's whole output is read first: grep -q would end the pipe early under pipefail.)
needed=$(readelf -d "$stage/usr/libexec/orvik/orvik")
if grep -q 'NEEDED.*\(PrintSupport\|orvik_print\)' <<<"$needed"; then
    echo "the installed program loads printing at start"; exit 1
fi
offered=$(readelf --dyn-syms "$stage/usr/libexec/orvik/liborvik_print.so")
grep -qw orvik_make_print_side <<<"$offered" ||
    { echo "the installed print library does not offer orvik_make_print_side"; exit 1; }
found=$(ldd "$stage/usr/libexec/orvik/liborvik_print.so")
if grep -q 'not found' <<<"$found"; then
    echo "the installed print library misses a library:"; echo "$found"; exit 1
fi
grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' \
    "$stage/usr/share/doc/orvik/copyright" || { echo "copyright file not in the machine-readable format"; exit 1; }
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

# Later starts: the help in the working folder against a shipped folder whose help changed since
# the last release (old -> new, both hashes listed). Each case: what the working folder holds
# before, what orvik.hlp and orvik.hlp.new must hold after ("-": absent).
prepare="$stage/usr/libexec/orvik/orvik-prepare"
shipped="$stage/shipped"
mkdir -p "$shipped"
cp "$stage/usr/share/orvik/orvik.ini" "$stage/usr/share/orvik/sample.orv" "$shipped/"
printf '<p>old help</p>\n' > "$stage/old.hlp"
printf '<p>new help</p>\n' > "$shipped/orvik.hlp"
printf '<p>old help, with my notes</p>\n' > "$stage/edited.hlp"
{ echo '# test list'; for help in "$stage/old.hlp" "$shipped/orvik.hlp"; do
    echo "$(sha256sum < "$help" | cut -d ' ' -f 1) test"; done; } > "$shipped/orvik.hlp.shipped"
#   case          orvik.hlp before   orvik.hlp.new before  orvik.hlp after  orvik.hlp.new after
cases='
    old-shipped   old                -                     new              -
    current       new                -                     new              -
    missing       -                  -                     new              -
    edited        edited             -                     edited           new
    edited-stale  edited             old                   edited           new
    edited-own    edited             edited                edited           edited
    link          link               -                     link             new
'
content() { # the file named by a word of the table
    case $1 in old) cat "$stage/old.hlp" ;; new) cat "$shipped/orvik.hlp" ;; edited) cat "$stage/edited.hlp" ;; esac
}
put() { # put WORD PATH
    case $1 in -) ;; link) ln -s "$stage/old.hlp" "$2" ;; *) content "$1" > "$2" ;; esac
}
holds() { # holds WORD PATH
    case $1 in
    -) [ ! -e "$2" ] && [ ! -L "$2" ] ;;
    link) [ -L "$2" ] && [ "$(readlink "$2")" = "$stage/old.hlp" ] ;;
    *) [ -f "$2" ] && [ ! -L "$2" ] && cmp -s "$2" <(content "$1") ;;
    esac
}
while read -r name help new help_after new_after; do
    [ -n "$name" ] || continue
    work="$stage/cases/$name"
    mkdir -p "$work"
    printf 'mine\r\n' > "$work/orvik.ini"
    put "$help" "$work/orvik.hlp"
    put "$new" "$work/orvik.hlp.new"
    "$prepare" "$shipped" "$work"
    holds "$help_after" "$work/orvik.hlp" || { echo "$name: orvik.hlp is not $help_after"; exit 1; }
    holds "$new_after" "$work/orvik.hlp.new" || { echo "$name: orvik.hlp.new is not $new_after"; exit 1; }
    [ "$(cat "$work/orvik.ini")" = $'mine\r' ] || { echo "$name: the user's orvik.ini was overwritten"; exit 1; }
    cmp -s "$work/sample.orv" "$shipped/sample.orv" || { echo "$name: sample.orv not copied"; exit 1; }
    leftovers=$(find "$work" -name '.orvik-prepare.*')
    [ -z "$leftovers" ] || { echo "$name: temporary files left: $leftovers"; exit 1; }
done <<< "$cases"
echo "install test passed"
