#include "GUIHarness.h"

#include "PlatNativeImage.h"
#include "VHOpenFormatFiles.h"

#include <stb_image.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace QORAPI {

GUIHarness::GUIHarness(const int width, const int height)
{
    mPlat.mClientWidth = width;
    mPlat.mClientHeight = height;
    mManager = new PlatWindowManager();
    mManager->SetSurfaceSize(width, height, 1.0f);
}

GUIHarness::~GUIHarness()
{
    // The manager's standard cursors were made on the fake table: they go with it, while the table
    // is still installed.
    mManager = nullptr;
    PlatGUISetScale(1.0f);
}

SmartPtr<PlatGUIWindow> GUIHarness::MakeWindow(Window* const parent, const QORRectangle& rect,
                                               const int style)
{
    SmartPtr<PlatGUIWindow> w(static_cast<PlatGUIWindow*>(CreateNativeWindow()));
    w->SetParent(parent);
    w->mStyle = style;
    w->Create(rect);
    return w;
}

void GUIHarness::Pass()
{
    mManager->ProcessEvents();
    mManager->PaintAndComposite();
}

void GUIHarness::Drain()
{
    while (mPlat.PendingEvents() != 0)
        mManager->GetNextEvent();
    mManager->GetNextEvent();
}

std::vector<uint32_t> GUIHarness::Frame(int* const width, int* const height)
{
    const unsigned* pixels = nullptr;
    int w = 0;
    int h = 0;
    int pitch = 0;
    unsigned serial = 0;
    if (!mManager->LockFrame(pixels, w, h, pitch, serial))
        return {};
    std::vector<uint32_t> frame(pixels, pixels + static_cast<size_t>(w) * h);
    mManager->UnlockFrame();
    if (width != nullptr)
        *width = w;
    if (height != nullptr)
        *height = h;
    return frame;
}

uint32_t GUIHarness::Pixel(const int x, const int y)
{
    int w = 0;
    int h = 0;
    const std::vector<uint32_t> frame = Frame(&w, &h);
    if (x < 0 || y < 0 || x >= w || y >= h)
        return 0;
    return frame[static_cast<size_t>(y) * w + x];
}

void RecordingListener::HandleComponentEvent(ComponentEvent* const event)
{
    mTypes.push_back(event->mEventType);
    mSources.push_back(event->mControl);
}

std::string GUIGoldenPath(const char* const name)
{
    return std::string(VH_QORGUI_TEST_DIR) + "/golden/" + name;
}

void GUICompareWithGolden(const std::vector<uint32_t>& pixels, const int width, const int height,
                          const char* const name, const bool strict)
{
    ASSERT_EQ(pixels.size(), static_cast<size_t>(width) * height);
    std::vector<uint8_t> rgb;
    rgb.reserve(pixels.size() * 3);
    for (const uint32_t pixel : pixels) {
        rgb.push_back(static_cast<uint8_t>(pixel >> 16));
        rgb.push_back(static_cast<uint8_t>(pixel >> 8));
        rgb.push_back(static_cast<uint8_t>(pixel));
    }
    const char* const write = std::getenv("VH_WRITE_GOLDEN");
    if (write != nullptr && std::string(write) == "1") {
        const std::string png = VHDemoRoot::Png(width, height, 3, rgb);
        std::ofstream(GUIGoldenPath(name), std::ios::binary)
            .write(png.data(), static_cast<std::streamsize>(png.size()));
        GTEST_SKIP() << "wrote " << GUIGoldenPath(name);
    }
    std::ifstream file(GUIGoldenPath(name), std::ios::binary);
    ASSERT_TRUE(file.good()) << GUIGoldenPath(name);
    const std::string png((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    int goldenWidth = 0;
    int goldenHeight = 0;
    int channels = 0;
    stbi_uc* const golden =
        stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(png.data()),
                              static_cast<int>(png.size()), &goldenWidth, &goldenHeight, &channels, 3);
    ASSERT_NE(golden, nullptr);
    const std::vector<uint8_t> expected(golden, golden + rgb.size());
    stbi_image_free(golden);
    ASSERT_EQ(goldenWidth, width);
    ASSERT_EQ(goldenHeight, height);
    size_t far = 0;
    size_t first = rgb.size();
    int worst = 0;
    for (size_t index = 0; index < rgb.size(); index += 3) {
        int difference = 0;
        for (size_t channel = 0; channel < 3; ++channel)
            difference = std::max(difference, std::abs(static_cast<int>(rgb[index + channel]) -
                                                       static_cast<int>(expected[index + channel])));
        worst = std::max(worst, difference);
        if (difference > (strict ? 0 : 8)) {
            ++far;
            first = std::min(first, index / 3);
        }
    }
    if (strict) {
        EXPECT_EQ(far, 0u) << name << ": first differing pixel (" << first % width << ","
                           << first / width << "), worst difference " << worst;
    } else {
        EXPECT_LE(far, pixels.size() / 1000) << name << ": worst difference " << worst;
    }
}

} // namespace QORAPI
