#include "StringParser.h"

#include <cctype>
#include <cstdio>

#include "StringUtil.h"

namespace QORAPI {

uint32_t StringParser::GetWChar(int32_t offset) const
{
    const int32_t at = mPosition + offset;
    if (mWide)
        return static_cast<uint32_t>(static_cast<const wchar_t*>(mText)[at]);
    return static_cast<const uint8_t*>(mText)[at];
}

uint8_t StringParser::GetChar(int32_t offset) const
{
    const uint32_t c = GetWChar(offset);
    return c < 256 ? static_cast<uint8_t>(c) : 255;
}

bool StringParser::IsSpace(int32_t offset) const
{
    return std::isspace(GetChar(offset)) != 0;
}

void StringParser::SkipWhitespace()
{
    while (!EndOfString() && IsSpace())
        ++mPosition;
}

void StringParser::SkipNonWhitespace()
{
    while (!EndOfString() && !IsSpace())
        ++mPosition;
}

bool StringParser::CheckNextChar(char c)
{
    SkipWhitespace();
    if (!EndOfString() && GetChar() == static_cast<uint8_t>(c)) {
        ++mPosition;
        return true;
    }
    return false;
}

bool StringParser::StartsWith(const char* text)
{
    const int32_t start = mPosition;
    for (const char* p = text; *p != 0; ++p) {
        if (EndOfString() || GetChar() != static_cast<uint8_t>(*p)) {
            mPosition = start;
            return false;
        }
        ++mPosition;
    }
    return true;
}

bool StringParser::Is(const char* text)
{
    return StartsWith(text) && EndOfString();
}

uint32_t StringParser::ReadHexEscape(int maxDigits)
{
    uint32_t value = 0;
    for (int i = 0; i < maxDigits && !EndOfString() && std::isxdigit(GetChar()); ++i) {
        const uint8_t c = GetChar();
        const uint32_t digit = std::isdigit(c) ? c - '0' : (std::tolower(c) - 'a' + 10);
        value = value * 16 + digit;
        ++mPosition;
    }
    return value;
}

namespace {

void Store(std::string& out, uint32_t c, bool wideQuotes)
{
    if (wideQuotes) {
        out.push_back(static_cast<char>(c & 0xFF));
        out.push_back(static_cast<char>((c >> 8) & 0xFF));
    } else {
        out.push_back(static_cast<char>(c < 256 ? c : 255));
    }
}

void Store(std::wstring& out, uint32_t c, bool)
{
    out.push_back(static_cast<wchar_t>(c));
}

} // namespace

template <class S>
bool StringParser::ReadStringOf(S& out, bool stopAtSpace, bool wideOut)
{
    out.clear();
    SkipWhitespace();
    bool inQuotes = false;
    bool wideQuotes = false;
    size_t committed = 0;
    while (!EndOfString()) {
        const uint32_t c = GetWChar();
        const bool space = IsSpace();
        if (!inQuotes && stopAtSpace && space) {
            ++mPosition;
            break;
        }
        if (inQuotes && c == '\\') {
            ++mPosition;
            const uint32_t next = GetWChar();
            uint32_t produced = 0;
            bool consumedNext = true;
            switch (next) {
            case '"': produced = '"'; break;
            case '$': produced = '$'; break;
            case 'n': produced = '\n'; break;
            case 'r': produced = '\r'; break;
            case 't': produced = '\t'; break;
            case '\\': produced = '\\'; break;
            case 'x':
                ++mPosition;
                produced = ReadHexEscape(wideQuotes || wideOut ? 4 : 2);
                consumedNext = false;
                break;
            default:
                // No escape: the backslash stays and the character is read as the next one.
                produced = '\\';
                consumedNext = false;
                break;
            }
            if (consumedNext)
                ++mPosition;
            Store(out, produced, wideQuotes);
            committed = out.size();
            continue;
        }
        if (!inQuotes && c == 'L' && GetWChar(1) == '"') {
            mPosition += 2;
            inQuotes = true;
            wideQuotes = !wideOut;
            continue;
        }
        if (c == '"') {
            ++mPosition;
            if (!inQuotes) {
                inQuotes = true;
                continue;
            }
            inQuotes = false;
            wideQuotes = false;
            if (GetWChar() == '+') {
                ++mPosition;
                SkipWhitespace();
                continue;
            }
            break;
        }
        if (!inQuotes && (c == ',' || c == ')'))
            break;
        Store(out, c, wideQuotes);
        ++mPosition;
        if (inQuotes || !space)
            committed = out.size();
    }
    out.resize(committed);
    return true;
}

bool StringParser::ReadString(std::string& out, bool stopAtSpace)
{
    return ReadStringOf(out, stopAtSpace, false);
}

bool StringParser::ReadString(std::wstring& out, bool stopAtSpace)
{
    return ReadStringOf(out, stopAtSpace, true);
}

template <class T>
bool StringParser::ReadIntegerOf(T& out)
{
    SkipWhitespace();
    const int32_t start = mPosition;
    bool negative = false;
    if (GetChar() == '-') {
        negative = true;
        ++mPosition;
    }
    typedef std::make_unsigned_t<T> U;
    U value = 0;
    if (GetChar() == '0' && (GetChar(1) == 'x' || GetChar(1) == 'X')) {
        mPosition += 2;
        while (!EndOfString() && std::isxdigit(GetChar())) {
            const uint8_t c = GetChar();
            const U digit = std::isdigit(c) ? c - '0' : (std::tolower(c) - 'a' + 10);
            value = value * 16 + digit;
            ++mPosition;
        }
    } else {
        while (!EndOfString() && std::isdigit(GetChar())) {
            value = value * 10 + static_cast<U>(GetChar() - '0');
            ++mPosition;
        }
    }
    if (mPosition == start)
        return false;
    // Unsigned arithmetic: values beyond the range wrap around.
    out = static_cast<T>(negative ? U(0) - value : value);
    return true;
}

bool StringParser::ReadValue(int& out)
{
    return ReadIntegerOf(out);
}

bool StringParser::ReadValue(long long& out)
{
    return ReadIntegerOf(out);
}

bool StringParser::ReadValue(bool& out)
{
    SkipWhitespace();
    std::string word;
    while (!EndOfString() && std::isalnum(GetChar())) {
        word.push_back(static_cast<char>(std::toupper(GetChar())));
        ++mPosition;
    }
    for (const char* yes : {"TRUE", "YES", "ON", "Y", "T", "1"}) {
        if (word == yes) {
            out = true;
            return true;
        }
    }
    for (const char* no : {"FALSE", "NO", "OFF", "N", "F", "0"}) {
        if (word == no) {
            out = false;
            return true;
        }
    }
    return false;
}

namespace {

template <class T>
bool ReadItem(StringParser& parser, T& item)
{
    return parser.ReadValue(item);
}

bool ReadItem(StringParser& parser, std::string& item)
{
    return parser.ReadString(item, false);
}

bool ReadItem(StringParser& parser, std::wstring& item)
{
    return parser.ReadString(item, false);
}

} // namespace

template <class T>
bool StringParser::ReadFlatList(std::list<T>& out)
{
    do {
        T item{};
        if (!ReadItem(*this, item))
            return false;
        out.push_back(item);
    } while (CheckNextChar(','));
    return true;
}

template <class T>
bool StringParser::ReadListOfLists(std::list<std::list<T>>& out)
{
    while (CheckNextChar('(')) {
        out.emplace_back();
        if (!ReadFlatList(out.back()))
            return false;
        if (!CheckNextChar(')'))
            return false;
        if (!CheckNextChar(','))
            break;
    }
    return true;
}

bool StringParser::ReadValue(std::list<std::string>& out)
{
    return ReadFlatList(out);
}

bool StringParser::ReadValue(std::list<std::wstring>& out)
{
    return ReadFlatList(out);
}

bool StringParser::ReadValue(std::list<bool>& out)
{
    return ReadFlatList(out);
}

bool StringParser::ReadValue(std::list<int>& out)
{
    return ReadFlatList(out);
}

bool StringParser::ReadValue(std::list<std::list<std::string>>& out)
{
    return ReadListOfLists(out);
}

bool StringParser::ReadValue(std::list<std::list<std::wstring>>& out)
{
    return ReadListOfLists(out);
}

bool StringParser::ReadValue(std::list<std::list<bool>>& out)
{
    return ReadListOfLists(out);
}

bool StringParser::ReadValue(std::list<std::list<int>>& out)
{
    return ReadListOfLists(out);
}

namespace {

void AppendFormatted(std::string& out, const char* format, auto value)
{
    char buffer[32];
    std::snprintf(buffer, sizeof(buffer), format, value);
    out += buffer;
}

template <class T>
void JoinItems(const std::list<T>& items, std::string& out)
{
    bool first = true;
    for (const T& item : items) {
        if (!first)
            out += ", ";
        first = false;
        ValueToString(item, out);
    }
}

template <class T>
void JoinLists(const std::list<std::list<T>>& lists, std::string& out)
{
    bool first = true;
    for (const std::list<T>& inner : lists) {
        if (!first)
            out += ", ";
        first = false;
        out += "(";
        JoinItems(inner, out);
        out += ")";
    }
}

} // namespace

void ValueToString(bool value, std::string& out)
{
    out += value ? "True" : "False";
}

void ValueToString(int value, std::string& out)
{
    AppendFormatted(out, "%d", value);
}

void ValueToString(short value, std::string& out)
{
    AppendFormatted(out, "%d", static_cast<int>(value));
}

void ValueToString(unsigned short value, std::string& out)
{
    AppendFormatted(out, "%d", static_cast<int>(value));
}

void ValueToString(char value, std::string& out)
{
    AppendFormatted(out, "%d", static_cast<int>(static_cast<signed char>(value)));
}

void ValueToString(unsigned char value, std::string& out)
{
    AppendFormatted(out, "%u", static_cast<unsigned>(value));
}

void ValueToString(long value, std::string& out)
{
    AppendFormatted(out, "%d", static_cast<int32_t>(value));
}

void ValueToString(unsigned long value, std::string& out)
{
    AppendFormatted(out, "%u", static_cast<uint32_t>(value));
}

void ValueToString(long long value, std::string& out)
{
    AppendFormatted(out, "%lld", value);
}

void ValueToString(unsigned long long value, std::string& out)
{
    AppendFormatted(out, "%llu", value);
}

void ValueToString(const std::string& value, std::string& out)
{
    out += value;
}

void ValueToString(const std::wstring& value, std::string& out)
{
    out += WStringToString(value);
}

void ValueToString(const std::list<std::string>& value, std::string& out)
{
    JoinItems(value, out);
}

void ValueToString(const std::list<std::wstring>& value, std::string& out)
{
    JoinItems(value, out);
}

void ValueToString(const std::list<bool>& value, std::string& out)
{
    JoinItems(value, out);
}

void ValueToString(const std::list<int>& value, std::string& out)
{
    JoinItems(value, out);
}

void ValueToString(const std::list<std::list<std::string>>& value, std::string& out)
{
    JoinLists(value, out);
}

void ValueToString(const std::list<std::list<std::wstring>>& value, std::string& out)
{
    JoinLists(value, out);
}

void ValueToString(const std::list<std::list<bool>>& value, std::string& out)
{
    JoinLists(value, out);
}

void ValueToString(const std::list<std::list<int>>& value, std::string& out)
{
    JoinLists(value, out);
}

} // namespace QORAPI
