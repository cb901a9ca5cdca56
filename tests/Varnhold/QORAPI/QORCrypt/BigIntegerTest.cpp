#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "BigInteger.h"
#include "QORCryptTestSupport.h"
#include "Random.h"

using QORAPI::ArithmeticException;
using QORAPI::BigInteger;
using QORAPI::ByteString;
using QORAPI::Random;
using QORCryptTest::FromHex;
using QORCryptTest::SignedHex;
using QORCryptTest::ToHex;

namespace {

std::string Text(const BigInteger& value)
{
    return value.toString();
}

std::string Message(const std::function<void()>& call)
{
    try {
        call();
    } catch (const ArithmeticException& e) {
        return e.what();
    }
    return "no exception";
}

struct ValueCase
{
    const char* name;
    std::function<BigInteger()> compute;
    const char* expected; // decimal text
};

TEST(BigIntegerTest, EdgeCases)
{
    const ValueCase cases[] = {
        {"-7 mod 3", [] { return BigInteger(-7).mod(3); }, "2"},
        {"-6 mod 3", [] { return BigInteger(-6).mod(3); }, "0"},
        {"2 mod 3", [] { return BigInteger(2).mod(3); }, "2"},
        {"0 - 5", [] { return BigInteger(0).sub(5); }, "-5"},
        {"5 - 5", [] { return BigInteger(5).sub(5); }, "0"},
        {"-3 + 3", [] { return BigInteger(-3).add(3); }, "0"},
        {"setBit(40) on 1", [] { return BigInteger(1).setBit(40); }, "1"},
        {"setBit(31) on 1", [] { return BigInteger(1).setBit(31); }, "2147483649"},
        {"7 / 2", [] { return BigInteger(7).div(2); }, "3"},
        {"3 inverse mod 7", [] { return BigInteger(3).inverseModN(7); }, "5"},
        {"x^0 mod m", [] { return BigInteger(12345).modExp(0, 1); }, "1"},
        {"3^-1 mod 7", [] { return BigInteger(3).modExp(-1, 7); }, "5"},
        {"3^-2 mod 7", [] { return BigInteger(3).modExp(-2, 7); }, "4"},
        {"-2^3 mod 7", [] { return BigInteger(-2).modExp(3, 7); }, "6"},
        {"gcd(12, 18)", [] { return BigInteger(12).gcd(18); }, "6"},
        {"2^100 >> 98", [] { return BigInteger(1).shiftLeft(100).shiftRight(98); }, "4"},
        {"-8 >> 1 keeps the sign", [] { return BigInteger(-8).shiftRight(1); }, "-4"},
        {"10^6", [] { return BigInteger(1000000); }, "1000000"},
        {"text with blanks", [] { return BigInteger(std::string("   1234567")); }, "1234567"},
        {"text with letters", [] { return BigInteger(std::string("12abc")); }, "12"},
        {"text with a sign", [] { return BigInteger(std::string("-5")); }, "0"},
        {"empty text", [] { return BigInteger(std::string("")); }, "0"},
        {"long text", [] { return BigInteger(std::string("000123456789012345678901234567890")); },
         "123456789012345678901234567890"},
        {"negated zero", [] { return BigInteger(0).negate(); }, "0"},
        {"negative text", [] { return BigInteger(-1000000); }, "-1000000"},
        {"int minimum", [] { return BigInteger(-2147483647 - 1); }, "-2147483648"},
    };
    for (const ValueCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Text(c.compute()), c.expected);
    }
    EXPECT_EQ(BigInteger(1000000).toString().size(), 7u);
}

// The quotient and remainder of a dividend below the divisor (by signed value) are 0 and the
// dividend; otherwise the quotient truncates toward zero and the remainder takes the dividend's
// sign.
TEST(BigIntegerTest, SignsOfQuotientAndRemainder)
{
    struct Case
    {
        int a, b, quotient, remainder;
    };
    const Case cases[] = {
        {7, 2, 3, 1},    {2, 7, 0, 2},    {7, -2, -3, 1}, {-7, 2, 0, -7},
        {-7, -2, 0, -7}, {-2, -7, 0, -2}, {6, 3, 2, 0},   {0, 5, 0, 0},
        {-5, -5, 1, 0},  {-9, 4, 0, -9},  {9, -4, -2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.a) + " / " + std::to_string(c.b));
        BigInteger remainder;
        const BigInteger quotient = BigInteger(c.a).divrem(c.b, remainder);
        EXPECT_EQ(Text(quotient), std::to_string(c.quotient));
        EXPECT_EQ(Text(remainder), std::to_string(c.remainder));
    }
}

TEST(BigIntegerTest, ComparisonsBySignedValue)
{
    EXPECT_EQ(BigInteger(0).negate().cmp(0), 0);
    EXPECT_EQ(BigInteger(-1).cmp(0), -1);
    EXPECT_EQ(BigInteger(-2).cmp(-1), -1);
    EXPECT_EQ(BigInteger(5).cmp(-10), 1);
    EXPECT_EQ(BigInteger::st_ucmp(BigInteger(5), BigInteger(-10)), -1);
    EXPECT_TRUE(BigInteger(-3) < BigInteger(2));
    EXPECT_EQ(BigInteger(1).testBit(40), 0);
    EXPECT_EQ(BigInteger(1).shiftLeft(40).testBit(40), 1);
}

TEST(BigIntegerTest, BytesOfZeroNegativesAndTopBits)
{
    struct Case
    {
        int value;
        const char* bytes;
        int count;
    };
    const Case cases[] = {
        {0, "00", 0},        {0x7F, "7f", 1},  {0x80, "0080", 1},
        {0x1234, "1234", 2}, {-0x80, "80", 1}, {-5, "05", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        ByteString out;
        EXPECT_EQ(BigInteger(c.value).toBinary(out), c.count);
        EXPECT_EQ(ToHex(out), c.bytes);
    }
    const BigInteger one(FromHex("000001"));
    EXPECT_EQ(Text(one), "1");
    EXPECT_EQ(one.wordLength(), 1);
    EXPECT_TRUE(BigInteger(ByteString()).isZero());
    // Bytes are read unsigned: a top bit is not a sign.
    EXPECT_EQ(Text(BigInteger(FromHex("ff"))), "255");
    EXPECT_EQ(Text(BigInteger(0)), "0");
}

TEST(BigIntegerTest, ExceptionTexts)
{
    BigInteger a(6);
    BigInteger b(7);
    EXPECT_EQ(Message([&] { BigInteger::st_mul(a, a, b); }),
              "Result must not be either Parameter (a or b)");
    EXPECT_EQ(Message([&] { BigInteger::st_kmul(b, a, b); }),
              "Result must not be either Parameter (a or b)");
    EXPECT_EQ(Message([&] { BigInteger::st_mod(a, a, b); }),
              "Result must not be the same object as m");
    EXPECT_EQ(Message([&] { a.div(0); }), "div: Divide by zero");
    EXPECT_EQ(Message([&] { a.mod(0); }), "div: Divide by zero");
    EXPECT_EQ(Message([&] { BigInteger(-3).inverseModN(7); }), "inverseModN");
    EXPECT_EQ(Message([&] { BigInteger(3).inverseModN(-7); }), "inverseModN");
    // A value sharing a divisor with the modulus has no inverse; it is refused.
    EXPECT_EQ(Message([&] { BigInteger(6).inverseModN(9); }), "inverseModN");

    // The product of operands in [0, m) reduces; an operand far outside makes the estimate miss.
    const BigInteger m(FromHex("c5a3f1e9b7d5c3a1f9e7d5c3b1a9f7e5"));
    int nbits = 0;
    const BigInteger reciprocal = m.recip(nbits);
    EXPECT_EQ(nbits, m.bitLength() + 1);
    const BigInteger x = m.sub(1);
    EXPECT_EQ(x.modMulRecip(x, m, reciprocal, static_cast<short>(nbits)), BigInteger(1));
    const BigInteger huge = m.mul(BigInteger(1).shiftLeft(64));
    EXPECT_EQ(Message([&] { huge.modMulRecip(x, m, reciprocal, static_cast<short>(nbits)); }),
              "modMulRecip");
}

TEST(BigIntegerTest, RandomValuesStayBelowTheirBitCount)
{
    Random random(ByteString{1, 2, 3});
    for (int i = 0; i < 100; ++i) {
        EXPECT_TRUE(BigInteger(8, random) < BigInteger(256));
        EXPECT_TRUE(BigInteger(9, random) < BigInteger(512));
        EXPECT_LE(BigInteger(230, random).bitLength(), 230);
    }
    EXPECT_TRUE(BigInteger(0, random).isZero());
}

// A random word count from 1 to 70 with a non-zero top word, and a random sign when asked.
BigInteger RandomValue(Random& random, bool mayBeNegative)
{
    const int words = 1 + random.next(16) % 70;
    ByteString bytes(4 * words);
    random.nextBytes(bytes);
    if (bytes[0] == 0)
        bytes[0] = 1;
    const BigInteger magnitude(bytes);
    return mayBeNegative && random.next(1) == 1 ? magnitude.negate() : magnitude;
}

std::string Result(const std::function<BigInteger()>& compute)
{
    try {
        return SignedHex(compute());
    } catch (const ArithmeticException&) {
        return "E";
    }
}

// 2,000 random cases of 1 to 70 words against python3's integers.
TEST(BigIntegerTest, RandomPairsAgreeWithPython)
{
    Random random(ByteString{'p', 'a', 'i', 'r', 's'});
    std::ostringstream input;
    std::ostringstream expected;
    for (int i = 0; i < 2000; ++i) {
        const BigInteger a = RandomValue(random, true);
        const BigInteger b = RandomValue(random, true);
        const BigInteger c = RandomValue(random, false);
        input << SignedHex(a) << ' ' << SignedHex(b) << ' ' << SignedHex(c) << '\n';
        BigInteger remainder;
        const BigInteger quotient = a.divrem(b, remainder);
        const BigInteger absA = a.isNegative() ? a.negate() : a;
        const BigInteger absB = b.isNegative() ? b.negate() : b;
        expected << SignedHex(a.add(b)) << ' ' << SignedHex(a.sub(b)) << ' ' << SignedHex(a.mul(b))
                 << ' ' << SignedHex(quotient) << ' ' << SignedHex(remainder) << ' '
                 << SignedHex(a.mod(c)) << ' ' << SignedHex(absA.modExp(absB, c)) << ' '
                 << Result([&] { return absA.inverseModN(c); }) << ' ' << SignedHex(absA.gcd(absB))
                 << '\n';
    }
    const std::string python = QORCryptTest::RunPythonCheck("BigIntegerCheck.py", "", input.str());
    // Compare line by line so that a failure names its case.
    std::istringstream want(python);
    std::istringstream got(expected.str());
    std::istringstream cases(input.str());
    std::string wantLine;
    std::string gotLine;
    std::string caseLine;
    int lines = 0;
    while (std::getline(got, gotLine)) {
        std::getline(cases, caseLine);
        ASSERT_TRUE(std::getline(want, wantLine)) << python.substr(0, 200);
        ASSERT_EQ(gotLine, wantLine) << "case " << lines << ": " << caseLine;
        ++lines;
    }
    EXPECT_EQ(lines, 2000);
}

} // namespace
