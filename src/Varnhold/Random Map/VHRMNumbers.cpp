/*
 * Reads numbers from text and turns random draws into whole numbers. Both readers first let
 * SkipSign remove the blanks and one sign, then read the digits and apply the sign at the end; on
 * failure they leave the caller's value alone. Both draws take one double from the caller's
 * generator, narrow it to float and pass it to VHRMRound, so the narrowing is part of the result.
 */
#include "VHRMNumbers.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

bool IsHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// The text after its leading blanks and one sign; null stays null.
const char* SkipSign(const char* text, bool& negative)
{
    if (text == nullptr)
        return nullptr;
    while (IsBlank(*text))
        ++text;
    if (*text == '+' || *text == '-') {
        negative = *text == '-';
        ++text;
    }
    return text;
}

} // namespace

bool VHRMReadLong(const char* text, int64_t& value)
{
    bool negative = false;
    text = SkipSign(text, negative);
    if (text == nullptr || *text < '0' || *text > '9')
        return false;
    // Accumulated as a negative number, whose range holds the smallest value.
    constexpr int64_t kLowest = std::numeric_limits<int64_t>::min();
    int64_t sum = 0;
    bool clamped = false;
    for (; *text >= '0' && *text <= '9'; ++text) {
        const int64_t digit = *text - '0';
        // The division truncates toward zero, which makes this the exact limit: a sum of
        // -922337203685477580 still accepts the digit 8 but not 9. Once clamped, further digits no
        // longer affect the result.
        if (sum < (kLowest + digit) / 10) {
            clamped = true;
            continue;
        }
        sum = sum * 10 - digit;
    }
    if (clamped)
        value = negative ? kLowest : std::numeric_limits<int64_t>::max();
    else if (!negative && sum == kLowest)
        value = std::numeric_limits<int64_t>::max();
    else
        value = negative ? sum : -sum;
    return true;
}

bool VHRMReadFloat(const char* text, float& value)
{
    bool negative = false;
    text = SkipSign(text, negative);
    // std::from_chars accepts a minus itself, so without this test "+-5" would be read as a
    // number.
    if (text == nullptr || *text == '+' || *text == '-')
        return false;
    const char* const end = text + std::strlen(text);
    float read = 0.0f;
    std::from_chars_result result{};
    // The hexadecimal form of std::from_chars takes no "0x", so it is skipped, but only when a
    // digit follows. "0xg" goes the decimal way and reads as 0.
    const bool hex = text[0] == '0' && (text[1] == 'x' || text[1] == 'X') &&
                     (IsHexDigit(text[2]) || (text[2] == '.' && IsHexDigit(text[3])));
    if (hex)
        result = std::from_chars(text + 2, end, read, std::chars_format::hex);
    else
        result = std::from_chars(text, end, read, std::chars_format::general);
    if (result.ec == std::errc::invalid_argument)
        return false;
    if (result.ec == std::errc::result_out_of_range) {
        // Too large is infinite, too small is 0, as the C library's conversion gives them: the
        // number is tiny when its exponent is negative.
        const char* const exponent = std::strpbrk(text, hex ? "pP" : "eE");
        const bool tiny = exponent != nullptr && exponent[1] == '-';
        read = tiny ? 0.0f : std::numeric_limits<float>::infinity();
    }
    value = negative ? -read : read;
    return true;
}

int64_t VHRMRound(float value)
{
    constexpr int64_t kOutOfRange = std::numeric_limits<int32_t>::min();
    if (!(value >= -2147483648.0f && value < 2147483648.0f))
        return kOutOfRange;
    const double v = value;
    const double below = std::floor(v);
    const double rest = v - below;
    int64_t result = static_cast<int64_t>(below);
    // 2.5 has the even floor 2 and stays 2; -2.5 has the odd floor -3 and goes up to -2.
    if (rest > 0.5 || (rest == 0.5 && (result & 1) != 0))
        ++result;
    return result > std::numeric_limits<int32_t>::max() ? kOutOfRange : result;
}

int64_t VHRMRandomInteger(URandom& random, int64_t a, int64_t b)
{
    const double r = random.Generate();
    // For a = 0 and b = 3, r = 0.9 gives 3.6, which rounds to 4 and is folded back to 3.
    const float v = static_cast<float>(r * static_cast<double>(b - a + 1) + static_cast<double>(a));
    const int64_t result = VHRMRound(v);
    return result == b + 1 ? b : result;
}

uint64_t VHRMNextSeed(URandom& random)
{
    constexpr int64_t kLargest = 2000000;
    const double r = random.Generate();
    const int64_t seed = VHRMRound(static_cast<float>(r * static_cast<double>(kLargest + 1)));
    return static_cast<uint64_t>(seed > kLargest ? kLargest : seed);
}
