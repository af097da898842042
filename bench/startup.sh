#!/bin/bash
# Runs inside an X server (bench/run.sh starts Xvfb): starts PROGRAM and YARDSTICK in turn, RUNS
# times each after one warm-up start each, through first_frame (each program reports the moment its
# first frame is drawn and its peak memory, then ends). Taking them in turn spreads any load of the
# machine over both. Prints "<program ms> <program KiB> <yardstick ms> <yardstick KiB>": the fastest
# start of each (the one least disturbed by other work) and the median peak memory.
# Every start is limited to LIMIT seconds (default 60); a start that fails or runs out of time ends
# the script with the program's exit status and output.
#   startup.sh RUNS FIRST_FRAME PROGRAM YARDSTICK
set -euo pipefail
runs=$1 first_frame=$2 program=$3 yardstick=$4
limit=${LIMIT:-60}
program_ms=() program_kib=() yard_ms=() yard_kib=()
"$first_frame" "$limit" "$program" >/dev/null
"$first_frame" "$limit" "$yardstick" >/dev/null
for _ in $(seq "$runs"); do
    read -r ms kib < <("$first_frame" "$limit" "$program" || echo "failed")
    [ "$ms" = failed ] && exit 1
    program_ms+=("$ms") program_kib+=("$kib")
    read -r ms kib < <("$first_frame" "$limit" "$yardstick" || echo "failed")
    [ "$ms" = failed ] && exit 1
    yard_ms+=("$ms") yard_kib+=("$kib")
done
minimum() { printf '%s\n' "$@" | sort -g | head -n 1; }
median() { printf '%s\n' "$@" | sort -g | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
echo "$(minimum "${program_ms[@]}") $(median "${program_kib[@]}") $(minimum "${yard_ms[@]}") $(median "${yard_kib[@]}")"
echo "start-up ms, $runs runs each: program ${program_ms[*]}; yardstick ${yard_ms[*]}" >&2
