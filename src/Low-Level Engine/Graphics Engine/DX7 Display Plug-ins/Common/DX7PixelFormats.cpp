/*
 * Builds the table that turns an engine format index into a bit count and channel masks at compile
 * time, and searches it the other way round. The position of an entry is its engine index, so
 * inserting or reordering rows changes what every stored index means.
 */
#include "DX7PixelFormats.h"

#include "GEVideoMode.h"

namespace {

constexpr GXPIXELFORMAT Format(const uint64_t flags, const uint64_t code, const uint64_t bits,
                               const uint64_t red, const uint64_t green, const uint64_t blue,
                               const uint64_t alpha)
{
    // Arguments are stored as given, with no check that the masks fit the bit count.
    GXPIXELFORMAT format;
    format.flags = flags;
    format.fourCC = code;
    format.bitsPerPixel = bits;
    format.redMask = red;
    format.greenMask = green;
    format.blueMask = blue;
    format.alphaMask = alpha;
    return format;
}

// "DXT1" as a four-character code, the first character in the lowest byte.
constexpr uint64_t kDXT1 = 0x31545844;

} // namespace

// The flags follow the row: 0x41 with an alpha mask, 0x40 without one, 0x4 with a character code
// and 0x400 for depth.
const GXPIXELFORMAT gPixelFormats[kDX7PixelFormatCount] = {
    Format(0x41, 0, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000),
    Format(0x40, 0, 32, 0xFF0000, 0xFF00, 0xFF, 0),
    Format(0x41, 0, 16, 0xF00, 0xF0, 0xF, 0xF000),
    Format(0x41, 0, 16, 0x7C00, 0x3E0, 0x1F, 0x8000),
    Format(0x41, 0, 16, 0xF800, 0x7C0, 0x3E, 0x1),
    Format(0x40, 0, 16, 0x7C00, 0x3E0, 0x1F, 0),
    Format(0x40, 0, 16, 0xF800, 0x7C0, 0x3E, 0),
    Format(0x40, 0, 16, 0xF800, 0x7E0, 0x1F, 0),
    Format(0x4, kDXT1, 0, 0, 0, 0, 0),
    Format(0x400, 0, 32, 0, 0xFFFFFFFF, 0, 0),
    Format(0x400, 0, 24, 0, 0xFFFFFF, 0, 0),
    Format(0x400, 0, 16, 0, 0xFFFF, 0, 0),
};

// Flags and character code are not compared. For example, 16 bits with masks 0x7C00, 0x3E0, 0x1F
// and alpha 0x8000 give 3, while the same masks with alpha 0 give 5.
unsigned long DX7FindPixelFormat(const GXPIXELFORMAT& format)
{
    for (unsigned long index = 0; index < kDX7PixelFormatCount; ++index) {
        const GXPIXELFORMAT& entry = gPixelFormats[index];
        if (entry.bitsPerPixel == format.bitsPerPixel && entry.redMask == format.redMask &&
            entry.greenMask == format.greenMask && entry.blueMask == format.blueMask &&
            entry.alphaMask == format.alphaMask)
            return index;
    }
    return kGEPixelFormatUnlisted;
}
