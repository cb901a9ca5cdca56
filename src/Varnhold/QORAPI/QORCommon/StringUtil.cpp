#include "StringUtil.h"

#include <cctype>
#include <climits>
#include <cwctype>
#include <vector>

#include "PlatCodePage.h"

namespace QORAPI {
namespace {

// The C library's mapping of a narrow character passed as a signed byte: negative values (bytes
// 0x80 to 0xFF) are outside the mapped range and stay as they are.
int NarrowUpper(char c)
{
    const int value = static_cast<signed char>(c);
    return value < 0 ? value : std::toupper(value);
}

int NarrowLower(char c)
{
    const int value = static_cast<signed char>(c);
    return value < 0 ? value : std::tolower(value);
}

long WideUpper(wchar_t c)
{
    const long value = static_cast<long>(c);
    return value < 0 || value > INT_MAX ? value : std::toupper(static_cast<int>(value));
}

long WideLower(wchar_t c)
{
    const long value = static_cast<long>(c);
    return value < 0 || value > INT_MAX ? value : std::tolower(static_cast<int>(value));
}

template <class S, class Map>
void MapInPlace(S& text, Map map)
{
    for (auto& c : text)
        c = static_cast<typename S::value_type>(map(c));
}

template <class S, class Map>
int CompareMapped(const S& a, const S& b, Map map)
{
    const size_t common = a.size() < b.size() ? a.size() : b.size();
    for (size_t i = 0; i < common; ++i) {
        const long x = map(a[i]);
        const long y = map(b[i]);
        if (x != y)
            return x < y ? -1 : 1;
    }
    if (a.size() == b.size())
        return 0;
    return a.size() < b.size() ? -1 : 1;
}

} // namespace

std::string StringToUpperCase(const std::string& text)
{
    std::string result = text;
    StringToUpperCaseInPlace(result);
    return result;
}

std::string StringToLowerCase(const std::string& text)
{
    std::string result = text;
    StringToLowerCaseInPlace(result);
    return result;
}

std::wstring WStringToUpperCase(const std::wstring& text)
{
    std::wstring result = text;
    WStringToUpperCaseInPlace(result);
    return result;
}

std::wstring WStringToLowerCase(const std::wstring& text)
{
    std::wstring result = text;
    WStringToLowerCaseInPlace(result);
    return result;
}

void StringToUpperCaseInPlace(std::string& text)
{
    MapInPlace(text, NarrowUpper);
}

void StringToLowerCaseInPlace(std::string& text)
{
    MapInPlace(text, NarrowLower);
}

void WStringToUpperCaseInPlace(std::wstring& text)
{
    MapInPlace(text, WideUpper);
}

void WStringToLowerCaseInPlace(std::wstring& text)
{
    MapInPlace(text, WideLower);
}

int StringCompareNoCase(const std::string& a, const std::string& b)
{
    return CompareMapped(a, b, [](char c) { return static_cast<long>(NarrowUpper(c)); });
}

int WStringCompareNoCase(const std::wstring& a, const std::wstring& b)
{
    return CompareMapped(a, b, WideUpper);
}

std::wstring StringToWString(const std::string& text)
{
    if (text.empty())
        return std::wstring();
    std::vector<wchar_t> buffer(text.size() + 1, 0);
    const int32_t count = PlatTextToWide(text.data(), static_cast<int32_t>(text.size()),
                                         buffer.data(), static_cast<int32_t>(buffer.size()));
    if (count <= 0)
        return std::wstring();
    buffer[static_cast<size_t>(count) < buffer.size() ? count : buffer.size() - 1] = 0;
    return std::wstring(buffer.data());
}

std::wstring StringToWString(const std::string& text, int)
{
    if (text.empty())
        return std::wstring();
    const int32_t size = static_cast<int32_t>(text.size());
    const int32_t count = PlatTextToWide(text.data(), size, nullptr, 0);
    if (count <= 0)
        return std::wstring();
    std::vector<wchar_t> buffer(static_cast<size_t>(count) + 1, 0);
    PlatTextToWide(text.data(), size, buffer.data(), static_cast<int32_t>(buffer.size()));
    return std::wstring(buffer.data(), static_cast<size_t>(count));
}

std::string WStringToString(const std::wstring& text)
{
    if (text.empty())
        return std::string();
    std::vector<char> buffer(text.size() + 1, 0);
    const int32_t count = PlatWideToText(text.data(), static_cast<int32_t>(text.size()),
                                         buffer.data(), static_cast<int32_t>(text.size()));
    if (count <= 0)
        return std::string();
    buffer[static_cast<size_t>(count) < buffer.size() ? count : buffer.size() - 1] = 0;
    return std::string(buffer.data());
}

std::string WStringToString(const std::wstring& text, int)
{
    if (text.empty())
        return std::string();
    const int32_t size = static_cast<int32_t>(text.size());
    const int32_t count = PlatWideToText(text.data(), size, nullptr, 0);
    if (count <= 0)
        return std::string();
    std::vector<char> buffer(static_cast<size_t>(count) + 1, 0);
    PlatWideToText(text.data(), size, buffer.data(), static_cast<int32_t>(buffer.size()));
    return std::string(buffer.data(), static_cast<size_t>(count));
}

const std::string& GetEmptyStr()
{
    static const std::string empty;
    return empty;
}

const std::wstring& GetEmptyWStr()
{
    static const std::wstring empty;
    return empty;
}

} // namespace QORAPI
