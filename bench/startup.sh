#!/bin/bash
# Runs inside an X server (bench/run.sh starts Xvfb): starts PROGRAM RUNS times, waits until its
# window with WM_CLASS CLASS is visible, and prints "<median ms to window> <median peak KiB>".
#   startup.sh CLASS RUNS PROGRAM
set -euo pipefail
class=$1 runs=$2 program=$3
times=() mems=()
for _ in $(seq "$runs"); do
    memfile=$(mktemp)
    start=$(date +%s%N)
    /usr/bin/time -f '%M' -o "$memfile" "$program" >/dev/null 2>&1 &
    timer=$!
    until xdotool search --onlyvisible --class "^${class}\$" >/dev/null 2>&1; do sleep 0.002; done
    shown=$(date +%s%N)
    sleep 0.3   # let it settle: the peak memory counts what the shown window holds
    pkill -TERM -P "$timer" || true
    wait "$timer" 2>/dev/null || true
    times+=($(( (shown - start) / 1000 )))
    mems+=("$(grep -E '^[0-9]+$' "$memfile" | tail -n 1)")
    rm -f "$memfile"
done
median() { printf '%s\n' "$@" | sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
t=$(median "${times[@]}")
m=$(median "${mems[@]}")
printf '%s.%03d %s\n' $((t / 1000)) $((t % 1000)) "$m"
