#!/bin/sh
# No window knows another: a file of src/ui includes no other window's header. Only Windows (which
# wires the windows together) and main.cpp may. Prints each offending include and fails.
# window_includes.sh SRC_UI_DIR
set -eu
dir=$1
status=0
for file in "$dir"/*.cpp "$dir"/*.h; do
    name=$(basename "$file")
    own=${name%.*}.h
    case $name in Windows.cpp | Windows.h | main.cpp) continue ;; esac
    # Every "ui/X.h" this file includes, other than its own header.
    for header in $(sed -n 's|^[[:space:]]*#[[:space:]]*include[[:space:]]*"ui/\([^"]*\)".*|\1|p' "$file"); do
        if [ "$header" != "$own" ]; then
            echo "$name includes ui/$header: a window reaches another window only through Windows" >&2
            status=1
        fi
    done
done
[ -f "$dir/MainWindow.h" ] || { echo "no windows found in $dir" >&2; exit 1; }
exit $status
