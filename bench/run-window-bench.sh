#!/usr/bin/env bash
# Runs the window benchmark with the program and its driver pinned to one CPU (Wine's timings jump
# between two levels otherwise). Needs DISPLAY and a built build folder (default build/win).
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build/win}
exec taskset -c 0 "$here/tools/wine-run" "$build/bench/window-bench.exe"
