/*
 * Holds pixel surfaces in 32- or 16-bit formats and draws lines, rectangles, circles, ellipses and
 * arcs on them. SurfaceBase owns the buffer, its pitch and a clip rectangle whose edges are
 * inclusive; Surface<T> adds typed access and the current colour, already converted to the
 * surface's format. Create has to come before drawing, and it resets the clip. Shapes end in
 * clipped pixels or lines, except that a line lying wholly inside the clip skips the test per
 * pixel. Arcs reuse the ellipse walk and filter its points by octant.
 */
#include "Surface.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace QORAPI {

namespace {

// Shared by all callers; a change affects only default surfaces made afterwards.
SurfaceFormat sDefaultFormat = kSurfaceFormat32;

// Stands for an end without a limit. Offsets from an arc's centre have to stay within it for an
// open octant to accept them.
constexpr double kOpenBound = 100000.0;
constexpr double kArcPi = 3.14159;

// Octants whose monotonic coordinate grows from the start side to the end side.
bool Ascending(const int octant)
{
    // Octant j spans 45 * j to 45 * j + 45 degrees, with y pointing up. In octant 0 y grows from
    // the start side, while in octant 1 x shrinks towards 90 degrees, so its comparisons run the
    // other way.
    return octant == 0 || octant == 7 || octant == 5 || octant == 6;
}

bool UsesY(const int octant)
{
    // The octants beside the x axis are told apart by y, which changes steadily there while x
    // hardly moves; the others go by x.
    return octant == 0 || octant == 3 || octant == 4 || octant == 7;
}

} // namespace

SurfaceBase::SurfaceBase(const SurfaceFormat format) : mFormat(format) {}

SurfaceBase::~SurfaceBase()
{
    delete[] mPixels;
}

// The pixel type has to match the format's size, and both 16-bit formats share one type. A value
// outside the enumerators gives null.
SmartPtr<SurfaceBase> SurfaceBase::GetNewSurface(const SurfaceFormat format)
{
    switch (format) {
    case kSurfaceFormat32: return SmartPtr<SurfaceBase>(new Surface<uint32_t>(format));
    case kSurfaceFormat555:
    case kSurfaceFormat565: return SmartPtr<SurfaceBase>(new Surface<uint16_t>(format));
    }
    return nullptr;
}

SmartPtr<SurfaceBase> SurfaceBase::GetNewDefaultSurface()
{
    return GetNewSurface(sDefaultFormat);
}

void SurfaceBase::SetDefaultSurfaceFormat(const SurfaceFormat format)
{
    sDefaultFormat = format;
}

// Replaces the clip, cut to the surface: x 2 and w 5 keep columns 2 to 6. A width or height of 0
// puts the far edge before the near one, which clips everything away. The sums are 64-bit so that
// a large x and w cannot wrap.
void SurfaceBase::SetClipRect(const int x, const int y, const int w, const int h)
{
    mClipLeft = std::max(x, 0);
    mClipTop = std::max(y, 0);
    mClipRight = static_cast<int>(std::min<int64_t>(int64_t{x} + w - 1, mWidth - 1));
    mClipBottom = static_cast<int>(std::min<int64_t>(int64_t{y} + h - 1, mHeight - 1));
}

void SurfaceBase::ClearClipRect()
{
    mClipLeft = 0;
    mClipTop = 0;
    mClipRight = mWidth - 1;
    mClipBottom = mHeight - 1;
}

void SurfaceBase::Create(const int w, const int h)
{
    Free();
    const int size = GetPixelSize();
    const int64_t width = std::max(w, 0);
    const int64_t height = std::max(h, 0);
    // Rows are rounded up to 4 bytes: 5 pixels of 16 bits take 10 bytes, so the pitch is 12 bytes
    // or 6 pixels. Code that steps between rows has to use the pitch, not the width.
    const int64_t pitch = (width * size + 3) / 4 * 4;
    // A size whose bytes do not fit the signed 32-bit pitch and offsets makes an empty surface.
    const bool fits = pitch <= INT32_MAX && (height == 0 || pitch * height <= INT32_MAX);
    mPitch = fits ? static_cast<int>(pitch) : 0;
    mPitchPixels = mPitch / size;
    mWidth = fits ? static_cast<int>(width) : 0;
    mHeight = fits ? static_cast<int>(height) : 0;
    // The pixels are not cleared; their contents are undefined until drawn.
    mPixels = new uint8_t[static_cast<size_t>(mPitch) * static_cast<size_t>(mHeight)];
    // Comes last because the full clip is taken from the new width and height.
    ClearClipRect();
}

void SurfaceBase::Free()
{
    delete[] mPixels;
    mPixels = nullptr;
    mWidth = 0;
    mHeight = 0;
    mPitch = 0;
    mPitchPixels = 0;
    mClipLeft = 0;
    mClipTop = 0;
    // A far edge of -1 against a near edge of 0 is an empty clip, so clipped lines and fills stop
    // before they touch the missing buffer.
    mClipRight = -1;
    mClipBottom = -1;
}

// Keeps the top bits of each 8-bit channel and drops whatever lies above bit 23 for the 16-bit
// formats. In 565, 0xFF8040 becomes 0xF800 | 0x400 | 0x8, which is 0xFC08.
unsigned int SurfaceBase::ConvertColor(const unsigned int c) const
{
    switch (mFormat) {
    case kSurfaceFormat555: return ((c >> 3) & 0x1F) | ((c >> 6) & 0x3E0) | ((c >> 9) & 0x7C00);
    case kSurfaceFormat565: return ((c >> 3) & 0x1F) | ((c >> 5) & 0x7E0) | ((c >> 8) & 0xF800);
    default: return c;
    }
}

// mOctant must be set first, as it decides which side is low. Descending octants start at the high
// bound and end at the low one.
void OctantEndPoint::SetOpen()
{
    const double start = Ascending(mOctant) ? -kOpenBound : kOpenBound;
    mStartX = mStartY = start;
    mEndX = mEndY = -start;
}

// Swaps the signs of an open range, so that its low end lies above its high end and Includes fails
// for ordinary offsets.
void OctantEndPoint::IncludeNone()
{
    SetOpen();
    mStartX = -mStartX;
    mStartY = -mStartY;
    mEndX = -mEndX;
    mEndY = -mEndY;
}

// Compares a single coordinate, both ends included. The caller has to pass a point of this octant,
// since the other coordinate is not looked at.
bool OctantEndPoint::Includes(const double px, const double py) const
{
    const double v = UsesY(mOctant) ? py : px;
    const double start = UsesY(mOctant) ? mStartY : mStartX;
    const double end = UsesY(mOctant) ? mEndY : mEndX;
    return Ascending(mOctant) ? start <= v && v <= end : end <= v && v <= start;
}

// mTyped is a second view of mPixels and has to be renewed whenever the base allocates.
template <class T>
void Surface<T>::Create(const int w, const int h)
{
    SurfaceBase::Create(w, h);
    mTyped = reinterpret_cast<T*>(mPixels);
}

template <class T>
void Surface<T>::Free()
{
    SurfaceBase::Free();
    mTyped = nullptr;
}

template <class T>
SmartPtr<SurfaceBase> Surface<T>::Duplicate() const
{
    Surface<T>* const copy = new Surface<T>(mFormat);
    // Takes ownership before Create, so the copy is released if the allocation throws.
    SmartPtr<SurfaceBase> held(copy);
    copy->Create(mWidth, mHeight);
    // Equal format and size give an equal pitch, so the whole buffer goes over in one copy. The
    // clip is not carried over: the copy starts with its full area.
    if (mPixels != nullptr)
        std::memcpy(copy->mPixels, mPixels,
                    static_cast<size_t>(mPitch) * static_cast<size_t>(mHeight));
    return held;
}

template <class T>
void Surface<T>::SetColor(const unsigned int color)
{
    // Converted once here, so that drawing can store the value directly.
    mColor = static_cast<T>(ConvertColor(color));
}

template <class T>
unsigned int Surface<T>::GetPixel(const int x, const int y) const
{
    // Reads anywhere on the surface, whatever the clip. The value stays in the surface's own
    // format, and 0 also stands for a point outside.
    if (mTyped == nullptr || x < 0 || y < 0 || x >= mWidth || y >= mHeight)
        return 0;
    return Row(y)[x];
}

template <class T>
void Surface<T>::PutPixel(const int x, const int y)
{
    if (InClip(x, y))
        Row(y)[x] = mColor;
}

// Converts the given colour for this one pixel and leaves the current colour alone.
template <class T>
void Surface<T>::SetPixel(const int x, const int y, const unsigned int color)
{
    if (InClip(x, y))
        Row(y)[x] = static_cast<T>(ConvertColor(color));
}

// Cuts the target rectangle to this surface's clip and returns inclusive edges, or false when
// nothing is left to copy. The source rectangle is not adjusted, so the caller has to keep it
// inside the source. Pixel sizes have to agree; values are copied without conversion.
template <class T>
bool Surface<T>::ClipCopy(const SurfaceBase* const source, const int dx, const int dy, const int w,
                          const int h, int& left, int& top, int& right, int& bottom) const
{
    if (source == nullptr || source->GetPixelSize() != GetPixelSize() ||
        source->GetPixels() == nullptr)
        return false;
    left = std::max(dx, mClipLeft);
    top = std::max(dy, mClipTop);
    right = std::min(dx + w - 1, mClipRight);
    bottom = std::min(dy + h - 1, mClipBottom);
    return right >= left && bottom >= top;
}

template <class T>
void Surface<T>::CopySurface(SurfaceBase* const source, const int dx, const int dy, const int sx,
                             const int sy, const int w, const int h)
{
    int left = 0, top = 0, right = 0, bottom = 0;
    if (!ClipCopy(source, dx, dy, w, h, left, top, right, bottom))
        return;
    const int pitch = source->GetPitchPixels();
    // The source start moves by as much as the clip cut off: with dx -3, sx 10 and a clip from 0,
    // copying begins at source column 13.
    const T* from = reinterpret_cast<const T*>(source->GetPixels()) +
                    static_cast<ptrdiff_t>(sy + (top - dy)) * pitch + (sx + (left - dx));
    const size_t bytes = static_cast<size_t>(right - left + 1) * sizeof(T);
    for (int y = top; y <= bottom; ++y, from += pitch)
        std::memcpy(Row(y) + left, from, bytes);
}

template <class T>
void Surface<T>::CopySurface(SurfaceBase* const source, const char* const mask, const int dx,
                             const int dy, const int sx, const int sy, const int w, const int h)
{
    if (mask == nullptr) {
        CopySurface(source, dx, dy, sx, sy, w, h);
        return;
    }
    int left = 0, top = 0, right = 0, bottom = 0;
    if (!ClipCopy(source, dx, dy, w, h, left, top, right, bottom))
        return;
    const int pitch = source->GetPitchPixels();
    // The mask has one bit per source pixel, highest bit first, with rows padded to whole bytes: a
    // source 12 wide needs 2 bytes a row.
    const ptrdiff_t stride = (source->GetWidth() + 7) / 8;
    const uint8_t* const bits = reinterpret_cast<const uint8_t*>(mask);
    const T* const pixels = reinterpret_cast<const T*>(source->GetPixels());
    for (int y = top; y <= bottom; ++y) {
        const int v = sy + (y - dy);
        T* const to = Row(y);
        for (int x = left; x <= right; ++x) {
            const int u = sx + (x - dx);
            // A set bit leaves the target pixel as it is. Column 10 is tested in byte 1 with 0x80
            // >> 2, which is 0x20.
            if ((bits[v * stride + u / 8] & (0x80 >> (u % 8))) == 0)
                to[x] = pixels[static_cast<ptrdiff_t>(v) * pitch + u];
        }
    }
}

template <class T>
void Surface<T>::DrawHorzLine(const int x1, const int x2, const int y)
{
    if (y < mClipTop || y > mClipBottom)
        return;
    // The ends may come in either order and both are drawn: 8 and 3 fill columns 3 to 8.
    const int lo = std::max(std::min(x1, x2), mClipLeft);
    const int hi = std::min(std::max(x1, x2), mClipRight);
    if (hi < lo)
        return;
    std::fill(Row(y) + lo, Row(y) + hi + 1, mColor);
}

template <class T>
void Surface<T>::DrawVertLine(const int x, const int y1, const int y2)
{
    if (x < mClipLeft || x > mClipRight)
        return;
    const int lo = std::max(std::min(y1, y2), mClipTop);
    const int hi = std::min(std::max(y1, y2), mClipBottom);
    for (int y = lo; y <= hi; ++y)
        Row(y)[x] = mColor;
}

// Unless Clipped is set, both ends must lie inside the clip, because pixels are then written
// without a test.
template <class T>
template <bool Clipped>
void Surface<T>::StepLine(const int x1, const int y1, const int x2, const int y2)
{
    const int dx = x2 - x1;
    const int dy = y2 - y1;
    const int stepX = dx >= 1 ? 1 : -1;
    const int stepY = dy > 0 ? 1 : -1;
    const int ax = std::abs(dx);
    const int ay = std::abs(dy);
    const bool majorY = ax < ay;
    const int major = majorY ? ay : ax;
    const int minor = majorY ? ax : ay;
    int x = x1;
    int y = y1;
    // e gathers the minor distance and triggers a minor step when it reaches the major one. From
    // (0, 0) to (5, 2) it runs 2, 4, 6 to 1, 3, 5 to 0, which gives (1, 0), (2, 0), (3, 1), (4,
    // 1), (5, 2) after the start.
    int e = 0;
    const auto plot = [this](const int px, const int py) {
        if (!Clipped || InClip(px, py))
            Row(py)[px] = mColor;
    };
    for (int i = 0; i < major; ++i) {
        plot(x, y);
        if (majorY)
            y += stepY;
        else
            x += stepX;
        e += minor;
        if (e >= major) {
            e -= major;
            if (majorY)
                x += stepX;
            else
                y += stepY;
        }
    }
    // The loop plots each point before stepping, so the end point is still due. It is also the
    // whole line when both ends coincide.
    plot(x, y);
}

template <class T>
void Surface<T>::DrawLineClip(const int x1, const int y1, const int x2, const int y2)
{
    StepLine<true>(x1, y1, x2, y2);
}

template <class T>
void Surface<T>::DrawLine(const int x1, const int y1, const int x2, const int y2)
{
    if (x1 == x2) {
        DrawVertLine(x1, y1, y2);
        return;
    }
    if (y1 == y2) {
        DrawHorzLine(x1, x2, y1);
        return;
    }
    // One bit for each side of the clip that the point lies beyond.
    const auto outcode = [this](const int x, const int y) {
        return (x < mClipLeft ? 1 : 0) | (y < mClipTop ? 2 : 0) | (x > mClipRight ? 4 : 0) |
               (y > mClipBottom ? 8 : 0);
    };
    const int a = outcode(x1, y1);
    const int b = outcode(x2, y2);
    // No bits at all means the line is inside throughout, as the clip is a rectangle. A bit shared
    // by both ends means it lies wholly beyond that side and is skipped. Otherwise, as with codes
    // 1 and 4, it may cross the clip and is tested pixel by pixel.
    if ((a | b) == 0)
        StepLine<false>(x1, y1, x2, y2);
    else if ((a & b) == 0)
        StepLine<true>(x1, y1, x2, y2);
}

template <class T>
void Surface<T>::DrawRect(const int x, const int y, const int w, const int h)
{
    if (w < 1 || h < 1)
        return;
    // A single column or row is drawn once; w and h count pixels, so the far edge is at x + w - 1.
    if (w == 1) {
        DrawVertLine(x, y, y + h - 1);
        return;
    }
    DrawHorzLine(x, x + w - 1, y);
    if (h == 1)
        return;
    DrawHorzLine(x, x + w - 1, y + h - 1);
    DrawVertLine(x, y, y + h - 1);
    DrawVertLine(x + w - 1, y, y + h - 1);
}

template <class T>
void Surface<T>::FillRect(const int x, const int y, const int w, const int h)
{
    const int left = std::max(x, mClipLeft);
    const int top = std::max(y, mClipTop);
    // Summed in 64 bits, so that a very large width is cut to the clip instead of wrapping.
    const int right = static_cast<int>(std::min<int64_t>(int64_t{x} + w - 1, mClipRight));
    const int bottom = static_cast<int>(std::min<int64_t>(int64_t{y} + h - 1, mClipBottom));
    if (right < left || bottom < top)
        return;
    for (int row = top; row <= bottom; ++row)
        std::fill(Row(row) + left, Row(row) + right + 1, mColor);
}

namespace {

// The integer midpoint circle (decision scaled by 4): plot(x, y) for each step while x >= y.
template <class Plot>
void CirclePoints(const int r, Plot plot)
{
    int x = r;
    int y = 0;
    // For r 2, d runs -3, 1, -3 and the points are (2, 0) and (2, 1). Each update uses x and y as
    // plotted, so it has to stay ahead of their steps.
    int d = 5 - 4 * r;
    while (x >= y) {
        plot(x, y);
        if (d > 0) {
            d += 8 * (y - x) + 4;
            --x;
        } else {
            d += 8 * y + 4;
        }
        ++y;
    }
}

} // namespace

template <class T>
void Surface<T>::DrawCircle(const int cx, const int cy, const int r)
{
    if (r < 0)
        return;
    // One eighth of the circle is mirrored into the other seven. A radius of 0 gives just the
    // centre pixel.
    CirclePoints(r, [&](const int x, const int y) {
        PutPixel(cx + x, cy + y);
        PutPixel(cx - x, cy + y);
        PutPixel(cx + x, cy - y);
        PutPixel(cx - x, cy - y);
        PutPixel(cx + y, cy + x);
        PutPixel(cx - y, cy + x);
        PutPixel(cx + y, cy - x);
        PutPixel(cx - y, cy - x);
    });
}

// The rows of the step where x meets y are filled too (as the outline plots them), so that no
// row of the disc is left out.
template <class T>
void Surface<T>::FillCircle(const int cx, const int cy, const int r)
{
    if (r < 1)
        return;
    // Each point fills four rows: two at distance y with half-width x, and two at distance x with
    // half-width y. Rows may be filled more than once, which changes nothing with a solid colour.
    CirclePoints(r, [&](const int x, const int y) {
        DrawHorzLine(cx - x, cx + x, cy - y);
        DrawHorzLine(cx - x, cx + x, cy + y);
        DrawHorzLine(cx - y, cx + y, cy - x);
        DrawHorzLine(cx - y, cx + y, cy + x);
    });
}

// Walks a quarter of the ellipse from (a, 0) up to the top, passing offsets from the centre and
// the region number. A size of 5 gives a half-axis of 2 and a size of 4 gives 1.5, which is why
// the offsets are doubles.
template <class T>
template <class Plot>
void Surface<T>::EllipsePoints(const int w, const int h, Plot plot) const
{
    const double a = (w - 1) / 2.0;
    const double b = (h - 1) / 2.0;
    const double A = a * a;
    const double B = b * b;
    double px = a;
    double py = 0;
    // Four times the ellipse equation at the midpoint (a - 1/2, 1). Its sign tells whether px has
    // to move inwards; scaling by 4 leaves no fractions of A and B.
    double d = B + 4 * A - 4 * a * B;
    // Region 1, where the curve is steep: py rises on each step and px falls only now and then.
    while (A * py < B * px) {
        plot(px, py, 1);
        if (d <= 0) {
            py += 1;
            d += 8 * A * py + 4 * A;
        } else {
            px -= 1;
            py += 1;
            d += 8 * (A * py - B * px) + 4 * A;
        }
    }
    if (px < 0)
        return;
    // Moves the test point from (px - 1/2, py + 1) to (px - 1, py + 1/2), because region 2 steps
    // px each time and decides about py instead. The updates below use the coordinates after their
    // step.
    d = d + 4 * (B - A * py - B * px - A) + A - B;
    do {
        plot(px, py, 2);
        px -= 1;
        if (d >= 0) {
            d += 4 * B - 8 * B * px;
        } else {
            py += 1;
            d += 4 * B + 8 * (A * py - B * px);
        }
    } while (px >= 0);
}

template <class T>
void Surface<T>::DrawEllipse(const int x, const int y, const int w, const int h)
{
    if (w < 1 || h < 1)
        return;
    // For x 10 and w 4 the centre is 11.5 and px starts at 1.5, so the outer columns are exactly
    // 10 and 13. With an even height the row sums end in .5 and the cast cuts them towards zero.
    const double cx = x + (w - 1) / 2.0;
    const double cy = y + (h - 1) / 2.0;
    EllipsePoints(w, h, [&](const double px, const double py, int) {
        PutPixel(static_cast<int>(cx + px), static_cast<int>(cy - py));
        PutPixel(static_cast<int>(cx - px), static_cast<int>(cy - py));
        PutPixel(static_cast<int>(cx - px), static_cast<int>(cy + py));
        PutPixel(static_cast<int>(cx + px), static_cast<int>(cy + py));
    });
}

template <class T>
void Surface<T>::FillEllipse(const int x, const int y, const int w, const int h)
{
    if (w < 1 || h < 1)
        return;
    const double cx = x + (w - 1) / 2.0;
    const double cy = y + (h - 1) / 2.0;
    // Every point yields one span above and one below the centre. Region 2 can return to the same
    // row with a shorter span, which is already covered.
    EllipsePoints(w, h, [&](const double px, const double py, int) {
        DrawHorzLine(static_cast<int>(cx - px), static_cast<int>(cx + px),
                     static_cast<int>(cy - py));
        DrawHorzLine(static_cast<int>(cx - px), static_cast<int>(cx + px),
                     static_cast<int>(cy + py));
    });
}

// Angles are in degrees from the right-hand side and run anticlockwise, as y is subtracted when
// plotting. A sweep of 360 or more draws the whole ellipse, whatever the start.
template <class T>
void Surface<T>::DrawArc(const int x, const int y, const int w, const int h, int start,
                         const int sweep)
{
    if (sweep >= 360) {
        DrawEllipse(x, y, w, h);
        return;
    }
    if (w < 1 || h < 1)
        return;
    if (start < 0)
        start = (start + 360) % 360;
    else if (start > 360)
        start %= 360;
    // An arc that passes 360 is described by its gap: start 300 and sweep 120 give low 60 and high
    // 300, and the points not included are drawn.
    const bool inverted = start + sweep > 360;
    const int low = inverted ? start + sweep - 360 : start;
    const int high = inverted ? start : start + sweep;
    const double a = (w - 1) / 2.0;
    const double b = (h - 1) / 2.0;
    const double startX = a * std::cos(low * kArcPi / 180.0);
    const double startY = b * std::sin(low * kArcPi / 180.0);
    const double endX = a * std::cos(high * kArcPi / 180.0);
    const double endY = b * std::sin(high * kArcPi / 180.0);
    OctantEndPoint octants[8];
    for (int j = 0; j < 8; ++j) {
        OctantEndPoint& o = octants[j];
        o.mOctant = j;
        o.mInverted = inverted;
        // This octant lies wholly outside low to high, so none of its points count as included.
        if (45 * j + 45 < low || high < 45 * j) {
            o.IncludeNone();
            continue;
        }
        o.SetOpen();
        // Only the octant that low cuts through gets a real start bound: with low 60, octant 1
        // starts at x = a * cos(60 degrees). The end is treated likewise with high.
        if (45 * j < low) {
            o.mStartX = startX;
            o.mStartY = startY;
        }
        if (high < 45 * j + 45) {
            o.mEndX = endX;
            o.mEndY = endY;
        }
    }
    const double cx = x + a;
    const double cy = y + b;
    // Region 1 feeds octants 0, 3, 4, 7 and region 2 octants 1, 2, 5, 6, point by point.
    static const int kOctantOf[2][4] = {{0, 3, 4, 7}, {1, 2, 5, 6}};
    EllipsePoints(w, h, [&](const double px, const double py, const int region) {
        // The four mirrored points, one per quadrant, in the order that the table's columns
        // follow.
        const double xs[4] = {px, -px, -px, px};
        const double ys[4] = {py, py, -py, -py};
        for (int k = 0; k < 4; ++k)
            if (octants[kOctantOf[region - 1][k]].Includes(xs[k], ys[k]) != inverted)
                PutPixel(static_cast<int>(cx + xs[k]), static_cast<int>(cy - ys[k]));
    });
}

// The member templates are defined here, so the pixel types that GetNewSurface uses are
// instantiated here for other code to link against. Another pixel type needs its own line.
template class Surface<uint32_t>;
template class Surface<uint16_t>;

} // namespace QORAPI
