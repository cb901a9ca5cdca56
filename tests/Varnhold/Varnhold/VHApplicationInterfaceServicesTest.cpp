// The game transitions of the interface loop with the application's services installed: the
// communications object each leaves behind (a readied local server, a new client, or the one
// there was), the game options a loaded saved game or scenario writes, and the game screen flag.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "../../Low-Level Engine/File System/FSTestFolder.h"
#include "FSFileSpec.h"
#include "NESynchronousCommunications.h"
#include "VHAmbientSoundManager.h"
#include "VHApplicationGameLayer.h"
#include "VHApplicationInterfaceServices.h"
#include "VHClient.h"
#include "VHGameOptions.h"
#include "VHGameState.h"
#include "VHHeadlessScreens.h"
#include "VHLockHolds.h"
#include "VHPersistentTestSupport.h"
#include "VHPhysics.h"
#include "VHSaveLoad.h"
#include "VHServer.h"
#include "VHSessionTestSupport.h"
#include "VHStartupGraphics.h"
#include "VHUIThreadMessage.h"
#include "VHUserInterface.h"
#include "VHUserInterfaceState.h"
#include "VHWorldTestSupport.h"

namespace {

enum class Left
{
    kPreparedServer,
    kNewClient,
    kSameObject,
};

struct TransitionCase
{
    const char* mName;
    unsigned long mMessage;
    uintptr_t mFirst;
    // The communications object before: a client (with the host lost after its load), a
    // server, or none.
    bool mStartAsClient;
    bool mHostLost;
    bool mStartWithNone;
    Left mLeft;
    bool mGameScreenActive;
    // A client that lost its host is booted: one action queued.
    size_t mActions;
};

class VHApplicationInterfaceServicesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(VHSessionTest::StartEngine());
        mSavedOptions = *gGameOptions;
        VHInstallApplicationInterfaceServices();
        mUI = new VHUserInterface();
        gUserInterface = mUI;
    }
    void TearDown() override
    {
        gUserInterface = nullptr;
        delete mUI;
        VHRemoveApplicationInterfaceServices();
        NESynchronousCommunications* const old = gCommunications;
        gCommunications = nullptr;
        delete old;
        gGameState.Clear();
        gGameScreenActive.store(false);
        *gGameOptions = mSavedOptions;
    }

    void LoadSavedGame(const FSFileSpec& file)
    {
        // The small game's simulation has no thread that could answer a pause.
        VHPhysics* const physics = gPhysics;
        gPhysics = nullptr;
        mUI->HandleMessage(kVHUIMLoadSavedGame, reinterpret_cast<uintptr_t>(new FSFileSpec(file)),
                           0);
        gPhysics = physics;
    }

    static void ExpectPreparedServer()
    {
        auto* const server = dynamic_cast<VHServer*>(gCommunications);
        ASSERT_NE(server, nullptr);
        EXPECT_EQ(server->mLoadingPhase, 1);
        EXPECT_EQ(server->mStartLoadingResponses, 0);
        EXPECT_EQ(server->mGameState.load(), 2);
        EXPECT_EQ(server->mNumberOfMachines, 1);
        EXPECT_EQ(server->mMultiplayer, 0);
    }

    FSTestFolder mFolder;
    VHGameOptions mSavedOptions;
    VHUserInterface* mUI = nullptr;
};

// Saved games and scenarios of a small game, saved as the game saves them.
class VHApplicationLoadTest : public VHApplicationInterfaceServicesTest
{
protected:
    VHApplicationLoadTest() : mVolume(gStartupVolume), mDirectory(gStartupDirectory)
    {
        mFolder.MakeFolder("data/Saved Games");
        FSInitialize(mFolder.GameFolder());
    }
    ~VHApplicationLoadTest() override
    {
        gStartupVolume = mVolume;
        gStartupDirectory = mDirectory;
    }

    FSFileSpec Save(const char* name)
    {
        FSFileSpec file;
        EXPECT_EQ(OpenSaveFile(file, false, UString(name), UString(gSavedGamesFolder)), keseOK);
        EXPECT_EQ(SaveGameToFile(file, 55), keseOK);
        return file;
    }

    UString mVolume;
    UString mDirectory;
    VHPersistentTest::TestGame mGame;
};

TEST_F(VHApplicationInterfaceServicesTest, EachTransitionLeavesItsCommunicationsObject)
{
    const TransitionCase cases[] = {
        // The load is the data pre-loading thread's; the host staged it already.
        {"start loading", kVHUIMStartLoading, 0, false, false, false, Left::kSameObject, true, 0},
        {"restart from a client", kVHUIMRestartGame, 0, true, false, false, Left::kPreparedServer,
         true, 0},
        {"restart without one", kVHUIMRestartGame, 0, false, false, true, Left::kPreparedServer,
         true, 0},
        {"cancel, host lost", kVHUIMCancelGame, 0, true, true, false, Left::kNewClient, false, 1},
        {"cancel, game cancelled", kVHUIMCancelGame, 0, true, false, false, Left::kNewClient, false,
         0},
        {"cancel without one", kVHUIMCancelGame, 0, false, false, true, Left::kSameObject, false,
         0},
        {"a client's load failed", kVHUIMLoadGameFailed, 1, true, false, false, Left::kNewClient,
         true, 1},
        {"the host's load failed", kVHUIMLoadGameFailed, 0, false, false, false, Left::kSameObject,
         true, 0},
        {"editor closed on a server", kVHUIMLeaveScenarioEditor, 0, false, false, false,
         Left::kNewClient, false, 0},
        {"editor closed without one", kVHUIMLeaveScenarioEditor, 0, false, false, true,
         Left::kSameObject, false, 0},
    };
    for (const TransitionCase& test : cases) {
        SCOPED_TRACE(test.mName);
        NESynchronousCommunications* before = nullptr;
        if (test.mStartAsClient) {
            VHClient* const client = VHStartClient();
            client->mHostLostAfterLoad = test.mHostLost;
            before = client;
        } else if (!test.mStartWithNone) {
            before = VHStartLocalServer();
        } else {
            NESynchronousCommunications* const old = gCommunications;
            gCommunications = nullptr;
            delete old;
        }
        // A start or a restart begins on the main screens; the others in a running game.
        gGameScreenActive.store(test.mMessage != kVHUIMRestartGame &&
                                test.mMessage != kVHUIMStartLoading);
        mUI->HandleMessage(test.mMessage, test.mFirst, 0);
        switch (test.mLeft) {
        case Left::kPreparedServer: ExpectPreparedServer(); break;
        case Left::kNewClient: {
            auto* const client = dynamic_cast<VHClient*>(gCommunications);
            ASSERT_NE(client, nullptr);
            EXPECT_FALSE(client->mHostLostAfterLoad);
            break;
        }
        case Left::kSameObject: EXPECT_EQ(gCommunications, before); break;
        }
        EXPECT_EQ(gGameScreenActive.load(), test.mGameScreenActive);
        EXPECT_EQ(mUI->GetActionCount(), test.mActions);
        mUI->ClearActionQueues();
    }
}

TEST_F(VHApplicationLoadTest, ALoadedFileStartsALocalGameOfItsKind)
{
    struct
    {
        const char* mName;
        uint64_t mGameType;
    } const cases[] = {
        {"autumn.sav", kVHGameSavedGame},
        {"Island.SCN", kVHGameScenario},
        // The extension inside the name does not make a scenario.
        {"old.scn.sav", kVHGameSavedGame},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.mName);
        VHStartClient();
        {
            const VHWriteHold hold(gGameOptions->mLock);
            gGameOptions->mGameType = kVHGameRandomMap;
            gGameOptions->mMapSize = 7;
        }
        LoadSavedGame(Save(test.mName));
        ExpectPreparedServer();
        const VHReadHold hold(gGameOptions->mLock);
        EXPECT_EQ(gGameOptions->mGameType, test.mGameType);
        EXPECT_EQ(std::string(gGameOptions->mMapType.GetText()), test.mName);
        // The rest of the options start again from their defaults.
        EXPECT_EQ(gGameOptions->mMapSize, VHGameOptions().mMapSize);
        // The saved game stays where it was.
        EXPECT_TRUE(
            std::ifstream(mFolder.Native(std::string("data/Saved Games/") + test.mName)).good());
    }
}

TEST_F(VHApplicationLoadTest, AnUnreadableSavedGameChangesNothing)
{
    {
        std::ofstream out(mFolder.Native("data/Saved Games/broken.sav"));
        out << "no";
    }
    VHClient* const client = VHStartClient();
    {
        const VHWriteHold hold(gGameOptions->mLock);
        gGameOptions->mGameType = kVHGameRandomMap;
    }
    FSFileSpec broken;
    ASSERT_EQ(OpenSaveFile(broken, true, UString("broken.sav"), UString(gSavedGamesFolder)),
              keseOK);
    broken.Close();
    LoadSavedGame(broken);
    EXPECT_EQ(gCommunications, client);
    const VHReadHold hold(gGameOptions->mLock);
    EXPECT_EQ(gGameOptions->mGameType, kVHGameRandomMap);
}

// Leaving a running game empties the real world; a second game then starts in it as the first
// one did, down to each unit's tile and checksum.
TEST_F(VHApplicationLoadTest, LeavingAGameEmptiesTheWorldAndTheNextGameStartsCleanly)
{
    const ESChecksum before = mGame.Checksum();
    const auto unitsBefore = mGame.Units();
    ASSERT_EQ(unitsBefore.size(), 4u);
    FSFileSpec saved = Save("first.sav");
    saved.Close();
    gGameScreenActive.store(true);
    gWorld->mGameScreenActive = true;

    // The small game's simulation has no thread that could answer a pause.
    VHPhysics* const physics = gPhysics;
    gPhysics = nullptr;
    mUI->HandleMessage(kVHUIMCancelGame, 0, 0);
    gPhysics = physics;

    for (long slot = 0; slot < 3; ++slot)
        EXPECT_EQ(gWorld->GetPlayer(slot), nullptr) << slot;
    EXPECT_TRUE(mGame.Units().empty());
    EXPECT_TRUE(gGameState.mPlayers.empty());
    EXPECT_FALSE(gGameScreenActive.load());
    EXPECT_FALSE(gWorld->mGameScreenActive);

    FSFileSpec reading;
    ASSERT_EQ(OpenSaveFile(reading, true, UString("first.sav"), UString(gSavedGamesFolder)),
              keseOK);
    VHGameState second;
    ASSERT_EQ(LoadGameState(second, reading), keseOK);
    ASSERT_EQ(gWorld->StartGame(&second, false), keseOK);
    second.Reset();
    std::vector<UString> differences;
    EXPECT_TRUE(before.Compare(mGame.Checksum(), differences));
    for (const UString& difference : differences)
        ADD_FAILURE() << difference.GetText();
    const auto unitsAfter = mGame.Units();
    ASSERT_EQ(unitsAfter.size(), unitsBefore.size());
    for (const auto& [id, state] : unitsBefore) {
        ASSERT_EQ(unitsAfter.count(id), 1u) << "unit " << id;
        EXPECT_EQ(unitsAfter.at(id), state) << "unit " << id;
    }
}

// Entering the editor pauses the ambient sounds; a test play (with or without saving the
// scenario) sets the game view below the interface's top bar and restarts them.
TEST_F(VHApplicationInterfaceServicesTest, TheEditorAndItsTestPlaySetTheSoundsAndTheGameView)
{
    const GERectangle view = VHGetGameViewRectangle();
    struct Case
    {
        const char* mName;
        unsigned long mMessage;
        bool mPaused;
        bool mTestView;
    };
    const Case cases[] = {
        {"enter the editor", kVHUIMEnterScenarioEditor, true, false},
        {"test play", kVHUIMTestScenario, false, true},
        {"enter it again", kVHUIMEnterScenarioEditor, true, false},
        {"save and test play", kVHUIMSaveAndTestScenario, false, true},
    };
    VHSetGameViewRectangle(GERectangle::FromEdges(0.0f, 0.0f, 1600.0f, 1200.0f));
    VHPhysics* const physics = gPhysics;
    gPhysics = nullptr;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mName);
        mUI->HandleMessage(c.mMessage, 0, 0);
        EXPECT_EQ(gAmbientSoundManager.mPaused, c.mPaused);
        const GERectangle shown = VHGetGameViewRectangle();
        const GERectangle expected = c.mTestView
                                         ? GERectangle::FromEdges(0.0f, 35.0f, 1600.0f, 1085.0f)
                                         : GERectangle::FromEdges(0.0f, 0.0f, 1600.0f, 1200.0f);
        EXPECT_EQ(shown.left, expected.left);
        EXPECT_EQ(shown.top, expected.top);
        EXPECT_EQ(shown.right, expected.right);
        EXPECT_EQ(shown.bottom, expected.bottom);
        if (c.mTestView)
            VHSetGameViewRectangle(GERectangle::FromEdges(0.0f, 0.0f, 1600.0f, 1200.0f));
    }
    gPhysics = physics;
    gAmbientSoundManager.Restart();
    VHSetGameViewRectangle(view);
}

// The civilization-builder button: the civilization choice screen (the answer true) only while
// the game sells a civilization and the local player has not bought one; then the player counts
// as having chosen.
TEST(VHApplicationCivilizationBuilderTest, TheButtonOpensTheChoiceOnlyForAnUnboughtCivilization)
{
    struct Case
    {
        const char* mName;
        bool mFromButton;
        bool mScenario;
        bool mBought;
        bool mChoice;
    };
    const Case cases[] = {
        {"the button, nothing bought", true, false, false, true},
        {"the button, bought before", true, false, true, false},
        {"the button in a scenario", true, true, false, false},
        {"a civilization to build", false, false, false, false},
    };
    VHApplicationGameLayer layer;
    VHSetGameLayerHost(&layer);
    const VHGameOptions saved = *gGameOptions;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mName);
        VHWorldTest::GameWorld world(2);
        world.mWorld.mLocalPlayer = 1;
        gGameOptions->mScenarioGame = c.mScenario;
        VHPlayer* const local = world.Player(1);
        local->mCivilizationBought = c.mBought;
        VHApplicationInterfaceServices services;
        EXPECT_EQ(services.ShowCivilizationBuilder(nullptr, false, c.mFromButton), c.mChoice);
        EXPECT_EQ(local->mCivBuilderFlags[0], c.mChoice);
        EXPECT_EQ(local->mCivBuilderFlags[1], c.mChoice);
        EXPECT_FALSE(world.Player(2)->mCivBuilderFlags[0]);
    }
    *gGameOptions = saved;
    VHSetGameLayerHost(nullptr);
}

} // namespace
