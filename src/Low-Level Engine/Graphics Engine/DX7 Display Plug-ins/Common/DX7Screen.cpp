/*
 * Runs one display through a DirectDraw object: it lists display modes, captures and releases the
 * screen, switches modes, and creates windows and surfaces. The constructor fills the mode table
 * first, because the current-mode lookup and the 32-bit probe both read it. That probe drives the
 * screen's own CreateAWindow, Capture, CreateSurface and Release in turn. Capture and Release keep
 * a count shared between screens, which decides whether a further screen may be captured, and
 * SetMode acts only after a full-screen Capture. Surface requests pass from CreateSurface to
 * CreateOneSurface, which translates them with DX7DescribeSurface and wraps the results in linked
 * DX7Surface objects.
 */
#include "DX7Screen.h"

#include <cmath>

#include "DX7PixelFormats.h"
#include "DX7Surface.h"
#include "ESErrorLog.h"
#include "ESVerify.h"
#include "GESurface.h"
#include "GEWindow.h"
#include "GXDevice.h"
#include "GXDirectDraw.h"
#include "GXSurface.h"
#include "PlatCursor.h"
#include "PlatError.h"
#include "PlatTime.h"
#include "PlatWindow.h"

namespace {

// Cooperative levels: full screen, allow reboot, normal, exclusive, focus window, device window,
// create device window, multi-threaded.
constexpr unsigned long kLevelFullScreenAttached = 0x513;
constexpr unsigned long kLevelFocus = 0x80;
constexpr unsigned long kLevelFullScreenDetached = 0x413;
constexpr unsigned long kLevelSecondFullScreen = 0x691;
constexpr unsigned long kLevelWindowed = 0x408;
constexpr unsigned long kLevelNormal = 0x8;

// Returned by Capture when another capture is active and the two screens may not be held together;
// no native error is recorded for it.
constexpr ESResult kCaptureRefused = 13;

// Effects capability bits: arithmetic stretching, shrinking and stretching in x and y.
constexpr uint64_t kCapsStretch = 0x20;
// This mask and the next hold two bits each, one per axis, so the constructor compares the masked
// value with the whole mask; a nonzero test would accept stretching in one direction only.
constexpr uint64_t kCapsShrinkXY = 0x1400;
constexpr uint64_t kCapsStretchXY = 0x14000;

// Enumeration callback that appends one mode to the vector passed as context. Returning 1 asks for
// the next mode, so the order of enumeration becomes the index that SetMode and GetMode take.
long AddMode(GXSURFACEDESC* const desc, void* const context)
{
    std::vector<GEVideoMode>& modes = *static_cast<std::vector<GEVideoMode>*>(context);
    GEVideoMode mode;
    mode.mWidth = desc->width;
    mode.mHeight = desc->height;
    mode.mRefreshRate = desc->refreshRate;
    mode.mBitDepth = desc->pixelFormat.bitsPerPixel;
    mode.mPixelFormat = DX7FindPixelFormat(desc->pixelFormat);
    modes.push_back(mode);
    return 1;
}

// Carries the answer out of the enumeration callback; found stays false when no format matches.
struct TextureFormatSearch
{
    bool found = false;
};

// A 32-bit format with bytes in all four standard positions.
long FindTextureFormat(GXPIXELFORMAT* const format, void* const context)
{
    if (format->bitsPerPixel == 32 && (format->alphaMask & 0xFF000000) != 0 &&
        (format->redMask & 0xFF0000) != 0 && (format->greenMask & 0xFF00) != 0 &&
        (format->blueMask & 0xFF) != 0) {
        static_cast<TextureFormatSearch*>(context)->found = true;
        // Zero ends the enumeration, since one match settles the question.
        return 0;
    }
    return 1;
}

} // namespace

// Translates an engine description into the native one. The type picks the capability bits and the
// flags that tell DirectDraw which fields are filled in, so a field added to a case needs its flag
// as well.
void DX7DescribeSurface(const GESurfaceDescription& description, GXSURFACEDESC& desc)
{
    const bool renderable = description.m3DRenderable != 0;
    const bool stable = description.mVolatility != 0;
    switch (description.mType) {
    case kgeSurfacePrimary:
        desc.flags = 0x1;
        desc.caps = renderable ? 0x10006200 : 0x10004200;
        break;
    case kgeSurfaceOffscreen:
        desc.flags = 0x1007;
        desc.caps = renderable ? 0x10006040 : 0x10004040;
        break;
    case kgeSurfaceFlipChain:
        desc.flags = 0x21;
        desc.backBufferCount = description.mBackBufferCount;
        desc.caps = renderable ? 0x10006218 : 0x10004218;
        break;
    case kgeSurfaceDepthBuffer:
        desc.flags = 0x1007;
        desc.caps = 0x10024000;
        break;
    case kgeSurfaceSystemMemory:
        desc.flags = 0x1007;
        desc.caps = renderable ? 0x2840 : 0x840;
        break;
    case kgeSurfaceTexture:
        desc.flags = 0x1007;
        // Textures compare with exactly 1, unlike the other types, where any nonzero value counts
        // as renderable.
        desc.caps = description.m3DRenderable == 1 ? 0x10007000 : 0x1000;
        if (description.m3DRenderable == 1)
            desc.caps2 = stable ? 8 : 4;
        else
            desc.caps2 = stable ? 0x18 : 0x14;
        break;
    case kgeSurfaceMipMappedTexture:
        desc.flags = 0x21007;
        desc.mipMapCount = description.mMipLevels;
        desc.caps = renderable ? 0x403008 : 0x401008;
        desc.caps2 = stable ? 0x18 : 0x14;
        break;
    default:
        desc.flags = 0x1007;
        desc.caps = 0;
        break;
    }
    if (description.mTransparencyEnabled != 0)
        desc.flags |= kGXDescColorKey;
    desc.width = description.mWidth;
    desc.height = description.mHeight;
    // An index outside the table leaves the pixel format of desc as the caller passed it.
    if (description.mPixelFormat < kDX7PixelFormatCount)
        desc.pixelFormat = gPixelFormats[description.mPixelFormat];
    // Has to follow the table copy, which overwrites the whole structure including its size.
    desc.pixelFormat.size = sizeof(GXPIXELFORMAT);
}

// Takes over the caller's reference to directDraw, which the destructor releases, and keeps its
// own copy of the name. The screen joins sScreens only once the probe has finished.
DX7Screen::DX7Screen(void* const window, GXDirectDraw* const directDraw, const UString& name,
                     const bool attachedToDesktop, const bool sharesPrimary)
    : mName(new UString(name)), mDirectDraw(directDraw), mWindow(window),
      mAttachedToDesktop(attachedToDesktop), mSharesPrimary(sharesPrimary)
{
    GXCAPS caps;
    if (mDirectDraw->GetCaps(&caps, nullptr) == kGXOK && (caps.caps2 & kCapsStretch) != 0) {
        mCanMinFilter = (caps.caps2 & kCapsShrinkXY) == kCapsShrinkXY;
        mCanMagFilter = (caps.caps2 & kCapsStretchXY) == kCapsStretchXY;
    }
    mDirectDraw->EnumDisplayModes(0, nullptr, &mModes, AddMode);
    GXSURFACEDESC current;
    if (mDirectDraw->GetDisplayMode(&current) == kGXOK) {
        // The first entry with equal width, height and depth wins and refresh rate is ignored, so
        // of two 800x600x16 modes at different rates the earlier one is chosen. Without a match
        // mCurrentMode keeps its initial value.
        for (size_t index = 0; index < mModes.size(); ++index) {
            const GEVideoMode& mode = mModes[index];
            if (mode.mWidth == current.width && mode.mHeight == current.height &&
                mode.mBitDepth == current.pixelFormat.bitsPerPixel) {
                mCurrentMode = static_cast<unsigned long>(index);
                break;
            }
        }
    }
    Test32BitSupport();
    sScreens.push_back(this);
}

DX7Screen::~DX7Screen()
{
    for (auto it = sScreens.begin(); it != sScreens.end(); ++it)
        if (*it == this) {
            sScreens.erase(it);
            // The erase invalidates the iterator, so the loop must stop here.
            break;
        }
    if (mDirectDraw != nullptr)
        mDirectDraw->Release();
    delete mName;
}

// Finds out by trial whether the device and its textures work in 32 bits. Both answers start as
// false and stay so if any step fails, including a Capture refused because another screen is
// already held.
void DX7Screen::Test32BitSupport()
{
    m32BitDeviceSupport = false;
    m32BitTextureSupport = false;
    UString className("TestWindowClass");
    UString title("");
    GEWindow* window = nullptr;
    if (CreateAWindow(GE2DPoint(0.0f, 0.0f), 16, 16, className, title, window, 1, nullptr) !=
        keseOK)
        return;
    if (Capture(window, false) != keseOK) {
        // CreateAWindow hands ownership to its caller, so each exit after it has to delete the
        // window.
        delete window;
        return;
    }
    // The mode count serves as the "not found" value, as no valid index can equal it; without an
    // 800x600x16 mode the device tests are skipped.
    unsigned long modeIndex = GetModeCount();
    for (unsigned long index = 0; index < GetModeCount(); ++index)
        if (mModes[index].mWidth == 800 && mModes[index].mHeight == 600 &&
            mModes[index].mBitDepth == 16) {
            modeIndex = index;
            break;
        }
    // All three start null because the chain of conditions below can stop at any step, and the
    // cleanup releases just what was obtained.
    GESurface* surface = nullptr;
    GXDirectDraw* direct3D = nullptr;
    GXDevice* device = nullptr;
    if (modeIndex < GetModeCount()) {
        GESurfaceDescription description;
        description.mType = kgeSurfaceOffscreen;
        description.mPixelFormat = static_cast<unsigned long>(mModes[modeIndex].mPixelFormat);
        description.mBitDepth = static_cast<unsigned long>(mModes[modeIndex].mBitDepth);
        description.mWidth = 2;
        description.mHeight = 2;
        description.m3DRenderable = 1;
        if (CreateSurface(description, &surface) == keseOK &&
            mDirectDraw->QueryInterface(kGXIIDDirect3D, reinterpret_cast<void**>(&direct3D)) ==
                kGXOK &&
            direct3D->CreateDevice(2, static_cast<DX7Surface*>(surface)->GetGXSurface(), &device) ==
                kGXOK) {
            GXDEVICEDESC caps;
            device->GetCaps(&caps);
            m32BitDeviceSupport = (caps.second & 0x100) != 0;
            TextureFormatSearch search;
            device->EnumTextureFormats(FindTextureFormat, &search);
            // A listed format is not taken as proof: support is reported only if a 16x16 texture
            // can really be created.
            if (search.found) {
                GESurfaceDescription texture;
                texture.mType = kgeSurfaceTexture;
                texture.mPixelFormat = 0;
                texture.mVolatility = 1;
                texture.mBitDepth = 32;
                texture.mWidth = 16;
                texture.mHeight = 16;
                GESurface* made = nullptr;
                m32BitTextureSupport = CreateSurface(texture, &made) == keseOK;
                if (made != nullptr)
                    made->Dereference();
            }
        }
    }
    // Released in reverse order of creation: the device renders to the surface, so it goes first.
    if (device != nullptr)
        device->Release();
    if (direct3D != nullptr)
        direct3D->Release();
    if (surface != nullptr)
        surface->Dereference();
    Release(window);
    // The test window goes now: the display must not keep it as the window of later surfaces.
    mDirectDraw->SetCooperativeLevel(nullptr, kLevelNormal);
    delete window;
}

// Takes the display for a window, in full screen or windowed. The first capture is unrestricted;
// while one is active, another succeeds only if both the first captured screen and this one are
// attached to the desktop. On failure the shared count is left alone.
ESResult DX7Screen::Capture(const GEWindow* const window, const bool fullscreen)
{
    PlatWindow* const native = window != nullptr ? window->GetNativeHandle() : nullptr;
    unsigned long level = 0;
    bool second = false;
    if (sScreensCaptured > 0) {
        if (!(sFirstCaptureWasAttachedToDesktop && mAttachedToDesktop))
            return kCaptureRefused;
        second = true;
    }
    if (fullscreen) {
        if (second)
            level = kLevelSecondFullScreen;
        else if (mAttachedToDesktop) {
            // The first attached screen needs two calls, the focus window and then the full-screen
            // level. kLevelSecondFullScreen already contains the 0x80 focus bit, so later screens
            // manage with one.
            if (mDirectDraw->SetCooperativeLevel(native, kLevelFocus) != kGXOK) {
                ESRecordNativeError(1);
                mFullScreen = false;
                return keseFailed;
            }
            level = kLevelFullScreenAttached;
        } else
            level = kLevelFullScreenDetached;
    } else
        level = kLevelWindowed;
    const GXResult result = mDirectDraw->SetCooperativeLevel(native, level);
    if (result != kGXOK) {
        ESRecordNativeError(static_cast<uint32_t>(result));
        mFullScreen = false;
        return keseFailed;
    }
    mFullScreen = fullscreen;
    // Only the first capture sets this, since later ones are judged against it.
    if (!second)
        sFirstCaptureWasAttachedToDesktop = mAttachedToDesktop;
    ++sScreensCaptured;
    return keseOK;
}

// Returns the display to the normal level and gives back one capture. If the native call fails,
// the count and mFullScreen stay as they were, so the screen still counts as captured.
ESResult DX7Screen::Release(const GEWindow* const window)
{
    PlatWindow* const native = window != nullptr ? window->GetNativeHandle() : nullptr;
    const GXResult result = mDirectDraw->SetCooperativeLevel(native, kLevelNormal);
    if (result != kGXOK) {
        ESRecordNativeError(static_cast<uint32_t>(result));
        return keseFailed;
    }
    mFullScreen = false;
    // Keeps the count from dropping below zero when Release is called without a matching Capture.
    if (sScreensCaptured > 0)
        --sScreensCaptured;
    return keseOK;
}

ESResult DX7Screen::SetMode(const unsigned long index)
{
    // A windowed screen reports success without changing anything, even for an index out of range,
    // because this test comes before the range check.
    if (!mFullScreen)
        return keseOK;
    if (index >= mModes.size())
        return keseOutOfRange;
    const GEVideoMode& mode = mModes[index];
    // A mode outside the format table passes its own bit depth.
    const unsigned long depth =
        mode.mPixelFormat < kDX7PixelFormatCount
            ? static_cast<unsigned long>(gPixelFormats[mode.mPixelFormat].bitsPerPixel)
            : static_cast<unsigned long>(mode.mBitDepth);
    mCurrentMode = index;
    const GXResult result = mDirectDraw->SetDisplayMode(
        static_cast<unsigned long>(mode.mWidth), static_cast<unsigned long>(mode.mHeight), depth,
        static_cast<unsigned long>(mode.mRefreshRate), 0);
    if (result != kGXOK) {
        ESRecordNativeError(static_cast<uint32_t>(result));
        return keseFailed;
    }
    return keseOK;
}

ESResult DX7Screen::GetCurrentMode(GEVideoMode& mode)
{
    return GetMode(mCurrentMode, mode);
}

ESResult DX7Screen::GetMode(const unsigned long index, GEVideoMode& mode)
{
    if (index >= mModes.size()) {
        // Resets the output, so a caller that ignores the result does not read values left from an
        // earlier call.
        mode = GEVideoMode();
        return keseNotFound;
    }
    mode = mModes[index];
    return keseOK;
}

// Builds the rectangle from the current mode with its corner at the origin: an 800x600 mode gives
// edges 0, 0, 800, 600. It is recomputed on each call, so it follows SetMode.
GERectangle DX7Screen::GetDesktopRectangle()
{
    GEVideoMode mode;
    GetCurrentMode(mode);
    mDesktopRectangle = GERectangle::FromEdges(0.0f, 0.0f, static_cast<float>(mode.mWidth),
                                               static_cast<float>(mode.mHeight));
    return mDesktopRectangle;
}

ESResult DX7Screen::RestoreAllSurfaces()
{
    // While the display is unavailable, restoring cannot work. The pause keeps a caller that
    // retries in a loop from spinning.
    if (mDirectDraw->TestCooperativeLevel() != kGXOK) {
        PlatSleep(100);
        return keseFailed;
    }
    return mDirectDraw->RestoreAllSurfaces() == kGXOK ? keseOK : keseFailed;
}

// Creates a native window and wraps it in a GEWindow that the caller owns; window is null after a
// failure. The class name and the last parameter are not used.
ESResult DX7Screen::CreateAWindow(const GE2DPoint& origin, const unsigned long width,
                                  const unsigned long height, UString&, UString& title,
                                  GEWindow*& window, const unsigned long mode, GEWindow*)
{
    window = nullptr;
    int32_t displayWidth = 0;
    int32_t displayHeight = 0;
    PlatWindowGetDisplaySize(nullptr, &displayWidth, &displayHeight);
    PlatWindow* native = nullptr;
    const int32_t w = static_cast<int32_t>(width);
    const int32_t h = static_cast<int32_t>(height);
    if (mode == 1)
        native = PlatWindowCreate(title.GetText(), w, h, 1);
    else if (w < displayWidth || h < displayHeight)
        native = PlatWindowCreateAt(title.GetText(), static_cast<int32_t>(std::lround(origin.x)),
                                    static_cast<int32_t>(std::lround(origin.y)), w, h, 48);
    else
        native = PlatWindowCreate(title.GetText(), w, h, 2);
    if (native == nullptr) {
        ESDebugOut("CreateAWindow: %s\n", PlatWindowLastError());
        ESRecordNativeError(PlatGetLastError());
        return keseFailed;
    }
    PlatCursorShow(0);
    window = new GEWindow(native, 0, 0, static_cast<long>(width), static_cast<long>(height), mode);
    return keseOK;
}

// Creates the native surface and wraps it, then walks the attached surfaces of mip maps and flip
// chains, appending each wrapper to the one before. If the walk ends early, the shorter chain is
// still returned as success.
ESResult DX7Screen::CreateOneSurface(GESurfaceDescription& description, GESurface** const surface)
{
    *surface = nullptr;
    GXSURFACEDESC desc;
    DX7DescribeSurface(description, desc);
    GXSurface* made = nullptr;
    const GXResult result = mDirectDraw->CreateSurface(&desc, &made, nullptr);
    if (result != kGXOK) {
        ESRecordNativeError(static_cast<uint32_t>(result));
        return keseFailed;
    }
    DX7Surface* const top = new DX7Surface(made, description, this);
    if (description.mType == kgeSurfaceMipMappedTexture) {
        // Works on a copy so the caller's description keeps the top size.
        GESurfaceDescription level = description;
        DX7Surface* current = top;
        // Starts at 1 because top is already level 0. A 256x256 texture with four levels adds
        // wrappers of 128, 64 and 32.
        for (unsigned long index = 1; index < description.mMipLevels; ++index) {
            GXSCAPS caps;
            caps.caps = kGXCapsMipMap;
            GXSurface* attached = nullptr;
            if (current->GetGXSurface()->GetAttachedSurface(&caps, &attached) != kGXOK)
                break;
            level.mWidth /= 2;
            level.mHeight /= 2;
            DX7Surface* const next = new DX7Surface(attached, level, this);
            current->AppendAttached(next);
            current = next;
        }
    } else if (description.mType == kgeSurfaceFlipChain) {
        // Changed only after top was built as the flip chain, so the attached wrappers are
        // described as back buffers. The parameter is a reference, so the caller sees the new type
        // too.
        description.mType = kgeSurfaceBackBuffer;
        DX7Surface* current = top;
        for (unsigned long index = 0; index < description.mBackBufferCount; ++index) {
            GXSCAPS caps;
            caps.caps = kGXCapsFlip;
            GXSurface* attached = nullptr;
            if (current->GetGXSurface()->GetAttachedSurface(&caps, &attached) != kGXOK)
                break;
            // The flip chain keeps its own reference; the wrapper of a back buffer holds none.
            attached->Release();
            DX7Surface* const next = new DX7Surface(attached, description, this);
            current->AppendAttached(next);
            current = next;
        }
    }
    *surface = top;
    return keseOK;
}

// Passes requests straight on, except depth buffers that ask for the best format available. For
// those it tries three depths in the requested order and stops at the first that works.
ESResult DX7Screen::CreateSurface(GESurfaceDescription& description, GESurface** const surface)
{
    if (description.mType != kgeSurfaceDepthBuffer ||
        (description.mPixelFormat != kDX7DepthBestFromSmallest &&
         description.mPixelFormat != kDX7DepthBestFromLargest))
        return CreateOneSurface(description, surface);
    const unsigned long largestFirst[] = {kDX7Depth32, kDX7Depth24, kDX7Depth16};
    const unsigned long smallestFirst[] = {kDX7Depth16, kDX7Depth24, kDX7Depth32};
    const unsigned long* const order =
        description.mPixelFormat == kDX7DepthBestFromLargest ? largestFirst : smallestFirst;
    ESResult result = keseFailed;
    for (int attempt = 0; attempt < 3; ++attempt) {
        // Writes each attempt into the caller's description, which therefore names the format
        // obtained. With largest first, if 32 bits fails and 24 succeeds, it ends with kDX7Depth24
        // and a bit depth of 24. If all three fail, it holds the last one tried.
        description.mPixelFormat = order[attempt];
        description.mBitDepth = order[attempt] == kDX7Depth32   ? 32
                                : order[attempt] == kDX7Depth24 ? 24
                                                                : 16;
        result = CreateOneSurface(description, surface);
        if (result == keseOK)
            break;
    }
    return result;
}
