// Helpers of the player tests: a world installed as gWorld with a local player, a minimap, a
// sound manager whose instances play as long as the test says, a presentation that records chat
// lines and epoch names, and a sound table whose entries each hold a sample.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "FSMemoryFile.h"
#include "GEColor.h"
#include "SESoundManager.h"
#include "UWideString.h"
#include "VHMiniMap.h"
#include "VHPlayer.h"
#include "VHPresentationHost.h"
#include "VHSoundObject.h"
#include "VHWorld.h"

namespace VHPlayerTest {

// Every byte a memory file holds, read from its start.
inline std::vector<unsigned char> FileBytes(FSMemoryFile& file)
{
    unsigned long length = 0;
    file.GetLength(length);
    std::vector<unsigned char> bytes(length);
    unsigned long read = 0;
    file.SetPosition(0, 0, false);
    if (length > 0)
        file.Read(bytes.data(), length, read);
    return bytes;
}

class RecordingSounds : public SESoundManager
{
public:
    RecordingSounds() { gSoundManager = this; }
    ~RecordingSounds() override { gSoundManager = nullptr; }
    long Load(const UString&, unsigned long, unsigned long) override { return -1; }
    ESResult Unload(unsigned long) override { return keseOK; }
    long Play(unsigned long sample, float, float, float, bool, char*) override
    {
        mPlayed.push_back(static_cast<long>(sample));
        return static_cast<long>(mPlayed.size());
    }
    void RegisterOneShotSound(unsigned long, unsigned long) override {}
    bool GetIsPlaying(long) override { return mStillPlaying; }

    std::vector<long> mPlayed;
    bool mStillPlaying = false;
};

class RecordingMiniMap : public VHMiniMap
{
public:
    RecordingMiniMap() { gMiniMap = this; }
    ~RecordingMiniMap() override { gMiniMap = nullptr; }
    void CountCellOn(long, long) override { ++mCellsOn; }
    void CountCellOff(long, long) override { ++mCellsOff; }
    void MoveUnit(VHUnit*, long, long, long, long) override {}
    void Ping(long x, long y) override { mPings.push_back({x, y}); }
    void StopPing() override { ++mStops; }
    void Redraw() override { ++mRedraws; }

    long mCellsOn = 0;
    long mCellsOff = 0;
    long mStops = 0;
    long mRedraws = 0;
    std::vector<std::pair<long, long>> mPings;
};

class RecordingPresentation : public VHPresentationHost
{
public:
    RecordingPresentation() { VHSetPresentationHost(this); }
    ~RecordingPresentation() override { VHSetPresentationHost(nullptr); }
    void AddChatLogEntry(const GEColor&, const UWideString& title, const UWideString& text,
                         unsigned long time) override
    {
        mChat.push_back(std::string(title.GetText()) + "|" + text.GetText() + "|" +
                        std::to_string(time));
    }
    void ShowEpochName() override { ++mEpochNames; }
    std::vector<std::string> mChat;
    long mEpochNames = 0;
};

// The sound table: 2001 entries, entry i holding sample i.
class SoundTable
{
public:
    SoundTable()
    {
        for (long i = 0; i <= 2000; ++i) {
            VHSoundObject* const sound = new VHSoundObject();
            sound->mSampleId = i;
            gSoundObjects.push_back(sound);
        }
    }
    ~SoundTable()
    {
        for (VHSoundObject* const sound : gSoundObjects) {
            sound->mSampleId = -1;
            delete sound;
        }
        gSoundObjects.clear();
    }
};

// A player that counts the sight its alerts give and take.
class SightCountingPlayer : public VHPlayer
{
public:
    SightCountingPlayer(const char* name, unsigned long number)
        : VHPlayer(UWideString(name), number)
    {}
    void AddSharedSightAt(const U2DPoint<long>&) override { ++mSight; }
    void RemoveSharedSightAt(const U2DPoint<long>&) override { --mSight; }
    long mSight = 0;
};

// A world installed as gWorld whose current player is given.
class LocalWorld
{
public:
    explicit LocalWorld(VHPlayer* local)
    {
        gWorld = &mWorld;
        mWorld.SetCurrentPlayer(local);
    }
    ~LocalWorld() { gWorld = nullptr; }
    VHWorld mWorld;
};

} // namespace VHPlayerTest
