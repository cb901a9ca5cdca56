/*
 * Keeps images at physical resolution and converts from logical coordinates when they are read,
 * drawn or stretched. An image fixes its scale at construction and sizes its pixel surface by it;
 * a table shared by all surfaces records that scale, so drawing can look up the scale of whatever
 * surface it is given. Draw clips the request, turns its edges into physical pixels, then copies
 * row by row when the sizes match or filters between four neighbours when they differ.
 * Transparency comes from an alpha plane with one byte per physical pixel or from a mask in
 * logical pixels, and the alpha plane wins if both exist.
 */
#include "PlatNativeImage.h"

#include "PlatGUICursor.h"
#include "PlatGraphics.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <map>

namespace QORAPI {

namespace {

// Stays above 0, because PlatGUISetScale turns zero and negative values into 1. Images built
// without a scale of their own copy it, and later divide by that copy.
float sGUIScale = 1.0f;
float sPointerScale = 1.0f;
// Keyed by surface address and holding just the scales that differ from 1; a surface without an
// entry counts as scale 1.
std::map<const SurfaceBase*, float> sSurfaceScales;

// R(v) of a physical edge, with the value itself at scale 1.
int Edge(const int v, const float s)
{
    // Callers round both edges and subtract, instead of rounding a width, so adjacent areas meet
    // without gap or overlap. At scale 1.5 the edges 1, 2, 3 become 2, 3, 5: the first logical
    // pixel is 1 wide, the next 2, and they share edge 3.
    return s == 1.0f ? v : PlatGUIRound(static_cast<double>(v) * s);
}

// The physical size of a logical one: at least 1 pixel when the logical size is positive.
int PhysicalSize(const int logical, const float s)
{
    const int size = PlatGUIRound(static_cast<double>(logical) * s);
    // At scale 0.25 a logical size of 1 rounds to 0 and is raised to 1, so a small image still has
    // a pixel. Negative sizes become 0.
    return logical > 0 ? std::max(size, 1) : std::max(size, 0);
}

uint32_t* PixelRow(SurfaceBase* const surface, const int y)
{
    // Rows are stepped by the pitch, which may exceed the width, and the offset is computed in
    // ptrdiff_t so that a large surface does not overflow int. The surface must have 4-byte
    // pixels.
    return reinterpret_cast<uint32_t*>(surface->GetPixels()) +
           static_cast<ptrdiff_t>(y) * surface->GetPitchPixels();
}

// Gives the logical mask index that covers a physical pixel, measured at the pixel's centre. At
// scale 1.5, physical 0, 1, 2 give 0.33, 1 and 1.67, hence mask indices 0, 1, 1.
int MaskIndex(const int physical, const float s)
{
    return s == 1.0f ? physical : static_cast<int>((physical + 0.5) / s);
}

} // namespace

float PlatGUIGetScale()
{
    return sGUIScale;
}

// Affects images created afterwards; existing ones keep the scale they were built with, which
// PlatGUIImageAtScale can detect.
void PlatGUISetScale(const float scale)
{
    sGUIScale = scale > 0 ? scale : 1.0f;
}

float PlatGUIGetPointerScale()
{
    return sPointerScale;
}

void PlatGUISetPointerScale(const float scale)
{
    sPointerScale = scale > 0 ? scale : 1.0f;
}

float PlatSurfaceGetScale(const SurfaceBase* const surface)
{
    const auto found = sSurfaceScales.find(surface);
    return found != sSurfaceScales.end() ? found->second : 1.0f;
}

// Passing 0 removes the entry, as the image destructor does; 1 does the same, since a missing
// entry already reads as 1.
void PlatSurfaceSetScale(const SurfaceBase* const surface, const float scale)
{
    if (scale == 0.0f || scale == 1.0f)
        sSurfaceScales.erase(surface);
    else
        sSurfaceScales[surface] = scale;
}

// Halves go away from zero, so 2.5 gives 3 and -2.5 gives -3. The clamp comes before the cast
// because converting an out-of-range double to int is undefined.
int PlatGUIRound(const double value)
{
    const double rounded = value >= 0 ? std::floor(value + 0.5) : -std::floor(-value + 0.5);
    return static_cast<int>(std::clamp<double>(rounded, INT_MIN, INT_MAX));
}

SmartPtr<NativeImage> DisplayContext::CreateImage(const int width, const int height)
{
    // The scale 0 asks the constructor to take the current GUI scale.
    return SmartPtr<NativeImage>(new PlatNativeImage(this, width, height, 0.0f));
}

PlatNativeMask::PlatNativeMask(DisplayContext* const context, const int width, const int height,
                               const int bytesPerRow, const uint8_t* const bits)
    : NativeMask(context), mWidth(width), mHeight(height), mBytesPerRow(bytesPerRow)
{
    // The bits are copied, so the caller's buffer need not outlive the mask. Null bits or a
    // non-positive height or row size leave an empty 0 by 0 mask.
    if (height > 0 && bytesPerRow > 0 && bits != nullptr)
        mBits.assign(bits, bits + static_cast<size_t>(height) * bytesPerRow);
    else
        mWidth = mHeight = 0;
}

PlatNativeImage::PlatNativeImage(DisplayContext* const context, const int width, const int height,
                                 const float scale)
    : NativeImage(context, width, height), mScale(scale > 0 ? scale : sGUIScale)
{
    mSurface = SurfaceBase::GetNewSurface(kSurfaceFormat32);
    mSurface->Create(PhysicalSize(mWidth, mScale), PhysicalSize(mHeight, mScale));
    // Clears by pitch, not width, so row padding is zeroed too. A new image is therefore black
    // with a zero top byte.
    std::memset(mSurface->GetPixels(), 0,
                static_cast<size_t>(mSurface->GetPitch()) * mSurface->GetHeight());
    // Registered so that drawing into this image through its context uses the image's own scale;
    // the destructor must undo it.
    PlatSurfaceSetScale(mSurface.get(), mScale);
    mContext = new DisplayContext(mSurface.get());
}

PlatNativeImage::~PlatNativeImage()
{
    // Done in the destructor body, while the surface and context members still exist.
    delete mGraphics;
    mGraphics = nullptr;
    // The table is keyed by address, so a leftover entry would hand this scale to a later surface
    // allocated at the same place.
    PlatSurfaceSetScale(mSurface.get(), 0.0f);
}

uint32_t* PlatNativeImage::GetPixels() const
{
    return reinterpret_cast<uint32_t*>(mSurface->GetPixels());
}

int PlatNativeImage::GetPitchPixels() const
{
    return mSurface->GetPitchPixels();
}

// The plane counts only if it has exactly one byte per physical pixel, without pitch padding. With
// any other size the image is treated as having no alpha, which keeps the indexing in the draw
// loops within bounds.
bool PlatNativeImage::AlphaInUse() const
{
    return !mAlpha.empty() &&
           mAlpha.size() == static_cast<size_t>(mSurface->GetWidth()) * mSurface->GetHeight();
}

Graphics* PlatNativeImage::PlatformGetGraphics()
{
    return new PlatGraphics();
}

SmartPtr<NativeIcon> PlatNativeImage::GetIcon()
{
    return SmartPtr<NativeIcon>(new PlatNativeIcon(mContext.get(), this));
}

SmartPtr<Image> PlatNativeImage::Duplicate()
{
    // Passing mScale keeps the physical size equal to this image's even if the GUI scale has
    // changed since.
    PlatNativeImage* const copy = new PlatNativeImage(mContext.get(), mWidth, mHeight, mScale);
    SmartPtr<Image> held(copy);
    const size_t bytes = static_cast<size_t>(mSurface->GetPitch()) * mSurface->GetHeight();
    // The block copy includes row padding, so it is valid only when pitch and height agree.
    if (copy->mSurface->GetPitch() == mSurface->GetPitch() &&
        copy->mSurface->GetHeight() == mSurface->GetHeight() && bytes > 0)
        std::memcpy(copy->mSurface->GetPixels(), mSurface->GetPixels(), bytes);
    copy->mMask = mMask;
    copy->mAlpha = mAlpha;
    return held;
}

// Returns one word per logical pixel, taken from the physical pixel at its centre without
// filtering. The top byte is the alpha value, or 255 or 0 from the mask; with neither it stays 0
// and the transparency flag is off.
SmartPtr<RawImage32> PlatNativeImage::GetRaw()
{
    SmartPtr<RawImage32> raw(new RawImage32(mWidth, mHeight));
    const PlatNativeMask* const mask = dynamic_cast<const PlatNativeMask*>(mMask.get());
    const bool alpha = AlphaInUse();
    raw->SetTransparency(mask != nullptr || alpha);
    const int sw = mSurface->GetWidth();
    const int sh = mSurface->GetHeight();
    // An empty surface has no pixel to sample, and the caps below would produce index -1.
    if (sw == 0 || sh == 0)
        return raw;
    for (int i = 0; i < mHeight; ++i) {
        // The cap matters at small scales: at 0.6, 4 logical rows make 2 physical ones, and i = 3
        // gives 3.5 * 0.6 = 2.1, so row 2, which is lowered to 1.
        const int row = mScale == 1.0f ? i : std::min(sh - 1, static_cast<int>((i + 0.5) * mScale));
        const uint32_t* const pixels = PixelRow(mSurface.get(), row);
        for (int j = 0; j < mWidth; ++j) {
            const int column =
                mScale == 1.0f ? j : std::min(sw - 1, static_cast<int>((j + 0.5) * mScale));
            const uint32_t pixel = pixels[column];
            uint32_t word = pixel & 0xFFFFFF;
            if (alpha)
                word |= static_cast<uint32_t>(mAlpha[static_cast<size_t>(row) * sw + column]) << 24;
            else if (mask != nullptr && !mask->IsSet(j, i))
                word = pixel | 0xFF000000;
            raw->SetPixel(j, i, word);
        }
    }
    return raw;
}

SmartPtr<Cursor> PlatNativeImage::GetCursor(int, int)
{
    const SmartPtr<RawImage32> raw = GetRaw();
    const size_t count = static_cast<size_t>(mWidth) * mHeight;
    std::vector<uint32_t> pixels(raw->Words(), raw->Words() + count);
    // GetRaw leaves the top byte 0 for an image without mask or alpha; as an alpha value that
    // would mean invisible, so it is set to 255.
    if (!raw->HasTransparency())
        for (uint32_t& word : pixels)
            word |= 0xFF000000;
    return SmartPtr<Cursor>(new PlatCursor(pixels.data(), mWidth, mHeight, 0, 0));
}

void PlatNativeImage::Draw(DisplayContext* const context, int x, int y, const int left,
                           const int top, const int width, const int height)
{
    if (context == nullptr || context->mSurface == nullptr)
        return;
    SurfaceBase* const target = context->mSurface;
    const float d = PlatSurfaceGetScale(target);
    const float s = mScale;
    // Intersects the requested source area with the image. With left = -2, width = 10 and an image
    // 20 wide, min(8, 20) - 0 leaves 8 columns, and x moves right by 2 below so that they land
    // where they would have been.
    const int w = std::min(left + width, static_cast<int>(mWidth)) - std::max(left, 0);
    const int h = std::min(top + height, static_cast<int>(mHeight)) - std::max(top, 0);
    if (w < 1 || h < 1)
        return;
    if (left < 0)
        x -= left;
    if (top < 0)
        y -= top;
    const int l = std::max(left, 0);
    const int t = std::max(top, 0);
    const int sx0 = Edge(l, s);
    const int sx1 = std::min(Edge(l + w, s), mSurface->GetWidth());
    const int sy0 = Edge(t, s);
    const int sy1 = std::min(Edge(t + h, s), mSurface->GetHeight());
    const int sw = sx1 - sx0;
    const int sh = sy1 - sy0;
    const int dx0 = Edge(x, d);
    const int dy0 = Edge(y, d);
    // At equal scales the source size is reused, because rounding at another position can differ.
    // At 1.5, source column 0 of width 1 spans 0 to 2, but drawn at x = 1 its edges would be 2 and
    // 3; the mismatch would force a needless resample.
    const int dw = d == s ? sw : Edge(x + w, d) - dx0;
    const int dh = d == s ? sh : Edge(y + h, d) - dy0;
    if (sw < 1 || sh < 1 || dw < 1 || dh < 1)
        return;
    // From here the bounds are inclusive, hence the -1 on the right and bottom and the +1 when
    // sizes are passed on.
    const int cl = std::max(dx0, target->GetClipLeft());
    const int ct = std::max(dy0, target->GetClipTop());
    const int cr = std::min(dx0 + dw - 1, target->GetClipRight());
    const int cb = std::min(dy0 + dh - 1, target->GetClipBottom());
    if (cr < cl || cb < ct || target->GetPixels() == nullptr || mSurface->GetPixels() == nullptr ||
        target->GetPixelSize() != 4)
        return;
    // The copy receives an already clipped area, while the filter receives the full rectangles
    // plus the clip, so its sample positions do not shift when only a part is repainted.
    if (dw == sw && dh == sh)
        DrawSameSize(target, sx0 + (cl - dx0), sy0 + (ct - dy0), cl, ct, cr - cl + 1, cb - ct + 1);
    else
        DrawResampled(target, sx0, sy0, sw, sh, dx0, dy0, dw, dh, cl, ct, cr, cb);
}

void PlatNativeImage::DrawSameSize(SurfaceBase* const target, const int sx, const int sy,
                                   const int dx, const int dy, const int w, const int h) const
{
    const PlatNativeMask* const mask = dynamic_cast<const PlatNativeMask*>(mMask.get());
    const int sourceWidth = mSurface->GetWidth();
    for (int r = 0; r < h; ++r) {
        const uint32_t* const from = PixelRow(mSurface.get(), sy + r) + sx;
        uint32_t* const to = PixelRow(target, dy + r) + dx;
        if (AlphaInUse()) {
            const uint8_t* const alpha =
                mAlpha.data() + static_cast<size_t>(sy + r) * sourceWidth + sx;
            for (int c = 0; c < w; ++c) {
                const uint32_t a = alpha[c];
                if (a == 0)
                    continue;
                // Fully opaque pixels are copied with the top byte cleared, the same form the
                // blend below produces.
                if (a == 255) {
                    to[c] = from[c] & 0xFFFFFF;
                    continue;
                }
                const uint32_t src = from[c];
                const uint32_t dst = to[c];
                uint32_t out = 0;
                // Blends each colour byte, with 127 added so the division by 255 rounds to
                // nearest. For a destination of 100, a source of 200 and a = 128: (12700 + 25600 +
                // 127) / 255 = 150.
                for (int shift = 0; shift <= 16; shift += 8)
                    out |=
                        ((((dst >> shift) & 0xFF) * (255 - a) + ((src >> shift) & 0xFF) * a + 127) /
                         255)
                        << shift;
                to[c] = out;
            }
        } else if (mask != nullptr) {
            const int maskRow = MaskIndex(sy + r, mScale);
            // Rows below the mask's last row count as opaque and are copied whole. An empty mask
            // therefore hides nothing.
            if (maskRow >= mask->mHeight) {
                std::memcpy(to, from, static_cast<size_t>(w) * 4);
                continue;
            }
            for (int c = 0; c < w; ++c) {
                const int maskColumn = MaskIndex(sx + c, mScale);
                // A set bit keeps the destination and ORs the source into it, so the image must be
                // black there to leave the destination unchanged. A clear bit replaces the pixel.
                to[c] = (mask->IsSet(maskColumn, maskRow) ? to[c] : 0) | from[c];
            }
        } else {
            std::memcpy(to, from, static_cast<size_t>(w) * 4);
        }
    }
}

void PlatNativeImage::DrawResampled(SurfaceBase* const target, const int sx0, const int sy0,
                                    const int sw, const int sh, const int dx0, const int dy0,
                                    const int dw, const int dh, const int left, const int top,
                                    const int right, const int bottom) const
{
    const PlatNativeMask* const mask = dynamic_cast<const PlatNativeMask*>(mMask.get());
    const bool alpha = AlphaInUse();
    const int sourceWidth = mSurface->GetWidth();
    const double stepX = static_cast<double>(sw) / dw;
    const double stepY = static_cast<double>(sh) / dh;
    // The neighbours and fractions of every destination column, once for all rows.
    const size_t width = static_cast<size_t>(right - left + 1);
    std::vector<int> lefts(width), rights(width);
    std::vector<double> fractions(width);
    for (size_t i = 0; i < width; ++i) {
        // Maps the centre of a destination pixel to source coordinates. Shrinking 4 columns to 2
        // puts column 0 at 2 * 0.5 - 0.5 = 0.5, an even mix of source columns 0 and 1.
        const double sxf = stepX * (left + static_cast<int>(i) - dx0 + 0.5) + sx0 - 0.5;
        fractions[i] = sxf - std::floor(sxf);
        // Clamping to the drawn part, not the whole surface, keeps pixels outside the requested
        // area from bleeding in. Enlarging 2 columns to 4 puts column 0 at -0.25; both neighbours
        // become the first column, so the fraction no longer matters.
        lefts[i] = std::clamp(static_cast<int>(std::floor(sxf)), sx0, sx0 + sw - 1);
        rights[i] = std::clamp(static_cast<int>(std::floor(sxf)) + 1, sx0, sx0 + sw - 1);
    }
    for (int r = top; r <= bottom; ++r) {
        const double syf = stepY * (r - dy0 + 0.5) + sy0 - 0.5;
        const double fy = syf - std::floor(syf);
        const int y0 = std::clamp(static_cast<int>(std::floor(syf)), sy0, sy0 + sh - 1);
        const int y1 = std::clamp(static_cast<int>(std::floor(syf)) + 1, sy0, sy0 + sh - 1);
        uint32_t* const to = PixelRow(target, r);
        if (!alpha && mask == nullptr) {
            // Every neighbour counts and the weights sum to 1: no division, no mixing.
            const uint32_t* const upper = PixelRow(mSurface.get(), y0);
            const uint32_t* const lower = PixelRow(mSurface.get(), y1);
            for (size_t i = 0; i < width; ++i) {
                const double fx = fractions[i];
                const double w00 = (1 - fx) * (1 - fy), w01 = fx * (1 - fy);
                const double w10 = (1 - fx) * fy, w11 = fx * fy;
                const uint32_t p00 = upper[lefts[i]], p01 = upper[rights[i]];
                const uint32_t p10 = lower[lefts[i]], p11 = lower[rights[i]];
                uint32_t out = 0;
                for (int shift = 0; shift <= 16; shift += 8) {
                    const double channel =
                        w00 * ((p00 >> shift) & 0xFF) + w01 * ((p01 >> shift) & 0xFF) +
                        w10 * ((p10 >> shift) & 0xFF) + w11 * ((p11 >> shift) & 0xFF);
                    out |= static_cast<uint32_t>(std::min(channel + 0.5, 255.0)) << shift;
                }
                to[left + static_cast<int>(i)] = out;
            }
            continue;
        }
        for (int c = left; c <= right; ++c) {
            const size_t i = static_cast<size_t>(c - left);
            const double fx = fractions[i];
            const int x0 = lefts[i];
            const int x1 = rights[i];
            const int columns[4] = {x0, x1, x0, x1};
            const int rows[4] = {y0, y0, y1, y1};
            double weights[4] = {(1 - fx) * (1 - fy), fx * (1 - fy), (1 - fx) * fy, fx * fy};
            double sum = 0;
            double channels[3] = {0, 0, 0};
            for (int k = 0; k < 4; ++k) {
                // A masked neighbour adds neither colour nor weight, so the hidden colour under
                // the mask does not tint the edges.
                if (!alpha && mask != nullptr &&
                    mask->IsSet(MaskIndex(columns[k], mScale), MaskIndex(rows[k], mScale)))
                    continue;
                // Weighting by alpha makes sum the coverage of the result and keeps the colour of
                // transparent pixels out of it.
                if (alpha)
                    weights[k] *=
                        mAlpha[static_cast<size_t>(rows[k]) * sourceWidth + columns[k]] / 255.0;
                const uint32_t p = PixelRow(mSurface.get(), rows[k])[columns[k]];
                sum += weights[k];
                channels[0] += weights[k] * (p & 0xFF);
                channels[1] += weights[k] * ((p >> 8) & 0xFF);
                channels[2] += weights[k] * ((p >> 16) & 0xFF);
            }
            // Coverage this low changes a channel by less than 255 / 512, under half a level, so
            // the destination stays. It also prevents a division by zero when all four neighbours
            // are transparent.
            if (sum < 1.0 / 512)
                continue;
            uint32_t out = 0;
            for (int k = 0; k < 3; ++k) {
                // Dividing by the coverage restores the plain colour, which is then mixed with the
                // destination by that coverage. Two opaque neighbours of value 200 at total weight
                // 0.5 give 100 / 0.5 = 200; over a destination of 100 the result is 150.
                double channel = channels[k] / sum;
                if (sum < 1)
                    channel = sum * channel + (1 - sum) * ((to[c] >> (8 * k)) & 0xFF);
                out |= static_cast<uint32_t>(std::min(channel + 0.5, 255.0)) << (8 * k);
            }
            to[c] = out;
        }
    }
}

bool PlatGUIImageAtScale(Image* const image)
{
    const PlatNativeImage* const native = dynamic_cast<const PlatNativeImage*>(image);
    // The comparison is exact, since an image copies the GUI scale unchanged. A null image or one
    // of another class gives false.
    return native != nullptr && native->GetScale() == sGUIScale;
}

// Width and height are logical; the result is built at the current GUI scale and filled from the
// source's physical pixels. Returns null for a null or foreign image, a non-positive size, or a
// surface without pixels.
SmartPtr<NativeImage> PlatGUIStretchImage(NativeImage* const image, const int width,
                                          const int height)
{
    PlatNativeImage* const source = dynamic_cast<PlatNativeImage*>(image);
    if (source == nullptr || width <= 0 || height <= 0 || source->GetPixels() == nullptr)
        return nullptr;
    SmartPtr<PlatNativeImage> stretched(
        new PlatNativeImage(source->GetContext(), width, height, sGUIScale));
    SurfaceBase* const from = source->GetSurface();
    SurfaceBase* const to = stretched->GetSurface();
    const int sw = from->GetWidth();
    const int sh = from->GetHeight();
    const int dw = to->GetWidth();
    const int dh = to->GetHeight();
    if (to->GetPixels() == nullptr || sw < 1 || sh < 1 || dw < 1 || dh < 1)
        return nullptr;
    for (int r = 0; r < dh; ++r) {
        const double syf = static_cast<double>(sh) / dh * (r + 0.5) - 0.5;
        const double y0f = std::floor(syf);
        // Fractions are in 256ths, from 0 to 255, so the four weights of a pixel add up to 256 *
        // 256 = 65536 and the shift by 16 divides by exactly that.
        const uint32_t fy = static_cast<uint32_t>((syf - y0f) * 256);
        const int y0 = std::clamp(static_cast<int>(y0f), 0, sh - 1);
        const int y1 = std::clamp(static_cast<int>(y0f) + 1, 0, sh - 1);
        const uint32_t* const upper = PixelRow(from, y0);
        const uint32_t* const lower = PixelRow(from, y1);
        uint32_t* const out = PixelRow(to, r);
        for (int c = 0; c < dw; ++c) {
            const double sxf = static_cast<double>(sw) / dw * (c + 0.5) - 0.5;
            const double x0f = std::floor(sxf);
            const uint32_t fx = static_cast<uint32_t>((sxf - x0f) * 256);
            const int x0 = std::clamp(static_cast<int>(x0f), 0, sw - 1);
            const int x1 = std::clamp(static_cast<int>(x0f) + 1, 0, sw - 1);
            const uint32_t p00 = upper[x0], p01 = upper[x1], p10 = lower[x0], p11 = lower[x1];
            uint32_t word = 0;
            // All four bytes are filtered, including the top one that DrawResampled drops. The
            // added 32768 rounds to nearest: with fx = fy = 128 and neighbours 0, 0, 255, 255 the
            // result is 128. The largest sum, 255 * 65536 + 32768, fits in 32 bits.
            for (int shift = 0; shift < 32; shift += 8) {
                const uint32_t value = (((p00 >> shift) & 0xFF) * (256 - fx) * (256 - fy) +
                                        ((p01 >> shift) & 0xFF) * fx * (256 - fy) +
                                        ((p10 >> shift) & 0xFF) * (256 - fx) * fy +
                                        ((p11 >> shift) & 0xFF) * fx * fy + 32768) >>
                                       16;
                word |= value << shift;
            }
            out[c] = word;
        }
    }
    return SmartPtr<NativeImage>(stretched.get());
}

} // namespace QORAPI
