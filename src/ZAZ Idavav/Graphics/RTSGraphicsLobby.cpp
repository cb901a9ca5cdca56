// The online lobby's frame while the lobby is shown: copied into a surface of the screen's pixel
// format when it changes, letterboxed into the screen and presented at least every 100 ms.
#include <bit>
#include <cstdint>

#include "GERasterizer.h"
#include "GEScreen.h"
#include "GESurface.h"
#include "RTSGraphics.h"
#include "TMTime.h"
#include "VHRendererHost.h"

namespace {

constexpr unsigned long kLobbySurfaceType = 4;
constexpr uint32_t kLobbyPresentInterval = 100;

} // namespace

// Each channel is cut to its field's width by division and shifted into place. The sums work like
// a bitwise or as long as the inputs stay within 0 to 255; a larger value would spill into the
// neighbouring field.
uint32_t RTSConvertLobbyPixel(const unsigned long format, const uint32_t r, const uint32_t g,
                              const uint32_t b)
{
    switch (format) {
    case 0:
    case 1:
        return 0xFF000000u + (r << 16) + (g << 8) + b;
    case 2:
        // Four bits per channel with the top four set: red 255, green 128, blue 0 gives 0xFF80.
        // Masking green with 0xF0 equals dividing it by 16 and shifting it by 4.
        return 0xF000u + ((r / 16) << 8) + (g & 0xF0u) + b / 16;
    case 3:
    case 5:
        // Five bits per channel below a set top bit: the same colour gives 0xFE00.
        return 0x8000u + ((r / 8) << 10) + ((g / 8) << 5) + b / 8;
    case 4:
    case 6:
        // Five bits per channel above a set lowest bit: the same colour gives 0xFC01.
        return ((r / 8) << 11) + ((g / 8) << 6) + ((b / 8) << 1) + 1;
    default:
        // Green gets six bits here, hence the division by 4: the same colour gives 0xFC00, with no
        // bit left over.
        return ((r / 8) << 11) + ((g / 4) << 5) + b / 8;
    }
}

// Needs mLobbySurface locked, with exactly the size of the frame, and a pitch of at least four
// bytes per pixel; RenderLobby checks this before the call.
void RTSGraphics::CopyLobbyFrame(const uint32_t* const pixels, const int width, const int height,
                                 const int pitch)
{
    const unsigned long format = mLobbySurface->GetPixelFormat();
    const bool wide = format == 0 || format == 1;
    uint8_t* const destination = static_cast<uint8_t*>(mLobbySurface->GetMemoryAddress());
    const unsigned long rowBytes = mLobbySurface->GetBytesPerRow();
    const uint8_t* const source = reinterpret_cast<const uint8_t*>(pixels);
    // A 32-bit surface holds the frame's own words with the alpha byte set: one word per pixel,
    // a loop the compiler turns into vector stores, where the rows lie on word boundaries.
    if constexpr (std::endian::native == std::endian::little) {
        if (wide && reinterpret_cast<uintptr_t>(destination) % alignof(uint32_t) == 0 &&
            rowBytes % sizeof(uint32_t) == 0 && pitch % 4 == 0) {
            for (int y = 0; y < height; ++y) {
                // Rows are stepped by the pitch, because they may be padded: with a width of 100
                // and a pitch of 416, row 2 starts at word 208, not 200.
                const uint32_t* const in = pixels + static_cast<size_t>(y) * (pitch / 4);
                uint32_t* const out =
                    reinterpret_cast<uint32_t*>(destination + static_cast<size_t>(y) * rowBytes);
                for (int x = 0; x < width; ++x)
                    out[x] = in[x] | 0xFF000000u;
            }
            return;
        }
    }
    for (int y = 0; y < height; ++y) {
        const uint8_t* in = source + static_cast<size_t>(y) * static_cast<size_t>(pitch);
        uint8_t* out = destination + static_cast<size_t>(y) * rowBytes;
        for (int x = 0; x < width; ++x, in += 4) {
            // The source bytes are blue, green, red and an ignored fourth. Bytes 10, 20, 30, 00 in
            // hexadecimal become 0xFF302010 on a 32-bit surface, the same as in the loop above.
            const uint32_t value = RTSConvertLobbyPixel(format, in[2], in[1], in[0]);
            // Written low byte first, so the layout in the surface does not depend on the
            // processor's byte order.
            if (wide) {
                for (int i = 0; i < 4; ++i)
                    *out++ = static_cast<uint8_t>(value >> (8 * i));
            } else {
                *out++ = static_cast<uint8_t>(value);
                *out++ = static_cast<uint8_t>(value >> 8);
            }
        }
    }
}

// Holds the lobby lock from the check to the end of the show, so every return has to release it.
// The frame is copied only when needed, while presenting has its own condition further down.
void RTSGraphics::RenderLobby()
{
    VHRendererHost& host = VHRenderer();
    host.LobbyLock();
    GESurface* const screenSurface =
        mRasterizer != nullptr ? mRasterizer->GetRenderSurface(mScreenIndex) : nullptr;
    GEScreen* const screen = mRasterizer != nullptr ? mRasterizer->GetScreen(mScreenIndex) : nullptr;
    if (!host.LobbyIsShown() || screenSurface == nullptr || screen == nullptr) {
        host.LobbyUnlock();
        return;
    }
    bool changed = false;
    const unsigned long screenWidth = screenSurface->GetWidth();
    const unsigned long screenHeight = screenSurface->GetHeight();
    // The stored size starts at 0 by 0, so the first pass also fits the lobby to the screen.
    if (screenWidth != mLobbyScreenWidth || screenHeight != mLobbyScreenHeight) {
        mLobbyScreenWidth = screenWidth;
        mLobbyScreenHeight = screenHeight;
        host.LobbyFitSurface();
        changed = true;
    }
    const uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int pitch = 0;
    uint32_t serial = 0;
    if (host.LobbyLockFrame(pixels, width, height, pitch, serial)) {
        // The frame's size comes from the lobby: a frame without pixels, of no width or height,
        // or with rows shorter than its width makes no surface and is not read.
        const bool usable = pixels != nullptr && width > 0 && height > 0 &&
                            static_cast<long long>(pitch) >= static_cast<long long>(width) * 4;
        // A surface of another size or pixel format cannot take the new frame and is replaced.
        // After an unusable frame none is left, and nothing is presented below.
        if (mLobbySurface != nullptr &&
            (!usable || mLobbySurface->GetWidth() != static_cast<unsigned long>(width) ||
             mLobbySurface->GetHeight() != static_cast<unsigned long>(height) ||
             mLobbySurface->GetPixelFormat() != screenSurface->GetPixelFormat())) {
            mLobbySurface->Dereference();
            mLobbySurface = nullptr;
        }
        if (mLobbySurface == nullptr && usable) {
            GESurfaceDescription description;
            description.mType = kLobbySurfaceType;
            description.mWidth = static_cast<unsigned long>(width);
            description.mHeight = static_cast<unsigned long>(height);
            description.mPixelFormat = screenSurface->GetPixelFormat();
            description.mBitDepth = screenSurface->GetPixelDepth();
            if (screen->CreateSurface(description, &mLobbySurface) != keseOK)
                mLobbySurface = nullptr;
            // A new surface holds no picture yet, so the frame has to be copied even if its serial
            // is the one copied last.
            if (mLobbySurface != nullptr)
                changed = true;
        }
        if (mLobbySurface != nullptr && (changed || serial != mLobbyFrameSerial) &&
            mLobbySurface->Lock() == keseOK) {
            CopyLobbyFrame(pixels, width, height, pitch);
            mLobbySurface->Unlock();
            // Noted only after the copy, so that a new frame whose surface could not be locked is
            // tried again in the next pass.
            mLobbyFrameSerial = serial;
            changed = true;
        }
    }
    host.LobbyUnlockFrame();
    const uint32_t now = TMGetTime();
    // The unsigned difference stays right when the time wraps: from 4294967290 to 20 it is 26.
    // Without a change the picture is still presented again after the interval.
    if (mLobbySurface != nullptr && (changed || now - mLobbyLastPresent >= kLobbyPresentInterval)) {
        const float frameWidth = static_cast<float>(mLobbySurface->GetWidth());
        const float frameHeight = static_cast<float>(mLobbySurface->GetHeight());
        const float fullWidth = static_cast<float>(screenWidth);
        const float fullHeight = static_cast<float>(screenHeight);
        const float scaleX = fullWidth / frameWidth;
        const float scaleY = fullHeight / frameHeight;
        // The smaller factor keeps the whole frame visible. A frame of 800 by 600 on a screen of
        // 1920 by 1080 has factors 2.4 and 1.8; with 1.8 it becomes 1440 by 1080, with left at 240
        // and top at 0.
        const float scale = scaleX < scaleY ? scaleX : scaleY;
        // The cast to long drops the fraction, so that the picture starts on a whole pixel.
        const float left = static_cast<float>(static_cast<long>((fullWidth - frameWidth * scale) * 0.5f));
        const float top =
            static_cast<float>(static_cast<long>((fullHeight - frameHeight * scale) * 0.5f));
        const GERectangle whole = GERectangle::FromEdges(0.0f, 0.0f, fullWidth, fullHeight);
        // Bars exist only if an edge is at least one pixel away; a frame that fills the screen
        // needs no clearing.
        if (left >= 1.0f || top >= 1.0f)
            mRasterizer->Clear(GEColor{0.0f, 0.0f, 0.0f}, whole, mScreenIndex);
        const ESResult copied = mLobbySurface->CopyTo(
            screenSurface, GERectangle::FromEdges(0.0f, 0.0f, frameWidth, frameHeight),
            GERectangle::FromEdges(left, top, left + frameWidth * scale, top + frameHeight * scale),
            false);
        // Stays keseOK when the copy failed, so the test below then depends on the copy's result
        // alone.
        ESResult shown = keseOK;
        if (copied == keseOK)
            shown = mRasterizer->ShowScene(mScreenIndex);
        if (copied == kRTSFrameSurfacesLost || shown == kRTSFrameSurfacesLost)
            RestoreSurfaces();
        // Set after a failure as well, so without a change the next attempt comes once the
        // interval has passed.
        mLobbyLastPresent = now;
    }
    host.LobbyUnlock();
}
