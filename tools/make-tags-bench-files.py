#!/usr/bin/env python3
"""Writes the files bench/TagsBench.cpp reads, byte for byte as it writes them, at the host's speed:
make-tags-bench-files.py <folder> [songs]. Then: tags-bench <the folder as Windows names it> <songs> made."""
import os
import struct
import sys


def frame():
    f = bytearray(417)  # MPEG-1 Layer III, 128 kbit/s, 44.1 kHz, stereo, no padding
    f[0:4] = b"\xff\xfb\x90\x00"
    return f


def xing(claimed, real):
    first = frame()
    first[36:40] = b"Xing"
    first[40:52] = struct.pack(">III", 3, claimed, claimed * 417)
    return bytes(first) + bytes(frame()) * (real - 1)


def id3v2(song):
    frames = b""
    for fid, text in ((b"TIT2", f"Song number {song}"), (b"TPE1", f"Artist {song // 120}"),
                      (b"TALB", f"Album {song // 12}"), (b"TRCK", str(song % 12 + 1))):
        data = b"\x00" + text.encode("latin-1")
        frames += fid + struct.pack(">I", len(data)) + b"\x00\x00" + data
    size = len(frames)
    return b"ID3\x03\x00\x00" + bytes((size >> (7 * i)) & 0x7F for i in (3, 2, 1, 0)) + frames


folder = sys.argv[1]
songs = int(sys.argv[2]) if len(sys.argv) > 2 else 100000
os.makedirs(folder, exist_ok=True)
audio = xing(8000, 2)
for i in range(songs):
    with open(os.path.join(folder, f"{i // 1000}-{i}.mp3"), "wb") as out:
        out.write(id3v2(i) + audio)
