#include "DelayLoadImage.h"

#include "ContextWindow.h"
#include "VHGUIFixtures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace QORAPI {
namespace {

class DelayLoadImageTest : public testing::Test
{
protected:
    DelayLoadImageTest()
        : mFolder((std::filesystem::temp_directory_path() /
                   ("VHQORGUI_delay_" + std::to_string(getpid())))
                      .string())
    {
        std::filesystem::create_directories(mFolder);
    }
    ~DelayLoadImageTest() override { std::filesystem::remove_all(mFolder); }

    std::string Write(const std::string& fixture, const std::string& name) const
    {
        const std::vector<uint8_t>& bytes = VHGUIFixtures::FixtureBytes(fixture);
        const std::string path = mFolder + "/" + name;
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        return path;
    }

    ContextTree mTree{8, 4};
    std::string mFolder;
};

TEST_F(DelayLoadImageTest, TheFileIsDecodedOnTheFirstPaint)
{
    const std::string path = Write("bmp24.bmp", "later.bmp");
    const SmartPtr<Image> image = mTree.mManager.DecodeDelayImage(path.c_str());
    ASSERT_TRUE(image);
    auto* const delayed = dynamic_cast<DelayLoadImage*>(image.get());
    ASSERT_NE(delayed, nullptr);
    EXPECT_EQ(image->GetWidth(), 2);
    EXPECT_EQ(image->GetHeight(), 2);
    EXPECT_FALSE(delayed->IsLoaded());
    // The file may change before the first paint: what is drawn is what is read then.
    Write("bmp24-topdown.bmp", "later.bmp");
    Graphics& g = *mTree.mWindow->GetOffscreenImage()->GetGraphics();
    g.DrawImage(image.get(), 1, 1);
    EXPECT_TRUE(delayed->IsLoaded());
    EXPECT_EQ(mTree.mWindow->At(1, 1), 0x030201u);
    EXPECT_EQ(mTree.mWindow->At(2, 2), 0x232221u);
    EXPECT_TRUE(image->GetNative(nullptr));
}

TEST_F(DelayLoadImageTest, AMissingFileKeepsItsSizeDrawsNothingAndIsLookedForOnce)
{
    const std::string path = mFolder + "/missing.bmp";
    SmartPtr<DelayLoadImage> image(new DelayLoadImage(path, 5, 3));
    EXPECT_EQ(image->GetWidth(), 5);
    Graphics& g = *mTree.mWindow->GetOffscreenImage()->GetGraphics();
    g.DrawImage(image.get(), 0, 0);
    EXPECT_TRUE(image->IsLoaded());
    EXPECT_EQ(mTree.mWindow->At(0, 0), 0u);
    Write("bmp24.bmp", "missing.bmp");
    g.DrawImage(image.get(), 0, 0);
    EXPECT_FALSE(image->GetNative(nullptr));
    EXPECT_EQ(mTree.mWindow->At(0, 0), 0u);
    EXPECT_EQ(image->GetHeight(), 3);
    // A name whose header does not read makes no delayed picture at all.
    EXPECT_FALSE(mTree.mManager.DecodeDelayImage((mFolder + "/none.bmp").c_str()));
}

} // namespace
} // namespace QORAPI
