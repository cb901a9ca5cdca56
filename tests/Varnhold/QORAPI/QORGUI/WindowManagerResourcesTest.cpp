/*
 * Tests what the window manager hands out besides windows: fonts, decoded pictures, sounds and the
 * table of image decoders. Most tests share a fixture that writes picture files to a temporary
 * folder and supplies a manager with a window. Caching is judged by identity: the same pointer
 * twice means a cached object, two different ones mean two decodes. The tests keep the earlier
 * result alive while they compare, so a new object cannot turn up at the old address and pass for
 * it.
 */
#include "WindowManager.h"

#include "ContextWindow.h"
#include "DelayLoadImage.h"
#include "VHGUIFixtures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace QORAPI {
namespace {

// The folder name carries the process id, so test processes running at the same time do not delete
// each other's files. The destructor body removes the folder while mTree and its manager still
// exist, because members go after the body has run.
class WindowManagerResourcesTest : public testing::Test
{
protected:
    WindowManagerResourcesTest()
        : mFolder((std::filesystem::temp_directory_path() /
                   ("VHQORGUI_resources_" + std::to_string(getpid())))
                      .string())
    {
        std::string error;
        // An ASSERT cannot be used in a constructor, since it returns from the function. A failed
        // write is therefore only reported, and the test body still runs.
        EXPECT_TRUE(VHGUIFixtures::WriteGUIFixtures(mFolder, error)) << error;
    }
    ~WindowManagerResourcesTest() override { std::filesystem::remove_all(mFolder); }

    std::string Path(const std::string& name) const { return mFolder + "/" + name; }

    ContextTree mTree{8, 4};
    // Refers into mTree, so it must stay declared after it.
    WindowManager& mManager = mTree.mManager;
    std::string mFolder;
};

TEST_F(WindowManagerResourcesTest, TheDefaultFontIsTahomaEightAndNamedFontsIgnoreCase)
{
    Font* const font = mManager.GetDefaultFont();
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->GetDescriptor(), FontDescriptor("Tahoma", 0, 8));
    // Eight points are an em of 11 pixels; the line is at least that high.
    EXPECT_EQ(PlatGUIFontPixelHeight(font->GetDescriptor().mSize, 1.0f), 11);
    EXPECT_GE(font->GetHeight(), 11);
    EXPECT_EQ(mManager.GetDefaultFont(), font);
    // The two requests for the default font made a single font.
    EXPECT_EQ(mTree.mWindow->mFontsMade, 1);

    SmartPtr<Font> title(new Font(nullptr, FontDescriptor("Arial", 1, 12)));
    mManager.SetNamedFont("Title", title.get());
    EXPECT_EQ(mManager.GetNamedFont("TITLE"), title.get());
    // A name that was not set falls back to the default font.
    EXPECT_EQ(mManager.GetNamedFont("body"), font);

    // A size of 0 or less keeps the size of the font it starts from: -1 on "title" gives 12. The
    // style replaces the old one instead of adding to it, so style 0 on "title", whose own style
    // is 1, gives 0. An unknown name starts from the default font.
    const struct
    {
        const char* mName; // null: the default font
        int mStyle;
        int mSize;
        FontDescriptor mExpected;
    } kCases[] = {
        {nullptr, 1, 0, FontDescriptor("Tahoma", 1, 8)},
        {nullptr, 2, 14, FontDescriptor("Tahoma", 2, 14)},
        {"title", 0, -1, FontDescriptor("Arial", 0, 12)},
        {"title", 3, 20, FontDescriptor("Arial", 3, 20)},
        {"missing", 1, 9, FontDescriptor("Tahoma", 1, 9)},
    };
    for (const auto& c : kCases) {
        Font* const made = c.mName == nullptr
                               ? mManager.GetDefaultFontMod(c.mStyle, c.mSize)
                               : mManager.GetNamedFontMod(c.mName, c.mStyle, c.mSize);
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->GetDescriptor(), c.mExpected) << (c.mName ? c.mName : "default");
        // The window's font cache holds it.
        EXPECT_EQ(mTree.mWindow->GetFont(c.mExpected).get(), made);
    }
}

// No window is created here, so the font and context lookups must answer null instead of relying
// on one.
TEST(WindowManagerResources, WithoutADefaultWindowThereIsNoFontOrContext)
{
    WindowManager manager;
    EXPECT_EQ(manager.GetDefaultFont(), nullptr);
    EXPECT_EQ(WindowManager::GetDefaultDisplayContext(), nullptr);
    EXPECT_FALSE(manager.DecodeImage("anything.bmp"));
}

TEST_F(WindowManagerResourcesTest, NestedImageCachesDecodeEachNameOnceUntilTheLastOff)
{
    const std::string bmp = Path("bmp24.bmp");
    // With caching off, each request is a decode of its own, for both the native and the raw form.
    EXPECT_NE(mManager.DecodeImage(bmp.c_str()), mManager.DecodeImage(bmp.c_str()));
    EXPECT_NE(mManager.DecodeImageRaw(bmp.c_str()), mManager.DecodeImageRaw(bmp.c_str()));

    // Switching on is counted. Two calls make the count 2, so the first off below leaves the
    // cached picture in place and only the second drops it.
    mManager.SetCacheImages(true);
    mManager.SetCacheImages(true);
    const SmartPtr<NativeImage> cached = mManager.DecodeImage(bmp.c_str());
    const SmartPtr<RawImage> raw = mManager.DecodeImageRaw(bmp.c_str());
    ASSERT_TRUE(cached);
    ASSERT_TRUE(raw);
    EXPECT_EQ(mManager.DecodeImage(bmp.c_str()), cached);
    EXPECT_EQ(mManager.DecodeImageRaw(bmp.c_str()), raw);
    // A failed decode is not kept: the next request tries again.
    const std::string later = Path("later.bmp");
    EXPECT_FALSE(mManager.DecodeImage(later.c_str()));
    std::filesystem::copy_file(bmp, later);
    EXPECT_TRUE(mManager.DecodeImage(later.c_str()));

    mManager.SetCacheImages(false);
    EXPECT_EQ(mManager.DecodeImage(bmp.c_str()), cached);
    mManager.SetCacheImages(false);
    EXPECT_NE(mManager.DecodeImage(bmp.c_str()), cached);
    // A third off leaves the count at 0: one on caches again.
    mManager.SetCacheImages(false);
    mManager.SetCacheImages(true);
    const SmartPtr<NativeImage> again = mManager.DecodeImage(bmp.c_str());
    EXPECT_EQ(mManager.DecodeImage(bmp.c_str()), again);
    mManager.SetCacheImages(false);
}

TEST_F(WindowManagerResourcesTest, DelayedPicturesAreCachedForGoodAndAFailedHeaderStaysNull)
{
    const std::string qri = Path("qri-alpha.qri");
    EXPECT_NE(mManager.DecodeDelayImage(qri.c_str()), mManager.DecodeDelayImage(qri.c_str()));
    mManager.SetCacheImages(true);
    const SmartPtr<Image> delayed = mManager.DecodeDelayImage(qri.c_str());
    ASSERT_TRUE(delayed);
    EXPECT_EQ(delayed->GetWidth(), 2);
    const std::string later = Path("late.qri");
    // The failure itself is cached: once the file exists, the same name still gives null.
    // DecodeImage differs here, as it tries again after a failure.
    EXPECT_FALSE(mManager.DecodeDelayImage(later.c_str()));
    std::filesystem::copy_file(qri, later);
    EXPECT_FALSE(mManager.DecodeDelayImage(later.c_str()));
    mManager.SetCacheImages(false);
    // The on-demand cache outlives the others.
    mManager.SetCacheImages(true);
    EXPECT_EQ(mManager.DecodeDelayImage(qri.c_str()), delayed);
    mManager.SetCacheImages(false);
}

// A sound decoder as the game installs one, noting what its sounds are asked to do.
class RecordingDecoder : public SoundDecoder
{
public:
    // Writes into the decoder's own list through a reference, so the decoder must outlive the
    // sounds whose hooks still get called.
    class Played : public Sound
    {
    public:
        Played(const SoundDescriptor& d, std::vector<std::string>& calls) : Sound(d), mCalls(calls)
        {}
        void PlayHook() override { mCalls.push_back("play " + mName); }
        void StopHook() override { mCalls.push_back("stop " + mName); }
        void ResumeHook() override { mCalls.push_back("resume " + mName); }
        std::vector<std::string>& mCalls;
    };
    SmartPtr<Sound> Decode(const SoundDescriptor& d) override
    {
        return SmartPtr<Sound>(new Played(d, mCalls));
    }
    std::vector<std::string> mCalls;
};

TEST_F(WindowManagerResourcesTest, SoundsPlayThroughTheInstalledDecoderAndAreSilentWithoutOne)
{
    const SmartPtr<Sound> silent = mManager.DecodeSound(SoundDescriptor("click"));
    ASSERT_TRUE(silent);
    // Compares the exact dynamic type: without a decoder the manager returns a plain Sound, not
    // null, so callers can play it without a check.
    EXPECT_EQ(typeid(*silent), typeid(Sound));
    silent->Play();
    silent->Stop();

    SmartPtr<RecordingDecoder> decoder(new RecordingDecoder());
    mManager.SetSoundDecoder(decoder.get());
    const SmartPtr<Sound> music = mManager.DecodeSound(SoundDescriptor("theme", kSoundMusic));
    ASSERT_TRUE(music);
    EXPECT_EQ(music->mFlags, kSoundMusic);
    music->Play();
    music->Stop();
    music->Resume();
    // Muting stops the sound, which is the second "stop theme" in the list. The Play after it
    // reaches no hook, so the list ends at four entries.
    music->SetMuted(true);
    music->Play();
    EXPECT_EQ(decoder->mCalls,
              (std::vector<std::string>{"play theme", "stop theme", "resume theme", "stop theme"}));
    // Sounds are not cached: each request is a sound of its own.
    EXPECT_NE(mManager.DecodeSound(SoundDescriptor("theme")), music);
    // Null takes the decoder out again, and the next request gives a plain Sound as at the start.
    mManager.SetSoundDecoder(nullptr);
    EXPECT_EQ(typeid(*mManager.DecodeSound(SoundDescriptor("x"))), typeid(Sound));
}

TEST(WindowManagerResources, TheConstructorRegistersBMPQRIPNGAndJPEG)
{
    WindowManager manager;
    // The mixed case is deliberate: "BMP", "qri" and later "JPEG" must be found whichever way they
    // are written.
    EXPECT_NE(manager.GetDecoder().FindDecoder("BMP"), nullptr);
    EXPECT_NE(manager.GetDecoder().FindDecoder("qri"), nullptr);
    EXPECT_NE(manager.GetDecoder().FindDecoder("png"), nullptr);
    EXPECT_EQ(manager.GetDecoder().FindDecoder("tga"), nullptr);
    // One JPEG decoder answers to each of its extensions.
    ImageDecoder* const jpeg = manager.GetDecoder().FindDecoder("jpg");
    ASSERT_NE(jpeg, nullptr);
    for (const char* const extension : {"JPEG", "jpe", "pjpeg"})
        EXPECT_EQ(manager.GetDecoder().FindDecoder(extension), jpeg) << extension;
    // Counts decoders, not extensions, so the JPEG one adds 1 however many names it answers to.
    EXPECT_EQ(manager.GetDecoder().GetDecoderCount(), 4u);
}

} // namespace
} // namespace QORAPI
