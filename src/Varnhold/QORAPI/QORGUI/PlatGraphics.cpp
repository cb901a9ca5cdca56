/*
 * Draws the toolkit's logical coordinates onto a surface that may have a scale of its own. Attach
 * takes the surface from the context, and the drawing hooks get it through PrepareSurface, which
 * loads the current colour; at scale 1 coordinates pass unchanged, otherwise edges or pixel
 * centres are converted first. PlatGUIFont measures with a font made at the GUI scale and turns
 * the results back into logical units, so layout does not depend on the surface. For a surface at
 * another scale it keeps a second font, used for drawing only.
 */
#include "PlatGraphics.h"

#include "PlatGUIPlatform.h"
#include "PlatNativeImage.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace QORAPI {

namespace {

// S(v): a logical coordinate in physical pixels.
int Scale(const int v, const float s)
{
    return PlatGUIRound(static_cast<double>(v) * s);
}

// P(v): the physical pixel at the centre of logical pixel v.
int Centre(const int v, const float s)
{
    // At 1.5 logical pixel 3 gives floor(3.5 * 1.5) = 5; at 1 it gives v itself.
    return static_cast<int>(std::floor((v + 0.5) * s));
}

int Thickness(const float s)
{
    // Scales 1 and 1.25 give 1, 1.5 gives 2, and small scales still give 1, so that outlines never
    // disappear.
    return std::max(1, static_cast<int>(std::floor(s + 0.5)));
}

struct Span
{
    int start;
    int length;
};

// The physical span of n logical pixels from v; a logical pixel never vanishes.
Span SpanOf(const int v, const int n, const float s)
{
    const int start = Scale(v, s);
    // The length is the distance between two rounded edges, not a rounded length, so neighbouring
    // spans meet without gap or overlap. At 1.3 pixels 1 and 2 have edges 1.3, 2.6 and 3.9,
    // rounded to 1, 3 and 4: lengths 2 and 1.
    int length = Scale(v + n, s) - start;
    if (n > 0 && length < 1)
        length = 1;
    return {start, length};
}

// A negative width or height moves the corner back by it; false when nothing is left.
bool Normalise(int& x, int& y, int& w, int& h)
{
    if (std::abs(w) < 1 || std::abs(h) < 1)
        return false;
    if (w < 0) {
        // x 10 with w -4 becomes x 6 with w 4. The corner must move before the sign changes.
        x += w;
        w = -w;
    }
    if (h < 0) {
        y += h;
        h = -h;
    }
    return true;
}

} // namespace

PlatGraphics::~PlatGraphics()
{
    Detach();
}

// The surface is taken once, here, so a context that gets another one later needs a new Attach.
// The colour starts again at 0.
void PlatGraphics::Attach(DisplayContext* const context)
{
    Graphics::Attach(context);
    mSurface = context != nullptr ? context->mSurface : nullptr;
    mColor = 0;
}

void PlatGraphics::Detach()
{
    if (mSurface == nullptr)
        return;
    mSurface = nullptr;
    // The context may already have another graphics object, whose entry must stay. Only its own
    // entry is cleared, so that the context does not point to an object that is gone.
    if (mContext && mContext->mGraphics == this)
        mContext->mGraphics = nullptr;
    mContext = nullptr;
}

// Gives null when there is nothing to draw on, so each hook tests it. The colour is loaded for
// each drawing because it lives in the surface, where SetPixelHook and other users change it.
SurfaceBase* PlatGraphics::PrepareSurface()
{
    if (mSurface == nullptr || mSurface->GetPixels() == nullptr)
        return nullptr;
    mSurface->SetColor(mColor & 0xFFFFFF);
    return mSurface;
}

void PlatGraphics::ClearClipRectHook()
{
    if (mSurface != nullptr)
        mSurface->ClearClipRect();
}

void PlatGraphics::SetClipRectHook(const int x, const int y, const int w, const int h)
{
    if (mSurface == nullptr)
        return;
    const float s = PlatSurfaceGetScale(mSurface);
    QORRectangle clip(x, y, w, h);
    if (s != 1.0f) {
        // Both edges are scaled and then subtracted, as in SpanOf, so a clip ends exactly where a
        // fill of the same rectangle ends.
        const int left = Scale(x, s);
        const int top = Scale(y, s);
        clip = QORRectangle(left, top, Scale(x + w, s) - left, Scale(y + h, s) - top);
    }
    // Each new clip is cut to the one in force, so it can only shrink until ClearClipRectHook. The
    // surface's right and bottom are inclusive, hence the + 1: 10 to 19 is 10 wide.
    clip.DoIntersect(QORRectangle(mSurface->GetClipLeft(), mSurface->GetClipTop(),
                                  mSurface->GetClipRight() - mSurface->GetClipLeft() + 1,
                                  mSurface->GetClipBottom() - mSurface->GetClipTop() + 1));
    mSurface->SetClipRect(clip.x, clip.y, clip.width, clip.height);
}

unsigned int PlatGraphics::GetPixelHook(const int x, const int y)
{
    if (mSurface == nullptr || mSurface->GetPixels() == nullptr)
        return 0;
    const float s = PlatSurfaceGetScale(mSurface);
    // From scale 1 upwards the centre lies inside the block that SetPixelHook fills for the same
    // logical pixel.
    const unsigned int p =
        s == 1.0f ? mSurface->GetPixel(x, y) : mSurface->GetPixel(Centre(x, s), Centre(y, s));
    // Swaps the outer two colour bytes and drops the top one: 0x112233 comes back as 0x332211.
    return ((p & 0xFF) << 16) | (p & 0xFF00) | ((p >> 16) & 0xFF);
}

void PlatGraphics::SetPixelHook(const int x, const int y, const unsigned int c)
{
    SurfaceBase* const surface = PrepareSurface();
    if (surface == nullptr)
        return;
    const float s = PlatSurfaceGetScale(surface);
    if (s == 1.0f) {
        surface->SetPixel(x, y, c & 0xFFFFFF);
        return;
    }
    surface->SetColor(c & 0xFFFFFF);
    const Span across = SpanOf(x, 1, s);
    const Span down = SpanOf(y, 1, s);
    surface->FillRect(across.start, down.start, across.length, down.length);
}

void PlatGraphics::ScaledLine(SurfaceBase* const surface, const float s, const int x1, const int y1,
                              const int x2, const int y2)
{
    if (s == 1.0f) {
        surface->DrawLine(x1, y1, x2, y2);
        return;
    }
    // Level and upright lines become filled rectangles with both end points included, so they
    // cover the same pixels as fills do. From x 2 to 5 at scale 2 that is 4 logical pixels: start
    // 8 - 4 = 4, length 8.
    if (y1 == y2 || x1 == x2) {
        const bool horizontal = y1 == y2;
        const int lo = horizontal ? std::min(x1, x2) : std::min(y1, y2);
        const int hi = horizontal ? std::max(x1, x2) : std::max(y1, y2);
        const Span along = SpanOf(lo, hi - lo + 1, s);
        const Span across = SpanOf(horizontal ? y1 : x1, 1, s);
        if (horizontal)
            surface->FillRect(along.start, across.start, along.length, across.length);
        else
            surface->FillRect(across.start, along.start, across.length, along.length);
        return;
    }
    const int px1 = Centre(x1, s);
    const int py1 = Centre(y1, s);
    const int px2 = Centre(x2, s);
    const int py2 = Centre(y2, s);
    const int t = Thickness(s);
    // A slanted line is thickened by parallel copies: a steep one is shifted sideways, a flat one
    // or one at 45 degrees up and down. Shifting along its own run would hardly thicken it.
    const bool alongX = std::abs(x2 - x1) < std::abs(y2 - y1);
    for (int i = 0; i < t; ++i) {
        // Offsets lie around the middle: -1 and 0 for two copies, -1 to 1 for three.
        const int k = -(t / 2) + i;
        if (alongX)
            surface->DrawLine(px1 + k, py1, px2 + k, py2);
        else
            surface->DrawLine(px1, py1 + k, px2, py2 + k);
    }
}

void PlatGraphics::DrawLineHook(const int x1, const int y1, const int x2, const int y2)
{
    SurfaceBase* const surface = PrepareSurface();
    if (surface != nullptr)
        ScaledLine(surface, PlatSurfaceGetScale(surface), x1, y1, x2, y2);
}

void PlatGraphics::DrawRectHook(int x, int y, int w, int h)
{
    SurfaceBase* const surface = PrepareSurface();
    if (surface == nullptr || !Normalise(x, y, w, h))
        return;
    const float s = PlatSurfaceGetScale(surface);
    if (s == 1.0f) {
        surface->DrawRect(x, y, w, h);
        return;
    }
    // Four lines in place of the surface's own outline, since each side has to be one scaled pixel
    // thick. The - 1 keeps the far sides inside the rectangle.
    ScaledLine(surface, s, x, y, x + w - 1, y);
    ScaledLine(surface, s, x, y + h - 1, x + w - 1, y + h - 1);
    ScaledLine(surface, s, x, y, x, y + h - 1);
    ScaledLine(surface, s, x + w - 1, y, x + w - 1, y + h - 1);
}

void PlatGraphics::DrawDottedRectHook(const int x, const int y, const int w, const int h)
{
    Graphics::DrawDottedRectHook(x, y, w, h);
}

void PlatGraphics::FillRectHook(int x, int y, int w, int h)
{
    SurfaceBase* const surface = PrepareSurface();
    if (surface == nullptr || !Normalise(x, y, w, h))
        return;
    const float s = PlatSurfaceGetScale(surface);
    if (s == 1.0f) {
        surface->FillRect(x, y, w, h);
        return;
    }
    const Span across = SpanOf(x, w, s);
    const Span down = SpanOf(y, h, s);
    surface->FillRect(across.start, down.start, across.length, down.length);
}

void PlatGraphics::FillRectBlendHook(const int x, const int y, const int w, const int h,
                                     const int alpha)
{
    SurfaceBase* const surface = PrepareSurface();
    // Pixels are written directly as 32-bit words, so other pixel sizes are refused. Unlike
    // FillRectHook, a negative size draws nothing here.
    if (surface == nullptr || w < 1 || h < 1 || surface->GetPixelSize() != 4)
        return;
    const float s = PlatSurfaceGetScale(surface);
    const Span across = s == 1.0f ? Span{x, w} : SpanOf(x, w, s);
    const Span down = s == 1.0f ? Span{y, h} : SpanOf(y, h, s);
    // Writing past the surface's own methods means clipping by hand; the right and bottom limits
    // are inclusive, as the loops expect.
    const int left = std::max(across.start, surface->GetClipLeft());
    const int top = std::max(down.start, surface->GetClipTop());
    const int right = std::min(across.start + across.length - 1, surface->GetClipRight());
    const int bottom = std::min(down.start + down.length - 1, surface->GetClipBottom());
    const uint32_t a = static_cast<uint32_t>(alpha) & 0xFF;
    const uint32_t red = (mColor >> 16) & 0xFF;
    const uint32_t green = (mColor >> 8) & 0xFF;
    const uint32_t blue = mColor & 0xFF;
    const auto mix = [a](const uint32_t old, const uint32_t colour) {
        // The 127 rounds to the nearest: 100 mixed with 200 at alpha 64 gives (19100 + 12800 +
        // 127) / 255 = 125. Alpha 0 keeps the old value, 255 takes the new one.
        return (old * (255 - a) + colour * a + 127) / 255;
    };
    for (int row = top; row <= bottom; ++row) {
        uint32_t* const pixels = reinterpret_cast<uint32_t*>(surface->GetPixels()) +
                                 static_cast<ptrdiff_t>(row) * surface->GetPitchPixels();
        for (int column = left; column <= right; ++column) {
            const uint32_t p = pixels[column];
            // The top byte stays as it was; only the three colours are mixed.
            pixels[column] = (p & 0xFF000000) | mix((p >> 16) & 0xFF, red) << 16 |
                             mix((p >> 8) & 0xFF, green) << 8 | mix(p & 0xFF, blue);
        }
    }
}

void PlatGraphics::DrawPolygonHook(tagPOINT* const points, const int n)
{
    SurfaceBase* const surface = PrepareSurface();
    if (surface == nullptr || points == nullptr || n < 2)
        return;
    const float s = PlatSurfaceGetScale(surface);
    for (int i = 0; i < n; ++i) {
        const tagPOINT& a = points[i];
        // The remainder joins the last point back to the first, so callers need not repeat it.
        const tagPOINT& b = points[(i + 1) % n];
        ScaledLine(surface, s, a.x, a.y, b.x, b.y);
    }
}

void PlatGraphics::FillPolygonHook(tagPOINT* const points, const int n)
{
    SurfaceBase* const surface = PrepareSurface();
    if (surface == nullptr || points == nullptr || n < 2)
        return;
    const float s = PlatSurfaceGetScale(surface);
    std::vector<tagPOINT> device(points, points + n);
    // Corners go to pixel centres, the same rule ScaledLine uses for slanted edges, so the filling
    // meets the outline.
    if (s != 1.0f)
        for (tagPOINT& p : device)
            p = {Centre(p.x, s), Centre(p.y, s)};
    int lowest = device[0].y;
    int highest = device[0].y;
    for (const tagPOINT& p : device) {
        lowest = std::min(lowest, p.y);
        highest = std::max(highest, p.y);
    }
    // Rows outside the clip are dropped before the loop, so a huge polygon costs no more than the
    // visible rows.
    const int first = std::max(lowest, surface->GetClipTop());
    const int last = std::min(highest, surface->GetClipBottom());
    std::vector<double> crossings;
    for (int y = first; y <= last; ++y) {
        const double yc = y + 0.5;
        crossings.clear();
        for (int i = 0; i < n; ++i) {
            const tagPOINT& a = device[i];
            const tagPOINT& b = device[(i + 1) % n];
            // Row centres end in .5 and corners are whole numbers, so a row never passes through a
            // corner. With level edges left out, each row has an even number of crossings.
            if (a.y == b.y || yc < std::min(a.y, b.y) || yc >= std::max(a.y, b.y))
                continue;
            crossings.push_back(a.x + (yc - a.y) * (b.x - a.x) / static_cast<double>(b.y - a.y));
        }
        std::sort(crossings.begin(), crossings.end());
        // Crossings are taken in pairs, so where the polygon overlaps itself twice a hole remains.
        for (size_t k = 0; k + 1 < crossings.size(); k += 2) {
            // Fills the pixels whose centres lie between the pair: crossings 2.0 and 5.0 give 2 to
            // 4. The right one is excluded, so shapes sharing an edge do not overlap.
            const int from = static_cast<int>(std::ceil(crossings[k] - 0.5));
            const int to = static_cast<int>(std::ceil(crossings[k + 1] - 0.5)) - 1;
            if (from <= to)
                surface->DrawHorzLine(from, to, y);
        }
    }
    // Passes the logical points, not the converted ones, because the outline scales them itself.
    DrawPolygonHook(points, n);
}

namespace {

// Outlines t pixels thick at scale s grow inwards: draw(X, Y, W, H) t times on the device
// rectangle, each one pixel further in, while it is not empty.
template <class Draw>
void ThickOutline(const float s, int x, int y, int w, int h, Draw draw)
{
    const Span across = SpanOf(x, w, s);
    const Span down = SpanOf(y, h, s);
    int X = across.start, Y = down.start, W = across.length, H = down.length;
    // A 4 x 4 rectangle at thickness 3 is drawn as 4 x 4 and 2 x 2, then stops at 0 x 0.
    for (int i = Thickness(s); i > 0 && W >= 1 && H >= 1; --i) {
        draw(X, Y, W, H);
        X += 1;
        Y += 1;
        W -= 2;
        H -= 2;
    }
}

} // namespace

void PlatGraphics::DrawEllipseHook(int x, int y, int w, int h)
{
    SurfaceBase* const surface = PrepareSurface();
    if (surface == nullptr || !Normalise(x, y, w, h))
        return;
    ThickOutline(PlatSurfaceGetScale(surface), x, y, w, h,
                 [surface](int X, int Y, int W, int H) { surface->DrawEllipse(X, Y, W, H); });
}

// The angles pass unscaled, since both axes have the same scale.
void PlatGraphics::DrawArcHook(int x, int y, int w, int h, const int start, const int sweep)
{
    SurfaceBase* const surface = PrepareSurface();
    if (surface == nullptr || !Normalise(x, y, w, h))
        return;
    ThickOutline(PlatSurfaceGetScale(surface), x, y, w, h,
                 [&](int X, int Y, int W, int H) { surface->DrawArc(X, Y, W, H, start, sweep); });
}

void PlatGraphics::FillEllipseHook(int x, int y, int w, int h)
{
    SurfaceBase* const surface = PrepareSurface();
    if (surface == nullptr || !Normalise(x, y, w, h))
        return;
    const float s = PlatSurfaceGetScale(surface);
    const Span across = SpanOf(x, w, s);
    const Span down = SpanOf(y, h, s);
    surface->FillEllipse(across.start, down.start, across.length, down.length);
}

int PlatGUIFontPixelHeight(const int size, const float scale)
{
    // Division cuts towards zero, so half the divisor is added with the sign of the size to round:
    // 10 gives 996 / 72 = 13, and -10 gives -13.
    int p = size >= 0 ? (size * 96 + 36) / 72 : (size * 96 - 36) / 72;
    if (scale != 1.0f) {
        p = static_cast<int>(std::floor(scale * p + 0.5));
        // Scaled heights under 2 become 1, zero and negative ones included; at scale 1 the value
        // passes as it is.
        if (p < 2)
            p = 1;
    }
    return p;
}

std::string PlatGUIToText(const wchar_t* const text, const unsigned short n)
{
    if (text == nullptr || n == 0)
        return std::string();
    // Allows two bytes for each wide character. A negative result from the conversion is clamped
    // to 0 and gives an empty string.
    std::string bytes(static_cast<size_t>(n) * 2, '\0');
    const int32_t made =
        PlatGUI().mWideToText(text, n, bytes.data(), static_cast<int32_t>(bytes.size()));
    bytes.resize(static_cast<size_t>(std::clamp<int32_t>(made, 0, static_cast<int32_t>(n) * 2)));
    return bytes;
}

namespace {

int Unscale(const int value, const float scale)
{
    // Rounds up so that the logical size is never too small for the text: 20 at 1.5 gives 14. The
    // 0.001 keeps an exact quotient from being pushed up by float error: 15 at 1.5 stays 10.
    return scale == 1.0f ? value : static_cast<int>(std::ceil(value / scale - 0.001));
}

// The wide characters of count cells from start, cut to the text.
std::wstring Slice(const GUIString& text, const unsigned short start, const unsigned short count)
{
    const unsigned short length = text.length();
    // A start past the end gives an empty string, and a count that is too long is cut: "Hello"
    // from 3 for 9 gives "lo".
    const unsigned short first = std::min(start, length);
    const unsigned short n = std::min<unsigned short>(count, length - first);
    std::wstring wide(n, L'\0');
    for (unsigned short i = 0; i < n; ++i)
        wide[i] = static_cast<wchar_t>(text.at(first + i));
    return wide;
}

} // namespace

PlatGUIFont::PlatGUIFont(DisplayContext* const context, const FontDescriptor& descriptor)
    : Font(context, descriptor)
{
    Make();
}

PlatGUIFont::~PlatGUIFont()
{
    PlatGUI().mFontDestroy(mMainFont);
    PlatGUI().mFontDestroy(mSecondFont);
}

PlatFont* PlatGUIFont::CreateAt(const float scale) const
{
    const int p = PlatGUIFontPixelHeight(mDescriptor.mSize, scale);
    // Style bit 0 is bold and bit 1 italic. Underline is passed as 0 because DrawString draws that
    // line itself.
    return PlatGUI().mFontCreate(mDescriptor.mFace.c_str(), -p, mDescriptor.mStyle & 1,
                                 (mDescriptor.mStyle >> 1) & 1, 0, 1);
}

// Rebuilds the main font at the present GUI scale together with its logical metrics; if the font
// cannot be made, height, descent and ascent are all 0.
void PlatGUIFont::Make()
{
    PlatGUI().mFontDestroy(mMainFont);
    mMainScale = PlatGUIGetScale();
    mMainFont = CreateAt(mMainScale);
    PlatFontMetrics metrics{};
    if (mMainFont != nullptr)
        PlatGUI().mFontGetMetrics(mMainFont, &metrics);
    mHeight = mMainFont != nullptr ? Unscale(metrics.height, mMainScale) : 0;
    mDescent = mMainFont != nullptr ? Unscale(metrics.descent, mMainScale) : 0;
    // Taken as the remainder, so ascent and descent add up to the height although both of the
    // others were rounded up.
    mAscent = mHeight - mDescent;
}

// A change of GUI scale is noticed here, at the next use, so whatever reads the main font or its
// metrics calls this first.
void PlatGUIFont::Sync()
{
    if (PlatGUIGetScale() != mMainScale)
        Make();
}

// Keeps one font besides the main one, so drawing in turn at two other scales makes a new font
// each time. The result is good only until the next call, which may destroy it.
PlatFont* PlatGUIFont::GetFontAt(const float scale)
{
    Sync();
    if (scale == mMainScale)
        return mMainFont;
    if (mSecondFont != nullptr && mSecondScale == scale)
        return mSecondFont;
    PlatGUI().mFontDestroy(mSecondFont);
    mSecondScale = scale;
    mSecondFont = CreateAt(scale);
    return mSecondFont;
}

void PlatGUIFont::PrepareContext(DisplayContext*) {}

void PlatGUIFont::DrawString(DisplayContext* const context, const GUIString& text,
                             const unsigned short start, const unsigned short count, const int x,
                             const int y)
{
    if (context == nullptr)
        return;
    SurfaceBase* const surface = context->mSurface;
    // The surface's scale decides the font, not the GUI scale, so text drawn into an image at
    // another scale keeps its logical size.
    const float d = surface != nullptr ? PlatSurfaceGetScale(surface) : 1.0f;
    PlatFont* const font = GetFontAt(d);
    if (surface != nullptr && surface->GetPixels() != nullptr && count > 0 && font != nullptr &&
        surface->GetPixelSize() == 4) {
        const std::wstring wide = Slice(text, start, count);
        const std::string bytes =
            PlatGUIToText(wide.data(), static_cast<unsigned short>(wide.size()));
        const PlatFontTarget target = {surface->GetPixels(), surface->GetPitch(),
                                       surface->GetWidth(), surface->GetHeight(), 0};
        // The surface's inclusive right and bottom get + 1, because this clip ends before its
        // right and bottom; the test below relies on that to spot an empty one.
        const PlatFontClip clip = {surface->GetClipLeft(), surface->GetClipTop(),
                                   surface->GetClipRight() + 1, surface->GetClipBottom() + 1};
        const uint32_t colour =
            context->mGraphics != nullptr ? context->mGraphics->GetColor() & 0xFFFFFF : 0;
        if (clip.left < clip.right && clip.top < clip.bottom && !bytes.empty())
            PlatGUI().mFontDraw(font, bytes.data(), static_cast<int>(bytes.size()),
                                d == 1.0f ? x : Scale(x, d), d == 1.0f ? y : Scale(y, d), colour, 0,
                                0, &clip, &target);
    }
    if ((mDescriptor.mStyle & kFontUnderline) != 0 && context->mGraphics != nullptr) {
        // The line sits in the last row when the descent is under 3, otherwise half the descent
        // higher: y 100, height 16, descent 4 gives 113. These are logical units, which
        // DrawLineHook scales.
        const int line = mDescent < 3 ? y + mHeight - 1 : y + mHeight - 1 - mDescent / 2;
        context->mGraphics->DrawLineHook(x, line, x + GetStringWidth(text, start, count), line);
    }
}

// Reads the main font as it stands, so callers must have run Sync and tested the font for null.
int PlatGUIFont::Measure(const std::string& bytes)
{
    const int width =
        PlatGUI().mFontMeasure(mMainFont, bytes.data(), static_cast<int>(bytes.size()));
    return Unscale(width, mMainScale);
}

int PlatGUIFont::GetStringWidth(const GUIString& text, const unsigned short start,
                                const unsigned short count)
{
    Sync();
    if (count == 0 || mMainFont == nullptr)
        return 0;
    const std::wstring wide = Slice(text, start, count);
    return Measure(PlatGUIToText(wide.data(), static_cast<unsigned short>(wide.size())));
}

int PlatGUIFont::GetCharacterWidth(const int c)
{
    Sync();
    if (mMainFont == nullptr)
        return 0;
    const wchar_t wide = static_cast<wchar_t>(c);
    // Room for the two bytes one character may need; a failed conversion leaves an empty string to
    // measure.
    char bytes[2] = {};
    const int32_t made = PlatGUI().mWideToText(&wide, 1, bytes, 2);
    return Measure(std::string(bytes, static_cast<size_t>(std::clamp<int32_t>(made, 0, 2))));
}

int PlatGUIFont::GetHeight()
{
    // Without this the height would still be the one for the old scale after a change; the ascent
    // and descent do the same.
    Sync();
    return mHeight;
}

int PlatGUIFont::GetAscent()
{
    Sync();
    return mAscent;
}

int PlatGUIFont::GetDescent()
{
    Sync();
    return mDescent;
}

} // namespace QORAPI
