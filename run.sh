#!/bin/bash
# Sets up what is missing, builds the program and starts it in the working folder:
# the first argument, else $ORVIK_HOME, else ~/orvik. On first start the shipped settings file,
# sample payees and help are copied there; files the user already has are never overwritten.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$root/.ci/setup"

orvik_ensure_packages
orvik_configure "$root"
cmake --build "$root/build" --parallel "$(orvik_jobs)" --target orvik

work=${1:-${ORVIK_HOME:-$HOME/orvik}}
mkdir -p "$work"
for file in orvik.ini sample.orv orvik.hlp; do
    if [ -f "$root/data/$file" ] && [ ! -e "$work/$file" ]; then
        cp "$root/data/$file" "$work/$file"
    fi
done

# The program reads orvik.ini from, and writes its records to, the current folder.
cd "$work"
exec "$root/build/src/orvik"
