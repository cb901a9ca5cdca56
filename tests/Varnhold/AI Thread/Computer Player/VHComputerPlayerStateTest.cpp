#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "FSMemoryFile.h"
#include "FSVectorFile.h"
#include "VHAIAnalysisTestMap.h"
#include "VHCPAttackCommander.h"
#include "VHCPBlockIO.h"
#include "VHCPBuildManager.h"
#include "VHCPCivilizationManager.h"
#include "VHCPCombatManager.h"
#include "VHCPDefenseCommander.h"
#include "VHCPEconomyTestSupport.h"
#include "VHCPExplorationManager.h"
#include "VHCPLayoutTool.h"
#include "VHCPPersonnel.h"
#include "VHCPResearchManager.h"
#include "VHCPResourceCenter.h"
#include "VHCPResourceManager.h"
#include "VHCPTestSupport.h"
#include "VHCPUnitManager.h"
#include "VHCPWallManager.h"
#include "VHComplexUnit.h"
#include "VHComputerPlayer.h"
#include "VHTechTree.h"
#include "VHUGGather.h"

using VHAIPathTest::PathWorld;

namespace {

constexpr unsigned long kLayouts[] = {31, 140, 141, 175, 195, 197, 201, 205, 208, 213, 228, 231};

std::vector<unsigned char> Bytes(FSMemoryFile& file)
{
    return std::vector<unsigned char>(file.GetData(), file.GetData() + file.GetDataLength());
}

void Fill(FSMemoryFile& file, const std::vector<unsigned char>& bytes, size_t length)
{
    unsigned long written = 0;
    if (length > 0)
        file.Write(bytes.data(), static_cast<unsigned long>(length), written);
    file.SetPosition(0, 0, false);
}

std::vector<unsigned char> StateOf(const VHComputerPlayer& player, unsigned long minor = 231)
{
    FSMemoryFile file(0, true, 4096);
    EXPECT_EQ(player.SaveState(0, minor, file), keseOK);
    return Bytes(file);
}

// A player with a value other than the constructed one in the managers' blocks and the own
// fields, resource centres and a garrison as a loaded block holds them (by id).
class StateBlock : public ::testing::Test
{
protected:
    StateBlock() : mWorld("")
    {
        for (const long type : {20L, 21L, 72L, 242L}) {
            if (gUnitClassTable[type] == nullptr)
                mClasses.Unit(type, 5, true, false);
        }
    }
    void SetUp() override
    {
        VHComputerPlayer& p = mSaved;
        VHCPCombatManager& combat = *p.GetCombatManager();
        combat.mImprovementEnabled = true;
        combat.mNoteThreats = false;
        combat.GetDefenseCommander()->mEnabled = true;
        combat.GetDefenseCommander()->mNextRaidTime = 420000;
        combat.GetDefenseCommander()->mBuildUps = 3;
        // The office as a loaded block holds it: its units by id.
        VHCPPersonnel& office = *combat.GetPersonnel();
        office.ClearAll();
        office.TakeSavedEntry(20, 13);
        VHCPPersonnelRequest* const request = office.TakeSavedRequest(20, 14, 15);
        request->mFill = 0.5f;
        request->mContinent = 3;
        request->mTownID = 4;
        request->mPosition = U2DPoint<long>(9, -10);
        request->mCreatedTime = 1000;
        request->mExpireTime = 601000;
        office.mNextRequestID = 6;
        office.mDeferredDrafts = {16, 17};
        VHCPCivilizationManager& civ = *p.GetCivilizationManager();
        civ.GetResourceManager()->mSettlementEnabled = true;
        civ.GetResourceManager()->mNeeded[5] = 70;
        // The gatherer lists as a loaded block holds them: by id.
        civ.GetResourceManager()->mSavedGatherers[0] = {63};
        civ.GetResourceManager()->mSavedGatherers[3] = {62, 61};
        civ.GetResourceManager()->mNextFishingBoatTime = 12000;
        civ.GetResourceManager()->mGatherersLoaded = true;
        VHCPBuildManager& build = *civ.GetBuildManager();
        ASSERT_GE(build.mRequests.size(), 2u);
        build.mRequests.PushBack(1, VHCPBuildRequest{34, U2DPoint<long>(12, 14)});
        build.mRequests.PushBack(1, VHCPBuildRequest{37, U2DPoint<long>(0, 0)});
        build.mTownCenter = U2DPoint<long>(20, 22);
        build.mNextUpdateTime = 5000;
        civ.GetResearchManager()->mResearchEnabled = true;
        civ.GetUnitManager()->mProductionEnabled = true;
        VHCPTest::PutOrders(*civ.GetUnitManager(), {VHCPUMRequest{6, 2, 9, 3}});
        civ.GetUnitManager()->mRequestedCounts[6] = 2;
        civ.GetUnitManager()->mTotalRequested = 2;
        civ.mStarted = true;
        civ.mAdvancing = true;
        civ.mNextEpochAdvanceTime = 90000;
        civ.mScheduleAdvance = false;
        civ.mLastCountCheckTime = 30000;
        civ.mSOLResearchEnabled = true;
        civ.mCountsEnabled = true;
        civ.mSavedGarrison = 77;
        civ.mNextGarrisonTime = 7000;
        civ.mNextMoraleTime = 59000;
        VHCPWallManager& wall = *civ.GetWallManager();
        wall.mGateTile = U2DPoint<long>(3, 4);
        // A record as loaded and not yet restored: plans and foundations by id, the wait.
        wall.mLoaded = true;
        wall.mWalls = {VHCPWMWall{nullptr, nullptr, 55, 2}};
        wall.mSavedFoundations = {66, 67};
        wall.mRunStart = U2DPoint<long>(5, 6);
        wall.mRunEnd = U2DPoint<long>(9, 6);
        wall.mSavedFloatA = 1.5f;
        wall.mSavedValue = 12;
        wall.mNextTime = 21000;
        wall.mAttempt = 3;
        wall.mRunsNearGates = {RTSMapTileRun(U2DPoint<long>(1, 2), U2DPoint<long>(3, 2))};
        civ.mNextFortressTime = 8000;
        civ.mMoraleEnabled = true;
        p.GetExplorationManager()->mEnabled = true;
        p.GetExplorationManager()->mReserved = true;
        p.GetExplorationManager()->mExplorers = {41, 0x100000042u};
        p.mNextAttackTime = 181000;
        p.mNextExpansionTime = 95000;
        p.mNextIslandExpansionTime = 700000;
        p.mFavoriteLandType = 21;
        p.mTuning.mDropOffDistance = 7;
        p.mTuning.mGuardPercentage85 = 0.375f;
        p.mTuning.mTownGuardPercentage = 0.25f;
        p.mCheat = false;
        p.mAttackTimeRescheduled = true;
        p.mTuning.mUnitsPerTankFactory = 9;
        p.mTuning.mShipsToMaintainHard = 4;
        p.mTuning.mBonzaiAttackLevel = 3;
        p.mExpansionTimerEasy = 11;
        p.mExpansionTimerMedium = 12;
        p.mExpansionTimerHard = 13;
        p.mFavoriteTypeHistory = {{20, 1}, {242, 2}};
        for (const bool active : {true, false}) {
            VHCPResourceCenter* const centre = new VHCPResourceCenter(&p);
            centre->TakeSavedIds(active ? std::vector<uint32_t>{11, 12} : std::vector<uint32_t>{},
                                 active ? 40 : VHCPResourceCenter::kNoUnit, active);
            p.mResourceCenters.push_back(centre);
        }
    }
    size_t Queues() const
    {
        return mSaved.GetCivilizationManager()->GetBuildManager()->mRequests.size();
    }

    VHCPTest::ScriptedSimulation mSimulation;
    VHCPTest::Behaviors mRows;
    VHUnitTest::FixtureClasses mFixture{true};
    VHCPEconomyTest::ExtraClasses mClasses;
    VHCPTest::World mWorld;
    VHComputerPlayer mSaved{UWideString("cp"), 2};
};

// The block behind the player's record holds the mark and then each manager's own block and the
// own fields, in that order.
TEST_F(StateBlock, TheBlockHoldsTheMarkAndEachManagersBlockInTheLayoutsOrder)
{
    // A player without a tech tree, as the saved record allows.
    delete mSaved.mTechTree;
    mSaved.mTechTree = nullptr;
    FSMemoryFile whole(0, true, 4096);
    ASSERT_EQ(mSaved.Save(0, 231, whole), keseOK);
    FSMemoryFile inOrder(0, true, 4096);
    ASSERT_EQ(mSaved.VHPlayer::Save(0, 231, inOrder), keseOK);
    const size_t record = inOrder.GetDataLength();
    ASSERT_EQ(inOrder.Write(VHComputerPlayer::kStateMark), keseOK);
    FSMemoryFile combat(0, true, 64);
    ASSERT_EQ(mSaved.GetCombatManager()->Save(0, 231, combat), keseOK);
    // The office's record, the attack commander's (no groups, the reserved value), then the
    // defence commander's record with its switch, the legacy values, the wonder-response and improvement
    // switches, two empty task lists, the wonder race, no wonder times and no threat cells.
    VHCPBlockWriter office;
    mSaved.GetCombatManager()->GetPersonnel()->Save(0, 231, office);
    FSMemoryFile officeFile(0, true, 64);
    ASSERT_EQ(office.WriteTo(officeFile), keseOK);
    std::vector<unsigned char> expected = Bytes(officeFile);
    ASSERT_GT(expected.size(), 16u);
    FSMemoryFile commanderFile(0, true, 64);
    ASSERT_EQ(mSaved.GetCombatManager()->GetAttackCommander()->Save(0, 231, commanderFile), keseOK);
    EXPECT_EQ(Bytes(commanderFile), std::vector<unsigned char>(8, 0));
    const std::vector<unsigned char> commander = Bytes(commanderFile);
    expected.insert(expected.end(), commander.begin(), commander.end());
    FSMemoryFile defenseFile(0, true, 64);
    ASSERT_EQ(mSaved.GetCombatManager()->GetDefenseCommander()->Save(0, 231, defenseFile), keseOK);
    const std::vector<unsigned char> defense = Bytes(defenseFile);
    ASSERT_EQ(defense.size(), 21u);
    EXPECT_EQ(defense[4], 1);
    expected.insert(expected.end(), defense.begin(), defense.end());
    expected.insert(expected.end(), {1, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0,
                                     0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    EXPECT_EQ(Bytes(combat), expected);
    ASSERT_EQ(mSaved.GetCombatManager()->Save(0, 231, inOrder), keseOK);
    ASSERT_EQ(mSaved.GetCivilizationManager()->Save(0, 231, inOrder), keseOK);
    ASSERT_EQ(mSaved.GetExplorationManager()->Save(0, 231, inOrder), keseOK);
    ASSERT_EQ(mSaved.SaveOwnFields(inOrder, 0), keseOK);
    VHCPBlockWriter gatherers(inOrder);
    mSaved.GetCivilizationManager()->GetResourceManager()->SaveGatherers(gatherers);
    mSaved.GetCombatManager()->GetDefenseCommander()->SaveClocks(gatherers);
    ASSERT_EQ(gatherers.Finish(), keseOK);
    EXPECT_EQ(Bytes(whole), Bytes(inOrder));
    const std::vector<unsigned char> bytes = Bytes(whole);
    ASSERT_GT(bytes.size(), record + 4);
    EXPECT_EQ(std::string(bytes.begin() + static_cast<long>(record),
                          bytes.begin() + static_cast<long>(record) + 4),
              "CPSE");
    std::vector<VHCPLayoutTool::Piece> pieces;
    ASSERT_TRUE(VHCPLayoutTool::Split(StateOf(mSaved), Queues(), pieces));
}

// The layout tool writes the block in each older layout (the samples committed beside this test;
// VH_WRITE_GOLDEN=1 writes them again). Each loads to its end, and saved again in the current
// layout it gives the fields that layout holds with the rest as constructed; the values older
// layouts hold and the current one dropped are read and let go.
TEST_F(StateBlock, EveryLayoutLoadsWhatTheLayoutToolWrites)
{
    std::vector<VHCPLayoutTool::Piece> saved;
    std::vector<VHCPLayoutTool::Piece> made;
    ASSERT_TRUE(VHCPLayoutTool::Split(StateOf(mSaved), Queues(), saved));
    ASSERT_TRUE(VHCPLayoutTool::Split(StateOf(VHComputerPlayer()), Queues(), made));
    for (const unsigned long minor : kLayouts) {
        SCOPED_TRACE(minor);
        const std::vector<unsigned char> block = VHCPLayoutTool::Rewrite(saved, minor);
        const std::string path =
            std::string(VH_CP_BLOCKS_DIR) + "/cp-state-" + std::to_string(minor) + ".bin";
        if (std::getenv("VH_WRITE_GOLDEN") != nullptr) {
            std::ofstream(path, std::ios::binary)
                .write(reinterpret_cast<const char*>(block.data()),
                       static_cast<std::streamsize>(block.size()));
        }
        std::ifstream file(path, std::ios::binary);
        ASSERT_TRUE(file.good()) << path;
        const std::vector<unsigned char> sample((std::istreambuf_iterator<char>(file)),
                                                std::istreambuf_iterator<char>());
        EXPECT_EQ(sample, block);

        VHComputerPlayer loaded;
        FSMemoryFile in(0, true, 4096);
        Fill(in, sample, sample.size());
        ASSERT_EQ(loaded.LoadState(0, minor, in), keseOK);
        unsigned long position = 0;
        in.GetPosition(position);
        EXPECT_EQ(position, sample.size());
        EXPECT_EQ(StateOf(loaded), VHCPLayoutTool::Keep(saved, made, minor));
        // The field older layouts lack keeps its constructed value; the ones they hold are read.
        EXPECT_EQ(loaded.mTuning.mShipsToMaintainHard,
                  minor >= 206 ? 4 : VHComputerPlayer().mTuning.mShipsToMaintainHard);
        EXPECT_EQ(loaded.mTuning.mTownGuardPercentage, 0.25f);
        EXPECT_EQ(loaded.mExpansionTimerEasy,
                  minor >= 141 ? 11 : VHComputerPlayer().mExpansionTimerEasy);
    }
}

// Every 32-bit own field holds a number of its own: a layout that reads or writes a field in
// another's place, or runs of behaviour values held in an order other than the block's, give
// other bytes. Loaded from each layout, the block saves the current layout's bytes of the fields
// that layout holds; a layout without dropped values saves its own bytes again.
TEST_F(StateBlock, EveryOwnFieldKeepsItsPlaceInEveryLayout)
{
    std::vector<VHCPLayoutTool::Piece> numbered;
    std::vector<VHCPLayoutTool::Piece> made;
    ASSERT_TRUE(VHCPLayoutTool::Split(StateOf(mSaved), Queues(), numbered));
    ASSERT_TRUE(VHCPLayoutTool::Split(StateOf(VHComputerPlayer()), Queues(), made));
    for (VHCPLayoutTool::Piece& piece : numbered) {
        // The two due times are differences that only the repair makes game times again.
        if (piece.mName[0] != 'f' || piece.mBytes.size() != 4 || piece.mName == "f8" ||
            piece.mName == "f145")
            continue;
        const unsigned long field = std::stoul(piece.mName.substr(1));
        // A positive integer and a normal float, another for every field.
        piece.mBytes = {static_cast<unsigned char>(field), 0x5A,
                        static_cast<unsigned char>(field >> 8), 0x40};
    }
    for (const unsigned long minor : kLayouts) {
        SCOPED_TRACE(minor);
        const std::vector<unsigned char> block = VHCPLayoutTool::Rewrite(numbered, minor);
        VHComputerPlayer loaded;
        FSMemoryFile in(0, true, 4096);
        Fill(in, block, block.size());
        ASSERT_EQ(loaded.LoadState(0, minor, in), keseOK);
        EXPECT_EQ(StateOf(loaded), VHCPLayoutTool::Keep(numbered, made, minor));
        if (minor >= 206) {
            EXPECT_EQ(StateOf(loaded, minor), block);
        }
    }
}

// A block cut anywhere, in every layout, fails and leaves the player as constructed; so does a
// count claiming more entries than the bytes that follow.
TEST_F(StateBlock, EveryCutFailsAndLeavesThePlayerAsMade)
{
    std::vector<VHCPLayoutTool::Piece> saved;
    ASSERT_TRUE(VHCPLayoutTool::Split(StateOf(mSaved), Queues(), saved));
    const std::vector<unsigned char> made = StateOf(VHComputerPlayer());
    for (const unsigned long minor : {31UL, 141UL, 231UL}) {
        const std::vector<unsigned char> block = VHCPLayoutTool::Rewrite(saved, minor);
        for (size_t cut = 0; cut < block.size(); ++cut) {
            VHComputerPlayer player;
            FSMemoryFile in(0, true, 4096);
            Fill(in, block, cut);
            ASSERT_NE(player.LoadState(0, minor, in), keseOK) << minor << " " << cut;
            ASSERT_EQ(StateOf(player), made) << minor << " " << cut;
            ASSERT_TRUE(player.mResourceCenters.empty());
        }
    }
    const std::vector<unsigned char> block = StateOf(mSaved);
    for (size_t at = 0; at + 4 <= block.size(); ++at) {
        std::vector<unsigned char> bytes = block;
        const uint32_t count = 0x7FFFFFFFu;
        std::memcpy(bytes.data() + at, &count, sizeof count);
        VHComputerPlayer player;
        FSMemoryFile in(0, true, 4096);
        Fill(in, bytes, bytes.size());
        if (player.LoadState(0, 231, in) != keseOK) {
            ASSERT_EQ(StateOf(player), made) << at;
        }
    }
}

// A file that is not a memory file, whose reads may come back short as a disk file's do, gives
// the block the same way: whole, it loads to its end as from memory; cut anywhere or with a count
// past its end it fails with nothing changed, reading a bounded piece at a time.
TEST_F(StateBlock, AFileThatIsNotInMemoryGivesTheBlockAlike)
{
    std::vector<VHCPLayoutTool::Piece> saved;
    ASSERT_TRUE(VHCPLayoutTool::Split(StateOf(mSaved), Queues(), saved));
    const std::vector<unsigned char> made = StateOf(VHComputerPlayer());
    for (const unsigned long minor : {31UL, 141UL, 231UL}) {
        SCOPED_TRACE(minor);
        std::vector<unsigned char> block = VHCPLayoutTool::Rewrite(saved, minor);
        VHComputerPlayer fromMemory;
        FSMemoryFile memory(0, true, 4096);
        Fill(memory, block, block.size());
        ASSERT_EQ(fromMemory.LoadState(0, minor, memory), keseOK);
        // A byte behind the block stays unread.
        block.push_back(0x5A);
        FSVectorFile file(block);
        VHComputerPlayer loaded;
        ASSERT_EQ(loaded.LoadState(0, minor, file), keseOK);
        EXPECT_EQ(file.mPosition, block.size() - 1);
        EXPECT_EQ(StateOf(loaded), StateOf(fromMemory));
        block.pop_back();
        for (size_t cut = 0; cut < block.size(); ++cut) {
            FSVectorFile cutFile(
                std::vector<unsigned char>(block.begin(), block.begin() + static_cast<long>(cut)));
            VHComputerPlayer player;
            ASSERT_NE(player.LoadState(0, minor, cutFile), keseOK) << cut;
            ASSERT_EQ(StateOf(player), made) << cut;
        }
    }
    const std::vector<unsigned char> block = StateOf(mSaved);
    for (size_t at = 0; at + 4 <= block.size(); ++at) {
        std::vector<unsigned char> bytes = block;
        const uint32_t count = 0x7FFFFFFFu;
        std::memcpy(bytes.data() + at, &count, sizeof count);
        FSVectorFile file(bytes);
        VHComputerPlayer player;
        if (player.LoadState(0, 231, file) != keseOK) {
            ASSERT_EQ(StateOf(player), made) << at;
        }
        ASSERT_LE(file.mLargestRead, 4096u) << at;
    }
}

// A block saved into a memory file is written in the file's buffer at its position, which grows
// as the block needs: the bytes are those a file that is not in memory gets in one write, the
// bytes before the position stay, those behind the block's end are overwritten only as far as
// the block goes, and the position ends behind the block.
TEST_F(StateBlock, AMemoryFileTakesTheBlockAnyOtherFileGetsAtItsPosition)
{
    struct Case
    {
        const char* mName;
        unsigned long mStep;
        bool mDoubling;
        unsigned long mBlocks;
        // Bytes in the file before the block is saved, and where the block goes.
        size_t mHeld;
        size_t mAt;
    };
    const Case kCases[] = {
        {"room for all of it", 0, true, 8192, 0, 0},
        {"grown step by step", 16, false, 1, 0, 0},
        {"grown by doubling", 1, true, 5, 0, 0},
        {"behind what the file holds", 16, false, 3, 40, 40},
        {"over part of what the file holds", 64, false, 2, 100, 30},
        {"inside what the file holds", 0, true, 8192, 4000, 7},
    };
    for (const unsigned long minor : kLayouts) {
        SCOPED_TRACE(minor);
        FSVectorFile other;
        ASSERT_EQ(mSaved.SaveState(0, minor, other), keseOK);
        const std::vector<unsigned char>& block = other.mBytes;
        FSVectorFile otherFields;
        ASSERT_EQ(mSaved.SaveOwnFields(otherFields, 60000, 0, minor), keseOK);
        for (const Case& c : kCases) {
            SCOPED_TRACE(c.mName);
            std::vector<unsigned char> held(c.mHeld);
            for (size_t k = 0; k < held.size(); ++k)
                held[k] = static_cast<unsigned char>(0xA0 + k % 7);
            std::vector<unsigned char> expected = held;
            expected.resize(std::max(held.size(), c.mAt + block.size()));
            std::copy(block.begin(), block.end(), expected.begin() + static_cast<long>(c.mAt));

            FSMemoryFile file(c.mStep, c.mDoubling, c.mBlocks);
            Fill(file, held, held.size());
            ASSERT_EQ(file.SetPosition(static_cast<long>(c.mAt), 0, false), keseOK);
            ASSERT_EQ(mSaved.SaveState(0, minor, file), keseOK);
            EXPECT_EQ(Bytes(file), expected);
            unsigned long position = 0;
            file.GetPosition(position);
            EXPECT_EQ(position, c.mAt + block.size());
            ASSERT_EQ(file.SetPosition(static_cast<long>(c.mAt), 0, false), keseOK);
            VHComputerPlayer loaded;
            ASSERT_EQ(loaded.LoadState(0, minor, file), keseOK);
            file.GetPosition(position);
            EXPECT_EQ(position, c.mAt + block.size());
            EXPECT_EQ(StateOf(loaded, minor), block);

            FSMemoryFile fields(c.mStep, c.mDoubling, c.mBlocks);
            ASSERT_EQ(mSaved.SaveOwnFields(fields, 60000, 0, minor), keseOK);
            EXPECT_EQ(Bytes(fields), otherFields.mBytes);
        }
    }
    // A closed memory file takes no block, as it takes no write.
    FSMemoryFile closed(0, true, 4096);
    ASSERT_EQ(closed.Close(), keseOK);
    EXPECT_EQ(mSaved.SaveState(0, 231, closed), keseNotOpen);
    EXPECT_EQ(closed.GetDataLength(), 0u);
}

// The repair after loading: the due times saved as differences come back as game times, an
// overdue one due at once and an epoch advance overdue at saving drawn again; a build section of
// a minor before 220 has no update time.
TEST_F(StateBlock, TheSavedDueTimesComeBackAsGameTimes)
{
    struct Case
    {
        const char* name;
        unsigned long minor;
        int64_t savedAt;
        int64_t loadedAt;
        uint64_t update;
        int64_t advance;
        uint64_t garrison;
        bool drawnAgain;
    };
    const Case cases[] = {
        {"due", 231, 1000, 50000, 50000 + 4000, 50000 + 89000, 50000 + 6000, false},
        {"overdue", 231, 100000, 50000, 50000, 0, 50000, true},
        {"no update time before 220", 219, 1000, 50000, 50000, 50000 + 89000, 50000 + 6000, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mSimulation.mTime = static_cast<unsigned long>(c.savedAt);
        const std::vector<unsigned char> block = StateOf(mSaved, c.minor);
        for (VHCPResourceCenter* const centre : mSaved.mResourceCenters)
            delete centre;
        mSaved.mResourceCenters.clear();
        VHComputerPlayer loaded;
        FSMemoryFile in(0, true, 4096);
        Fill(in, block, block.size());
        ASSERT_EQ(loaded.LoadState(0, c.minor, in), keseOK);
        mSimulation.mTime = static_cast<unsigned long>(c.loadedAt);
        // Centre 40 names no unit of the player: the repair says so and the expansion time stays
        // the saved difference.
        EXPECT_EQ(loaded.RepairState(0, c.minor), 3);
        const VHCPCivilizationManager& civ = *loaded.GetCivilizationManager();
        EXPECT_EQ(civ.GetBuildManager()->mNextUpdateTime, c.update);
        EXPECT_EQ(civ.mNextGarrisonTime, c.garrison);
        EXPECT_EQ(civ.mScheduleAdvance, c.drawnAgain);
        EXPECT_EQ(civ.mAdvancing, !c.drawnAgain);
        if (!c.drawnAgain) {
            EXPECT_EQ(civ.mNextEpochAdvanceTime, c.advance);
        }
        EXPECT_EQ(loaded.mNextAttackTime,
                  std::max<int64_t>(c.loadedAt, c.loadedAt + 181000 - c.savedAt));
        EXPECT_EQ(loaded.mNextExpansionTime, 95000 - c.savedAt);
        EXPECT_TRUE(loaded.mRegroupRequested);
        SetUp();
    }
}

// The exploration manager's block: its explorers (the low 32 bits of each id), one more value in
// blocks of minor 32 and older, read and let go, its switches and its requests.
TEST_F(StateBlock, TheExplorationBlockOfMinor32HoldsOneMoreValue)
{
    for (const unsigned long minor : {32UL, 33UL}) {
        FSMemoryFile out(0, true, 64);
        ASSERT_EQ(mSaved.GetExplorationManager()->Save(0, minor, out), keseOK);
        std::vector<unsigned char> bytes = Bytes(out);
        const std::vector<unsigned char> list = {2, 0, 0, 0, 41, 0, 0, 0, 0x42, 0, 0, 0};
        ASSERT_EQ(bytes.size(), list.size() + (minor == 32 ? 4u : 0u) + 2 + 4);
        EXPECT_TRUE(std::equal(list.begin(), list.end(), bytes.begin()));
        bytes.push_back(9);
        VHCPExplorationManager loaded(nullptr);
        FSMemoryFile in(0, true, 64);
        Fill(in, bytes, bytes.size());
        ASSERT_EQ(loaded.Load(0, minor, in), keseOK);
        EXPECT_TRUE(loaded.mEnabled);
        EXPECT_TRUE(loaded.mReserved);
        EXPECT_EQ(loaded.mExplorers, (std::vector<uint64_t>{41, 0x42}));
        unsigned long position = 0;
        in.GetPosition(position);
        EXPECT_EQ(position, bytes.size() - 1);
    }
}

// A damaged exploration block fails with its first fault and changes nothing: a count larger
// than the bytes left is damaged data, a block cut short is too.
TEST_F(StateBlock, ADamagedExplorationBlockFailsAndChangesNothing)
{
    FSMemoryFile out(0, true, 64);
    ASSERT_EQ(mSaved.GetExplorationManager()->Save(0, 231, out), keseOK);
    const std::vector<unsigned char> good = Bytes(out);
    std::vector<unsigned char> hugeList = good;
    hugeList[0] = 0xFF;
    std::vector<unsigned char> hugeRequests = good;
    hugeRequests[good.size() - 4] = 0x30;
    const std::vector<unsigned char> cut(good.begin(), good.end() - 1);
    for (const std::vector<unsigned char>* bytes :
         std::vector<const std::vector<unsigned char>*>{&hugeList, &hugeRequests, &cut}) {
        VHCPExplorationManager loaded(nullptr);
        FSMemoryFile in(0, true, 64);
        Fill(in, *bytes, bytes->size());
        EXPECT_NE(loaded.Load(0, 231, in), keseOK);
        EXPECT_TRUE(loaded.mExplorers.empty());
        EXPECT_FALSE(loaded.mEnabled);
    }
}

// The block of earlier builds, with no mark (its running state behind the record, its own fields
// behind the players), loads as before.
TEST_F(StateBlock, AnInterimBlockWithoutTheMarkStillLoads)
{
    mSaved.mInitialized = true;
    mSaved.mPopulationLimit = 120;
    for (VHCPResourceCenter* const centre : mSaved.mResourceCenters)
        delete centre;
    mSaved.mResourceCenters.clear();
    delete mSaved.mTechTree;
    mSaved.mTechTree = nullptr;
    FSMemoryFile block(0, true, 4096);
    ASSERT_EQ(mSaved.VHPlayer::Save(0, 231, block), keseOK);
    ASSERT_EQ(mSaved.SaveRunningState(block), keseOK);
    FSMemoryFile behind(0, true, 4096);
    ASSERT_EQ(mSaved.SaveOwnFields(behind, 0), keseOK);
    block.SetPosition(0, 0, false);
    behind.SetPosition(0, 0, false);
    VHComputerPlayer loaded;
    delete loaded.mTechTree;
    loaded.mTechTree = nullptr;
    ASSERT_EQ(loaded.Load(0, 231, block), keseOK);
    ASSERT_EQ(loaded.LoadTrailingBlock(0, 231, behind), keseOK);
    ASSERT_EQ(loaded.RepairPointers(0, 231), keseOK);
    EXPECT_TRUE(loaded.mInitialized);
    EXPECT_EQ(loaded.mPopulationLimit, 120);
    EXPECT_EQ(loaded.mNextAttackTime, 181000);
    EXPECT_EQ(loaded.mTuning.mGuardPercentage85, 0.375f);
    EXPECT_EQ(loaded.GetCivilizationManager()->GetBuildManager()->mRequests[1].size(), 2u);
    EXPECT_EQ(loaded.GetCivilizationManager()->mNextGarrisonTime, 7000u);
}

// Blocks behind the earlier marks, written by earlier builds, end before the defence
// commander's clocks ("CPSC") or before the gatherer lists too ("CPSB"); a block behind "CPSD"
// differs only in its subgroup members' record, of which this player has none. Each loads to its end and
// leaves what it lacks as made (the lists to the restore). Behind a later mark the same bytes are
// cut short.
TEST_F(StateBlock, ABlockBehindAnEarlierMarkEndsWithoutWhatLaterBuildsAdded)
{
    delete mSaved.mTechTree;
    mSaved.mTechTree = nullptr;
    FSMemoryFile whole(0, true, 4096);
    ASSERT_EQ(mSaved.Save(0, 231, whole), keseOK);
    FSMemoryFile record(0, true, 4096);
    ASSERT_EQ(mSaved.VHPlayer::Save(0, 231, record), keseOK);
    const size_t mark = record.GetDataLength();
    const size_t lists =
        mSaved.GetCivilizationManager()->GetResourceManager()->GatherersSavedBytes();
    const size_t clocks = VHCPDefenseCommander::kClockBytes;
    const struct
    {
        uint32_t mark;
        size_t cut;
        bool gatherers;
    } cases[] = {{VHComputerPlayer::kFirstStateMark, lists + clocks, false},
                 {VHComputerPlayer::kGatherersStateMark, clocks, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mark);
        std::vector<unsigned char> old = Bytes(whole);
        ASSERT_GT(old.size(), mark + 4 + c.cut);
        old.resize(old.size() - c.cut);
        for (const uint32_t value :
             {VHComputerPlayer::kFirstStateMark, VHComputerPlayer::kGatherersStateMark,
              VHComputerPlayer::kDefenseStateMark, VHComputerPlayer::kStateMark}) {
            std::memcpy(old.data() + mark, &value, sizeof value);
            VHComputerPlayer loaded;
            delete loaded.mTechTree;
            loaded.mTechTree = nullptr;
            FSMemoryFile in(0, true, 4096);
            Fill(in, old, old.size());
            const ESResult result = loaded.Load(0, 231, in);
            if (value != c.mark) {
                // A later mark reads past the end; an earlier one leaves bytes unread.
                unsigned long position = 0;
                in.GetPosition(position);
                EXPECT_TRUE(result != keseOK || position < old.size()) << value;
                continue;
            }
            ASSERT_EQ(result, keseOK);
            unsigned long position = 0;
            in.GetPosition(position);
            EXPECT_EQ(position, old.size());
            const VHCPResourceManager& resources =
                *loaded.GetCivilizationManager()->GetResourceManager();
            EXPECT_EQ(resources.mGatherersLoaded, c.gatherers);
            EXPECT_EQ(resources.mNeeded[5], 70);
            const VHCPDefenseCommander& defense = *loaded.GetCombatManager()->GetDefenseCommander();
            EXPECT_EQ(defense.mNextRaidTime, 0u);
            EXPECT_EQ(defense.mBuildUps, 0);
        }
    }
}

// On a map: the resource centres and the garrison come back from their ids as the same units,
// and the repaired player saves the same block again.
TEST(StateBlockOnAMap, CentresAndTheGarrisonComeBackFromTheirIds)
{
    VHCPTest::Behaviors rows;
    VHCPEconomyTest::ExtraClasses classes;
    PathWorld world(VHAIPathTest::Land(24, 24));
    VHComputerPlayer* const player = VHCPEconomyTest::AddComputerPlayer(world);
    for (const long type : {43L, 300L}) {
        if (gUnitClassTable[type] == nullptr)
            classes.Building(type, 2);
    }
    // The favourites name classes of the table, so the repair keeps them.
    for (const long type : {20L, 72L, 242L}) {
        if (gUnitClassTable[type] == nullptr)
            classes.Unit(type, 5, true, false);
    }
    VHComplexUnit* const mine = world.Place(300, 0, 4, 4);
    VHComplexUnit* const settlement = world.PlaceFor(player, 43, 8, 8);
    VHCPResourceCenter* const centre = new VHCPResourceCenter(player, mine);
    centre->SetUnit(settlement);
    centre->SetActive(true, 0);
    player->mResourceCenters.push_back(centre);
    VHCPCivilizationManager& civ = *player->GetCivilizationManager();
    settlement->Reference();
    civ.mGarrison = settlement;
    const std::vector<unsigned char> first = StateOf(*player);

    for (VHCPResourceCenter* const c : player->mResourceCenters)
        delete c;
    player->mResourceCenters.clear();
    civ.mGarrison->Release();
    civ.mGarrison = nullptr;
    FSMemoryFile in(0, true, 4096);
    Fill(in, first, first.size());
    ASSERT_EQ(player->LoadState(0, 231, in), keseOK);
    ASSERT_EQ(player->RepairState(0, 231), keseOK);
    ASSERT_EQ(player->mResourceCenters.size(), 1u);
    const VHCPResourceCenter& back = *player->mResourceCenters[0];
    ASSERT_EQ(back.GetUnits().size(), 1u);
    EXPECT_EQ(back.GetUnits()[0], mine);
    EXPECT_EQ(back.GetDropSite(), settlement);
    EXPECT_TRUE(back.IsActive());
    EXPECT_EQ(civ.mGarrison, settlement);
    EXPECT_EQ(StateOf(*player), first);
}

// The resource manager's gatherer lists come back in their saved order, which the assignment
// walks, over what the unit manager's restore makes of them; a unit gone since is passed over. A
// block behind the first mark, which ends without the lists, still loads to its end.
TEST(StateBlockOnAMap, TheGathererListsComeBackInTheirSavedOrder)
{
    VHCPTest::Behaviors rows;
    VHCPEconomyTest::ExtraClasses classes;
    PathWorld world(VHAIPathTest::Land(24, 24));
    VHComputerPlayer* const player = VHCPEconomyTest::AddComputerPlayer(world);
    for (const long type : {20L, 72L, 242L, 300L}) {
        if (gUnitClassTable[type] == nullptr)
            classes.Unit(type, 5, true, false);
    }
    if (gUnitClassTable[kVHCPFirstCitizenClass] == nullptr)
        classes.Citizen(kVHCPFirstCitizenClass);
    VHComplexUnit* const mine = world.Place(300, 0, 4, 4);
    mine->mResourceType = 5;
    mine->mResourceAmount = 100;
    VHComplexUnit* citizens[4] = {};
    for (long k = 0; k < 4; ++k) {
        citizens[k] = world.PlaceFor(player, kVHCPFirstCitizenClass, 8 + k, 8);
        citizens[k]->SetGoal(new VHUGGather(mine, nullptr, false), false, 0);
    }
    VHCPResourceManager& resources = *player->GetCivilizationManager()->GetResourceManager();
    for (const long k : {2L, 0L, 1L})
        resources.AddGatherer(citizens[k], 5);
    resources.AddGatherer(citizens[3], 0);
    const std::vector<unsigned char> block = StateOf(*player);
    const size_t listBytes = resources.GatherersSavedBytes();
    ASSERT_GT(block.size(), listBytes);

    const auto load = [&](size_t length, int form) {
        for (VHComplexUnit* const citizen : citizens)
            resources.RemoveGatherer(citizen);
        FSMemoryFile in(0, true, 4096);
        Fill(in, block, length);
        ASSERT_EQ(player->LoadState(0, 231, in, form), keseOK);
        unsigned long position = 0;
        in.GetPosition(position);
        EXPECT_EQ(position, length);
        ASSERT_EQ(player->RepairState(0, 231), keseOK);
    };
    // Without the lists the unit manager's restore sorts every citizen again: the working ones
    // stand in no list.
    load(block.size() - listBytes - VHCPDefenseCommander::kClockBytes, VHComputerPlayer::kTailNone);
    for (const std::deque<VHComplexUnit*>& list : resources.mGatherers)
        EXPECT_TRUE(list.empty());
    // Citizen 0 leaves the game before the current block is loaded.
    citizens[0]->mQueuedForDelete = true;
    load(block.size(), VHComputerPlayer::kTailWithDefense);
    EXPECT_EQ(resources.mGatherers[5], (std::deque<VHComplexUnit*>{citizens[2], citizens[1]}));
    EXPECT_EQ(resources.mGatherers[0], std::deque<VHComplexUnit*>{citizens[3]});
    EXPECT_EQ(StateOf(*player).size(), block.size() - 4);
    citizens[0]->mQueuedForDelete = false;
}

} // namespace
