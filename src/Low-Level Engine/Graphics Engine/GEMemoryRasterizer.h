// The rasterizer of a program that has no display device: one screen whose surfaces keep their
// pixels in memory and load every image file a surface reads (GESurface.h). The screen lists 640 x 480, 800 x 600
// and 1024 x 768 at 16 and 32 bits and 60 Hz, makes real platform windows (the window system's
// offscreen driver needs no display) and keeps its front and back surfaces in memory. The game
// runs on it headless: the tables that read images into surfaces load as with a display.
#pragma once

#include <cstdint>
#include <vector>

#include "GERasterizer.h"
#include "GESurface.h"

// A surface whose pixels live in memory: 2 bytes per pixel at 16 bits, 3 at 24, else 4, rows
// packed without padding. A mip-mapped texture description makes the chain of smaller levels,
// each attached to the one above.
class GEMemorySurface : public GESurface
{
public:
    explicit GEMemorySurface(const GESurfaceDescription& description, GEScreen* screen = nullptr);
    ~GEMemorySurface() override;
    GEMemorySurface(const GEMemorySurface&) = delete;
    GEMemorySurface& operator=(const GEMemorySurface&) = delete;

    ESResult AttachSurface(GESurface* surface) override;
    ESResult Clear(const GEColor& colour, float opacity) override;
    ESResult Clear(const GERectangle& rectangle, const GEColor& colour, float opacity) override;
    // Nearest-pixel stretching between any two surfaces that can be locked.
    ESResult CopyTo(GESurface* destination, const GERectangle& source,
                    const GERectangle& destinationRectangle, bool colourKey) override;
    // Each destination pixel is the mean of the source pixels it covers (a 2 x 2 box at half size).
    ESResult CopyWithFilter(GESurface* destination, const GERectangle& source,
                            const GERectangle& destinationRectangle) override;
    ESResult DetachSurface(unsigned long index) override;
    ESResult Flip(bool) override { return keseOK; }
    unsigned long GetAllocatedSize() override;
    GESurface* GetAttachedSurface(unsigned long index) override;
    unsigned long GetAttachedSurfaceCount() override
    {
        return static_cast<unsigned long>(mAttached.size());
    }
    unsigned long GetBytesPerRow() override { return mPitch; }
    unsigned long GetHeight() override { return mDescription.mHeight; }
    bool GetIs3DRenderable() override { return mDescription.m3DRenderable != 0; }
    bool GetIsTextLocked() override { return mTextLocked; }
    bool GetIsTransparencyEnabled() override { return mDescription.mTransparencyEnabled != 0; }
    void* GetMemoryAddress() override { return mPixels.data(); }
    GEScreen* GetParentScreen() override { return mScreen; }
    unsigned long GetPixelFormat() override { return mDescription.mPixelFormat; }
    unsigned long GetPixelDepth() override;
    unsigned long GetSurfaceVolatility() override { return mDescription.mVolatility; }
    const GESurfaceDescription& GetSurfaceDescription() override { return mDescription; }
    GEColor GetTransparencyColor() override { return mTransparencyColor; }
    unsigned long GetType() override { return mDescription.mType; }
    unsigned long GetWidth() override { return mDescription.mWidth; }
    ESResult Lock() override { return mLockResult; }
    ESResult RestoreSurface() override { return keseOK; }
    ESResult SetTransparencyColor(const GEColor& colour) override;
    ESResult TextLock() override;
    ESResult TextUnlock() override;
    ESResult Unlock() override { return keseOK; }

    // Fills the part of the rectangle (left, top inclusive; right, bottom exclusive) that lies on
    // the surface with one pixel value.
    void Fill(const GERectangle& rectangle, uint32_t pixel);

    // The pixel bytes, in 32-bit words (the last one padded).
    std::vector<uint32_t> mPixels;
    // What Lock answers; tests set a failure.
    ESResult mLockResult = keseOK;

protected:
    GESurfaceDescription mDescription;
    unsigned long mPitch;
    GEScreen* mScreen;
    std::vector<GESurface*> mAttached; // one reference each
    GEColor mTransparencyColor;
    bool mTextLocked = false;
};

class GEMemoryScreen : public GEScreen
{
public:
    GEMemoryScreen();
    ~GEMemoryScreen() override;

    ESResult Capture(const GEWindow* window, bool fullscreen) override;
    ESResult CreateSurface(GESurfaceDescription& description, GESurface** surface) override;
    // A platform window at the origin with that client size; mode 0 makes it borderless.
    ESResult CreateAWindow(const GE2DPoint& origin, unsigned long width, unsigned long height,
                           UString& className, UString& title, GEWindow*& window,
                           unsigned long mode, GEWindow* parent) override;
    bool Get32BitDeviceSupport() override { return true; }
    bool Get32BitTextureSupport() override { return true; }
    ESResult GetCurrentMode(GEVideoMode& mode) override;
    unsigned long GetCurrentModeIndex() override { return mCurrentMode; }
    GERectangle GetDesktopRectangle() override;
    bool GetIsFullScreen() override { return mFullScreen; }
    ESResult GetMode(unsigned long index, GEVideoMode& mode) override;
    unsigned long GetModeCount() override { return static_cast<unsigned long>(mModes.size()); }
    const UString& GetName() override { return mName; }
    ESResult Release(const GEWindow* window) override;
    ESResult SetMode(unsigned long index) override;

    // The surfaces of the display device: what the window shows and what a frame is drawn into.
    GESurface* GetFrontSurface() const { return mFront; }
    GESurface* GetBackSurface() const { return mBack; }

    // Makes the front and back surfaces at the window's size (or drops them for a null window).
    void MakeDeviceSurfaces(const GEWindow* window);

protected:
    std::vector<GEVideoMode> mModes;
    unsigned long mCurrentMode = 0;
    UString mName;

private:
    void DropDeviceSurfaces();

    bool mFullScreen = false;
    GEMemorySurface* mFront = nullptr;
    GEMemorySurface* mBack = nullptr;
};

// Its one screen is found on every activation; the other slots keep the base's bodies.
class GEMemoryRasterizer : public GERasterizer
{
public:
    GEMemoryRasterizer() : GERasterizer(UString("Headless")) {}

    ESResult ActivateScreen(unsigned long screen, GETextureManager* textures, GEWindow* window,
                            unsigned long backBuffers, bool zBuffer,
                            unsigned long zFormat) override;
    ESResult ResizeScreen(unsigned long screen, GEWindow* window, bool zBuffer,
                          unsigned long zFormat) override;
    // The memory the largest mode needs three times over.
    ESResult GetTotalVideoMemory(unsigned long screen, unsigned long& bytes) override;
    // Fills the rectangle of the screen's render target.
    ESResult Clear(const GEColor& colour, const GERectangle& rectangle,
                   unsigned long screen) override;
    ESResult ActivateRasterizer() override { return AddValidScreen(&mScreen); }

    GEMemoryScreen& GetMemoryScreen() { return mScreen; }

private:
    GEMemoryScreen mScreen;
};
