// Number and text conversions of the text table compiler: integers with exact ranges, floats as the
// standard library reads them to single precision, and UTF-8 text to code page 1252.
#include "VHDataTextTree.h"

#include "VHDTSchema.h"

#include <array>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <system_error>

namespace VHDataTextInternal {

namespace {

int HexDigit(const char c)
{
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

bool IsDigit(const char c)
{
    return c >= '0' && c <= '9';
}

// "0x" or "0X" and at least one hexadecimal digit, nothing else.
bool IsHexInt(const std::string_view text)
{
    if (text.size() <= 2 || text[0] != '0' || (text[1] != 'x' && text[1] != 'X')) {
        return false;
    }
    for (size_t i = 2; i < text.size(); ++i) {
        if (HexDigit(text[i]) < 0) {
            return false;
        }
    }
    return true;
}

// Value of a hexadecimal text that IsHexInt accepted; false when it needs more than `bits` bits.
bool HexValue(const std::string_view text, const int bits, uint64_t& value)
{
    const uint64_t mask = (uint64_t(1) << bits) - 1;
    value = 0;
    for (size_t i = 2; i < text.size(); ++i) {
        value = value * 16 + static_cast<uint64_t>(HexDigit(text[i]));
        if (value > mask) {
            return false;
        }
    }
    return true;
}

// An optional sign, digits with an optional point and fraction (a digit on at least one side), then an
// optional exponent with an optional sign and at least one digit.
bool IsDecimal(const std::string_view text)
{
    size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        ++i;
    }
    size_t digits = 0;
    while (i < text.size() && IsDigit(text[i])) {
        ++i;
        ++digits;
    }
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && IsDigit(text[i])) {
            ++i;
            ++digits;
        }
    }
    if (digits == 0) {
        return false;
    }
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
            ++i;
        }
        size_t exponentDigits = 0;
        while (i < text.size() && IsDigit(text[i])) {
            ++i;
            ++exponentDigits;
        }
        if (exponentDigits == 0) {
            return false;
        }
    }
    return i == text.size();
}

bool EqualsIgnoringCase(const std::string_view text, const std::string_view lower)
{
    if (text.size() != lower.size()) {
        return false;
    }
    for (size_t i = 0; i < text.size(); ++i) {
        const char c =
            (text[i] >= 'A' && text[i] <= 'Z') ? static_cast<char>(text[i] - 'A' + 'a') : text[i];
        if (c != lower[i]) {
            return false;
        }
    }
    return true;
}

bool IsAnyOf(const std::string_view text, std::initializer_list<std::string_view> spellings)
{
    for (const std::string_view spelling : spellings) {
        if (EqualsIgnoringCase(text, spelling)) {
            return true;
        }
    }
    return false;
}

std::string Quoted(const std::string_view text)
{
    std::string quoted;
    quoted.reserve(text.size() + 2);
    quoted += '\'';
    quoted.append(text);
    quoted += '\'';
    return quoted;
}

// Code point to CP-1252 byte; built once, read only afterwards.
class ReverseCodePage
{
public:
    ReverseCodePage()
    {
        mBytes.fill(-1);
        for (int byte = 255; byte >= 0;
             --byte) { // downwards, so the lower byte wins a shared code point
            mBytes[kVHDTCodePage[byte]] = static_cast<int16_t>(byte);
        }
    }

    int Byte(const uint32_t codePoint) const
    {
        return codePoint < mBytes.size() ? mBytes[codePoint] : -1;
    }

private:
    std::array<int16_t, 0x10000> mBytes;
};

const ReverseCodePage& Reverse()
{
    static const ReverseCodePage reverse; // thread-safe one-time construction
    return reverse;
}

// The common integer text: an optional minus and one to nine digits, nothing else. False for any other
// text, which the full reading then handles.
bool ShortDecimalInt(const std::string_view text, int64_t& value)
{
    const size_t size = text.size();
    const bool negative = size > 0 && text[0] == '-';
    size_t i = negative ? 1 : 0;
    if (size == i || size - i > 9) {
        return false;
    }
    int64_t magnitude = 0;
    for (; i < size; ++i) {
        const unsigned digit = static_cast<unsigned>(static_cast<uint8_t>(text[i])) - '0';
        if (digit > 9) {
            return false;
        }
        magnitude = magnitude * 10 + digit;
    }
    value = negative ? -magnitude : magnitude;
    return true;
}

} // namespace

bool ParseInt(const std::string_view text, const uint8_t type, int64_t& value, std::string& message)
{
    int bits = 32;
    int64_t low = 0;
    int64_t high = 4294967295LL;
    bool isSigned = false;
    switch (type) {
    case kVHDTS8:
        bits = 8;
        low = -128;
        high = 127;
        isSigned = true;
        break;
    case kVHDTU8:
        bits = 8;
        low = 0;
        high = 255;
        break;
    case kVHDTFlag:
        bits = 8;
        low = 0;
        high = 255;
        break;
    case kVHDTS16:
        bits = 16;
        low = -32768;
        high = 32767;
        isSigned = true;
        break;
    case kVHDTU16:
        bits = 16;
        low = 0;
        high = 65535;
        break;
    case kVHDTS32:
        bits = 32;
        low = -2147483648LL;
        high = 2147483647LL;
        isSigned = true;
        break;
    default: break;
    }
    int64_t shortValue = 0;
    if (ShortDecimalInt(text, shortValue) && shortValue >= low && shortValue <= high) {
        value = shortValue;
        return true;
    }
    const std::string_view t = Trim(text);
    if (type == kVHDTFlag) {
        if (t == "true") {
            value = 1;
            return true;
        }
        if (t == "false") {
            value = 0;
            return true;
        }
    }
    if (IsHexInt(t)) {
        uint64_t bitsValue = 0;
        if (!HexValue(t, bits, bitsValue)) {
            message = Quoted(text) + " does not fit the field";
            return false;
        }
        value = static_cast<int64_t>(bitsValue);
        if (isSigned && value > high) {
            value -= int64_t(1) << bits;
        }
        return true;
    }
    size_t i = 0;
    const bool negative = !t.empty() && t[0] == '-';
    if (!t.empty() && (t[0] == '+' || t[0] == '-')) {
        ++i;
    }
    if (i == t.size()) {
        message = Quoted(text) + " is not an integer";
        return false;
    }
    // One pass: a text that is no integer is refused as such even when its digits are too many.
    int64_t magnitude = 0;
    bool tooLarge = false;
    for (; i < t.size(); ++i) {
        if (!IsDigit(t[i])) {
            message = Quoted(text) + " is not an integer";
            return false;
        }
        if (!tooLarge) {
            magnitude = magnitude * 10 + (t[i] - '0');
            tooLarge = magnitude >= 5000000001LL;
        }
    }
    if (tooLarge) {
        message = Quoted(text) + " out of range";
        return false;
    }
    value = negative ? -magnitude : magnitude;
    if (value < low || value > high) {
        message = Quoted(text) + " out of range";
        return false;
    }
    return true;
}

namespace {

// A decimal of at most seven digits without an exponent ("-12.25"): its digits make an integer that a
// float holds exactly and its fraction a power of ten that a float holds exactly, so one correctly
// rounded division gives the value that reading the text to the nearest float gives.
bool ShortDecimalBits(const std::string_view s, uint32_t& bits)
{
    static constexpr float kPowersOfTen[8] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f, 1e6f, 1e7f};
    size_t i = 0;
    const bool negative = !s.empty() && s[0] == '-';
    if (!s.empty() && (s[0] == '-' || s[0] == '+')) {
        ++i;
    }
    uint32_t digits = 0;
    size_t count = 0;
    size_t fraction = 0;
    bool point = false;
    for (; i < s.size(); ++i) {
        const char c = s[i];
        if (c >= '0' && c <= '9') {
            digits = digits * 10 + static_cast<uint32_t>(c - '0');
            ++count;
            fraction += point ? 1 : 0;
        } else if (c == '.' && !point && count > 0) {
            point = true;
        } else {
            return false;
        }
        if (count > 7) {
            return false;
        }
    }
    if (count == 0 || (point && fraction == 0)) {
        return false;
    }
    const float value = static_cast<float>(digits) / kPowersOfTen[fraction];
    std::memcpy(&bits, &value, sizeof bits);
    if (negative) {
        bits |= 0x80000000u;
    }
    return true;
}

} // namespace

bool ParseFloatBits(const std::string_view text, uint32_t& bits, std::string& message)
{
    if (ShortDecimalBits(text, bits)) {
        return true;
    }
    const std::string_view s = Trim(text);
    if (s.size() != text.size() && ShortDecimalBits(s, bits)) {
        return true;
    }
    // A decimal holds no letter but e, so it is none of the spellings of infinity and NaN and no
    // hexadecimal pattern: the common case is known after one pass.
    if (!IsDecimal(s)) {
        if (IsAnyOf(s, {".inf", "+.inf", "inf", "+inf", "infinity"})) {
            bits = 0x7F800000u;
            return true;
        }
        if (IsAnyOf(s, {"-.inf", "-inf", "-infinity"})) {
            bits = 0xFF800000u;
            return true;
        }
        if (IsAnyOf(s, {".nan", "nan"})) {
            bits = 0x7FC00000u;
            return true;
        }
        if (IsHexInt(s)) {
            uint64_t value = 0;
            if (!HexValue(s, 32, value)) {
                message = Quoted(s) + ": more than 32 bits";
                return false;
            }
            bits = static_cast<uint32_t>(value);
            return true;
        }
        message = Quoted(s) + " is not a number";
        return false;
    }
    const bool negative = s[0] == '-';
    const std::string_view body = (s[0] == '-' || s[0] == '+') ? s.substr(1) : s;
    float value = 0.0f;
    const std::from_chars_result result =
        std::from_chars(body.data(), body.data() + body.size(), value);
    if (result.ec == std::errc::invalid_argument) {
        message = Quoted(s) + " is not a number";
        return false;
    }
    bool nonZeroDigit = false;
    for (size_t i = 0; value == 0.0f && i < body.size() && body[i] != 'e' && body[i] != 'E'; ++i) {
        nonZeroDigit = nonZeroDigit || (body[i] >= '1' && body[i] <= '9');
    }
    if (result.ec == std::errc::result_out_of_range ||
        value == std::numeric_limits<float>::infinity() || (value == 0.0f && nonZeroDigit)) {
        message = Quoted(s) + " is outside the float range";
        return false;
    }
    if (result.ptr != body.data() + body.size()) {
        message = Quoted(s) + " is not a number";
        return false;
    }
    std::memcpy(&bits, &value, sizeof bits);
    if (negative) {
        bits |= 0x80000000u;
    }
    return true;
}

bool ToCodePage1252(const std::string_view text, std::string& bytes, std::string& message)
{
    bytes.clear();
    bytes.reserve(text.size());
    const ReverseCodePage* reverse = nullptr;
    size_t i = 0;
    while (i < text.size()) {
        const uint8_t lead = static_cast<uint8_t>(text[i]);
        if (lead < 0x80) {
            bytes.push_back(static_cast<char>(lead));
            ++i;
            continue;
        }
        size_t continuation = 0;
        uint32_t codePoint = 0;
        if ((lead & 0xE0) == 0xC0) {
            continuation = 1;
            codePoint = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            continuation = 2;
            codePoint = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            continuation = 3;
            codePoint = lead & 0x07;
        } else {
            message = "not UTF-8 text";
            return false;
        }
        if (text.size() - i <= continuation) {
            message = "not UTF-8 text";
            return false;
        }
        for (size_t c = 1; c <= continuation; ++c) {
            const uint8_t next = static_cast<uint8_t>(text[i + c]);
            if ((next & 0xC0) != 0x80) {
                message = "not UTF-8 text";
                return false;
            }
            codePoint = (codePoint << 6) | (next & 0x3F);
        }
        i += continuation + 1;
        if (reverse == nullptr) {
            reverse = &Reverse();
        }
        const int byte = reverse->Byte(codePoint);
        if (byte < 0) {
            char hex[16];
            std::snprintf(hex, sizeof hex, "%04X", static_cast<unsigned>(codePoint));
            message = std::string("character U+") + hex + " has no CP-1252 byte";
            return false;
        }
        bytes.push_back(static_cast<char>(byte));
    }
    return true;
}

} // namespace VHDataTextInternal
