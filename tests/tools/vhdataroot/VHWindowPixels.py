#!/usr/bin/env python3
"""Writes what an X window shows (its width x height pixels from its top-left corner, read from
the X server with XGetImage through the system's libX11) as an 8-bit RGB PNG image. Exit 77 when
libX11 or the display cannot be opened, 1 when the window cannot be read.
    VHWindowPixels.py <window id> <width> <height> <out.png>"""
import ctypes
import ctypes.util
import struct
import sys
import zlib

kAllPlanes = 0xFFFFFFFF
kZPixmap = 2


def png(width, height, rows):
    def chunk(kind, body):
        return (struct.pack(">I", len(body)) + kind + body +
                struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF))
    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    raw = b"".join(b"\0" + row for row in rows)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw)) +
            chunk(b"IEND", b""))


def main():
    window, width, height, out = int(sys.argv[1], 0), int(sys.argv[2]), int(sys.argv[3]), sys.argv[4]
    name = ctypes.util.find_library("X11")
    if name is None:
        print("no libX11", file=sys.stderr)
        return 77
    x11 = ctypes.cdll.LoadLibrary(name)
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XGetImage.restype = ctypes.c_void_p
    x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                              ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
    x11.XGetPixel.restype = ctypes.c_ulong
    x11.XGetPixel.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int]
    display = x11.XOpenDisplay(None)
    if not display:
        print("no X display", file=sys.stderr)
        return 77
    image = x11.XGetImage(display, window, 0, 0, width, height, kAllPlanes, kZPixmap)
    if not image:
        print(f"window {window:#x} cannot be read", file=sys.stderr)
        return 1
    rows = []
    for y in range(height):
        row = bytearray()
        for x in range(width):
            pixel = x11.XGetPixel(image, x, y)
            row += bytes((pixel >> 16 & 0xFF, pixel >> 8 & 0xFF, pixel & 0xFF))
        rows.append(bytes(row))
    with open(out, "wb") as file:
        file.write(png(width, height, rows))
    return 0


if __name__ == "__main__":
    sys.exit(main())
