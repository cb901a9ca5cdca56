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
// The keys of built-in texts, generated from scripts/gen/resource_string_keys.txt: sorted by the
// keys' bytes, each key lower-case ASCII and given once, each id that of a text of the table.
struct UResourceStringKey
{
    const char* mKey;
    std::uint16_t mID;
};

extern const UResourceStringKey gResourceStringKeys[];
extern const unsigned long gResourceStringKeyCount;
// The table's own language, a Windows language identifier (1033, U.S. English).
extern const std::uint16_t gResourceStringsLanguage;
