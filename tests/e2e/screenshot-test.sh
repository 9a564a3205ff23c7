#!/usr/bin/env bash
# The window on the screen, next to the skin it draws: starts the program in a program folder of its
# own, takes a picture of the screen with ImageMagick and compares the window with the skin on the
# window's background colour. The song list is masked: it is drawn by the list control, not the skin.
#   screenshot-test.sh VeltraPlaylist.exe skin.bmp output-folder
set -u
program=$1 skin=$2 out=$3
source "$(dirname "$0")/../support/screenshot.sh"
screenshot_tools
trap screenshot_cleanup EXIT
screenshot_folder "$program"
screenshot_start

mkdir -p "$out"
# Expected: the skin at the top-left of a 293 x 316 client area of colour (57, 49, 57).
mask="rectangle 24,96 248,242"
convert "$skin" -background 'rgb(57,49,57)' -extent 293x316 -fill black -draw "$mask" "$out/expected.png"

geometry=$(screenshot_window 293x316)
if [ -z "$geometry" ]; then
    echo "FAILED: the window \"VELTRA Mp3 Playlist\" did not show"
    exit 1
fi
if screenshot_compare "$geometry" "$mask" "$out/expected.png" "$out" "" 4% 300; then
    echo "window at $geometry matches the skin: $differ of 92588 pixels differ by more than 4%"
    exit 0
fi
echo "FAILED: $differ of 92588 pixels differ from the skin by more than 4% (see $out/difference.png)"
exit 1
