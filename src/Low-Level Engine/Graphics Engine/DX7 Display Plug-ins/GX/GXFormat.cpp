/*
 * Derives a shift and a width from each channel mask and uses them to convert raw pixels to and
 * from 8-bit BGRA. Set has to run before any conversion, because the other methods read only the
 * derived fields and never the GXPIXELFORMAT. Whole rows go through ToBGRA pixel by pixel, except
 * for 16-bit formats with four bits a channel, which are unpacked in place with the same result.
 */
#include "GXFormat.h"

#include <cstring>

namespace {

// Byte positions of red, green, blue and alpha in a BGRA pixel.
constexpr int kBGRAIndex[4] = {2, 1, 0, 3};

} // namespace

GXPIXELFORMAT GXMakePixelFormat(const uint64_t bits, const uint64_t red, const uint64_t green,
                                const uint64_t blue, const uint64_t alpha)
{
    // The fourCC keeps its default of zero, which GXMeanColour demands before it samples a
    // texture.
    GXPIXELFORMAT format;
    format.flags = kGXPixelRGB | (alpha != 0 ? kGXPixelAlpha : 0);
    format.bitsPerPixel = bits;
    format.redMask = red;
    format.greenMask = green;
    format.blueMask = blue;
    format.alphaMask = alpha;
    return format;
}

void GXFormat::Set(const GXPIXELFORMAT& format)
{
    bitsPerPixel = format.bitsPerPixel;
    masks[0] = format.redMask;
    masks[1] = format.greenMask;
    masks[2] = format.blueMask;
    // An alpha mask without the alpha flag is dropped, so such a format has alpha width 0 and its
    // pixels convert as opaque.
    masks[3] = (format.flags & kGXPixelAlpha) != 0 ? format.alphaMask : 0;
    depth = (format.flags & kGXPixelDepth) != 0;
    for (int c = 0; c < 4; ++c) {
        uint64_t shift = 0;
        uint64_t width = 0;
        // A zero mask must skip the search below, which would never meet a set bit. Mask 0x7E0
        // gives shift 5 and width 6. The width counts set bits, so the conversions rely on each
        // mask being one unbroken run.
        if (masks[c] != 0) {
            while (((masks[c] >> shift) & 1) == 0)
                ++shift;
            for (uint64_t m = masks[c] >> shift; m != 0; m >>= 1)
                width += m & 1;
        }
        shifts[c] = shift;
        widths[c] = width;
    }
}

void GXFormat::ToBGRA(const unsigned long pixel, unsigned char out[4]) const
{
    for (int c = 0; c < 4; ++c) {
        const uint64_t w = widths[c];
        unsigned long byte;
        if (w == 0) {
            byte = c == 3 ? 255 : 0;
        } else {
            const unsigned long v = (pixel & masks[c]) >> shifts[c];
            if (w < 8) {
                const unsigned long top = (1ul << w) - 1;
                // Adding half of the divisor rounds to nearest, and the full value maps to 255.
                // For 5 bits, v = 16 gives (4080 + 15) / 31 = 132.
                byte = (v * 255 + top / 2) / top;
            } else {
                // Channels of eight bits or more keep their top eight bits; at exactly eight the
                // shift is 0.
                byte = v >> (w - 8);
            }
        }
        out[kBGRAIndex[c]] = static_cast<unsigned char>(byte);
    }
}

unsigned long GXFormat::FromBGRA(const unsigned char in[4]) const
{
    unsigned long pixel = 0;
    for (int c = 0; c < 4; ++c) {
        const uint64_t w = widths[c];
        if (w == 0)
            continue;
        const unsigned long byte = in[kBGRAIndex[c]];
        // The inverse scaling, also rounded to nearest, so narrow channels survive a round trip:
        // byte 132 in 5 bits gives (4092 + 127) / 255 = 16, the value that ToBGRA expanded to 132.
        const unsigned long v = w < 8 ? (byte * ((1ul << w) - 1) + 127) / 255 : byte << (w - 8);
        pixel |= (v << shifts[c]) & masks[c];
    }
    return pixel;
}

bool GXFormat::IsXRGB8888() const
{
    // Alpha is left out of the test, so 32-bit formats with and without an alpha mask both pass.
    return bitsPerPixel == 32 && masks[0] == 0xFF0000 && masks[1] == 0xFF00 && masks[2] == 0xFF;
}

void GXFormat::ToBGRARow(const uint8_t* const pixels, const unsigned long count,
                         uint8_t* const out) const
{
    if (bitsPerPixel == 16 && widths[0] == 4 && widths[1] == 4 && widths[2] == 4 &&
        (widths[3] == 4 || widths[3] == 0)) {
        // A 4-bit channel v becomes (v * 255 + 7) / 15, which is exactly v * 17.
        const unsigned sr = static_cast<unsigned>(shifts[0]);
        const unsigned sg = static_cast<unsigned>(shifts[1]);
        const unsigned sb = static_cast<unsigned>(shifts[2]);
        // Without alpha bits this shift is 0 and goes unused, since the loop then writes 255.
        const unsigned sa = static_cast<unsigned>(shifts[3]);
        const bool alpha = widths[3] == 4;
        for (unsigned long i = 0; i < count; ++i) {
            uint16_t p;
            // memcpy lets the row start at any byte address, where a cast to a 16-bit pointer
            // would need alignment.
            std::memcpy(&p, pixels + i * 2, 2);
            const uint32_t b = ((p >> sb) & 0xF) * 17u;
            const uint32_t g = ((p >> sg) & 0xF) * 17u;
            const uint32_t r = ((p >> sr) & 0xF) * 17u;
            const uint32_t a = alpha ? ((p >> sa) & 0xF) * 17u : 255u;
            // Blue sits in the lowest byte, so on a little-endian machine the stored word reads b,
            // g, r, a in memory, the order ToBGRA writes.
            const uint32_t bgra = b | (g << 8) | (r << 16) | (a << 24);
            std::memcpy(out + i * 4, &bgra, 4);
        }
        return;
    }
    const unsigned long bytes = static_cast<unsigned long>(bitsPerPixel / 8);
    for (unsigned long i = 0; i < count; ++i) {
        unsigned long pixel = 0;
        if (bytes == 2) {
            uint16_t p;
            std::memcpy(&p, pixels + i * 2, 2);
            pixel = p;
        } else {
            uint32_t p;
            std::memcpy(&p, pixels + i * 4, 4);
            pixel = p;
        }
        ToBGRA(pixel, out + i * 4);
    }
}
