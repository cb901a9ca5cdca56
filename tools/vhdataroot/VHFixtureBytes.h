// Little-endian field writers shared by the data root generator's fixture builders.
#pragma once

#include <cstdint>
#include <vector>

namespace VHGUIFixtures {

inline void Put16(std::vector<uint8_t>& b, const uint32_t v)
{
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}

inline void Put32(std::vector<uint8_t>& b, const uint32_t v)
{
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}

} // namespace VHGUIFixtures
