// Small helpers the unit files share: formatted debug text and counted unit members.
#pragma once

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "UWideString.h"

// Appends printf-formatted text (at most 255 bytes) to a debug text.
inline void VHAppendFormatted(UWideString& text, const char* format, ...)
{
    char buffer[256];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(buffer, sizeof buffer, format, arguments);
    va_end(arguments);
    text += buffer;
}

// A float's bit pattern as a signed 32-bit integer: checksums take floats by their bits.
inline int32_t VHFloatBits(float value)
{
    int32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// Stores a counted unit: the new one is referenced, then the old one released.
template <class T>
void VHSetCounted(T*& slot, T* value)
{
    if (slot == value)
        return;
    if (value != nullptr)
        value->Reference();
    T* const old = slot;
    slot = value;
    if (old != nullptr)
        old->Release();
}

// Clears a counted unit member and releases its reference.
template <class T>
void VHReleaseCounted(T*& slot)
{
    T* const old = slot;
    slot = nullptr;
    if (old != nullptr)
        old->Release();
}
