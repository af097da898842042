#!/bin/bash
# Runs inside an X server (bench/run.sh starts Xvfb): starts each PROGRAM in turn, RUNS rounds after
# one warm-up start each, through first_frame (each program reports the moment its first frame is
# drawn and its peak memory, then ends). Taking them in turn spreads any load of the machine over all
# of them. Prints one line "<ms> <KiB> <ms> <KiB> ...", a pair per program in the order given: the
# fastest start of each (the one least disturbed by other work) and the median peak memory.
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
minimum() { printf '%s\n' "$@" | sort -g | head -n 1; }
median() { printf '%s\n' "$@" | sort -g | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
line=()
for i in "${!programs[@]}"; do
    # shellcheck disable=SC2086
    line+=("$(minimum ${ms_of[$i]})" "$(median ${kib_of[$i]})")
    echo "start-up ms, $runs runs of $(basename "${programs[$i]}"): ${ms_of[$i]}" >&2
done
echo "${line[*]}"
