#include "VHInterfaceTextures.h"

namespace VHInterfaceRoot {

namespace {

void Put16(std::string& bytes, uint32_t value)
{
    bytes += static_cast<char>(value & 0xFF);
    bytes += static_cast<char>((value >> 8) & 0xFF);
}

void PutBig32(std::string& bytes, uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes += static_cast<char>((value >> shift) & 0xFF);
}

uint32_t Crc32(const std::string& bytes)
{
    uint32_t crc = 0xFFFFFFFFu;
    for (const char c : bytes) {
        crc ^= static_cast<uint8_t>(c);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

void PngChunk(std::string& png, const std::string& type, const std::string& data)
{
    PutBig32(png, static_cast<uint32_t>(data.size()));
    png += type + data;
    PutBig32(png, Crc32(type + data));
}

} // namespace

std::string CellTarga(const uint32_t columns, const uint32_t rows, const uint32_t cellWidth,
                      const uint32_t cellHeight, const uint32_t seed)
{
    const uint32_t width = columns * cellWidth;
    const uint32_t height = rows * cellHeight;
    std::string bytes(12, '\0');
    bytes[2] = 2;
    Put16(bytes, width);
    Put16(bytes, height);
    bytes += static_cast<char>(24);
    bytes += static_cast<char>(0x20); // top row first
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x) {
            const uint32_t cell = (y / cellHeight) * columns + x / cellWidth;
            bytes += static_cast<char>((seed * 50 + cell * 30) & 0xFF);
            bytes += static_cast<char>((seed * 20 + cell * 70) & 0xFF);
            bytes += static_cast<char>((seed * 90 + cell * 110) & 0xFF);
        }
    return bytes;
}

std::string OnePixelPng()
{
    std::string png = "\x89PNG\r\n\x1a\n";
    std::string header;
    PutBig32(header, 1);
    PutBig32(header, 1);
    header += std::string("\x08\x00\x00\x00\x00", 5); // 8-bit grey
    PngChunk(png, "IHDR", header);
    // A zlib stream of one stored block holding the row: filter 0, grey 0x80.
    const std::string row("\x00\x80", 2);
    std::string data("\x78\x01\x01\x02\x00\xfd\xff", 7);
    data += row;
    uint32_t a = 1, b = 0;
    for (const char c : row) {
        a = (a + static_cast<uint8_t>(c)) % 65521;
        b = (b + a) % 65521;
    }
    PutBig32(data, (b << 16) | a);
    PngChunk(png, "IDAT", data);
    PngChunk(png, "IEND", "");
    return png;
}

std::vector<std::pair<std::string, std::string>> InterfaceTextures()
{
    std::vector<std::pair<std::string, std::string>> textures = {
        {"textures/UIControls.tga",
         CellTarga(kAtlasColumns, kAtlasRows, kAtlasCell, kAtlasCell, 1)},
        {"textures/tile.tga", CellTarga(1, 1, kTileWidth, kTileHeight, 2)},
        {"textures/splash.tga", CellTarga(1, 1, kTileWidth, kTileHeight, 3)},
        {"textures/splash.png", OnePixelPng()}};
    for (uint32_t row = 1; row <= kMenuRows; ++row)
        for (uint32_t column = 1; column <= kMenuColumns; ++column)
            textures.emplace_back("textures/menu_" + std::to_string(row) + "_" +
                                      std::to_string(column) + ".tga",
                                  CellTarga(1, 1, kTileWidth, kTileHeight, 10 * row + column));
    return textures;
}

} // namespace VHInterfaceRoot
