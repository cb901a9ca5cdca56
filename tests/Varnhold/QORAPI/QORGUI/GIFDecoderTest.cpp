/*
 * Runs GIFDecoder over stored streams, and one built in memory, and checks pixels, palettes, frame
 * timing and what survives damaged data. The table kCases feeds the parameterized suite, which
 * decodes each fixture to a raw and then to a native image; the single tests below it look at one
 * rule at a time. A raw decode returns the first frame, while GetAnimation gives all the kept
 * frames of the latest decode, so it is asked after decoding on the same decoder.
 */
#include "GIFDecoder.h"

#include "AllocationProbe.h"
#include "DecoderCases.h"
#include "FileReader.h"

#include <gtest/gtest.h>

namespace QORAPI {
namespace {

constexpr uint32_t kRed = 0xFF0000;
constexpr uint32_t kGreen = 0x00FF00;
constexpr uint32_t kBlue = 0x0000FF;

// A case with an empty colour list expects a null result; the others list the first frame's pixels
// row by row. In the interlaced case the second picture row is 0x400000, which is the fifth row of
// the stream.
const DecoderCase kCases[] = {
    {"gif89a.gif", {kRed, kGreen, kBlue, 0}, 2, 0},
    {"gif87a-lower.gif", {kRed, kGreen, kBlue, 0}, 2, 0},
    // Not a GIF by its signature, but the decode reads what it can.
    {"gix89a.gif", {kRed, kGreen, kBlue, 0}, 2, 0},
    // Decoded rows 0 to 7 land at rows 0, 4, 2, 6, 1, 3, 5, 7.
    {"gif-interlaced.gif",
     {0x000000, 0x400000, 0x200000, 0x500000, 0x100000, 0x600000, 0x300000, 0x700000},
     1,
     0},
    {"gif-two-frames.gif", {kRed, kGreen, kBlue, 0}, 2, 1},
    {"gif-cut.gif", {kRed, kGreen, kBlue, 0}, 2, 1},
    {"gif-too-big.gif", {}},
    {"gif-too-big-second.gif", {kRed, kGreen, kBlue, 0}, 2, 0},
    {"gif-huge-screen.gif", {}},
    // The data ends at the next free code right after a clear code: what came before stays.
    {"gif-clear-then-free.gif", {kRed, 0, 0, 0}, 2, 0},
    // Codes of more than a byte's literals: the picture is kept without its data.
    {"gif-code-size-11.gif", {0, 0, 0, 0}, 2, 0},
};

// Adds no state of its own; it only ties the suite name to the parameter type, so that every row
// of kCases runs as a separate test.
class GIFRaw : public testing::TestWithParam<DecoderCase>
{};

TEST_P(GIFRaw, DecodesItsFirstFrameOrNullWithoutALargeAllocation)
{
    // The fixture is fetched and the decoder made before the probe starts, so that the measured
    // peak belongs to decoding. The peak is read before the native decode below, whose allocations
    // are therefore not held to the limit. The limit is 1,048,576 bytes, whereas 3001 x 3000
    // pixels at one byte each would take 9,003,000.
    const DecoderCase& c = GetParam();
    const std::vector<uint8_t>& bytes = FixtureOf(c);
    GIFDecoder decoder;
    const AllocationProbe probe;
    ExpectRaw(c, decoder.DecodeRaw(bytes.data(), bytes.size()));
    // The 3001 x 3000 descriptor allocates nothing of its size.
    EXPECT_LT(probe.Largest(), size_t{1} << 20) << c.mFixture;
    // The same decoder runs a second time here, so nothing left from the raw decode may change the
    // result.
    ExpectNative(c, decoder.Decode(nullptr, bytes.data(), bytes.size()));
}

INSTANTIATE_TEST_SUITE_P(Fixtures, GIFRaw, testing::ValuesIn(kCases));

// The attribute query is stricter than the decode: gix89a.gif is refused here, although kCases
// expects its pixels from DecodeRaw. The size is compared only for accepted streams, since a
// refusal promises nothing about the attributes.
TEST(GIFDecoder, TheSignatureIsTakenInAnyCaseAndGivesTheScreenSize)
{
    struct Case
    {
        const char* mFixture;
        bool mAccepted;
    };
    const Case cases[] = {{"gif89a.gif", true}, {"gif87a-lower.gif", true}, {"gix89a.gif", false}};
    for (const Case& c : cases) {
        const std::vector<uint8_t>& bytes = VHGUIFixtures::FixtureBytes(c.mFixture);
        GIFDecoder decoder;
        ImageAttributes a;
        EXPECT_EQ(decoder.GetImageAttributes(bytes.data(), bytes.size(), a), c.mAccepted)
            << c.mFixture;
        if (c.mAccepted) {
            EXPECT_EQ(a.mWidth, 2) << c.mFixture;
            EXPECT_EQ(a.mHeight, 2) << c.mFixture;
        }
    }
}

TEST(GIFDecoder, EachFrameCarriesItsOwnControlExtensionAndDescriptor)
{
    const std::vector<uint8_t>& bytes = VHGUIFixtures::FixtureBytes("gif-two-frames.gif");
    GIFDecoder decoder;
    const SmartPtr<RawImage> first = decoder.DecodeRaw(bytes.data(), bytes.size());
    ASSERT_TRUE(first);
    const SmartPtr<Animation> animation = decoder.GetAnimation();
    ASSERT_TRUE(animation);
    ASSERT_EQ(animation->GetFrameCount(), 2u);
    // The pointers must be equal: the decode returns the very image that frame 0 holds, not a copy
    // of it.
    EXPECT_EQ(animation->GetFrame(0)->mImage.get(), first.get());
    EXPECT_EQ(animation->mLoopCount, 3);
    EXPECT_TRUE(animation->mPartial);
    EXPECT_TRUE(animation->mTransparent);
    EXPECT_EQ(animation->GetWidth(), 2);
    EXPECT_EQ(animation->GetHeight(), 2);

    const AnimationFrame& a = *animation->GetFrame(0);
    EXPECT_EQ(a.mDelay, 120);
    EXPECT_EQ(a.mDisposal, 2);
    EXPECT_EQ(a.mOffsetX, 0);
    // The cast is to a reference, so an image of another type throws and fails the test instead of
    // giving a null to read through.
    EXPECT_EQ(dynamic_cast<const RawImage8&>(*a.mImage).GetTransparentIndex(), 0);

    // The user-input bit clears the disposal; no transparency bit leaves the index at -1; the
    // local table of exponent 3 holds 16 colours.
    const AnimationFrame& b = *animation->GetFrame(1);
    EXPECT_EQ(b.mDelay, 50);
    EXPECT_EQ(b.mDisposal, 0);
    EXPECT_EQ(b.mOffsetX, 1);
    EXPECT_EQ(b.mOffsetY, 1);
    const auto& second = dynamic_cast<const RawImage8&>(*b.mImage);
    EXPECT_EQ(second.GetTransparentIndex(), -1);
    // A GIF colour table with exponent n has 2 to the power n + 1 entries, so 3 gives 16. The
    // first frame's palette has 4, which shows that the second frame does not borrow it.
    ASSERT_EQ(second.GetPalette()->GetCount(), 16);
    EXPECT_EQ(second.ColorOf(second.GetPixel(0, 0)), 0x909090u);
    const auto& firstRaw = dynamic_cast<const RawImage8&>(*first);
    EXPECT_EQ(firstRaw.GetPalette()->GetCount(), 4);

    // The animation stops after its third pass.
    int steps = 0;
    // Two frames shown three times make six showings. The first is on display before any step, so
    // five steps succeed and the sixth call returns false. The bound of 100 ends the loop should
    // the animation never stop.
    while (animation->NextFrame() && steps < 100)
        ++steps;
    EXPECT_EQ(steps, 5);
}

TEST(GIFDecoder, ADelayOfZeroSetsOneLoopUnlessALoopCountFollowsAndHighDisposalsBecomeZero)
{
    struct Case
    {
        const char* mFixture;
        int mLoops;
    };
    // Both streams have a zero delay, which by itself sets the loop count to 1. In the second one
    // a loop count follows and replaces that with 0.
    for (const Case& c : {Case{"gif-delay0.gif", 1}, Case{"gif-delay0-forever.gif", 0}}) {
        const std::vector<uint8_t>& bytes = VHGUIFixtures::FixtureBytes(c.mFixture);
        GIFDecoder decoder;
        ASSERT_TRUE(decoder.DecodeRaw(bytes.data(), bytes.size())) << c.mFixture;
        const SmartPtr<Animation> animation = decoder.GetAnimation();
        ASSERT_TRUE(animation) << c.mFixture;
        EXPECT_EQ(animation->mLoopCount, c.mLoops) << c.mFixture;
        EXPECT_EQ(animation->GetFrame(0)->mDelay, 0) << c.mFixture;
        EXPECT_EQ(animation->GetFrame(0)->mDisposal, 0) << c.mFixture;
        EXPECT_FALSE(animation->mPartial) << c.mFixture;
    }
}

// GIF codes grow to 12 bits at most, which is 4096 table entries. Once the table is full no entry
// can be added, and the decoder must go on reading 12-bit codes until a clear code comes.
TEST(GIFDecoder, AFullStringTableKeepsDecodingAtTwelveBits)
{
    const std::vector<uint8_t>& bytes = VHGUIFixtures::FixtureBytes("gif-full-table.gif");
    GIFDecoder decoder;
    const SmartPtr<RawImage> raw = decoder.DecodeRaw(bytes.data(), bytes.size());
    ASSERT_TRUE(raw);
    ASSERT_EQ(raw->GetWidth(), VHGUIFixtures::kGifNoiseSide);
    const auto& image = dynamic_cast<const RawImage8&>(*raw);
    // Mismatches are summed, each comparison adding 0 or 1, so a broken decode reports one number
    // instead of a failure for every pixel.
    int wrong = 0;
    for (int y = 0; y < VHGUIFixtures::kGifNoiseSide; ++y)
        for (int x = 0; x < VHGUIFixtures::kGifNoiseSide; ++x)
            wrong += image.GetPixel(x, y) != VHGUIFixtures::GifNoiseIndex(x, y);
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(image.ColorOf(200), VHGUIFixtures::GifNoiseColor(200));
}

TEST(GIFDecoder, AStreamThatClearsItsFullTableDecodesWhole)
{
    // At 200 x 200 there are 40,000 noisy pixels, many more than the 4096 entries of the table, so
    // the stream fills it and has to start it again.
    const int side = 200;
    std::vector<uint8_t> indexes;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            indexes.push_back(VHGUIFixtures::GifNoiseIndex(x, y));
    std::vector<uint32_t> colors(256);
    for (int i = 0; i < 256; ++i)
        colors[static_cast<size_t>(i)] = VHGUIFixtures::GifNoiseColor(i);
    const std::vector<uint8_t> bytes = VHGUIFixtures::GifOfIndexes(side, side, indexes, colors);
    GIFDecoder decoder;
    const SmartPtr<RawImage> raw = decoder.DecodeRaw(bytes.data(), bytes.size());
    ASSERT_TRUE(raw);
    const auto& image = dynamic_cast<const RawImage8&>(*raw);
    int wrong = 0;
    // The expected indexes lie row after row: the pixel at x 3, y 2 is entry 2 * 200 + 3 = 403.
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            wrong += image.GetPixel(x, y) != indexes[static_cast<size_t>(y * side + x)];
    EXPECT_EQ(wrong, 0);
}

TEST(GIFDecoder, TheFramesBeforeADamagedOneStayInTheAnimation)
{
    // In both streams the first frame is whole and the trouble lies in the second, so exactly one
    // frame must remain.
    for (const char* name : {"gif-cut.gif", "gif-too-big-second.gif"}) {
        const std::vector<uint8_t>& bytes = VHGUIFixtures::FixtureBytes(name);
        GIFDecoder decoder;
        ASSERT_TRUE(decoder.Decode(nullptr, bytes.data(), bytes.size())) << name;
        ASSERT_TRUE(decoder.GetAnimation()) << name;
        EXPECT_EQ(decoder.GetAnimation()->GetFrameCount(), 1u) << name;
    }
    // Nothing read: neither a result nor an animation, and a reused decoder forgets the last one.
    const std::vector<uint8_t>& big = VHGUIFixtures::FixtureBytes("gif-too-big.gif");
    GIFDecoder decoder;
    const std::vector<uint8_t>& good = VHGUIFixtures::FixtureBytes("gif89a.gif");
    // The good decode has to come first. Without an earlier animation to forget, the last check
    // would pass even if the decoder kept old results.
    ASSERT_TRUE(decoder.DecodeRaw(good.data(), good.size()));
    EXPECT_FALSE(decoder.DecodeRaw(big.data(), big.size()));
    EXPECT_FALSE(decoder.GetAnimation());
}

TEST(GIFDecoder, AStreamOfMoreFramesThanTheLimitKeepsTheFirstOnes)
{
    const std::vector<uint8_t>& bytes = VHGUIFixtures::FixtureBytes("gif-many-frames.gif");
    GIFDecoder decoder;
    ASSERT_TRUE(decoder.DecodeRaw(bytes.data(), bytes.size()));
    ASSERT_TRUE(decoder.GetAnimation());
    EXPECT_EQ(decoder.GetAnimation()->GetFrameCount(), kGIFMaxFrames);
    const auto& last = dynamic_cast<const RawImage8&>(
        *decoder.GetAnimation()->GetFrame(kGIFMaxFrames - 1)->mImage);
    // The fixture's frames cycle through the indexes 0 to 3, so the last kept frame must show its
    // own number modulo 4.
    EXPECT_EQ(last.GetPixel(0, 0), (kGIFMaxFrames - 1) & 3);
}

TEST(GIFDecoder, EveryCutOfAStreamDecodesWithoutThrowing)
{
    const std::vector<uint8_t>& bytes = VHGUIFixtures::FixtureBytes("gif-two-frames.gif");
    GIFDecoder decoder;
    // The lengths run from 0 to one byte short of the whole stream. One decoder serves them all,
    // so state left by one cut must not upset the next. Null is a valid answer, but an image must
    // have the full width of 2.
    for (size_t n = 0; n < bytes.size(); ++n) {
        const SmartPtr<RawImage> raw = decoder.DecodeRaw(bytes.data(), n);
        if (raw) {
            EXPECT_EQ(raw->GetWidth(), 2) << n;
        }
    }
}

TEST(GIFDecoder, RegistersAsGifAndTheRegistryKeepsItsAnimation)
{
    MultiImageDecoder registry;
    GIFDecoder::Add(&registry);
    ASSERT_NE(registry.FindDecoder("GIF"), nullptr);
    const std::vector<uint8_t>& bytes = VHGUIFixtures::FixtureBytes("gif-two-frames.gif");
    registry.SetFileName("pictures\\spin.gif");
    ASSERT_TRUE(registry.DecodeRaw(bytes.data(), bytes.size()));
    ASSERT_TRUE(registry.GetAnimation(false));
    // Asking a second time must still find the animation, so a call with false has to leave it in
    // the registry.
    EXPECT_EQ(registry.GetAnimation(false)->GetFrameCount(), 2u);
    // The duplicate belongs to the caller, hence the unique_ptr; the decoder that FindDecoder
    // returns is not deleted here. The name is found in lower case as well as in capitals.
    const std::unique_ptr<ImageDecoder> copy(registry.FindDecoder("gif")->Duplicate());
    EXPECT_NE(dynamic_cast<GIFDecoder*>(copy.get()), nullptr);
}

} // namespace
} // namespace QORAPI
