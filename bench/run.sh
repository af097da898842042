#!/bin/bash
# Builds the benchmarks in Release and prints one table of figures, each beside its yardstick.
#   bench/run.sh            (RUNS=7 by default; set RUNS to change; the start-up lines start each
#                            program STARTUP_RUNS times, 21 by default, in rounds, and give the
#                            median times and the median of the round-by-round ratios)
# What each line measures, its yardstick, and the figures of earlier runs: docs/benchmarks.md.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bench="$root/bench"
build="$bench/build"
runs=${RUNS:-7}
startup_runs=${STARTUP_RUNS:-21}
source "$root/.ci/setup"
ORVIK_PACKAGES+=(python3)
orvik_ensure_packages

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Runs one step with a time limit (seconds) and prints its output. A step that fails or runs out of
# time ends the benchmark with its exit status and its output (its errors have gone to stderr).
limited() {
    local seconds=$1 status=0 out
    shift
    out=$(mktemp -p "$work")
    timeout -k 5 "$seconds" "$@" >"$out" || status=$?
    if [ $status -ne 0 ]; then
        if [ $status -eq 124 ] || [ $status -eq 137 ]; then
            echo "bench: no result within ${seconds}s from: $*" >&2
        else
            echo "bench: exit status $status from: $*" >&2
        fi
        echo "bench: its output:" >&2
        cat "$out" >&2
        return $status
    fi
    cat "$out"
}

limited 1800 cmake -S "$bench" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
limited 1800 cmake --build "$build" --parallel "$(orvik_jobs)" >/dev/null

cp "$root/data/orvik.ini" "$root/data/sample.orv" "$work/"
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -p -m 700 "$XDG_RUNTIME_DIR"

# 1. Start-up to the main window's first frame, and peak memory, against a bare Qt 6 window, against
#    the same window showing one line of Japanese text, and against the main window's Qt controls
#    alone: each reports the moment its first frame is drawn, and they are started in turn on one X
#    server.
startup=$(cd "$work" && limited 1200 xvfb-run -a -s "-screen 0 1280x1024x24" \
    "$bench/startup.sh" "$startup_runs" "$build/first_frame" "$build/orvik/src/orvik" "$build/bare_window" \
    "$build/bare_text_window" "$build/bare_controls_window")
read -r orvik_ms orvik_kib bare_ms bare_kib text_ms text_kib controls_ms controls_kib \
    bare_ratio text_ratio controls_ratio <<<"$startup"

# 2. Opening a 100,000-line recipient master file, against Python's csv module and iconv.
big="$work/big.orv"
open_ms=$(limited 300 "$build/bench_open" "$big" 100000 "$runs")
py_ms=$(limited 300 python3 - "$big" "$runs" <<'PY'
import csv, sys, time, statistics
path, runs = sys.argv[1], int(sys.argv[2])
times = []
for _ in range(runs):
    start = time.perf_counter()
    with open(path, encoding="cp932", newline="") as f:
        rows = [row[:7] for row in csv.reader(f)]
    times.append((time.perf_counter() - start) * 1000)
assert len(rows) == 100000, len(rows)
print(f"{statistics.median(times):.2f}")
PY
)
iconv_ms=$(limited 300 bash -c 'for _ in $(seq "$2"); do
    s=$(date +%s%N); iconv -f CP932 -t UTF-8 "$1" >/dev/null; e=$(date +%s%N)
    echo $(( (e - s) / 1000 ))
done' iconv_runs "$big" "$runs" | sort -n | awk '{a[NR]=$1} END {printf "%.2f\n", a[int((NR+1)/2)] / 1000}')

# 3. A 100-transfer print run (17 pages) to PDF, against plain QPainter text drawing.
printed=$(QT_QPA_PLATFORM=offscreen limited 600 "$build/bench_print" "$root/data" "$work" "$runs")
read -r print_ms plain_ms <<<"$printed"

# 4. The print preview of the same request, from asking for it until its first page is painted,
#    against the print run of step 3.
preview_ms=$(QT_QPA_PLATFORM=offscreen limited 600 "$build/bench_preview" "$root/data" "$work" "$runs")

# 5. The Zengin export of the same 100 transfers (request, checks, records, file written), against
#    the print run of step 3.
zengin_ms=$(limited 300 "$build/bench_zengin" "$root/data" "$work" "$runs")

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "-" }'; }
printf '%-46s %12s %12s %8s\n' "measure ($runs runs; start-up: $startup_runs rounds)" "orvik" "yardstick" "ratio"
# Start-up: the median times, and the median of the round-by-round ratios (bench/startup.sh).
printf '%-46s %12s %12s %8.2f\n' "start-up to first frame (ms) vs bare Qt" "$orvik_ms" "$bare_ms" "$bare_ratio"
printf '%-46s %12s %12s %8s\n' "peak memory at start (KiB) vs bare Qt" "$orvik_kib" "$bare_kib" "$(ratio "$orvik_kib" "$bare_kib")"
printf '%-46s %12s %12s %8.2f\n' "start-up (ms) vs bare Qt with Japanese text" "$orvik_ms" "$text_ms" "$text_ratio"
printf '%-46s %12s %12s %8s\n' "peak memory (KiB) vs bare Qt with Japanese" "$orvik_kib" "$text_kib" "$(ratio "$orvik_kib" "$text_kib")"
printf '%-46s %12s %12s %8.2f\n' "start-up (ms) vs its Qt controls alone" "$orvik_ms" "$controls_ms" "$controls_ratio"
printf '%-46s %12s %12s %8s\n' "peak memory (KiB) vs its Qt controls alone" "$orvik_kib" "$controls_kib" "$(ratio "$orvik_kib" "$controls_kib")"
printf '%-46s %12s %12s %8s\n' "open 100,000-line .orv (ms) vs Python csv" "$open_ms" "$py_ms" "$(ratio "$open_ms" "$py_ms")"
printf '%-46s %12s %12s %8s\n' "open 100,000-line .orv (ms) vs iconv" "$open_ms" "$iconv_ms" "$(ratio "$open_ms" "$iconv_ms")"
printf '%-46s %12s %12s %8s\n' "100-transfer print run to PDF (ms) vs QPainter" "$print_ms" "$plain_ms" "$(ratio "$print_ms" "$plain_ms")"
printf '%-46s %12s %12s %8s\n' "print preview, first page (ms) vs print run" "$preview_ms" "$print_ms" "$(ratio "$preview_ms" "$print_ms")"
printf '%-46s %12s %12s %8s\n' "Zengin export, 100 transfers (ms) vs print run" "$zengin_ms" "$print_ms" "$(ratio "$zengin_ms" "$print_ms")"

# 5b. The bank and branch picker's searches over the whole code data set (aim: under 10 ms each).
echo
limited 300 "$build/bench_picker" "$root/data" 1

# 6. Each reader at its worst, in a child process each: a 100 MB file refused, a file just within
#    every bound read; the child doing nothing is the yardstick for time and memory.
echo
limited 300 "$build/bench_readers" "$work" "$runs"
