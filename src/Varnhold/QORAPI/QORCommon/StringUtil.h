// Narrow (code-page) and wide (32-bit) string helpers of the online-service library: case
// mapping through the C library's locale (narrow bytes as signed values, so 0x80 to 0xFF never
// change), comparison without case, and conversion through the platform's code-page tables.
#pragma once

#include <string>

namespace QORAPI {

std::string StringToUpperCase(const std::string& text);
std::string StringToLowerCase(const std::string& text);
std::wstring WStringToUpperCase(const std::wstring& text);
std::wstring WStringToLowerCase(const std::wstring& text);
void StringToUpperCaseInPlace(std::string& text);
void StringToLowerCaseInPlace(std::string& text);
void WStringToUpperCaseInPlace(std::wstring& text);
void WStringToLowerCaseInPlace(std::wstring& text);

// -1, 0 or 1, comparing the upper-cased characters as signed values; a prefix is smaller.
int StringCompareNoCase(const std::string& a, const std::string& b);
int WStringCompareNoCase(const std::wstring& a, const std::wstring& b);

// Orderings without case for the library's maps keyed by names.
struct StringLessNoCase
{
    bool operator()(const std::string& a, const std::string& b) const
    {
        return StringCompareNoCase(a, b) < 0;
    }
};

struct WStringLessNoCase
{
    bool operator()(const std::wstring& a, const std::wstring& b) const
    {
        return WStringCompareNoCase(a, b) < 0;
    }
};

// Up to the first NUL of the result.
std::wstring StringToWString(const std::string& text);
// The exact conversion, embedded NULs kept; the code page argument is not used.
std::wstring StringToWString(const std::string& text, int codePage);
// Up to the first NUL, at most text.size() bytes.
std::string WStringToString(const std::wstring& text);
std::string WStringToString(const std::wstring& text, int codePage);

// One shared empty string of each kind, for references that must outlive a call.
const std::string& GetEmptyStr();
const std::wstring& GetEmptyWStr();

} // namespace QORAPI
