// Character-aware string functions over game text in the current code page, modelled on the
// Windows multibyte string functions, plus plain ASCII helpers. A character is one byte, or two
// bytes when the current page is double-byte and a byte 0x81..0xFE is followed by a non-NUL byte.
#pragma once

#include <cstddef>
#include <cstdint>

// ASCII helpers.
int PlatStrICmp(const char* a, const char* b);
int PlatStrNICmp(const char* a, const char* b, size_t count);
char* PlatIToA(int32_t value, char* buffer, int base);
char* PlatStrDup(const char* text); // released with free(); null for null

// Counting and stepping.
size_t PlatMbsLen(const char* text);
size_t PlatMbsNBCnt(const char* text, size_t characters);
size_t PlatMbsNCCnt(const char* text, size_t bytes);
const char* PlatMbsInc(const char* position);
const char* PlatMbsNInc(const char* position, size_t characters);
const char* PlatMbsDec(const char* start, const char* position);

// Comparing: -1, 0 or 1.
int PlatMbsCmp(const char* a, const char* b);
int PlatMbsICmp(const char* a, const char* b);
int PlatMbsNCmp(const char* a, const char* b, size_t characters);
int PlatMbsNBCmp(const char* a, const char* b, size_t bytes);
int PlatMbsNBICmp(const char* a, const char* b, size_t bytes);

// Copying, searching and case.
char* PlatMbsNCpy(char* destination, const char* source, size_t characters);
char* PlatMbsNBCat(char* destination, const char* source, size_t bytes);
const char* PlatMbsChr(const char* text, uint32_t code);
char* PlatMbsLwr(char* text);
char* PlatMbsUpr(char* text);

bool PlatIsMbcSpace(uint32_t code);
bool PlatIsMbcDigit(uint32_t code);
bool PlatIsMbbLead(uint32_t byte);

// Non-const forms of the stepping and searching functions.
inline char* PlatMbsInc(char* position)
{
    return const_cast<char*>(PlatMbsInc(static_cast<const char*>(position)));
}
inline char* PlatMbsNInc(char* position, size_t characters)
{
    return const_cast<char*>(PlatMbsNInc(static_cast<const char*>(position), characters));
}
inline char* PlatMbsDec(const char* start, char* position)
{
    return const_cast<char*>(PlatMbsDec(start, static_cast<const char*>(position)));
}
inline char* PlatMbsChr(char* text, uint32_t code)
{
    return const_cast<char*>(PlatMbsChr(static_cast<const char*>(text), code));
}
