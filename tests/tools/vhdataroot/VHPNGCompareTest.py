#!/usr/bin/env python3
"""The frame comparison of the program's tests on small pictures made here: within the tolerance
it passes and writes nothing; beyond the allowed pixels (a count or a share) or the mean bound it
fails and writes the difference image next to the frame, the pixels beyond the tolerance in red;
a size or file that does not fit exits 2; the golden writing mode writes the frame's pixels
over the golden. Exits 0 when every case holds.
    VHPNGCompareTest.py <folder>"""
import os
import subprocess
import sys

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, here)
from VHPNGCompare import write_png  # noqa: E402
from VHPNGPixels import read_png  # noqa: E402

failures = []


def picture(path, width, height, colour, changes=()):
    """A picture of one colour with the (x, y, colour) changes."""
    rows = [bytearray(bytes(colour) * width) for _ in range(height)]
    for x, y, other in changes:
        rows[y][x * 3:x * 3 + 3] = bytes(other)
    write_png(path, width, height, rows)


def run(frame, golden, *bounds, environment=None):
    env = dict(os.environ)
    env.pop("VH_WRITE_GOLDEN", None)
    env.pop("VH_UPDATE_GOLDEN", None)
    env.update(environment or {})
    return subprocess.run([sys.executable, os.path.join(here, "VHPNGCompare.py"), frame, golden] +
                          [str(bound) for bound in bounds], env=env, capture_output=True,
                          text=True).returncode


def check(name, condition):
    if not condition:
        failures.append(name)


def main():
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    golden = os.path.join(folder, "golden.png")
    grey = (100, 100, 100)
    picture(golden, 10, 10, grey)
    # Near: every pixel off by 3; far: 5 pixels off by 60.
    near = os.path.join(folder, "near.png")
    picture(near, 10, 10, (103, 97, 100))
    far = os.path.join(folder, "far.png")
    picture(far, 10, 10, grey, [(x, 4, (160, 100, 100)) for x in range(5)])
    cases = [
        # name, frame, tolerance, allowed, mean, code
        ("within the tolerance", near, 4, 0, None, 0),
        ("a channel beyond the tolerance", near, 2, 99, None, 1),
        ("pixels within the allowed count", far, 12, 5, None, 0),
        ("pixels beyond the allowed count", far, 12, 4, None, 1),
        ("pixels within the allowed share", far, 12, "5%", None, 0),
        ("pixels beyond the allowed share", far, 12, "4.5%", None, 1),
        ("the mean within its bound", far, 12, 5, 1.0, 0),  # 300 / 300 = 1.0
        ("the mean beyond its bound", far, 12, 5, 0.99, 1),
    ]
    for name, frame, tolerance, allowed, mean, code in cases:
        difference = frame[:-len(".png")] + ".difference.png"
        if os.path.exists(difference):
            os.remove(difference)
        bounds = [tolerance, allowed] + ([mean] if mean is not None else [])
        got = run(frame, golden, *bounds)
        check(f"{name}: exit {got}, not {code}", got == code)
        check(f"{name}: the difference image only on a failure",
              os.path.exists(difference) == (code == 1))
    # The last failure's difference image: the far pixels red, the others a quarter of the grey.
    width, height, channels, rows = read_png(os.path.join(folder, "far.difference.png"))
    check("difference image size", (width, height) == (10, 10))
    check("difference image: a pixel beyond the tolerance in red",
          bytes(rows[4][0:3]) == b"\xff\x00\x00")
    check("difference image: an equal pixel dimmed", bytes(rows[0][0:3]) == bytes([25, 25, 25]))
    # Sizes and files that do not fit.
    small = os.path.join(folder, "small.png")
    picture(small, 9, 10, grey)
    check("another size exits 2", run(small, golden, 12, 0) == 2)
    check("no file exits 2", run(os.path.join(folder, "missing.png"), golden, 12, 0) == 2)
    # The golden writing mode.
    written = os.path.join(folder, "written.png")
    picture(written, 10, 10, (1, 2, 3))
    check("the writing mode passes",
          run(far, written, 0, 0, environment={"VH_WRITE_GOLDEN": "1"}) == 0)
    check("the writing mode writes the frame's pixels", read_png(written) == read_png(far))
    check("the written golden then matches", run(far, written, 0, 0) == 0)
    for failure in failures:
        print(f"FAIL: {failure}", file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
