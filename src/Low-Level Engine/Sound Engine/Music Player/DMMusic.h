// The music player's objects as loaded: bands, styles with their patterns, and segments.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "DMFormat.h"

struct DMNote
{
    std::uint32_t mTick;
    std::uint32_t mDuration;
    std::uint8_t mChannel;
    std::uint8_t mKey;
    std::uint8_t mVelocity;
};

// One channel's instrument and levels.
struct DMBandEntry
{
    std::uint8_t mChannel;
    std::uint8_t mProgram;
    std::uint16_t mBank;
    std::uint8_t mVolume;
    std::uint8_t mPan;
};

// An instrument collection's bytes (a SoundFont 2 bank) as served by the loader.
struct DMCollection
{
    std::string mName;
    std::vector<std::uint8_t> mBytes;
};

struct DMBand
{
    std::string mCollectionName = kDMDefaultCollection;
    std::vector<DMBandEntry> mEntries;
    // Filled by the loader when it loads referenced collections.
    std::shared_ptr<const DMCollection> mCollection;
};

struct DMTimeSignature
{
    std::uint8_t mBeatsPerMeasure = 4;
    std::uint8_t mBeatUnit = 4;
    std::uint16_t mGrids = 4;

    std::uint32_t MeasureTicks() const
    {
        return mBeatsPerMeasure * (kDMTicksPerQuarter * 4 / mBeatUnit);
    }
};

struct DMPattern
{
    std::uint16_t mMeasures = 1;
    std::uint8_t mGrooveLow = 1;
    std::uint8_t mGrooveHigh = 100;
    std::uint16_t mFlags = 0;
    std::vector<DMNote> mNotes; // sorted by tick, from the pattern's start
};

struct DMStyle
{
    float mTempo = 120.0f;
    DMTimeSignature mSignature;
    std::shared_ptr<DMBand> mBand;
    std::vector<DMPattern> mPatterns;

    // The pattern for a groove level and embellishment (kDMEmbellish...): the first of that
    // embellishment whose groove range holds the level, else the one whose range is nearest;
    // null when the style has none of that embellishment.
    const DMPattern* ChoosePattern(std::uint8_t groove, std::uint8_t embellishment) const;
};

struct DMTempoEvent
{
    std::uint32_t mTick;
    float mTempo;
};

struct DMCommand
{
    std::uint16_t mMeasure;
    std::uint8_t mGroove;
    std::uint8_t mEmbellishment;
};

struct DMSegment
{
    std::uint32_t mLength = 0;
    std::uint32_t mLoopStart = 0;
    std::uint32_t mLoopEnd = 0; // 0: the length
    // Repeats after the first play; changed by the score while the segment plays.
    std::atomic<std::uint32_t> mRepeats{0};
    std::vector<DMTempoEvent> mTempos;
    DMTimeSignature mSignature;
    bool mHasSignature = false; // without a time-signature track the style's holds
    std::shared_ptr<DMBand> mBand;
    std::vector<DMNote> mNotes; // sorted by tick
    std::string mStyleName;
    std::shared_ptr<DMStyle> mStyle;  // filled by the loader
    std::vector<DMCommand> mCommands; // sorted by measure

    // The tempo at a tick (120 without a tempo track), and the command in force at a measure.
    float TempoAt(std::uint32_t tick) const;
    DMCommand CommandAt(std::uint32_t measure) const;
    std::uint32_t LoopEnd() const
    {
        return mLoopEnd != 0 && mLoopEnd <= mLength ? mLoopEnd : mLength;
    }
};

// The readers of the three files: null and a reason when the bytes are not such a file.
std::shared_ptr<DMSegment> DMReadSegment(const std::uint8_t* data, std::size_t size,
                                         std::string& error);
std::shared_ptr<DMStyle> DMReadStyle(const std::uint8_t* data, std::size_t size,
                                     std::string& error);
std::shared_ptr<DMBand> DMReadBand(const std::uint8_t* data, std::size_t size, std::string& error);

// The kind of an instrument collection file, by its first 12 bytes.
enum class DMCollectionKind
{
    SoundFont, // RIFF form "sfbk"
    DLS,       // RIFF form "DLS "
    Unknown,
};
DMCollectionKind DMSniffCollection(const std::uint8_t* data, std::size_t size);
