#include "GUIStringData.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <cwctype>
#include <type_traits>
#include <vector>

namespace QORAPI {

const wchar_t gEmptyWideString[] = L"";

// The C library's case mapping is defined for byte values only; larger codes stay as they are.
uint32_t FoldUpper(const uint32_t c)
{
    return c <= 255 ? static_cast<uint32_t>(std::toupper(static_cast<int>(c))) : c;
}

namespace {

unsigned short CutLength(const size_t length)
{
    return static_cast<unsigned short>(std::min<size_t>(length, kGUIStringMaxLength));
}

size_t WideLength(const wchar_t* const text)
{
    return text != nullptr ? std::wcslen(text) : 0;
}

uint32_t FoldLower(const uint32_t c)
{
    return c <= 255 ? static_cast<uint32_t>(std::tolower(static_cast<int>(c))) : c;
}

int Difference(const uint32_t a, const uint32_t b)
{
    return static_cast<int32_t>(a - b);
}

} // namespace

void GUIStringData::Init()
{
    mChars = nullptr;
    mLength = 0;
    mCapacity = 0;
}

void GUIStringData::Allocate(const unsigned short count)
{
    mChars = new uint32_t[static_cast<size_t>(count) + 1];
    mCapacity = static_cast<unsigned short>(count + 1);
    mLength = count;
    mChars[count] = 0;
}

void GUIStringData::Grow(const uint32_t capacity)
{
    uint32_t* const cells = new uint32_t[capacity];
    if (mChars != nullptr)
        std::memcpy(cells, mChars, (static_cast<size_t>(mLength) + 1) * sizeof(uint32_t));
    else
        cells[0] = 0;
    delete[] mChars;
    mChars = cells;
    mCapacity = static_cast<unsigned short>(capacity);
}

GUIStringData::GUIStringData(const unsigned short reserve)
{
    Init();
    Allocate(CutLength(reserve));
    mLength = 0;
    mChars[0] = 0;
}

GUIStringData::GUIStringData(const GUIStringData& other) : RefCount()
{
    Init();
    Allocate(other.mLength);
    std::memcpy(mChars, other.mChars, static_cast<size_t>(mLength) * sizeof(uint32_t));
}

GUIStringData::GUIStringData(const GUIStringData* const source, const unsigned short start,
                             const unsigned short count)
{
    Init();
    Allocate(CutLength(count));
    std::memcpy(mChars, source->mChars + start, static_cast<size_t>(mLength) * sizeof(uint32_t));
}

GUIStringData::GUIStringData(const char* const text)
    : GUIStringData(text != nullptr ? text : "", CutLength(text != nullptr ? std::strlen(text) : 0))
{}

GUIStringData::GUIStringData(const char* const text, const unsigned short count)
{
    Init();
    Allocate(CutLength(count));
    for (unsigned short i = 0; i < mLength; ++i)
        mChars[i] = static_cast<uint8_t>(text[i]);
}

GUIStringData::GUIStringData(const wchar_t* const text)
    : GUIStringData(text != nullptr ? text : L"", CutLength(WideLength(text)))
{}

GUIStringData::GUIStringData(const wchar_t* const text, const unsigned short count)
{
    Init();
    Allocate(CutLength(count));
    for (unsigned short i = 0; i < mLength; ++i)
        mChars[i] = static_cast<uint32_t>(text[i]);
}

GUIStringData::GUIStringData(const std::string& text)
    : GUIStringData(text.data(), CutLength(text.size()))
{}

GUIStringData::GUIStringData(const std::wstring& text)
    : GUIStringData(text.data(), CutLength(text.size()))
{}

GUIStringData::~GUIStringData()
{
    delete[] mChars;
}

void GUIStringData::Fill(const int c, const unsigned short start, const unsigned short count)
{
    const unsigned short first = std::min(start, kGUIStringMaxLength);
    const unsigned short end = CutLength(static_cast<size_t>(first) + count);
    if (end >= mCapacity)
        Grow(static_cast<uint32_t>(end) + 1);
    for (unsigned short i = first; i < end; ++i)
        mChars[i] = static_cast<uint32_t>(c);
    mLength = end;
    mChars[end] = 0;
}

void GUIStringData::assign(const GUIStringData* const source, const unsigned short start,
                           const unsigned short count)
{
    const unsigned short n = CutLength(count);
    // A body assigned from itself is read before its cells are replaced.
    const std::vector<uint32_t> cells(source->mChars + start, source->mChars + start + n);
    if (mCapacity <= n) {
        delete[] mChars;
        mChars = new uint32_t[static_cast<size_t>(n) + 1];
        mCapacity = static_cast<unsigned short>(n + 1);
    }
    std::copy(cells.begin(), cells.end(), mChars);
    mLength = n;
    mChars[n] = 0;
}

template <class Char>
void GUIStringData::AssignCells(const Char* const text, const int count)
{
    const unsigned short n = CutLength(text != nullptr && count > 0 ? count : 0);
    if (mCapacity < n + 1)
        Grow(static_cast<uint32_t>(n) + 1);
    for (unsigned short i = 0; i < n; ++i)
        mChars[i] = std::is_same_v<Char, char> ? static_cast<uint8_t>(text[i])
                                               : static_cast<uint32_t>(text[i]);
    mLength = n;
    mChars[n] = 0;
}

void GUIStringData::AssignStr(const char* const text, const int count)
{
    AssignCells(text, count);
}

void GUIStringData::AssignWStr(const wchar_t* const text, const int count)
{
    AssignCells(text, count);
}

void GUIStringData::erase(const int pos, const int count)
{
    if (static_cast<unsigned>(pos) > mLength || count < 0)
        return;
    const int end = count == 0 || count > mLength - pos ? mLength : pos + count;
    std::memmove(mChars + pos, mChars + end,
                 (static_cast<size_t>(mLength - end) + 1) * sizeof(uint32_t));
    mLength = static_cast<unsigned short>(mLength - (end - pos));
}

void GUIStringData::insert(const int pos, const GUIStringData* const text)
{
    if (static_cast<unsigned>(pos) > mLength)
        return;
    const unsigned short added =
        std::min<unsigned short>(text->mLength, kGUIStringMaxLength - mLength);
    const unsigned short length = static_cast<unsigned short>(mLength + added);
    if (static_cast<uint32_t>(length) + 1 > mCapacity)
        Grow(static_cast<uint32_t>(length) + 1);
    std::memmove(mChars + pos + added, mChars + pos,
                 (static_cast<size_t>(mLength - pos) + 1) * sizeof(uint32_t));
    std::memcpy(mChars + pos, text->mChars, static_cast<size_t>(added) * sizeof(uint32_t));
    mLength = length;
}

void GUIStringData::setAt(const int index, const int c)
{
    if (static_cast<unsigned>(index) < mLength)
        mChars[index] = static_cast<uint32_t>(c) & 0xFFFF;
}

void GUIStringData::toUpper()
{
    for (unsigned short i = 0; i < mLength; ++i)
        mChars[i] = FoldUpper(mChars[i]);
}

void GUIStringData::toLowerCase()
{
    for (unsigned short i = 0; i < mLength; ++i)
        mChars[i] = FoldLower(mChars[i]);
}

std::string GUIStringData::GetString() const
{
    std::string text(mLength, '\0');
    for (unsigned short i = 0; i < mLength; ++i)
        text[i] = mChars[i] < 256 ? static_cast<char>(mChars[i]) : '?';
    return text;
}

std::wstring GUIStringData::GetWString() const
{
    std::wstring text(mLength, L'\0');
    for (unsigned short i = 0; i < mLength; ++i)
        text[i] = static_cast<wchar_t>(mChars[i]);
    return text;
}

int GUIStringData::Compare(const GUIStringData* const other) const
{
    const unsigned short n = std::min(mLength, other->mLength);
    for (unsigned short i = 0; i < n; ++i)
        if (mChars[i] != other->mChars[i])
            return Difference(mChars[i], other->mChars[i]);
    return mLength == other->mLength ? 0 : mLength < other->mLength ? -1 : 1;
}

int GUIStringData::CompareNoCase(const GUIStringData* const other) const
{
    const unsigned short n = std::min(mLength, other->mLength);
    for (unsigned short i = 0; i < n; ++i) {
        const uint32_t a = FoldUpper(mChars[i]);
        const uint32_t b = FoldUpper(other->mChars[i]);
        if (a != b)
            return Difference(a, b);
    }
    return mLength == other->mLength ? 0 : mLength < other->mLength ? -1 : 1;
}

namespace {

int CompareBytes(const uint32_t* const cells, const unsigned short length, const char* const text,
                 const int start, const bool foldCase)
{
    const uint8_t* const bytes = reinterpret_cast<const uint8_t*>(text != nullptr ? text : "");
    size_t j = 0;
    if (static_cast<unsigned>(start) < length)
        for (unsigned i = static_cast<unsigned>(start); i < length; ++i, ++j) {
            if (bytes[j] == 0)
                return 1;
            const uint32_t a = foldCase ? FoldUpper(cells[i]) : cells[i];
            const uint32_t b = foldCase ? FoldUpper(bytes[j]) : bytes[j];
            if (a != b)
                return Difference(a, b);
        }
    return bytes[j] == 0 ? 0 : -1;
}

} // namespace

int GUIStringData::CompareNoCase(const char* const text, const int start) const
{
    return CompareBytes(mChars, mLength, text, start, true);
}

int GUIStringData::compare(const char* const text, const int start) const
{
    return CompareBytes(mChars, mLength, text, start, false);
}

int GUIStringData::ToInt(const unsigned short start) const
{
    unsigned i = start;
    while (i < mLength && std::iswspace(static_cast<wint_t>(mChars[i])))
        ++i;
    bool negative = false;
    if (i < mLength && mChars[i] == '-') {
        negative = true;
        ++i;
    }
    uint32_t value = 0;
    for (; i < mLength && mChars[i] >= '0' && mChars[i] <= '9'; ++i)
        value = value * 10 + (mChars[i] - '0');
    return static_cast<int32_t>(negative ? 0u - value : value);
}

int GUIStringData::find(const int c, const int start) const
{
    for (unsigned i = static_cast<unsigned>(start); i < mLength; ++i)
        if (mChars[i] == static_cast<uint32_t>(c))
            return static_cast<int>(i);
    return -1;
}

int GUIStringData::Find(const GUIStringData* const text, const int start, const bool foldCase) const
{
    for (unsigned i = static_cast<unsigned>(start); i < mLength; ++i) {
        unsigned k = 0;
        while (k < text->mLength && i + k < mLength &&
               (foldCase ? FoldUpper(mChars[i + k]) == FoldUpper(text->mChars[k])
                         : mChars[i + k] == text->mChars[k]))
            ++k;
        if (k == text->mLength)
            return static_cast<int>(i);
    }
    return -1;
}

int GUIStringData::find(const GUIStringData* const text, const int start) const
{
    return Find(text, start, false);
}

int GUIStringData::findNoCase(const GUIStringData* const text, const int start) const
{
    return Find(text, start, true);
}

int GUIStringData::rFind(const int c, const int start) const
{
    if (mLength == 0 || (start < 0 && start != -1))
        return -1;
    const int from = start == -1 ? mLength - 1 : std::min<int>(start, mLength - 1);
    for (int i = from; i >= 0; --i)
        if (mChars[i] == static_cast<uint32_t>(c))
            return i;
    return -1;
}

int GUIStringData::rFind(const GUIStringData* const text, const int pos) const
{
    // The standard wide string's rfind: pos sign-extended, so -1 searches everything.
    const size_t limit = static_cast<size_t>(static_cast<int64_t>(pos));
    if (text->mLength > mLength)
        return -1;
    const size_t last = std::min<size_t>(limit, static_cast<size_t>(mLength - text->mLength));
    for (size_t p = last + 1; p-- > 0;)
        if (std::equal(text->mChars, text->mChars + text->mLength, mChars + p))
            return static_cast<int>(p);
    return -1;
}

int GUIStringData::findOneOf(const GUIStringData* const set, const int start) const
{
    int best = -1;
    for (unsigned short k = 0; k < set->mLength; ++k) {
        const int found = find(static_cast<int>(set->mChars[k]), start);
        if (found != -1 && (best == -1 || found < best))
            best = found;
    }
    return best;
}

GUIStringData* GetEmptyGUIStringData()
{
    static const SmartPtr<GUIStringData> aNullStr(new GUIStringData(gEmptyWideString));
    return aNullStr.get();
}

} // namespace QORAPI
