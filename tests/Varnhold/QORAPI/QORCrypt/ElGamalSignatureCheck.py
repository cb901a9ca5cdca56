#!/usr/bin/env python3
"""Checks signatures of the public-key cipher with python3's integers, apart from the library.

Usage: ElGamalSignatureCheck.py <public key file> <cases file>
Each case line: data in hexadecimal, signature (r then s, each byteLength(q) bytes) in
hexadecimal. Prints one line per case: 1 when v = ((g^s mod p) (y^r mod p) mod p + m) mod q equals
r (r not 0), m being the MD5 digest of the data read big-endian; else 0."""

import hashlib
import sys


def read_integers(der):
    def length(pos):
        first = der[pos]
        if first < 0x80:
            return first, pos + 1
        count = first & 0x7F
        return int.from_bytes(der[pos + 1:pos + 1 + count], "big"), pos + 1 + count

    assert der[0] == 0x30
    _, pos = length(1)
    values = []
    while pos < len(der):
        assert der[pos] == 0x02
        n, pos = length(pos + 1)
        values.append(int.from_bytes(der[pos:pos + n], "big"))
        pos += n
    return values


def main():
    with open(sys.argv[1], "rb") as f:
        p, q, g, y = read_integers(f.read())[:4]
    width = (q.bit_length() + 7) // 8
    with open(sys.argv[2]) as cases:
        for line in cases:
            data_hex, signature_hex = (line.split() + [""])[:2]
            data = bytes.fromhex(data_hex if data_hex != "-" else "")
            signature = bytes.fromhex(signature_hex)
            r = int.from_bytes(signature[:width], "big")
            s = int.from_bytes(signature[width:], "big")
            m = int.from_bytes(hashlib.md5(data).digest(), "big")
            v = (pow(g, s, p) * pow(y, r, p) % p + m) % q
            print(1 if len(signature) == 2 * width and r != 0 and v == r else 0)


if __name__ == "__main__":
    main()
