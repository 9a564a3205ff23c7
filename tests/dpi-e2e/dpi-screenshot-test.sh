#!/usr/bin/env bash
# The window on the screen at several DPI settings, each next to the skin drawn for that scale: sets
# LogPixels in the prefix (HKCU\Control Panel\Desktop, read by Wine when a process starts), starts the
# program in a program folder of its own, puts the old value back, takes a picture of the screen with
# ImageMagick and compares the window with the skin on the window's background colour. The song list is
# masked: it is drawn by the list control, not the skin.
#   dpi-screenshot-test.sh VeltraPlaylist.exe res-folder output-folder
set -u
program=$1 res=$2 out=$3
source "$(dirname "$0")/../support/screenshot.sh"
screenshot_tools

wine_reg() { "$here/tools/wine-run" reg "$@" >/dev/null 2>&1; }
key='HKCU\Control Panel\Desktop'
old=$("$here/tools/wine-run" reg query "$key" /v LogPixels 2>/dev/null | grep -o '0x[0-9a-fA-F]*' | head -1)
restore() {
    if [ -n "$old" ]; then wine_reg add "$key" /v LogPixels /t REG_DWORD /d $((old)) /f; else wine_reg delete "$key" /v LogPixels /f; fi
}
trap 'restore; screenshot_cleanup' EXIT
screenshot_folder "$program"
mkdir -p "$out"

failed=0
# LogPixels, the skin drawn for the DPI it gives, and the pixels of the window there as known values (the
# client area 293 x 316 units, the skin 291 x 315, the list from 24,96 to 249,243, each edge as the skin script
# puts it at that DPI: floor(units * dpi / 96 + 1/2), worked out once; the same table as
# tests/support/KnownPixels.cpp): client width and height, skin width and height, the list's mask (its last
# pixels inclusive). The skin is as drawn, or the next larger scale scaled down (the program's HALFTONE
# against ImageMagick's filter).
for case in "96 skin.bmp 293 316 291 315 24,96,248,242" "120 skin-125.bmp 366 395 364 394 30,120,310,303" \
    "144 skin-150.bmp 440 474 437 473 36,144,373,364" "192 skin-200.bmp 586 632 582 630 48,192,497,485" \
    "132 skin-150.bmp 403 435 400 433 33,132,341,333" "1 skin.bmp 293 316 291 315 24,96,248,242"; do
    set -- $case
    logpixels=$1 skin=$2 w=$3 h=$4 sw=$5 sh=$6
    IFS=, read -r ml mt mr mb <<<"$7"
    mask="rectangle $ml,$mt $mr,$mb"
    # Drawn for this DPI: compared closely. Scaled from a larger one: the two filters differ a little.
    fuzz=4% allowed=300
    [ "$(identify -format %w "$res/$skin")" = "$sw" ] || fuzz=10% allowed=$((w * h / 50))
    convert "$res/$skin" -filter Triangle -resize "${sw}x${sh}!" -background 'rgb(57,49,57)' -extent ${w}x${h} \
        -fill black -draw "$mask" "$out/expected-$logpixels.png"

    wine_reg add "$key" /v LogPixels /t REG_DWORD /d $logpixels /f
    screenshot_start
    geometry=$(screenshot_window "${w}x${h}")
    restore
    if [ -z "$geometry" ]; then
        echo "FAILED: LogPixels $logpixels: no ${w}x${h} window \"VELTRA Mp3 Playlist\""
        failed=1
    else
        if screenshot_compare "$geometry" "$mask" "$out/expected-$logpixels.png" "$out" "-$logpixels" $fuzz $allowed; then
            echo "LogPixels $logpixels: window $geometry matches $skin: $differ of $((w * h)) pixels differ by more than $fuzz"
        else
            echo "FAILED: LogPixels $logpixels: $differ of $((w * h)) pixels differ from $skin by more than $fuzz (see $out/difference-$logpixels.png)"
            failed=1
        fi
    fi
    screenshot_stop
done
exit $failed
