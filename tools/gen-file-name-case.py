#!/usr/bin/env python3
"""Prints the runs of src/playlist/FileNameCase.cpp from a Windows upper-case table (l_intl.nls).

Windows compares file names through this table (CompareStringOrdinal with ignore case, the file systems'
name lookup); Wine ships its own copy, by default /usr/share/wine/nls/l_intl.nls. The file holds two
16-bit words, then the upper-case table as three levels of 16-bit offsets ending in 16-bit deltas.
"""
import struct
import sys

path = sys.argv[1] if len(sys.argv) > 1 else "/usr/share/wine/nls/l_intl.nls"
data = open(path, "rb").read()
words = struct.unpack("<%dH" % (len(data) // 2), data)
upper = words[2:]


def upcase(ch):
    return (ch + upper[upper[upper[ch >> 8] + ((ch >> 4) & 15)] + (ch & 15)]) & 0xFFFF


runs = []  # [first, last, step, delta]
for ch in range(0x10000):
    up = upcase(ch)
    if up == ch:
        continue
    delta = up - ch
    if runs:
        first, last, step, d = runs[-1]
        if d == delta and ((step in (0, 1) and ch == last + 1) or (step in (0, 2) and ch == last + 2)):
            runs[-1] = [first, ch, ch - last, d]
            continue
    runs.append([ch, ch, 0, delta])

for first, last, step, delta in runs:
    print("    {0x%04X, 0x%04X, %d, %d}," % (first, last, max(step, 1), delta))
