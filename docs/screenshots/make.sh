#!/bin/bash
# Makes the README's two pictures from the running program (by hand, not part of CI):
#   docs/images/main-window.png   the main window with four transfers in its list
#   docs/images/printed-form.png  page 1 of that request as the program prints it: printed through
#                                 its own print dialog to a PDF file, rendered with pdftoppm
# The program (build/src/orvik) runs in a scratch working folder with the shipped orvik.ini,
# sample.orv and orvik.hlp, on an X server of its own (Xvfb, with openbox for the window frames),
# driven by xdotool the way a clerk works: open the sample payees, set the 実行日, add four
# transfers through 振込先追加, print to a PDF file, save the record, quit. Nothing of the user's
# ~/orvik, printers or settings is touched: HOME is the scratch folder and CUPS is pointed at a
# socket that does not exist, so the print dialog offers its PDF file entry.
#   docs/screenshots/make.sh
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
source "$root/.ci/setup"
ORVIK_PACKAGES+=(xdotool imagemagick openbox pngquant)
orvik_ensure_packages
orvik_configure "$root"
cmake --build "$root/build" --parallel "$(orvik_jobs)" --target orvik

images="$root/docs/images"
mkdir -p "$images"
scratch=$(mktemp -d)
work="$scratch/orvik"
mkdir -p "$work" "$scratch/home" "$scratch/runtime"
chmod 700 "$scratch/runtime"
cp "$root/data/orvik.ini" "$root/data/sample.orv" "$root/data/orvik.hlp" "$work/"

pids=()
finish() {
    local status=$?
    local pid
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
        pid=${pids[i]}
        kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null || :
    done
    if [ $status -eq 0 ]; then
        rm -rf "$scratch"
    else
        echo "screenshots: failed; the scratch folder (with screen.png, the screen at the failure) is $scratch" >&2
    fi
}
trap finish EXIT

# An X server of our own on a free display, and a window manager for the frames and Alt+F4.
exec {displayfd}>"$scratch/display"
Xvfb -displayfd "$displayfd" -screen 0 1366x768x24 -nolisten tcp >"$scratch/xvfb.log" 2>&1 &
pids+=($!)
exec {displayfd}>&-
for _ in $(seq 100); do [ -s "$scratch/display" ] && break; sleep 0.1; done
[ -s "$scratch/display" ] || { echo "screenshots: Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(head -n 1 "$scratch/display")"
export HOME="$scratch/home" XDG_RUNTIME_DIR="$scratch/runtime" CUPS_SERVER="$scratch/no-cups.sock"
unset XDG_CONFIG_HOME XDG_CACHE_HOME XDG_DATA_HOME QT_QPA_PLATFORM
openbox >"$scratch/openbox.log" 2>&1 &
pids+=($!)
sleep 1

fail() {
    import -window root "$scratch/screen.png" 2>/dev/null || :
    echo "screenshots: $*" >&2
    exit 1
}
# The id of the visible window whose title is exactly $1, once it shows (10 s at most).
wait_window() {
    local id
    for _ in $(seq 100); do
        id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1) || :
        if [ -n "$id" ]; then
            sleep 0.4  # let it draw and take the focus
            echo "$id"
            return 0
        fi
        sleep 0.1
    done
    fail "no window \"$1\""
}
wait_gone() {
    for _ in $(seq 100); do
        xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1 || return 0
        sleep 0.1
    done
    fail "the window \"$1\" stayed open"
}
keys() {
    xdotool key --delay 60 "$@"
    sleep 0.3
}
type_text() {
    xdotool type --delay 60 "$1"
    sleep 0.3
}
# The window's frame (the window manager's title bar and borders with it) as WxH+X+Y.
frame_geometry() {
    local x y w h left right top bottom
    x=$(xwininfo -id "$1" | sed -n 's/^ *Absolute upper-left X: *//p')
    y=$(xwininfo -id "$1" | sed -n 's/^ *Absolute upper-left Y: *//p')
    w=$(xwininfo -id "$1" | sed -n 's/^ *Width: *//p')
    h=$(xwininfo -id "$1" | sed -n 's/^ *Height: *//p')
    read -r left right top bottom < <(xprop -id "$1" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
    echo "$((w + left + right))x$((h + top + bottom))+$((x - left))+$((y - top))"
}

# The 実行日: the first bank business day three days or more after today (no Saturday, Sunday,
# national holiday or 12/31 to 1/3), so printing asks nothing about it.
execution=$(date -d '+3 days' +%Y%m%d)
while [ "$(date -d "$execution" +%u)" -ge 6 ] || grep -q "^$execution" "$root/data/holidays.txt" ||
    [[ ${execution:4:4} == 1231 || ${execution:4:4} == 010[123] ]]; do
    execution=$(date -d "$execution +1 day" +%Y%m%d)
done

(cd "$work" && exec "$root/build/src/orvik") >"$scratch/orvik.log" 2>&1 &
orvik=$!
pids+=($orvik)
main=$(wait_window 'ヌベラ Ver1.01    \(C\) 2026 Orvik Project')

# ファイル → 開く: the sample payees.
keys ctrl+o
wait_window '開く' >/dev/null
type_text sample.orv
keys Return
wait_gone '開く'

# 依頼日 stays today; the 実行日 is typed into its picker (year, month and day in turn); Tab then
# leaves it for the 振込先追加 button.
keys Tab
type_text "$execution"
keys Tab

# 振込先追加 (Enter), then per payee: double-click its row, type the amount, Enter works out the
# fee, Enter again adds the transfer.
keys Return
master=$(wait_window '振込先マスター')
for entry in "1 150000" "3 86400" "4 25000" "8 324500"; do
    read -r row amount <<<"$entry"
    # The grid starts 8 pixels in; the title row and each payee row are 22 pixels high.
    xdotool mousemove --window "$master" 100 $((8 + 22 * row + 11)) click --repeat 2 --delay 80 1
    wait_window '振込先追加' >/dev/null
    type_text "$amount"
    keys Return
    keys Return
    wait_gone '振込先追加'
done
keys alt+F4
wait_gone '振込先マスター'

# The main window, active, with the pointer out of the way (no hover, no hint).
xdotool windowactivate --sync "$main"
xdotool mousemove 0 0
sleep 1.5
import -window root "$scratch/screen.png"
convert "$scratch/screen.png" -crop "$(frame_geometry "$main")" +repage "$scratch/main-window.png"

# ファイル → 印刷: with no printer the program says so first, then Qt's print dialog offers its
# PDF file entry; the output file name is typed into 出力ファイル名 (Alt+F) and 印刷 pressed.
keys ctrl+p
wait_window '情報' >/dev/null
keys Return
wait_window '印刷' >/dev/null
keys alt+f ctrl+a
type_text "$work/form.pdf"
keys Return
wait_gone '印刷'
# 今回印刷したデータを保存しますか？ → はい: the record yymmdd.csv of the 依頼日.
wait_window '情報' >/dev/null
keys Return
wait_gone '情報'
record="$work/$(date +%y%m%d).csv"
[ -s "$work/form.pdf" ] || fail "no PDF file was printed"
[ -s "$record" ] || fail "no record $record was saved"

# ファイル → 終了 → はい.
keys ctrl+x
wait_window '警告' >/dev/null
keys Return
for _ in $(seq 50); do kill -0 "$orvik" 2>/dev/null || break; sleep 0.1; done
kill -0 "$orvik" 2>/dev/null && fail "the program did not end"

# Page 1 of the printed PDF, cropped to the printed text with a margin of paper around it and a thin
# edge, so it reads as a sheet.
pdftoppm -f 1 -l 1 -r 80 -gray -png "$work/form.pdf" "$scratch/page"
convert "$scratch"/page-1.png -trim -bordercolor white -border 24 -bordercolor '#b0b0b0' -border 1 \
    +repage "$scratch/printed-form.png"

for name in main-window printed-form; do
    pngquant --force --quality 70-95 --strip --output "$images/$name.png" "$scratch/$name.png"
    echo "$images/$name.png: $(identify -format '%wx%h' "$images/$name.png"), $(stat -c %s "$images/$name.png") bytes"
done
