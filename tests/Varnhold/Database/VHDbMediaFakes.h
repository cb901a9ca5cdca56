// Small fakes of the subsystems the media tables use (sound manager, conductor, model and texture
// managers, game services), table images compiled from their text forms, and memory files over them.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "FSMemoryFile.h"
#include "GEModelManager.h"
#include "GETextureManager.h"
#include "VHDbRasterizerFake.h"
#include "SEConductor.h"
#include "SESoundManager.h"
#include "TSEvent.h"
#include "TSScheduler.h"
#include "VHDataText.h"
#include "VHDbGameServices.h"

namespace VHDbFake {

// The image of a table compiled from its text form; an empty image (and a test failure) on error.
inline std::vector<uint8_t> Compile(const char* table, const std::string& text)
{
    std::vector<uint8_t> image;
    std::string error;
    const bool ok = VHDataText::Compile(table, text.data(), text.size(), image, error);
    EXPECT_TRUE(ok) << error;
    // Whatever a failed compile left in the image is dropped, so the test goes on with no bytes
    // instead of half a table.
    return ok ? image : std::vector<uint8_t>();
}

// A memory file holding the bytes.
inline std::unique_ptr<FSMemoryFile> File(const std::vector<uint8_t>& bytes)
{
    unsigned char* const buffer = new unsigned char[bytes.size() + 1];
    // Skipped for an empty vector, whose data() may be null, which memcpy does not allow even for
    // a length of zero.
    if (!bytes.empty())
        std::memcpy(buffer, bytes.data(), bytes.size());
    return std::make_unique<FSMemoryFile>(buffer, static_cast<unsigned long>(bytes.size()), 1000,
                                          true);
}

// Writes little-endian: 0x01020304 becomes the bytes 04 03 02 01. The four bytes must already
// exist, as the vector's index is not checked.
inline void Put32(std::vector<uint8_t>& bytes, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

// A manual-reset event made through the scheduler.
class Event
{
public:
    Event() { TSScheduler::CreateEvent(mEvent, true); }
    ~Event() { TSScheduler::DestroyEvent(mEvent); }
    // A copy would destroy the same event a second time.
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;
    void Set() { mEvent->Set(); }
    void Clear() { mEvent->Clear(); }
    // Waits without a limit, so an event that is not set hangs the test instead of failing it.
    bool Wait() { return mEvent->Wait(ktsWaitForever) == keseOK; }
    TSEvent* mEvent = nullptr;
};

// Samples shared by name, each with its reference count.
class SoundManager : public SESoundManager
{
public:
    // The fake is the global sound manager from here until its destructor, which clears the global
    // and does not bring back an earlier one, so only one should live at a time.
    SoundManager() { gSoundManager = this; }
    ~SoundManager() override { gSoundManager = nullptr; }

    long Load(const UString& name, unsigned long category, unsigned long maxInstances) override
    {
        mLoads.push_back({name.GetText(), category, maxInstances});
        // The call is recorded before this check, so a test also sees the loads that failed.
        if (mMissing.count(name.GetText()) != 0)
            return -1;
        auto found = mIds.find(name.GetText());
        // Ids start at 100 and follow the number of known names: the first name gets 100, the
        // second 101, and loading the first again gives 100 with one more reference. Names are not
        // erased on unload, so an id stays with its name.
        const long id = found != mIds.end() ? found->second : static_cast<long>(mIds.size()) + 100;
        mIds[name.GetText()] = id;
        ++mReferences[id];
        return id;
    }
    ESResult Unload(unsigned long sampleId) override
    {
        auto found = mReferences.find(static_cast<long>(sampleId));
        // An unknown id, or one whose references are used up, is an error, so one unload too many
        // shows in the result instead of driving the count below zero.
        if (found == mReferences.end() || found->second == 0)
            return keseBadData;
        --found->second;
        return keseOK;
    }
    long Play(unsigned long sampleId, float volume, float, float, bool, char*) override
    {
        mPlays.push_back({static_cast<long>(sampleId), volume});
        // A failed play uses up no instance number; the first successful one is 1.
        return mFailPlay ? -1 : ++mLastInstance;
    }
    void RegisterOneShotSound(unsigned long sampleId, unsigned long instance) override
    {
        mOneShots.push_back({static_cast<long>(sampleId), static_cast<long>(instance)});
    }

    int References(const std::string& name)
    {
        auto found = mIds.find(name);
        // A name that was not loaded counts as 0, the same as one loaded and fully unloaded.
        return found == mIds.end() ? 0 : mReferences[found->second];
    }

    struct LoadCall
    {
        std::string name;
        unsigned long category;
        unsigned long maxInstances;
    };
    std::vector<LoadCall> mLoads;
    std::set<std::string> mMissing;
    std::map<std::string, long> mIds;
    std::map<long, int> mReferences;
    std::vector<std::pair<long, float>> mPlays;
    std::vector<std::pair<long, long>> mOneShots;
    bool mFailPlay = false;
    long mLastInstance = 0;
};

// Scores by file name; one of them may be "playing now".
class Conductor : public SEConductor
{
public:
    Conductor() { gConductor = this; }
    ~Conductor() override { gConductor = nullptr; }

    ESResult LoadScore(const UWideString& file, long& scoreId, bool) override
    {
        mLoads.push_back(file.GetText());
        if (mMissing.count(file.GetText()) != 0)
            return keseNotFound;
        // The id is the number of load attempts so far, failed ones included: a miss followed by a
        // hit gives id 2. Loading one file twice gives two ids.
        scoreId = static_cast<long>(mLoads.size());
        mLoaded.insert(scoreId);
        return keseOK;
    }
    ESResult UnloadScore(long scoreId) override
    {
        mUnloads.push_back(scoreId);
        // A playing score is refused and stays loaded, but the attempt is in mUnloads all the
        // same, so a test can see a retry. Unloading a freed score again gives keseNotFound.
        if (scoreId == mPlaying)
            return keseBusy;
        return mLoaded.erase(scoreId) != 0 ? keseOK : keseNotFound;
    }

    std::vector<std::string> mLoads;
    std::vector<long> mUnloads;
    std::set<std::string> mMissing;
    std::set<long> mLoaded;
    long mPlaying = -1;
};

// Models the test builds in memory, handed out by name; like the real manager the fake keeps its
// own reference and adds none for the caller. A gate, when set
// up, holds every load until the test opens it.
class ModelManager : public GEModelManager
{
public:
    ModelManager() { gModelManager = this; }
    ~ModelManager() override
    {
        gModelManager = nullptr;
        for (auto& entry : mModels)
            entry.second->Dereference();
    }

    // Adopts the creation reference.
    void Add(GEModel* model) { mModels[model->GetName().GetText()] = model; }

    GEModel* LoadModel(const UString& name, std::map<unsigned long, long>& frameMap) override
    {
        mLoads.push_back({name.GetText(), frameMap});
        // The load signals that it has begun, then blocks until the test sets mLoadMayEnd, so it
        // must run on another thread than the one that opens the gate. The events are
        // manual-reset: once open, the gate lets later loads through until Clear.
        if (mGated) {
            mLoadStarted.Set();
            mLoadMayEnd.Wait();
        }
        auto found = mModels.find(name.GetText());
        if (found == mModels.end())
            return nullptr;
        return found->second;
    }

    std::map<std::string, GEModel*> mModels;
    std::vector<std::pair<std::string, std::map<unsigned long, long>>> mLoads;
    bool mGated = false;
    Event mLoadStarted;
    Event mLoadMayEnd;
};

// Textures made on first use and shared by name; the manager keeps one reference of each.
class TextureManager : public GETextureManager
{
public:
    struct Size
    {
        unsigned long width;
        unsigned long height;
    };

    TextureManager() : GETextureManager(nullptr) { gTextureManager = this; }
    ~TextureManager() override
    {
        gTextureManager = nullptr;
        for (auto& entry : mTextures)
            entry.second->Dereference();
    }

    GETexture* LoadTexture(const UString& name, const GETextureDescription& description) override
    {
        mLoads.push_back({name.GetText(), description});
        if (mMissing.count(name.GetText()) != 0)
            return nullptr;
        auto found = mTextures.find(name.GetText());
        if (found == mTextures.end()) {
            const auto size = mSizes.find(name.GetText());
            // A texture without a size of its own is 64 by 64 before the skipped mip levels are
            // taken off: with mMipSkip 2 it is made 16 by 16. Later loads share this texture
            // whatever their description says.
            const Size full = size != mSizes.end() ? size->second : Size{64, 64};
            const unsigned long dropped = static_cast<unsigned long>(description.mMipSkip);
            GETexture* const texture = VHDbTableTest::MakeFakeTexture(
                full.width >> dropped, full.height >> dropped, dropped);
            found = mTextures.emplace(name.GetText(), texture).first;
        }
        // Each load adds a reference for the caller to the creation reference that the manager
        // keeps, so after the first load the count is 2 and UserReferences gives 1.
        found->second->Reference();
        return found->second;
    }
    ESResult ReloadTexture(const UString& name, const GETextureDescription& description) override
    {
        // Only records the call and leaves the texture as it is; the test picks the answer.
        mReloads.push_back({name.GetText(), description});
        return mReloadResult;
    }

    // References users hold (the manager's own one not counted).
    long UserReferences(const std::string& name)
    {
        auto found = mTextures.find(name);
        return found == mTextures.end() ? 0
                                        : static_cast<long>(found->second->GetReferenceCount()) - 1;
    }

    std::map<std::string, Size> mSizes;
    std::set<std::string> mMissing;
    std::map<std::string, GETexture*> mTextures;
    std::vector<std::pair<std::string, GETextureDescription>> mLoads;
    std::vector<std::pair<std::string, GETextureDescription>> mReloads;
    ESResult mReloadResult = keseOK;
};

// Game services with settable answers; the simulation's generator answers from a list in turn.
class Services : public VHDbGameServices
{
public:
    Services() { VHDbSetServices(this); }
    ~Services() override { VHDbSetServices(nullptr); }

    long GetEpochCount() override { return mEpochCount; }
    long GetEpochStableID(long epoch) override
    {
        auto found = mStableIds.find(epoch);
        // An epoch without an entry is its own stable id, while GetModEpochSource answers -1 for
        // one.
        return found == mStableIds.end() ? epoch : found->second;
    }
    long GetModEpochSource(long epoch) override
    {
        auto found = mSources.find(epoch);
        return found == mSources.end() ? -1 : found->second;
    }
    long GetSimulationRandom(long low, long high) override
    {
        mRandomCalls.push_back({low, high});
        // With no answers left the low bound is returned. Listed answers are handed out first to
        // last as they stand, even outside the asked range, so the test must list values that fit.
        if (mRandomAnswers.empty())
            return low;
        const long answer = mRandomAnswers.front();
        mRandomAnswers.erase(mRandomAnswers.begin());
        return answer;
    }
    unsigned long GetScreenWidth() override { return mScreenWidth; }
    unsigned long GetHotKeyCount() override { return static_cast<unsigned long>(mHotKeys.size()); }
    UIHotKey* GetHotKey(unsigned long id) override
    {
        // An id past the end gives null, so the valid ids run from 0 to the count less one.
        return id < mHotKeys.size() ? mHotKeys[id] : nullptr;
    }

    long mEpochCount = 14;
    std::map<long, long> mStableIds;
    std::map<long, long> mSources;
    std::vector<long> mRandomAnswers;
    std::vector<std::pair<long, long>> mRandomCalls;
    unsigned long mScreenWidth = 1024;
    std::vector<UIHotKey*> mHotKeys;
};

} // namespace VHDbFake
