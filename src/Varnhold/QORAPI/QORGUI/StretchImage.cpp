/*
 * Builds a resized picture from a source and four border widths, and paints it whole or as a
 * frame. Filter trims the borders to the source, allocates the target and hands both to Build,
 * which fills centre, edges and corners with pixels of the format's size. StretchImage keeps the
 * source and the last native picture; SetSize marks that picture stale, and GetNative or Paint
 * rebuilds it through CalcImage. StretchCenterImage resamples nothing itself and draws one image
 * centred over another.
 */
#include "StretchImage.h"

#include "ImageDecoder.h"

#include <algorithm>
#include <cstring>

namespace QORAPI {

namespace {

// Rows of a 32- or 8-bit raw picture as pixel pointers.
template <typename T>
struct Rows
{
    // The stride counts pixels. A 32-bit row is taken as exactly its width, while an 8-bit row
    // goes by its byte count, which equals pixels for a one-byte T. T must match the picture's
    // format.
    explicit Rows(RawImage& image)
        : mBase(reinterpret_cast<T*>(image.GetBuffer())),
          mStride(image.GetPixelFormat() == kRawPixelFormat32
                      ? static_cast<size_t>(image.GetWidth())
                      : static_cast<size_t>(static_cast<RawImage8&>(image).GetBytesPerRow()))
    {}
    T* operator[](const int y) const { return mBase + static_cast<size_t>(y) * mStride; }

    T* mBase;
    size_t mStride;
};

// n source pixels sampled nearest-neighbour into count target pixels.
template <typename T>
void StretchSpan(const T* from, const int n, T* to, const int count)
{
    SampleStepper columns(n, count);
    for (int i = 0; i < count; ++i)
        to[i] = from[columns.Next()];
}

// n source pixels repeated over count target pixels, the last copy cut short.
template <typename T>
void TileSpan(const T* from, const int n, T* to, const int count)
{
    // With n 4 and count 10 the copies are 4, 4 and 2 pixels long. n must be at least 1, or x
    // would never advance; Build tests the centre's width before coming here.
    for (int x = 0; x < count; x += n)
        std::memcpy(to + x, from, static_cast<size_t>(std::min(n, count - x)) * sizeof(T));
}

// Expects borders already cut to the source and a T that fits the format of both pictures.
template <typename T>
void Build(const StretchImageFilter& f, RawImage& source, RawImage& target, const int left,
           const int top, const int right, const int bottom)
{
    const Rows<T> src(source);
    const Rows<T> dst(target);
    const int sw = source.GetWidth();
    const int sh = source.GetHeight();
    const int W = target.GetWidth();
    const int H = target.GetHeight();
    // A source 10 wide with borders 3 and 3 has a centre of 4; in a target 20 wide that centre has
    // to cover 14. A centre can be 0 wide or high when the borders take everything, hence the
    // tests before each piece.
    const int scw = sw - left - right;
    const int sch = sh - top - bottom;
    const int dcw = W - left - right;
    const int dch = H - top - bottom;
    const size_t px = sizeof(T);

    if (!f.mSkipCenter && scw >= 1 && sch >= 1 && dcw >= 1 && dch >= 1) {
        if (f.mTileHorizontally && f.mTileVertically) {
            // Rows wrap with r % sch: from a centre 4 rows high, target row 9 takes row 1.
            for (int r = 0; r < dch; ++r)
                TileSpan(src[top + r % sch] + left, scw, dst[top + r] + left, dcw);
        } else if (f.mTileVertically) {
            // A band of at most the source centre's height, stretched across, then repeated down.
            const int n = std::min(dch, sch);
            // With sch 8 and dch 20 the band is 8 rows, then rows 8 to 15 repeat it and rows 16 to
            // 19 repeat its first 4. With dch below sch the band already fills the target centre
            // and the copy loop does not run.
            SampleStepper rows(sch, n);
            for (int r = 0; r < n; ++r)
                StretchSpan(src[top + rows.Next()] + left, scw, dst[top + r] + left, dcw);
            for (int r = n; r < dch; ++r)
                std::memcpy(dst[top + r] + left, dst[top + r % sch] + left,
                            static_cast<size_t>(dcw) * px);
        } else if (f.mTileHorizontally) {
            // The same idea sideways: the first n pixels are stretched from the source, then
            // repeated from the target row itself. The repeat loop runs only when n equals scw, so
            // the piece it copies is complete and does not overlap its destination.
            const int n = std::min(dcw, scw);
            SampleStepper rows(sch, dch);
            for (int r = 0; r < dch; ++r) {
                T* const to = dst[top + r] + left;
                StretchSpan(src[top + rows.Next()] + left, scw, to, n);
                for (int x = n; x < dcw; x += scw)
                    std::memcpy(to + x, to, static_cast<size_t>(std::min(scw, dcw - x)) * px);
            }
        } else {
            SampleStepper rows(sch, dch);
            for (int r = 0; r < dch; ++r)
                StretchSpan(src[top + rows.Next()] + left, scw, dst[top + r] + left, dcw);
        }
    }

    // The left and right edges run down the centre's rows.
    if (sch > 0 && dch > 0 && (left > 0 || right > 0)) {
        SampleStepper rows(sch, dch);
        for (int r = 0; r < dch; ++r) {
            // Next moves the stepper on, so it is called once per row; its answer is dropped when
            // the rows are tiled.
            const int stretched = rows.Next();
            const int sy = top + (f.mTileVertically ? r % sch : stretched);
            if (left > 0)
                std::memcpy(dst[top + r], src[sy], static_cast<size_t>(left) * px);
            if (right > 0)
                std::memcpy(dst[top + r] + (W - right), src[sy] + (sw - right),
                            static_cast<size_t>(right) * px);
        }
    }
    // The top and bottom edges run across the centre's columns.
    if (scw > 0 && dcw > 0) {
        const auto edge = [&](const int sy, const int ty) {
            if (f.mTileHorizontally)
                TileSpan(src[sy] + left, scw, dst[ty] + left, dcw);
            else
                StretchSpan(src[sy] + left, scw, dst[ty] + left, dcw);
        };
        for (int r = 0; r < top; ++r)
            edge(r, r);
        // Bottom rows count back from the lower edge: with sh 10, H 30 and bottom 2, source rows 8
        // and 9 go to rows 28 and 29.
        for (int r = 0; r < bottom; ++r)
            edge(sh - bottom + r, H - bottom + r);
    }
    // Corners, unchanged.
    for (int r = 0; r < top; ++r) {
        std::memcpy(dst[r], src[r], static_cast<size_t>(left) * px);
        std::memcpy(dst[r] + (W - right), src[r] + (sw - right), static_cast<size_t>(right) * px);
    }
    for (int r = 0; r < bottom; ++r) {
        std::memcpy(dst[H - bottom + r], src[sh - bottom + r], static_cast<size_t>(left) * px);
        std::memcpy(dst[H - bottom + r] + (W - right), src[sh - bottom + r] + (sw - right),
                    static_cast<size_t>(right) * px);
    }
}

} // namespace

SmartPtr<RawImage> StretchImageFilter::Filter(RawImage* const source)
{
    if (source == nullptr)
        return nullptr;
    const RawPixelFormat format = source->GetPixelFormat();
    if (format != kRawPixelFormat32 && format != kRawPixelFormat8)
        return nullptr;
    // Border widths come from layout files: the pieces never reach outside the source.
    const int sw = source->GetWidth();
    const int sh = source->GetHeight();
    // Left and top are cut first and the opposite side gets what remains: on a source 10 wide,
    // borders of 8 and 5 become 8 and 2. Negative widths become 0.
    const int left = std::clamp(mLeft, 0, sw);
    const int right = std::clamp(mRight, 0, sw - left);
    const int top = std::clamp(mTop, 0, sh);
    const int bottom = std::clamp(mBottom, 0, sh - top);
    // A requested width of 4 with borders 6 and 6 becomes 12, so the picture can come out larger
    // than asked for.
    const int width = std::clamp(std::max(mWidth, left + right), 0, kImageMaxSize);
    const int height = std::clamp(std::max(mHeight, top + bottom), 0, kImageMaxSize);
    if (!DecodedSizeAllowed(width, height))
        return nullptr;
    SmartPtr<RawImage> image = MakeRawLike(*source, width, height);
    // An unfilled centre reads as transparent black rather than as whatever memory held.
    if (mSkipCenter || sw - left - right < 1 || sh - top - bottom < 1)
        std::memset(image->GetBuffer(), 0, image->GetBufferSize());
    if (format == kRawPixelFormat32)
        Build<uint32_t>(*this, *source, *image, left, top, right, bottom);
    else
        Build<uint8_t>(*this, *source, *image, left, top, right, bottom);
    return image;
}

// The arguments run left, top, right, bottom, while the members are declared and initialised as
// left, right, top, bottom. Nothing is built yet, as mDirty starts out true.
StretchImage::StretchImage(RawImage* const source, const int left, const int top, const int right,
                           const int bottom)
    : ProgramImage(nullptr), mSource(source), mLeft(left), mRight(right), mTop(top), mBottom(bottom)
{}

// Only records the widths; the built picture takes them up at the next CalcImage.
void StretchImage::SetBorders(const int left, const int top, const int right, const int bottom)
{
    mLeft = left;
    mTop = top;
    mRight = right;
    mBottom = bottom;
}

void StretchImage::SetTile(const bool horizontally, const bool vertically)
{
    mTileHorizontally = horizontally;
    mTileVertically = vertically;
}

void StretchImage::CopyAttributes(const StretchImage* const other)
{
    if (other == nullptr)
        return;
    SetBorders(other->mLeft, other->mTop, other->mRight, other->mBottom);
    SetTile(other->mTileHorizontally, other->mTileVertically);
    mSkipCenter = other->mSkipCenter;
    StoreSize(other->GetWidth(), other->GetHeight());
}

void StretchImage::CalcImage(DisplayContext* const context)
{
    mBuilt = nullptr;
    // Cleared before the outcome is known: when Filter returns null, mBuilt stays null and later
    // paints draw nothing instead of trying again, until SetSize brings a different size.
    mDirty = false;
    StretchImageFilter filter(mWidth, mHeight, mLeft, mTop, mRight, mBottom);
    filter.mTileHorizontally = mTileHorizontally;
    filter.mTileVertically = mTileVertically;
    filter.mSkipCenter = mSkipCenter;
    const SmartPtr<RawImage> raw = filter.Filter(mSource.get());
    if (raw)
        mBuilt = raw->GetNative(context);
}

void StretchImage::SetSize(const int width, const int height)
{
    // Setting the same size again keeps the built picture.
    if (width == mWidth && height == mHeight)
        return;
    StoreSize(width, height);
    mDirty = true;
}

// The copy is made from the same source with the same borders and flags. It is not given this
// image's size or built picture.
SmartPtr<Image> StretchImage::Duplicate()
{
    SmartPtr<StretchImage> copy(new StretchImage(mSource.get(), mLeft, mTop, mRight, mBottom));
    copy->SetTile(mTileHorizontally, mTileVertically);
    copy->mSkipCenter = mSkipCenter;
    return copy;
}

SmartPtr<NativeImage> StretchImage::GetNative(DisplayContext* const context)
{
    // The context is used only when a build is due; otherwise the last picture comes back,
    // whichever context asks.
    if (mDirty)
        CalcImage(context);
    return mBuilt;
}

void StretchImage::Paint(Graphics& graphics)
{
    if (mDirty)
        CalcImage(graphics.GetContext());
    if (!mBuilt)
        return;
    if (!mSkipCenter) {
        graphics.DrawImage(mBuilt.get(), 0, 0);
        return;
    }
    // Only the border strips: what lies inside them stays as it was.
    const int w = mWidth;
    const int h = mHeight;
    // Each strip draws the whole picture at the origin and lets the clip keep its part: with w 100
    // and mRight 10, the right strip covers x 90 to 99. The push needs its pop, or later drawing
    // would stay clipped.
    const auto strip = [&](const int x, const int y, const int sw, const int sh) {
        graphics.PushClipRect(x, y, sw, sh);
        graphics.DrawImage(mBuilt.get(), 0, 0);
        graphics.PopClipRect();
    };
    if (mLeft > 0)
        strip(0, 0, mLeft, h);
    if (mRight > 0)
        strip(w - mRight, 0, mRight, h);
    if (mTop > 0)
        strip(0, 0, w, mTop);
    if (mBottom > 0)
        strip(0, h - mBottom, w, mBottom);
}

StretchCenterImage::StretchCenterImage(Image* const background, Image* const center)
    : ProgramImage(nullptr), mBackground(background), mCenter(center)
{}

// Only the background follows the new size; the centre keeps its own.
void StretchCenterImage::SetSize(const int width, const int height)
{
    StoreSize(width, height);
    if (mBackground)
        mBackground->SetSize(width, height);
}

// The background is duplicated because SetSize resizes it with its holder. The centre is passed on
// as it is, since nothing here resizes it.
SmartPtr<Image> StretchCenterImage::Duplicate()
{
    SmartPtr<Image> background = mBackground ? mBackground->Duplicate() : nullptr;
    return SmartPtr<Image>(new StretchCenterImage(background.get(), mCenter.get()));
}

void StretchCenterImage::Paint(Graphics& graphics)
{
    if (mBackground)
        graphics.DrawImage(mBackground.get(), 0, 0);
    // A centre larger than the area in either direction is left out, not cut. In a width of 100, a
    // centre 31 wide starts at 34 and leaves 35 on its right.
    if (mCenter && mCenter->GetWidth() <= mWidth && mCenter->GetHeight() <= mHeight)
        graphics.DrawImage(mCenter.get(), (mWidth - mCenter->GetWidth()) / 2,
                           (mHeight - mCenter->GetHeight()) / 2);
}

} // namespace QORAPI
