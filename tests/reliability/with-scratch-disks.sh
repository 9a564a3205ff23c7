#!/bin/sh
# Runs a test command with two small scratch file systems, when this user may mount them (root; CI runs
# as root): a 64 KiB one that the tests fill up, and a write-protected one holding a playlist.txt.
# The tests find them through VELTRA_FULL_DISK and VELTRA_READONLY_DISK (Windows paths through Wine's
# Z: drive, ending with a backslash); without them those tests skip and say why.
set -u
winpath() { printf 'Z:%s\\' "$(printf '%s' "$1" | tr '/' '\\')"; }

scratch=""
cleanup() {
    [ -n "$scratch" ] || return 0
    umount "$scratch/full" 2>/dev/null
    umount "$scratch/readonly" 2>/dev/null
    rm -rf "$scratch"
}
trap cleanup EXIT INT TERM

if [ "$(id -u)" -eq 0 ]; then
    scratch=$(mktemp -d /tmp/veltra-disks.XXXXXX)
    mkdir "$scratch/full" "$scratch/readonly"
    if mount -t tmpfs -o size=64k,mode=0777 tmpfs "$scratch/full" &&
        mount -t tmpfs -o size=1m,mode=0777 tmpfs "$scratch/readonly" &&
        printf 'D:\\Music\\Kept 1.mp3\r\nD:\\Music\\Kept 2.mp3\r\n' >"$scratch/readonly/playlist.txt" &&
        mount -o remount,ro "$scratch/readonly"; then
        VELTRA_FULL_DISK=$(winpath "$scratch/full")
        VELTRA_READONLY_DISK=$(winpath "$scratch/readonly")
        export VELTRA_FULL_DISK VELTRA_READONLY_DISK
    else
        echo "with-scratch-disks: mounting a tmpfs failed; the full-disk and write-protected tests skip" >&2
    fi
else
    echo "with-scratch-disks: not root, so no tmpfs can be mounted; the full-disk and write-protected tests skip" >&2
fi

"$@"
status=$?
exit $status
