#!/bin/bash
# Runs inside an X server (bench/run.sh starts Xvfb): starts each PROGRAM in turn, RUNS rounds after
# one warm-up start each, through first_frame (each program reports the moment its first frame is
# drawn and its peak memory, then ends). A round starts every program once, one right after the
# other, so a slow spell of the machine falls on all of them alike. Prints one line: "<ms> <KiB>" per
# program in the order given (the median start and the median peak memory), then for each program
# after the first the median over the rounds of the first program's start divided by that program's
# start in the same round. That paired ratio is the figure to trust: the fastest start of each,
# taken on its own, moved from 1.19 to 1.50 between runs on this shared machine.
# Every start is limited to LIMIT seconds (default 60); a start that fails or runs out of time ends
# the script with the program's exit status and output.
#   startup.sh RUNS FIRST_FRAME PROGRAM...
set -euo pipefail
runs=$1 first_frame=$2
shift 2
programs=("$@")
limit=${LIMIT:-60}
declare -A ms_of kib_of
for program in "${programs[@]}"; do "$first_frame" "$limit" "$program" >/dev/null; done
for _ in $(seq "$runs"); do
    for i in "${!programs[@]}"; do
        read -r ms kib < <("$first_frame" "$limit" "${programs[$i]}" || echo "failed")
        [ "$ms" = failed ] && exit 1
        ms_of[$i]+="$ms " kib_of[$i]+="$kib "
    done
done
median() { printf '%s\n' "$@" | sort -g | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
# The first program's start over another's, round by round.
paired() {
    paste -d ' ' <(printf '%s\n' $1) <(printf '%s\n' $2) | awk '{ printf "%.4f\n", $1 / $2 }'
}
line=()
for i in "${!programs[@]}"; do
    # shellcheck disable=SC2086
    line+=("$(median ${ms_of[$i]})" "$(median ${kib_of[$i]})")
    echo "start-up ms, $runs runs of $(basename "${programs[$i]}"): ${ms_of[$i]}" >&2
done
for i in "${!programs[@]}"; do
    [ "$i" = 0 ] && continue
    # shellcheck disable=SC2046
    line+=("$(median $(paired "${ms_of[0]}" "${ms_of[$i]}"))")
done
echo "${line[*]}"
