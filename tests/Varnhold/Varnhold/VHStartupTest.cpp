// The program's start-up on the synthetic data root, in this process: the shut-down functions
// take their places in the fixed order, the engine threads start in theirs with their priorities,
// the shut-down runs newest first and saves the preferences, VHClearGame empties world and game
// state, and a run that ends before the loop still stops the threads and ends the log.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ESErrorLog.h"
#include "FSFileSpec.h"
#include "FSPath.h"
#include "FSPersistentList.h"
#include "GERasterizer.h"
#include "GEStartup.h"
#include "GETargaFile.h"
#include "ISStartup.h"
#include "NENetworkEngine.h"
#include "PIMModule.h"
#include "PlatConfigStore.h"
#include "RTSMousePointer.h"
#include "SEStartup.h"
#include "TMTime.h"
#include "TSScheduler.h"
#include "TSThread.h"
#include "UIStartup.h"
#include "UResourceFile.h"
#include "UShutdown.h"
#include "VHDataPreLoading.h"
#include "VHDataPreLoadingHost.h"
#include "VHDbTableHost.h"
#include "VHDbDataRoot.h"
#include "VHGameState.h"
#include "VHGraphics.h"
#include "VHMusicManager.h"
#include "VHPhysics.h"
#include "VHPlayer.h"
#include "VHPreferences.h"
#include "VHStartup.h"
#include "VHUnitClass.h"
#include "VHUnitClassTable.h"
#include "VHUserInterface.h"
#include "VHWorld.h"
#include "VHStartupTestSupport.h"
#include "VHWorldTestSupport.h"

namespace {

using namespace VHWorldTest;
using VHStartupTestSupport::ThreadSeen;
using VHStartupTestSupport::VHStartupTest;

TEST_F(VHStartupTest, ShutDownFunctionsAreRegisteredInTheStartUpOrder)
{
    StartUp();
    const std::vector<UShutdownFunction> expected = {ESShutdown,
                                                     VHReleaseInstanceMutex,
                                                     PIMShutdown,
                                                     TSShutdown,
                                                     TMShutdown,
                                                     GEShutdown,
                                                     VHGraphicsShutdown,
                                                     ISShutdown,
                                                     SEShutdown,
                                                     VHDeleteSoundManager,
                                                     NEShutdown,
                                                     VHEmptyShutdown,
                                                     UIShutdown,
                                                     VHDeleteDatabase,
                                                     VHDeleteGameObjects,
                                                     VHShutdownThreads,
                                                     FSPersistentList::Shutdown};
    EXPECT_EQ(UGetShutdownFunctions(), expected);
}

TEST_F(VHStartupTest, EngineThreadsStartInOrderWithTheSimulationAtPriority15)
{
    StartUp();
    const std::vector<ThreadSeen> expected = {{VHMusicManager::sThreadName.GetText(), 0},
                                              {"MousePtr", 0},
                                              {"Graphics", 0},
                                              {"DataPreLd", 0},
                                              {"Physics", kVHPhysicsThreadPriority}};
    EXPECT_EQ(EngineThreads(), expected);
    EXPECT_NE(gUserInterface, nullptr);
    ASSERT_NE(gPhysics, nullptr);
    EXPECT_NE(VHGetGameTimer(), nullptr);
}

// Newest first: the threads end before the database goes, and the preferences are written by
// the function registered second, so only the error system follows it.
TEST_F(VHStartupTest, ShutDownStopsTheThreadsAndSavesThePreferencesLastButOne)
{
    StartUp();
    gGamePreferences.mSettings.mSkipIntroMovies = 1;
    mShutDown = true;
    UShutdown(true, false);
    EXPECT_TRUE(UGetShutdownFunctions().empty());
    EXPECT_TRUE(EngineThreads().empty());
    EXPECT_EQ(gPhysics, nullptr);
    EXPECT_EQ(gGraphics, nullptr);
    EXPECT_EQ(gMousePointer, nullptr);
    EXPECT_EQ(gDataPreLoading, nullptr);
    EXPECT_EQ(gMusicManager, nullptr);
    EXPECT_EQ(gUserInterface, nullptr);
    EXPECT_EQ(gResource, nullptr);
    EXPECT_NE(ConfigText().find("Skip Intro Movies = 1"), std::string::npos) << ConfigText();
}

// The loop's quit message ends Run with 0 after the pass that takes it.
TEST_F(VHStartupTest, TheLoopEndsOnItsQuitMessage)
{
    StartUp();
    gUserInterface->PostQuit();
    EXPECT_EQ(gUserInterface->Run(UString("-x")), 0);
    EXPECT_STREQ(gUserInterface->GetCommandLine().GetText(), "-x");
}

TEST_F(VHStartupTest, ClearGameLeavesWorldAndGameStateEmptyWithTheThreadsRunning)
{
    StartUp();
    gGameState.mPlayers.push_back(new GamePlayer("Staged", 1, true));
    ASSERT_NE(gWorld->GetPlayer(1), nullptr);
    VHClearGame();
    for (long slot = 0; slot < 3; ++slot)
        EXPECT_EQ(gWorld->GetPlayer(slot), nullptr) << slot;
    EXPECT_TRUE(gGameState.mPlayers.empty());
    EXPECT_EQ(EngineThreads().size(), 5u);
    EXPECT_TRUE(gGraphics->IsPaused());
    EXPECT_EQ(gGraphics->GetSceneReleases(), 1u);
    EXPECT_FALSE(gPhysics->IsRunning());
}

// A run that ends before the loop runs no shut-down function, but it stops every engine thread
// and ends the verification log before the process exits.
TEST_F(VHStartupTest, EndingBeforeTheLoopStopsTheThreadsAndEndsTheLog)
{
    StartUp();
    const size_t registered = UGetShutdownFunctions().size();
    VHEndBeforeLoop();
    EXPECT_TRUE(EngineThreads().empty());
    EXPECT_EQ(gPhysics, nullptr);
    EXPECT_EQ(ESEndRecording(), keseAlready);
    EXPECT_EQ(UGetShutdownFunctions().size(), registered);
}

// The hosts the start-up installs answer from the game: the tables read the difficulty of the
// running game and keep the world table's game speed (row 42) in the game state, and the data
// pre-loading thread finds the unit classes whose media a player asks for.
TEST_F(VHStartupTest, TheTableAndPreLoadingHostsAnswerFromTheGame)
{
    StartUp();
    EXPECT_FLOAT_EQ(gGameState.mGameSpeed, 1.5f);
    for (const long level : {2L, 1L, 0L}) {
        gWorld->mGameOptions.mDifficultyLevel = level;
        EXPECT_EQ(VHDbTables().GetDifficultyLevel(), level);
    }

    VHDataPreLoadingHost& host = VHDataPreLoadingGetHost();
    ASSERT_GT(gUnitClassTableSize, 0u);
    EXPECT_EQ(host.GetUnitClassCount(), gUnitClassTableSize);
    unsigned long found = 0;
    for (unsigned long type = 0; type < gUnitClassTableSize; ++type) {
        VHUnitClass* const unitClass = gUnitClassTable[type];
        EXPECT_EQ(host.GetUnitClass(type), unitClass) << type;
        if (unitClass == nullptr)
            continue;
        EXPECT_EQ(host.GetUnitClassType(unitClass), static_cast<long>(type));
        ++found;
    }
    EXPECT_GT(found, 0u);
    EXPECT_EQ(host.GetUnitClass(gUnitClassTableSize), nullptr);
    EXPECT_EQ(host.GetPlayer(1), gWorld->GetPlayer(1));
    EXPECT_EQ(host.GetPlayer(16), nullptr);
}

} // namespace
