#!/usr/bin/env bash
# The release zip as a Windows user gets it: its files, sums and texts checked, then unpacked (with nothing
# but CMake) into the player's folder of a Wine prefix made for this test alone, and release_tests run
# there: the version resource, and the program started beside the stand-in player.
# Usage: release-test.sh <zip> <standin-player.exe> <release_tests.exe> <work folder>
set -euo pipefail
zip=$1 player=$2 tests=$3 work=$4
source "$(dirname "$0")/../../tools/env.sh"
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

files="VeltraPlaylist-LICENSE.txt VeltraPlaylist-README.txt VeltraPlaylist-SHA256.txt VeltraPlaylist-TagLib-LICENSE.txt VeltraPlaylist.exe"
listed=$(cmake -E tar tf "$zip" | sort | xargs)
[ "$listed" = "$files" ] || fail "the zip holds: $listed (expected: $files)"

rm -rf "$work"
export WINEPREFIX="$work/wineprefix"
trap veltra_cleanup EXIT
veltra_display
veltra_prefix
# A folder of the user's own that holds the player; the space is there on purpose.
folder="$WINEPREFIX/drive_c/Music Player"
mkdir -p "$folder"
(cd "$folder" && cmake -E tar xf "$zip")

(cd "$folder" && tr -d '\r' <VeltraPlaylist-SHA256.txt | sha256sum --check --strict --quiet -) ||
    fail "the sums in VeltraPlaylist-SHA256.txt do not match the files"
[ "$(wc -l <"$folder/VeltraPlaylist-SHA256.txt")" -eq 4 ] || fail "VeltraPlaylist-SHA256.txt does not list four files"
for text in VeltraPlaylist-README.txt VeltraPlaylist-LICENSE.txt VeltraPlaylist-TagLib-LICENSE.txt; do
    lines=$(wc -l <"$folder/$text")
    crlf=$(grep -c $'\r$' "$folder/$text" || true)
    [ "$lines" -gt 0 ] && [ "$lines" -eq "$crlf" ] || fail "$text: $crlf of $lines lines end with CR LF"
done
version=$(basename "$zip" | sed -n 's/^VeltraPlaylist-\(.*\)-win64\.zip$/\1/p')
[ -n "$version" ] || fail "the zip's name carries no version: $(basename "$zip")"
head -1 "$folder/VeltraPlaylist-README.txt" | grep -qF "VELTRA Mp3 Playlist $version" ||
    fail "the README does not name version $version"

# The library linked in: its licences, as its source package gives them, and where that source comes from.
for words in "GNU LESSER GENERAL PUBLIC LICENSE" "MOZILLA PUBLIC LICENSE" "Version 1.1" "apt-get source taglib"; do
    grep -qF "$words" "$folder/VeltraPlaylist-TagLib-LICENSE.txt" || fail "the TagLib notice lacks \"$words\""
done

cp "$player" "$folder/standin-player.exe"
VELTRA_RELEASE_FOLDER='C:\Music Player' wine "$tests"
wineserver -k >/dev/null 2>&1 || true
rm -rf "$work"
