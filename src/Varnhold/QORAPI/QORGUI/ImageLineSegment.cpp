/*
 * Measures and paints pictures that stand in a line of text and turns mouse events on linked ones
 * into cursor changes and hyperlink events. Sizes and positions are worked out in 64 bits and then
 * either limited to the int range or left unpainted, so huge spacings or borders do not wrap. A
 * linked picture registers itself with its link parameter and tracks the link under the pointer,
 * which an image map may change as the pointer moves. Cursor and repaint requests go to the shared
 * table context when there is one.
 */
#include "ImageLineSegment.h"

#include "Component.h"
#include "Cursor.h"
#include "Graphics.h"
#include "PlatGraphics.h"
#include "PlatNativeImage.h"
#include "Surface.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace QORAPI {

namespace {

// Suits sizes, where the nearest int is good enough. Positions are tested with FitsInt() instead,
// because a limited position would draw at the wrong place.
int Saturate(const int64_t v)
{
    return static_cast<int>(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(),
                                                std::numeric_limits<int32_t>::max()));
}

bool FitsInt(const int64_t v)
{
    return v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max();
}

// An inclusive rectangle in 64 bits.
struct Box64
{
    int64_t x0;
    int64_t y0;
    int64_t x1;
    int64_t y1;
    bool Empty() const { return x1 < x0 || y1 < y0; }
    void Intersect(const Box64& o)
    {
        x0 = std::max(x0, o.x0);
        y0 = std::max(y0, o.y0);
        x1 = std::min(x1, o.x1);
        y1 = std::min(y1, o.y1);
    }
};

// The far edges are inclusive, hence the -1: x 10 and width 5 cover 10 to 14, and a width of 0
// gives an empty box.
Box64 BoxOf(const int64_t x, const int64_t y, const int64_t w, const int64_t h)
{
    return Box64{x, y, x + w - 1, y + h - 1};
}

// Where painting can reach, in the coordinates painting is given: the clip of info, the clip of
// the graphics and, on a software surface, the surface itself.
Box64 PaintableArea(Graphics& g, const ElementPaintInfo& info)
{
    Box64 area = BoxOf(info.mClipX, info.mClipY, info.mClipWidth, info.mClipHeight);
    const int64_t tx = g.GetTranslateX();
    const int64_t ty = g.GetTranslateY();
    if (g.GetClipDepth() != 0) {
        const QORRectangle& clip = g.GetCurrentClip();
        // The graphics' clip is held without the translation, so that is subtracted to compare it
        // with the clip of info.
        area.Intersect(BoxOf(clip.x - tx, clip.y - ty, clip.width, clip.height));
    }
    if (PlatGraphics* const pg = dynamic_cast<PlatGraphics*>(&g)) {
        if (SurfaceBase* const surface = pg->GetSurface()) {
            const float scale = PlatSurfaceGetScale(surface);
            const float s = scale > 0 ? scale : 1.0f;
            // Rounded up so that a partly covered last unit still counts: 101 pixels at scale 2
            // give 51.
            const int64_t w = static_cast<int64_t>(std::ceil(surface->GetWidth() / s));
            const int64_t h = static_cast<int64_t>(std::ceil(surface->GetHeight() / s));
            area.Intersect(BoxOf(-tx, -ty, w, h));
        }
    }
    return area;
}

void SetTableCursor(Cursor* const cursor)
{
    if (LineSegment::mTableContext != nullptr)
        LineSegment::mTableContext->SetCursor(cursor);
}

void InvalidateTable()
{
    if (LineSegment::mTableContext != nullptr)
        LineSegment::mTableContext->Invalidate();
}

} // namespace

ImageLineSegment::ImageLineSegment(Image* const image) : mImage(image) {}

ImageLineSegment::~ImageLineSegment() = default;

int ImageLineSegment::GetWidth()
{
    return Saturate(int64_t{mImage->GetWidth()} + 2 * (int64_t{mHSpace} + mBorder));
}

int ImageLineSegment::GetHeight()
{
    return Saturate(int64_t{mImage->GetHeight()} + 2 * (int64_t{mVSpace} + mBorder));
}

SegmentVAlign ImageLineSegment::GetVertAlign()
{
    return static_cast<SegmentVAlign>(mVAlign);
}

// Draws only the rings that can show, so the cost follows the visible area and not the border
// width, which may be huge.
void ImageLineSegment::PaintBorder(Graphics& g, const int x, const int y,
                                   const ElementPaintInfo& info)
{
    const Box64 c = PaintableArea(g, info);
    if (c.Empty() || mBorder <= 0)
        return;
    // Ring i is the outline of (x0 + i, y0 + i) sized (w - 2i) x (h - 2i).
    const int64_t x0 = int64_t{x} + mHSpace;
    const int64_t y0 = int64_t{y} + mVSpace;
    const int64_t w = int64_t{mImage->GetWidth()} + 2 * int64_t{mBorder};
    const int64_t h = int64_t{mImage->GetHeight()} + 2 * int64_t{mBorder};
    // Rings up to 'inside' hold the whole area strictly within them; rings past 'reach' no
    // longer overlap it. Only the rings between touch it.
    const int64_t inside =
        std::min({c.x0 - x0 - 1, x0 + w - 2 - c.x1, c.y0 - y0 - 1, y0 + h - 2 - c.y1});
    const int64_t reach = std::min({c.x1 - x0, x0 + w - 1 - c.x0, c.y1 - y0, y0 + h - 1 - c.y0});
    // For a 30 x 30 box at (0, 0) with border 10 and an area from (3, 3) to (5, 5), inside is 2
    // and reach is 5, so only rings 3, 4 and 5 are drawn.
    const int64_t first = std::max<int64_t>(0, inside + 1);
    const int64_t last = std::min<int64_t>(reach, int64_t{mBorder} - 1);
    if (first > last)
        return;
    // Keeps the edges that the cut below puts one pixel outside the area from showing. It comes
    // after the early returns, so each push meets its pop.
    g.PushClipRect(Saturate(c.x0), Saturate(c.y0), Saturate(c.x1 - c.x0 + 1),
                   Saturate(c.y1 - c.y0 + 1));
    for (int64_t i = first; i <= last; ++i) {
        // The ring cut to one pixel beyond the area: its edges inside the area stay where they
        // are, those outside stay outside.
        Box64 ring = BoxOf(x0 + i, y0 + i, w - 2 * i, h - 2 * i);
        ring.Intersect(Box64{c.x0 - 1, c.y0 - 1, c.x1 + 1, c.y1 + 1});
        if (!FitsInt(ring.x0) || !FitsInt(ring.y0) || !FitsInt(ring.x1 - ring.x0 + 1) ||
            !FitsInt(ring.y1 - ring.y0 + 1))
            continue;
        g.DrawRect(static_cast<int>(ring.x0), static_cast<int>(ring.y0),
                   static_cast<int>(ring.x1 - ring.x0 + 1),
                   static_cast<int>(ring.y1 - ring.y0 + 1));
    }
    g.PopClipRect();
}

// The selection is painted in two steps around the border and the image; the second runs only when
// the first reports that the segment is selected.
void ImageLineSegment::Paint(Graphics& g, const int x, const int y, ElementPaintInfo& info)
{
    const bool selected = DrawSelection1(g, x, y, info);
    if (mBorder != 0) {
        g.SetColor(mBorderColor);
        PaintBorder(g, x, y, info);
    }
    const int64_t ix = int64_t{x} + mHSpace + mBorder;
    const int64_t iy = int64_t{y} + mVSpace + mBorder;
    // An image whose position does not fit an int is left out, while border and selection are
    // still handled.
    if (FitsInt(ix) && FitsInt(iy))
        g.DrawImage(mImage.get(), static_cast<int>(ix), static_cast<int>(iy));
    if (selected)
        DrawSelection2(g, x, y);
}

ImageLinkLineSegment::ImageLinkLineSegment(TextLinkParam* const param,
                                           const unsigned int normalColor,
                                           const unsigned int downColor, Image* const image)
    : ImageLineSegment(image), mNormalColor(normalColor), mDownColor(downColor), mLinkParam(param),
      mDefaultParam(param)
{
    // The parameter keeps a plain pointer to this segment, which the destructor has to take out
    // again.
    if (param != nullptr)
        param->mSegments.push_back(this);
}

// A parameter kept alive by an event must not name a segment that is gone.
ImageLinkLineSegment::~ImageLinkLineSegment()
{
    // Uses the default link, the one the constructor registered with; mLinkParam may by now be
    // another link from the map or null.
    if (mDefaultParam)
        mDefaultParam->mSegments.remove(this);
}

void ImageLinkLineSegment::LinkDown()
{
    mBorderColor = mDownColor;
    InvalidateTable();
}

void ImageLinkLineSegment::LinkUp()
{
    // Spares a repaint when the border already has its normal colour.
    if (mBorderColor == mNormalColor)
        return;
    mBorderColor = mNormalColor;
    InvalidateTable();
}

void ImageLinkLineSegment::MouseEnter(const int x, const int y)
{
    if (mImageMap) {
        // Forgetting the link makes MouseMove() see a change, so the cursor and the hover event
        // are set again even when the pointer comes back to the same area.
        mLinkParam = nullptr;
        MouseMove(x, y);
        return;
    }
    SetTableCursor(Cursor::GetStandardCursor(kCursorHand));
    SendHyperLinkEvent(ComponentEvent_HyperLinkHover, mLinkParam.get());
}

void ImageLinkLineSegment::MouseMove(const int x, const int y)
{
    if (!mImageMap)
        return;
    TextLinkParam* link = mImageMap->GetLink(x, y);
    if (link == nullptr)
        link = mDefaultParam.get();
    // Moves within one area end here, so the hover event is sent once per change of link and not
    // per mouse move.
    if (link == mLinkParam.get())
        return;
    mLinkParam = link;
    // Outside the areas, and without a default link, the cursor is reset and the hover event
    // carries null.
    SetTableCursor(link != nullptr ? Cursor::GetStandardCursor(kCursorHand) : nullptr);
    SendHyperLinkEvent(ComponentEvent_HyperLinkHover, link);
}

void ImageLinkLineSegment::MouseDown(int, int, const int button)
{
    if (button == 0 && mLinkParam)
        mLinkParam->LinkDown();
}

void ImageLinkLineSegment::MouseUp(int, int, const int button)
{
    // LinkUp() decides whether the release counts as a click; the activation event depends on its
    // result.
    if (button == 0 && mLinkParam && mLinkParam->LinkUp())
        SendHyperLinkEvent(ComponentEvent_HyperLinkActivated, mLinkParam.get());
}

void ImageLinkLineSegment::MouseExit()
{
    // Without a link under the pointer there is no press to release and no hover to end.
    if (!mLinkParam)
        return;
    mLinkParam->LinkUp();
    SendHyperLinkEvent(ComponentEvent_HyperLinkHover, nullptr);
}

bool ImageLinkLineSegment::CanStartSelection()
{
    return false;
}

ScaledImageLineSegment::ScaledImageLineSegment(Image* const image, const int width,
                                               const int height)
    : ImageLineSegment(image), mScaledWidth(width), mScaledHeight(height)
{
    // Replaces the base class's default spacing of 5, so the copies start right at the segment's
    // edge.
    mHSpace = 0;
}

// Leaves mBorder out, unlike the base class, since Paint() here draws no border.
int ScaledImageLineSegment::GetWidth()
{
    return Saturate(int64_t{mScaledWidth} + 2 * int64_t{mHSpace});
}

int ScaledImageLineSegment::GetHeight()
{
    return Saturate(int64_t{mScaledHeight} + 2 * int64_t{mVSpace});
}

// Lays copies of the image side by side from the top left and lets the clip cut those that stick
// out. A 40 x 30 image over 100 x 50 is drawn six times, at x 0, 40, 80 and y 0, 30.
void ScaledImageLineSegment::Paint(Graphics& g, const int x, const int y, ElementPaintInfo&)
{
    const int left = x + mHSpace;
    const int top = y + mVSpace;
    g.PushClipRect(left, top, mScaledWidth, mScaledHeight);
    const int w = mImage->GetWidth();
    const int h = mImage->GetHeight();
    // The loops step by the image's size, so a width or height of 0 would never end.
    if (mScaledWidth > 0 && w > 0 && h > 0)
        for (int j = 0; j < mScaledHeight; j += h)
            for (int i = 0; i < mScaledWidth; i += w)
                g.DrawImage(mImage.get(), left + i, top + j);
    g.PopClipRect();
}

} // namespace QORAPI
