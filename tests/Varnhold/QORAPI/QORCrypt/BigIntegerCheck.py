#!/usr/bin/env python3
"""Computes with python3's integers what the big-integer test computed, one case a line.

Usage: BigIntegerCheck.py <cases file>; the results go to standard output.
Input lines: a b c (signed hexadecimal; c positive). Output lines, in hexadecimal:
a+b a-b a*b quotient remainder a-mod-c |a|^|b|-mod-c inverse-of-|a|-mod-c gcd(|a|,|b|)
The division gives quotient 0 and remainder a when a < b, else truncates toward zero; an inverse
that does not exist is written E."""

import math
import sys


def hexa(v):
    return "-" + format(-v, "x") if v < 0 else format(v, "x")


def divide(a, b):
    if a < b:
        return 0, a
    q = abs(a) // abs(b)
    if (a < 0) != (b < 0):
        q = -q
    return q, a - q * b


def inverse(a, n):
    try:
        return hexa(pow(a, -1, n))
    except ValueError:
        return "E"


def main():
    out = sys.stdout
    with open(sys.argv[1]) as source:
        for line in source:
            a, b, c = (int(x, 16) for x in line.split())
            q, r = divide(a, b)
            results = [a + b, a - b, a * b, q, r, a % c, pow(abs(a), abs(b), c)]
            out.write(" ".join(hexa(v) for v in results))
            out.write(" " + inverse(abs(a), c) + " " + hexa(math.gcd(abs(a), abs(b))) + "\n")


if __name__ == "__main__":
    main()
