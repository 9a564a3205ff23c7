#!/usr/bin/env bash
# The window on the screen, next to the skin it draws: starts the program in a program folder of its
# own, takes a picture of the screen with ImageMagick and compares the window with the skin on the
# window's background colour. The song list is masked: it is drawn by the list control, not the skin.
#   screenshot-test.sh VeltraPlaylist.exe skin.bmp output-folder
set -u
program=$1 skin=$2 out=$3
here=$(cd "$(dirname "$0")/../.." && pwd)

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

folder=$(mktemp -d)
trap 'kill $pid 2>/dev/null; wait $pid 2>/dev/null; rm -rf "$folder"' EXIT
cp "$program" "$folder/VeltraPlaylist.exe"
# A player that never runs: the window stays where it starts.
printf '[Player]\r\nName=No player runs in this test\r\n' >"$folder/Playlist.dat"
(cd "$folder" && exec "$here/tools/wine-run" ./VeltraPlaylist.exe >/dev/null 2>&1) &
pid=$!

mkdir -p "$out"
# Expected: the skin at the top-left of a 293 x 316 client area of colour (57, 49, 57).
mask="rectangle 24,96 248,242"
convert "$skin" -background 'rgb(57,49,57)' -extent 293x316 -fill black -draw "$mask" "$out/expected.png"

geometry=""
for _ in $(seq 1 200); do
    line=$(xwininfo -root -tree 2>/dev/null | grep '"VELTRA Mp3 Playlist"' | grep '293x316' | head -1)
    if [ -n "$line" ]; then
        geometry=$(echo "$line" | grep -o '293x316+[0-9]*+[0-9]*' | head -1)
        # xwininfo gives the position relative to the parent; the window is a child of the root here.
        break
    fi
    sleep 0.1
done
if [ -z "$geometry" ]; then
    echo "FAILED: the window \"VELTRA Mp3 Playlist\" did not show"
    exit 1
fi

# Painting follows the mapping: take pictures until one matches or time is up.
differ=""
for _ in $(seq 1 50); do
    import -display "$DISPLAY" -window root -crop "$geometry" +repage "$out/screenshot.png" 2>/dev/null
    convert "$out/screenshot.png" -fill black -draw "$mask" "$out/actual.png"
    differ=$(compare -metric AE -fuzz 4% "$out/actual.png" "$out/expected.png" "$out/difference.png" 2>&1)
    if [ "${differ%% *}" -le 300 ] 2>/dev/null; then
        echo "window at $geometry matches the skin: $differ of 92588 pixels differ by more than 4%"
        exit 0
    fi
    sleep 0.2
done
echo "FAILED: $differ of 92588 pixels differ from the skin by more than 4% (see $out/difference.png)"
exit 1
