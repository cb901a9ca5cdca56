// Game text to and from UTF-8, through the wide conversions of the current code page.

#include "PlatGameText.h"

#include "PlatCodePage.h"

#include <cstring>
#include <vector>

namespace {

// Converts game text to and from UTF-8 with wide units as the middle step. Towards UTF-8, the code
// page conversion gives wide units, surrogate pairs are joined, and each resulting code point is
// appended as one to four bytes. Towards game text, the decoder turns the bytes into one wide
// value per code point, and the code page conversion then writes into the caller's buffer. Nothing
// is kept between calls.
constexpr uint32_t kUnknown = '?';

bool IsContinuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

// Length of the sequence a byte starts: 2, 3 or 4; 1 for everything else (taken as itself).
size_t SequenceLength(unsigned char byte)
{
    if ((byte & 0xE0) == 0xC0) {
        return 2;
    }
    if ((byte & 0xF0) == 0xE0) {
        return 3;
    }
    if ((byte & 0xF8) == 0xF0) {
        return 4;
    }
    return 1;
}

// Decodes zero-terminated UTF-8 into code points; broken sequences and code points outside the
// 16-bit range become '?'.
std::vector<wchar_t> DecodeUTF8(const unsigned char* text)
{
    std::vector<wchar_t> codePoints;
    // A code point takes at least one byte, so the byte length is enough room and the vector never
    // grows in the loop.
    codePoints.reserve(std::strlen(reinterpret_cast<const char*>(text)));
    size_t index = 0;
    while (text[index] != 0) {
        const unsigned char lead = text[index];
        const size_t length = SequenceLength(lead);
        if (length == 1) {
            codePoints.push_back(static_cast<wchar_t>(lead));
            ++index;
            continue;
        }
        // The mask keeps the lead's payload bits: 0x1F, 0x0F or 0x07 for lengths 2, 3 and 4. E2 82
        // AC starts with 2, becomes 0x82 after the second byte and 0x20AC after the third.
        uint32_t codePoint = lead & (0x7F >> length);
        size_t used = 1;
        // The terminating zero is no continuation byte, so a sequence cut off by the end of the
        // text stops here and nothing past the end is read.
        while (used < length && IsContinuation(text[index + used])) {
            codePoint = (codePoint << 6) | (text[index + used] & 0x3F);
            ++used;
        }
        if (used < length) {
            codePoint = kUnknown; // resume at the byte that broke the sequence
        } else if (codePoint >= 0x10000) {
            codePoint = kUnknown;
        }
        codePoints.push_back(static_cast<wchar_t>(codePoint));
        index += used;
    }
    return codePoints;
}

} // namespace

void PlatAppendUTF8(std::string& text, uint32_t codePoint)
{
    if (codePoint < 0x80) {
        text.push_back(static_cast<char>(codePoint));
    } else if (codePoint < 0x800) {
        text.push_back(static_cast<char>(0xC0 | (codePoint >> 6)));
        text.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    } else if (codePoint <= 0xFFFF) {
        text.push_back(static_cast<char>(0xE0 | (codePoint >> 12)));
        text.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
        text.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    } else {
        text.push_back(static_cast<char>(0xF0 | ((codePoint >> 18) & 0x07)));
        text.push_back(static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F)));
        text.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
        text.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    }
}

std::string PlatTextToUTF8(const char* text)
{
    std::string result;
    if (text == nullptr || text[0] == 0) {
        return result;
    }
    const int32_t count = PlatTextToWide(text, -1, nullptr, 0);
    std::vector<wchar_t> units(static_cast<size_t>(count) + 1, 0);
    const int32_t converted = PlatTextToWide(text, -1, units.data(), count + 1);
    // Three bytes per unit suffice: a single unit needs at most three, and a surrogate pair needs
    // four for its two units.
    result.reserve(static_cast<size_t>(converted) * 3);
    for (int32_t index = 0; index < converted; ++index) {
        const uint32_t unit = static_cast<uint32_t>(units[static_cast<size_t>(index)]);
        // A pair gives one code point: D83D DE00 becomes 0xF400 + 0x200 + 0x10000 = 0x1F600. A
        // half without its partner, also at the very end, falls through to '?'.
        if (unit >= 0xD800 && unit <= 0xDBFF && index + 1 < converted) {
            const uint32_t next = static_cast<uint32_t>(units[static_cast<size_t>(index) + 1]);
            if (next >= 0xDC00 && next <= 0xDFFF) {
                PlatAppendUTF8(result, ((unit - 0xD800) << 10) + (next - 0xDC00) + 0x10000);
                ++index;
                continue;
            }
        }
        PlatAppendUTF8(result, unit >= 0xD800 && unit <= 0xDFFF ? kUnknown : unit);
    }
    return result;
}

void ToGameText(const char* utf8, char* buffer, size_t capacity)
{
    if (buffer == nullptr || capacity == 0) {
        return;
    }
    const std::vector<wchar_t> codePoints =
        DecodeUTF8(reinterpret_cast<const unsigned char*>(utf8 != nullptr ? utf8 : ""));
    // One byte is held back for the terminator, and the rest is capped to what the conversion's
    // signed 32-bit size can hold.
    const size_t room = capacity - 1 > 0x7FFFFFFF ? 0x7FFFFFFF : capacity - 1;
    const int32_t written =
        room == 0 ? 0
                  : PlatWideToText(codePoints.data(), static_cast<int32_t>(codePoints.size()),
                                   buffer, static_cast<int32_t>(room));
    buffer[written] = 0;
}
