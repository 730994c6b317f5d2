#!/usr/bin/env bash
# How long a launch with a large Setups.json keeps the user waiting, and how often it writes the file:
# writes a file of N remembered setups (two displays each, as the program writes them; 100,000 by
# default, about 150 MB) into private HOME and XDG folders (onboarding done), starts the program on a
# private Xvfb display under strace (renames only, so its pace is unchanged), clicks the menu-bar
# label as soon as its window is there and again every 0.3 s (closing the panel in between), and
# reports when the panel first opened, from when on every click opened it within 1 s, and how
# often and when Setups.json was replaced.
# Usage: bench/launch_with_many_setups.sh [setups] [display number] (100000 on :98 by default)
# PLENTHORN=path overrides the executable (build/dev/src/plenthorn by default); LAUNCH_SETTLE is how
# long to keep clicking after the last slow answer (20 s by default).
set -euo pipefail
cd "$(dirname "$0")/.."
count="${1:-100000}"
display=":${2:-98}"
settle="${LAUNCH_SETTLE:-20}"
program="${PLENTHORN:-build/dev/src/plenthorn}"
[ -x "$program" ] || { echo "no executable at $program (build the dev preset first)" >&2; exit 1; }
for tool in Xvfb xdotool strace; do
    command -v "$tool" >/dev/null || { echo "$tool is needed" >&2; exit 1; }
done

scratch="$(mktemp -d /tmp/plenthorn-launch.XXXXXX)"
chmod 700 "$scratch"
mkdir -m 700 -p "$scratch"/{home,config/Plenthorn,data/Plenthorn,cache,run}
printf '[General]\nHasLaunchedBefore=true\nOnboardingPending=false\n' >"$scratch/config/Plenthorn/Plenthorn.conf"

# Setups of displays that are never connected: the launch creates one setup for the simulated ones.
awk -v n="$count" 'function display(i, d, last) {
        printf "            {\n                \"frame\": [\n                    [\n                        %d,\n", d * 1920 - 1920
        printf "                        %s\n                    ],\n", (d == 0 ? "0" : "-120.5")
        printf "                    [\n                        1920,\n                        1080\n                    ]\n"
        printf "                ],\n                \"hasNotch\": %s,\n", (d == 1 ? "true" : "false")
        printf "                \"isBuiltin\": %s,\n                \"isMain\": %s,\n", (d == 1 ? "true" : "false"), (d == 1 ? "true" : "false")
        printf "                \"name\": \"Display %d-%d\",\n", i, d
        printf "                \"uuid\": \"%s\"\n            }%s\n", uuid(i, d + 1), (last ? "" : ",")
    }
    function uuid(i, k) { return sprintf("%08X-%04X-4%03X-8%03X-%012X", i, k, k, k, i * 7 + k) }
    BEGIN {
        print "["
        for (i = 0; i < n; ++i) {
            print "    {"
            printf "        \"createdAt\": \"2025-03-14T09:%02d:%02dZ\",\n", int(i / 60) % 60, i % 60
            if (i % 2) printf "        \"customName\": \"Setup %d\",\n", i
            print "        \"displays\": ["
            for (d = 0; d < 2; ++d) display(i, d, d == 1)
            print "        ],"
            printf "        \"dock\": {\n            \"autohide\": %s,\n", (i % 3 == 0 ? "true" : "false")
            print "            \"edge\": \"left\",\n            \"tileSize\": 0.3\n        },"
            printf "        \"id\": \"%s\",\n", uuid(i, 0)
            printf "        \"lastUsedAt\": \"2025-03-15T10:%02d:%02dZ\",\n", int(i / 60) % 60, i % 60
            printf "        \"signature\": \"%s|%s\",\n", uuid(i, 1), uuid(i, 2)
            printf "        \"targetDisplayUUID\": \"%s\"\n    }%s\n", uuid(i, 2), (i == n - 1 ? "" : ",")
        }
        print "]"
    }' >"$scratch/data/Plenthorn/Setups.json"
size=$(stat -c %s "$scratch/data/Plenthorn/Setups.json")

source bench/xvfb_session.sh
start_xvfb
export DISPLAY="$display"

now_ms() { echo $(($(date +%s%N) / 1000000)); }
start_ms=$(now_ms)
env -i PATH="$PATH" DISPLAY="$display" HOME="$scratch/home" XDG_CONFIG_HOME="$scratch/config" \
    XDG_DATA_HOME="$scratch/data" XDG_CACHE_HOME="$scratch/cache" XDG_RUNTIME_DIR="$scratch/run" \
    strace -f -ttt --seccomp-bpf -e trace=rename,renameat,renameat2 -o "$scratch/renames" \
    "$program" >"$scratch/out.log" 2>&1 &
pid=$!
pids=("$pid" "${pids[@]}")

# The label's own window (no system tray here), then one click on it.
label=""
until [ -n "$label" ]; do
    kill -0 "$pid" 2>/dev/null || { echo "the program ended:" >&2; cat "$scratch/out.log" >&2; exit 1; }
    label="$(xdotool search --onlyvisible --name '^Plenthorn$' 2>/dev/null | head -1 || true)"
    [ -n "$label" ] || sleep 0.02
done
label_ms=$(now_ms)
windows() { xdotool search --onlyvisible --name '' 2>/dev/null | wc -l; }
closed="$(windows)"
eval "$(xdotool getwindowgeometry --shell "$label")"
# One click on the label; the panel is a window of its own: shown once one more window is visible.
# Returns the time it took in ms, then closes the panel again with a click beside it.
click_until_panel() {
    local from
    from=$(now_ms)
    xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2)) click 1
    until [ "$(windows)" -gt "$closed" ]; do
        kill -0 "$pid" 2>/dev/null || { echo "the program ended:" >&2; cat "$scratch/out.log" >&2; exit 1; }
        sleep 0.02
    done
    answered_ms=$(now_ms)
    answer_ms=$((answered_ms - from))
    xdotool mousemove 20 $((Y + HEIGHT + 500)) click 1
    until [ "$(windows)" -le "$closed" ]; do sleep 0.02; done
}
click_until_panel
first_ms=$((answered_ms - start_ms))
# Then a click every 0.3 s until `settle` seconds have passed: the last slow answer ends the launch.
ready_ms=$first_ms
slowest=0
until [ $(($(now_ms) - start_ms - ready_ms)) -gt $((settle * 1000)) ]; do
    sleep 0.3
    click_until_panel
    [ "$answer_ms" -le "$slowest" ] || slowest=$answer_ms
    [ "$answer_ms" -le 1000 ] || ready_ms=$((answered_ms - start_ms))
done
# Each save renames its finished temporary file onto Setups.json: one rename per write.
writes="$(grep -E 'rename.*"[^"]*/Setups\.json"(, [A-Z_|0-9]+)?\) = 0' "$scratch/renames" || true)"

awk -v n="$count" -v size="$size" -v l=$((label_ms - start_ms)) -v f="$first_ms" -v r="$ready_ms" \
    -v s="$slowest" 'BEGIN {
    printf "Setups.json: %d setups, %.1f MB\n", n, size / 1e6
    printf "label shown %.2f s after the launch; a click on it then opened the panel %.2f s after the launch\n", l / 1000, f / 1000
    printf "later clicks (every 0.3 s): slowest answer %.2f s; every click answered within 1 s from %.2f s after the launch\n", s / 1000, r / 1000
}'
if [ -z "$writes" ]; then
    echo "Setups.json not written (until ${settle} s after the last slow answer)"
else
    echo "Setups.json written $(grep -c . <<<"$writes") times (until ${settle} s after the last slow answer), at:"
    awk -v t0="$start_ms" '{ printf "  %.2f s after the launch\n", $2 - t0 / 1000 }' <<<"$writes"
fi
