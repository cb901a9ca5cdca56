#include <gtest/gtest.h>

#include <vector>

#include "FSMemoryFile.h"
#include "VHArtificialIntelligence.h"
#include "VHCPAttackCommander.h"
#include "VHCPCivilizationManager.h"
#include "VHCPCombatManager.h"
#include "VHCPEconomyTestSupport.h"
#include "VHCPResourceManager.h"
#include "VHCPTestSupport.h"
#include "VHCPUnitManager.h"
#include "VHComputerPlayer.h"
#include "VHTechTree.h"

namespace {

constexpr unsigned long kMajor = 0;
constexpr unsigned long kMinor = 231;

std::vector<unsigned char> Bytes(FSMemoryFile& file)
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

// A computer player without a tech tree, as the saved record allows.
void DropTree(VHComputerPlayer& player)
{
    delete player.mTechTree;
    player.mTechTree = nullptr;
}

// The block from the player section and the running state behind the players, loaded and
// repaired as a loaded game does.
void LoadWhole(VHComputerPlayer& loaded, FSMemoryFile& file, FSMemoryFile& behind)
{
    file.SetPosition(0, 0, false);
    behind.SetPosition(0, 0, false);
    ASSERT_EQ(loaded.Load(kMajor, kMinor, file), keseOK);
    ASSERT_EQ(loaded.LoadTrailingBlock(kMajor, kMinor, behind), keseOK);
    ASSERT_EQ(loaded.RepairPointers(kMajor, kMinor), keseOK);
}

TEST(VHComputerPlayerSave, TheTurnStateRoundTripsByteForByte)
{
    VHCPTest::Behaviors rows;
    VHCPTest::World world("");
    // The constructed favourites name classes of the table, so the repair keeps them; the
    // requests too, or loading drops them.
    VHUnitTest::FixtureClasses fixture{true};
    VHCPEconomyTest::ExtraClasses classes;
    for (const long type : {6L, 20L, 72L, 140L, 242L}) {
        if (gUnitClassTable[type] == nullptr)
            classes.Unit(type, 5, true, false);
    }
    VHComputerPlayer saved(UWideString("cp"), 2);
    DropTree(saved);
    saved.mInitialized = true;
    saved.mManagerTimeSet = true;
    saved.mNextAttackTime = 181000;
    saved.mNextManagerUpdateTime = 3500;
    saved.mPopulationLimit = 120;
    saved.mDifficulty = 2;
    saved.GetCivilizationManager()->mNextEpochAdvanceTime = 90000;
    VHCPUnitManager& units = *saved.GetCivilizationManager()->GetUnitManager();
    units.mProductionEnabled = true;
    VHCPTest::PutOrders(units, {{6, 2, 0, 0}, {140, 1, 4, 2}});
    saved.GetCivilizationManager()->GetResourceManager()->Earn(5, 70);
    gArtificialIntelligence.mNextUpdateTime = 4050;
    gArtificialIntelligence.mNextIndex = 0;

    // The block in the player section, and the running state kept behind the players.
    FSMemoryFile file(0, true, 4096);
    ASSERT_EQ(saved.Save(kMajor, kMinor, file), keseOK);
    const std::vector<unsigned char> first = Bytes(file);
    FSMemoryFile behind(0, true, 4096);
    ASSERT_EQ(saved.SaveTrailingBlock(kMajor, kMinor, behind), keseOK);
    const std::vector<unsigned char> firstBehind = Bytes(behind);
    // Saving changes nothing of the game every machine plays: the file's block says the manager
    // time is not set and the counts were checked, the running player keeps its own.
    EXPECT_TRUE(saved.mManagerTimeSet);
    EXPECT_FALSE(saved.GetCivilizationManager()->mCountsChecked);

    VHComputerPlayer loaded;
    DropTree(loaded);
    ASSERT_NO_FATAL_FAILURE(LoadWhole(loaded, file, behind));
    EXPECT_TRUE(loaded.mInitialized);
    EXPECT_TRUE(loaded.mManagerTimeSet);
    EXPECT_EQ(loaded.mPopulationLimit, 120);
    EXPECT_EQ(loaded.mNextAttackTime, 181000);
    EXPECT_EQ(loaded.mDifficulty, 2);
    EXPECT_EQ(loaded.GetCivilizationManager()->GetUnitManager()->GetRequested(6), 2);
    EXPECT_EQ(loaded.GetCivilizationManager()->GetResourceManager()->GetNeeded(5), 70);

    FSMemoryFile again(0, true, 4096);
    ASSERT_EQ(loaded.Save(kMajor, kMinor, again), keseOK);
    EXPECT_EQ(Bytes(again), first);
    FSMemoryFile againBehind(0, true, 4096);
    ASSERT_EQ(loaded.SaveTrailingBlock(kMajor, kMinor, againBehind), keseOK);
    EXPECT_EQ(Bytes(againBehind), firstBehind);

    // The driver takes the saved rotation back at its next collection.
    gArtificialIntelligence.mNextUpdateTime = 0;
    gArtificialIntelligence.CollectComputerPlayers();
    EXPECT_EQ(gArtificialIntelligence.mNextUpdateTime, 4050u);
    gArtificialIntelligence.CollectComputerPlayers();
    EXPECT_EQ(gArtificialIntelligence.mNextUpdateTime, 0u);
}

// The resource manager's clocks in the running state kept behind the players are saved as
// differences from the game time: the loaded game, which goes on from the saved time, has them
// due when the saving game had them (they once stayed differences, and the first update after a
// load assigned the gatherers at once).
TEST(VHComputerPlayerSave, TheRunningStateGivesTheResourceClocksBackAsGameTimes)
{
    VHCPTest::Behaviors rows;
    VHCPTest::World world("");
    VHCPTest::ScriptedSimulation simulation;
    simulation.mTime = 30000;
    VHComputerPlayer saved(UWideString("cp"), 2);
    DropTree(saved);
    VHCPResourceManager& gathering = *saved.GetCivilizationManager()->GetResourceManager();
    gathering.mStarted = true;
    gathering.mSpareTime = 50000;
    gathering.mNextWantedTime = 32000;
    gathering.mNextAssignTime = 40050;
    gathering.mNextRequeueTime = 29000;
    FSMemoryFile file(0, true, 4096);
    ASSERT_EQ(saved.Save(kMajor, kMinor, file), keseOK);
    FSMemoryFile behind(0, true, 4096);
    ASSERT_EQ(saved.SaveTrailingBlock(kMajor, kMinor, behind), keseOK);

    VHComputerPlayer loaded;
    DropTree(loaded);
    ASSERT_NO_FATAL_FAILURE(LoadWhole(loaded, file, behind));
    const VHCPResourceManager& clocks = *loaded.GetCivilizationManager()->GetResourceManager();
    EXPECT_EQ(clocks.mSpareTime, 50000u);
    EXPECT_EQ(clocks.mNextWantedTime, 32000u);
    EXPECT_EQ(clocks.mNextAssignTime, 40050u);
    // One overdue at saving is due at once.
    EXPECT_EQ(clocks.mNextRequeueTime, 30000u);
}

// A running state whose attack groups' part cannot be read puts back the state it found, to the
// byte: a clock overdue then stays overdue (it was once made due now, so a failed load changed it).
TEST(VHComputerPlayerSave, ARunningStateWhoseAttackPartFailsLeavesAnOverdueClockAsItWas)
{
    VHCPTest::Behaviors rows;
    VHCPTest::World world("");
    VHCPTest::ScriptedSimulation simulation;
    simulation.mTime = 30000;
    VHComputerPlayer player(UWideString("cp"), 2);
    DropTree(player);
    VHCPResourceManager& gathering = *player.GetCivilizationManager()->GetResourceManager();
    gathering.mSpareTime = 50000;
    gathering.mNextRequeueTime = 29000;
    FSMemoryFile before(0, true, 4096);
    ASSERT_EQ(player.SaveRunningState(before), keseOK);

    VHComputerPlayer other(UWideString("other"), 2);
    DropTree(other);
    FSMemoryFile otherState(0, true, 4096);
    ASSERT_EQ(other.SaveRunningState(otherState), keseOK);
    FSMemoryFile attackPart(0, true, 4096);
    ASSERT_EQ(other.GetCombatManager()->GetAttackCommander()->SaveRunning(attackPart), keseOK);
    // The attack groups' part names one group where the player has none.
    std::vector<unsigned char> bytes = Bytes(otherState);
    ASSERT_GE(bytes.size(), Bytes(attackPart).size() + 4);
    bytes[bytes.size() - Bytes(attackPart).size()] = 1;
    FSMemoryFile damaged(0, true, 4096);
    unsigned long written = 0;
    damaged.Write(bytes.data(), static_cast<unsigned long>(bytes.size()), written);
    damaged.SetPosition(0, 0, false);
    EXPECT_NE(player.LoadRunningState(damaged, nullptr, 0), keseOK);
    FSMemoryFile after(0, true, 4096);
    ASSERT_EQ(player.SaveRunningState(after), keseOK);
    EXPECT_EQ(Bytes(after), Bytes(before));
    EXPECT_EQ(gathering.mNextRequeueTime, 29000u);
}

TEST(VHComputerPlayerSave, ACutBlockIsRefusedAndLeavesTheTurnState)
{
    VHCPTest::Behaviors rows;
    VHCPTest::World world("");
    VHComputerPlayer saved(UWideString("cp"), 2);
    DropTree(saved);
    saved.mInitialized = true;
    saved.mNextAttackTime = 181000;
    FSMemoryFile file(0, true, 4096);
    ASSERT_EQ(saved.Save(kMajor, kMinor, file), keseOK);
    std::vector<unsigned char> bytes = Bytes(file);
    bytes.resize(bytes.size() - 3);
    FSMemoryFile cut(0, true, 4096);
    unsigned long written = 0;
    cut.Write(bytes.data(), static_cast<unsigned long>(bytes.size()), written);
    cut.SetPosition(0, 0, false);
    VHComputerPlayer loaded;
    DropTree(loaded);
    EXPECT_NE(loaded.Load(kMajor, kMinor, cut), keseOK);
    EXPECT_FALSE(loaded.mInitialized);
    EXPECT_EQ(loaded.mNextAttackTime, 0);
}

} // namespace
