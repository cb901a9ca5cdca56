#pragma once

#include <cstdint>

// The built-in table of numbered texts, generated from scripts/gen/resource_strings.txt: entries
// sorted by ascending id without duplicates, texts in the table's code page (1252).
struct UResourceString
{
    std::uint16_t mID;
    const char* mText;
};

extern const UResourceString gResourceStrings[];
extern const unsigned long gResourceStringCount;
// The table's own language, a Windows language identifier (1033, U.S. English).
extern const std::uint16_t gResourceStringsLanguage;
