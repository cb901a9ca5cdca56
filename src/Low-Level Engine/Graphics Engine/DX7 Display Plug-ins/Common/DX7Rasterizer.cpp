// The rasterizer's life cycle: finding the displays, activating a screen with its surfaces and
// device, rendering into an off-screen surface instead, resizing, and deactivation.
#include "DX7Rasterizer.h"

#include "DX7Ground.h"
#include "DX7Movie.h"
#include "DX7PixelFormats.h"
#include "DX7Screen.h"
#include "DX7Surface.h"
#include "DX7VertexArrays.h"
#include "ESVerify.h"
#include "GESurface.h"
#include "GETextureManager.h"
#include "GEWindow.h"
#include "GXCore.h"
#include "GXDirectDraw.h"
#include "GXDisplay.h"
#include "GXSurface.h"

namespace {

constexpr uint64_t kCaps3D = 0x1;

struct EnumerationContext
{
    unsigned long mDevices = 0;
};

// Runs once for each display during ActivateRasterizer. Every path answers 1, which in
// DirectDraw's enumeration convention asks for the next display, so one unusable display does not
// keep the others from being found.
long EnumerateDisplay(const void* const identifier, const char* const description, const char*,
                      void* const context, void* const monitor)
{
    ++static_cast<EnumerationContext*>(context)->mDevices;
    GXDirectDraw* directDraw = nullptr;
    const ESResult created = GXDirectDrawCreate(identifier, &directDraw);
    if (created != keseOK || directDraw == nullptr) {
        ESRecordNativeError(static_cast<uint32_t>(created));
        return 1;
    }
    GXCAPS caps;
    const GXResult queried = directDraw->GetCaps(&caps, nullptr);
    // A failed query is recorded as a native error, while a display that merely lacks the 3D bit
    // is passed over silently. In both cases no screen has been made yet, so the DirectDraw object
    // is released here.
    if (queried != kGXOK || (caps.caps & kCaps3D) == 0) {
        if (queried != kGXOK)
            ESRecordNativeError(static_cast<uint32_t>(queried));
        directDraw->Release();
        return 1;
    }
    const bool primary = identifier == nullptr || monitor != nullptr;
    DX7Screen* const screen = new DX7Screen(
        nullptr, directDraw, UString(description != nullptr ? description : ""), primary, primary);
    // The context carries just a counter, so the rasterizer is reached through the static pointer
    // that ActivateRasterizer sets around the enumeration. An accepted screen lives on in the
    // rasterizer's state until Deactivate deletes it; a refused one is deleted at once.
    DX7Rasterizer* const rasterizer = DX7Rasterizer::gEnumeratingRasterizer;
    if (rasterizer != nullptr && rasterizer->GetIsScreenValid(screen))
        rasterizer->AddValidScreen(screen);
    else
        delete screen;
    return 1;
}

GESurfaceDescription Description(const unsigned long type, const unsigned long format,
                                 const unsigned long depth, const unsigned long width,
                                 const unsigned long height)
{
    GESurfaceDescription description;
    description.mType = type;
    description.mPixelFormat = format;
    description.mBitDepth = depth;
    description.mWidth = width;
    description.mHeight = height;
    description.mVolatility = 0;
    description.m3DRenderable = 1;
    description.mTransparencyEnabled = 0;
    return description;
}

// The requested format index is passed on unchanged, including 12 and 13, which ask for several
// formats in turn. The bit depth beside it is 32 for index 9 and 16 for every other index.
GESurfaceDescription DepthDescription(const unsigned long format, const unsigned long width,
                                      const unsigned long height)
{
    return Description(kgeSurfaceDepthBuffer, format, format == kDX7Depth32 ? 32 : 16, width,
                       height);
}

// Gives up one reference and clears the caller's pointer, so that a second call on the same
// pointer does nothing. Null is accepted.
void Drop(GESurface*& surface)
{
    if (surface != nullptr)
        surface->Dereference();
    surface = nullptr;
}

} // namespace

uint64_t gLightsInUse[8] = {};

DX7Rasterizer::DX7Rasterizer(const UString& name) : GERasterizer(name) {}

// Deletes just the state records that are still listed. Deactivate deletes them itself and empties
// the list, so after it this loop finds nothing and no state is deleted twice.
DX7Rasterizer::~DX7Rasterizer()
{
    for (DX7RScreenState* const state : mDX7ScreenStates)
        delete state;
}

// The static pointer is valid only while the enumeration runs and is cleared before the result is
// looked at, so a failure leaves no stale pointer behind. An enumeration that succeeds without
// adding a screen still answers keseOK.
ESResult DX7Rasterizer::ActivateRasterizer()
{
    gEnumeratingRasterizer = this;
    EnumerationContext context;
    const GXResult result = GXDirectDrawEnumerateEx(EnumerateDisplay, &context, 0);
    gEnumeratingRasterizer = nullptr;
    if (result != kGXOK) {
        ESRecordNativeError(static_cast<uint32_t>(result));
        return keseFailed;
    }
    // The name given at construction stays when the renderer reports null or an empty string.
    if (const char* const renderer = GXGetRendererName(); renderer != nullptr && *renderer != 0)
        SetName(UString(renderer));
    sActiveRasterizer = this;
    return keseOK;
}

// The new state goes to the end of the list, and its position is the screen number that
// GetDX7ScreenState takes. The same number is used for the base class's GetScreenState, so both
// lists must grow in step. The cast requires the screen to be a DX7Screen.
ESResult DX7Rasterizer::AddValidScreen(GEScreen* const screen)
{
    mDX7ScreenStates.push_back(new DX7RScreenState(static_cast<DX7Screen*>(screen)));
    return GERasterizer::AddValidScreen(screen);
}

// The base answer refuses every screen: unless a subclass overrides this, EnumerateDisplay deletes
// each screen it makes and the rasterizer ends up with none.
bool DX7Rasterizer::GetIsScreenValid(DX7Screen*)
{
    return false;
}

ESResult DX7Rasterizer::CreateVertexBuffers(unsigned long)
{
    return keseFailed;
}

// Either pointer may be null, as when the creation of the primary failed. A render surface that is
// a back buffer must not be dropped here, because ActivateScreen took no reference of its own to
// it. The parameters are copies, so the caller's pointers keep their old values and must not be
// used afterwards.
void DX7Rasterizer::ReleaseActivationSurfaces(GESurface* primary, GESurface* render,
                                              const bool ownRender)
{
    if (ownRender)
        Drop(render);
    Drop(primary);
}

// Works in three stages: create the surfaces, let ActivateTheScreen set up the screen on them,
// then bind them and send the default states. The result is carried from step to step, so the
// first failure skips the remaining creations and ends in one common release. The screen's stored
// surfaces are replaced only after everything before has succeeded.
ESResult DX7Rasterizer::ActivateScreen(const unsigned long screen, GETextureManager* const textures,
                                       GEWindow* const window, const unsigned long backBufferCount,
                                       const bool zBuffer, const unsigned long zFormat)
{
    DX7RScreenState* const state = GetDX7ScreenState(screen);
    if (state == nullptr)
        return keseOutOfRange;
    DX7Screen& display = *state->mScreen;
    // A windowed screen sizes its render surface to the window.
    if (!display.GetIsFullScreen() && window == nullptr)
        return keseBadData;
    GEVideoMode mode;
    display.GetCurrentMode(mode);
    const unsigned long width = static_cast<unsigned long>(mode.mWidth);
    const unsigned long height = static_cast<unsigned long>(mode.mHeight);
    const unsigned long depth = static_cast<unsigned long>(mode.mBitDepth);
    const unsigned long format = static_cast<unsigned long>(mode.mPixelFormat);
    GESurface* primary = nullptr;
    GESurface* render = nullptr;
    // The windowed render surface is the activation's own; a back buffer belongs to the primary.
    bool ownRender = false;
    ESResult result = keseOK;
    if (display.GetIsFullScreen()) {
        // With back buffers the primary is a flip chain and its first attached surface is drawn
        // to. With a count of 0 it is a plain primary and render stays null, which from here on
        // means drawing straight to the primary.
        GESurfaceDescription description =
            Description(backBufferCount > 0 ? kgeSurfaceFlipChain : kgeSurfacePrimary, format,
                        depth, width, height);
        description.mBackBufferCount = backBufferCount;
        result = display.CreateSurface(description, &primary);
        if (result == keseOK && backBufferCount > 0)
            render = primary->GetAttachedSurface(0);
        if (result == keseOK && zBuffer) {
            GESurfaceDescription depthDescription = DepthDescription(zFormat, width, height);
            GESurface* depthBuffer = nullptr;
            result = display.CreateSurface(depthDescription, &depthBuffer);
            if (result == keseOK) {
                // The depth buffer belongs on the surface that is drawn to, so it goes to the back
                // buffer when there is one. The reference from its creation is given up whether or
                // not the attachment succeeded.
                result = (render != nullptr ? render : primary)->AttachSurface(depthBuffer);
                depthBuffer->Dereference();
            }
        }
    } else {
        GESurfaceDescription description =
            Description(kgeSurfacePrimary, format, depth, width, height);
        result = display.CreateSurface(description, &primary);
        // Only a count of exactly 1 makes a separate render surface for a window; any other count
        // draws to the primary.
        if (result == keseOK && backBufferCount == 1) {
            GESurfaceDescription renderDescription = Description(
                kgeSurfaceOffscreen, format, depth, window->GetWidth(), window->GetHeight());
            result = display.CreateSurface(renderDescription, &render);
            ownRender = result == keseOK;
        }
        if (result == keseOK && zBuffer) {
            // The depth buffer takes the size of the surface it is attached to. On a 1024 x 768
            // desktop with an 800 x 600 window, one back buffer gives a depth buffer of 800 x 600
            // and none gives 1024 x 768.
            const unsigned long depthWidth = render != nullptr ? window->GetWidth() : width;
            const unsigned long depthHeight = render != nullptr ? window->GetHeight() : height;
            GESurfaceDescription depthDescription =
                DepthDescription(zFormat, depthWidth, depthHeight);
            GESurface* depthBuffer = nullptr;
            result = display.CreateSurface(depthDescription, &depthBuffer);
            if (result == keseOK) {
                result = (render != nullptr ? render : primary)->AttachSurface(depthBuffer);
                depthBuffer->Dereference();
            }
        }
    }
    if (result == keseOK)
        result = ActivateTheScreen(screen, primary, render, textures, window);
    if (result != keseOK) {
        ReleaseActivationSurfaces(primary, render, ownRender);
        return result;
    }
    BindActivatedScreen(screen, textures, window, primary, render);
    // The state holds its own references now.
    if (ownRender)
        render->Dereference();
    primary->Dereference();
    SetRenderTarget(render, screen);
    ResetRenderStates(screen);
    state->m3DMode = false;
    Set3DMode(screen);
    return keseOK;
}

// The screen number must already be checked, since the states are used here without a null test;
// both callers do so first. The render surface may be null or the same surface as the primary.
void DX7Rasterizer::BindActivatedScreen(const unsigned long screen,
                                        GETextureManager* const textures, GEWindow* const window,
                                        GESurface* const primary, GESurface* const render)
{
    DX7Screen& display = *GetDX7ScreenState(screen)->mScreen;
    if (textures != nullptr)
        textures->SetScreen(&display);
    display.mTextureManager = textures;
    SetScreenSurfaces(screen, primary, render);
    GERScreenState* const base = GetScreenState(screen);
    // A former activation may have left a render target and a texture. Their references are given
    // up before the pointers are cleared, and the callers set the new target afterwards. The
    // window is kept as a plain pointer without a reference, so it must outlive its use here.
    Drop(base->mRenderTarget);
    if (base->mTexture != nullptr)
        base->mTexture->Dereference();
    base->mTexture = nullptr;
    base->mWindow = window;
    base->mActive = true;
}

void DX7Rasterizer::ResetRenderStates(const unsigned long screen)
{
    GERScreenState* const base = GetScreenState(screen);
    // As an unsigned 64-bit number this is 0xFFFFFFFFFFFFFFF0, which equals none of the defaults 0
    // and 1 sent below. A setter that compares with the stored value therefore sees a change and
    // cannot skip the device. A state added to one half of this method needs its partner in the
    // other.
    constexpr uint64_t kStale = static_cast<uint64_t>(-16);
    base->mAlphaTesting = kStale;
    base->mAlphaCompareState = kStale;
    base->mAlphaRefValue = 4294967296.0f;
    base->mAntiAliasing = kStale;
    base->mBlendSource = kStale;
    base->mBlendDestination = kStale;
    base->mColorKeying = kStale;
    base->mDithering = kStale;
    base->mDrawStyle = kStale;
    base->mFog = kStale;
    base->mLighting = kStale;
    base->mProjectionMode = kStale;
    base->mShading = kStale;
    base->mShadingColorSource = kStale;
    base->mSpecular = kStale;
    base->mZBuffer = kStale;
    base->mZCompare = kStale;
    SetAlphaTesting(0, screen);
    SetAlphaTestingCompareState(0, screen);
    SetAlphaTestingRefValue(0.0f, screen);
    SetAntiAliasing(0, screen);
    // One call covers both stored blend values: source 1 and destination 0.
    SetBlending(1, 0, screen);
    SetColorKeying(0, screen);
    // The culling mode is the rasterizer's: made out of date for every screen at once.
    mCullingMode = kStale;
    SetCulling(0);
    SetDithering(0, screen);
    SetDrawStyle(0, screen);
    SetFog(0, screen);
    SetLighting(0, screen);
    SetProjectionMode(1, screen);
    SetShading(1, screen);
    SetShadingColorSource(1, screen);
    SetSpecular(0, screen);
    SetZBuffer(0, screen);
    SetZCompare(0, screen);
}

// Draws into one off-screen surface that serves as primary and render surface at once, and makes
// no depth buffer. Unlike ActivateScreen it neither resets the render states nor switches to 3D
// mode.
ESResult DX7Rasterizer::ActivateRenderingSurface(const unsigned long screen,
                                                 GETextureManager* const textures,
                                                 GEWindow* const window, const unsigned long width,
                                                 const unsigned long height)
{
    DX7RScreenState* const state = GetDX7ScreenState(screen);
    if (state == nullptr)
        return keseOutOfRange;
    DX7Screen& display = *state->mScreen;
    GEVideoMode current;
    display.GetCurrentMode(current);
    GESurface* surface = nullptr;
    ESResult result = keseFailed;
    // The current bit depth is tried first and 16 bits second, and the first success ends the
    // loop. A 32-bit desktop gives the attempts 32 and 16; a 16-bit one tries 16 twice.
    for (const uint64_t wanted : {current.mBitDepth, static_cast<uint64_t>(16)}) {
        unsigned long index = 0;
        GEVideoMode mode;
        // Stops at the first listed mode of the wanted depth, whose pixel format the surface then
        // takes. An index equal to the mode count means that none matched, which is what the check
        // below tests.
        for (; index < display.GetModeCount(); ++index)
            if (display.GetMode(index, mode) == keseOK && mode.mBitDepth == wanted)
                break;
        if (!(index < display.GetModeCount()))
            ESVerify(__FILE__, __LINE__, "theVideoModeIndex < theScreen->GetModeCount()");
        GESurfaceDescription description =
            Description(kgeSurfaceOffscreen, static_cast<unsigned long>(mode.mPixelFormat),
                        static_cast<unsigned long>(mode.mBitDepth), width, height);
        result = display.CreateSurface(description, &surface);
        if (result == keseOK) {
            // A surface that cannot be activated is dropped and its pointer cleared, so that the
            // next attempt starts without it. When both attempts fail, the caller gets the result
            // of the second.
            result = ActivateTheScreen(screen, surface, surface, textures, window);
            if (result != keseOK)
                Drop(surface);
        }
        if (result == keseOK)
            break;
    }
    if (result != keseOK)
        return result;
    BindActivatedScreen(screen, textures, window, surface, surface);
    // Gives up the reference from the creation. It is a single one although the surface was bound
    // twice, because the screen's state took its own for each role.
    surface->Dereference();
    SetRenderTarget(surface, screen);
    return keseOK;
}

// The new surface and its depth buffer are finished before the old render surface is touched, so a
// failure up to that point leaves the screen with what it had. The primary, the device and the
// render states are kept.
ESResult DX7Rasterizer::ResizeScreen(const unsigned long screen, GEWindow* const window,
                                     const bool zBuffer, const unsigned long zFormat)
{
    DX7RScreenState* const state = GetDX7ScreenState(screen);
    if (state == nullptr)
        return keseOutOfRange;
    DX7Screen& display = *state->mScreen;
    if (window == nullptr)
        return keseBadData;
    GEVideoMode mode;
    display.GetCurrentMode(mode);
    GESurfaceDescription description = Description(
        kgeSurfaceOffscreen, static_cast<unsigned long>(mode.mPixelFormat),
        static_cast<unsigned long>(mode.mBitDepth), window->GetWidth(), window->GetHeight());
    GESurface* surface = nullptr;
    ESResult result = display.CreateSurface(description, &surface);
    if (result != keseOK)
        return result;
    if (zBuffer) {
        GESurfaceDescription depthDescription =
            DepthDescription(zFormat, window->GetWidth(), window->GetHeight());
        GESurface* depthBuffer = nullptr;
        result = display.CreateSurface(depthDescription, &depthBuffer);
        if (result == keseOK) {
            result = surface->AttachSurface(depthBuffer);
            depthBuffer->Dereference();
        }
        if (result != keseOK) {
            surface->Dereference();
            return result;
        }
    }
    GERScreenState* const base = GetScreenState(screen);
    Drop(base->mRenderSurface);
    // The reference from the creation passes to the state here, which is why no Dereference
    // follows as it does in the activation methods.
    base->mRenderSurface = surface;
    SetRenderTarget(surface, screen);
    // The window's size may have changed, so the transforms have to be set again before the next
    // draw relies on them.
    state->mTransformsDirty = true;
    return keseOK;
}

// Takes things down from the inside out: texture, buffers and ground, lights, device, Direct3D
// object, then the base states and last the screens. Pointers are cleared as they are released
// because the states are still reachable until the end.
ESResult DX7Rasterizer::Deactivate()
{
    // Nothing may still draw or compile on the device's threads once the display is let go.
    GXFinishWork();
    for (unsigned long screen = 0; screen < mDX7ScreenStates.size(); ++screen) {
        DX7RScreenState* const state = mDX7ScreenStates[screen];
        SetTexture(nullptr, screen);
        if (state->mVertexBuffer != nullptr)
            state->mVertexBuffer->Release();
        state->mVertexBuffer = nullptr;
        delete state->mGround; // releases its buffers and texture references
        state->mGround = nullptr;
        if (state->mDevice != nullptr) {
            // The lights are removed while the device still exists. The slots in gLightsInUse are
            // shared by all screens, so they outlast this device.
            RemoveAllLights(screen);
            state->mDevice->Release();
            state->mDevice = nullptr;
        }
        if (state->mDirect3D != nullptr)
            state->mDirect3D->Release();
        state->mDirect3D = nullptr;
    }
    // The result is kept and returned at the end, so the screens are deleted even when the base
    // class reports a failure.
    const ESResult result = GERasterizer::Deactivate();
    // The screens go after the base states, which release the surfaces made on them.
    for (DX7RScreenState* const state : mDX7ScreenStates) {
        delete state->mScreen;
        delete state;
    }
    // Without this the destructor would delete the same states again. The empty list also lets a
    // later activation number its screens from 0.
    mDX7ScreenStates.clear();
    return result;
}

GEMovie* DX7Rasterizer::CreateMovie(const FSFileSpec& file, const unsigned long screen)
{
    return DX7Movie::Create(file, screen);
}

GEMovie* DX7Rasterizer::CreateMovie(const FSFileSpec& file, const unsigned long screen,
                                    const GERectangle& rectangle, const bool looping)
{
    return DX7Movie::Create(file, screen, rectangle, looping);
}

GEPolygonArray* DX7Rasterizer::CreatePolygonArray(const unsigned long count)
{
    return new DX7PolygonArray(count);
}

// The caller receives a newly allocated array, or null for a type other than the two handled here,
// and so has to test the answer.
GEVertexArray* DX7Rasterizer::CreateVertexArray(const unsigned long type, const unsigned long count)
{
    if (type == kGEVertexStandard)
        return new DX7StandardVertexArray(count);
    if (type == kGEVertexColored)
        return new DX7StdColorVertexArray(count);
    return nullptr;
}

// This method and the three after it ignore their argument and answer success, so callers can
// treat textures alike on every rasterizer while no work is done here.
ESResult DX7Rasterizer::CreateTextureHandle(GETexture*)
{
    return keseOK;
}

ESResult DX7Rasterizer::DestroyTextureHandle(GETexture*)
{
    return keseOK;
}

ESResult DX7Rasterizer::PromoteTexture(GETexture*)
{
    return keseOK;
}

ESResult DX7Rasterizer::DemoteTexture(GETexture*)
{
    return keseOK;
}
