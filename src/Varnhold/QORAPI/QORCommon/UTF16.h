// Wide text (32-bit characters) to and from UTF-16 units, as the library's buffers and files
// carry it: characters from 0x10000 to 0x10FFFF are surrogate pairs, high unit first; a low
// surrogate that follows a high one read back combines with it, every other unit stays itself.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace QORAPI {

std::vector<uint16_t> WStringToUTF16(const std::wstring& text);
// Appends one unit read back to the text, combining a low surrogate with a high one before it.
void AppendUTF16Unit(std::wstring& text, uint16_t unit);

} // namespace QORAPI
