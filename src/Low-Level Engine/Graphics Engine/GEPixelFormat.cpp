// The pixel-format table: per format and channel the number of low bits an 8-bit channel loses
// and the channel's bit position in the pixel.
#include "GEPixelFormat.h"

#include <cmath>
#include <cstdint>

namespace {

struct Channel
{
    uint64_t mLoss;
    uint64_t mShift;
};

// Red, green, blue, alpha. A loss of 8 drops the channel entirely (formats without alpha).
constexpr Channel sPixelFormats[kgePixelFormatCount][4] = {
    {{0, 16}, {0, 8}, {0, 0}, {0, 24}}, // 32-bit ARGB 8888
    {{0, 16}, {0, 8}, {0, 0}, {8, 0}},  // 32-bit XRGB 8888
    {{4, 8}, {4, 4}, {4, 0}, {4, 12}},  // 16-bit ARGB 4444
    {{3, 10}, {3, 5}, {3, 0}, {7, 15}}, // 16-bit ARGB 1555
    {{3, 11}, {3, 6}, {3, 1}, {7, 0}},  // 16-bit RGBA 5551, alpha in bit 0
    {{3, 10}, {3, 5}, {3, 0}, {8, 0}},  // 16-bit XRGB 1555
    {{3, 11}, {3, 6}, {3, 1}, {8, 0}},  // 16-bit RGBX 5551
    {{3, 11}, {2, 5}, {3, 0}, {8, 0}},  // 16-bit RGB 565
};

unsigned long ToByte(float value)
{
    const float scaled = std::nearbyint(value * 255.0f);
    if (!(scaled > 0.0f))
        return 0;
    return scaled >= 255.0f ? 255 : static_cast<unsigned long>(scaled);
}

unsigned long Pack(const Channel& channel, unsigned long value)
{
    return ((value & 0xFFu) >> channel.mLoss) << channel.mShift;
}

unsigned long Unpack(unsigned long format, unsigned long pixel, int channel)
{
    if (format >= kgePixelFormatCount)
        return 0;
    const Channel& c = sPixelFormats[format][channel];
    if (c.mLoss >= 8)
        return 0;
    return ((pixel >> c.mShift) << c.mLoss) & 0xFFu;
}

} // namespace

unsigned long GEPackColor(unsigned long format, const GEColor& colour, float alpha)
{
    return GEPackColor(format, ToByte(colour.red), ToByte(colour.green), ToByte(colour.blue),
                       ToByte(alpha));
}

unsigned long GEPackColor(unsigned long format, unsigned long red, unsigned long green,
                          unsigned long blue, unsigned long alpha)
{
    if (format >= kgePixelFormatCount)
        return 0;
    const Channel* const c = sPixelFormats[format];
    unsigned long pixel = Pack(c[0], red) | Pack(c[1], green) | Pack(c[2], blue);
    if (c[3].mLoss < 8)
        pixel |= Pack(c[3], alpha);
    return pixel;
}

unsigned long GEUnpackRed(unsigned long format, unsigned long pixel)
{
    return Unpack(format, pixel, 0);
}

unsigned long GEUnpackGreen(unsigned long format, unsigned long pixel)
{
    return Unpack(format, pixel, 1);
}

unsigned long GEUnpackBlue(unsigned long format, unsigned long pixel)
{
    return Unpack(format, pixel, 2);
}

unsigned long GEUnpackAlpha(unsigned long format, unsigned long pixel)
{
    return Unpack(format, pixel, 3);
}
