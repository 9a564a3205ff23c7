#!/usr/bin/env bash
# Tick cost of following a still player: CPU of the program, wineserver and Xvfb together over a minute
# of Timer1 ticks, next to the same for a window that only runs an idle 100 ms timer. The stand-in
# player runs in both. Everything is pinned to one CPU (taskset -c 0 unless VELTRA_BENCH_CPU names another),
# where Wine's calls into wineserver cost least and vary least. The X display is the first free one from
# VELTRA_BENCH_DISPLAY (140) up. Then tick-calls-bench times each Windows call of a tick beside the same player.
#
#   [VELTRA_BENCH_CPU=1] bench/tick_cost_bench.sh [windows build folder] [seconds]
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build/win}" && pwd)
seconds=${2:-60}
program=$build/VeltraPlaylist.exe
player=$build/standin-player.exe
idle=$build/bench-minimal-window.exe
calls=$build/bench/tick-calls-bench.exe
for exe in "$program" "$player" "$idle" "$calls"; do
    [ -f "$exe" ] || { echo "missing $exe (build the Windows tree first)" >&2; exit 1; }
done

export WINEPREFIX=${WINEPREFIX:-$root/build/wineprefix}
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
pin="taskset -c ${VELTRA_BENCH_CPU:-0}"
ticks_per_second=$(getconf CLK_TCK)

folder=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wineserver -k 2>/dev/null || true
    rm -rf "$folder"
}
trap cleanup EXIT

# A display of our own, so that its CPU is ours alone.
n=${VELTRA_BENCH_DISPLAY:-140}
while [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; do n=$((n + 1)); done
$pin Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
pids+=("$xvfb")
export DISPLAY=":$n"
for _ in $(seq 1 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.05; done

wineserver -k 2>/dev/null || true
$pin wineserver -p
# The wineserver of this prefix (other prefixes may have theirs running).
server=""
for pid in $(pgrep -u "$(id -u)" wineserver); do
    # A server of another prefix may exit between the listing and the look.
    if { tr '\0' '\n' < "/proc/$pid/environ"; } 2>/dev/null | grep -qx "WINEPREFIX=$WINEPREFIX"; then server=$pid; fi
done
[ -n "$server" ] || { echo "no wineserver found for $WINEPREFIX" >&2; exit 1; }

cp "$program" "$folder/VeltraPlaylist.exe"
printf '[Player]\r\nName=Bench Player\r\n' > "$folder/Playlist.dat"
$pin wine "$player" "Bench Player" "$folder" >/dev/null 2>&1 &
pids+=("$!")
sleep 3

cpu_of() { awk '{print $14 + $15}' "/proc/$1/stat"; }

total=0
measure() {  # label, Unix pid of the Windows program (wine's first process becomes the program)
    local label=$1 pid=$2
    sleep 3  # settled: placed beside the player, start-up done
    local p0 s0 x0 p1 s1 x1
    p0=$(cpu_of "$pid"); s0=$(cpu_of "$server"); x0=$(cpu_of "$xvfb")
    sleep "$seconds"
    p1=$(cpu_of "$pid"); s1=$(cpu_of "$server"); x1=$(cpu_of "$xvfb")
    local c
    c=$(awk -v t="$ticks_per_second" -v d="$seconds" 'BEGIN { print 100 / (t * d) }')
    awk -v l="$label" -v p=$((p1 - p0)) -v s=$((s1 - s0)) -v x=$((x1 - x0)) -v c="$c" -v d="$seconds" \
        'BEGIN { printf "%-27s %ds: program %5.2f%%  wineserver %5.2f%%  Xvfb %5.2f%%  together %5.2f%% of one core\n",
                        l, d, p * c, s * c, x * c, (p + s + x) * c }'
    total=$(awk -v n=$((p1 - p0 + s1 - s0 + x1 - x0)) -v c="$c" 'BEGIN { print n * c }')
}

cd "$folder"
$pin wine ./VeltraPlaylist.exe >/dev/null 2>&1 &
program_pid=$!
pids+=("$program_pid")
measure "playlist beside the player" "$program_pid"
tracking=$total
kill "$program_pid"
sleep 1

$pin wine "$idle" --idle-timer >/dev/null 2>&1 &
idle_pid=$!
pids+=("$idle_pid")
measure "idle 100 ms timer window" "$idle_pid"
awk -v a="$tracking" -v b="$total" \
    'BEGIN { printf "tracking above the idle window: %.2f%% of one core (goal: at most 0.50%%)\n", a - b }'
kill "$idle_pid"

# Each Windows call of a tick beside the same still player, and the whole tick, 10,000 times each.
echo
$pin wine "$calls" "Bench Player" "Z:$(echo "$folder/Playlist.dat" | tr / '\\')" 2>&1 | grep -v '^wine: Read access denied'
