/*
 * Stands in for a graphics device with plain memory. A surface keeps its pixels in a vector, the
 * screen creates surfaces and holds a front and a back one, and the rasterizer ties that screen to
 * a window and clears its render target. The copies clip both rectangles, lock the destination,
 * take a shortcut where formats and sizes allow it, and otherwise go pixel by pixel through the
 * formats' channels. Surfaces are reference counted: an owner gives back its reference instead of
 * deleting. Activation makes the front and back surfaces before it passes them on, and release
 * drops them.
 */
#include "GEMemoryRasterizer.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "FSFile.h"
#include "FSFileSpec.h"
#include "GEPixelFormat.h"
#include "GESurfacePixels.h"
#include "GETargaImage.h"
#include "GETextureManager.h"
#include "GEWindow.h"
#include "PlatWindow.h"

namespace {

// Halves each side, rounding down but never below 1: 5 x 1 with 3 levels gives 2 x 1 with 2. The
// caller makes sure that more than one level is left, so the unsigned count can't wrap.
GESurfaceDescription NextLevel(const GESurfaceDescription& description)
{
    GESurfaceDescription next = description;
    next.mWidth = description.mWidth > 1 ? description.mWidth / 2 : 1;
    next.mHeight = description.mHeight > 1 ? description.mHeight / 2 : 1;
    next.mMipLevels = description.mMipLevels - 1;
    return next;
}

// The surface's pixels inside a rectangle, clipped: [x0, x1) x [y0, y1).
struct Area
{
    long x0, y0, x1, y1;
    long Width() const { return x1 - x0; }
    long Height() const { return y1 - y0; }
};

Area Clip(const GERectangle& r, GESurface& surface)
{
    const auto edge = [](const float value, const unsigned long limit) {
        // Written as a negation so that NaN, for which every comparison is false, also gives 0 and
        // never reaches the cast.
        if (!(value > 0.0f))
            return 0l;
        return value < static_cast<float>(limit) ? static_cast<long>(value)
                                                 : static_cast<long>(limit);
    };
    return Area{edge(r.left, surface.GetWidth()), edge(r.top, surface.GetHeight()),
                edge(r.right, surface.GetWidth()), edge(r.bottom, surface.GetHeight())};
}

// The locked memory of a surface, with its format.
struct Pixels
{
    // Borrowed from the surface, so this view must not outlive the surface or its lock.
    uint8_t* mMemory;
    unsigned long mPitch;
    unsigned long mBytes;
    unsigned long mFormat;

    uint8_t* At(long x, long y) const
    {
        // The casts widen both factors before the multiplication. They also require x and y not to
        // be negative, which clipped areas ensure.
        return mMemory + static_cast<size_t>(y) * mPitch + static_cast<size_t>(x) * mBytes;
    }
    uint32_t Read(long x, long y) const { return GEReadSurfacePixel(At(x, y), mBytes); }
    void Write(long x, long y, uint32_t pixel) const
    {
        GEWriteSurfacePixel(At(x, y), mBytes, pixel);
    }
};

Pixels PixelsOf(GESurface& surface)
{
    return Pixels{static_cast<uint8_t*>(surface.GetMemoryAddress()), surface.GetBytesPerRow(),
                  GESurfaceBytesPerPixel(surface.GetPixelDepth()), surface.GetPixelFormat()};
}

// A pixel of one format in another.
uint32_t Convert(const uint32_t pixel, const unsigned long from, const unsigned long to)
{
    // Skipping the round trip through the channels keeps every bit of the pixel.
    if (from == to)
        return pixel;
    return static_cast<uint32_t>(GEPackColor(to, GEUnpackRed(from, pixel),
                                             GEUnpackGreen(from, pixel), GEUnpackBlue(from, pixel),
                                             GEUnpackAlpha(from, pixel)));
}

// A keyed row of 32-bit pixels, each written twice (the pointer at scale 2): each source pixel's
// key test becomes a mask that keeps the two target pixels or replaces them, so the loop has no
// branch; four source pixels at a time, in straight-line code the compiler turns into vector
// operations.
void KeyedDoubledRow(const uint8_t* __restrict source, uint8_t* __restrict target, const long width,
                     const uint32_t keyColour)
{
    long x = 0;
    for (; x + 4 <= width; x += 4) {
        uint32_t in[4];
        uint32_t out[8];
        // memcpy moves the pixels because a byte pointer promises no 32-bit alignment.
        std::memcpy(in, source + x * 4, sizeof in);
        std::memcpy(out, target + x * 8, sizeof out);
        const uint32_t doubled[8] = {in[0], in[0], in[1], in[1], in[2], in[2], in[3], in[3]};
        for (int i = 0; i < 8; ++i) {
            // The mask leaves the top byte out of the test: with key 0x00FF00FF, the pixel
            // 0x80FF00FF still matches. keep is then all ones and the old target pixel stays;
            // otherwise it is 0 and the source pixel goes in.
            const uint32_t keep = (doubled[i] & 0x00FFFFFFu) == keyColour ? ~0u : 0u;
            out[i] = (out[i] & keep) | (doubled[i] & ~keep);
        }
        std::memcpy(target + x * 8, out, sizeof out);
    }
    // Takes the width % 4 pixels left over: at width 10 the loop above does 8 and this one 2.
    for (; x < width; ++x) {
        uint32_t pixel;
        uint32_t out[2];
        std::memcpy(&pixel, source + x * 4, 4);
        std::memcpy(out, target + x * 8, sizeof out);
        const uint32_t keep = (pixel & 0x00FFFFFFu) == keyColour ? ~0u : 0u;
        out[0] = (out[0] & keep) | (pixel & ~keep);
        out[1] = (out[1] & keep) | (pixel & ~keep);
        std::memcpy(target + x * 8, out, sizeof out);
    }
}

} // namespace

GEMemorySurface::GEMemorySurface(const GESurfaceDescription& description, GEScreen* const screen)
    : mDescription(description),
      mPitch(description.mWidth * GESurfaceBytesPerPixel(description.mBitDepth)), mScreen(screen)
{
    const size_t bytes = static_cast<size_t>(mPitch) * description.mHeight;
    // Rounds up to whole 32-bit words, all zero: 6 bytes take (6 + 3) / 4 = 2 words.
    mPixels.assign((bytes + 3) / 4, 0);
    // Each level builds the next one in its own constructor, so 4 levels make a chain of four
    // surfaces, each attached first to the one above. The list takes over the reference the new
    // surface is born with, which is why there is no Reference call here.
    if (description.mType == kgeSurfaceMipMappedTexture && description.mMipLevels > 1)
        mAttached.push_back(new GEMemorySurface(NextLevel(description), screen));
}

GEMemorySurface::~GEMemorySurface()
{
    // Gives back one reference for each attached surface. A mip level that nobody else holds goes
    // too, and takes the levels below it along.
    for (GESurface* const surface : mAttached)
        surface->Dereference();
}

unsigned long GEMemorySurface::GetPixelDepth()
{
    return mDescription.mBitDepth == 16 || mDescription.mBitDepth == 24 ? mDescription.mBitDepth
                                                                        : 32;
}

ESResult GEMemorySurface::AttachSurface(GESurface* const surface)
{
    // A surface attached to itself would hold its own reference and never be freed, and
    // GetAllocatedSize would call itself without end.
    if (surface == nullptr || surface == this)
        return keseBadData;
    surface->Reference();
    mAttached.push_back(surface);
    return keseOK;
}

ESResult GEMemorySurface::DetachSurface(const unsigned long index)
{
    if (index >= mAttached.size())
        return keseOutOfRange;
    mAttached[index]->Dereference();
    // The surfaces behind this one move down by one index, so a loop that detaches several should
    // run from the last to the first.
    mAttached.erase(mAttached.begin() + static_cast<long>(index));
    return keseOK;
}

GESurface* GEMemorySurface::GetAttachedSurface(const unsigned long index)
{
    // The pointer is lent: no reference is taken for the caller.
    return index < mAttached.size() ? mAttached[index] : nullptr;
}

unsigned long GEMemorySurface::GetAllocatedSize()
{
    // Attached surfaces add their own totals in turn: a 4 x 4 surface of 32 bits with 3 mip levels
    // gives 64 + 16 + 4 = 84.
    unsigned long size = mPitch * mDescription.mHeight;
    for (GESurface* const surface : mAttached)
        size += surface->GetAllocatedSize();
    return size;
}

ESResult GEMemorySurface::Clear(const GEColor& colour, const float opacity)
{
    return Clear(GERectangle::FromEdges(0.0f, 0.0f, static_cast<float>(mDescription.mWidth),
                                        static_cast<float>(mDescription.mHeight)),
                 colour, opacity);
}

ESResult GEMemorySurface::Clear(const GERectangle& rectangle, const GEColor& colour,
                                const float opacity)
{
    // The colour is packed once, in this surface's format. A rectangle wholly outside the surface
    // fills nothing and still answers keseOK.
    Fill(rectangle, static_cast<uint32_t>(GEPackColor(GetPixelFormat(), colour, opacity)));
    return keseOK;
}

// Copies with scaling by picking one source pixel for each target pixel. The scale is the ratio of
// the two clipped areas, not of the rectangles as given. Source pixels that match the transparency
// colour are left out when colourKey is set.
ESResult GEMemorySurface::CopyTo(GESurface* const destination, const GERectangle& source,
                                 const GERectangle& destinationRectangle, const bool colourKey)
{
    if (destination == nullptr)
        return keseBadData;
    const Area from = Clip(source, *this);
    const Area to = Clip(destinationRectangle, *destination);
    if (from.Width() <= 0 || from.Height() <= 0 || to.Width() <= 0 || to.Height() <= 0)
        return keseOK;
    // Taken only once there is something to copy, so the early returns above need no Unlock; each
    // path below ends with one.
    ESResult result = destination->Lock();
    if (result != keseOK)
        return result;
    const Pixels in = PixelsOf(*this);
    const Pixels out = PixelsOf(*destination);
    // Packed in the source's format, because the key is compared with source pixels before they
    // are converted.
    const uint32_t key = static_cast<uint32_t>(GEPackColor(in.mFormat, mTransparencyColor, 1.0f));
    // Between 32-bit surfaces of one format a pixel is copied as it is (the conversion is the
    // identity): rows of equal size move whole, stretched rows through a table of source columns,
    // the same pixels the general path below writes, without its division per pixel.
    if (in.mFormat == out.mFormat && in.mBytes == 4 && out.mBytes == 4) {
        const bool sameSize = from.Width() == to.Width() && from.Height() == to.Height();
        // A whole number of target columns per source column (the pointer at scale 2): each
        // source pixel is read and tested once and written that many times.
        const long repeat = to.Width() % from.Width() == 0 ? to.Width() / from.Width() : 0;
        const uint32_t keyColour = key & 0x00FFFFFFu;
        // Stays empty when the target width is a multiple of the source width. Otherwise it holds
        // a source column for each target column: 4 columns spread over 6 give 0, 0, 1, 2, 2, 3.
        std::vector<long> columns;
        if (repeat == 0) {
            columns.resize(static_cast<size_t>(to.Width()));
            for (long x = 0; x < to.Width(); ++x)
                columns[static_cast<size_t>(x)] = x * from.Width() / to.Width();
        }
        for (long y = 0; y < to.Height(); ++y) {
            // Since y is below the target height, the quotient stays below the source height and
            // the row inside the area. 2 rows spread over 5 give 0, 0, 0, 1, 1.
            const long sy = from.y0 + y * from.Height() / to.Height();
            const uint8_t* const source = in.At(from.x0, sy);
            uint8_t* const target = out.At(to.x0, to.y0 + y);
            if (sameSize && !colourKey) {
                // Rows of one surface may overlap; rows of two never do.
                if (destination == this)
                    std::memmove(target, source, static_cast<size_t>(to.Width()) * 4);
                else
                    std::memcpy(target, source, static_cast<size_t>(to.Width()) * 4);
                continue;
            }
            // Only the horizontal scale matters here; rows are repeated or skipped through sy,
            // whatever the vertical scale.
            if (repeat == 2 && colourKey) {
                KeyedDoubledRow(source, target, from.Width(), keyColour);
                continue;
            }
            // Also takes a keyed copy at equal size, where repeat is 1, and an unkeyed one of
            // equal width but different height.
            if (repeat != 0) {
                // Keyed pixels write back what is there, so the loop has no branch to mispredict
                // along the picture's outline.
                uint8_t* written = target;
                for (long x = 0; x < from.Width(); ++x, written += repeat * 4) {
                    uint32_t pixel;
                    std::memcpy(&pixel, source + x * 4, 4);
                    const bool keep = colourKey && (pixel & 0x00FFFFFFu) == keyColour;
                    for (long r = 0; r < repeat; ++r) {
                        uint32_t there;
                        std::memcpy(&there, written + r * 4, 4);
                        const uint32_t value = keep ? there : pixel;
                        std::memcpy(written + r * 4, &value, 4);
                    }
                }
                continue;
            }
            // Reached when the width shrinks or grows by an uneven factor, so each target pixel
            // looks up its own column.
            for (long x = 0; x < to.Width(); ++x) {
                uint32_t pixel;
                std::memcpy(&pixel, source + columns[static_cast<size_t>(x)] * 4, 4);
                if (colourKey && (pixel & 0x00FFFFFFu) == (key & 0x00FFFFFFu))
                    continue;
                std::memcpy(target + x * 4, &pixel, 4);
            }
        }
        return destination->Unlock();
    }
    for (long y = 0; y < to.Height(); ++y) {
        const long sy = from.y0 + y * from.Height() / to.Height();
        for (long x = 0; x < to.Width(); ++x) {
            // Multiplying before dividing keeps the fraction: at column 3, going from 10 columns
            // to 20, 3 * 10 / 20 is 1, while 10 / 20 taken first would give 0.
            const uint32_t pixel = in.Read(from.x0 + x * from.Width() / to.Width(), sy);
            // In a 32-bit pixel the mask drops the top byte; a 16-bit pixel lies wholly within the
            // mask and must match in all its bits.
            if (colourKey && (pixel & 0x00FFFFFFu) == (key & 0x00FFFFFFu))
                continue;
            out.Write(to.x0 + x, to.y0 + y, Convert(pixel, in.mFormat, out.mFormat));
        }
    }
    return destination->Unlock();
}

// Makes each target pixel the rounded mean of the box of source pixels it covers, channel by
// channel. When enlarging, the box is a single pixel, so nothing is blended. The transparency
// colour plays no part.
ESResult GEMemorySurface::CopyWithFilter(GESurface* const destination, const GERectangle& source,
                                         const GERectangle& destinationRectangle)
{
    if (destination == nullptr)
        return keseBadData;
    const Area from = Clip(source, *this);
    const Area to = Clip(destinationRectangle, *destination);
    if (from.Width() <= 0 || from.Height() <= 0 || to.Width() <= 0 || to.Height() <= 0)
        return keseOK;
    ESResult result = destination->Lock();
    if (result != keseOK)
        return result;
    const Pixels in = PixelsOf(*this);
    const Pixels out = PixelsOf(*destination);
    // An exact halving between ARGB 8888 surfaces (every mip level below the first): each byte
    // lane holds one 8-bit channel as it is, so the rounded mean of the lanes of the 2 x 2 box
    // is the same pixel the general path packs, made without unpacking and packing each channel.
    if (from.Width() == 2 * to.Width() && from.Height() == 2 * to.Height() && in.mFormat == 0 &&
        out.mFormat == 0 && in.mBytes == 4 && out.mBytes == 4) {
        for (long y = 0; y < to.Height(); ++y) {
            const uint8_t* row0 = in.At(from.x0, from.y0 + 2 * y);
            // The row below exists for each y because the source area is exactly twice as high as
            // the target.
            const uint8_t* row1 = row0 + in.mPitch;
            uint8_t* target = out.At(to.x0, to.y0 + y);
            for (long x = 0; x < to.Width(); ++x, row0 += 8, row1 += 8, target += 4)
                for (int lane = 0; lane < 4; ++lane) {
                    // lane + 4 is the same channel of the pixel to the right. Adding 2 before the
                    // division rounds to nearest: 10, 10, 11, 11 sum to 42 and give 44 / 4 = 11.
                    // Four times 255 still gives 255, so the cast loses nothing.
                    const unsigned sum = row0[lane] + row0[lane + 4] + row1[lane] + row1[lane + 4];
                    target[lane] = static_cast<uint8_t>((sum + 2) / 4);
                }
        }
        return destination->Unlock();
    }
    for (long y = 0; y < to.Height(); ++y) {
        const long sy0 = from.y0 + y * from.Height() / to.Height();
        // The box has at least one row even when enlarging, which also keeps the divisor below
        // from being 0. Shrinking 5 rows to 2 takes rows 0 and 1, then 2 to 4, with no row left
        // out or used twice.
        const long sy1 = std::max(sy0 + 1, from.y0 + (y + 1) * from.Height() / to.Height());
        for (long x = 0; x < to.Width(); ++x) {
            const long sx0 = from.x0 + x * from.Width() / to.Width();
            const long sx1 = std::max(sx0 + 1, from.x0 + (x + 1) * from.Width() / to.Width());
            unsigned long sums[4] = {0, 0, 0, 0};
            for (long sy = sy0; sy < sy1; ++sy)
                for (long sx = sx0; sx < sx1; ++sx) {
                    const uint32_t pixel = in.Read(sx, sy);
                    sums[0] += GEUnpackRed(in.mFormat, pixel);
                    sums[1] += GEUnpackGreen(in.mFormat, pixel);
                    sums[2] += GEUnpackBlue(in.mFormat, pixel);
                    sums[3] += GEUnpackAlpha(in.mFormat, pixel);
                }
            const unsigned long count = static_cast<unsigned long>((sy1 - sy0) * (sx1 - sx0));
            const auto mean = [count](const unsigned long sum) {
                // Half the count rounds to nearest: over 3 pixels, a sum of 7 gives 8 / 3 = 2 and
                // a sum of 8 gives 9 / 3 = 3.
                return (sum + count / 2) / count;
            };
            out.Write(to.x0 + x, to.y0 + y,
                      static_cast<uint32_t>(GEPackColor(out.mFormat, mean(sums[0]), mean(sums[1]),
                                                        mean(sums[2]), mean(sums[3]))));
        }
    }
    return destination->Unlock();
}

ESResult GEMemorySurface::SetTransparencyColor(const GEColor& colour)
{
    // Kept as a colour and packed anew by each CopyTo, so a change applies from the next copy on.
    mTransparencyColor = colour;
    return keseOK;
}

ESResult GEMemorySurface::TextLock()
{
    // A flag, not a count: a second lock doesn't wait or nest but answers keseBusy until
    // TextUnlock.
    if (mTextLocked)
        return keseBusy;
    mTextLocked = true;
    return keseOK;
}

ESResult GEMemorySurface::TextUnlock()
{
    // Each unlock needs its own lock before it; an extra one changes nothing and answers
    // keseNotFound.
    if (!mTextLocked)
        return keseNotFound;
    mTextLocked = false;
    return keseOK;
}

// The pixel must already be in this surface's format, since it is written as it is. An empty or
// reversed area needs no test, as the loops then run zero times.
void GEMemorySurface::Fill(const GERectangle& rectangle, const uint32_t pixel)
{
    const Area area = Clip(rectangle, *this);
    const Pixels out = PixelsOf(*this);
    for (long y = area.y0; y < area.y1; ++y)
        for (long x = area.x0; x < area.x1; ++x)
            out.Write(x, y, pixel);
}

ESResult GEMemoryScreen::CreateSurface(GESurfaceDescription& description, GESurface** surface)
{
    // Tested before the constructor allocates any memory. A side equal to the maximum is still
    // taken, and a refusal sets the caller's pointer to null.
    if (description.mWidth > kGETargaMaximumSide || description.mHeight > kGETargaMaximumSide) {
        *surface = nullptr;
        return keseBadData;
    }
    *surface = new GEMemorySurface(description, this);
    return keseOK;
}

namespace {

constexpr uint64_t kRefreshRate = 60;

} // namespace

GEMemoryScreen::GEMemoryScreen() : mName("Memory Screen")
{
    // Three sizes at two depths give six modes, the depth changing fastest: index 0 is 640 x 480
    // at 16 bits, index 1 the same size at 32, index 2 is 800 x 600 at 16. GetMode and SetMode
    // count in this order.
    const uint64_t sizes[][2] = {{640, 480}, {800, 600}, {1024, 768}};
    for (const auto& size : sizes)
        for (const uint64_t depth : {16u, 32u})
            mModes.push_back(GEVideoMode{size[0], size[1], kRefreshRate, depth,
                                         depth == 16 ? kgePixelFormatRGB565 : 0});
}

GEMemoryScreen::~GEMemoryScreen()
{
    DropDeviceSurfaces();
}

ESResult GEMemoryScreen::CreateAWindow(const GE2DPoint& origin, const unsigned long width,
                                       const unsigned long height, UString& /*className*/,
                                       UString& title, GEWindow*& window, const unsigned long mode,
                                       GEWindow* /*parent*/)
{
    // Mode 0 asks for a borderless window, any other mode for a resizable one.
    const uint32_t flags = mode == 0 ? kPlatWindowBorderless : kPlatWindowResizable;
    const long x = static_cast<long>(origin.x);
    const long y = static_cast<long>(origin.y);
    PlatWindow* const platformWindow =
        PlatWindowCreateAt(title.GetText(), static_cast<int32_t>(x), static_cast<int32_t>(y),
                           static_cast<int32_t>(width), static_cast<int32_t>(height), flags);
    if (platformWindow == nullptr) {
        window = nullptr;
        return keseFailed;
    }
    window = new GEWindow(platformWindow, x, y, static_cast<long>(width), static_cast<long>(height),
                          mode);
    return keseOK;
}

ESResult GEMemoryScreen::Capture(const GEWindow* const window, const bool fullScreen)
{
    if (window == nullptr)
        return keseBadData;
    // Only the flag is recorded: the window is neither kept nor resized, and no surface is made
    // until activation.
    mFullScreen = fullScreen;
    return keseOK;
}

ESResult GEMemoryScreen::Release(const GEWindow*)
{
    mFullScreen = false;
    // The front and back surfaces go as well, so the screen has to be activated again to get new
    // ones.
    DropDeviceSurfaces();
    return keseOK;
}

ESResult GEMemoryScreen::GetCurrentMode(GEVideoMode& mode)
{
    return GetMode(mCurrentMode, mode);
}

GERectangle GEMemoryScreen::GetDesktopRectangle()
{
    GEVideoMode largest;
    // The strict comparison keeps the earlier of two modes with equal area, so listing a size at
    // two depths makes no difference.
    for (const GEVideoMode& mode : mModes)
        if (mode.mWidth * mode.mHeight > largest.mWidth * largest.mHeight)
            largest = mode;
    return GERectangle::FromEdges(0.0f, 0.0f, static_cast<float>(largest.mWidth),
                                  static_cast<float>(largest.mHeight));
}

ESResult GEMemoryScreen::GetMode(const unsigned long index, GEVideoMode& mode)
{
    if (index >= mModes.size()) {
        // The caller's mode is reset on failure, so no values from an earlier call remain in it.
        mode = GEVideoMode();
        return keseOutOfRange;
    }
    mode = mModes[index];
    return keseOK;
}

ESResult GEMemoryScreen::SetMode(const unsigned long index)
{
    if (index >= mModes.size())
        return keseOutOfRange;
    // Changes the index alone; surfaces that exist keep their size and depth.
    mCurrentMode = index;
    return keseOK;
}

void GEMemoryScreen::MakeDeviceSurfaces(const GEWindow* const window)
{
    // Dropping the old pair first lets this run again at each resize without losing references. A
    // null window therefore leaves the screen with no surfaces.
    DropDeviceSurfaces();
    if (window == nullptr)
        return;
    GESurfaceDescription description;
    description.mWidth = window->GetWidth();
    description.mHeight = window->GetHeight();
    // The depth is fixed at 32 bits and doesn't follow the current mode.
    description.mBitDepth = 32;
    mFront = new GEMemorySurface(description);
    mBack = new GEMemorySurface(description);
}

void GEMemoryScreen::DropDeviceSurfaces()
{
    if (mFront != nullptr)
        mFront->Dereference();
    if (mBack != nullptr)
        mBack->Dereference();
    // Cleared so that a second call, such as the destructor's after Release, doesn't give back the
    // same references twice.
    mFront = nullptr;
    mBack = nullptr;
}

ESResult GEMemoryRasterizer::ActivateScreen(const unsigned long screen,
                                            GETextureManager* const textures,
                                            GEWindow* const window, unsigned long, bool,
                                            unsigned long)
{
    // This rasterizer has a single memory screen, so an index that leads to any other screen is
    // refused.
    if (GetScreen(screen) != &mScreen || window == nullptr)
        return keseBadData;
    // The manager loads its textures into this screen's memory surfaces.
    if (textures != nullptr) {
        textures->SetScreen(&mScreen);
        mScreen.mTextureManager = textures;
    }
    // Must come before the call below, which is handed the new surfaces; the old ones are dropped
    // here.
    mScreen.MakeDeviceSurfaces(window);
    return ActivateTheScreen(screen, mScreen.GetFrontSurface(), mScreen.GetBackSurface(), textures,
                             window);
}

ESResult GEMemoryRasterizer::ResizeScreen(const unsigned long screen, GEWindow* const window, bool,
                                          unsigned long)
{
    // Activates again to get surfaces of the window's present size. With null for the textures,
    // the screen keeps the manager it already has.
    return ActivateScreen(screen, nullptr, window, 0, false, 0);
}

ESResult GEMemoryRasterizer::GetTotalVideoMemory(const unsigned long screen, unsigned long& bytes)
{
    if (GetScreen(screen) != &mScreen) {
        bytes = 0;
        return keseOutOfRange;
    }
    // A fixed figure, 9437184 bytes, whatever surfaces exist.
    bytes = 1024ul * 768ul * 4ul * 3ul;
    return keseOK;
}

ESResult GEMemoryRasterizer::Clear(const GEColor& colour, const GERectangle& rectangle,
                                   const unsigned long screen)
{
    // Draws on the render target recorded for the screen; without a state or a target the call
    // answers keseBadData.
    const GERScreenState* const state = GetScreenState(screen);
    GESurface* const surface = state != nullptr ? state->mRenderTarget : nullptr;
    if (surface == nullptr)
        return keseBadData;
    const auto channel = [](const float value) {
        // The clamp keeps each channel within 8 bits, so that none spills into its neighbour when
        // shifted. 0.5 gives 127.5 + 0.5 = 128.
        const float clamped = value < 0.0f ? 0.0f : (value > 1.0f ? 1.0f : value);
        return static_cast<uint32_t>(clamped * 255.0f + 0.5f);
    };
    // The top byte is set to full, with red, green and blue below it: the colour (1, 0.5, 0)
    // becomes 0xFFFF8000.
    const uint32_t pixel = 0xFF000000u | (channel(colour.red) << 16) |
                           (channel(colour.green) << 8) | channel(colour.blue);
    // Only the rasterizer's own surfaces are in memory.
    GEMemorySurface* const memory = dynamic_cast<GEMemorySurface*>(surface);
    if (memory == nullptr)
        return keseBadData;
    // Fill clips the rectangle, so one that reaches past the target is cut, not refused.
    memory->Fill(rectangle, pixel);
    return keseOK;
}
