#include "GEMemoryRasterizer.h"

#include "FSFile.h"
#include "FSFileSpec.h"
#include "GEPixelFormat.h"
#include "GETargaImage.h"
#include "GEWindow.h"
#include "PlatWindow.h"

GEMemorySurface::GEMemorySurface(const GESurfaceDescription& description)
    : mWidth(description.mWidth), mHeight(description.mHeight),
      mPixels(static_cast<size_t>(description.mWidth) * description.mHeight)
{}

ESResult GEMemorySurface::Load(FSFileSpec& file, const unsigned char type)
{
    if (type != kgeImageTarga)
        return keseBadData;
    ESResult result = file.Open(kfsaRead);
    if (result != keseOK)
        return result;
    unsigned long length = 0;
    result = file.GetLength(length);
    std::vector<uint8_t> bytes(result == keseOK ? length : 0);
    unsigned long count = 0;
    if (result == keseOK && length > 0)
        result = file.Read(bytes.data(), length, count);
    file.Close();
    if (result != keseOK)
        return result;
    if (count != length)
        return keseBadData;
    unsigned long width = 0;
    unsigned long height = 0;
    std::vector<uint32_t> pixels;
    result = GEDecodeTarga(bytes.data(), bytes.size(), width, height, pixels);
    if (result != keseOK)
        return result;
    mWidth = width;
    mHeight = height;
    mPixels.swap(pixels);
    return keseOK;
}

ESResult GEMemoryScreen::CreateSurface(GESurfaceDescription& description, GESurface** surface)
{
    if (description.mWidth > kGETargaMaximumSide || description.mHeight > kGETargaMaximumSide) {
        *surface = nullptr;
        return keseBadData;
    }
    *surface = new GEMemorySurface(description);
    return keseOK;
}

void GEMemorySurface::Fill(const GERectangle& rectangle, const uint32_t pixel)
{
    const auto clamp = [](const float value, const unsigned long limit) {
        if (value <= 0.0f)
            return 0ul;
        const unsigned long whole = static_cast<unsigned long>(value);
        return whole < limit ? whole : limit;
    };
    const unsigned long left = clamp(rectangle.left, mWidth);
    const unsigned long right = clamp(rectangle.right, mWidth);
    const unsigned long top = clamp(rectangle.top, mHeight);
    const unsigned long bottom = clamp(rectangle.bottom, mHeight);
    for (unsigned long row = top; row < bottom; ++row)
        for (unsigned long column = left; column < right; ++column)
            mPixels[row * mWidth + column] = pixel;
}

namespace {

constexpr uint64_t kRefreshRate = 60;

} // namespace

GEMemoryScreen::GEMemoryScreen() : mName("Memory Screen")
{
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

ESResult GEMemoryScreen::CreateAWindow(const char* const title, const char* /*className*/,
                                       const long x, const long y, const long width,
                                       const long height, const long mode, GEWindow* /*parent*/,
                                       GEWindow*& window)
{
    const uint32_t flags = mode == 0 ? kPlatWindowBorderless : kPlatWindowResizable;
    PlatWindow* const platformWindow =
        PlatWindowCreateAt(title, static_cast<int32_t>(x), static_cast<int32_t>(y),
                           static_cast<int32_t>(width), static_cast<int32_t>(height), flags);
    if (platformWindow == nullptr) {
        window = nullptr;
        return keseFailed;
    }
    window = new GEWindow(platformWindow, x, y, width, height);
    return keseOK;
}

ESResult GEMemoryScreen::Capture(GEWindow* const window, const bool fullScreen)
{
    if (window == nullptr)
        return keseBadData;
    mFullScreen = fullScreen;
    return keseOK;
}

ESResult GEMemoryScreen::Release(GEWindow*)
{
    mFullScreen = false;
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
    for (const GEVideoMode& mode : mModes)
        if (mode.mWidth * mode.mHeight > largest.mWidth * largest.mHeight)
            largest = mode;
    return GERectangle::FromEdges(0.0f, 0.0f, static_cast<float>(largest.mWidth),
                                  static_cast<float>(largest.mHeight));
}

ESResult GEMemoryScreen::GetMode(const unsigned long index, GEVideoMode& mode)
{
    if (index >= mModes.size()) {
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
    mCurrentMode = index;
    return keseOK;
}

void GEMemoryScreen::MakeDeviceSurfaces(const GEWindow* const window)
{
    DropDeviceSurfaces();
    if (window == nullptr)
        return;
    GESurfaceDescription description;
    description.mWidth =
        static_cast<unsigned long>(window->GetWidth() > 0 ? window->GetWidth() : 0);
    description.mHeight =
        static_cast<unsigned long>(window->GetHeight() > 0 ? window->GetHeight() : 0);
    description.mPixelDepth = 32;
    mFront = new GEMemorySurface(description);
    mBack = new GEMemorySurface(description);
}

void GEMemoryScreen::DropDeviceSurfaces()
{
    if (mFront != nullptr)
        mFront->Dereference();
    if (mBack != nullptr)
        mBack->Dereference();
    mFront = nullptr;
    mBack = nullptr;
}

ESResult GEMemoryRasterizer::ActivateScreen(const unsigned long screen, GETextureManager*,
                                            GEWindow* const window, unsigned long, bool,
                                            unsigned long)
{
    if (screen != 0 || window == nullptr)
        return keseBadData;
    mScreen.MakeDeviceSurfaces(window);
    return keseOK;
}

ESResult GEMemoryRasterizer::ResizeScreen(const unsigned long screen, GEWindow* const window, bool,
                                          unsigned long)
{
    return ActivateScreen(screen, nullptr, window, 0, false, 0);
}

ESResult GEMemoryRasterizer::GetTotalVideoMemory(const unsigned long screen, unsigned long& bytes)
{
    if (screen != 0) {
        bytes = 0;
        return keseOutOfRange;
    }
    bytes = 1024ul * 768ul * 4ul * 3ul;
    return keseOK;
}

ESResult GEMemoryRasterizer::Clear(GESurface* const surface, const GEColor& colour, float,
                                   const GERectangle& rectangle, unsigned long)
{
    if (surface == nullptr)
        return keseBadData;
    const auto channel = [](const float value) {
        const float clamped = value < 0.0f ? 0.0f : (value > 1.0f ? 1.0f : value);
        return static_cast<uint32_t>(clamped * 255.0f + 0.5f);
    };
    const uint32_t pixel = 0xFF000000u | (channel(colour.red) << 16) |
                           (channel(colour.green) << 8) | channel(colour.blue);
    // Only the rasterizer's own surfaces are in memory.
    GEMemorySurface* const memory = dynamic_cast<GEMemorySurface*>(surface);
    if (memory == nullptr)
        return keseBadData;
    memory->Fill(rectangle, pixel);
    return keseOK;
}
