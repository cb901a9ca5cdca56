// A display device as the rasterizer sees it: its modes, its surfaces and the game window it
// opens. The display back end implements it; the bodies here are those of a screen that has no
// display (no modes, no window, nothing to capture), so that a screen of the tests or of a
// headless program overrides only what it has.
#pragma once

#include "ESResult.h"
#include "GE2DPoint.h"
#include "GERectangle.h"
#include "GEVideoMode.h"
#include "UString.h"

class GESurface;
struct GESurfaceDescription;
class GETextureManager;
class GEWindow;

class GEScreen
{
public:
    // Takes the display for the window, exclusively when fullscreen.
    virtual ESResult Capture(const GEWindow* window, bool fullscreen)
    {
        (void)window, (void)fullscreen;
        return keseOK;
    }
    // keseOK and a new surface (one reference for the caller), or a failure and null. The screen
    // may complete the description.
    virtual ESResult CreateSurface(GESurfaceDescription& description, GESurface** surface) = 0;
    // Opens a platform window at the origin with that client size; mode 0 covers the desktop, 1
    // is a window on it. keseOK and the window (owned by the caller), or a failure and null.
    virtual ESResult CreateAWindow(const GE2DPoint& origin, unsigned long width,
                                   unsigned long height, UString& className, UString& title,
                                   GEWindow*& window, unsigned long mode, GEWindow* parent)
    {
        (void)origin, (void)width, (void)height, (void)className, (void)title, (void)mode,
            (void)parent;
        window = nullptr;
        return keseFailed;
    }
    // Whether 32-bit rendering and 32-bit textures with alpha work.
    virtual bool Get32BitDeviceSupport() { return false; }
    virtual bool Get32BitTextureSupport() { return false; }
    virtual bool GetAttachedToDesktop() { return true; }
    // Whether stretched blits can filter.
    virtual bool GetCanMagFilterSurfaces() { return false; }
    virtual bool GetCanMinFilterSurfaces() { return false; }
    virtual ESResult GetCurrentMode(GEVideoMode& mode)
    {
        mode = GEVideoMode();
        return keseNotFound;
    }
    virtual unsigned long GetCurrentModeIndex() { return 0; }
    // (0, 0, width, height) of the current mode.
    virtual GERectangle GetDesktopRectangle() { return GERectangle(); }
    virtual bool GetIsFullScreen() { return false; }
    virtual ESResult GetMode(unsigned long index, GEVideoMode& mode)
    {
        (void)index;
        mode = GEVideoMode();
        return keseNotFound;
    }
    virtual unsigned long GetModeCount() { return 0; }
    // The display's description.
    virtual const UString& GetName()
    {
        static const UString name;
        return name;
    }
    virtual bool GetSharesPrimary() { return false; }
    // Gives the display back.
    virtual ESResult Release(const GEWindow* window)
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
    virtual ~GEScreen() = default;

    // The platform instance handle given to GEInitialize.
    static inline void* sInstance = nullptr;

    // The texture manager bound to the screen when it is activated.
    GETextureManager* mTextureManager = nullptr;
};
