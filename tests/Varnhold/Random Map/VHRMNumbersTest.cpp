// The random maps' number reading and rounding: "%ld" and "%f" longest-prefix reads that ignore
// the locale's decimal mark, ties to even, and the integer draw.
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "VHRMNumbers.h"

namespace {

// Runs the body under a locale whose decimal mark is a comma, when the machine has one.
class CommaLocale
{
public:
    // setlocale returns null for a name the machine doesn't have, so the loop stops at the first
    // locale that takes effect. When none does, mActive stays false and the numeric locale is
    // unchanged.
    CommaLocale()
    {
        // With a null name setlocale only queries. The string it returns may be overwritten by a
        // later setlocale call, so it is copied before the loop makes any.
        const char* const previous = std::setlocale(LC_NUMERIC, nullptr);
        mPrevious = previous != nullptr ? previous : "C";
        for (const char* const name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "nl_NL.UTF-8"}) {
            if (std::setlocale(LC_NUMERIC, name) != nullptr) {
                mActive = true;
                break;
            }
        }
    }
    // The locale is process-wide state, so it is put back even when the test skips or an assertion
    // returns early.
    ~CommaLocale() { std::setlocale(LC_NUMERIC, mPrevious.c_str()); }
    bool mActive = false;

private:
    std::string mPrevious;
};

struct LongCase
{
    const char* mText;
    bool mRead;
    // For a failed read this is 99, the value preset by ExpectReads: a failure must leave the
    // output untouched.
    int64_t mValue;
};

// Reading is decimal only, so "0xFFFFFFFF" stops at the x and yields 0. Too many digits still
// count as a read and clamp to the int64_t limits.
const LongCase kLongCases[] = {
    {"12", true, 12},
    {"12abc", true, 12},
    {"  -7", true, -7},
    {"+5", true, 5},
    {"0xFFFFFFFF", true, 0},
    {"3.9", true, 3},
    {"abc", false, 99},
    {"", false, 99},
    {"-", false, 99},
    {"99999999999999999999", true, std::numeric_limits<int64_t>::max()},
    {"-99999999999999999999", true, std::numeric_limits<int64_t>::min()},
};

struct FloatCase
{
    const char* mText;
    bool mRead;
    float mValue;
};

// Unlike the integer read, hexadecimal is accepted here: 0xFFFFFFFF is 4294967295, which as a
// float becomes 4294967296. An exponent without digits is dropped, so "1e" is 1, and an underflow
// such as 1e-60 reads as 0.
const FloatCase kFloatCases[] = {
    {"0.5", true, 0.5f},
    {"1,5", true, 1.0f},
    {"-2.25e1", true, -22.5f},
    {"3.5abc", true, 3.5f},
    {"1e", true, 1.0f},
    {".25", true, 0.25f},
    {"0xFFFFFFFF", true, 4294967296.0f},
    {"+0.75", true, 0.75f},
    {"x1", false, 99.0f},
    {"", false, 99.0f},
    {"+-1", false, 99.0f},
    {"1e-60", true, 0.0f},
};

// Shared by the default-locale and comma-locale tests, so both are held to the same tables.
void ExpectReads()
{
    for (const LongCase& c : kLongCases) {
        int64_t value = 99;
        EXPECT_EQ(VHRMReadLong(c.mText, value), c.mRead) << c.mText;
        EXPECT_EQ(value, c.mValue) << c.mText;
    }
    for (const FloatCase& c : kFloatCases) {
        float value = 99.0f;
        EXPECT_EQ(VHRMReadFloat(c.mText, value), c.mRead) << c.mText;
        EXPECT_EQ(value, c.mValue) << c.mText;
    }
}

} // namespace

TEST(VHRMNumbersTest, IntegersAndRealsReadTheirLongestPrefix)
{
    ExpectReads();
    // A value beyond float's range is still a successful read, giving infinity rather than a
    // failure.
    float huge = 0.0f;
    ASSERT_TRUE(VHRMReadFloat("1e60", huge));
    EXPECT_TRUE(std::isinf(huge));
    float notANumber = 0.0f;
    ASSERT_TRUE(VHRMReadFloat("nan", notANumber));
    EXPECT_TRUE(std::isnan(notANumber));
}

TEST(VHRMNumbersTest, ACommaDecimalLocaleReadsTheSame)
{
    const CommaLocale locale;
    // The skip returns from the test body, and the destructor of locale still runs.
    if (!locale.mActive)
        GTEST_SKIP() << "no locale with a comma decimal mark on this machine";
    ExpectReads();
}

TEST(VHRMNumbersTest, RoundingGoesToTheNearestAndTiesToEven)
{
    // The result has 64 bits but the range is that of a signed 32-bit integer. 2147483520 is the
    // largest float below 2^31 and survives; from 2^31 up, below -2^31, and for NaN or infinity
    // the result is -2147483648.
    const std::pair<float, int64_t> cases[] = {
        {0.5f, 0},
        {1.5f, 2},
        {2.5f, 2},
        {-0.5f, 0},
        {-1.5f, -2},
        {2.4999f, 2},
        {2.5001f, 3},
        {-2.6f, -3},
        {2147483520.0f, 2147483520},
        {2147483648.0f, -2147483648LL},
        {-2147483904.0f, -2147483648LL},
        {std::numeric_limits<float>::quiet_NaN(), -2147483648LL},
        {std::numeric_limits<float>::infinity(), -2147483648LL},
    };
    for (const auto& [value, rounded] : cases)
        EXPECT_EQ(VHRMRound(value), rounded) << value;
}

TEST(VHRMNumbersTest, TheIntegerDrawStaysWithinItsBoundsAndFollowsTheGenerator)
{
    URandom random = kURandomStandard;
    random.mState = 12345;
    // Copied before the first draw, so both generators step through the same sequence.
    URandom copy = random;
    for (int i = 0; i < 200; ++i) {
        const int64_t value = VHRMRandomInteger(random, 3, 5);
        EXPECT_GE(value, 3);
        EXPECT_LE(value, 5);
        // The same formula on the same draw.
        const double r = copy.Generate();
        // r * 3 + 3 runs from 3 to 6, one past the upper bound. With r = 0.9 it is 5.7, which
        // rounds to 6 and is taken as 5.
        const int64_t expected = VHRMRound(static_cast<float>(r * 3.0 + 3.0));
        EXPECT_EQ(value, expected == 6 ? 5 : expected);
    }
}

TEST(VHRMNumbersTest, TheNextSeedLiesBetweenZeroAndTwoMillion)
{
    URandom random = kURandomStandard;
    random.mState = 7;
    URandom copy = random;
    const uint64_t seed = VHRMNextSeed(random);
    const double r = copy.Generate();
    EXPECT_EQ(seed, static_cast<uint64_t>(VHRMRound(static_cast<float>(r * 2000001.0))));
    EXPECT_LE(seed, 2000000u);
    // The state just below the modulus draws the largest double: 2000001 becomes 2000000.
    random.mState = 0;
    random.mMultiplier = 1;
    // From state 0 the multiplied part is nothing, so the increment alone becomes the next state.
    random.mIncrement = 0x7fffffffu;
    EXPECT_EQ(VHRMNextSeed(random), 2000000u);
}
