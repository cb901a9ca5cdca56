#!/usr/bin/env python3
"""Compares an 8-bit RGB or RGBA PNG frame with a golden one of the same size: prints the largest
difference of a colour channel and the number of pixels with a channel off by more than the
tolerance, and exits 0 when that number is at most the allowed count (1 otherwise, 2 for a file
that is no such image or of another size).
    VHPNGCompare.py <frame.png> <golden.png> <tolerance> <allowed pixels>"""
import os
import struct
import sys
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from VHPNGPixels import read_png  # noqa: E402


def main():
    frame_path, golden_path = sys.argv[1], sys.argv[2]
    tolerance, allowed = int(sys.argv[3]), int(sys.argv[4])
    try:
        frame = read_png(frame_path)
        golden = read_png(golden_path)
    except (OSError, ValueError, zlib.error, struct.error) as error:
        print(f"no PNG image: {error}", file=sys.stderr)
        return 2
    if frame[:2] != golden[:2]:
        print(f"size {frame[0]} x {frame[1]}, golden {golden[0]} x {golden[1]}", file=sys.stderr)
        return 2
    width, height = frame[0], frame[1]
    largest = 0
    off = 0
    for y in range(height):
        row, gold = frame[3][y], golden[3][y]
        for x in range(width):
            a = row[x * frame[2]:x * frame[2] + 3]
            b = gold[x * golden[2]:x * golden[2] + 3]
            difference = max(abs(a[i] - b[i]) for i in range(3))
            largest = max(largest, difference)
            if difference > tolerance:
                off += 1
    print(f"largest difference {largest}, {off} pixels beyond {tolerance}")
    return 0 if off <= allowed else 1


if __name__ == "__main__":
    sys.exit(main())
