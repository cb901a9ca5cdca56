// The string of user-visible text: multibyte text in the current code page (one or two bytes per
// character), counted in bytes and in characters. It grows as needed, owns its buffer outright, and
// has a saved form (like UString) and a network form of its own.
#pragma once

#include "ESResult.h"

#include <vector>

class FSFile;
class ESChecksum;

class UWideString
{
public:
    static const unsigned long sDefaultAllocationLength = 256;

    UWideString();
    explicit UWideString(unsigned long characters);
    UWideString(const char* text);
    // The first `bytes` bytes of text (fewer at a NUL), counted in one pass; a lead byte that is
    // the last of them is one character, as at the end of a text.
    UWideString(const char* text, unsigned long bytes);
    UWideString(const UWideString& other);
    virtual ~UWideString();

    UWideString& operator=(const UWideString& other);
    UWideString& operator=(const char* text);

    // The first `bytes` bytes of text (fewer at a NUL) in place of the string, counted as the
    // constructor counts them; the buffer is reused when it holds them.
    void Assign(const char* text, unsigned long bytes);
    // The first n characters of the other text.
    void CopyString(const UWideString& other, unsigned long characters);
    void CopyString(const char* text, unsigned long characters);

    UWideString& operator+=(const UWideString& other);
    UWideString& operator+=(const char* text);
    friend UWideString operator+(const UWideString& a, const UWideString& b);
    friend UWideString operator+(const UWideString& a, const char* b);

    // The first `at` characters, then text, then (unless cut) the rest from character `at`.
    void InsertString(const UWideString& text, unsigned long at, bool cut);
    void InsertString(const char* text, unsigned long at, bool cut);

    bool operator==(const UWideString& other) const;
    bool operator!=(const UWideString& other) const;
    bool operator<(const UWideString& other) const;
    bool operator<=(const UWideString& other) const;
    bool operator>(const UWideString& other) const;
    bool operator>=(const UWideString& other) const;
    bool operator==(const char* other) const;
    bool operator!=(const char* other) const;
    bool operator<(const char* other) const;
    bool operator<=(const char* other) const;
    bool operator>(const char* other) const;
    bool operator>=(const char* other) const;

    // The first byte of character i; 0 outside the text.
    char operator[](int i) const;

    const char* GetText() const { return mText; }
    operator const char*() const { return mText; }
    long GetLength() const { return mLength; }         // characters
    long GetByteLength() const { return mByteLength; } // bytes
    unsigned long GetAllocation() const { return mAllocation; }
    bool IsEmpty() const { return mByteLength == 0; }

    // Character positions; the length when there is no match.
    unsigned long Find(const UWideString& text, unsigned long from) const;
    unsigned long Find(const char* text, unsigned long from) const;

    UWideString GetIndexedSubstring(unsigned long first, unsigned long last) const;
    bool Tokenize(const UWideString& delimiters, std::vector<UWideString>& tokens) const;

    void GetChecksum(ESChecksum& checksum) const;

    // Saved form: u32 (byte length + 1), the bytes, a NUL.
    unsigned long GetBytesUsedToSave() const;
    ESResult Save(FSFile& file) const;
    ESResult Load(FSFile& file);

    // Network form: u32 (byte length + 2), the bytes, u16 0.
    unsigned long GetExportSize() const;
    void Export(unsigned char* buffer) const;
    // Reads the network form from a buffer of `available` bytes: 0 with `consumed` = M + 4 (the
    // bytes used), or 9 when the form is truncated or malformed (string emptied, `consumed` 0).
    ESResult Import(const unsigned char* buffer, unsigned long available, unsigned int& consumed);

    friend long sprintf(UWideString& s, const char* format, ...)
        __attribute__((format(printf, 2, 3)));

private:
    void Adjust(unsigned long need);
    void Replace(unsigned long allocation);
    void GrowKeep(unsigned long allocation);
    void Recount();
    void Clear();
    int Compare(const char* other) const;

    char* mText;
    long mByteLength;
    long mLength;
    unsigned long mAllocation;
};

long sprintf(UWideString& s, const char* format, ...) __attribute__((format(printf, 2, 3)));
