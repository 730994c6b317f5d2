#!/usr/bin/env bash
# How long the program takes to show its first window, beside a bare Qt Widgets tray program built the
# same way (bench/bare_tray_app: a QApplication and a tray icon, or its small window where there is no
# tray): on a private Xvfb display, with private HOME and XDG folders (onboarding done, the desktop
# pictures already written by an unmeasured first start), each pair starts the bare program and the
# program one after the other (in turn first), and stops each as soon as its first window maps on
# the display: the time from its start to then, and the CPU time all its threads used until then (on
# a busy machine the steadier of the two). Prints each pair's times and ratios, then the medians.
# Goal: at most 1.5x the bare program.
# Usage: bench/start_beside_bare_app.sh [pairs] [display number]   (9 pairs on :97 by default)
# PLENTHORN=path and BARE=path override the executables (build/release/src/plenthorn and
# build/release/bench/bare_tray_app by default: scripts/bench builds both).
set -euo pipefail
cd "$(dirname "$0")/.."
pairs="${1:-9}"
display=":${2:-97}"
program="${PLENTHORN:-build/release/src/plenthorn}"
bare="${BARE:-build/release/bench/bare_tray_app}"
for p in "$program" "$bare"; do
    [ -x "$p" ] || { echo "no executable at $p (build the release preset with its benchmarks first)" >&2; exit 1; }
done
for tool in Xvfb xev; do
    command -v "$tool" >/dev/null || { echo "$tool is needed" >&2; exit 1; }
done

scratch="$(mktemp -d /tmp/plenthorn-start.XXXXXX)"
chmod 700 "$scratch"
mkdir -m 700 -p "$scratch"/{home,config/Plenthorn,data,cache,run}
printf '[General]\nHasLaunchedBefore=true\nOnboardingPending=false\n' >"$scratch/config/Plenthorn/Plenthorn.conf"

source bench/xvfb_session.sh
start_xvfb

# Every window mapped on the display, as a time stamp in µs, as soon as the server reports it; the
# program measured (its pid in $running) is stopped there, so that its CPU time can be read.
maps="$scratch/maps"
running="$scratch/running"
: >"$maps"
: >"$running"
DISPLAY="$display" stdbuf -oL xev -root -event substructure 2>/dev/null | while IFS= read -r line; do
    [[ "$line" == MapNotify* ]] || continue
    now=${EPOCHREALTIME/./}
    pid=$(<"$running")
    [ -z "$pid" ] || kill -STOP "$pid" 2>/dev/null || true
    echo "$now" >>"$maps"
done &
pids+=($!)
sleep 0.5

# Starts $1, waits for the first window it maps, ends it; prints the ms from the start to the map
# and the ms of CPU that its threads used until then.
first_window_ms() {
    local before start pid
    before=$(wc -l <"$maps")
    : >"$running"
    start=${EPOCHREALTIME/./}
    env -i PATH="$PATH" DISPLAY="$display" HOME="$scratch/home" XDG_CONFIG_HOME="$scratch/config" \
        XDG_DATA_HOME="$scratch/data" XDG_CACHE_HOME="$scratch/cache" XDG_RUNTIME_DIR="$scratch/run" \
        "$1" >>"$scratch/out.log" 2>&1 &
    pid=$!
    echo "$pid" >"$running"
    until [ "$(wc -l <"$maps")" -gt "$before" ]; do
        kill -0 "$pid" 2>/dev/null || { echo "$1 ended:" >&2; cat "$scratch/out.log" >&2; exit 1; }
        sleep 0.01
    done
    local mapped cpu_ns
    mapped=$(sed -n "$((before + 1))p" "$maps")
    # The first field of each thread's schedstat: its time on a CPU in ns.
    cpu_ns=$(cat /proc/"$pid"/task/*/schedstat 2>/dev/null | awk '{ s += $1 } END { print s + 0 }')
    : >"$running"
    kill "$pid"
    kill -CONT "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    echo "$(((mapped - start) / 1000)) $((cpu_ns / 1000000))"
}

first_window_ms "$program" >/dev/null # writes the desktop pictures, as any later start finds them
pairs_file="$scratch/pairs"
for ((i = 1; i <= pairs; ++i)); do
    if ((i % 2)); then
        b=$(first_window_ms "$bare")
        p=$(first_window_ms "$program")
    else
        p=$(first_window_ms "$program")
        b=$(first_window_ms "$bare")
    fi
    echo "$b $p" >>"$pairs_file"
    awk -v i="$i" '{ printf "pair %d: bare %d ms (CPU %d ms), program %d ms (CPU %d ms): %.2fx, CPU %.2fx\n",
                     i, $1, $2, $3, $4, $3 / $1, $4 / $2 }' <<<"$b $p"
done
median() { sort -n | awk '{ r[NR] = $1 } END { print NR % 2 ? r[(NR + 1) / 2] : (r[NR / 2] + r[NR / 2 + 1]) / 2 }'; }
wall=$(awk '{ print $3 / $1 }' "$pairs_file" | median)
cpu=$(awk '{ print $4 / $2 }' "$pairs_file" | median)
awk -v w="$wall" -v c="$cpu" -v n="$pairs" 'BEGIN {
    printf "first window, program / bare tray program over %d pairs (medians of the pairs'"'"' ratios):\n", n
    printf "  time from the start %.2fx, CPU time until then %.2fx (goal at most 1.5x: %s)\n", w, c,
           w <= 1.5 ? "met" : "NOT met"
}'
