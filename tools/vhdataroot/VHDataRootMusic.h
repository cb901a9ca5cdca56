// The music of the synthetic data root: segment, style and band files of the music player's RIFF
// format written from descriptions, the test segments in the root's music folder and the music
// row that names them. Test and demo data only.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "VHDbDataRoot.h"

namespace VHDataRootMusic {

// Four bars of 4/4 at 120 beats per minute (2 s a bar) with a band and the style below; its
// own notes play on channel 0 (keys 60 to 72) and the triangle on channel 9 (key 80).
constexpr const char* kSegment = "demo.sgt";
// The style: a one-bar pattern for groove levels 1 to 10 (channel 1, key 48), one for 11 to 100
// (channel 2, key 55) and a one-bar fill (channel 4, key 84).
constexpr const char* kStyle = "demo.sty";
// Four bars with the same band and no notes.
constexpr const char* kRestSegment = "rest.sgt";
constexpr std::uint8_t kLowPatternKey = 48;
constexpr std::uint8_t kHighPatternKey = 55;
constexpr std::uint8_t kFillKey = 84;
constexpr std::uint8_t kHighGroove = 11;
constexpr std::uint32_t kTicksPerQuarter = 768;
constexpr std::uint32_t kBarTicks = 4 * kTicksPerQuarter;
constexpr float kTempo = 120.0f;

struct Note
{
    std::uint32_t mTick;
    std::uint32_t mDuration;
    std::uint8_t mChannel;
    std::uint8_t mKey;
    std::uint8_t mVelocity;
};

struct BandEntry
{
    std::uint8_t mChannel;
    std::uint8_t mProgram;
    std::uint16_t mBank;
    std::uint8_t mVolume;
    std::uint8_t mPan;
};

struct Band
{
    std::string mCollection; // empty: none named
    std::vector<BandEntry> mEntries;
};

struct Pattern
{
    std::uint16_t mMeasures;
    std::uint8_t mGrooveLow;
    std::uint8_t mGrooveHigh;
    std::uint16_t mFlags; // 1 fill, 2 intro, 4 break, 8 end
    std::vector<Note> mNotes;
};

struct Command
{
    std::uint16_t mMeasure;
    std::uint8_t mGroove;
    std::uint8_t mEmbellishment;
};

struct Segment
{
    std::uint32_t mLength;
    std::uint32_t mRepeats = 0;
    std::uint32_t mLoopStart = 0;
    std::uint32_t mLoopEnd = 0;
    float mTempo = kTempo;
    std::uint8_t mBeatsPerMeasure = 4;
    std::uint8_t mBeatUnit = 4;
    bool mHasBand = true;
    Band mBand;
    std::vector<Note> mNotes;
    std::string mStyle; // empty: none
    std::vector<Command> mCommands;
};

struct Style
{
    float mTempo = kTempo;
    bool mHasBand = false;
    Band mBand;
    std::vector<Pattern> mPatterns;
};

std::string SegmentFile(const Segment& segment);
std::string StyleFile(const Style& style);
std::string BandFile(const Band& band);

// The root's band: vibraphone, harp, orchestra (bank 8), oboe and the percussion set.
Band DemoBand();
Segment DemoSegment();
Style DemoStyle();
// Every generated music file, by name.
std::vector<std::pair<std::string, std::string>> MusicFiles();
// Writes the files into the root's Data/Music folder and replaces its music table by one row
// naming the segment in both epochs.
void WriteMusic(const VHDbDataRoot::DataRoot& root);

} // namespace VHDataRootMusic
