// Sign-and-magnitude multi-precision integers of the online-service library, on libcrypto's big
// numbers. The class keeps the library's own rules where they differ from libcrypto's: mod of a
// negative value lies in [0, m), a division whose dividend is below the divisor (by signed value)
// gives quotient 0 and the dividend as remainder, the byte form is the magnitude big-endian with a
// leading 0x00 for a non-negative value whose top bit is set, the decimal reader takes the first
// run of digits after white space, and the static forms refuse a result that aliases an operand
// they cannot share. Failures throw ArithmeticException with a fixed message.
#pragma once

#include <exception>
#include <string>

#include "ByteString.h"

struct bignum_st;

namespace QORAPI {

class Random;

class ArithmeticException : public std::exception
{
public:
    explicit ArithmeticException(std::string message) : mMessage(std::move(message)) {}
    const char* what() const noexcept override { return mMessage.c_str(); }

    std::string mMessage;
};

class BigInteger
{
public:
    static const BigInteger ZERO;
    static const BigInteger ONE;

    BigInteger();
    BigInteger(int value);
    BigInteger(const BigInteger& other);
    BigInteger& operator=(const BigInteger& other);
    // Big-endian bytes read as an unsigned number (fromBinary).
    explicit BigInteger(const ByteString& bytes);
    // Decimal text (fromString).
    explicit BigInteger(const std::string& text);
    // A uniformly random non-negative value below 2^bits.
    BigInteger(int bits, Random& random);
    ~BigInteger();

    // Arithmetic that returns a new value; the object itself is unchanged.
    BigInteger add(const BigInteger& b) const;
    BigInteger sub(const BigInteger& b) const;
    BigInteger mul(const BigInteger& b) const;
    BigInteger div(const BigInteger& b) const;
    BigInteger divrem(const BigInteger& b, BigInteger& remainder) const;
    BigInteger mod(const BigInteger& m) const;
    BigInteger negate() const;
    BigInteger gcd(const BigInteger& b) const;
    BigInteger inverseModN(const BigInteger& n) const;
    BigInteger modExp(const BigInteger& e, const BigInteger& m) const;
    // The reciprocal form of a modulus's owner: reciprocal and nbits come from m.recip(nbits).
    BigInteger modExp(const BigInteger& e, const BigInteger& m, const BigInteger& reciprocal,
                      short nbits) const;
    BigInteger modMulRecip(const BigInteger& y, const BigInteger& m, const BigInteger& reciprocal,
                           short nbits) const;
    // floor(2^(2k) / this) for a k-bit value used as a modulus; nbits = k + 1.
    BigInteger recip(int& nbits) const;

    // In place; each returns the object.
    BigInteger& shiftLeft(int bits);
    BigInteger& shiftRight(int bits);
    // Sets a bit inside the value's current 32-bit words; a bit beyond them changes nothing.
    BigInteger& setBit(int bit);
    BigInteger& fromBinary(const ByteString& bytes);
    BigInteger& fromString(const std::string& text);

    // -1, 0 or 1 by signed value.
    int cmp(const BigInteger& b) const;
    bool equals(const BigInteger& b) const { return cmp(b) == 0; }
    bool operator<(const BigInteger& b) const { return cmp(b) < 0; }
    bool operator==(const BigInteger& b) const { return cmp(b) == 0; }
    bool isZero() const;
    bool isNegative() const;
    // A bit of the magnitude.
    int testBit(int bit) const;
    int bitLength() const;
    int byteLength() const { return (bitLength() + 7) / 8; }
    // Significant 32-bit words of the magnitude (0 for zero).
    int wordLength() const { return (bitLength() + 31) / 32; }
    // The magnitude big-endian, minimal, 0x00 for zero, with a leading 0x00 for a non-negative
    // value whose first byte has its top bit set; returns byteLength().
    int toBinary(ByteString& out) const;
    // Decimal text; a negative value has a leading minus sign.
    std::string toString() const;

    // Static forms: the first parameter is the result.
    static void st_add(BigInteger& r, const BigInteger& a, const BigInteger& b);
    static void st_sub(BigInteger& r, const BigInteger& a, const BigInteger& b);
    static void st_mul(BigInteger& r, const BigInteger& a, const BigInteger& b);
    static void st_kmul(BigInteger& r, const BigInteger& a, const BigInteger& b);
    static void st_div(BigInteger* q, BigInteger* r, const BigInteger& a, const BigInteger& b);
    static void st_mod(BigInteger& r, const BigInteger& a, const BigInteger& m);
    static void st_modExp(BigInteger& r, const BigInteger& base, const BigInteger& e,
                          const BigInteger& m);
    static void st_modMulRecip(BigInteger& r, const BigInteger& x, const BigInteger& y,
                               const BigInteger& m, const BigInteger& reciprocal, short nbits);
    static void st_inverseModN(BigInteger& r, const BigInteger& a, const BigInteger& n);
    static int st_recip(BigInteger& reciprocal, const BigInteger& m);
    static void st_gcd(BigInteger& r, const BigInteger& a, const BigInteger& b);
    static void st_exp(BigInteger& r, const BigInteger& base, const BigInteger& e);
    static int st_cmp(const BigInteger& a, const BigInteger& b);
    // Compares magnitudes.
    static int st_ucmp(const BigInteger& a, const BigInteger& b);
    static void st_copy(BigInteger& r, const BigInteger& a);
    // ceil(bits / 8) random bytes whose first byte keeps only the bits that bits asks for.
    static ByteString st_randomBits(int bits, Random& random);

    // The libcrypto value, for the benchmarks' direct calls.
    const bignum_st* Raw() const { return mValue; }

private:
    bignum_st* mValue;
};

} // namespace QORAPI
