// The readers of the music player's files on the writer's files and on damaged copies of them.
#include <gtest/gtest.h>

#include <string>

#include "DMMusic.h"
#include "VHDataRootMusic.h"

namespace {

// Builds music files in memory with VHDataRootMusic, passes their bytes to the DM readers and
// checks what comes back. Segments go through ReadSegment, which only adapts a std::string to the
// pointer and size that DMReadSegment takes; styles and bands call their readers directly. A null
// result means refusal, with the reason in the error string. The damaged inputs start from a good
// file or a good description, so a refusal can be traced to the change made.
std::shared_ptr<DMSegment> ReadSegment(const std::string& bytes, std::string& error)
{
    return DMReadSegment(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), error);
}

TEST(DMReaderTest, TheWritersFilesReadBackWithTheirTracksAndSkipTheChordTrack)
{
    std::string error;
    const std::shared_ptr<DMSegment> segment =
        ReadSegment(VHDataRootMusic::SegmentFile(VHDataRootMusic::DemoSegment()), error);
    // The assertion stops the test on a null segment, since the lines below dereference it, and
    // prints the reader's reason.
    ASSERT_NE(segment, nullptr) << error;
    EXPECT_EQ(segment->mLength, 4 * VHDataRootMusic::kBarTicks);
    EXPECT_EQ(segment->mSignature.MeasureTicks(), VHDataRootMusic::kBarTicks);
    EXPECT_EQ(segment->TempoAt(0), 120.0f);
    EXPECT_EQ(segment->mNotes.size(), 20u);
    EXPECT_EQ(segment->mStyleName, VHDataRootMusic::kStyle);
    ASSERT_NE(segment->mBand, nullptr);
    // The demo band names no collection, so the reader fills in "gm.dls", a name the loader can
    // then ask its resolver for.
    EXPECT_EQ(segment->mBand->mCollectionName, "gm.dls") << "no collection named";
    EXPECT_EQ(segment->mBand->mEntries.size(), 5u);

    const std::string styleFile = VHDataRootMusic::StyleFile(VHDataRootMusic::DemoStyle());
    const std::shared_ptr<DMStyle> style = DMReadStyle(
        reinterpret_cast<const std::uint8_t*>(styleFile.data()), styleFile.size(), error);
    ASSERT_NE(style, nullptr) << error;
    ASSERT_EQ(style->mPatterns.size(), 3u);
    // Pairs on both sides of the switch between patterns: groove 10 still gives pattern 0 and 11
    // gives pattern 1. Grooves 0 and 200 show that values at the far ends get a pattern too, not
    // null.
    struct Case
    {
        std::uint8_t groove;
        std::uint8_t embellishment;
        std::size_t pattern;
    } cases[] = {{1, kDMEmbellishNone, 0},   {10, kDMEmbellishNone, 0}, {11, kDMEmbellishNone, 1},
                 {200, kDMEmbellishNone, 1}, {0, kDMEmbellishNone, 0},  {50, kDMEmbellishFill, 2}};
    // Addresses are compared, not contents: ChoosePattern returns a pointer into mPatterns, so the
    // result is tied to the lifetime of the style.
    for (const Case& c : cases)
        EXPECT_EQ(style->ChoosePattern(c.groove, c.embellishment), &style->mPatterns[c.pattern])
            << int(c.groove);
    // No pattern is a fill-in for a missing embellishment: the same groove 50 that finds the fill
    // gives null for a break, and callers must expect that.
    EXPECT_EQ(style->ChoosePattern(50, kDMEmbellishBreak), nullptr);

    VHDataRootMusic::Band band = VHDataRootMusic::DemoBand();
    // Naming a collection shows that the default seen above gives way to a name stored in the
    // file.
    band.mCollection = "orchestra.sf2";
    const std::string bandFile = VHDataRootMusic::BandFile(band);
    const std::shared_ptr<DMBand> read =
        DMReadBand(reinterpret_cast<const std::uint8_t*>(bandFile.data()), bandFile.size(), error);
    ASSERT_NE(read, nullptr) << error;
    EXPECT_EQ(read->mCollectionName, "orchestra.sf2");
}

TEST(DMReaderTest, DamagedSegmentsAreRefusedWithAReason)
{
    const std::string good = VHDataRootMusic::SegmentFile(VHDataRootMusic::DemoSegment());
    VHDataRootMusic::Segment empty = VHDataRootMusic::DemoSegment();
    empty.mLength = 0;
    VHDataRootMusic::Segment badNote = VHDataRootMusic::DemoSegment();
    // Channels are numbered from 0 to 15, so 16 is the first value out of range.
    badNote.mNotes[0].mChannel = 16;
    VHDataRootMusic::Segment badTempo = VHDataRootMusic::DemoSegment();
    badTempo.mTempo = 0.0f;
    VHDataRootMusic::Segment badSignature = VHDataRootMusic::DemoSegment();
    badSignature.mBeatUnit = 3;
    std::string longChunk = good;
    longChunk[16] = '\x7F'; // the header chunk's size runs past the end
    // Offset 8 is where the form type starts, after the four-byte RIFF id and the four-byte size.
    std::string wrongForm = good;
    wrongForm[8] = 'X';
    // Only the index is printed on failure, counted from 0, so keep the order in mind when adding
    // a case. The last entry is an undamaged file of another form.
    const std::string cases[] = {"",
                                 "RIFF",
                                 good.substr(0, good.size() - 3),
                                 longChunk,
                                 wrongForm,
                                 VHDataRootMusic::SegmentFile(empty),
                                 VHDataRootMusic::SegmentFile(badNote),
                                 VHDataRootMusic::SegmentFile(badTempo),
                                 VHDataRootMusic::SegmentFile(badSignature),
                                 VHDataRootMusic::StyleFile(VHDataRootMusic::DemoStyle())};
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        // A fresh string for each case, so that a reason left by the previous one cannot satisfy
        // the check below.
        std::string error;
        EXPECT_EQ(ReadSegment(cases[i], error), nullptr) << i;
        EXPECT_FALSE(error.empty()) << i;
    }
}

TEST(DMReaderTest, CollectionsAreKnownByTheirForm)
{
    // The lengths are spelled out because the literals contain zero bytes: without the 12, the
    // string would end after "RIFF". The form sits in bytes 8 to 11, so the 11-byte case is one
    // short of holding it, and the space in "DLS " is part of the form.
    struct Case
    {
        std::string bytes;
        DMCollectionKind kind;
    } cases[] = {{std::string("RIFF\0\0\0\0sfbk", 12), DMCollectionKind::SoundFont},
                 {std::string("RIFF\0\0\0\0DLS ", 12), DMCollectionKind::DLS},
                 {std::string("RIFF\0\0\0\0WAVE", 12), DMCollectionKind::Unknown},
                 {std::string("RIFF\0\0\0\0sfb", 11), DMCollectionKind::Unknown},
                 {"", DMCollectionKind::Unknown}};
    for (const Case& c : cases)
        EXPECT_EQ(DMSniffCollection(reinterpret_cast<const std::uint8_t*>(c.bytes.data()),
                                    c.bytes.size()),
                  c.kind)
            << c.bytes;
}

} // namespace
