#!/usr/bin/env bash
# The window on the screen at several DPI settings, each next to the skin drawn for that scale: sets
# LogPixels in the prefix (HKCU\Control Panel\Desktop, read by Wine when a process starts), starts the
# program in a program folder of its own, puts the old value back, takes a picture of the screen with
# ImageMagick and compares the window with the skin on the window's background colour. The song list is
# masked: it is drawn by the list control, not the skin.
#   dpi-screenshot-test.sh VeltraPlaylist.exe res-folder output-folder
set -u
program=$1 res=$2 out=$3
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

wine_reg() { "$here/tools/wine-run" reg "$@" >/dev/null 2>&1; }
key='HKCU\Control Panel\Desktop'
old=$("$here/tools/wine-run" reg query "$key" /v LogPixels 2>/dev/null | grep -o '0x[0-9a-fA-F]*' | head -1)
restore() {
    if [ -n "$old" ]; then wine_reg add "$key" /v LogPixels /t REG_DWORD /d $((old)) /f; else wine_reg delete "$key" /v LogPixels /f; fi
}

folder=$(mktemp -d)
pid=""
trap 'restore; [ -n "$pid" ] && { kill $pid 2>/dev/null; wait $pid 2>/dev/null; }; rm -rf "$folder"' EXIT
cp "$program" "$folder/VeltraPlaylist.exe"
# A player that never runs: the window stays where it starts.
printf '[Player]\r\nName=No player runs in this test\r\n' >"$folder/Playlist.dat"
mkdir -p "$out"

# Layout units to pixels, the program's rule: floor(units * dpi / 96 + 1/2), every edge on its own.
edge() { echo $(((2 * $1 * $2 + 96) / 192)); }

failed=0
# LogPixels, the DPI the window takes, the skin drawn for it, and how it is brought to the window's size:
# as it is, or the next larger scale scaled down (the program's HALFTONE against ImageMagick's filter).
for case in "96 96 skin.bmp" "120 120 skin-125.bmp" "144 144 skin-150.bmp" "192 192 skin-200.bmp" \
    "132 132 skin-150.bmp" "1 96 skin.bmp"; do
    set -- $case
    logpixels=$1 dpi=$2 skin=$3
    w=$(edge 293 $dpi) h=$(edge 316 $dpi) sw=$(edge 291 $dpi) sh=$(edge 315 $dpi)
    mask="rectangle $(edge 24 $dpi),$(edge 96 $dpi) $(($(edge 249 $dpi) - 1)),$(($(edge 243 $dpi) - 1))"
    # Drawn for this DPI: compared closely. Scaled from a larger one: the two filters differ a little.
    fuzz=4% allowed=300
    [ "$(identify -format %w "$res/$skin")" = "$sw" ] || fuzz=10% allowed=$((w * h / 50))
    convert "$res/$skin" -filter Triangle -resize "${sw}x${sh}!" -background 'rgb(57,49,57)' -extent ${w}x${h} \
        -fill black -draw "$mask" "$out/expected-$logpixels.png"

    wine_reg add "$key" /v LogPixels /t REG_DWORD /d $logpixels /f
    (cd "$folder" && exec "$here/tools/wine-run" ./VeltraPlaylist.exe >/dev/null 2>&1) &
    pid=$!
    geometry=""
    for _ in $(seq 1 300); do
        geometry=$(xwininfo -root -tree 2>/dev/null | grep '"VELTRA Mp3 Playlist"' | grep -o "${w}x${h}+[0-9]*+[0-9]*" | head -1)
        [ -n "$geometry" ] && break
        sleep 0.1
    done
    restore
    if [ -z "$geometry" ]; then
        echo "FAILED: LogPixels $logpixels: no ${w}x${h} window \"VELTRA Mp3 Playlist\""
        failed=1
    else
        # Painting follows the mapping: take pictures until one matches or time is up.
        differ=""
        for _ in $(seq 1 50); do
            import -display "$DISPLAY" -window root -crop "$geometry" +repage "$out/screenshot-$logpixels.png" 2>/dev/null
            convert "$out/screenshot-$logpixels.png" -fill black -draw "$mask" "$out/actual-$logpixels.png"
            differ=$(compare -metric AE -fuzz $fuzz "$out/actual-$logpixels.png" "$out/expected-$logpixels.png" \
                "$out/difference-$logpixels.png" 2>&1)
            [ "${differ%% *}" -le $allowed ] 2>/dev/null && break
            sleep 0.2
        done
        if [ "${differ%% *}" -le $allowed ] 2>/dev/null; then
            echo "LogPixels $logpixels: window $geometry matches $skin: $differ of $((w * h)) pixels differ by more than $fuzz"
        else
            echo "FAILED: LogPixels $logpixels: $differ of $((w * h)) pixels differ from $skin by more than $fuzz (see $out/difference-$logpixels.png)"
            failed=1
        fi
    fi
    kill $pid 2>/dev/null
    wait $pid 2>/dev/null
    pid=""
done
exit $failed
