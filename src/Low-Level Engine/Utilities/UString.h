// The engine's 8-bit text string: names, paths, tags, keys and internal text.
// The buffer is owned outright (deep copies) and always NUL-terminated. Its allocation grows only on
// assignment and a few explicit operations; appending with += never grows it but cuts what does not fit.
#pragma once

#include "ESResult.h"

#include <vector>

class FSFile;

class UString
{
public:
    static const unsigned long sDefaultAllocationLength = 256;

    UString();
    explicit UString(unsigned long allocation);
    UString(const char* text);
    UString(const UString& other);
    virtual ~UString();

    UString& operator=(const UString& other);
    UString& operator=(const char* text);

    // Appends what fits into the current allocation; the rest is dropped.
    UString& operator+=(const UString& other);
    UString& operator+=(const char* text);

    friend UString operator+(const UString& a, const UString& b);
    friend UString operator+(const UString& a, const char* b);

    // Byte-wise comparisons, each byte unsigned; a prefix sorts first.
    bool operator==(const UString& other) const;
    bool operator!=(const UString& other) const;
    bool operator<(const UString& other) const;
    bool operator<=(const UString& other) const;
    bool operator>(const UString& other) const;
    bool operator>=(const UString& other) const;
    bool operator==(const char* other) const;
    bool operator!=(const char* other) const;
    bool operator<(const char* other) const;
    bool operator<=(const char* other) const;
    bool operator>(const char* other) const;
    bool operator>=(const char* other) const;

    // The byte at i; 0 outside the text.
    char operator[](int i) const;

    const char* GetText() const { return mText; }
    operator const char*() const { return mText; }
    long GetLength() const { return mLength; }
    unsigned long GetAllocation() const { return mAllocation; }
    bool IsEmpty() const { return mLength == 0; }

    // Allocation becomes length + 1.
    void Compact();

    // Positions; the length when there is no match.
    unsigned long Find(const UString& text, unsigned long from) const;
    unsigned long Find(const char* text, unsigned long from) const;
    unsigned long FindBackwards(const UString& text, unsigned long before) const;
    unsigned long FindBackwards(const char* text, unsigned long before) const;

    UString GetSubstring(unsigned long position, unsigned long count) const;
    UString GetIndexedSubstring(unsigned long first, unsigned long last) const;

    bool Tokenize(const UString& delimiters, std::vector<UString>& tokens) const;
    bool NestedTokenize(const UString& delimiters, const UString& brackets,
                        std::vector<UString>& tokens) const;

    void Copy(const UString& source, unsigned long sourcePosition, unsigned long count,
              unsigned long destinationPosition, bool resize);
    void Copy(const char* source, unsigned long sourcePosition, unsigned long count,
              unsigned long destinationPosition, bool resize);

    // Saved form: u32 (length + 1), the bytes, a NUL.
    unsigned long GetBytesUsedToSave() const;
    ESResult Save(FSFile& file) const;
    ESResult Load(FSFile& file);

    // Formats into s, growing its buffer when the text does not fit; returns the text's length.
    friend long sprintf(UString& s, const char* format, ...) __attribute__((format(printf, 2, 3)));

private:
    void Replace(unsigned long allocation);
    void Grow(unsigned long allocation);
    void Recount();
    int Compare(const char* other) const;

    char* mText;
    long mLength;
    unsigned long mAllocation;
};

long sprintf(UString& s, const char* format, ...) __attribute__((format(printf, 2, 3)));
