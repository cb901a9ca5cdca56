/*
 * Decodes a Targa image held in memory, uncompressed or run-length encoded at 24 or 32 bits, into
 * 0xAARRGGBB pixels with the top row first. The header is checked, the pixels are unpacked in file
 * order, and a second pass puts them in their places by the descriptor's direction bits. The
 * outputs are emptied on entry and filled only at the end, so a failure leaves zero sizes and no
 * pixels.
 */
#include "GETargaImage.h"

namespace {

constexpr size_t kHeaderSize = 18;
constexpr uint8_t kUncompressedTrueColour = 2;
constexpr uint8_t kEncodedTrueColour = 10;
constexpr uint8_t kTopDown = 0x20;
constexpr uint8_t kRightToLeft = 0x10;

// The file stores blue, green, red and, at 32 bits, alpha. Pixels of 24 bits become opaque.
uint32_t ReadPixel(const uint8_t* const p, const size_t bytesPerPixel)
{
    const uint32_t alpha = bytesPerPixel == 4 ? p[3] : 0xFFu;
    return alpha << 24 | static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[1]) << 8 |
           p[0];
}

} // namespace

ESResult GEDecodeTarga(const uint8_t* const bytes, const size_t size, unsigned long& width,
                       unsigned long& height, std::vector<uint32_t>& pixels, size_t* const consumed)
{
    width = 0;
    height = 0;
    pixels.clear();
    if (consumed != nullptr)
        *consumed = 0;
    if (bytes == nullptr || size < kHeaderSize)
        return keseBadData;
    const uint8_t type = bytes[2];
    const unsigned long imageWidth = bytes[12] | static_cast<unsigned long>(bytes[13]) << 8;
    const unsigned long imageHeight = bytes[14] | static_cast<unsigned long>(bytes[15]) << 8;
    const uint8_t depth = bytes[16];
    if (bytes[1] != 0 || (type != kUncompressedTrueColour && type != kEncodedTrueColour) ||
        (depth != 24 && depth != 32) || imageWidth == 0 || imageHeight == 0 ||
        imageWidth > kGETargaMaximumSide || imageHeight > kGETargaMaximumSide)
        return keseBadData;
    const size_t bytesPerPixel = depth / 8;
    const size_t count = static_cast<size_t>(imageWidth) * imageHeight;
    // Skips the identification field, whose length is byte 0.
    size_t at = kHeaderSize + bytes[0];
    if (at > size)
        return keseBadData;
    // Every pixel takes at least one byte in either form (a run of 128 pixels takes 1 + 4).
    if (type == kUncompressedTrueColour ? (size - at) / bytesPerPixel < count
                                        : (size - at) < count / 128 * (1 + bytesPerPixel))
        return keseBadData;
    // Allocated only after the size check, so a short input cannot claim a large image: 1000 by
    // 1000 run-length pixels at 24 bits need at least 7812 * 4 = 31248 bytes.
    std::vector<uint32_t> decoded(count);
    size_t done = 0;
    while (done < count) {
        // No bounds test is needed per pixel here, as the check above already proved that all of
        // them are present.
        if (type == kUncompressedTrueColour) {
            decoded[done++] = ReadPixel(bytes + at, bytesPerPixel);
            at += bytesPerPixel;
            continue;
        }
        if (at >= size)
            return keseBadData;
        const uint8_t packet = bytes[at++];
        // The low seven bits hold the count less one and the high bit the kind: 0x83 repeats one
        // pixel 4 times, 0x02 is followed by 3 separate pixels. A packet may cross the end of a
        // row but not of the image.
        const size_t run = static_cast<size_t>(packet & 0x7F) + 1;
        if (run > count - done)
            return keseBadData;
        if ((packet & 0x80) != 0) {
            if (size - at < bytesPerPixel)
                return keseBadData;
            const uint32_t pixel = ReadPixel(bytes + at, bytesPerPixel);
            at += bytesPerPixel;
            for (size_t i = 0; i < run; ++i)
                decoded[done++] = pixel;
        } else {
            if ((size - at) / bytesPerPixel < run)
                return keseBadData;
            for (size_t i = 0; i < run; ++i) {
                decoded[done++] = ReadPixel(bytes + at, bytesPerPixel);
                at += bytesPerPixel;
            }
        }
    }
    pixels.resize(count);
    const bool topDown = (bytes[17] & kTopDown) != 0;
    const bool rightToLeft = (bytes[17] & kRightToLeft) != 0;
    for (unsigned long y = 0; y < imageHeight; ++y) {
        // In a bottom-up image of height 4, file row 0 goes to row 3.
        const unsigned long row = topDown ? y : imageHeight - 1 - y;
        for (unsigned long x = 0; x < imageWidth; ++x) {
            const unsigned long column = rightToLeft ? imageWidth - 1 - x : x;
            pixels[row * imageWidth + column] = decoded[y * imageWidth + x];
        }
    }
    width = imageWidth;
    height = imageHeight;
    if (consumed != nullptr)
        *consumed = at;
    return keseOK;
}
