// Helpers of the saved-game tests: the chunk prototypes registered for a test's lifetime, chunks of
// chosen bytes, whole files assembled from a header and chunks, and a small game of two players
// with units and goals on a map with an environment, installed as gWorld with a simulation.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "FSChunk.h"
#include "FSMemoryFile.h"
#include "FSPersistentList.h"
#include "VHComplexUnit.h"
#include "VHComputerPlayerHost.h"
#include "VHEnvironmentManager.h"
#include "VHHumanPlayer.h"
#include "VHMap.h"
#include "VHMapTestTerrain.h"
#include "VHModSaveBlock.h"
#include "VHPSaveGameHeader.h"
#include "VHPersistentRegistry.h"
#include "VHPhysicsTestSupport.h"
#include "VHSaveLoad.h"
#include "VHPlayerTestSupport.h"
#include "VHUGLocation.h"
#include "VHUnitAction.h"
#include "VHUnitTestSupport.h"
#include "VHWorld.h"
#include "VHWorldTestSupport.h"

namespace VHPersistentTest {

using Bytes = std::vector<unsigned char>;

constexpr unsigned long kCurrentMinor = 231;

// The prototypes of the saved game, registered while the object lives.
class Registry
{
public:
    Registry() { VHRegisterPersistents(); }
    ~Registry() { FSPersistentList::Shutdown(true); }
    Registry(const Registry&) = delete;
    Registry& operator=(const Registry&) = delete;
};

inline Bytes FileBytes(const FSMemoryFile& file)
{
    const unsigned char* const data = file.GetData();
    return data == nullptr ? Bytes() : Bytes(data, data + file.GetDataLength());
}

// A memory file holding bytes, positioned at its start.
inline std::unique_ptr<FSMemoryFile> MemoryOf(const Bytes& bytes)
{
    auto file = std::make_unique<FSMemoryFile>(4096, true, 1);
    unsigned long written = 0;
    if (!bytes.empty())
        file->Write(bytes.data(), static_cast<unsigned long>(bytes.size()), written);
    file->SetPosition(0, 0, false);
    return file;
}

// A chunk object that saves the bytes it was given under its tag.
class RawChunk : public FSPersistent
{
public:
    RawChunk(std::int64_t tag, Bytes bytes) : FSPersistent(tag), mBytes(std::move(bytes)) {}
    ESResult Load(unsigned long, unsigned long, FSFile&) override { return keseOK; }
    ESResult Save(unsigned long, unsigned long, FSFile& file) override
    {
        unsigned long count = 0;
        return mBytes.empty()
                   ? keseOK
                   : file.Write(mBytes.data(), static_cast<unsigned long>(mBytes.size()), count);
    }
    FSPersistent* CreateDefault() const override { return new RawChunk(mTagID, mBytes); }
    Bytes mBytes;
};

// The bytes an object saves.
inline Bytes SavedForm(FSRestorable& object, unsigned long minor = kCurrentMinor)
{
    FSMemoryFile file(4096, true, 1);
    EXPECT_EQ(object.Save(0, minor, file), keseOK);
    return FileBytes(file);
}

// A player's saved record.
inline Bytes PlayerRecord(const VHPlayer& player, unsigned long minor = kCurrentMinor)
{
    FSMemoryFile file(4096, true, 1);
    EXPECT_EQ(player.Save(0, minor, file), keseOK);
    return FileBytes(file);
}

// One chunk in its frame.
inline Bytes ChunkBytes(FSPersistent& object)
{
    FSChunk chunk;
    FSMemoryFile file(4096, true, 1);
    EXPECT_EQ(chunk.SavePersistentToChunk(0, kCurrentMinor, &object), keseOK);
    EXPECT_EQ(chunk.SaveChunkToFile(file), keseOK);
    return FileBytes(file);
}

// A whole file: the u32 length of the block, the block (header, then the chunks' bytes), then the
// mod block.
inline Bytes WholeFile(VHPSaveGameHeader& header, const Bytes& chunks)
{
    FSMemoryFile block(4096, true, 1);
    EXPECT_EQ(header.Save(0, header.mMinorVersion, block), keseOK);
    unsigned long written = 0;
    if (!chunks.empty())
        block.Write(chunks.data(), static_cast<unsigned long>(chunks.size()), written);
    FSMemoryFile whole(4096, true, 1);
    EXPECT_EQ(block.Save(whole), keseOK);
    EXPECT_EQ(VHModWriteSaveBlock(whole), keseOK);
    return FileBytes(whole);
}

inline void Append(Bytes& to, const Bytes& more)
{
    to.insert(to.end(), more.begin(), more.end());
}

// A header of the current version listing the ids.
inline VHPSaveGameHeader HeaderOf(const std::vector<std::int64_t>& ids)
{
    VHPSaveGameHeader header;
    header.mMinorVersion = kCurrentMinor;
    header.mChunkIDs = ids;
    return header;
}

// The presentation of the saved-game tests: the error line's texts, and a minimap for every game
// the world starts (the world deletes it when it is cleared).
class GamePresentation : public VHUnitTest::RecordingPresentation
{
public:
    VHMiniMap* CreateMiniMap(VHMap*, unsigned long) override
    {
        return new VHPlayerTest::RecordingMiniMap();
    }
    void ShowGameErrorLine(const UWideString& text) override
    {
        mErrorLines.push_back(text.GetText() != nullptr ? text.GetText() : "");
    }
    std::vector<std::string> mErrorLines;
};

// A small game: the world's player, a human "Ann" in slot 1 (the local player) and a computer
// player "Computer" in slot 2, allied, on a 16 x 16 map with an environment; Ann has two citizens
// (one walking to a location) and a swordsman, the computer a swordsman with a location goal.
class TestGame
{
public:
    TestGame()
    {
        gPhysics = &mPhysics;
        gWorld = &mWorld;
        VHHumanPlayer* const nature = new VHHumanPlayer(UWideString("World"), 0);
        VHHumanPlayer* const ann = new VHHumanPlayer(UWideString("Ann"), 1);
        VHPlayer* const computer =
            VHComputerPlayers().CreateComputerPlayer(UWideString("Computer"), 2);
        VHPlayer* const players[3] = {nature, ann, computer};
        for (long i = 0; i < 3; ++i) {
            // The fixture carries no tech tree: the record says so.
            delete players[i]->mTechTree;
            players[i]->mTechTree = nullptr;
            mWorld.SetPlayer(i, players[i]);
        }
        mWorld.SetNumPlayers(3);
        mWorld.mMaxPlayers = 3;
        mWorld.mLocalPlayer = 1;
        mWorld.SetCurrentPlayer(ann);
        ann->mDiplomaticStance[2] = kVHStanceAllied;
        computer->mDiplomaticStance[1] = kVHStanceAllied;
        ann->mResources[0] = 250;
        computer->mResources[1] = 75;
        mWorld.SetMap(VHMapTest::MakeMap(16, 16, 3).release());
        mWorld.SetEnvironmentManager(new VHEnvironmentManager());
        mWorld.mTimeOfDay = 0.5f;
        mWorld.mGameSpeed = 1.5f;
        mWorld.mTownIDCounter = 4;
        mWorld.mHerdIDCounter = 9;
        mWorld.mTeams.push_back(VHTeam(1, 2));
        Make(VHDbDataRoot::kFixtureCitizen, ann, 15.5f, 16.5f);
        VHComplexUnit* const walker = Make(VHDbDataRoot::kFixtureCitizen, ann, 17.5f, 16.5f);
        walker->QueueGoal(new VHUGLocation(19.25f, 17.75f, 0.0f, true, true, true, 1.5f, false, 0),
                          0);
        Make(VHDbDataRoot::kFixtureSwordsman, ann, 16.5f, 18.5f);
        VHComplexUnit* const guard = Make(VHDbDataRoot::kFixtureSwordsman, computer, 11.5f, 12.5f);
        guard->QueueGoal(new VHUGLocation(12.5f, 13.5f, 0.0f, true, true, true, 1.0f, false, 0), 0);
    }
    ~TestGame()
    {
        mWorld.Clear();
        gWorld = nullptr;
        gPhysics = nullptr;
    }
    TestGame(const TestGame&) = delete;
    TestGame& operator=(const TestGame&) = delete;

    VHComplexUnit* Make(long type, VHPlayer* owner, float x, float y)
    {
        GETransformation placement;
        placement.SetPosition(GE3DPoint(x, y, 0.0f));
        VHComplexUnit* const unit =
            VHComplexUnit::Create(VHUnitTest::FixtureClasses::Get(type), placement, owner, 1);
        unit->mHitPoints = unit->GetMaxHitPoints();
        unit->StartAction(kVHUnitActionIdle);
        owner->AddUnit(unit, false);
        unit->Release();
        mWorld.AddUnitEntry(unit, nullptr);
        mWorld.FlushQueuedPlacements();
        // The map is a diamond in its grid: a point outside it has no tile, and a unit there
        // would leave the map when a loaded game starts.
        EXPECT_NE(unit->mTile, nullptr) << "no tile at " << x << ", " << y;
        return unit;
    }
    // The world's checksum, entry by entry.
    ESChecksum Checksum() const
    {
        ESChecksum checksum(true);
        mWorld.GetChecksum(checksum);
        return checksum;
    }
    // Every unit of the world's players by id: its tile and its share of the out-of-synch
    // checksum with hit points, tile, motion, area effects and goals.
    struct UnitState
    {
        long mPlayer = 0;
        int64_t mTileX = 0;
        int64_t mTileY = 0;
        unsigned long mChecksum = 0;
        bool operator==(const UnitState&) const = default;
    };
    std::map<uint64_t, UnitState> Units() const
    {
        constexpr unsigned long kUnitChecksumFlags = 1 | 2 | 8 | 32;
        std::map<uint64_t, UnitState> units;
        for (long slot = 0; slot < 3; ++slot) {
            const VHPlayer* const player = mWorld.GetPlayer(slot);
            for (RTSUnit* unit = player != nullptr ? player->GetFirstUnit() : nullptr;
                 unit != nullptr; unit = unit->mNextInPlayer) {
                units[unit->mUnitID] =
                    UnitState{slot, unit->mTileX, unit->mTileY,
                              static_cast<VHUnit*>(unit)->GetChecksum(kUnitChecksumFlags)};
            }
        }
        return units;
    }
    // The whole saved file, as the writer makes it.
    Bytes Save(const char* name = "Test.vhs", unsigned long saveTime = 1234)
    {
        FSMemoryFile block(4096, true, 1);
        EXPECT_EQ(WriteSaveGame(UString(name), saveTime, block, block), keseOK);
        FSMemoryFile whole(4096, true, 1);
        EXPECT_EQ(block.Save(whole), keseOK);
        EXPECT_EQ(VHModWriteSaveBlock(whole), keseOK);
        return FileBytes(whole);
    }

    Registry mRegistry;
    VHMapTest::TerrainDatabase mTerrain;
    VHUnitTest::FixtureClasses mClasses;
    VHUnitTest::DrivenSimulation mSimulation;
    GamePresentation mPresentation;
    VHWorldTest::RecordingGame mGame;
    VHPhysicsTest::RecordingPhysics mPhysics;
    VHWorld mWorld;
};

} // namespace VHPersistentTest
