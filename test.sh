#!/bin/bash
# Sets up what is missing (Debian packages), builds everything in build/ and runs every test.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$root/.ci/setup"

orvik_ensure_packages
orvik_configure "$root"
cmake --build "$root/build" --parallel "$(orvik_jobs)"

# Windows are tested without a display.
export QT_QPA_PLATFORM=offscreen
cd "$root/build"
ctest --output-on-failure
