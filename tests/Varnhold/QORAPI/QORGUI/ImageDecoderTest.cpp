/*
 * Checks that a registry of image decoders picks one by the extension of the file name and gives
 * null for an unknown extension, a missing file or a decoder that throws. RecordingDecoder takes
 * the place of a real decoder and notes its calls and its destruction in a Record held by the
 * test, so that ownership and retries can be counted. ImageDecoderFiles writes the fixtures once
 * for its tests, which copy them under new names to steer the same bytes to another decoder. The
 * skin test also uses texture state shared by the process and clears it before and after.
 */
#include "ImageDecoder.h"

#include "BMPDecoder.h"
#include "DecoderCases.h"
#include "FileReader.h"
#include "PlatGUISkin.h"
#include "TGADecoder.h"
#include "VHGUIFixtures.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <new>
#include <string>
#include <unistd.h>

namespace QORAPI {
namespace {

// A decoder that answers with a fixed picture and notes its calls and its destruction; it can
// leave an animation behind or throw.
struct Record
{
    int mDecodes = 0;
    int mDestroyed = 0;
};

class RecordingDecoder : public ImageDecoder
{
public:
    RecordingDecoder(Record& record, const int frames = 0) : mRecord(record), mFrames(frames) {}
    ~RecordingDecoder() override { ++mRecord.mDestroyed; }

    SmartPtr<RawImage> DoDecodeRaw() override
    {
        // Counted before the throw below, so a decode that fails counts too; the skin test relies
        // on this to see two attempts.
        ++mRecord.mDecodes;
        if (mThrowAlloc)
            throw std::bad_alloc();
        // Without a picture set by the test, each decode makes a new 3 x 1 one; with one set, the
        // same object is handed out every time.
        return mPicture ? mPicture : SmartPtr<RawImage>(new RawImage32(3, 1));
    }
    bool DoGetAttrib(ImageAttributes& a) override
    {
        a.mWidth = 3;
        a.mHeight = 1;
        return true;
    }
    SmartPtr<Animation> GetAnimation() override
    {
        if (mFrames == 0)
            return SmartPtr<Animation>();
        std::vector<SmartPtr<AnimationFrame>> frames;
        for (int i = 0; i < mFrames; ++i)
            frames.emplace_back(new AnimationFrame(new RawImage32(3, 1), 10));
        return SmartPtr<Animation>(new Animation(frames, -1, -1));
    }
    // The copy writes to the same Record, so counts of a decoder and its duplicates add up.
    // mThrowAlloc and mPicture are not carried over: a duplicate starts with the defaults.
    ImageDecoder* Duplicate() override { return new RecordingDecoder(mRecord, mFrames); }

    Record& mRecord;
    int mFrames;
    bool mThrowAlloc = false;
    SmartPtr<RawImage> mPicture;
};

// The fixtures written into a folder of their own for decodes by name.
class ImageDecoderFiles : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // The process id in the folder name keeps test processes running at the same time from
        // deleting each other's fixtures.
        sFolder = (std::filesystem::temp_directory_path() /
                   ("VHQORGUI_decoders_" + std::to_string(getpid())))
                      .string();
        std::string error;
        ASSERT_TRUE(VHGUIFixtures::WriteGUIFixtures(sFolder, error)) << error;
    }
    static void TearDownTestSuite() { std::filesystem::remove_all(sFolder); }

    static std::string Path(const std::string& name) { return sFolder + "/" + name; }
    // Gives a fixture a second name and returns its full path, ready for a decode. Overwriting
    // matters because the tests share one folder and reuse names such as logo.bmp; without it a
    // second copy would throw.
    static std::string Copy(const std::string& fixture, const std::string& name)
    {
        std::filesystem::copy_file(Path(fixture), Path(name),
                                   std::filesystem::copy_options::overwrite_existing);
        return Path(name);
    }

    static std::string sFolder;
};

std::string ImageDecoderFiles::sFolder;

TEST(MultiImageDecoder, TheExtensionIsWhatFollowsTheLastDotAfterTheLastBackslash)
{
    // Only a backslash ends the folder part. In dir.old\file no dot follows the backslash, so the
    // extension is empty, while dir.old/file has no backslash at all and everything after its one
    // dot counts, slash included.
    const struct
    {
        const char* mName;
        const char* mExtension;
    } kCases[] = {
        {"LOGO.BMP", "BMP"},   {"archive.tar.gz", "gz"},
        {"dir.old\\file", ""}, {"dir.old/file", "old/file"},
        {"plain", ""},         {"c:\\pictures\\a.b\\logo.qri", "qri"},
        {"ends.", ""},
    };
    MultiImageDecoder registry;
    for (const auto& c : kCases) {
        registry.SetFileName(c.mName);
        EXPECT_EQ(registry.GetExtension(), c.mExtension) << c.mName;
    }
}

TEST_F(ImageDecoderFiles, ExtensionsInAnyCaseReachTheirDecoderAndUnknownOnesGiveNull)
{
    MultiImageDecoder registry;
    RegisterStandardDecoders(registry);
    const DecoderCase bmp{"bmp24.bmp", {0x131211, 0x232221, 0x030201, 0x060504}, 2, 0};
    for (const char* const name : {"LOGO.BMP", "logo.bmp", "Logo.Bmp"}) {
        ExpectRaw(bmp, registry.DecodeRaw(Copy("bmp24.bmp", name).c_str()));
        // Opens the file that the Copy in the line above has just written, so the two decodes have
        // to stay in this order.
        ExpectNative(bmp, registry.Decode(nullptr, Path(name).c_str()));
    }
    ImageAttributes a;
    EXPECT_TRUE(registry.GetImageAttributes(Copy("qri-alpha.qri", "ALPHA.QRI").c_str(), a));
    EXPECT_EQ(a.mWidth, 2);
    EXPECT_TRUE(registry.DecodeRaw(Path("ALPHA.QRI").c_str()));
    // TGA is not registered by default; a BMP under another extension is not looked at.
    EXPECT_FALSE(registry.DecodeRaw(Path("tga32.tga").c_str()));
    EXPECT_FALSE(registry.DecodeRaw(Copy("bmp24.bmp", "logo.gif").c_str()));
    EXPECT_FALSE(registry.GetImageAttributes(Path("logo.gif").c_str(), a));
    // No dot in the name means an empty extension, which no decoder is registered for; the next
    // line has a known extension but no file behind it.
    EXPECT_FALSE(registry.DecodeRaw(Copy("bmp24.bmp", "noextension").c_str()));
    EXPECT_FALSE(registry.DecodeRaw(Path("missing.bmp").c_str()));
}

TEST_F(ImageDecoderFiles, PngAndJpegFilesReachTheirDecodersByName)
{
    MultiImageDecoder registry;
    RegisterStandardDecoders(registry);
    for (const char* const name : {"grey.jpg", "GREY.JPEG", "grey.jpe", "grey.pjpeg"}) {
        const SmartPtr<RawImage> raw = registry.DecodeRaw(Copy("jpeg-grey.jpg", name).c_str());
        ASSERT_TRUE(raw) << name;
        EXPECT_EQ(WordsOf(*raw), std::vector<uint32_t>(64, 0x00808080)) << name;
    }
    ExpectRaw({"png-rgb16.png", {0xFF12ABFF, 0xFF008000}, 2, 0},
              registry.DecodeRaw(Copy("png-rgb16.png", "Rgb16.PNG").c_str()));
    EXPECT_FALSE(registry.DecodeRaw(Path("png-empty.png").c_str()));
    EXPECT_FALSE(registry.DecodeRaw(Path("jpeg-empty.jpg").c_str()));
    ImageAttributes a;
    EXPECT_FALSE(registry.GetImageAttributes(Path("jpeg-empty.jpg").c_str(), a));
    // The extension alone decides: the PNG fixture goes to the JPEG decoder under this name and
    // fails there, with no second try by content.
    EXPECT_FALSE(registry.DecodeRaw(Copy("png-plain.png", "plain.jpg").c_str()));
}

TEST(MultiImageDecoder, ReplacedAndSharedDecodersAreDestroyedOnceAndADuplicateKeepsTheMap)
{
    // The Records live outside the inner block so that the destructions caused by the registry's
    // own end can still be read after it.
    Record first;
    Record second;
    Record shared;
    {
        MultiImageDecoder registry;
        registry.AddDecoder(new RecordingDecoder(first), "png");
        registry.AddDecoder(new RecordingDecoder(second), "PNG");
        RecordingDecoder* const jpeg = new RecordingDecoder(shared);
        for (const char* const e : {"jpg", "jpe", "jpeg", "pjpeg"})
            registry.AddDecoder(jpeg, e);
        // Three decoders for five distinct extensions: the JPEG one counts once for its four
        // names, and the replaced PNG decoder is still held although no extension leads to it any
        // more.
        EXPECT_EQ(registry.GetDecoderCount(), 3u);

        const uint8_t block[1] = {0};
        // A block of bytes carries no name, so the extension set here selects the decoder for the
        // call below.
        registry.SetFileName("a.png");
        EXPECT_TRUE(registry.DecodeRaw(block, sizeof block));
        EXPECT_EQ(first.mDecodes, 0);
        EXPECT_EQ(second.mDecodes, 1);

        ImageDecoder* const copy = registry.Duplicate();
        auto* const multi = dynamic_cast<MultiImageDecoder*>(copy);
        ASSERT_NE(multi, nullptr);
        // One duplicate per extension: four JPEG decoders and the PNG one.
        EXPECT_EQ(multi->GetDecoderCount(), 5u);
        EXPECT_NE(multi->FindDecoder("jpg"), multi->FindDecoder("JPEG"));
        multi->SetFileName("b.JPE");
        EXPECT_TRUE(multi->DecodeRaw(block, sizeof block));
        // The duplicated decoder shares the Record of the original, so its decode shows up here.
        EXPECT_EQ(shared.mDecodes, 1);
        EXPECT_EQ(multi->GetExtension(), "JPE");
        delete copy;
        // Deleting the copy destroys its four JPEG duplicates and its one PNG duplicate; the
        // originals stay with the registry. Their own end then brings the totals to 5 and 2, and
        // the replaced decoder, which was not duplicated, to 1.
        EXPECT_EQ(shared.mDestroyed, 4);
        EXPECT_EQ(second.mDestroyed, 1);
    }
    EXPECT_EQ(first.mDestroyed, 1);
    EXPECT_EQ(second.mDestroyed, 2);
    EXPECT_EQ(shared.mDestroyed, 5);
}

TEST_F(ImageDecoderFiles, TheLastAnimationFollowsTheDecodesThatSucceed)
{
    Record single;
    Record two;
    MultiImageDecoder registry;
    RegisterStandardDecoders(registry);
    registry.AddDecoder(new RecordingDecoder(single, 1), "gif");
    registry.AddDecoder(new RecordingDecoder(two, 2), "ani");

    // RecordingDecoder does not look at the bytes, so any file that opens will do; the extension
    // gif is what leads to the one-frame decoder.
    ASSERT_TRUE(registry.DecodeRaw(Copy("bmp24.bmp", "one.gif").c_str()));
    // With false, an animation of a single frame is held back as if there were none; with true it
    // is returned. Two frames are enough for false, as the ani case shows.
    EXPECT_FALSE(registry.GetAnimation(false));
    ASSERT_TRUE(registry.GetAnimation(true));
    EXPECT_EQ(registry.GetAnimation(true)->GetFrameCount(), 1u);

    ASSERT_TRUE(registry.Decode(nullptr, Copy("bmp24.bmp", "two.ani").c_str()));
    ASSERT_TRUE(registry.GetAnimation(false));
    // A file that does not open leaves the animation as it was.
    EXPECT_FALSE(registry.DecodeRaw(Path("missing.ani").c_str()));
    EXPECT_TRUE(registry.GetAnimation(false));

    // A decode that succeeds without an animation clears the one kept from the ani file, unlike
    // the failed open above.
    ASSERT_TRUE(registry.DecodeRaw(Path("bmp24.bmp").c_str()));
    EXPECT_FALSE(registry.GetAnimation(false));
    EXPECT_FALSE(registry.GetAnimation(true));
}

TEST_F(ImageDecoderFiles, ThrowingDecodersAndFailedAllocationsGiveNull)
{
    MultiImageDecoder registry;
    registry.AddDecoder(new TGADecoder(), "tga");
    Record record;
    RecordingDecoder* const failing = new RecordingDecoder(record);
    failing->mThrowAlloc = true;
    registry.AddDecoder(failing, "big");
    EXPECT_FALSE(registry.DecodeRaw(Path("tga-grey.tga").c_str()));
    EXPECT_FALSE(registry.Decode(nullptr, Path("tga-grey.tga").c_str()));
    // The same registry and decoder still work after the two failures.
    EXPECT_TRUE(registry.DecodeRaw(Path("tga32.tga").c_str()));
    EXPECT_FALSE(registry.DecodeRaw(Copy("tga32.tga", "x.big").c_str()));
    // A raw decode that fails is not repeated. Only Decode has a second path, counted in the skin
    // test.
    EXPECT_EQ(record.mDecodes, 1);
}

TEST_F(ImageDecoderFiles, DecodesByNamePassTheSkinPatchAndAFailedRawDecodeTriesTheOrdinaryPath)
{
    PlatGUIClearSkinTextures();
    std::vector<unsigned int> atlas(256 * 256, 0xFF204060u);
    PlatGUISetSkinTexture("uicontrols", atlas.data(), 256, 256);
    Record record;
    // The registry takes ownership below; this pointer is kept to change the decoder's behaviour
    // between calls.
    RecordingDecoder* const png = new RecordingDecoder(record);
    png->mPicture = new RawImage32(4 * kSkinCellSize, kSkinCellSize);
    MultiImageDecoder registry;
    registry.AddDecoder(png, "png");

    const std::filesystem::path skin = std::filesystem::path(Path("Lobby")) / "skin";
    std::filesystem::create_directories(skin);
    const std::string name = (skin / "closebutton.png").string();
    std::ofstream(name) << "x";
    // Asking the decoder directly goes round the registry and gives the unpatched picture, from
    // which the expected result is built.
    const SmartPtr<RawImage> plain = png->DecodeRaw(name.c_str());
    const SmartPtr<RawImage> expected = PlatGUISkinPatch(name.c_str(), plain.get());
    // PlatGUISkinPatch returns the picture it was given when it has nothing to patch. Without this
    // check the comparisons below would prove nothing.
    ASSERT_NE(expected.get(), plain.get()) << "the texture does not patch the picture";

    const SmartPtr<RawImage> patched = registry.DecodeRaw(name.c_str());
    ASSERT_TRUE(patched);
    EXPECT_NE(patched.get(), png->mPicture.get());
    EXPECT_EQ(WordsOf(*patched), WordsOf(*expected));
    const SmartPtr<NativeImage> native = registry.Decode(nullptr, name.c_str());
    ASSERT_TRUE(native);
    // The native image is compared without its alpha byte, so the top eight bits of the raw word
    // are masked off.
    EXPECT_EQ(WordsOf(*native).front(), WordsOf(*expected).front() & 0x00FFFFFFu);

    // A skin picture whose raw decode fails is opened and decoded again the ordinary way.
    png->mThrowAlloc = true;
    const int before = record.mDecodes;
    EXPECT_FALSE(registry.Decode(nullptr, name.c_str()));
    EXPECT_EQ(record.mDecodes, before + 2);
    PlatGUIClearSkinTextures();
}

} // namespace
} // namespace QORAPI
