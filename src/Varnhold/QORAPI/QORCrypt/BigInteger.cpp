#include "BigInteger.h"

#include <cctype>
#include <cstdlib>
#include <memory>
#include <new>

#include <openssl/bn.h>
#include <openssl/crypto.h>

#include "Random.h"

namespace QORAPI {

namespace {

const char kAliasedOperand[] = "Result must not be either Parameter (a or b)";
const char kAliasedModulus[] = "Result must not be the same object as m";
const char kDivideByZero[] = "div: Divide by zero";
const char kModMulRecip[] = "modMulRecip";
const char kInverseModN[] = "inverseModN";

// libcrypto fails only when memory runs out (the library's own checks come first).
void Check(int result)
{
    if (result != 1)
        throw std::bad_alloc();
}

// The scratch space of libcrypto's arithmetic, one per thread.
BN_CTX* Context()
{
    struct Holder
    {
        BN_CTX* context = BN_CTX_new();
        ~Holder() { BN_CTX_free(context); }
    };
    thread_local Holder holder;
    if (holder.context == nullptr)
        throw std::bad_alloc();
    return holder.context;
}

BIGNUM* NewValue()
{
    BIGNUM* const value = BN_new();
    if (value == nullptr)
        throw std::bad_alloc();
    return value;
}

} // namespace

const BigInteger BigInteger::ZERO;
const BigInteger BigInteger::ONE(1);

BigInteger::BigInteger() : mValue(NewValue()) {}

BigInteger::BigInteger(int value) : mValue(NewValue())
{
    const unsigned long magnitude = value < 0
                                        ? 0UL - static_cast<unsigned long>(static_cast<long>(value))
                                        : static_cast<unsigned long>(value);
    Check(BN_set_word(mValue, magnitude));
    BN_set_negative(mValue, value < 0 ? 1 : 0);
}

BigInteger::BigInteger(const BigInteger& other) : mValue(BN_dup(other.mValue))
{
    if (mValue == nullptr)
        throw std::bad_alloc();
}

BigInteger& BigInteger::operator=(const BigInteger& other)
{
    if (this != &other && BN_copy(mValue, other.mValue) == nullptr)
        throw std::bad_alloc();
    return *this;
}

BigInteger::BigInteger(const ByteString& bytes) : mValue(NewValue())
{
    fromBinary(bytes);
}

BigInteger::BigInteger(const std::string& text) : mValue(NewValue())
{
    fromString(text);
}

BigInteger::BigInteger(int bits, Random& random) : mValue(NewValue())
{
    fromBinary(st_randomBits(bits, random));
}

BigInteger::~BigInteger()
{
    BN_clear_free(mValue);
}

BigInteger BigInteger::add(const BigInteger& b) const
{
    BigInteger r;
    st_add(r, *this, b);
    return r;
}

BigInteger BigInteger::sub(const BigInteger& b) const
{
    BigInteger r;
    st_sub(r, *this, b);
    return r;
}

BigInteger BigInteger::mul(const BigInteger& b) const
{
    BigInteger r;
    st_mul(r, *this, b);
    return r;
}

BigInteger BigInteger::div(const BigInteger& b) const
{
    BigInteger q;
    st_div(&q, nullptr, *this, b);
    return q;
}

BigInteger BigInteger::divrem(const BigInteger& b, BigInteger& remainder) const
{
    BigInteger q;
    st_div(&q, &remainder, *this, b);
    return q;
}

BigInteger BigInteger::mod(const BigInteger& m) const
{
    BigInteger r;
    st_mod(r, *this, m);
    return r;
}

BigInteger BigInteger::negate() const
{
    BigInteger r(*this);
    BN_set_negative(r.mValue, BN_is_negative(mValue) ? 0 : 1);
    return r;
}

BigInteger BigInteger::gcd(const BigInteger& b) const
{
    BigInteger r;
    st_gcd(r, *this, b);
    return r;
}

BigInteger BigInteger::inverseModN(const BigInteger& n) const
{
    BigInteger r;
    st_inverseModN(r, *this, n);
    return r;
}

BigInteger BigInteger::modExp(const BigInteger& e, const BigInteger& m) const
{
    BigInteger r;
    st_modExp(r, *this, e, m);
    return r;
}

BigInteger BigInteger::modExp(const BigInteger& e, const BigInteger& m, const BigInteger&,
                              short) const
{
    // libcrypto keeps its own reduction context per exponentiation (Montgomery for odd moduli), so
    // the owner's reciprocal is not needed here.
    return modExp(e, m);
}

BigInteger BigInteger::modMulRecip(const BigInteger& y, const BigInteger& m,
                                   const BigInteger& reciprocal, short nbits) const
{
    BigInteger r;
    st_modMulRecip(r, *this, y, m, reciprocal, nbits);
    return r;
}

BigInteger BigInteger::recip(int& nbits) const
{
    BigInteger r;
    nbits = st_recip(r, *this);
    return r;
}

BigInteger& BigInteger::shiftLeft(int bits)
{
    if (bits < 0)
        return shiftRight(-bits);
    Check(BN_lshift(mValue, mValue, bits));
    return *this;
}

BigInteger& BigInteger::shiftRight(int bits)
{
    if (bits < 0)
        return shiftLeft(-bits);
    Check(BN_rshift(mValue, mValue, bits));
    return *this;
}

BigInteger& BigInteger::setBit(int bit)
{
    if (bit >= 0 && bit / 32 < wordLength())
        Check(BN_set_bit(mValue, bit));
    return *this;
}

BigInteger& BigInteger::fromBinary(const ByteString& bytes)
{
    if (bytes.empty()) {
        BN_zero(mValue);
    } else if (BN_bin2bn(bytes.data(), static_cast<int>(bytes.size()), mValue) == nullptr) {
        throw std::bad_alloc();
    }
    BN_set_negative(mValue, 0);
    return *this;
}

BigInteger& BigInteger::fromString(const std::string& text)
{
    size_t start = 0;
    while (start < text.size() && std::isspace(static_cast<unsigned char>(text[start])))
        ++start;
    size_t end = start;
    while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end])))
        ++end;
    if (end == start) {
        BN_zero(mValue);
        return *this;
    }
    const std::string digits = text.substr(start, end - start);
    BIGNUM* parsed = nullptr;
    if (BN_dec2bn(&parsed, digits.c_str()) == 0)
        throw std::bad_alloc();
    BN_free(mValue);
    mValue = parsed;
    return *this;
}

int BigInteger::cmp(const BigInteger& b) const
{
    return st_cmp(*this, b);
}

bool BigInteger::isZero() const
{
    return BN_is_zero(mValue) != 0;
}

bool BigInteger::isNegative() const
{
    return BN_is_negative(mValue) != 0;
}

int BigInteger::testBit(int bit) const
{
    return bit >= 0 && BN_is_bit_set(mValue, bit) ? 1 : 0;
}

int BigInteger::bitLength() const
{
    return BN_num_bits(mValue);
}

int BigInteger::toBinary(ByteString& out) const
{
    const int count = byteLength();
    if (count == 0) {
        out.assign(1, 0);
        return 0;
    }
    out.assign(count, 0);
    BN_bn2bin(mValue, out.data());
    if (!isNegative() && (out[0] & 0x80) != 0)
        out.insert(out.begin(), 0);
    return count;
}

std::string BigInteger::toString() const
{
    char* const text = BN_bn2dec(mValue);
    if (text == nullptr)
        throw std::bad_alloc();
    std::string out(text);
    OPENSSL_free(text);
    return out;
}

void BigInteger::st_add(BigInteger& r, const BigInteger& a, const BigInteger& b)
{
    Check(BN_add(r.mValue, a.mValue, b.mValue));
}

void BigInteger::st_sub(BigInteger& r, const BigInteger& a, const BigInteger& b)
{
    Check(BN_sub(r.mValue, a.mValue, b.mValue));
}

void BigInteger::st_mul(BigInteger& r, const BigInteger& a, const BigInteger& b)
{
    if (&r == &a || &r == &b)
        throw ArithmeticException(kAliasedOperand);
    Check(BN_mul(r.mValue, a.mValue, b.mValue, Context()));
}

void BigInteger::st_kmul(BigInteger& r, const BigInteger& a, const BigInteger& b)
{
    // libcrypto chooses Karatsuba itself for operands of equal, large size.
    st_mul(r, a, b);
}

void BigInteger::st_div(BigInteger* q, BigInteger* r, const BigInteger& a, const BigInteger& b)
{
    if (b.isZero())
        throw ArithmeticException(kDivideByZero);
    // A dividend below the divisor leaves itself as the remainder (also for negative values).
    if (st_cmp(a, b) < 0) {
        if (r != nullptr)
            st_copy(*r, a);
        if (q != nullptr)
            BN_zero(q->mValue);
        return;
    }
    // Otherwise truncating division: the quotient rounds toward zero and is negative when exactly
    // one operand is; the remainder has the dividend's sign. Either result may alias an operand.
    BigInteger quotient;
    BigInteger remainder;
    Check(BN_div(quotient.mValue, remainder.mValue, a.mValue, b.mValue, Context()));
    if (q != nullptr)
        st_copy(*q, quotient);
    if (r != nullptr)
        st_copy(*r, remainder);
}

void BigInteger::st_mod(BigInteger& r, const BigInteger& a, const BigInteger& m)
{
    if (&r == &a)
        throw ArithmeticException(kAliasedModulus);
    if (m.isZero())
        throw ArithmeticException(kDivideByZero);
    // Always in [0, |m|): a negative value reduces to m minus its magnitude's remainder.
    Check(BN_nnmod(r.mValue, a.mValue, m.mValue, Context()));
}

void BigInteger::st_modExp(BigInteger& r, const BigInteger& base, const BigInteger& e,
                           const BigInteger& m)
{
    if (m.isZero())
        throw ArithmeticException(kDivideByZero);
    if (e.isZero()) {
        Check(BN_one(r.mValue));
        return;
    }
    BigInteger modulus(m);
    BN_set_negative(modulus.mValue, 0);
    BigInteger reduced;
    Check(BN_nnmod(reduced.mValue, base.mValue, modulus.mValue, Context()));
    BigInteger exponent(e);
    BN_set_negative(exponent.mValue, 0);
    BigInteger power;
    Check(BN_mod_exp(power.mValue, reduced.mValue, exponent.mValue, modulus.mValue, Context()));
    // A negative exponent gives the inverse of the positive power.
    if (e.isNegative())
        st_inverseModN(r, power, modulus);
    else
        st_copy(r, power);
}

void BigInteger::st_modMulRecip(BigInteger& r, const BigInteger& x, const BigInteger& y,
                                const BigInteger& m, const BigInteger& reciprocal, short nbits)
{
    // Barrett reduction of x y for x and y in [0, m) with the reciprocal of m: the estimated
    // quotient is short of the true one by at most three, so at most three subtractions follow.
    BN_CTX* const context = Context();
    BigInteger product;
    Check(BN_mul(product.mValue, x.mValue, y.mValue, context));
    BigInteger estimate(product);
    estimate.shiftRight(nbits - 1);
    BigInteger scaled;
    Check(BN_mul(scaled.mValue, estimate.mValue, reciprocal.mValue, context));
    scaled.shiftRight(nbits - 1);
    BigInteger multiple;
    Check(BN_mul(multiple.mValue, scaled.mValue, m.mValue, context));
    BigInteger result;
    Check(BN_sub(result.mValue, product.mValue, multiple.mValue));
    for (int corrections = 0; st_cmp(result, m) >= 0; ++corrections) {
        if (corrections == 3)
            throw ArithmeticException(kModMulRecip);
        Check(BN_sub(result.mValue, result.mValue, m.mValue));
    }
    if (result.isNegative())
        throw ArithmeticException(kModMulRecip);
    st_copy(r, result);
}

void BigInteger::st_inverseModN(BigInteger& r, const BigInteger& a, const BigInteger& n)
{
    if (a.isNegative() || n.isNegative())
        throw ArithmeticException(kInverseModN);
    // A value without an inverse (a common divisor with n, or n of 0) is refused rather than
    // given a result that is not an inverse.
    if (n.isZero())
        throw ArithmeticException(kInverseModN);
    BigInteger inverse;
    if (BN_mod_inverse(inverse.mValue, a.mValue, n.mValue, Context()) == nullptr)
        throw ArithmeticException(kInverseModN);
    st_copy(r, inverse);
}

int BigInteger::st_recip(BigInteger& reciprocal, const BigInteger& m)
{
    if (m.isZero())
        throw ArithmeticException(kDivideByZero);
    const int k = m.bitLength();
    BigInteger power;
    Check(BN_set_bit(power.mValue, 2 * k));
    BigInteger magnitude(m);
    BN_set_negative(magnitude.mValue, 0);
    BigInteger quotient;
    Check(BN_div(quotient.mValue, nullptr, power.mValue, magnitude.mValue, Context()));
    st_copy(reciprocal, quotient);
    return k + 1;
}

void BigInteger::st_gcd(BigInteger& r, const BigInteger& a, const BigInteger& b)
{
    Check(BN_gcd(r.mValue, a.mValue, b.mValue, Context()));
}

void BigInteger::st_exp(BigInteger& r, const BigInteger& base, const BigInteger& e)
{
    BigInteger exponent(e);
    BN_set_negative(exponent.mValue, 0);
    BigInteger power;
    Check(BN_exp(power.mValue, base.mValue, exponent.mValue, Context()));
    st_copy(r, power);
}

int BigInteger::st_cmp(const BigInteger& a, const BigInteger& b)
{
    const int c = BN_cmp(a.mValue, b.mValue);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

int BigInteger::st_ucmp(const BigInteger& a, const BigInteger& b)
{
    const int c = BN_ucmp(a.mValue, b.mValue);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

void BigInteger::st_copy(BigInteger& r, const BigInteger& a)
{
    r = a;
}

ByteString BigInteger::st_randomBits(int bits, Random& random)
{
    if (bits <= 0)
        return {};
    const int count = (bits + 7) / 8;
    ByteString bytes(count);
    random.nextBytes(bytes);
    const int topBits = bits - 8 * (count - 1);
    bytes[0] &= static_cast<uint8_t>((1u << topBits) - 1);
    return bytes;
}

} // namespace QORAPI
