// Filters turn a raw picture into another: cropped, trimmed to its opaque part, rescaled, tinted,
// keyed transparent, or a chain of those. Some return a new picture, others change the one they
// are given and return it again; new pictures keep the source's kind of transparency.
#pragma once

#include "Image.h"

#include <cstdint>
#include <list>

namespace QORAPI {

class ImageFilter : public RefCount
{
public:
    // Null in, null out.
    virtual SmartPtr<RawImage> Filter(RawImage* source) = 0;
};

// An empty 32- or 8-bit picture of that size that takes over the source's transparency (the
// flag, or the palette and transparent index); null for another format.
SmartPtr<RawImage> MakeRawLike(const RawImage& source, int width, int height);

// A new 32- or 8-bit picture of the rectangle, clamped to the source; null when nothing of it is
// left or for another format.
class CropImageFilter : public ImageFilter
{
public:
    CropImageFilter(int x, int y, int width, int height)
        : mX(x), mY(y), mWidth(width), mHeight(height)
    {}

    SmartPtr<RawImage> Filter(RawImage* source) override;

    int32_t mX;
    int32_t mY;
    int32_t mWidth;
    int32_t mHeight;
};

// The crop to the smallest rectangle holding every pixel that is not transparent; the source
// itself without transparency; null when everything is transparent. Keeps the rectangle.
class TrimImageFilter : public CropImageFilter
{
public:
    TrimImageFilter() : CropImageFilter(0, 0, 0, 0) {}

    SmartPtr<RawImage> Filter(RawImage* source) override;
};

// Nearest-neighbour rescaling to a size or to percentages of the source's size; a size below 1
// becomes 1. The source itself when the size does not change or when the new size would be past
// the decoders' pixel cap.
class ScaleImageFilter : public ImageFilter
{
public:
    ScaleImageFilter() = default;

    void SetAbsSize(int width, int height);
    void SetPercentSize(int widthPercent, int heightPercent);
    // Computes and stores the target size for the picture; true when it is the picture's own.
    bool CheckSize(Image* image);
    SmartPtr<RawImage> Filter(RawImage* source) override;

    int32_t mWidth = 0;
    int32_t mHeight = 0;
    int32_t mWidthPercent = 100;
    int32_t mHeightPercent = 100;
    bool mPercentMode = false;
};

// Scales each colour channel by its percentage, clamped at 255, in place (an 8-bit picture gets a
// tinted copy of its palette).
class TintImageFilter : public ImageFilter
{
public:
    TintImageFilter(int redPercent, int greenPercent, int bluePercent)
        : mRed(redPercent), mGreen(greenPercent), mBlue(bluePercent)
    {}

    SmartPtr<RawImage> Filter(RawImage* source) override;

    int32_t mRed;
    int32_t mGreen;
    int32_t mBlue;
};

// Makes one colour transparent in place: a given key word, or the colour of a corner (0 top-left,
// 1 top-right, 2 bottom-left, 3 bottom-right).
class TransparentImageFilter : public ImageFilter
{
public:
    explicit TransparentImageFilter(uint32_t key) : mKey(static_cast<int32_t>(key)) {}
    static SmartPtr<TransparentImageFilter> FromCorner(int corner);

    SmartPtr<RawImage> Filter(RawImage* source) override;

    int32_t mKey;
    int32_t mCorner = 0;
    bool mUseCorner = false;
};

// Applies its filters in the order added; stops with null when one gives null.
class MultiImageFilter : public ImageFilter
{
public:
    void Add(ImageFilter* filter) { mFilters.emplace_back(filter); }
    SmartPtr<RawImage> Filter(RawImage* source) override;

    std::list<SmartPtr<ImageFilter>> mFilters;
};

// Walks the source positions of a nearest-neighbour sampling from `from` to `to` steps with an
// error term: Next() gives floor(i * from / to) for i = 0, 1, 2, ...
class SampleStepper
{
public:
    SampleStepper(int from, int to) : mFrom(from), mTo(to > 0 ? to : 1) {}
    int Next()
    {
        const int at = mPos;
        mError += mFrom;
        mPos += mError / mTo;
        mError %= mTo;
        return at;
    }

private:
    int mFrom;
    int mTo;
    int mPos = 0;
    int mError = 0;
};

} // namespace QORAPI
