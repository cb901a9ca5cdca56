// The graphics thread's frames on the display back end (the WebGPU library and lavapipe) at
// 640 x 480, read back: a layer clearing the frame to a known colour with the renderer's own
// pointer drawn into it, as shown and after its restore, and the online lobby's frame letterboxed
// into the screen.
#include "DX7RasterizerTestSupport.h"

#include <algorithm>

#include "FSFileSpec.h"
#include "FSPath.h"
#include "GETargaFile.h"
#include "RTSGraphicsTestSupport.h"
#include "VHDbDataRoot.h"
#include "VHMouse.h"
#include "VHPointerTextures.h"
#include "VHPreferences.h"

namespace {

using namespace RTSGraphicsTestSupport;

constexpr uint32_t kClear = 0x3C5A78;
const GEColor kClearColour{0x3C / 255.0f, 0x5A / 255.0f, 0x78 / 255.0f};

// The back end's rasterizer keeping a read-back of the render surface at every ShowScene: the
// frame as it is shown, before the pointer is restored.
class ShownFrameRasterizer : public DX7TnLRasterizer
{
public:
    using ReadBack = std::vector<uint32_t> (*)(GESurface& surface);
    explicit ShownFrameRasterizer(ReadBack read)
        : DX7TnLRasterizer(UString("Direct3D Hardware TnL")), mRead(read)
    {}
    ESResult ShowScene(unsigned long screen) override
    {
        mShown.push_back(mRead(*GetRenderSurface(screen)));
        return DX7TnLRasterizer::ShowScene(screen);
    }
    std::vector<std::vector<uint32_t>> mShown;

private:
    ReadBack mRead;
};

// A layer that clears the whole frame to the known colour.
class ClearingLayer : public RTSRenderObject
{
public:
    explicit ClearingLayer(GERasterizer* rasterizer) : mRasterizer(rasterizer) {}
    void FrameStarting() override {}
    void SceneStarting() override {}
    void RenderScene() override
    {
        mRasterizer->Clear(kClearColour, GERectangle::FromEdges(0.0f, 0.0f, 640.0f, 480.0f), 0);
    }
    void FrameDone() override {}

private:
    GERasterizer* mRasterizer;
};

class RTSGraphicsGPUTest : public DX7RasterizerTest
{
protected:
    void SetUp() override
    {
        // The fixture's start-up, with the rasterizer that keeps the shown frames.
        mShownRasterizer = new ShownFrameRasterizer(&ReadPixels);
        mRasterizer = mShownRasterizer;
        ASSERT_EQ(mRasterizer->Activate(), keseOK);
        ASSERT_GT(mRasterizer->GetScreenCount(), 0u)
            << "the WebGPU library and lavapipe come with scripts/setup";
        mWindow = new GEWindow(nullptr, 0, 0, kWidth, kHeight);
        ASSERT_EQ(mRasterizer->ActivateScreen(0, nullptr, mWindow, 1, false, 0), keseOK);
        for (const auto& [name, bytes] : VHDemoRoot::PointerTextures())
            mFolder.Write(name, bytes);
        mPath.AddDirectory(FSFileSpec(mFolder.GameFolder()), true);
        gTextureSearchPath = &mPath;
    }
    void TearDown() override
    {
        mMouse.Release();
        gTextureSearchPath = nullptr;
        gMouseScale = 0;
        DX7RasterizerTest::TearDown();
    }

    ShownFrameRasterizer* mShownRasterizer = nullptr;
    FakeClock mClock;
    RecordingHost mHost;
    VHDbDataRoot::Folder mFolder;
    FSPath mPath;
    VHMouse mMouse;
};

struct PointerCase
{
    const char* what;
    long scale; // the mouse-scale preference, in hundredths
    unsigned long kind;
    float x;
    float y;
};

TEST_F(RTSGraphicsGPUTest, TheShownPointerIsThePictureOverTheClearedFrameAndIsRestoredExactly)
{
    const PointerCase cases[] = {
        {"the normal pointer at scale 1", 100, 0, 200.0f, 150.0f},
        {"the attack pointer at scale 2", 200, 1, 321.0f, 77.0f},
        {"at scale 2 against the right and bottom edges", 200, 4, 620.0f, 470.0f},
    };
    for (const PointerCase& c : cases) {
        SCOPED_TRACE(c.what);
        gMouseScale = c.scale;
        ASSERT_EQ(mMouse.Load(&Screen()), keseOK);
        ASSERT_TRUE(mMouse.CanDrawOwnPointer());
        mMouse.SetBounds(0, 0, static_cast<long>(kWidth), static_cast<long>(kHeight));
        mMouse.mKind = c.kind;
        mMouse.mPosition = GE2DPoint(c.x, c.y);
        DrivenGraphics graphics(mRasterizer, &mMouse);
        ClearingLayer layer(mRasterizer);
        graphics.Take(kRTSGraphicsPushRenderObject, reinterpret_cast<uintptr_t>(&layer));
        mShownRasterizer->mShown.clear();
        graphics.Render(true, true);
        ASSERT_EQ(mShownRasterizer->mShown.size(), 1u);
        const std::vector<uint32_t> shown = mShownRasterizer->mShown[0];
        const unsigned long side = 32 * static_cast<unsigned long>(c.scale) / 100;
        const unsigned long left = static_cast<unsigned long>(c.x);
        const unsigned long top = static_cast<unsigned long>(c.y);
        unsigned long wrong = 0;
        for (unsigned long y = 0; y < kHeight; ++y)
            for (unsigned long x = 0; x < kWidth; ++x) {
                uint32_t expected = kClear;
                if (x >= left && x < left + side && y >= top && y < top + side) {
                    const unsigned long px = (x - left) * 100 / static_cast<unsigned long>(c.scale);
                    const unsigned long py = (y - top) * 100 / static_cast<unsigned long>(c.scale);
                    if (VHDemoRoot::PointerArrowPixel(px, py))
                        expected = static_cast<uint32_t>(VHDemoRoot::PointerColor(c.kind));
                }
                if (shown[y * kWidth + x] != expected && wrong++ < 5) {
                    ADD_FAILURE() << "shown (" << x << ", " << y << ") is " << std::hex
                                  << shown[y * kWidth + x] << ", not " << expected;
                }
            }
        EXPECT_EQ(wrong, 0u);
        EXPECT_EQ(shown[top * kWidth + left], VHDemoRoot::PointerColor(c.kind)) << "the tip";
        if (left + side <= kWidth) {
            EXPECT_EQ(shown[top * kWidth + left + side - 1], kClear) << "keyed: the frame shows";
        }

        // The restore after the show puts back what was under the pointer (the first frame
        // after a load restores nothing, so a second frame is shown and restored).
        graphics.Render(true, true);
        const std::vector<uint32_t> restored = ReadPixels(*Render());
        EXPECT_EQ(std::count(restored.begin(), restored.end(), kClear),
                  static_cast<std::ptrdiff_t>(kWidth * kHeight));
    }
}

struct LobbyPoint
{
    const char* what;
    unsigned long x;
    unsigned long y;
    uint32_t expected;
};

TEST_F(RTSGraphicsGPUTest, TheLobbyFrameIsLetterboxedIntoTheScreenWithItsExactColours)
{
    // A 160 x 100 frame in four quarters of one colour each (bytes blue, green, red, unused): at
    // scale 4 it is 640 x 400, 40 rows down, with black bands above and below.
    constexpr int kFrameWidth = 160;
    constexpr int kFrameHeight = 100;
    const uint32_t quarters[4] = {0x00C01020u, 0x0020C010u, 0x001020C0u, 0x00F0E0D0u};
    // Made first: its thread, until it ends, would show the lobby itself.
    DrivenGraphics graphics(mRasterizer);
    mHost.mLobbyShown = true;
    mHost.mHasFrame = true;
    mHost.mFrameWidth = kFrameWidth;
    mHost.mFrameHeight = kFrameHeight;
    mHost.mFramePitch = kFrameWidth * 4;
    mHost.mFrame.resize(kFrameWidth * kFrameHeight);
    for (int y = 0; y < kFrameHeight; ++y)
        for (int x = 0; x < kFrameWidth; ++x)
            mHost.mFrame[static_cast<size_t>(y * kFrameWidth + x)] =
                quarters[(y < kFrameHeight / 2 ? 0 : 2) + (x < kFrameWidth / 2 ? 0 : 1)];
    mShownRasterizer->mShown.clear();
    graphics.RenderLobby();
    ASSERT_EQ(mShownRasterizer->mShown.size(), 1u);
    const std::vector<uint32_t>& shown = mShownRasterizer->mShown[0];
    const LobbyPoint points[] = {
        {"the top-left quarter", 100, 120, quarters[0]},
        {"the top-right quarter", 540, 120, quarters[1]},
        {"the bottom-left quarter", 100, 360, quarters[2]},
        {"the bottom-right quarter", 540, 360, quarters[3]},
        {"the band above", 320, 20, 0},
        {"the band below", 320, 460, 0},
        {"the frame's first row", 0, 40, quarters[0]},
        {"the frame's last row", 639, 439, quarters[3]},
    };
    for (const LobbyPoint& p : points)
        EXPECT_EQ(shown[p.y * kWidth + p.x], p.expected & 0xFFFFFFu) << p.what;
}

} // namespace
