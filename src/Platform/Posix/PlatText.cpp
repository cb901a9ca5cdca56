// Multibyte string functions over the current code page, and ASCII helpers.

#include "PlatText.h"

#include "PlatCodePage.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

using Byte = unsigned char;

// Plain char may be signed; as unsigned bytes, values from 0x80 up sort after ASCII and fit the
// lead byte range.
const Byte* AsBytes(const char* text)
{
    return reinterpret_cast<const Byte*>(text);
}

bool IsLead(bool doubleByte, Byte byte)
{
    return doubleByte && byte >= kDoubleByteLeadFirst && byte <= kDoubleByteLeadLast;
}

bool IsDoubleByte()
{
    return PlatCodePageCurrent().mDoubleByte != nullptr;
}

// Size of the character at text: 2 for a lead byte followed by a non-NUL byte, else 1.
size_t CharacterSize(bool doubleByte, const Byte* text)
{
    // The NUL test keeps scans inside the string: a lead byte right before the terminator counts
    // as one byte, so the terminator is still seen.
    return IsLead(doubleByte, text[0]) && text[1] != 0 ? 2 : 1;
}

// One character: its size (0 at the NUL) and its code (lead * 256 + trail for two bytes).
struct Character
{
    size_t mSize;
    uint32_t mCode;
};

Character CharacterAt(bool doubleByte, const Byte* text)
{
    if (text[0] == 0) {
        return {0, 0};
    }
    if (CharacterSize(doubleByte, text) == 2) {
        return {2, (static_cast<uint32_t>(text[0]) << 8) | text[1]};
    }
    return {1, text[0]};
}

// Changes A to Z alone, whatever the locale, and leaves bytes of the code page's own letters as
// they are.
Byte LowerAscii(Byte byte)
{
    return byte >= 'A' && byte <= 'Z' ? static_cast<Byte>(byte - 'A' + 'a') : byte;
}

Byte UpperAscii(Byte byte)
{
    return byte >= 'a' && byte <= 'z' ? static_cast<Byte>(byte - 'a' + 'A') : byte;
}

int Sign(int difference)
{
    return difference < 0 ? -1 : (difference > 0 ? 1 : 0);
}

int CompareCodes(uint32_t a, uint32_t b)
{
    return a < b ? -1 : (a > b ? 1 : 0);
}

// The comparison behind PlatMbsICmp, PlatMbsNCmp and PlatMbsNBICmp.
int CompareCharacters(const char* a, const char* b, size_t characterLimit, size_t byteLimit,
                      bool ignoreCase)
{
    const bool doubleByte = IsDoubleByte();
    const Byte* textA = AsBytes(a);
    const Byte* textB = AsBytes(b);
    size_t characters = 0;
    size_t bytes = 0;
    while (characters < characterLimit && bytes < byteLimit) {
        Character first = CharacterAt(doubleByte, textA);
        Character second = CharacterAt(doubleByte, textB);
        // A character that would cross the byte limit is judged by its first byte alone. With a
        // limit of 3 and two-byte characters, the second pair is compared by lead byte, and equal
        // lead bytes give 0.
        if (bytes + first.mSize > byteLimit || bytes + second.mSize > byteLimit) {
            const Byte byteA = ignoreCase ? UpperAscii(textA[0]) : textA[0];
            const Byte byteB = ignoreCase ? UpperAscii(textB[0]) : textB[0];
            return CompareCodes(byteA, byteB);
        }
        if (ignoreCase) {
            // Case is folded in single bytes only; a two-byte code stays whole, even if its trail
            // byte has the value of a letter.
            if (first.mSize == 1) {
                first.mCode = UpperAscii(static_cast<Byte>(first.mCode));
            }
            if (second.mSize == 1) {
                second.mCode = UpperAscii(static_cast<Byte>(second.mCode));
            }
        }
        if (first.mCode != second.mCode) {
            return first.mCode < second.mCode ? -1 : 1;
        }
        // Equal codes have equal sizes, since single bytes lie below 256 and two-byte codes far
        // above. Both texts therefore end together here, and counting the bytes of the first text
        // is enough.
        if (first.mCode == 0) {
            return 0;
        }
        textA += first.mSize;
        textB += second.mSize;
        bytes += first.mSize;
        ++characters;
    }
    return 0;
}

} // namespace

int PlatStrICmp(const char* a, const char* b)
{
    return PlatStrNICmp(a, b, SIZE_MAX);
}

// Folds to lower case, while CompareCharacters folds to upper case. The order of signs between the
// two letter ranges differs: "_" sorts before "a" here but after it in PlatMbsICmp. The result is
// the difference of the bytes, not just -1 or 1.
int PlatStrNICmp(const char* a, const char* b, size_t count)
{
    const Byte* textA = AsBytes(a);
    const Byte* textB = AsBytes(b);
    for (size_t index = 0; index < count; ++index) {
        const Byte byteA = LowerAscii(textA[index]);
        const Byte byteB = LowerAscii(textB[index]);
        if (byteA != byteB) {
            return static_cast<int>(byteA) - static_cast<int>(byteB);
        }
        if (byteA == 0) {
            return 0;
        }
    }
    return 0;
}

// The buffer needs room for the longest result: 33 bytes in base 2 and 12 in base 10, terminator
// included. An unsupported base gives an empty string.
char* PlatIToA(int32_t value, char* buffer, int base)
{
    if (base < 2 || base > 36) {
        buffer[0] = 0;
        return buffer;
    }
    char digits[40];
    size_t count = 0;
    // A minus sign appears in base 10 only; other bases show the 32-bit pattern, so -1 in base 16
    // gives "ffffffff".
    const bool negative = value < 0 && base == 10;
    // Negating as unsigned also works for the smallest value: -2147483648 becomes 2147483648,
    // which a signed negation could not hold.
    uint32_t magnitude =
        negative ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
    do {
        const uint32_t digit = magnitude % static_cast<uint32_t>(base);
        digits[count++] = static_cast<char>(digit < 10 ? '0' + digit : 'a' + digit - 10);
        magnitude /= static_cast<uint32_t>(base);
    } while (magnitude != 0);
    char* out = buffer;
    if (negative) {
        *out++ = '-';
    }
    // Digits were produced from the lowest up, so they are written out in reverse.
    while (count > 0) {
        *out++ = digits[--count];
    }
    *out = 0;
    return buffer;
}

char* PlatStrDup(const char* text)
{
    if (text == nullptr) {
        return nullptr;
    }
    const size_t size = std::strlen(text) + 1;
    char* const copy = static_cast<char*>(std::malloc(size));
    if (copy != nullptr) {
        std::memcpy(copy, text, size);
    }
    return copy;
}

size_t PlatMbsLen(const char* text)
{
    const bool doubleByte = IsDoubleByte();
    const Byte* position = AsBytes(text);
    size_t characters = 0;
    while (*position != 0) {
        position += CharacterSize(doubleByte, position);
        ++characters;
    }
    return characters;
}

// Turns a number of characters into a number of bytes, stopping at the terminator. With a two-byte
// character followed by "a", 2 characters give 3 bytes.
size_t PlatMbsNBCnt(const char* text, size_t characters)
{
    const bool doubleByte = IsDoubleByte();
    const Byte* const start = AsBytes(text);
    const Byte* position = start;
    for (size_t count = 0; count < characters && *position != 0; ++count) {
        position += CharacterSize(doubleByte, position);
    }
    return static_cast<size_t>(position - start);
}

// The opposite of PlatMbsNBCnt. A two-byte character that begins before the limit is counted, even
// if its second byte lies beyond it.
size_t PlatMbsNCCnt(const char* text, size_t bytes)
{
    const bool doubleByte = IsDoubleByte();
    const Byte* const start = AsBytes(text);
    size_t offset = 0;
    size_t characters = 0;
    while (offset < bytes && start[offset] != 0) {
        offset += CharacterSize(doubleByte, start + offset);
        ++characters;
    }
    return characters;
}

// At the terminator this still moves one byte, so the caller has to test for the end first;
// PlatMbsNInc stops there by itself.
const char* PlatMbsInc(const char* position)
{
    return position + CharacterSize(IsDoubleByte(), AsBytes(position));
}

const char* PlatMbsNInc(const char* position, size_t characters)
{
    if (position == nullptr) {
        return nullptr;
    }
    const bool doubleByte = IsDoubleByte();
    for (size_t count = 0; count < characters && *position != 0; ++count) {
        position += CharacterSize(doubleByte, AsBytes(position));
    }
    return position;
}

// Walks forward from the start, because a trail byte can have the value of a lead byte and looking
// back from the position could not tell them apart. For 0x81 0x81 "A" and a position at "A", the
// walk goes from 0 to 2 and returns offset 0. There is nothing before the start, so that gives
// null.
const char* PlatMbsDec(const char* start, const char* position)
{
    if (start == nullptr || position == nullptr || position <= start) {
        return nullptr;
    }
    const bool doubleByte = IsDoubleByte();
    const char* walk = start;
    const char* last = start;
    while (walk < position) {
        last = walk;
        // A pair is taken only if both bytes lie before the position, so a position inside a
        // character still gets that character's start.
        const bool twoBytes =
            IsLead(doubleByte, static_cast<Byte>(walk[0])) && walk + 1 < position && walk[1] != 0;
        walk += twoBytes ? 2 : 1;
    }
    return last;
}

// The C library promises just the sign of strcmp's result, so Sign brings it to -1, 0 or 1.
int PlatMbsCmp(const char* a, const char* b)
{
    return Sign(std::strcmp(a, b));
}

int PlatMbsICmp(const char* a, const char* b)
{
    return CompareCharacters(a, b, SIZE_MAX, SIZE_MAX, true);
}

int PlatMbsNCmp(const char* a, const char* b, size_t characters)
{
    return CompareCharacters(a, b, characters, SIZE_MAX, false);
}

int PlatMbsNBCmp(const char* a, const char* b, size_t bytes)
{
    return Sign(std::strncmp(a, b, bytes));
}

int PlatMbsNBICmp(const char* a, const char* b, size_t bytes)
{
    return CompareCharacters(a, b, SIZE_MAX, bytes, true);
}

// The limit counts characters, so the destination may need twice as many bytes. No terminator is
// written when the limit is reached first.
char* PlatMbsNCpy(char* destination, const char* source, size_t characters)
{
    const bool doubleByte = IsDoubleByte();
    const Byte* from = AsBytes(source);
    char* to = destination;
    size_t copied = 0;
    while (copied < characters && *from != 0) {
        const size_t size = CharacterSize(doubleByte, from);
        std::memcpy(to, from, size);
        to += size;
        from += size;
        ++copied;
    }
    if (copied < characters) {
        // The padding is one zero byte for each character not copied: a limit of 5 and a source of
        // 3 characters add 2 zeros.
        std::memset(to, 0, characters - copied);
    }
    return destination;
}

// The limit covers the appended bytes without the terminator, so the destination needs room for
// its present text, the limit and one byte more.
char* PlatMbsNBCat(char* destination, const char* source, size_t bytes)
{
    const bool doubleByte = IsDoubleByte();
    char* to = destination + std::strlen(destination);
    const Byte* from = AsBytes(source);
    size_t appended = 0;
    while (*from != 0) {
        const size_t size = CharacterSize(doubleByte, from);
        // A character is appended whole or not at all: with a limit of 3, two two-byte characters
        // add just the first.
        if (appended + size > bytes) {
            break;
        }
        std::memcpy(to, from, size);
        to += size;
        from += size;
        appended += size;
    }
    *to = 0;
    return destination;
}

// Comparing whole characters keeps a search for "A" from matching a trail byte of the same value.
// Code 0 finds the terminator.
const char* PlatMbsChr(const char* text, uint32_t code)
{
    const bool doubleByte = IsDoubleByte();
    const Byte* position = AsBytes(text);
    for (;;) {
        const Character character = CharacterAt(doubleByte, position);
        if (character.mSize == 0) {
            return code == 0 ? reinterpret_cast<const char*>(position) : nullptr;
        }
        if (character.mCode == code) {
            return reinterpret_cast<const char*>(position);
        }
        position += character.mSize;
    }
}

char* PlatMbsLwr(char* text)
{
    const bool doubleByte = IsDoubleByte();
    Byte* position = reinterpret_cast<Byte*>(text);
    while (*position != 0) {
        const size_t size = CharacterSize(doubleByte, position);
        // Two-byte characters are skipped, as changing a trail byte such as 0x41 would turn them
        // into other characters.
        if (size == 1) {
            *position = LowerAscii(*position);
        }
        position += size;
    }
    return text;
}

char* PlatMbsUpr(char* text)
{
    const bool doubleByte = IsDoubleByte();
    Byte* position = reinterpret_cast<Byte*>(text);
    while (*position != 0) {
        const size_t size = CharacterSize(doubleByte, position);
        if (size == 1) {
            *position = UpperAscii(*position);
        }
        position += size;
    }
    return text;
}

bool PlatIsMbcSpace(uint32_t code)
{
    return code == 0x20 || (code >= 0x09 && code <= 0x0D);
}

bool PlatIsMbcDigit(uint32_t code)
{
    return code >= '0' && code <= '9';
}

// The range test comes before the cast, which would otherwise cut 0x181 down to the lead byte
// 0x81.
bool PlatIsMbbLead(uint32_t byte)
{
    return byte < 256 && IsLead(IsDoubleByte(), static_cast<Byte>(byte));
}
