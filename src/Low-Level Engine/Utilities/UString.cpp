/*
 * Implements an owning byte string on three linked fields: the buffer, the text length and the
 * allocation. Between calls mLength stays below mAllocation and the byte at mLength is 0, which
 * lets the copying methods take mLength + 1 bytes without a check. Some methods know the new
 * length and set it directly; others write first and let Recount find the terminator. A null char
 * pointer counts as empty text wherever it goes through TextBytes or Compare.
 */
#include "UString.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "FSFile.h"
#include "UStringLoad.h"

namespace {

unsigned long TextBytes(const char* text)
{
    return text != nullptr ? std::strlen(text) : 0;
}

unsigned long Smallest(unsigned long a, unsigned long b)
{
    return a < b ? a : b;
}

} // namespace

UString::UString() : UString(sDefaultAllocationLength) {}

// An allocation of 0 becomes 1, since the terminator needs a byte even when the text is empty.
UString::UString(unsigned long allocation)
    : mText(nullptr), mLength(0), mAllocation(allocation == 0 ? 1 : allocation)
{
    mText = new char[mAllocation];
    mText[0] = 0;
}

// Allocates just the text and its NUL: "abc" gets 4 bytes, so a following += has no room until the
// buffer is made larger.
UString::UString(const char* text) : UString(TextBytes(text) + 1)
{
    const unsigned long bytes = TextBytes(text);
    if (bytes > 0)
        std::memcpy(mText, text, bytes);
    mText[bytes] = 0;
    mLength = static_cast<long>(bytes);
}

// Takes the other's allocation and not only its text, so the copy has the same room for +=.
UString::UString(const UString& other) : UString(other.mAllocation)
{
    std::memcpy(mText, other.mText, static_cast<size_t>(other.mLength) + 1);
    mLength = other.mLength;
}

UString::~UString()
{
    delete[] mText;
}

// A new empty buffer of exactly `allocation` bytes.
void UString::Replace(unsigned long allocation)
{
    if (allocation == 0)
        allocation = 1;
    // Callers must be done with any pointer into the old buffer, which is freed before the new one
    // exists.
    delete[] mText;
    mText = new char[allocation];
    mText[0] = 0;
    mAllocation = allocation;
    mLength = 0;
}

// A larger buffer of `allocation` bytes that keeps the text.
void UString::Grow(unsigned long allocation)
{
    if (allocation <= mAllocation)
        return;
    char* const text = new char[allocation];
    // Copies by the old size, so mAllocation may change only after this.
    std::memcpy(text, mText, mAllocation);
    delete[] mText;
    mText = text;
    mAllocation = allocation;
}

// Sets the length by finding the first NUL. A buffer without one loses its last byte to the
// terminator: 4 bytes "abcd" become "abc" with length 3.
void UString::Recount()
{
    mLength = static_cast<long>(strnlen(mText, mAllocation));
    if (static_cast<unsigned long>(mLength) >= mAllocation) {
        mLength = static_cast<long>(mAllocation) - 1;
        mText[mLength] = 0;
    }
}

UString& UString::operator=(const UString& other)
{
    if (this == &other)
        return *this;
    // A buffer that is already large enough is kept, so this assignment never shrinks it.
    if (mAllocation < other.mAllocation)
        Replace(other.mAllocation);
    std::memcpy(mText, other.mText, static_cast<size_t>(other.mLength) + 1);
    mLength = other.mLength;
    return *this;
}

UString& UString::operator=(const char* text)
{
    const unsigned long bytes = TextBytes(text);
    if (bytes + 1 >= mAllocation) {
        // The source may lie inside this string's own buffer: copy it out before replacing.
        char* const fresh = new char[bytes + 1];
        if (bytes > 0)
            std::memcpy(fresh, text, bytes);
        fresh[bytes] = 0;
        delete[] mText;
        mText = fresh;
        mAllocation = bytes + 1;
    } else {
        // memmove, because the source may be a later part of this same buffer.
        if (bytes > 0)
            std::memmove(mText, text, bytes);
        mText[bytes] = 0;
    }
    mLength = static_cast<long>(bytes);
    return *this;
}

UString& UString::operator+=(const UString& other)
{
    return *this += other.mText;
}

UString& UString::operator+=(const char* text)
{
    // One byte is held back for the NUL: with 8 allocated and "abcde" held, room is 2 and adding
    // "xyz" gives "abcdexy".
    const unsigned long room = mAllocation - static_cast<unsigned long>(mLength) - 1;
    const unsigned long bytes = Smallest(TextBytes(text), room);
    if (bytes == 0)
        return *this;
    std::memmove(mText + mLength, text, bytes);
    mLength += static_cast<long>(bytes);
    mText[mLength] = 0;
    return *this;
}

UString operator+(const UString& a, const char* b)
{
    const unsigned long aBytes = static_cast<unsigned long>(a.mLength);
    const unsigned long bBytes = TextBytes(b);
    const unsigned long need = aBytes + bBytes + 1;
    // Unlike +=, this drops nothing. The result gets the larger of the needed size and a's
    // allocation, so spare room in a carries over.
    UString result(need > a.mAllocation ? need : a.mAllocation);
    std::memcpy(result.mText, a.mText, aBytes);
    if (bBytes > 0)
        std::memcpy(result.mText + aBytes, b, bBytes);
    result.mText[aBytes + bBytes] = 0;
    result.mLength = static_cast<long>(aBytes + bBytes);
    return result;
}

UString operator+(const UString& a, const UString& b)
{
    return a + b.mText;
}

// The comparison operators all rest on this, so a null pointer compares as empty text in each of
// them.
int UString::Compare(const char* other) const
{
    return std::strcmp(mText, other != nullptr ? other : "");
}

bool UString::operator==(const UString& other) const
{
    return Compare(other.mText) == 0;
}
bool UString::operator!=(const UString& other) const
{
    return Compare(other.mText) != 0;
}
bool UString::operator<(const UString& other) const
{
    return Compare(other.mText) < 0;
}
bool UString::operator<=(const UString& other) const
{
    return Compare(other.mText) <= 0;
}
bool UString::operator>(const UString& other) const
{
    return Compare(other.mText) > 0;
}
bool UString::operator>=(const UString& other) const
{
    return Compare(other.mText) >= 0;
}
bool UString::operator==(const char* other) const
{
    return Compare(other) == 0;
}
bool UString::operator!=(const char* other) const
{
    return Compare(other) != 0;
}
bool UString::operator<(const char* other) const
{
    return Compare(other) < 0;
}
bool UString::operator<=(const char* other) const
{
    return Compare(other) <= 0;
}
bool UString::operator>(const char* other) const
{
    return Compare(other) > 0;
}
bool UString::operator>=(const char* other) const
{
    return Compare(other) >= 0;
}

char UString::operator[](int i) const
{
    if (i < 0 || i >= mLength)
        return 0;
    return mText[i];
}

// Afterwards there is no spare byte, so += adds nothing until another operation enlarges the
// buffer.
void UString::Compact()
{
    char* const text = new char[mLength + 1];
    std::memcpy(text, mText, static_cast<size_t>(mLength) + 1);
    delete[] mText;
    mText = text;
    mAllocation = static_cast<unsigned long>(mLength) + 1;
}

unsigned long UString::Find(const UString& text, unsigned long from) const
{
    return Find(text.mText, from);
}

// In "banana", "an" searched from 2 is found at 3, and a search without a match gives 6. An empty
// text matches at `from` itself.
unsigned long UString::Find(const char* text, unsigned long from) const
{
    const unsigned long length = static_cast<unsigned long>(mLength);
    const unsigned long bytes = TextBytes(text);
    // The first test guards the second: without it, length - bytes could wrap round to a huge
    // number.
    if (bytes > length || from > length - bytes)
        return length;
    for (unsigned long p = from; p + bytes <= length; ++p) {
        if (std::memcmp(mText + p, text, bytes) == 0)
            return p;
    }
    return length;
}

unsigned long UString::FindBackwards(const UString& text, unsigned long before) const
{
    return FindBackwards(text.mText, before);
}

// The whole match must lie before `before`: in "banana", "an" is found at 3 when before is 6, but
// at 1 when before is 4.
unsigned long UString::FindBackwards(const char* text, unsigned long before) const
{
    const unsigned long length = static_cast<unsigned long>(mLength);
    const unsigned long limit = Smallest(before, length);
    const unsigned long bytes = TextBytes(text);
    if (bytes > limit)
        return length;
    // Starts one above the last candidate and decrements inside the test, so that position 0 is
    // tried and the unsigned counter still ends the loop.
    for (unsigned long p = limit - bytes + 1; p-- > 0;) {
        if (std::memcmp(mText + p, text, bytes) == 0)
            return p;
    }
    return length;
}

UString UString::GetSubstring(unsigned long position, unsigned long count) const
{
    UString result(count + 1);
    const unsigned long length = static_cast<unsigned long>(mLength);
    // The largest possible count wraps count + 1 to 0 and leaves a result of 1 byte, so nothing
    // may be copied into it.
    if (position >= length || count + 1 == 0)
        return result;
    const unsigned long bytes = Smallest(count, length - position);
    std::memcpy(result.mText, mText + position, bytes);
    result.mText[bytes] = 0;
    result.Recount();
    return result;
}

// Both ends are included: 2 to 4 copies up to 3 bytes into an allocation of 4. A last before first
// gives an empty string.
UString UString::GetIndexedSubstring(unsigned long first, unsigned long last) const
{
    if (last < first)
        return UString(1ul);
    UString result(last - first + 2);
    const unsigned long length = static_cast<unsigned long>(mLength);
    if (first >= length)
        return result;
    const unsigned long bytes = Smallest(last - first + 1, length - first);
    std::memcpy(result.mText, mText + first, bytes);
    result.mText[bytes] = 0;
    result.Recount();
    return result;
}

// The loop runs one step past the last byte, so a token that reaches the end of the text is closed
// like the others. Neighbouring delimiters give no empty tokens: "a,,b" split at "," gives "a" and
// "b".
bool UString::Tokenize(const UString& delimiters, std::vector<UString>& tokens) const
{
    tokens.clear();
    const unsigned long length = static_cast<unsigned long>(mLength);
    bool inToken = false;
    unsigned long start = 0;
    for (unsigned long i = 0; i <= length; ++i) {
        const char c = mText[i];
        const bool atEnd = i == length;
        const bool isDelimiter =
            !atEnd && std::memchr(delimiters.mText, c, delimiters.mLength) != nullptr;
        if (!inToken) {
            if (!atEnd && !isDelimiter) {
                inToken = true;
                start = i;
            }
        } else if (isDelimiter || atEnd) {
            tokens.push_back(GetSubstring(start, i - start));
            inToken = false;
        }
    }
    return true;
}

// Splits like Tokenize, but passes over delimiters while a bracket is open. With "," and "()",
// "a,(b,c),d" gives "a", "b,c" and "d": the token that starts at 2 is closed by the comma at 7 and
// loses its outer brackets. A bracket missing from the pair reads as 0 through operator[] and is
// never matched.
bool UString::NestedTokenize(const UString& delimiters, const UString& brackets,
                             std::vector<UString>& tokens) const
{
    tokens.clear();
    const char open = brackets[0];
    const char close = brackets[1];
    const unsigned long length = static_cast<unsigned long>(mLength);
    bool inToken = false;
    bool bracketed = false;
    long depth = 0;
    unsigned long start = 0;
    for (unsigned long i = 0; i <= length; ++i) {
        const char c = mText[i];
        const bool atEnd = i == length;
        const bool isDelimiter =
            !atEnd && std::memchr(delimiters.mText, c, delimiters.mLength) != nullptr;
        if (!inToken) {
            if (!atEnd && !isDelimiter) {
                inToken = true;
                start = i;
                bracketed = c == open && open != 0;
                depth = bracketed ? 1 : 0;
            }
            continue;
        }
        // When both brackets are the same character, such as a quotation mark, one met inside an
        // open pair closes it instead of nesting deeper.
        if (!atEnd && open != 0 && c == open && !(open == close && depth > 0)) {
            ++depth;
            continue;
        }
        if (!atEnd && close != 0 && c == close && depth > 0) {
            --depth;
            if (depth > 0)
                continue;
        } else if (depth > 0) {
            continue;
        }
        // A closing bracket that brings the depth to 0 gets here without ending the token; a
        // delimiter or the end of the text does that.
        if (!isDelimiter && !atEnd)
            continue;
        unsigned long first = start;
        unsigned long last = i; // one past the token's last byte
        // Only a token that began with the opening bracket is stripped, so "f(x)" keeps its
        // brackets. "()" shrinks to nothing and is dropped by the length test below.
        if (bracketed && last > first && mText[last - 1] == close) {
            ++first;
            --last;
        }
        if (last > first)
            tokens.push_back(GetSubstring(first, last - first));
        inToken = false;
        bracketed = false;
    }
    return true;
}

// Writes part of source at destinationPosition and ends the text right after it, cutting off older
// bytes behind. What does not fit is dropped: 6 bytes "abcdef" copied to the start of a 4-byte
// buffer without resize leave "abc". A sourcePosition at or past the source's end changes nothing,
// even with resize.
void UString::Copy(const UString& source, unsigned long sourcePosition, unsigned long count,
                   unsigned long destinationPosition, bool resize)
{
    const unsigned long sourceLength = static_cast<unsigned long>(source.mLength);
    if (sourcePosition >= sourceLength)
        return;
    // Replace would free the text being read, so a self-copy works from a duplicate.
    if (&source == this) {
        const UString copy(source);
        Copy(copy, sourcePosition, count, destinationPosition, resize);
        return;
    }
    if (resize && count != mAllocation)
        Replace(count + 1);
    if (destinationPosition >= mAllocation)
        return;
    const unsigned long n = Smallest(Smallest(count, sourceLength - sourcePosition),
                                     mAllocation - destinationPosition - 1);
    std::memcpy(mText + destinationPosition, source.mText + sourcePosition, n);
    mText[destinationPosition + n] = 0;
    // The length must be found again, because bytes written beyond the old terminator do not join
    // the text: "ab" written to at position 5 keeps length 2.
    Recount();
}

// Differs from the overload above when the text does not fit: it fills the whole buffer and then
// grows it by a byte for the NUL, so "abcdef" copied into 4 bytes leaves "abcd" in an allocation
// of 5.
void UString::Copy(const char* source, unsigned long sourcePosition, unsigned long count,
                   unsigned long destinationPosition, bool resize)
{
    const unsigned long sourceLength = TextBytes(source);
    if (sourcePosition >= sourceLength)
        return;
    // A pointer to any place in this buffer counts as a self-copy, since Replace and Grow free
    // what it points to.
    if (source >= mText && source < mText + mAllocation) {
        const UString copy(source);
        Copy(copy.mText, sourcePosition, count, destinationPosition, resize);
        return;
    }
    if (resize && count != mAllocation)
        Replace(count + 1);
    if (destinationPosition >= mAllocation)
        return;
    const unsigned long n =
        Smallest(Smallest(count, sourceLength - sourcePosition), mAllocation - destinationPosition);
    if (destinationPosition + n >= mAllocation)
        Grow(destinationPosition + n + 1);
    std::memcpy(mText + destinationPosition, source + sourcePosition, n);
    mText[destinationPosition + n] = 0;
    Recount();
}

// Four bytes for the count and one for the NUL are added: "abc" needs 8.
unsigned long UString::GetBytesUsedToSave() const
{
    return static_cast<unsigned long>(mLength) + 5;
}

ESResult UString::Save(FSFile& file) const
{
    return UStringSaveBytes(file, mText, static_cast<unsigned long>(mLength));
}

// After a failure the string is empty but keeps its allocation size, and the code from the read is
// passed on.
ESResult UString::Load(FSFile& file)
{
    unsigned long count = 0;
    char* text = nullptr;
    const ESResult result = UStringLoadBytes(file, text, count);
    if (result != keseOK) {
        Replace(mAllocation);
        return result;
    }
    if (text == nullptr) {
        Replace(mAllocation);
        return keseOK;
    }
    // The loaded buffer becomes this string's own. Its count includes the saved NUL, so Recount is
    // needed to find the text length: 3 for a count of 4.
    delete[] mText;
    mText = text;
    mAllocation = count + 1;
    Recount();
    return keseOK;
}

long sprintf(UString& s, const char* format, ...)
{
    // Formatted into a fresh buffer, so that arguments may point into s itself.
    va_list arguments;
    va_start(arguments, format);
    va_list measure;
    // The measuring pass uses up its argument list, so it gets a copy and the writing pass keeps
    // the original.
    va_copy(measure, arguments);
    const int needed = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    if (needed < 0) {
        va_end(arguments);
        s.mText[0] = 0;
        s.mLength = 0;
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
    // Counted again rather than taken from `needed`, because a %c of 0 puts a NUL inside the text
    // and ends it there.
    s.Recount();
    return s.mLength;
}
