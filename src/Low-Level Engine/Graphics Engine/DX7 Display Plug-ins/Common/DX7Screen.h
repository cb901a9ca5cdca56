// A display of the display back end: one GX DirectDraw object with its display modes, the
// capture of the display for the game window, the game window itself and the surfaces made on it.
#pragma once

#include <vector>

#include "GEScreen.h"
#include "GEVideoMode.h"

class GXDirectDraw;
struct GXSURFACEDESC;

class DX7Screen : public GEScreen
{
public:
    // Keeps the DirectDraw object's reference (released when the screen goes), reads its filter
    // capabilities and display modes, probes 32-bit support and joins sScreens.
    DX7Screen(void* window, GXDirectDraw* directDraw, const UString& name, bool attachedToDesktop,
              bool sharesPrimary);
    ~DX7Screen() override;
    DX7Screen(const DX7Screen&) = delete;
    DX7Screen& operator=(const DX7Screen&) = delete;

    ESResult Capture(const GEWindow* window, bool fullscreen) override;
    ESResult CreateSurface(GESurfaceDescription& description, GESurface** surface) override;
    ESResult CreateAWindow(const GE2DPoint& origin, unsigned long width, unsigned long height,
                           UString& className, UString& title, GEWindow*& window,
                           unsigned long mode, GEWindow* parent) override;
    bool Get32BitDeviceSupport() override { return m32BitDeviceSupport; }
    bool Get32BitTextureSupport() override { return m32BitTextureSupport; }
    bool GetAttachedToDesktop() override { return mAttachedToDesktop; }
    bool GetCanMagFilterSurfaces() override { return mCanMagFilter; }
    bool GetCanMinFilterSurfaces() override { return mCanMinFilter; }
    ESResult GetCurrentMode(GEVideoMode& mode) override;
    unsigned long GetCurrentModeIndex() override { return mCurrentMode; }
    GERectangle GetDesktopRectangle() override;
    bool GetIsFullScreen() override { return mFullScreen; }
    ESResult GetMode(unsigned long index, GEVideoMode& mode) override;
    unsigned long GetModeCount() override { return static_cast<unsigned long>(mModes.size()); }
    const UString& GetName() override { return *mName; }
    bool GetSharesPrimary() override { return mSharesPrimary; }
    ESResult Release(const GEWindow* window) override;
    ESResult RestoreAllSurfaces() override;
    ESResult SetMode(unsigned long index) override;

    GXDirectDraw* GetDirectDraw() const { return mDirectDraw; }
    // Probes whether a 32-bit render target and 32-bit textures with alpha work.
    void Test32BitSupport();

    // Every live screen, the number of captured screens and whether the first capture was of a
    // screen attached to the desktop.
    static inline std::vector<DX7Screen*> sScreens;
    static inline unsigned long sScreensCaptured = 0;
    static inline bool sFirstCaptureWasAttachedToDesktop = false;

private:
    // One surface of the description's own format (no depth fall-back).
    ESResult CreateOneSurface(GESurfaceDescription& description, GESurface** surface);

    std::vector<GEVideoMode> mModes;
    GERectangle mDesktopRectangle;
    UString* mName;
    GXDirectDraw* mDirectDraw;
    void* mWindow;
    unsigned long mCurrentMode = 0;
    bool mAttachedToDesktop;
    bool mFullScreen = false;
    bool mSharesPrimary;
    bool mCanMagFilter = false;
    bool mCanMinFilter = false;
    bool m32BitDeviceSupport = false;
    bool m32BitTextureSupport = false;
};

// The description flags, capabilities and second capabilities of a surface request by type.
void DX7DescribeSurface(const GESurfaceDescription& description, GXSURFACEDESC& desc);
