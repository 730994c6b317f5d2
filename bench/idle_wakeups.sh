#!/usr/bin/env bash
# How often the whole program wakes up when nothing happens: starts it on a private Xvfb display with
# private HOME and XDG folders (onboarding done; the simulated desktop starts with the permission
# given; so no window of the program opens besides the simulator and the menu-bar label), lets it settle, then counts the
# context switches of all its threads and its CPU time over a span, per second, per thread.
# Usage: bench/idle_wakeups.sh [seconds] [display number]   (20 s on :99 by default)
# PLENTHORN=path overrides the executable (build/dev/src/plenthorn by default). IDLE_WELCOME=1 leaves
# onboarding pending instead, so that the welcome window stays open on its first step, whose menu-bar
# preview pulses for as long as it is on screen.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-20}"
display=":${2:-99}"
settle="${IDLE_SETTLE:-6}"
program="${PLENTHORN:-build/dev/src/plenthorn}"
[ -x "$program" ] || { echo "no executable at $program (build the dev preset first)" >&2; exit 1; }

scratch="$(mktemp -d /tmp/plenthorn-idle.XXXXXX)"
chmod 700 "$scratch"
mkdir -m 700 -p "$scratch"/{home,config/Plenthorn,data,cache,run}
pending=false
[ "${IDLE_WELCOME:-0}" = 1 ] && pending=true
printf '[General]\nHasLaunchedBefore=true\nOnboardingPending=%s\n' "$pending" >"$scratch/config/Plenthorn/Plenthorn.conf"

source bench/xvfb_session.sh
start_xvfb
env -i PATH="$PATH" DISPLAY="$display" HOME="$scratch/home" XDG_CONFIG_HOME="$scratch/config" \
    XDG_DATA_HOME="$scratch/data" XDG_CACHE_HOME="$scratch/cache" XDG_RUNTIME_DIR="$scratch/run" \
    "$program" >"$scratch/out.log" 2>&1 &
pid=$!
pids=("$pid" "${pids[@]}")
sleep "$settle"
kill -0 "$pid" 2>/dev/null || { echo "the program ended:" >&2; cat "$scratch/out.log" >&2; exit 1; }

# Per thread: "tid name switches"; switches = voluntary + involuntary.
switches() {
    for t in /proc/"$pid"/task/*; do
        awk -v tid="${t##*/}" -v name="$(tr ' ' '_' <"$t/comm")" \
            '/^voluntary_ctxt_switches|^nonvoluntary_ctxt_switches/ {n += $2} END {print tid, name, n}' \
            "$t/status" 2>/dev/null || true
    done
}
cpu_ticks() { awk '{print $14 + $15}' /proc/"$pid"/stat; }

before="$(switches)"
cpu_before="$(cpu_ticks)"
start_ns="$(date +%s%N)"
sleep "$seconds"
after="$(switches)"
cpu_after="$(cpu_ticks)"
end_ns="$(date +%s%N)"
ticks="$(getconf CLK_TCK)"

awk -v span_ns="$((end_ns - start_ns))" -v cpu="$((cpu_after - cpu_before))" -v hz="$ticks" '
    NR == FNR { base[$1] = $3; next }
    {
        d = $3 - ($1 in base ? base[$1] : 0)
        total += d
        if (d > 0) printf "  %-28s %8.2f /s\n", $2 " (" $1 ")", d / (span_ns / 1e9)
    }
    END {
        s = span_ns / 1e9
        printf "idle over %.1f s: %.2f wake-ups/s (context switches, all threads), CPU %.3f%% of a core\n",
               s, total / s, 100 * cpu / hz / s
    }' <(echo "$before") <(echo "$after")
