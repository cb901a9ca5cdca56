// Shared helpers of the table loader tests: table images built from offsets and values, memory
// files over them, and small fakes of the game above the database (table host, texture manager,
// media entries).
#pragma once

#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "FSMemoryFile.h"
#include "GETexture.h"
#include "GETextureManager.h"
#include "VHDbRasterizerFake.h"
#include "VHDbTableHost.h"
#include "VHDbTestPacker.h"
#include "VHMedia.h"

namespace VHDbTableTest {

using namespace VHDbTest;

// A common-form table image: the count, then each record.
inline std::vector<uint8_t> Table(uint32_t size, const std::vector<std::vector<Put>>& rows)
{
    std::vector<uint8_t> image;
    Append32(image, static_cast<uint32_t>(rows.size()));
    for (const std::vector<Put>& row : rows)
        Append(image, Record(size, row));
    return image;
}

// A memory file over a copy of the image (the caller deletes it).
inline FSMemoryFile* MemoryFile(const std::vector<uint8_t>& image)
{
    unsigned char* const block = new unsigned char[image.empty() ? 1 : image.size()];
    if (!image.empty())
        std::memcpy(block, image.data(), image.size());
    return new FSMemoryFile(block, static_cast<unsigned long>(image.size()), 1000, true);
}

// Runs a loader on a memory file over the image.
template <typename Loader>
ESResult LoadImage(Loader loader, const std::vector<uint8_t>& image)
{
    FSMemoryFile* const file = MemoryFile(image);
    const ESResult result = loader(file);
    delete file;
    return result;
}

// The answers the tables ask of a unit class. The database knows unit classes only as opaque
// pointers that its host answers for; a fake stands behind such a pointer.
struct FakeUnitClass
{
    VHUnitClass* Handle() { return reinterpret_cast<VHUnitClass*>(this); }
    static FakeUnitClass& Of(VHUnitClass* unitClass)
    {
        return *reinterpret_cast<FakeUnitClass*>(unitClass);
    }

    bool mAttackable = true;
    long mFamily = 0;
    VHButtonObject* mButtonObject = nullptr;
    long mIndex = -1;
};

// The game's side: players by slot, the difficulty, unit sets holding unit classes, unit classes,
// and the game speed written by the world table. Installed for its lifetime.
class FakeTableHost : public VHDbTableHost
{
public:
    FakeTableHost() { VHDbSetTableHost(this); }
    ~FakeTableHost() override { VHDbSetTableHost(nullptr); }

    bool HasPlayer(unsigned long index) override { return mPlayers.count(index) != 0; }
    bool IsHumanPlayer(unsigned long index) override { return HasPlayer(index) && mPlayers[index]; }
    long GetDifficultyLevel() override { return mDifficulty; }
    bool HasUnitSet(unsigned long id) override { return mSets.count(id) != 0; }
    bool UnitSetContains(unsigned long id, unsigned long unitClass) override
    {
        const auto set = mSets.find(id);
        if (set == mSets.end())
            return false;
        for (const unsigned long member : set->second) {
            if (member == unitClass)
                return true;
        }
        return false;
    }
    VHUnitClass* GetUnitClass(long index) override
    {
        const auto found = mClasses.find(index);
        return found != mClasses.end() ? found->second : nullptr;
    }
    bool UnitClassCanBeAttacked(VHUnitClass* unitClass) override
    {
        return FakeUnitClass::Of(unitClass).mAttackable;
    }
    long GetUnitClassFamily(VHUnitClass* unitClass) override
    {
        return FakeUnitClass::Of(unitClass).mFamily;
    }
    VHButtonObject* GetUnitClassButton(VHUnitClass* unitClass) override
    {
        return FakeUnitClass::Of(unitClass).mButtonObject;
    }
    void SetGameSpeed(float speed) override
    {
        mGameSpeed = speed;
        ++mGameSpeedSets;
    }

    std::map<unsigned long, bool> mPlayers; // slot -> human
    long mDifficulty = 1;
    std::map<unsigned long, std::vector<unsigned long>> mSets;
    std::map<long, VHUnitClass*> mClasses;
    float mGameSpeed = 0.0f;
    int mGameSpeedSets = 0;
};

// A texture manager that records the names asked for and keeps one reference of every texture it
// handed out; installed for its lifetime. Names in `mMissing` cannot be loaded.
class FakeTextureManager : public GETextureManager
{
public:
    FakeTextureManager() : GETextureManager(nullptr) { gTextureManager = this; }
    ~FakeTextureManager() override
    {
        gTextureManager = nullptr;
        for (GETexture* const texture : mTextures)
            texture->Dereference();
    }

    GETexture* LoadTexture(const UString& name, const GETextureDescription& description) override
    {
        mNames.push_back(name.GetText());
        mDescriptions.push_back(description);
        if (mMissing.count(name.GetText()) != 0)
            return nullptr;
        GETexture* const texture = MakeFakeTexture(64, 64);
        texture->Reference(); // the manager's own reference
        mTextures.push_back(texture);
        mTextureNames.push_back(name.GetText());
        return texture;
    }
    ESResult ReloadTexture(const UString&, const GETextureDescription&) override { return keseOK; }

    // The texture handed out under a name (the last one), or null.
    GETexture* Find(const std::string& name) const
    {
        for (size_t i = mTextures.size(); i > 0; --i) {
            if (mTextureNames[i - 1] == name)
                return mTextures[i - 1];
        }
        return nullptr;
    }

    std::vector<std::string> mNames;
    std::vector<GETextureDescription> mDescriptions;
    std::vector<GETexture*> mTextures;
    std::vector<std::string> mTextureNames;
    std::map<std::string, bool> mMissing;
};

// A media entry that counts the loads and unloads it is told to do.
class CountingMedia : public VHMedia
{
public:
    long LoadMedia() override
    {
        ++mLoads;
        return 0;
    }
    long UnloadMedia() override
    {
        ++mUnloads;
        return 0;
    }
    int mLoads = 0;
    int mUnloads = 0;
};

// Fills gMediaTable with `count` counting entries for its lifetime.
class FakeMediaTable
{
public:
    explicit FakeMediaTable(size_t count)
    {
        for (size_t i = 0; i < count; ++i) {
            mEntries.push_back(std::make_unique<CountingMedia>());
            gMediaTable.push_back(mEntries.back().get());
        }
    }
    ~FakeMediaTable() { gMediaTable.clear(); }
    CountingMedia& operator[](size_t i) { return *mEntries[i]; }

    std::vector<std::unique_ptr<CountingMedia>> mEntries;
};

} // namespace VHDbTableTest
