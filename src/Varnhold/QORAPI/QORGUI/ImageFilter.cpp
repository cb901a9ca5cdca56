/*
 * Works pictures over pixel by pixel for the filter classes. Cropping, trimming and rescaling fill
 * a new picture of the source's format, while tinting and keying write into the picture they are
 * given, so its other holders see the change too. Trimming finds a rectangle and leaves the
 * copying to the crop code, and a chain hands the result of one filter to the next. A format that
 * cannot be handled gives null when cropping and comes back unchanged from scaling, tinting and
 * keying.
 */
#include "ImageFilter.h"

#include "ImageDecoder.h"

#include <algorithm>
#include <cstring>

namespace QORAPI {

SmartPtr<RawImage> MakeRawLike(const RawImage& source, const int width, const int height)
{
    if (source.GetPixelFormat() == kRawPixelFormat32) {
        SmartPtr<RawImage32> image(new RawImage32(width, height));
        image->SetTransparency(source.HasTransparency());
        // The reference count lives in the picture, so this second pointer made from the raw one
        // shares it and the picture outlives the local pointer.
        return SmartPtr<RawImage>(image.get());
    }
    if (source.GetPixelFormat() == kRawPixelFormat8) {
        const auto& from = static_cast<const RawImage8&>(source);
        // Filters copy 8-bit pixels as palette indexes, which keep their colours only together
        // with the source's palette.
        SmartPtr<RawImage8> image(new RawImage8(width, height, from.GetPalette()));
        image->SetTransparentIndex(from.GetTransparentIndex());
        return SmartPtr<RawImage>(image.get());
    }
    // The filters here use the result without a null test, so they sort out other formats before
    // they call.
    return nullptr;
}

namespace {

// Copies width pixels of each of height rows from the source at (x, y) to the target at
// (tx, ty); both rectangles lie inside their pictures and the formats match (32 or 8 bits).
void CopyBlock(const RawImage& source, const int x, const int y, RawImage& target, const int tx,
               const int ty, const int width, const int height)
{
    if (width <= 0 || height <= 0)
        return;
    if (source.GetPixelFormat() == kRawPixelFormat32) {
        // Rows of a 32-bit picture follow each other without padding, so the width is the row
        // step. The 8-bit branch has to step by GetBytesPerRow(), which may differ from the width.
        const uint32_t* from = static_cast<const RawImage32&>(source).Words();
        uint32_t* to = static_cast<RawImage32&>(target).Words();
        for (int i = 0; i < height; ++i)
            std::memcpy(to + static_cast<size_t>(ty + i) * target.GetWidth() + tx,
                        from + static_cast<size_t>(y + i) * source.GetWidth() + x,
                        static_cast<size_t>(width) * 4);
    } else {
        const auto& from = static_cast<const RawImage8&>(source);
        auto& to = static_cast<RawImage8&>(target);
        for (int i = 0; i < height; ++i)
            std::memcpy(to.GetBuffer() + static_cast<size_t>(ty + i) * to.GetBytesPerRow() + tx,
                        from.GetBuffer() + static_cast<size_t>(y + i) * from.GetBytesPerRow() + x,
                        static_cast<size_t>(width));
    }
}

// A 32-bit pixel counts as transparent only when its alpha byte is 0: 0x00FFFFFF is transparent,
// 0x01000000 is not. An 8-bit pixel is compared by index, so another palette entry of the same
// colour counts as visible.
bool IsTransparentPixel(const RawImage& image, const int x, const int y)
{
    if (image.GetPixelFormat() == kRawPixelFormat32)
        return static_cast<const RawImage32&>(image).GetPixel(x, y) < 0x01000000u;
    const auto& image8 = static_cast<const RawImage8&>(image);
    return image8.GetPixel(x, y) == image8.GetTransparentIndex();
}

// Guards the code that treats whatever is not 32-bit as 8-bit; another format would be cast to the
// wrong class there.
bool IsFilterable(const RawImage* source)
{
    return source != nullptr && (source->GetPixelFormat() == kRawPixelFormat32 ||
                                 source->GetPixelFormat() == kRawPixelFormat8);
}

// Keeps the alpha byte and scales the three colour bytes on their own. The clamp stops a bright
// channel from spilling into its neighbour: 128 at 150 percent gives 192, while 200 at 150 percent
// gives 300 and is stored as 255.
uint32_t TintWord(const uint32_t word, const uint32_t red, const uint32_t green,
                  const uint32_t blue)
{
    const auto channel = [](const uint32_t value, const uint32_t percent) {
        return std::min<uint32_t>(percent * value / 100u, 255u);
    };
    return (word & 0xFF000000u) | channel((word >> 16) & 0xFF, red) << 16 |
           channel((word >> 8) & 0xFF, green) << 8 | channel(word & 0xFF, blue);
}

} // namespace

SmartPtr<RawImage> CropImageFilter::Filter(RawImage* const source)
{
    if (!IsFilterable(source))
        return nullptr;
    // Rectangles come from layout files: what lies outside the source is cut off.
    const int64_t left = std::max<int64_t>(mX, 0);
    const int64_t top = std::max<int64_t>(mY, 0);
    // The sum is taken in 64 bits, so a large offset plus a large width cannot wrap. With mX = -5,
    // mWidth = 20 and a source 10 wide, left is 0 and right is min(15, 10) = 10.
    const int64_t right = std::min<int64_t>(int64_t{mX} + mWidth, source->GetWidth());
    const int64_t bottom = std::min<int64_t>(int64_t{mY} + mHeight, source->GetHeight());
    // Also catches a negative width or height and a rectangle wholly beside the source, so the
    // sizes below are at least 1.
    if (right <= left || bottom <= top)
        return nullptr;
    const int width = static_cast<int>(right - left);
    const int height = static_cast<int>(bottom - top);
    SmartPtr<RawImage> image = MakeRawLike(*source, width, height);
    CopyBlock(*source, static_cast<int>(left), static_cast<int>(top), *image, 0, 0, width, height);
    return image;
}

// Narrows the rectangle in two passes, first the rows and then the columns within them, and stores
// it in the inherited fields, where the caller can read how far the picture was cut. For visible
// pixels at (2, 1) and (5, 3) it ends as x 2, y 1, width 4, height 3.
SmartPtr<RawImage> TrimImageFilter::Filter(RawImage* const source)
{
    if (source == nullptr)
        return nullptr;
    // Set to the whole picture first, so the early returns below leave a rectangle of this source
    // and not one from an earlier call.
    mX = 0;
    mY = 0;
    mWidth = source->GetWidth();
    mHeight = source->GetHeight();
    if (!source->HasTransparency())
        return SmartPtr<RawImage>(source);
    if (!IsFilterable(source))
        return nullptr;
    const int w = source->GetWidth();
    const int h = source->GetHeight();
    int top = -1;
    int bottom = -1;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // One visible pixel settles the row, hence the break. The first such row fixes top,
            // and bottom moves down with each later one.
            if (!IsTransparentPixel(*source, x, y)) {
                if (top < 0)
                    top = y;
                bottom = y;
                break;
            }
        }
    }
    // No visible pixel at all: the stored rectangle stays the whole picture although the result is
    // null.
    if (top < 0)
        return nullptr;
    // Starting values outside the picture, so the first visible pixel replaces both. Rows top to
    // bottom hold at least one.
    int left = w;
    int right = -1;
    for (int y = top; y <= bottom; ++y) {
        for (int x = 0; x < w; ++x) {
            if (!IsTransparentPixel(*source, x, y)) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    }
    mX = left;
    mY = top;
    mWidth = right - left + 1;
    mHeight = bottom - top + 1;
    // Called by its class name, since a virtual call would come back to this method and never end.
    return CropImageFilter::Filter(source);
}

void ScaleImageFilter::SetAbsSize(const int width, const int height)
{
    mWidth = width;
    mHeight = height;
    mPercentMode = false;
}

void ScaleImageFilter::SetPercentSize(const int widthPercent, const int heightPercent)
{
    mWidthPercent = widthPercent;
    mHeightPercent = heightPercent;
    mPercentMode = true;
}

// Filter() relies on this to fill mWidth and mHeight, also in absolute mode, where the values
// given are clamped in place. In percent mode they are worked out anew for each picture, so one
// filter can serve pictures of different sizes.
bool ScaleImageFilter::CheckSize(Image* const image)
{
    if (image == nullptr)
        return false;
    if (mPercentMode) {
        // Multiplied in 64 bits before the division, which drops the fraction: 50 percent of 25 is
        // 12.
        mWidth = static_cast<int32_t>(int64_t{mWidthPercent} * image->GetWidth() / 100);
        mHeight = static_cast<int32_t>(int64_t{mHeightPercent} * image->GetHeight() / 100);
    }
    mWidth = std::clamp(mWidth, 1, kImageMaxSize);
    mHeight = std::clamp(mHeight, 1, kImageMaxSize);
    return mWidth == image->GetWidth() && mHeight == image->GetHeight();
}

SmartPtr<RawImage> ScaleImageFilter::Filter(RawImage* const source)
{
    if (source == nullptr)
        return nullptr;
    // An unchanged size returns the source itself and not a copy, so a later in-place filter
    // writes into the source.
    if (CheckSize(source))
        return SmartPtr<RawImage>(source);
    const int sw = source->GetWidth();
    const int sh = source->GetHeight();
    const int tw = mWidth;
    const int th = mHeight;
    // Sizes come from layout files: a picture past the decoders' pixel cap is not made.
    if (!DecodedSizeAllowed(tw, th))
        return SmartPtr<RawImage>(source);
    switch (source->GetPixelFormat()) {
    case kRawPixelFormat32:
    case kRawPixelFormat8: {
        SmartPtr<RawImage> image = MakeRawLike(*source, tw, th);
        if (sw == 0 || sh == 0) {
            // Nothing to sample: transparent black rather than whatever memory held.
            std::memset(image->GetBuffer(), 0, image->GetBufferSize());
            return image;
        }
        // One stepper picks the source row for each target row. Going from 2 rows to 4 it gives 0,
        // 0, 1, 1, and from 3 to 2 it gives 0, 1.
        SampleStepper rows(sh, th);
        for (int i = 0; i < th; ++i) {
            const int sy = rows.Next();
            // Made anew for each row, because a stepper only moves forward and each row has to
            // start at column 0.
            SampleStepper columns(sw, tw);
            if (source->GetPixelFormat() == kRawPixelFormat32) {
                const uint32_t* from =
                    static_cast<RawImage32*>(source)->Words() + static_cast<size_t>(sy) * sw;
                uint32_t* to =
                    static_cast<RawImage32*>(image.get())->Words() + static_cast<size_t>(i) * tw;
                for (int j = 0; j < tw; ++j)
                    to[j] = from[columns.Next()];
            } else {
                auto* from8 = static_cast<RawImage8*>(source);
                auto* to8 = static_cast<RawImage8*>(image.get());
                const uint8_t* from =
                    from8->GetBuffer() + static_cast<size_t>(sy) * from8->GetBytesPerRow();
                uint8_t* to = to8->GetBuffer() + static_cast<size_t>(i) * to8->GetBytesPerRow();
                for (int j = 0; j < tw; ++j)
                    to[j] = from[columns.Next()];
            }
        }
        return image;
    }
    case kRawPixelFormat1: {
        auto* from = static_cast<RawImage1*>(source);
        // One-bit pixels are moved through GetBit() and SetBit(), since several share a byte.
        SmartPtr<RawImage1> image(new RawImage1(tw, th));
        if (sw == 0 || sh == 0) {
            std::memset(image->GetBuffer(), 0, image->GetBufferSize());
            return SmartPtr<RawImage>(image.get());
        }
        SampleStepper rows(sh, th);
        for (int i = 0; i < th; ++i) {
            const int sy = rows.Next();
            SampleStepper columns(sw, tw);
            for (int j = 0; j < tw; ++j)
                image->SetBit(j, i, from->GetBit(columns.Next(), sy));
        }
        return SmartPtr<RawImage>(image.get());
    }
    }
    return SmartPtr<RawImage>(source);
}

// Changes the picture given, so running it twice tints twice: 50 percent applied two times leaves
// about a quarter.
SmartPtr<RawImage> TintImageFilter::Filter(RawImage* const source)
{
    if (source == nullptr)
        return nullptr;
    const auto red = static_cast<uint32_t>(mRed);
    const auto green = static_cast<uint32_t>(mGreen);
    const auto blue = static_cast<uint32_t>(mBlue);
    if (source->GetPixelFormat() == kRawPixelFormat32) {
        auto* image = static_cast<RawImage32*>(source);
        uint32_t* words = image->Words();
        const size_t count = static_cast<size_t>(image->GetWidth()) * image->GetHeight();
        for (size_t i = 0; i < count; ++i)
            words[i] = TintWord(words[i], red, green, blue);
    } else if (source->GetPixelFormat() == kRawPixelFormat8) {
        auto* image = static_cast<RawImage8*>(source);
        if (image->GetPalette() != nullptr) {
            // Other pictures sharing the palette keep their colours.
            SmartPtr<Palette> tinted = image->GetPalette()->Duplicate();
            uint32_t* colours = tinted->GetColors();
            // The top byte of each palette entry is cleared before tinting, and TintWord() then
            // keeps it at 0.
            for (int i = 0; i < tinted->GetCount(); ++i)
                colours[i] = TintWord(colours[i] & 0x00FFFFFFu, red, green, blue);
            image->SetPalette(tinted.get());
        }
    }
    return SmartPtr<RawImage>(source);
}

// The key passed here is a placeholder; Filter() takes the colour from the corner of each picture
// it is given, so one filter suits pictures with different backgrounds.
SmartPtr<TransparentImageFilter> TransparentImageFilter::FromCorner(const int corner)
{
    SmartPtr<TransparentImageFilter> filter(new TransparentImageFilter(0));
    filter->mCorner = corner;
    filter->mUseCorner = true;
    return filter;
}

SmartPtr<RawImage> TransparentImageFilter::Filter(RawImage* const source)
{
    if (source == nullptr)
        return nullptr;
    const RawPixelFormat format = source->GetPixelFormat();
    if (format != kRawPixelFormat32 && format != kRawPixelFormat8)
        return SmartPtr<RawImage>(source);
    uint32_t key = static_cast<uint32_t>(mKey);
    if (mUseCorner) {
        const int w = source->GetWidth();
        const int h = source->GetHeight();
        // An empty picture has no corner pixel to read.
        if (w == 0 || h == 0)
            return SmartPtr<RawImage>(source);
        int x = 0;
        int y = 0;
        // Corners 1 and 3 are on the right, 2 and 3 at the bottom; another number falls back to
        // the top left.
        if (mCorner == 1 || mCorner == 3)
            x = w - 1;
        if (mCorner == 2 || mCorner == 3)
            y = h - 1;
        if (format == kRawPixelFormat8) {
            auto* image = static_cast<RawImage8*>(source);
            // The corner's index is used as it is, with no palette search, so this works without a
            // palette too.
            image->SetTransparentIndex(image->GetPixel(x, y));
            return SmartPtr<RawImage>(source);
        }
        // Read before the loop below, which overwrites the corner pixel itself.
        key = static_cast<RawImage32*>(source)->GetPixel(x, y);
    }
    if (format == kRawPixelFormat32) {
        auto* image = static_cast<RawImage32*>(source);
        image->SetTransparency(true);
        uint32_t* words = image->Words();
        const size_t count = static_cast<size_t>(image->GetWidth()) * image->GetHeight();
        // The whole word has to match, alpha byte included. Other pixels are made opaque, because
        // with the transparency flag set a leftover alpha of 0 would make them vanish.
        for (size_t i = 0; i < count; ++i)
            words[i] = words[i] == key ? 0u : (words[i] | 0xFF000000u);
    } else {
        auto* image = static_cast<RawImage8*>(source);
        const Palette* palette = image->GetPalette();
        for (int i = 0; palette != nullptr && i < palette->GetCount(); ++i) {
            // The first entry of that colour becomes the transparent index; without a match the
            // index stays as it was.
            if (palette->GetColors()[i] == key) {
                image->SetTransparentIndex(i);
                break;
            }
        }
    }
    return SmartPtr<RawImage>(source);
}

SmartPtr<RawImage> MultiImageFilter::Filter(RawImage* const source)
{
    // Holds a reference to the current picture while a filter works on it. An empty chain returns
    // the source.
    SmartPtr<RawImage> result(source);
    for (const SmartPtr<ImageFilter>& filter : mFilters) {
        if (result == nullptr)
            break;
        result = filter->Filter(result.get());
    }
    return result;
}

} // namespace QORAPI
