// The bilinear copy between surfaces: each destination pixel samples the source at the position
// of its centre, blending the four nearest source pixels; positions beyond the source's edge
// pixels repeat those edges.
#include <cmath>
#include <cstdint>
#include <cstring>

#include "DX7Surface.h"
#include "GEPixelFormat.h"

namespace {

// Returns the raw pixel bits, four bytes when wide and two otherwise. Copying through memcpy
// avoids any alignment demand on the row address.
unsigned long ReadPixel(const uint8_t* const row, const long x, const bool wide)
{
    if (wide) {
        uint32_t value;
        std::memcpy(&value, row + x * 4, 4);
        return value;
    }
    uint16_t value;
    std::memcpy(&value, row + x * 2, 2);
    return value;
}

// The narrow form stores only the low 16 bits, so the pixel must already be packed for a 16-bit
// format.
void WritePixel(uint8_t* const row, const long x, const bool wide, const unsigned long pixel)
{
    if (wide) {
        const uint32_t value = static_cast<uint32_t>(pixel);
        std::memcpy(row + x * 4, &value, 4);
    } else {
        const uint16_t value = static_cast<uint16_t>(pixel);
        std::memcpy(row + x * 2, &value, 2);
    }
}

// The source column (or row) of a destination one: the first pixel, the second (the same at the
// far edge) and the weight of the second.
struct Tap
{
    long first;
    long second;
    float weight;
};

// Maps the centre of a destination pixel into source space, where the final 0.5 makes whole
// numbers fall on source pixel centres. Stretching source 0..2 over destination 0..4, index 1
// gives (2/4 - 1/8) * 2 - 0.5 = 0.25: pixels 0 and 1, with weight 0.25 on the second. The
// destination span must not be empty, as it is the divisor.
Tap SourceTap(const long index, const long destStart, const long destEnd, const long sourceStart,
              const long sourceEnd)
{
    const float w = static_cast<float>(destEnd - destStart);
    const float position = (static_cast<float>(index - destStart + 1) / w - 1.0f / (2.0f * w)) *
                               static_cast<float>(sourceEnd - sourceStart) +
                           static_cast<float>(sourceStart) - 0.5f;
    Tap tap;
    // Rounding down rather than towards zero keeps the weight within 0 to 1 for negative positions
    // too.
    tap.first = static_cast<long>(std::floor(position));
    tap.weight = position - static_cast<float>(tap.first);
    // Index 0 of the same example lands at -0.25, which floors to -1 with weight 0.75; it is held
    // to pixel 0 with weight 0.
    if (tap.first < sourceStart) {
        tap.first = sourceStart;
        tap.weight = 0.0f;
    }
    tap.second = tap.first + 1;
    // Both taps become the last pixel, so the weight left over has no effect: index 3 lands at
    // 1.25 and blends pixel 1 with itself. This also covers a source one pixel wide.
    if (tap.first >= sourceEnd - 1) {
        tap.first = sourceEnd - 1;
        tap.second = tap.first;
    }
    return tap;
}

// Blends one channel across the upper pair, then the lower pair, then between the two. With 0 and
// 200 above, 100 and 100 below, fu 0.25 and fv 0.5, top is 50, bottom is 100 and the result is 75.
unsigned long Channel(unsigned long (*const unpack)(unsigned long, unsigned long),
                      const unsigned long format, const unsigned long p00, const unsigned long p10,
                      const unsigned long p01, const unsigned long p11, const float fu,
                      const float fv)
{
    const float top = static_cast<float>(unpack(format, p00)) * (1.0f - fu) +
                      static_cast<float>(unpack(format, p10)) * fu;
    const float bottom = static_cast<float>(unpack(format, p01)) * (1.0f - fu) +
                         static_cast<float>(unpack(format, p11)) * fu;
    return static_cast<unsigned long>(std::lround(top * (1.0f - fv) + bottom * fv));
}

} // namespace

ESResult DX7CopyWithFilter(GESurface& source, GESurface& destination, const GERectangle& from,
                           const GERectangle& to)
{
    ESResult result = source.Lock();
    if (result != keseOK)
        return result;
    result = destination.Lock();
    if (result != keseOK) {
        // The source is already locked here, so it has to be released before the destination's
        // error is returned.
        source.Unlock();
        return result;
    }
    const long sl = static_cast<long>(from.left);
    const long st = static_cast<long>(from.top);
    const long sr = static_cast<long>(from.right);
    const long sb = static_cast<long>(from.bottom);
    const long dl = static_cast<long>(to.left);
    const long dt = static_cast<long>(to.top);
    const long dr = static_cast<long>(to.right);
    const long db = static_cast<long>(to.bottom);
    // Any depth other than 32 is handled as two bytes per pixel.
    const bool sourceWide = source.GetPixelDepth() == 32;
    const bool destWide = destination.GetPixelDepth() == 32;
    const unsigned long sourceFormat = source.GetPixelFormat();
    const unsigned long destFormat = destination.GetPixelFormat();
    const uint8_t* const sourceBase = static_cast<const uint8_t*>(source.GetMemoryAddress());
    uint8_t* const destBase = static_cast<uint8_t*>(destination.GetMemoryAddress());
    const unsigned long sourcePitch = source.GetBytesPerRow();
    const unsigned long destPitch = destination.GetBytesPerRow();
    // An empty source rectangle has no edge pixel to repeat, so nothing is written; the surfaces
    // are still unlocked and the call returns keseOK. An empty destination simply runs no loop,
    // which also keeps SourceTap from dividing by zero.
    if (sr > sl && sb > st && sourceBase != nullptr && destBase != nullptr) {
        for (long y = dt; y < db; ++y) {
            // The vertical tap is the same for the whole row, so it is worked out once, outside
            // the column loop.
            const Tap row = SourceTap(y, dt, db, st, sb);
            const uint8_t* const upper = sourceBase + row.first * sourcePitch;
            const uint8_t* const lower = sourceBase + row.second * sourcePitch;
            uint8_t* const out = destBase + y * destPitch;
            for (long x = dl; x < dr; ++x) {
                const Tap column = SourceTap(x, dl, dr, sl, sr);
                const unsigned long p00 = ReadPixel(upper, column.first, sourceWide);
                const unsigned long p10 = ReadPixel(upper, column.second, sourceWide);
                const unsigned long p01 = ReadPixel(lower, column.first, sourceWide);
                const unsigned long p11 = ReadPixel(lower, column.second, sourceWide);
                const float fu = column.weight;
                const float fv = row.weight;
                // Channels are unpacked and blended one at a time because blending whole packed
                // pixels would carry bits from one channel into the next. Unpacking by the source
                // format and packing by the destination's also lets the two formats differ.
                const unsigned long red =
                    Channel(GEUnpackRed, sourceFormat, p00, p10, p01, p11, fu, fv);
                const unsigned long green =
                    Channel(GEUnpackGreen, sourceFormat, p00, p10, p01, p11, fu, fv);
                const unsigned long blue =
                    Channel(GEUnpackBlue, sourceFormat, p00, p10, p01, p11, fu, fv);
                const unsigned long alpha =
                    Channel(GEUnpackAlpha, sourceFormat, p00, p10, p01, p11, fu, fv);
                WritePixel(out, x, destWide, GEPackColor(destFormat, red, green, blue, alpha));
            }
        }
    }
    destination.Unlock();
    source.Unlock();
    return keseOK;
}
