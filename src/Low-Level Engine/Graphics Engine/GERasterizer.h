// The rendering interface that the display back end implements: the rasterizers the display
// plug-ins give (GERasterizer::sRasterizers), each with its screens (display adapters), their
// video modes, the game window a screen makes, the surfaces of its display device, and the fixed
// render state per screen. The bodies here are those of a rasterizer without any screen; a display
// back end overrides what it has.
#pragma once

#include <vector>

#include "ESResult.h"
#include "GEColor.h"
#include "GERectangle.h"
#include "GESurface.h"
#include "GEVideoMode.h"
#include "UString.h"

class GETexture;
class GETextureManager;
class GEWindow;

class GEScreen
{
public:
    virtual ~GEScreen() = default;

    // Takes the screen for the window (full screen or on the desktop).
    virtual ESResult Capture(GEWindow* window, bool fullScreen)
    {
        (void)window, (void)fullScreen;
        return keseOK;
    }
    // keseOK and a new surface (one reference for the caller), or a failure and null.
    virtual ESResult CreateSurface(GESurfaceDescription& description, GESurface** surface) = 0;
    // A new game window at (x, y) of that client size; mode 0 covers the desktop, 1 is a window on
    // it. keseOK and the window (owned by the caller), or a failure and null.
    virtual ESResult CreateAWindow(const char* title, const char* className, long x, long y,
                                   long width, long height, long mode, GEWindow* parent,
                                   GEWindow*& window)
    {
        (void)title, (void)className, (void)x, (void)y, (void)width, (void)height, (void)mode,
            (void)parent;
        window = nullptr;
        return keseFailed;
    }
    virtual bool Get32BitDeviceSupport() { return false; }
    virtual bool Get32BitTextureSupport() { return false; }
    virtual bool GetAttachedToDesktop() { return true; }
    virtual bool GetCanMagFilterSurfaces() { return false; }
    virtual bool GetCanMinFilterSurfaces() { return false; }
    virtual ESResult GetCurrentMode(GEVideoMode& mode)
    {
        mode = GEVideoMode();
        return keseNotFound;
    }
    virtual unsigned long GetCurrentModeIndex() { return 0; }
    // Bottom, left, right, top of the desktop in pixels.
    virtual GERectangle GetDesktopRectangle() { return GERectangle(); }
    virtual bool GetIsFullScreen() { return false; }
    virtual ESResult GetMode(unsigned long index, GEVideoMode& mode)
    {
        (void)index;
        mode = GEVideoMode();
        return keseNotFound;
    }
    virtual unsigned long GetModeCount() { return 0; }
    virtual const UString& GetName()
    {
        static const UString name;
        return name;
    }
    virtual bool GetSharesPrimary() { return false; }
    // Gives the screen back from the window.
    virtual ESResult Release(GEWindow* window)
    {
        (void)window;
        return keseOK;
    }
    virtual ESResult RestoreAllSurfaces() { return keseOK; }
    virtual ESResult SetMode(unsigned long index)
    {
        (void)index;
        return keseNotFound;
    }
    // The display device's front and back surfaces, null while the screen is not active.
    virtual GESurface* GetFrontSurface() { return nullptr; }
    virtual GESurface* GetBackSurface() { return nullptr; }
};

// The fixed render state of one screen, as its setters last set it.
struct GERenderState
{
    bool mFog = false;
    GEColor mFogColor;
    unsigned long mFogType = 0;
    GEColor mAmbientColor;
    float mAmbientIntensity = 0.0f;
    unsigned long mColorKeying = 0;
    unsigned long mCulling = 0;
    unsigned long mLighting = 0;
    unsigned long mProjectionMode = 0;
    unsigned long mShading = 0;
    unsigned long mSpecular = 0;
    unsigned long mZBuffer = 0;
    unsigned long mZCompare = 0;
    unsigned long mDithering = 0;
    bool mAntiAliasing = false;
    unsigned long mAlphaTesting = 0;
    unsigned long mAlphaTestingCompareState = 0;
    float mAlphaTestingRefValue = 0.0f;
    bool mWaitForVSync = false;
};

class GERasterizer
{
public:
    virtual ~GERasterizer() = default;

    virtual const UString& GetName()
    {
        static const UString name;
        return name;
    }
    // Makes the rasterizer the active one: keseOK.
    virtual ESResult Activate()
    {
        sActiveRasterizer = this;
        return keseOK;
    }
    virtual ESResult Deactivate()
    {
        if (sActiveRasterizer == this)
            sActiveRasterizer = nullptr;
        return keseOK;
    }
    virtual unsigned long GetScreenCount() { return 0; }
    // The screen of that index, null when there is none.
    virtual GEScreen* GetScreen(unsigned long index) = 0;
    // Sets up a screen's display device for the window: its surfaces, the back buffers and the
    // depth buffer of that format.
    virtual ESResult ActivateScreen(unsigned long screen, GETextureManager* textures,
                                    GEWindow* window, unsigned long backBuffers, bool zBuffer,
                                    unsigned long zFormat)
    {
        (void)screen, (void)textures, (void)window, (void)backBuffers, (void)zBuffer, (void)zFormat;
        return keseFailed;
    }
    // Follows a resize of the window without making the device again.
    virtual ESResult ResizeScreen(unsigned long screen, GEWindow* window, bool zBuffer,
                                  unsigned long zFormat)
    {
        (void)screen, (void)window, (void)zBuffer, (void)zFormat;
        return keseFailed;
    }
    // keseOK and the screen's video memory in bytes, or a failure when it cannot be told.
    virtual ESResult GetTotalVideoMemory(unsigned long screen, unsigned long& bytes)
    {
        (void)screen;
        bytes = 0;
        return keseNotFound;
    }
    // Fills the rectangle of a surface with the colour and the depth.
    virtual ESResult Clear(GESurface* surface, const GEColor& colour, float depth,
                           const GERectangle& rectangle, unsigned long screen)
    {
        (void)surface, (void)colour, (void)depth, (void)rectangle, (void)screen;
        return keseOK;
    }

    // Texture residency hooks: a rasterizer that keeps per-texture handles makes and drops them
    // here. The base keeps none and answers keseOK.
    virtual ESResult CreateTextureHandle(GETexture* texture)
    {
        (void)texture;
        return keseOK;
    }
    virtual ESResult DemoteTexture(GETexture* texture)
    {
        (void)texture;
        return keseOK;
    }
    virtual ESResult DestroyTextureHandle(GETexture* texture)
    {
        (void)texture;
        return keseOK;
    }
    virtual ESResult PromoteTexture(GETexture* texture)
    {
        (void)texture;
        return keseOK;
    }

    // The render state of a screen. Every setter records its value; a display back end that
    // overrides one applies it as well.
    GERenderState& GetRenderState(unsigned long screen)
    {
        if (screen >= mRenderStates.size())
            mRenderStates.resize(screen + 1);
        return mRenderStates[screen];
    }
    virtual void SetFog(unsigned long screen, bool on) { GetRenderState(screen).mFog = on; }
    virtual void SetFogColor(unsigned long screen, const GEColor& colour)
    {
        GetRenderState(screen).mFogColor = colour;
    }
    virtual void SetFogType(unsigned long screen, unsigned long type)
    {
        GetRenderState(screen).mFogType = type;
    }
    virtual void SetAmbientColor(unsigned long screen, const GEColor& colour)
    {
        GetRenderState(screen).mAmbientColor = colour;
    }
    virtual void SetAmbientIntensity(unsigned long screen, float intensity)
    {
        GetRenderState(screen).mAmbientIntensity = intensity;
    }
    virtual void SetColorKeying(unsigned long screen, unsigned long value)
    {
        GetRenderState(screen).mColorKeying = value;
    }
    virtual void SetCulling(unsigned long screen, unsigned long value)
    {
        GetRenderState(screen).mCulling = value;
    }
    virtual void SetLighting(unsigned long screen, unsigned long value)
    {
        GetRenderState(screen).mLighting = value;
    }
    virtual void SetProjectionMode(unsigned long screen, unsigned long value)
    {
        GetRenderState(screen).mProjectionMode = value;
    }
    virtual void SetShading(unsigned long screen, unsigned long value)
    {
        GetRenderState(screen).mShading = value;
    }
    virtual void SetSpecular(unsigned long screen, unsigned long value)
    {
        GetRenderState(screen).mSpecular = value;
    }
    virtual void SetZBuffer(unsigned long screen, unsigned long value)
    {
        GetRenderState(screen).mZBuffer = value;
    }
    virtual void SetZCompare(unsigned long screen, unsigned long value)
    {
        GetRenderState(screen).mZCompare = value;
    }
    virtual void SetDithering(unsigned long screen, unsigned long value)
    {
        GetRenderState(screen).mDithering = value;
    }
    virtual void SetAntiAliasing(unsigned long screen, bool on)
    {
        GetRenderState(screen).mAntiAliasing = on;
    }
    virtual void SetAlphaTesting(unsigned long screen, unsigned long value)
    {
        GetRenderState(screen).mAlphaTesting = value;
    }
    virtual void SetAlphaTestingCompareState(unsigned long screen, unsigned long value)
    {
        GetRenderState(screen).mAlphaTestingCompareState = value;
    }
    virtual void SetAlphaTestingRefValue(unsigned long screen, float value)
    {
        GetRenderState(screen).mAlphaTestingRefValue = value;
    }
    virtual void SetWaitForVSync(unsigned long screen, bool on)
    {
        GetRenderState(screen).mWaitForVSync = on;
    }

    // The rasterizers of the display plug-ins in plug-in order (GEInitialize fills the list,
    // GEShutdown empties it) and the active one.
    static inline std::vector<GERasterizer*> sRasterizers;
    static inline GERasterizer* sActiveRasterizer = nullptr;

    // The index of the current screen.
    unsigned long mCurrentScreen = 0;
    // Tuning values of the projection that follow the screen list: the half-turn angle and the two
    // depth offsets.
    float mTuningAngle = 0.0f;
    float mTuningNearOffset = 0.0f;
    float mTuningFarOffset = 0.0f;

private:
    std::vector<GERenderState> mRenderStates;
};

// The running rasterizer (null before the display starts) and the index of its current screen.
inline GERasterizer* gRasterizer = nullptr;
inline unsigned long gScreenIndex = 0;
