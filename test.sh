#!/bin/bash
# Sets up what is missing (Debian packages), builds everything in build/ and runs every test,
# the replays of the fuzz corpora (fuzz/corpus/) among them.
# In CI (CI=true), or with ORVIK_SANITIZE_TESTS=1, every test also runs in build-asan/ under
# AddressSanitizer (with leak checks) and UndefinedBehaviorSanitizer. In CI, or when
# ORVIK_FUZZ_SECONDS is set, the libFuzzer targets then run for that long each (default 60 in CI;
# 0 skips them).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$root/.ci/setup"
ORVIK_PACKAGES+=(clang-format)
# The queue tests start their own CUPS scheduler (cupsd, lpadmin, the CUPS filters); the system's
# CUPS service is left alone.
ORVIK_PACKAGES+=(cups printer-driver-cups-pdf)
fuzz=0
if [ "${CI:-}" = true ] || [ -n "${ORVIK_FUZZ_SECONDS:-}" ]; then
    [ "${ORVIK_FUZZ_SECONDS:-60}" != 0 ] && fuzz=1
fi
# clang and its runtimes build the libFuzzer targets.
if [ $fuzz = 1 ]; then ORVIK_PACKAGES+=(clang libclang-rt-14-dev); fi

orvik_ensure_packages

# The tree follows .clang-format; an unformatted file fails the run before anything is built.
echo "== format"
# (bench/build*, where bench/run.sh builds, holds generated sources.)
find "$root/src" "$root/tests" "$root/bench" "$root/fuzz" -path "$root/bench/build*" -prune -o \
    \( -name '*.cpp' -o -name '*.h' \) -print | xargs clang-format --dry-run --Werror
orvik_configure "$root"
cmake --build "$root/build" --parallel "$(orvik_jobs)"

# Windows are tested without a display.
export QT_QPA_PLATFORM=offscreen

echo "== tests"
(cd "$root/build" && ctest --output-on-failure --parallel "$(orvik_jobs)")

if [ "${CI:-}" = true ] || [ "${ORVIK_SANITIZE_TESTS:-0}" = 1 ]; then
    if [ ! -f "$root/build-asan/CMakeCache.txt" ]; then
        cmake -S "$root" -B "$root/build-asan" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVIK_SANITIZE=ON
    fi
    cmake --build "$root/build-asan" --parallel "$(orvik_jobs)"
    echo "== tests under AddressSanitizer and UndefinedBehaviorSanitizer"
    (cd "$root/build-asan" &&
        ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
        ctest --output-on-failure --parallel "$(orvik_jobs)")
fi

if [ $fuzz = 1 ]; then
    echo "== fuzzing"
    "$root/.ci/fuzz"
fi
