# Sourced by the screenshot tests: the program started in a program folder of its own beside a player that
# never runs (so the window stays where it starts), its window found on the X screen, and a picture of it
# compared with an expected one by ImageMagick. Sets `here` (the repository) and `folder`; the caller's
# EXIT trap calls screenshot_cleanup.

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)

# Skipped (77) when a tool is missing, failed without a display.
screenshot_tools() {
    for tool in import compare convert xwininfo; do
        if ! command -v $tool >/dev/null; then
            echo "SKIPPED: $tool is missing (ImageMagick and x11-utils are needed for the screenshot test)"
            exit 77
        fi
    done
    if [ -z "${DISPLAY:-}" ]; then
        echo "FAILED: no X display (DISPLAY is not set)"
        exit 1
    fi
}

# The program folder: the program and a Playlist.dat naming a player that never runs.
screenshot_folder() {
    folder=$(mktemp -d)
    cp "$1" "$folder/VeltraPlaylist.exe"
    printf '[Player]\r\nName=No player runs in this test\r\n' >"$folder/Playlist.dat"
}

screenshot_pid=""
screenshot_start() {
    (cd "$folder" && exec "$here/tools/wine-run" ./VeltraPlaylist.exe >/dev/null 2>&1) &
    screenshot_pid=$!
}

screenshot_stop() {
    [ -n "$screenshot_pid" ] && { kill "$screenshot_pid" 2>/dev/null; wait "$screenshot_pid" 2>/dev/null; }
    screenshot_pid=""
}

screenshot_cleanup() {
    screenshot_stop
    [ -n "${folder:-}" ] && rm -rf "$folder"
}

# The geometry (WxH+X+Y) of the program's window of this size, waited for up to 30 s; empty when none shows.
# xwininfo gives the position relative to the parent; the window is a child of the root here.
screenshot_window() {
    local size=$1 geometry=""
    for _ in $(seq 1 300); do
        geometry=$(xwininfo -root -tree 2>/dev/null | grep '"VELTRA Mp3 Playlist"' | grep -o "${size}+[0-9]*+[0-9]*" |
            head -1)
        [ -n "$geometry" ] && break
        sleep 0.1
    done
    echo "$geometry"
}

# Pictures of the window at geometry, the list masked, compared with expected until at most `allowed`
# pixels differ by more than `fuzz` (painting follows the mapping), for up to 10 s. Sets `differ` to
# ImageMagick's count; true when the window matched.
#   screenshot_compare geometry mask expected.png out-folder name fuzz allowed
screenshot_compare() {
    local geometry=$1 mask=$2 expected=$3 out=$4 name=$5 fuzz=$6 allowed=$7
    differ=""
    for _ in $(seq 1 50); do
        import -display "$DISPLAY" -window root -crop "$geometry" +repage "$out/screenshot$name.png" 2>/dev/null
        convert "$out/screenshot$name.png" -fill black -draw "$mask" "$out/actual$name.png"
        differ=$(compare -metric AE -fuzz "$fuzz" "$out/actual$name.png" "$expected" "$out/difference$name.png" 2>&1)
        [ "${differ%% *}" -le "$allowed" ] 2>/dev/null && return 0
        sleep 0.2
    done
    return 1
}
