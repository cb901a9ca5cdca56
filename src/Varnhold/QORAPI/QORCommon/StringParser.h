// A cursor over one NUL-terminated text, narrow (bytes) or wide (32-bit characters), with the
// readers of the configuration and layout languages' values: words and quoted strings with
// escapes, decimal and hexadecimal integers, booleans in several spellings, comma-separated lists
// and parenthesised lists of lists; ValueToString writes the values back. No reader moves past the
// end of the text.
#pragma once

#include <cstdint>
#include <list>
#include <string>

namespace QORAPI {

class StringParser
{
public:
    StringParser(const char* text) : mText(text), mPosition(0), mWide(false) {}
    StringParser(const wchar_t* text) : mText(text), mPosition(0), mWide(true) {}

    // The character at position + offset as a byte (a wide character above 255 reads as 255).
    uint8_t GetChar(int32_t offset = 0) const;
    // The character at position + offset with its full value.
    uint32_t GetWChar(int32_t offset = 0) const;
    void IncrementPos(int32_t n = 1) { mPosition += n; }
    int32_t GetPos() const { return mPosition; }
    void SetPos(int32_t position) { mPosition = position; }
    bool EndOfString() const { return GetWChar() == 0; }
    void SkipWhitespace();
    void SkipNonWhitespace();
    // Skips white space, then moves past c when it is next.
    bool CheckNextChar(char c);
    // Moves past the text when the parsed text continues with it; else the position stays.
    bool StartsWith(const char* text);
    // As StartsWith, true only when the parsed text ends right after the match.
    bool Is(const char* text);

    // Strings: always true. Unquoted reading stops at "," or ")" (and white space with
    // stopAtSpace); quoted pieces joined by "+" make one string.
    bool ReadString(std::string& out, bool stopAtSpace);
    bool ReadString(std::wstring& out, bool stopAtSpace);
    bool ReadValue(std::string& out, bool stopAtSpace = false)
    {
        return ReadString(out, stopAtSpace);
    }
    bool ReadValue(std::wstring& out, bool stopAtSpace = false)
    {
        return ReadString(out, stopAtSpace);
    }
    bool ReadValue(int& out);
    bool ReadValue(long long& out);
    bool ReadValue(bool& out);
    // Lists are appended to what the caller passes.
    bool ReadValue(std::list<std::string>& out);
    bool ReadValue(std::list<std::wstring>& out);
    bool ReadValue(std::list<bool>& out);
    bool ReadValue(std::list<int>& out);
    bool ReadValue(std::list<std::list<std::string>>& out);
    bool ReadValue(std::list<std::list<std::wstring>>& out);
    bool ReadValue(std::list<std::list<bool>>& out);
    bool ReadValue(std::list<std::list<int>>& out);

private:
    bool IsSpace(int32_t offset = 0) const;
    // Hexadecimal digits after "\x": at most maxDigits.
    uint32_t ReadHexEscape(int maxDigits);
    template <class S>
    bool ReadStringOf(S& out, bool stopAtSpace, bool wideOut);
    template <class T>
    bool ReadIntegerOf(T& out);
    template <class T>
    bool ReadFlatList(std::list<T>& out);
    template <class T>
    bool ReadListOfLists(std::list<std::list<T>>& out);

    const void* mText;
    int32_t mPosition;
    bool mWide;
};

void ValueToString(bool value, std::string& out);
void ValueToString(int value, std::string& out);
void ValueToString(short value, std::string& out);
void ValueToString(unsigned short value, std::string& out);
void ValueToString(char value, std::string& out);
void ValueToString(unsigned char value, std::string& out);
// The low 32 bits, signed for long and unsigned for unsigned long.
void ValueToString(long value, std::string& out);
void ValueToString(unsigned long value, std::string& out);
void ValueToString(long long value, std::string& out);
void ValueToString(unsigned long long value, std::string& out);
void ValueToString(const std::string& value, std::string& out);
void ValueToString(const std::wstring& value, std::string& out);
// Items joined with ", "; lists of lists as "(" items ")" joined with ", ".
void ValueToString(const std::list<std::string>& value, std::string& out);
void ValueToString(const std::list<std::wstring>& value, std::string& out);
void ValueToString(const std::list<bool>& value, std::string& out);
void ValueToString(const std::list<int>& value, std::string& out);
void ValueToString(const std::list<std::list<std::string>>& value, std::string& out);
void ValueToString(const std::list<std::list<std::wstring>>& value, std::string& out);
void ValueToString(const std::list<std::list<bool>>& value, std::string& out);
void ValueToString(const std::list<std::list<int>>& value, std::string& out);

} // namespace QORAPI
