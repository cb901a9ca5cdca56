#include "GXFormat.h"

namespace {

// Byte positions of red, green, blue and alpha in a BGRA pixel.
constexpr int kBGRAIndex[4] = {2, 1, 0, 3};

} // namespace

GXPIXELFORMAT GXMakePixelFormat(const uint64_t bits, const uint64_t red, const uint64_t green,
                                const uint64_t blue, const uint64_t alpha)
{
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
    masks[3] = (format.flags & kGXPixelAlpha) != 0 ? format.alphaMask : 0;
    depth = (format.flags & kGXPixelDepth) != 0;
    for (int c = 0; c < 4; ++c) {
        uint64_t shift = 0;
        uint64_t width = 0;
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
                byte = (v * 255 + top / 2) / top;
            } else {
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
        const unsigned long v = w < 8 ? (byte * ((1ul << w) - 1) + 127) / 255 : byte << (w - 8);
        pixel |= (v << shifts[c]) & masks[c];
    }
    return pixel;
}

bool GXFormat::IsXRGB8888() const
{
    return bitsPerPixel == 32 && masks[0] == 0xFF0000 && masks[1] == 0xFF00 && masks[2] == 0xFF;
}
