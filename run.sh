#!/bin/bash
# Sets up what is missing, builds the program and starts it in the working folder:
# the first argument, else $ORVIK_HOME, else ~/orvik. On first start the shipped settings file,
# sample payees and help are copied there, and a help shipped before is replaced by the current
# one; files the user made or edited are never overwritten (packaging/orvik-prepare).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$root/.ci/setup"

orvik_ensure_packages
orvik_configure "$root"
cmake --build "$root/build" --parallel "$(orvik_jobs)" --target orvik

work=${1:-${ORVIK_HOME:-$HOME/orvik}}
"$root/packaging/orvik-prepare" "$root/data" "$work"

# The program reads orvik.ini from, and writes its records to, the current folder.
cd "$work"
exec "$root/build/src/orvik"
