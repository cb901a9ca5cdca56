/*
 * Draws one arrow picture per pointer file name in memory and returns path and bytes pairs,
 * leaving the writing to the caller. PointerTextures walks the name list, whose index is the kind,
 * and PointerTarga asks PointerArrowPixel and PointerColor about each pixel.
 */
#include "VHPointerTextures.h"

#include <cstdint>

namespace VHDemoRoot {

namespace {

constexpr unsigned long kKeyColor = 0x0000FF;

// An uncompressed 24-bit Targa image of the kind's pointer, bottom row first.
std::string PointerTarga(const unsigned long kind)
{
    // The zeroed header bytes mean no image ID, no colour map and a bottom-left origin, hence the
    // flipped rows below.
    std::string bytes(18, '\0');
    bytes[2] = 2;
    // Only the low byte of each 16-bit size is set, so the side must stay below 256.
    bytes[12] = static_cast<char>(kPointerSide);
    bytes[14] = static_cast<char>(kPointerSide);
    bytes[16] = 24;
    for (unsigned long row = 0; row < kPointerSide; ++row) {
        const unsigned long y = kPointerSide - 1 - row;
        for (unsigned long x = 0; x < kPointerSide; ++x) {
            const unsigned long color = PointerArrowPixel(x, y) ? PointerColor(kind) : kKeyColor;
            // Targa stores blue first: the key 0x0000FF becomes the bytes FF 00 00.
            bytes += static_cast<char>(color & 0xFF);
            bytes += static_cast<char>((color >> 8) & 0xFF);
            bytes += static_cast<char>((color >> 16) & 0xFF);
        }
    }
    return bytes;
}

} // namespace

const std::vector<std::string>& PointerFiles()
{
    // Position is the kind, so reordering names also changes their colours.
    static const std::vector<std::string> files = {
        "Normal Pointer",
        "Attack Pointer",
        "Invalid Target Pointer",
        "Target Too Close Pointer",
        "Gather Pointer",
        "Build Pointer",
        "Blank Pointer",
        "No LOS",
        "Plus Pointer",
        "Blank Pointer",
        "Convert Pointer",
        "Board Transport Pointer",
        "Leave Transport Pointer",
        "Calamity Pointer",
        "Invalid Calamity Pointer",
        "Rally Point Pointer",
        "Protected Conversion Pointer",
        "Protected Calamity Pointer",
        "Heal",
        "Invalid Heal",
        "Patrol Pointer",
        "Garrison Pointer",
        "Flare Pointer",
        "Attack Ground Pointer",
    };
    return files;
}

bool PointerArrowPixel(const unsigned long x, const unsigned long y)
{
    // A triangle from the tip down to row 19, then a stem two pixels wide.
    if (y < 20)
        return x <= y / 2 + 1;
    return y < 28 && x >= 3 && x <= 4 + (y - 20) / 2;
}

// Kind 23 gives red 247 and green 89; at kind 24 red would reach 256 and wrap to 0.
unsigned long PointerColor(const unsigned long kind)
{
    // Red and green vary by kind; blue stays 0, so no arrow pixel is the key.
    return ((40 + kind * 9) & 0xFF) << 16 | ((250 - kind * 7) & 0xFF) << 8;
}

std::vector<std::pair<std::string, std::string>> PointerTextures()
{
    std::vector<std::pair<std::string, std::string>> textures;
    const std::vector<std::string>& files = PointerFiles();
    for (unsigned long kind = 0; kind < files.size(); ++kind) {
        const std::string path = "Textures/" + files[kind] + ".tga";
        bool written = false;
        for (const auto& entry : textures)
            written = written || entry.first == path;
        // The first kind of a shared name wins: kind 9 adds nothing, and the file keeps kind 6's
        // colour.
        if (!written)
            textures.emplace_back(path, PointerTarga(kind));
    }
    return textures;
}

} // namespace VHDemoRoot
