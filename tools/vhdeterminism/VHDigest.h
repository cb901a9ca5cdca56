#pragma once
#include <cstdint>
#include <cstring>

// A 64-bit FNV-1a digest over the bytes of values, taken in little-endian order whatever the
// processor, and over floating-point values by bit pattern. A not-a-number counts as one canonical
// pattern: its sign and payload are not the same on every processor (an x86 operation makes a
// negative one, an Arm operation a positive one), so a game state must never hold one and the
// digest only records that one was there.
class VHDigest
{
public:
    void AddByte(std::uint8_t byte)
    {
        mValue ^= byte;
        mValue *= 0x100000001b3ull;
    }
    void AddBytes(const void* data, std::size_t size)
    {
        const std::uint8_t* const bytes = static_cast<const std::uint8_t*>(data);
        for (std::size_t i = 0; i < size; ++i) {
            AddByte(bytes[i]);
        }
    }
    void AddU32(std::uint32_t value)
    {
        for (int shift = 0; shift < 32; shift += 8) {
            AddByte(static_cast<std::uint8_t>(value >> shift));
        }
    }
    void AddU64(std::uint64_t value)
    {
        for (int shift = 0; shift < 64; shift += 8) {
            AddByte(static_cast<std::uint8_t>(value >> shift));
        }
    }
    void AddFloat(float value)
    {
        std::uint32_t bits = 0x7fc00000u;
        if (value == value) {
            std::memcpy(&bits, &value, sizeof bits);
        }
        AddU32(bits);
    }
    void AddDouble(double value)
    {
        std::uint64_t bits = 0x7ff8000000000000ull;
        if (value == value) {
            std::memcpy(&bits, &value, sizeof bits);
        }
        AddU64(bits);
    }
    std::uint64_t GetValue() const { return mValue; }

private:
    std::uint64_t mValue = 0xcbf29ce484222325ull;
};
