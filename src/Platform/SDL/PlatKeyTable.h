// The key table: SDL scan codes with their DirectInput scan codes and Windows virtual keys.
#pragma once

#include <cstdint>

struct PlatKeyRow
{
    uint16_t mSDLScanCode;
    uint8_t mScanCode;
    uint8_t mVirtualKey; // 0 where the key has none
};

constexpr int kPlatKeyTableSize = 118;
extern const PlatKeyRow kPlatKeyTable[kPlatKeyTableSize];

// The row of an SDL scan code, or null.
const PlatKeyRow* PlatKeyRowOf(uint32_t sdlScanCode);

// The modifier bits of an SDL modifier state.
uint32_t PlatModifierBits(uint16_t sdlModifiers);
