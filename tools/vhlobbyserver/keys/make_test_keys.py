#!/usr/bin/env python3
"""Makes the loopback lobby server's test key pair once: an ElGamal group with a 2048-bit prime p,
a 230-bit prime q dividing p - 1 and g of order q, a secret x and y = g^x mod p, written as the DER
sequences of the online-service library's key format (public: p, q, g, y; private: p, q, g, y, x).

Usage: make_test_keys.py <public file> <private file>"""

import secrets
import sys

P_BITS = 2048
Q_BITS = 230
SMALL_PRIMES = [n for n in range(3, 2000) if all(n % d for d in range(2, int(n**0.5) + 1))]


def is_probable_prime(n, rounds=64):
    if n < 2:
        return False
    for prime in SMALL_PRIMES:
        if n % prime == 0:
            return n == prime
    d, s = n - 1, 0
    while d % 2 == 0:
        d, s = d // 2, s + 1
    for _ in range(rounds):
        a = secrets.randbelow(n - 3) + 2
        x = pow(a, d, n)
        if x in (1, n - 1):
            continue
        for _ in range(s - 1):
            x = pow(x, 2, n)
            if x == n - 1:
                break
        else:
            return False
    return True


def random_prime(bits):
    while True:
        n = secrets.randbits(bits) | (1 << (bits - 1)) | 1
        if is_probable_prime(n):
            return n


def der_length(n):
    if n < 128:
        return bytes([n])
    if n < 256:
        return bytes([0x81, n])
    return bytes([0x82, n >> 8, n & 0xFF])


def der_integer(v):
    body = v.to_bytes(max(1, (v.bit_length() + 7) // 8), "big")
    if body[0] & 0x80:
        body = b"\x00" + body
    return b"\x02" + der_length(len(body)) + body


def der_sequence(values):
    content = b"".join(der_integer(v) for v in values)
    return b"\x30" + der_length(len(content)) + content


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    q = random_prime(Q_BITS)
    low, high = (1 << (P_BITS - 1)), (1 << P_BITS)
    while True:
        k = (low + secrets.randbelow(high - low)) // q
        k -= k % 2  # p = k q + 1 is odd
        p = k * q + 1
        if low <= p < high and is_probable_prime(p):
            break
    while True:
        g = pow(secrets.randbelow(p - 3) + 2, (p - 1) // q, p)
        if g != 1:
            break
    x = secrets.randbelow(q - 1) + 1
    y = pow(g, x, p)
    assert pow(g, q, p) == 1 and p.bit_length() == P_BITS and q.bit_length() == Q_BITS
    with open(sys.argv[1], "wb") as f:
        f.write(der_sequence([p, q, g, y]))
    with open(sys.argv[2], "wb") as f:
        f.write(der_sequence([p, q, g, y, x]))


if __name__ == "__main__":
    main()
