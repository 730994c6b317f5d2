# Sourced by the benchmark scripts: a private Xvfb display on "$display" that goes, with every process
# in "pids" and the folder "$scratch", when the script ends. Usage: start_xvfb (after setting both).
pids=()
cleanup() {
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
    for p in "${pids[@]}"; do wait "$p" 2>/dev/null || true; done
    rm -rf "$scratch"
}
trap cleanup EXIT

start_xvfb() {
    Xvfb "$display" -screen 0 1600x1000x24 -nolisten tcp >/dev/null 2>&1 &
    pids+=($!)
    sleep 1
    # Never measure on somebody else's display.
    kill -0 "${pids[0]}" 2>/dev/null || { echo "Xvfb did not start on $display (in use?)" >&2; exit 1; }
}
