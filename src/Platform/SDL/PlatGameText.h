// Game text (multibyte text of the current code page) to and from UTF-8, the encoding of the window
// system and of the text-form tables. Conversions never fail: what cannot be converted becomes '?'.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The game text (null = empty) as a new UTF-8 string.
std::string PlatTextToUTF8(const char* text);

// Appends one code point as UTF-8 (1 byte below 0x80, 2 below 0x800, 3 up to 0xFFFF, else 4).
void PlatAppendUTF8(std::string& text, uint32_t codePoint);

// UTF-8 text (null = empty) to zero-terminated game text of at most capacity - 1 bytes, cut at a
// character boundary; capacity 0 writes nothing.
void ToGameText(const char* utf8, char* buffer, size_t capacity);
