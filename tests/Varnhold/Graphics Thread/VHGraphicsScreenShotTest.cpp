// The graphics thread's pictures (message 1285) on the recording rasterizer, written into a
// start-up folder of the test's own: a screenshot takes the first free number of its pattern and
// is the render surface's frame pixel for pixel (BMP) or a JPEG by the preference, post-game
// pictures are JPEG by date; a picture that fails leaves no file and says so, lost surfaces wait
// for the next frame; a map picture is a mosaic of the computed size, with the view put back.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "FSFileSpec.h"
#include "GERecordingRasterizer.h"
#include "GESurface.h"
#include "PlatTime.h"
#include "RTSGraphicsTestSupport.h"
#include "TSEvent.h"
#include "TSReadWriteLock.h"
#include "TSScheduler.h"
#include "VHCameraControl.h"
#include "VHDbDataRoot.h"
#include "VHGraphics.h"
#include "VHPictureGraphics.h"
#include "VHMap.h"
#include "VHPreferences.h"
#include "VHRenderObject.h"
#include "VHRenderObjects.h"
#include "VHScreenCapture.h"
#include "VHWorld.h"

namespace {

class VHGraphicsScreenShotTest : public ::testing::Test
{
protected:
    VHGraphicsScreenShotTest()
        : mVolume(gStartupVolume), mDirectory(gStartupDirectory), mJpeg(*gTakeJPGScreenshots)
    {
        mRasterizer.Activate();
        mRasterizer.ActivateRenderingSurface(0, nullptr, nullptr, 64, 48);
        gRasterizer = &mRasterizer;
        FSInitialize(mFolder.GameFolder());
        *gTakeJPGScreenshots = false;
        TSScheduler::CreateEvent(mDone, true);
        mCapture.mCaptureComplete = mDone;
        mGraphics.SetSurface(mRasterizer.GetRenderSurface(0));
    }
    ~VHGraphicsScreenShotTest() override
    {
        mGraphics.SetSurface(nullptr);
        TSScheduler::DestroyEvent(mDone);
        *gTakeJPGScreenshots = mJpeg;
        gStartupVolume = mVolume;
        gStartupDirectory = mDirectory;
        gRasterizer = nullptr;
        gWorld = nullptr;
    }

    // The names of the files in the start-up folder, and a file's bytes.
    std::vector<std::string> Files() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(mFolder.mNative))
            names.push_back(entry.path().filename().string());
        return names;
    }
    std::string Bytes(const std::string& name) const
    {
        std::ifstream in(mFolder.mNative + "/" + name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    static uint32_t U32At(const std::string& bytes, size_t at)
    {
        uint32_t value = 0;
        std::memcpy(&value, bytes.data() + at, 4);
        return value;
    }
    // Takes a picture: its result, the event set.
    ESResult Take()
    {
        mDone->Clear();
        mCapture.mResult = keseOK;
        mGraphics.Take(mCapture);
        EXPECT_EQ(mDone->Wait(0), keseOK) << "the requester is let go";
        return mCapture.mResult;
    }

    UString mVolume;
    UString mDirectory;
    bool mJpeg;
    VHDbDataRoot::Folder mFolder;
    GERecordingRasterizer mRasterizer;
    VHPictureGraphics mGraphics{&mRasterizer};
    TSEvent* mDone = nullptr;
    VHScreenCapture mCapture;
};

TEST_F(VHGraphicsScreenShotTest, AScreenshotIsTheFrameUnderTheFirstFreeNumberInItsFormat)
{
    // A pattern in the render surface, which the frame (drawing nothing) leaves as it is.
    GESurface* const surface = mRasterizer.GetRenderSurface(0);
    ASSERT_EQ(surface->Lock(), keseOK);
    uint8_t* const memory = static_cast<uint8_t*>(surface->GetMemoryAddress());
    const unsigned long pitch = surface->GetBytesPerRow();
    for (unsigned long y = 0; y < 48; ++y)
        for (unsigned long x = 0; x < 64; ++x) {
            const uint32_t pixel = 0xFF000000u | (x * 4) << 16 | (y * 5) << 8 | ((x + y) & 0xFF);
            std::memcpy(memory + y * pitch + x * 4, &pixel, 4);
        }
    surface->Unlock();
    mFolder.Write("VH000.bmp", "taken");
    mFolder.Write("VH001.bmp", "taken");

    ASSERT_EQ(Take(), keseOK);
    EXPECT_STREQ(mCapture.mFileName.GetText(), "VH002.bmp");
    EXPECT_EQ(mCapture.mCaptureSurface, surface);
    const std::string bmp = Bytes("VH002.bmp");
    ASSERT_GE(bmp.size(), 54u + 48u * 64u * 3u);
    EXPECT_EQ(bmp.substr(0, 2), "BM");
    EXPECT_EQ(U32At(bmp, 18), 64u);
    EXPECT_EQ(U32At(bmp, 22), 48u);
    // Rows bottom first, blue, green, red: every pixel as the frame holds it.
    unsigned long mismatches = 0;
    for (unsigned long y = 0; y < 48; ++y)
        for (unsigned long x = 0; x < 64; ++x) {
            const size_t at = 54 + (47 - y) * 64 * 3 + x * 3;
            const uint8_t expected[3] = {static_cast<uint8_t>((x + y) & 0xFF),
                                         static_cast<uint8_t>(y * 5), static_cast<uint8_t>(x * 4)};
            mismatches += std::memcmp(bmp.data() + at, expected, 3) != 0 ? 1 : 0;
        }
    EXPECT_EQ(mismatches, 0u);
    EXPECT_EQ(Bytes("VH000.bmp"), "taken") << "a file that exists is skipped, not written";

    // The preference asks for JPEG: its own numbers start at 000.
    *gTakeJPGScreenshots = true;
    ASSERT_EQ(Take(), keseOK);
    EXPECT_STREQ(mCapture.mFileName.GetText(), "VH000.jpg");
    EXPECT_EQ(Bytes("VH000.jpg").substr(0, 2), "\xFF\xD8");

    // A post-game picture is JPEG, named by date, whatever the preference.
    *gTakeJPGScreenshots = false;
    mCapture.mPostGame = true;
    PlatLocalTime before{};
    PlatGetLocalTime(&before);
    ASSERT_EQ(Take(), keseOK);
    PlatLocalTime after{};
    PlatGetLocalTime(&after);
    std::vector<std::string> names;
    for (const PlatLocalTime& t : {before, after}) {
        VHScreenShotDate date;
        date.mMonth = t.month;
        date.mDay = t.day;
        date.mYear = t.year;
        names.push_back(VHScreenShotName(true, true, date, 0).GetText());
    }
    const std::string name = mCapture.mFileName.GetText();
    EXPECT_TRUE(name == names[0] || name == names[1]) << name;
    EXPECT_EQ(Bytes(name).substr(0, 2), "\xFF\xD8");
}

TEST_F(VHGraphicsScreenShotTest, AFailedPictureLeavesNoFileAndLostSurfacesWaitForTheNextFrame)
{
    VHWorld world;
    gWorld = &world;
    GERecordingScreen& screen = *mRasterizer.mScreens[0];
    // Without a render surface there is nothing to write.
    mGraphics.SetSurface(nullptr);
    EXPECT_NE(Take(), keseOK);
    EXPECT_TRUE(Files().empty());
    mGraphics.SetSurface(mRasterizer.GetRenderSurface(0));

    // Surfaces lost in the picture's frame: the picture fails and nothing is restored while the
    // world is read-locked (the restoring would wait for its write lock for ever).
    const unsigned long restored = screen.mRestoreCount;
    mRasterizer.mBeginSceneResult = kRTSFrameSurfacesLost;
    EXPECT_EQ(Take(), kRTSFrameSurfacesLost);
    EXPECT_TRUE(Files().empty());
    EXPECT_EQ(screen.mRestoreCount, restored);
    EXPECT_EQ(world.mLock->GetReaderCount(), 0);
    mRasterizer.mBeginSceneResult = keseOK;
    // The next frame restores them, and the next picture is written under the first number.
    mGraphics.StartFrame();
    EXPECT_EQ(screen.mRestoreCount, restored + 1);
    ASSERT_EQ(Take(), keseOK);
    EXPECT_STREQ(mCapture.mFileName.GetText(), "VH000.bmp");
    EXPECT_EQ(Files(), std::vector<std::string>{"VH000.bmp"});
}

TEST_F(VHGraphicsScreenShotTest, AMapPictureIsAMosaicOfItsSizeAndPutsTheViewBack)
{
    VHWorld world;
    world.SetMap(new VHMap(16, 16, 1, 0));
    gWorld = &world;
    VHCamera().Reset(GE3DPoint(16.0f, 16.0f, 0.0f), true);
    const GERectangle view = gViewport.mViewRectangle;
    const float zoom = VHCamera().GetZoom();
    GE3DPoint location;
    VHCamera().GetLocation(1.0f, location);
    mCapture.mWidth = 256;
    const unsigned long scenes = mRasterizer.Count("BeginScene");
    ASSERT_EQ(Take(), keseOK);
    // A square map seen at the orthographic view's pitch (c = 0.5): half as high as wide.
    ASSERT_NE(mCapture.mCaptureSurface, nullptr);
    const int64_t width = mCapture.mWidth;
    EXPECT_GT(width, 0);
    EXPECT_LE(width, 256);
    EXPECT_EQ(mCapture.mCaptureSurface->GetWidth(), static_cast<unsigned long>(width));
    EXPECT_EQ(mCapture.mCaptureSurface->GetHeight(), static_cast<unsigned long>(width / 2));
    const std::string bmp = Bytes("VH000.bmp");
    ASSERT_GE(bmp.size(), 26u);
    EXPECT_EQ(U32At(bmp, 18), static_cast<uint32_t>(width));
    EXPECT_EQ(U32At(bmp, 22), static_cast<uint32_t>(width / 2));
    // One frame a tile, more than one tile for the 64 x 48 view.
    EXPECT_GT(mRasterizer.Count("BeginScene") - scenes, 1u);
    mCapture.mCaptureSurface->Dereference();
    mCapture.mCaptureSurface = nullptr;
    EXPECT_TRUE(gViewport.mViewRectangle == view);
    EXPECT_FALSE(gOrthographicView);
    EXPECT_EQ(mRasterizer.Last("SetProjectionMode").mValues[0], 1.0);
    EXPECT_FLOAT_EQ(VHCamera().GetZoom(), zoom);
    GE3DPoint back;
    VHCamera().GetLocation(1.0f, back);
    EXPECT_EQ(back, location);

    // A picture surface that cannot be made fails the picture; the game goes on.
    mRasterizer.mScreens[0]->mCreateResult = keseFailed;
    mCapture.mWidth = 256;
    EXPECT_EQ(Take(), keseFailed);
    EXPECT_EQ(mCapture.mCaptureSurface, nullptr);
    EXPECT_EQ(Files(), std::vector<std::string>{"VH000.bmp"});
    EXPECT_TRUE(gViewport.mViewRectangle == view);
    EXPECT_FALSE(gOrthographicView);
    VHCamera().Reset(GE3DPoint(), true);
}

} // namespace
