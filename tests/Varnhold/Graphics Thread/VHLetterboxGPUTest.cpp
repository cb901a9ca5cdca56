// The letterbox bars of cinematics on the display back end (the WebGPU library and lavapipe) at
// 640 x 480: after the bars came in, named rows inside both bars are exactly black and the band
// between them keeps the frame's colour.
#include "DX7RasterizerTestSupport.h"

#include "GEViewport.h"
#include "RTSGraphicsTestSupport.h"
#include "VHRenderObject.h"

namespace {

using namespace RTSGraphicsTestSupport;

constexpr uint32_t kBand = 0x506070;
const GEColor kBandColour{0x50 / 255.0f, 0x60 / 255.0f, 0x70 / 255.0f};

class VHLetterboxGPUTest : public DX7RasterizerTest
{
protected:
    void SetUp() override
    {
        DX7RasterizerTest::SetUp();
        gRasterizer = mRasterizer;
        // The game view over the whole screen, as the game screen sets it.
        gViewport.SetViewRectangle(GERectangle::FromEdges(0.0f, 0.0f, 640.0f, 480.0f));
        VHInitialiseScene();
    }
    void TearDown() override
    {
        VHReleaseScene();
        gRasterizer = nullptr;
        DX7RasterizerTest::TearDown();
    }
    // One frame: the band's colour everywhere, then the view's preparation after ms.
    std::vector<uint32_t> Frame(uint64_t ms)
    {
        EXPECT_EQ(mRasterizer->BeginScene(Render(), 0), keseOK);
        EXPECT_EQ(mRasterizer->Clear(kBandColour, GERectangle::FromEdges(0, 0, 640, 480), 0),
                  keseOK);
        mClock.AdvanceMilliseconds(ms);
        VHClearFrameGuards();
        VHRenderObject::Fn10C036();
        EXPECT_EQ(mRasterizer->EndScene(0), keseOK);
        EXPECT_EQ(mRasterizer->ShowScene(0), keseOK);
        return ReadPixels(*Render());
    }
    FakeClock mClock;
};

TEST_F(VHLetterboxGPUTest, AfterTheBarsCameInBothBarsAreBlackAndTheBandIsNot)
{
    Frame(0);
    VHStartLetterboxIn(0);
    const std::vector<uint32_t> pixels = Frame(16);
    ASSERT_EQ(gF4BE374, 0.0f);
    struct Case
    {
        long row;
        bool black;
    };
    // The closed bars end at 259.57 and start at 940.43 of the 1200 design rows: rows 103.8 and
    // 376.2 of 480.
    const Case cases[] = {{0, true},    {50, true},  {102, true}, {106, false}, {240, false},
                          {374, false}, {378, true}, {430, true}, {479, true}};
    for (const Case& c : cases) {
        for (const long x : {0L, 320L, 639L}) {
            const uint32_t pixel = pixels[c.row * kWidth + x] & 0xFFFFFFu;
            if (c.black)
                EXPECT_EQ(pixel, 0u) << "row " << c.row << " x " << x;
            else
                EXPECT_EQ(pixel, kBand) << "row " << c.row << " x " << x;
        }
    }
}

} // namespace
