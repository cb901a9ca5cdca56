/*
 * Holds text of one or two bytes per character in an owned heap buffer that ends in a NUL, and
 * keeps its byte count, character count and buffer size beside it. Operations that change the text
 * first make room (Adjust may discard the old text, GrowKeep keeps it), then write the bytes, and
 * most end with Recount, which derives both counts from the buffer. Source pointers are checked
 * for lying inside the string's own buffer, because making room can free or empty it. Comparisons,
 * searches and substrings work in characters through the PlatMbs functions, while the saved and
 * network forms work in bytes.
 */
#include "UWideString.h"

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "FSFile.h"
#include "PlatText.h"
#include "UStringLoad.h"

namespace {

// The unit, in bytes, to which Adjust rounds when it shrinks a buffer; growth does not round to
// it.
const unsigned long kStep = 256;

unsigned long TextBytes(const char* text)
{
    return text != nullptr ? std::strlen(text) : 0;
}

const char* Safe(const char* text)
{
    return text != nullptr ? text : "";
}

// Stores the lowest byte first by shifting, so the network form does not depend on the byte order
// of the machine.
void PutU32(unsigned char* at, unsigned int value)
{
    at[0] = static_cast<unsigned char>(value);
    at[1] = static_cast<unsigned char>(value >> 8);
    at[2] = static_cast<unsigned char>(value >> 16);
    at[3] = static_cast<unsigned char>(value >> 24);
}

unsigned int GetU32(const unsigned char* at)
{
    // Each byte is widened to unsigned before its shift, so a top byte of 128 or more does not
    // reach the sign bit of an int.
    return static_cast<unsigned int>(at[0]) | (static_cast<unsigned int>(at[1]) << 8) |
           (static_cast<unsigned int>(at[2]) << 16) | (static_cast<unsigned int>(at[3]) << 24);
}

} // namespace

UWideString::UWideString() : mText(nullptr), mByteLength(0), mLength(0), mAllocation(0)
{
    Replace(sDefaultAllocationLength);
}

UWideString::UWideString(unsigned long characters)
    : mText(nullptr), mByteLength(0), mLength(0), mAllocation(0)
{
    // Room for two bytes per character plus two: 10 characters give 22 bytes.
    Replace(2 * characters + 2);
}

UWideString::UWideString(const char* text)
    : mText(nullptr), mByteLength(0), mLength(0), mAllocation(0)
{
    const char* const source = Safe(text);
    const unsigned long bytes = TextBytes(source);
    const unsigned long need = 2 * PlatMbsLen(source) + 2;
    // The larger of the two sizes, so the copy of bytes + 1 below fits whatever character count
    // PlatMbsLen gives. For "abc" that is 8 bytes against 4, so 8 are allocated.
    Replace(need > bytes + 1 ? need : bytes + 1);
    std::memcpy(mText, source, bytes + 1);
    Recount();
}

UWideString::UWideString(const char* text, const unsigned long bytes)
    : mText(nullptr), mByteLength(0), mLength(0), mAllocation(0)
{
    Assign(text, bytes);
}

// Finds the length and the character count in one pass over the source, then copies, so no Recount
// is needed. The source is loaded in blocks of eight before a NUL is looked for, so all `bytes`
// bytes must be readable, even those after a NUL. A null text counts as empty.
void UWideString::Assign(const char* text, const unsigned long bytes)
{
    const unsigned char* const source =
        reinterpret_cast<const unsigned char*>(text != nullptr ? text : "");
    const unsigned long limit = text != nullptr ? bytes : 0;
    unsigned long used = 0;
    unsigned long characters = 0;
    // Eight bytes at a time while none is a NUL or 128 and above: those are one character each
    // in every code page.
    const std::uint64_t kHigh = 0x8080808080808080ull;
    const std::uint64_t kOnes = 0x0101010101010101ull;
    while (used + 8 <= limit) {
        std::uint64_t eight;
        // Copying into a local integer allows a source at any alignment.
        std::memcpy(&eight, source + used, sizeof eight);
        // Subtracting 1 from each byte and masking with the inverted byte sets the high bit for a
        // zero byte: 0x00 becomes 0xFF, while 0x41 becomes 0x40 and stays clear. Or-ing in the
        // bytes themselves catches those of 128 and above. Either case leaves the block to the
        // loop below.
        if (((eight | ((eight - kOnes) & ~eight)) & kHigh) != 0)
            break;
        used += 8;
        characters += 8;
    }
    // Takes over at the block that stopped the fast loop, or for the last bytes when fewer than
    // eight remain, so `used` and `characters` must both be up to date here.
    while (used < limit && source[used] != 0) {
        // Bytes below 128 are single characters in every code page.
        const bool pair = source[used] >= 128 && used + 1 < limit && source[used + 1] != 0 &&
                          PlatIsMbbLead(source[used]);
        used += pair ? 2 : 1;
        ++characters;
    }
    // The buffer is kept when it holds the text; the source may not lie in it.
    if (mText == nullptr || mAllocation < used + 1 ||
        (source >= reinterpret_cast<const unsigned char*>(mText) &&
         source < reinterpret_cast<const unsigned char*>(mText) + mAllocation)) {
        const unsigned long need = 2 * characters + 2;
        // The bytes are copied before the old buffer is freed, because the source may point into
        // it. Ten single-byte characters get 22 bytes.
        char* const fresh = new char[need > used + 1 ? need : used + 1];
        std::memcpy(fresh, source, used);
        delete[] mText;
        mText = fresh;
        mAllocation = need > used + 1 ? need : used + 1;
    } else {
        std::memcpy(mText, source, used);
    }
    // The source may have been cut short by `bytes`, so the NUL is written here and not copied.
    mText[used] = 0;
    mByteLength = static_cast<long>(used);
    mLength = static_cast<long>(characters);
}

UWideString::UWideString(const UWideString& other)
    : mText(nullptr), mByteLength(0), mLength(0), mAllocation(0)
{
    // The copy takes the other string's buffer size, not just the size of its text. Replace zeroes
    // the counts, so they are set after it.
    Replace(other.mAllocation);
    std::memcpy(mText, other.mText, static_cast<size_t>(other.mByteLength) + 1);
    mByteLength = other.mByteLength;
    mLength = other.mLength;
}

UWideString::~UWideString()
{
    delete[] mText;
}

// A new empty buffer of exactly `allocation` bytes.
void UWideString::Replace(unsigned long allocation)
{
    // Even an empty string needs one byte for its NUL, which is written just below.
    if (allocation == 0)
        allocation = 1;
    // The old text is gone from here on, so a caller that still needs it must have copied it
    // first.
    delete[] mText;
    mText = new char[allocation];
    mText[0] = 0;
    mAllocation = allocation;
    mByteLength = 0;
    mLength = 0;
}

// A larger buffer of exactly `allocation` bytes that keeps the text.
void UWideString::GrowKeep(unsigned long allocation)
{
    if (allocation <= mAllocation)
        return;
    char* const text = new char[allocation];
    // The copy includes the NUL and relies on mByteLength matching the buffer, so the counts stay
    // valid and no Recount follows.
    std::memcpy(text, mText, static_cast<size_t>(mByteLength) + 1);
    delete[] mText;
    mText = text;
    mAllocation = allocation;
}

// The allocation rule of assignments: grow to exactly `need`, or shrink to the next whole step
// above `need` when the buffer is at least one step too large; otherwise reuse it. Empties the text.
void UWideString::Adjust(unsigned long need)
{
    if (mAllocation < need)
        Replace(need);
    else if ((mAllocation - 1) / kStep >= need / kStep + 1)
        Replace(kStep * (need / kStep + 1));
    else
        Clear();
}

// Empties the text but keeps the buffer and its size. mText must already be allocated.
void UWideString::Clear()
{
    mText[0] = 0;
    mByteLength = 0;
    mLength = 0;
}

// Brings both counts in line with the bytes in the buffer; call it after writing text directly.
void UWideString::Recount()
{
    // No NUL anywhere in the buffer means the last byte is given up for one, so the multibyte
    // functions below cannot run past the end.
    if (strnlen(mText, mAllocation) >= mAllocation)
        mText[mAllocation - 1] = 0;
    mLength = static_cast<long>(PlatMbsLen(mText));
    mByteLength = static_cast<long>(PlatMbsNBCnt(mText, static_cast<size_t>(mLength)));
}

UWideString& UWideString::operator=(const UWideString& other)
{
    // Without this test, Adjust would empty the very text that is about to be copied.
    if (this == &other)
        return *this;
    // An empty source leaves the buffer at its present size, without going through the shrink rule
    // of Adjust.
    if (other.mByteLength == 0) {
        Clear();
        return *this;
    }
    // Sized by the other string's buffer, which holds at least its text and NUL, so the copy below
    // fits.
    Adjust(other.mAllocation);
    std::memcpy(mText, other.mText, static_cast<size_t>(other.mByteLength) + 1);
    Recount();
    return *this;
}

UWideString& UWideString::operator=(const char* text)
{
    const char* const source = Safe(text);
    // A pointer into this string's own text, such as its tail, would be freed or overwritten by
    // Adjust. The text is copied to a temporary string, and the second call then sees a source
    // outside the buffer.
    if (source >= mText && source < mText + mAllocation) {
        const UWideString copy(source);
        return *this = copy.mText;
    }
    const unsigned long bytes = TextBytes(source);
    Adjust(bytes + 2);
    std::memcpy(mText, source, bytes + 1);
    Recount();
    return *this;
}

void UWideString::CopyString(const UWideString& other, unsigned long characters)
{
    if (this == &other) {
        const UWideString copy(other);
        CopyString(copy, characters);
        return;
    }
    if (other.mByteLength == 0) {
        Clear();
        return;
    }
    // Turns the character count into a byte count, so that a two-byte character is not cut in
    // half.
    const unsigned long bytes = PlatMbsNBCnt(other.mText, characters);
    Adjust(other.mAllocation);
    std::memcpy(mText, other.mText, bytes);
    mText[bytes] = 0;
    Recount();
}

void UWideString::CopyString(const char* text, unsigned long characters)
{
    const char* const source = Safe(text);
    if (source >= mText && source < mText + mAllocation) {
        const UWideString copy(source);
        CopyString(copy.mText, characters);
        return;
    }
    const unsigned long bytes = PlatMbsNBCnt(source, characters);
    Adjust(bytes + 1);
    std::memcpy(mText, source, bytes);
    // The copied part may stop in the middle of the source, so it brings no NUL of its own.
    mText[bytes] = 0;
    Recount();
}

UWideString& UWideString::operator+=(const UWideString& other)
{
    if (this == &other) {
        const UWideString copy(other);
        return *this += copy.mText;
    }
    return *this += other.mText;
}

UWideString& UWideString::operator+=(const char* text)
{
    const char* const source = Safe(text);
    if (source >= mText && source < mText + mAllocation) {
        const UWideString copy(source);
        return *this += copy.mText;
    }
    const unsigned long bytes = TextBytes(source);
    const unsigned long length = static_cast<unsigned long>(mByteLength);
    // Growth leaves just one spare byte, so a run of appends reallocates often. With 255 bytes in
    // a buffer of 256, adding one byte needs 257 and allocates 258.
    if (length + bytes + 1 > mAllocation)
        GrowKeep(length + bytes + 2);
    // Starts on the old NUL and brings the source's NUL along.
    std::memcpy(mText + length, source, bytes + 1);
    // The whole text is counted again because a lead byte at the old end can pair with the first
    // added byte, so the two character counts cannot just be added.
    Recount();
    return *this;
}

UWideString operator+(const UWideString& a, const UWideString& b)
{
    UWideString result(a);
    result += b;
    return result;
}

UWideString operator+(const UWideString& a, const char* b)
{
    UWideString result(a);
    result += b;
    return result;
}

void UWideString::InsertString(const UWideString& text, unsigned long at, bool cut)
{
    if (this == &text) {
        const UWideString copy(text);
        InsertString(copy.mText, at, cut);
        return;
    }
    InsertString(text.mText, at, cut);
}

// Builds the result in a new buffer from three parts: the head, the inserted text and the rest.
// Inserting "XY" at 2 into "abcd" gives "abXYcd", or "abXY" with `cut`.
void UWideString::InsertString(const char* text, unsigned long at, bool cut)
{
    const char* const source = Safe(text);
    if (source >= mText && source < mText + mAllocation) {
        const UWideString copy(source);
        InsertString(copy.mText, at, cut);
        return;
    }
    // `at` counts characters, while the copies below need a byte offset.
    const unsigned long head = PlatMbsNBCnt(mText, at);
    const unsigned long inserted = TextBytes(source);
    const unsigned long rest = cut ? 0 : static_cast<unsigned long>(mByteLength) - head;
    const unsigned long need = head + inserted + rest + 2;
    // The buffer never shrinks here, even when `cut` drops most of the text.
    const unsigned long allocation = need > mAllocation ? need : mAllocation;
    char* const fresh = new char[allocation];
    std::memcpy(fresh, mText, head);
    std::memcpy(fresh + head, source, inserted);
    std::memcpy(fresh + head + inserted, mText + head, rest);
    fresh[head + inserted + rest] = 0;
    // Freed only now, since both the head and the rest are read from the old buffer.
    delete[] mText;
    mText = fresh;
    mAllocation = allocation;
    Recount();
}

// The comparison operators below all test the sign of this result. A null argument compares as an
// empty text.
int UWideString::Compare(const char* other) const
{
    return PlatMbsCmp(mText, Safe(other));
}

bool UWideString::operator==(const UWideString& other) const
{
    return Compare(other.mText) == 0;
}
bool UWideString::operator!=(const UWideString& other) const
{
    return Compare(other.mText) != 0;
}
bool UWideString::operator<(const UWideString& other) const
{
    return Compare(other.mText) < 0;
}
bool UWideString::operator<=(const UWideString& other) const
{
    return Compare(other.mText) <= 0;
}
bool UWideString::operator>(const UWideString& other) const
{
    return Compare(other.mText) > 0;
}
bool UWideString::operator>=(const UWideString& other) const
{
    return Compare(other.mText) >= 0;
}
bool UWideString::operator==(const char* other) const
{
    return Compare(other) == 0;
}
bool UWideString::operator!=(const char* other) const
{
    return Compare(other) != 0;
}
bool UWideString::operator<(const char* other) const
{
    return Compare(other) < 0;
}
bool UWideString::operator<=(const char* other) const
{
    return Compare(other) <= 0;
}
bool UWideString::operator>(const char* other) const
{
    return Compare(other) > 0;
}
bool UWideString::operator>=(const char* other) const
{
    return Compare(other) >= 0;
}

char UWideString::operator[](int i) const
{
    if (i < 0 || i >= mLength)
        return 0;
    return *PlatMbsNInc(mText, static_cast<size_t>(i));
}

unsigned long UWideString::Find(const UWideString& text, unsigned long from) const
{
    return Find(text.mText, from);
}

unsigned long UWideString::Find(const char* text, unsigned long from) const
{
    const char* const pattern = Safe(text);
    const unsigned long length = static_cast<unsigned long>(mLength);
    const unsigned long characters = PlatMbsLen(pattern);
    // The first test must come first: it keeps length - characters from wrapping below zero. In a
    // text of 5 characters, a pattern of 2 can start no later than 3, so a search from 4 returns
    // 5, meaning no match.
    if (characters > length || from > length - characters)
        return length;
    // `position` and `p` advance together by one character, so the result is a character index and
    // a match cannot begin on the second byte of a pair.
    const char* position = PlatMbsNInc(mText, from);
    for (unsigned long p = from; p + characters <= length; ++p) {
        if (PlatMbsNCmp(position, pattern, characters) == 0)
            return p;
        position = PlatMbsInc(position);
    }
    return length;
}

// Both ends are included: 1 to 3 of "hello" gives "ell". A start beyond the text, or an end before
// the start, gives an empty string.
UWideString UWideString::GetIndexedSubstring(unsigned long first, unsigned long last) const
{
    UWideString result;
    if (last < first || first >= static_cast<unsigned long>(mLength))
        return result;
    result.CopyString(PlatMbsNInc(mText, first), last - first + 1);
    return result;
}

bool UWideString::Tokenize(const UWideString& delimiters, std::vector<UWideString>& tokens) const
{
    tokens.clear();
    const unsigned long length = static_cast<unsigned long>(mLength);
    bool inToken = false;
    unsigned long start = 0;
    const char* position = mText;
    // Runs one step past the last character, so that the end of the text closes a token still
    // open.
    for (unsigned long i = 0; i <= length; ++i) {
        const bool atEnd = i == length;
        bool isDelimiter = false;
        if (!atEnd) {
            for (const char* d = delimiters.mText; *d != 0; d = PlatMbsInc(d)) {
                // Compares whole characters, so the second byte of a pair is not taken for a
                // delimiter.
                if (PlatMbsNCmp(position, d, 1) == 0) {
                    isDelimiter = true;
                    break;
                }
            }
        }
        // Delimiters between tokens are skipped, so empty tokens do not arise: "a,,b" split at ","
        // gives "a" and "b".
        if (!inToken) {
            if (!atEnd && !isDelimiter) {
                inToken = true;
                start = i;
            }
        } else if (isDelimiter || atEnd) {
            // A token is open, so i is greater than start and i - 1 is its last character.
            tokens.push_back(GetIndexedSubstring(start, i - 1));
            inToken = false;
        }
        if (!atEnd)
            position = PlatMbsInc(position);
    }
    return true;
}

unsigned long UWideString::GetBytesUsedToSave() const
{
    // Four bytes of count, the text and its NUL: "abc" takes 8.
    return static_cast<unsigned long>(mByteLength) + 5;
}

ESResult UWideString::Save(FSFile& file) const
{
    return UStringSaveBytes(file, mText, static_cast<unsigned long>(mByteLength));
}

ESResult UWideString::Load(FSFile& file)
{
    // Emptied before reading, so a failed load leaves an empty string and not the old text.
    Clear();
    unsigned long count = 0;
    char* text = nullptr;
    const ESResult result = UStringLoadBytes(file, text, count);
    if (result != keseOK || text == nullptr)
        return result;
    // A text too big for the present buffer is taken over with its own buffer, which must come
    // from new[] and hold count + 1 bytes. The test uses >= because the NUL needs a byte too: 256
    // bytes do not fit in 256.
    if (count >= mAllocation) {
        delete[] mText;
        mText = text;
        mAllocation = count + 1;
    } else {
        std::memcpy(mText, text, count + 1);
        delete[] text;
    }
    Recount();
    return keseOK;
}

unsigned long UWideString::GetExportSize() const
{
    return static_cast<unsigned long>(mByteLength) + 6;
}

void UWideString::Export(unsigned char* buffer) const
{
    const unsigned long bytes = static_cast<unsigned long>(mByteLength);
    // The count covers the two closing zero bytes but not itself. "abc" stores 5 and fills 9
    // bytes, and the caller must provide GetExportSize() bytes.
    PutU32(buffer, static_cast<unsigned int>(bytes + 2));
    std::memcpy(buffer + 4, mText, bytes);
    buffer[4 + bytes] = 0;
    buffer[5 + bytes] = 0;
}

ESResult UWideString::Import(const unsigned char* buffer, unsigned long available,
                             unsigned int& consumed)
{
    // Both results are reset first, so each failure return below leaves them empty.
    consumed = 0;
    Clear();
    // Six bytes are the shortest form: the count and the terminator of an empty text. The test
    // also keeps available - 4 below from wrapping.
    if (buffer == nullptr || available < 6)
        return keseBadData;
    const unsigned long stored = GetU32(buffer);
    // The count comes from a peer: it must name at least the two-byte terminator and stay
    // inside the bytes received.
    if (stored < 2 || stored > available - 4)
        return keseBadData;
    if (mAllocation <= stored)
        Replace(stored + 1);
    std::memcpy(mText, buffer + 4, stored);
    // One more NUL after the stored bytes ends the text even if the sender's last two bytes are
    // not zero.
    mText[stored] = 0;
    Recount();
    // Counts the whole form, even when a NUL inside the text makes the string shorter. For "abc"
    // it is 5 + 4 = 9.
    consumed = static_cast<unsigned int>(stored + 4);
    return keseOK;
}

long sprintf(UWideString& s, const char* format, ...)
{
    // Formatted into a fresh buffer, so that arguments may point into s itself.
    va_list arguments;
    va_start(arguments, format);
    va_list measure;
    // A va_list can be walked only once, so the measuring pass gets its own copy and the real pass
    // keeps the original.
    va_copy(measure, arguments);
    const int needed = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    // vsnprintf reports a formatting error with a negative result; the string is then emptied and
    // the length is 0.
    if (needed < 0) {
        va_end(arguments);
        s.Clear();
        return 0;
    }
    const unsigned long bytes = static_cast<unsigned long>(needed);
    const unsigned long allocation = bytes + 1 > s.mAllocation ? bytes + 1 : s.mAllocation;
    char* const text = new char[allocation];
    std::vsnprintf(text, allocation, format, arguments);
    va_end(arguments);
    delete[] s.mText;
    s.mText = text;
    s.mAllocation = allocation;
    s.Recount();
    // This is vsnprintf's byte count; the string itself ends at the first NUL, so a NUL written by
    // %c makes it shorter.
    return needed;
}
