#!/usr/bin/env bash
# Runs the benchmarks (bench/) under Wine. First the table of the program: each figure (a median of several
# runs) beside a floor measured in the same run, their ratio and the goal. Usage: tools/bench.sh [runs [rows]],
# rows a comma list of load,large,xspf,edit,keys,find,handoff,start. Without rows, the whole table and then every other
# benchmark: the reader, the tag reader, the list-view calls, the window with 100,000 songs, the folder scan and the tracking
# cost with each call of a tick.
#
# The program, wineserver and the X server all run on CPU 0 (taskset -c 0): every call into wineserver
# costs about 5 us when both share a CPU and 50-75 us when the scheduler spreads them, which alone would
# make the figures jump between two levels.
#
# VELTRA_BENCH_BUILD (default build/win), VELTRA_BENCH_PREFIX (default build/bench-prefix) and
# VELTRA_BENCH_DISPLAY (an X display number; default the first free one from 90) choose where it runs.
set -euo pipefail
source "$(dirname "$0")/env.sh"
cd "$VELTRA_ROOT"

runs=${1:-5}
build=${VELTRA_BENCH_BUILD:-$VELTRA_ROOT/build/win}
export WINEPREFIX=${VELTRA_BENCH_PREFIX:-$VELTRA_ROOT/build/bench-prefix}

if command -v taskset >/dev/null; then veltra_install_missing; else veltra_install_missing util-linux; fi
veltra_prefix
[ -f "$build/build.ninja" ] || cmake -S "$VELTRA_ROOT" -B "$build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$VELTRA_ROOT/cmake/mingw-w64-x86_64.cmake" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target VeltraPlaylist veltra-bench bench-minimal-window >/dev/null

# A fresh wineserver and X server of our own, both pinned.
wineserver -k >/dev/null 2>&1 || true
wineserver -w >/dev/null 2>&1 || true
n=${VELTRA_BENCH_DISPLAY:-90}
if [ -z "${VELTRA_BENCH_DISPLAY:-}" ]; then
    while [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; do n=$((n + 1)); done
fi
taskset -c 0 Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
bench_cleanup() {
    wineserver -k >/dev/null 2>&1 || true
    kill "$xvfb" 2>/dev/null || true
}
trap bench_cleanup EXIT
export DISPLAY=":$n"
for _ in $(seq 1 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.05; done
taskset -c 0 wineserver -p 30

windows_path() { echo "Z:$1" | tr / '\\'; }
work="$build/bench-work"
mkdir -p "$work"
echo "Benchmarks under Wine, pinned to CPU 0, medians of $runs runs (progress on stderr)" >&2
status=0
taskset -c 0 wine "$build/veltra-bench.exe" "$(windows_path "$work")" "$(windows_path "$build/VeltraPlaylist.exe")" \
    "$(windows_path "$build/bench-minimal-window.exe")" "$runs" "${2:-load,large,xspf,edit,handoff,start,arrange,missing}" \
    2> >(grep -v '^wine: Read access denied' >&2) || status=$?
rm -rf "$work"

# The other benchmarks follow when the whole table was asked for: first those that run in our pinned X
# server and wineserver, then the folder scan's and the tracking's, which start their own (ours stop first).
if [ -z "${2:-}" ]; then
    cmake --build "$build" --target reader-bench tags-bench list-view-calls window-bench scan-bench tick-calls-bench \
        standin-player >/dev/null
    for extra in bench/reader-bench.exe bench/tags-bench.exe list-view-calls.exe bench/window-bench.exe; do
        echo
        echo "$extra:"
        (cd "$build" && taskset -c 0 wine "$build/$extra") 2> >(grep -v '^wine: Read access denied' >&2) || status=1
    done
    bench_cleanup
    for extra in bench/run-scan-bench.sh bench/tick_cost_bench.sh; do
        [ -x "$extra" ] || continue
        echo
        echo "$extra:"
        "$extra" "$build" || status=1
    done
fi
exit $status
