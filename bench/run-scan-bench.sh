#!/usr/bin/env bash
# Builds and runs the folder scan's benchmark under Wine with the program, wineserver and Xvfb all pinned
# to CPU 0 (Wine's timings otherwise jump between two levels). Uses WINEPREFIX if set, else the
# project's prefix; starts its own Xvfb.
#   bench/run-scan-bench.sh [build folder]      (default: build/win)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/win}
export WINEPREFIX=${WINEPREFIX:-$root/build/wineprefix}
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
[ -f "$build/build.ninja" ] || cmake -S "$root" -B "$build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target scan-bench >/dev/null

n=70
while [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; do n=$((n + 1)); done
taskset -c 0 Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'wineserver -k >/dev/null 2>&1 || true; kill $xvfb 2>/dev/null || true' EXIT
export DISPLAY=":$n"
for _ in $(seq 1 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.05; done

# A wineserver already running for the prefix would not be pinned.
wineserver -k >/dev/null 2>&1 || true
wineserver -w >/dev/null 2>&1 || true
echo "pinned: taskset -c 0 (program, wineserver, Xvfb)"
taskset -c 0 wine "$build/bench/scan-bench.exe" 2>&1 | grep -v '^wine: Read access denied'
