// The shared body of the toolkit's text: 32-bit character cells with a 16-bit length, counted by
// reference and copied on write by the GUIString handles that hold it. A body holds at most
// kGUIStringMaxLength characters; longer sources and larger reserves are cut to that length, so no
// operation writes past the cells it allocated.
#pragma once

#include "RefCount.h"

#include <cstdint>
#include <string>

namespace QORAPI {

// The upper-case form of a character code (byte values through the C library, others unchanged).
uint32_t FoldUpper(uint32_t c);

// The capacity counts the terminating cell and is 16-bit, so 65,534 characters at most.
constexpr uint16_t kGUIStringMaxLength = 65534;

class GUIStringData : public RefCount
{
public:
    explicit GUIStringData(unsigned short reserve);
    GUIStringData(const GUIStringData& other);
    GUIStringData(const GUIStringData* source, unsigned short start, unsigned short count);
    explicit GUIStringData(const char* text);
    GUIStringData(const char* text, unsigned short count);
    explicit GUIStringData(const wchar_t* text);
    GUIStringData(const wchar_t* text, unsigned short count);
    explicit GUIStringData(const std::string& text);
    explicit GUIStringData(const std::wstring& text);
    GUIStringData& operator=(const GUIStringData&) = delete;
    ~GUIStringData() override;

    // Mutations; the body is not shared.
    void Fill(int c, unsigned short start, unsigned short count);
    void assign(const GUIStringData* source, unsigned short start, unsigned short count);
    void AssignStr(const char* text, int count);
    void AssignWStr(const wchar_t* text, int count);
    void erase(int pos, int count);
    void insert(int pos, const GUIStringData* text);
    void setAt(int index, int c);
    void toUpper();
    void toLowerCase();

    std::string GetString() const;
    std::wstring GetWString() const;
    int Compare(const GUIStringData* other) const;
    int CompareNoCase(const GUIStringData* other) const;
    int CompareNoCase(const char* text, int start) const;
    int compare(const char* text, int start) const;
    int ToInt(unsigned short start) const;
    int find(int c, int start) const;
    int find(const GUIStringData* text, int start) const;
    int findNoCase(const GUIStringData* text, int start) const;
    int rFind(int c, int start) const;
    int rFind(const GUIStringData* text, int pos) const;
    int findOneOf(const GUIStringData* set, int start) const;

    const uint32_t* GetChars() const { return mChars; }
    unsigned short GetLength() const { return mLength; }
    unsigned short GetCapacity() const { return mCapacity; }
    uint32_t GetAt(int index) const { return mChars[index]; }

private:
    void Init();
    // Allocates exactly count + 1 cells (count already cut) and sets the length to count.
    void Allocate(unsigned short count);
    // Grows to exactly capacity cells, keeping the cells up to and including the terminator.
    void Grow(uint32_t capacity);
    int Find(const GUIStringData* text, int start, bool foldCase) const;
    // Replaces the text by count characters (bytes zero-extended).
    template <class Char>
    void AssignCells(const Char* text, int count);

    uint32_t* mChars;
    unsigned short mLength;
    unsigned short mCapacity;
};

// The process-wide body of "" that every empty GUIString shares.
GUIStringData* GetEmptyGUIStringData();

} // namespace QORAPI
