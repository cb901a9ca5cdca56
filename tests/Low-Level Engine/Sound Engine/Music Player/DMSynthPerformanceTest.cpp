// The FluidSynth performance on the data root's segments and the built-in bank.
#include "DMTestMusic.h"

namespace {

// Plays the demo segments through a real performance and judges the outcome from the two records
// the fixture keeps: started notes in mNotes and samples in mOut. Notes give exact frames,
// channels and keys, while samples show loudness, silence and repeatability. Tests that loop over
// cases reset mPerformance first, so the next call to Performance() builds a new one whose frames
// count from 0 again. They also clear whichever record they go on to read.
class DMSynthPerformanceTest : public DMTestMusic
{};

TEST_F(DMSynthPerformanceTest, TheSegmentSoundsInBothChannels)
{
    ASSERT_TRUE(Performance().PlaySegment(Segment(VHDataRootMusic::kSegment), kDMTimingNow));
    Render(2 * kDMTestBar);
    float left = 0.0f, right = 0.0f;
    bool differ = false;
    // Samples are interleaved, left at even indexes and right at odd ones. Comparing the two
    // within a frame catches a mono mix copied to both sides, which the peaks alone would let
    // through.
    for (std::size_t i = 0; i + 1 < mOut.size(); i += 2) {
        left = std::max(left, std::fabs(mOut[i]));
        right = std::max(right, std::fabs(mOut[i + 1]));
        differ = differ || mOut[i] != mOut[i + 1];
    }
    EXPECT_GT(left, 0.01f);
    EXPECT_GT(right, 0.01f);
    EXPECT_TRUE(differ) << "the band pans its channels";
    EXPECT_LE(std::max(left, right), 1.0f);
    ASSERT_FALSE(NotesOfKey(80).empty()) << "the percussion set's triangle";
    // Channels count from 0 here, so 9 is the General MIDI percussion channel, usually called 10.
    EXPECT_EQ(NotesOfKey(80)[0].mChannel, 9);
}

TEST_F(DMSynthPerformanceTest, AQueuedSegmentStartsOnTheNextMeasuresFrame)
{
    ASSERT_TRUE(Performance().PlaySegment(Segment(VHDataRootMusic::kRestSegment), kDMTimingNow));
    Render(20 * kDMTestBlock);
    ASSERT_TRUE(Performance().PlaySegment(Segment(VHDataRootMusic::kSegment), kDMTimingMeasure));
    // Completes a bar and a half: 10240 frames are done, 133760 follow, 144000 in all. The bar
    // line at frame 96000 falls in the middle of a 512-frame block, so the expected start holds
    // only if notes can begin inside a block.
    Render(kDMTestBar + kDMTestBar / 2 - 20 * kDMTestBlock);
    ASSERT_FALSE(mNotes.empty());
    EXPECT_EQ(mNotes.front().mFrame, kDMTestBar);
    EXPECT_EQ(Peak(0, kDMTestBar), 0.0f) << "the rest plays no note";
    EXPECT_GT(Peak(kDMTestBar, kDMTestBar + kDMTestRate / 10), 0.01f);
}

TEST_F(DMSynthPerformanceTest, ATransitionPlaysTheStylesEmbellishmentFirst)
{
    struct Case
    {
        std::uint8_t embellishment;
        std::size_t fillNotes;
    } cases[] = {{kDMEmbellishFill, 2}, {kDMEmbellishNone, 0}, {kDMEmbellishBreak, 0}};
    for (const Case& c : cases) {
        // Drops the old performance and both records, so each embellishment is judged from frame
        // 0. The loader stays.
        mPerformance.reset();
        mNotes.clear();
        mOut.clear();
        ASSERT_TRUE(Performance().PlaySegment(Segment(VHDataRootMusic::kSegment), kDMTimingNow));
        Render(20 * kDMTestBlock);
        ASSERT_TRUE(Performance().PlayTransition(Segment(VHDataRootMusic::kRestSegment),
                                                 c.embellishment, kDMTimingMeasure));
        Render(3 * kDMTestBar);
        const std::vector<DMStartedNote> fill = NotesOfKey(VHDataRootMusic::kFillKey);
        // Widened to int for the messages, as a std::uint8_t would be printed as a character.
        const int embellishment = c.embellishment;
        ASSERT_EQ(fill.size(), c.fillNotes) << embellishment;
        if (!fill.empty()) {
            // The style has no break: the transition goes straight to the segment.
            EXPECT_EQ(fill[0].mFrame, kDMTestBar);
            // The fill's second note comes half a bar after the first, at frame 144000.
            EXPECT_EQ(fill[1].mFrame, kDMTestBar + kDMTestBar / 2);
        }
        // The rest segment adds no notes, so the old segment's must all start before the bar line
        // at 96000, and the fill's before 192000, the end of its single bar. Rendering runs past
        // three bars, which leaves room for a late note to show up.
        for (const DMStartedNote& note : mNotes)
            EXPECT_LT(note.mFrame,
                      note.mKey == VHDataRootMusic::kFillKey ? 2 * kDMTestBar : kDMTestBar)
                << embellishment << " key " << int(note.mKey);
    }
}

TEST_F(DMSynthPerformanceTest, TheGrooveLevelPicksThePattern)
{
    // The change falls between levels 9 and 10 here, while ChoosePattern in DMReaderTest changes
    // between 10 and 11. The two tables measure different inputs and should not be aligned with
    // each other.
    struct Case
    {
        std::uint8_t level;
        std::uint8_t key;
        std::uint8_t silentKey;
    } cases[] = {{0, VHDataRootMusic::kLowPatternKey, VHDataRootMusic::kHighPatternKey},
                 {9, VHDataRootMusic::kLowPatternKey, VHDataRootMusic::kHighPatternKey},
                 {10, VHDataRootMusic::kHighPatternKey, VHDataRootMusic::kLowPatternKey},
                 {90, VHDataRootMusic::kHighPatternKey, VHDataRootMusic::kLowPatternKey}};
    for (const Case& c : cases) {
        mPerformance.reset();
        mNotes.clear();
        // Set before the segment starts, so the level already counts when the first bar's pattern
        // is picked.
        Performance().SetGrooveLevel(c.level);
        ASSERT_TRUE(Performance().PlaySegment(Segment(VHDataRootMusic::kSegment), kDMTimingNow));
        // One frame short of the bar, which keeps notes starting on frame 96000 out of the count
        // of two.
        Render(kDMTestBar - 1); // the first bar
        EXPECT_EQ(NotesOfKey(c.key).size(), 2u) << int(c.level);
        EXPECT_TRUE(NotesOfKey(c.silentKey).empty()) << int(c.level);
    }
}

TEST_F(DMSynthPerformanceTest, ASegmentPlaysItsRepeatsThenEnds)
{
    for (const std::uint32_t repeats : {0u, 2u}) {
        mPerformance.reset();
        mNotes.clear();
        // The test writes mRepeats into the segment object itself. A new loader reads the file
        // again, so the change does not carry over to the next round.
        mLoader.reset();
        std::shared_ptr<DMSegment> segment = Segment(VHDataRootMusic::kSegment);
        segment->mRepeats = repeats;
        ASSERT_TRUE(Performance().PlaySegment(segment, kDMTimingNow));
        // Renders one pass more than should play, so a surplus repeat would be counted. With 2
        // repeats, 16 bars are rendered and 12 are played.
        Render((repeats + 2) * 4 * kDMTestBar);
        const std::vector<DMStartedNote> triangles = NotesOfKey(80);
        // The triangle sounds once a bar, which makes it a bar counter: 2 repeats give 4 * 3 = 12
        // notes, the last on bar 11 counted from 0, at frame 1056000.
        ASSERT_EQ(triangles.size(), 4 * (repeats + 1)) << repeats;
        EXPECT_EQ(triangles.back().mFrame, (4 * (repeats + 1) - 1) * kDMTestBar);
    }
}

TEST_F(DMSynthPerformanceTest, StopIsSilentWithin100Milliseconds)
{
    ASSERT_TRUE(Performance().PlaySegment(Segment(VHDataRootMusic::kSegment), kDMTimingNow));
    Render(kDMTestRate);
    // Makes sure there was sound just before the stop; otherwise the silence checked below would
    // prove nothing.
    ASSERT_GT(Peak(kDMTestRate / 2, kDMTestRate), 0.01f);
    Performance().Stop(100);
    Render(kDMTestRate);
    // 100 ms are 4800 frames, so from frame 52800 on the samples must be exactly zero, with no
    // release or reverb tail left.
    EXPECT_EQ(Peak(kDMTestRate + kDMTestRate / 10, 2 * kDMTestRate), 0.0f);
    // The music starts again on the next play.
    ASSERT_TRUE(Performance().PlaySegment(Segment(VHDataRootMusic::kSegment), kDMTimingNow));
    Render(kDMTestRate / 2);
    EXPECT_GT(Peak(2 * kDMTestRate, 2 * kDMTestRate + kDMTestRate / 2), 0.01f);
}

TEST_F(DMSynthPerformanceTest, TheSameCallsGiveTheSameSamples)
{
    std::vector<float> runs[2];
    for (std::vector<float>& run : runs) {
        // Each run gets its own performance, so no synthesizer state passes from the first to the
        // second. The calls and their block sizes are the same in both.
        mPerformance.reset();
        mOut.clear();
        const float reverb[4] = {0.0f, -6.0f, 1500.0f, 0.5f};
        Performance().SetReverb(true, reverb);
        Performance().SetVolume(0.7f);
        ASSERT_TRUE(Performance().PlaySegment(Segment(VHDataRootMusic::kSegment), kDMTimingNow));
        Render(kDMTestRate / 2);
        Performance().SetGrooveLevel(20);
        ASSERT_TRUE(Performance().PlayTransition(Segment(VHDataRootMusic::kSegment),
                                                 kDMEmbellishFill, kDMTimingMeasure));
        Render(3 * kDMTestRate);
        run = mOut;
    }
    ASSERT_EQ(runs[0].size(), runs[1].size());
    // Compared with == inside EXPECT_TRUE, so a mismatch does not make the test framework print
    // the vectors.
    EXPECT_TRUE(runs[0] == runs[1]);
    // mOut still holds the second run; two silent runs would be equal as well, so some sound is
    // required.
    EXPECT_GT(Peak(0, 3 * kDMTestRate), 0.01f);
}

TEST_F(DMSynthPerformanceTest, OtherRenderOptionsAndAnEmptyPerformanceAddNothing)
{
    // A nonzero fill tells adding nothing apart from overwriting with silence.
    std::vector<float> buffer(2 * kDMTestBlock, 0.5f);
    Performance().Render(buffer.data(), kDMTestBlock, kDMRenderFloatStereoAdd);
    for (const float v : buffer)
        ASSERT_EQ(v, 0.5f) << "nothing plays";
    ASSERT_TRUE(Performance().PlaySegment(Segment(VHDataRootMusic::kSegment), kDMTimingNow));
    // A segment is playing by now, so the unchanged buffer comes from the render option and not
    // from a lack of music.
    Performance().Render(buffer.data(), kDMTestBlock, 2);
    for (const float v : buffer)
        ASSERT_EQ(v, 0.5f) << "not option 6";
}

} // namespace
