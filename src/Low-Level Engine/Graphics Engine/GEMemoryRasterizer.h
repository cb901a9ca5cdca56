// The rasterizer of a program that has no display device: one screen whose surfaces keep 32-bit
// pixels in memory and load Targa images (GETargaImage.h). The screen lists 640 x 480, 800 x 600
// and 1024 x 768 at 16 and 32 bits and 60 Hz, makes real platform windows (the window system's
// offscreen driver needs no display) and keeps its front and back surfaces in memory. The game
// runs on it headless: the tables that read images into surfaces load as with a display.
#pragma once

#include <cstdint>
#include <vector>

#include "GERasterizer.h"
#include "GESurface.h"

class GEMemorySurface : public GESurface
{
public:
    explicit GEMemorySurface(const GESurfaceDescription& description);

    // A Targa image replaces the surface's size and pixels; anything else leaves them.
    ESResult Load(FSFileSpec& file, unsigned char type) override;
    ESResult Lock() override { return keseOK; }
    void* GetMemoryAddress() override { return mPixels.data(); }
    unsigned long GetBytesPerRow() override { return 4 * mWidth; }
    unsigned long GetWidth() override { return mWidth; }
    unsigned long GetHeight() override { return mHeight; }
    ESResult Unlock() override { return keseOK; }

    // Fills the part of the rectangle (left, top inclusive; right, bottom exclusive) that lies on
    // the surface with one pixel value.
    void Fill(const GERectangle& rectangle, uint32_t pixel);

private:
    unsigned long mWidth;
    unsigned long mHeight;
    std::vector<uint32_t> mPixels;
};

class GEMemoryScreen : public GEScreen
{
public:
    GEMemoryScreen();
    ~GEMemoryScreen() override;

    ESResult CreateSurface(GESurfaceDescription& description, GESurface** surface) override;
    // A platform window at (x, y) with that client size; mode 0 makes it borderless.
    ESResult CreateAWindow(const char* title, const char* className, long x, long y, long width,
                           long height, long mode, GEWindow* parent, GEWindow*& window) override;
    ESResult Capture(GEWindow* window, bool fullScreen) override;
    ESResult Release(GEWindow* window) override;
    bool Get32BitDeviceSupport() override { return true; }
    bool Get32BitTextureSupport() override { return true; }
    ESResult GetCurrentMode(GEVideoMode& mode) override;
    unsigned long GetCurrentModeIndex() override { return mCurrentMode; }
    GERectangle GetDesktopRectangle() override;
    bool GetIsFullScreen() override { return mFullScreen; }
    ESResult GetMode(unsigned long index, GEVideoMode& mode) override;
    unsigned long GetModeCount() override { return static_cast<unsigned long>(mModes.size()); }
    const UString& GetName() override { return mName; }
    ESResult SetMode(unsigned long index) override;
    GESurface* GetFrontSurface() override { return mFront; }
    GESurface* GetBackSurface() override { return mBack; }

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

class GEMemoryRasterizer : public GERasterizer
{
public:
    const UString& GetName() override { return mName; }
    unsigned long GetScreenCount() override { return 1; }
    // Screen 0 only.
    GEScreen* GetScreen(unsigned long index) override { return index == 0 ? &mScreen : nullptr; }
    ESResult ActivateScreen(unsigned long screen, GETextureManager* textures, GEWindow* window,
                            unsigned long backBuffers, bool zBuffer,
                            unsigned long zFormat) override;
    ESResult ResizeScreen(unsigned long screen, GEWindow* window, bool zBuffer,
                          unsigned long zFormat) override;
    // The memory the largest mode needs three times over.
    ESResult GetTotalVideoMemory(unsigned long screen, unsigned long& bytes) override;
    ESResult Clear(GESurface* surface, const GEColor& colour, float depth,
                   const GERectangle& rectangle, unsigned long screen) override;

private:
    UString mName = UString("Headless");
    GEMemoryScreen mScreen;
};
