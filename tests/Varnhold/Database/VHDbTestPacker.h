// A small independent packer of table images for the tests: records are written from offsets and values
// that the tests give, never from the schema, so that a compiled image can be checked against it.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace VHDbTest {

// One value at a record offset.
struct Put
{
    uint32_t offset;
    uint32_t width; // bytes of an integer value; 0 for text
    uint64_t value;
    std::string text;
};

inline Put I32(uint32_t offset, int32_t value)
{
    return Put{offset, 4, static_cast<uint32_t>(value), {}};
}
inline Put U32(uint32_t offset, uint32_t value)
{
    return Put{offset, 4, value, {}};
}
inline Put U8(uint32_t offset, uint8_t value)
{
    return Put{offset, 1, value, {}};
}
inline Put F32(uint32_t offset, float value)
{
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return Put{offset, 4, bits, {}};
}
inline Put Bits(uint32_t offset, uint32_t bits)
{
    return Put{offset, 4, bits, {}};
}
inline Put Txt(uint32_t offset, std::string text)
{
    return Put{offset, 0, 0, std::move(text)};
}
// `count` bytes of 0xFF.
inline std::vector<Put> Ones(uint32_t offset, uint32_t count)
{
    std::vector<Put> puts;
    for (uint32_t i = 0; i < count; ++i) {
        puts.push_back(U8(offset + i, 0xFF));
    }
    return puts;
}

inline std::vector<uint8_t> Record(uint32_t size, const std::vector<Put>& puts)
{
    std::vector<uint8_t> record(size, 0);
    for (const Put& put : puts) {
        if (put.width == 0) {
            std::memcpy(record.data() + put.offset, put.text.data(), put.text.size());
        } else {
            for (uint32_t i = 0; i < put.width; ++i) {
                record[put.offset + i] = static_cast<uint8_t>(put.value >> (8 * i));
            }
        }
    }
    return record;
}

inline void Append32(std::vector<uint8_t>& image, uint32_t value)
{
    for (int i = 0; i < 4; ++i) {
        image.push_back(static_cast<uint8_t>(value >> (8 * i)));
    }
}

inline void Append(std::vector<uint8_t>& image, const std::vector<uint8_t>& bytes)
{
    image.insert(image.end(), bytes.begin(), bytes.end());
}

inline void AppendString(std::vector<uint8_t>& image, const std::string& text)
{
    Append32(image, static_cast<uint32_t>(text.size()));
    image.insert(image.end(), text.begin(), text.end());
}

inline uint32_t Read32(const std::vector<uint8_t>& image, size_t at)
{
    return static_cast<uint32_t>(image[at]) | static_cast<uint32_t>(image[at + 1]) << 8 |
           static_cast<uint32_t>(image[at + 2]) << 16 | static_cast<uint32_t>(image[at + 3]) << 24;
}

} // namespace VHDbTest
