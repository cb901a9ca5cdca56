#!/usr/bin/env python3
"""Writes the engine's trigonometry tables (UMFastMathTables.cpp).

The simulation runs in lock step on every machine, so the tables are constant data of the program
and are made here once, by fixed steps:

  cosine, 16,385 entries: entry i is cos(i * pi_s / 16384) where pi_s is pi rounded to single
  precision, the argument is rounded to single precision, the cosine is taken in double precision
  and rounded to single precision, that value is rounded to six decimal places, and the entry is the
  single-precision number nearest to the decimal.

  arccosine, 32,769 entries: entry i is arccos(i / 32768) in double precision, rounded to single
  precision, then to six decimal places, then to the nearest single-precision number.

The tables are written as their six-place decimals. The FNV-1a checksums of the entries' bit
patterns are printed; the engine's tests hold the same numbers.

Usage: gen_trig_tables.py [output.cpp]
"""

import math
import os
import struct
import sys
from fractions import Fraction

COS_COUNT = 16385
ARCCOS_COUNT = 32769


def to_single(value):
    """Rounds a double to the nearest single-precision number (ties to even)."""
    return struct.unpack('<f', struct.pack('<f', value))[0]


def single_bits(value):
    return struct.unpack('<I', struct.pack('<f', value))[0]


def single_from_bits(bits):
    return struct.unpack('<f', struct.pack('<I', bits))[0]


def nearest_single(decimal_text):
    """The single-precision number nearest to an exact decimal (ties to an even significand).

    Computed exactly from the decimal, never through a double, so no double rounding can happen."""
    exact = Fraction(decimal_text)
    if exact == 0:
        return 0.0
    guess = to_single(float(exact))
    bits = single_bits(guess)
    candidates = [single_from_bits(b) for b in (bits - 1, bits, bits + 1)
                  if 0 <= b < 0xFFFFFFFF and math.isfinite(single_from_bits(b))]
    same_sign = [c for c in candidates if (c < 0) == (exact < 0)]

    def key(c):
        return (abs(Fraction(c) - exact), single_bits(c) & 1)

    return min(same_sign, key=key)


def six_places(value):
    """The value rounded to six decimal places, as the exact decimal text (no negative zero)."""
    text = '%.6f' % value
    if Fraction(text) == 0:
        text = '0.000000'
    return text


def cos_table():
    pi_s = to_single(math.pi)
    texts = []
    for i in range(COS_COUNT):
        argument = to_single(i * pi_s / 16384.0)
        texts.append(six_places(to_single(math.cos(argument))))
    return texts


def arccos_table():
    texts = []
    for i in range(ARCCOS_COUNT):
        texts.append(six_places(to_single(math.acos(i / 32768.0))))
    return texts


def fnv1a(values):
    checksum = 0x811C9DC5
    for value in values:
        for byte in struct.pack('<I', single_bits(value)):
            checksum ^= byte
            checksum = (checksum * 0x01000193) & 0xFFFFFFFF
    return checksum


def format_table(name, count, texts):
    lines = ['const float UMFastMath::%s[%s] = {' % (name, count)]
    for start in range(0, len(texts), 8):
        lines.append('    ' + ' '.join(t + 'f,' for t in texts[start:start + 8]))
    lines.append('};')
    return '\n'.join(lines)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    default = os.path.join(here, '..', '..', 'src', 'Low-Level Engine', 'Utilities', 'UMFastMathTables.cpp')
    output = sys.argv[1] if len(sys.argv) > 1 else default

    cos_texts = cos_table()
    arccos_texts = arccos_table()
    cos_values = [nearest_single(t) for t in cos_texts]
    arccos_values = [nearest_single(t) for t in arccos_texts]

    with open(output, 'w', newline='\n') as out:
        out.write('// Made by scripts/gen/gen_trig_tables.py; do not edit by hand.\n')
        out.write('// cosine table FNV-1a 0x%08X, arccosine table FNV-1a 0x%08X\n\n'
                  % (fnv1a(cos_values), fnv1a(arccos_values)))
        out.write('#include "UMFastMath.h"\n\n')
        out.write(format_table('sCosTable', 'kUMCosTableSize', cos_texts))
        out.write('\n\n')
        out.write(format_table('sArcCosTable', 'kUMArcCosTableSize', arccos_texts))
        out.write('\n')
    print('cosine table: %d entries, FNV-1a 0x%08X' % (len(cos_values), fnv1a(cos_values)))
    print('arccosine table: %d entries, FNV-1a 0x%08X' % (len(arccos_values), fnv1a(arccos_values)))


if __name__ == '__main__':
    main()
