#!/usr/bin/env python3
"""Compares an 8-bit RGB or RGBA PNG frame with a golden one of the same size by a tolerance: the
pixels with a colour channel off by more than <tolerance> may be at most <allowed> (a count, or a
share of the frame such as "1.5%"), and the mean difference of the colour channels over the whole
frame at most <mean> (when given). Prints the largest difference, the pixels beyond the tolerance
and the mean difference; exits 0 when the frame is within both bounds, 1 otherwise, 2 for a file
that is no such image or of another size.
On a failure the difference image is written next to the frame (frame.png gives
frame.difference.png): each pixel's channel differences, four times as bright, over a quarter of
the golden's brightness, and the pixels beyond the tolerance in full red.
With VH_WRITE_GOLDEN=1 (or VH_UPDATE_GOLDEN=1) the frame becomes the golden instead: its colours
are written over the golden file and the comparison passes.
    VHPNGCompare.py <frame.png> <golden.png> <tolerance> <allowed pixels> [<mean>]"""
import os
import struct
import sys
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from VHPNGPixels import read_png  # noqa: E402


def write_png(path, width, height, rows):
    """Writes 8-bit RGB rows (bytes of width * 3) as a PNG file, each row stored as its
    differences from the pixel on its left, which keeps pictures of the game small."""
    def chunk(kind, body):
        return (struct.pack(">I", len(body)) + kind + body +
                struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF))

    def left_differences(row):
        row = bytes(row)
        return b"\x01" + row[:3] + bytes((row[i] - row[i - 3]) & 0xFF for i in range(3, len(row)))
    raw = b"".join(left_differences(row) for row in rows)
    with open(path, "wb") as file:
        file.write(b"\x89PNG\r\n\x1a\n")
        file.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)))
        file.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        file.write(chunk(b"IEND", b""))


def difference_path(frame_path):
    root, extension = os.path.splitext(frame_path)
    return root + ".difference" + (extension or ".png")


def parse_allowed(text, pixels):
    """The allowed count of pixels beyond the tolerance: a count, or a share of the pixels."""
    if text.endswith("%"):
        return int(float(text[:-1]) * pixels / 100.0)
    return int(text)


def compare(frame, golden, tolerance):
    """The largest channel difference, the pixels beyond the tolerance, the mean channel
    difference and the difference image's rows."""
    width, height = frame[0], frame[1]
    largest = 0
    off = 0
    total = 0
    rows = []
    for y in range(height):
        row, gold = frame[3][y], golden[3][y]
        picture = bytearray(width * 3)
        for x in range(width):
            a = row[x * frame[2]:x * frame[2] + 3]
            b = gold[x * golden[2]:x * golden[2] + 3]
            channels = [abs(a[i] - b[i]) for i in range(3)]
            difference = max(channels)
            total += sum(channels)
            largest = max(largest, difference)
            if difference > tolerance:
                off += 1
                picture[x * 3:x * 3 + 3] = b"\xff\x00\x00"
            else:
                for i in range(3):
                    picture[x * 3 + i] = min(255, b[i] // 4 + 4 * channels[i])
        rows.append(picture)
    mean = total / float(3 * width * height) if width and height else 0.0
    return largest, off, mean, rows


def main():
    if len(sys.argv) not in (5, 6):
        print(__doc__, file=sys.stderr)
        return 2
    frame_path, golden_path = sys.argv[1], sys.argv[2]
    tolerance = int(sys.argv[3])
    mean_bound = float(sys.argv[5]) if len(sys.argv) == 6 else None
    if os.environ.get("VH_WRITE_GOLDEN") == "1" or os.environ.get("VH_UPDATE_GOLDEN") == "1":
        try:
            width, height, channels, rows = read_png(frame_path)
        except (OSError, ValueError, zlib.error, struct.error) as error:
            print(f"no PNG image: {error}", file=sys.stderr)
            return 2
        write_png(golden_path, width, height,
                  [b"".join(bytes(row[x * channels:x * channels + 3]) for x in range(width))
                   for row in rows])
        print(f"golden written: {golden_path}")
        return 0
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
    allowed = parse_allowed(sys.argv[4], width * height)
    largest, off, mean, rows = compare(frame, golden, tolerance)
    print(f"largest difference {largest}, {off} pixels beyond {tolerance} (allowed {allowed}),"
          f" mean difference {mean:.3f}" +
          (f" (allowed {mean_bound:.3f})" if mean_bound is not None else ""))
    if off <= allowed and (mean_bound is None or mean <= mean_bound):
        return 0
    difference = difference_path(frame_path)
    write_png(difference, width, height, rows)
    print(f"difference image: {difference}", file=sys.stderr)
    return 1


if __name__ == "__main__":
    sys.exit(main())
