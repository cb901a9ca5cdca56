// The main game form's hot-key events: the zoom-style and hidden-units cycles with their chat
// lines, game speed steps within the world table's range, pause and quick save only on a host of a
// running game, the quick-save name from a fixed clock and the host's save request under it,
// deleting units, shift mode and unit behaviour as game messages, leaving a pointer mode, and the
// switches to the chat entry, the diplomacy screen, the previous messages and the in-game menu.
#include "VHUIEMainGameEvents.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "UConfig.h"
#include "UIHotKey.h"
#include "UConfigTestStore.h"
#include "UResourceFile.h"
#include "VHCameraControl.h"
#include "VHGameOptions.h"
#include "VHMGameControlMessages.h"
#include "VHMUnitControlOrders.h"
#include "VHMapViewTestSupport.h"
#include "VHOrderTestSupport.h"
#include "VHPreferences.h"
#include "VHSimulationHost.h"
#include "VHSmallTables.h"
#include "VHInGameScreenTestSupport.h"
#include "VHUIEChatEntry.h"
#include "VHUIEChatLog.h"
#include "VHUIEDiplomacy.h"
#include "VHUIEOptionsMenu.h"
#include "VHUIEventFactories.h"
#include "VHUIFMainGame.h"
#include "VHUIFError.h"
#include "VHUIFMainGameModes.h"
#include "VHUIManager.h"
#include "VHUIThreadMessage.h"
#include "VHUnitTestSupport.h"
#include "VHUserInterfaceTestSupport.h"
#include "VHUserInterfaceServices.h"

namespace {

// The chat lines the events write.
class ChatServices : public VHUserInterfaceServices
{
public:
    ChatServices() { VHSetUserInterfaceServices(this); }
    ~ChatServices() override { VHSetUserInterfaceServices(nullptr); }
    void AddChatLogEntry(const UWideString& text) override { mLines.push_back(text); }
    std::vector<UWideString> mLines;
};

// A communications object of a game that has run `mTick` turns, as host or client.
class TurnCommunications : public VHMapViewTest::RecordingCommunications
{
public:
    uint64_t GetCurrentCommunicationsTick() override { return mTick; }
    bool IsClient() override { return !mHost; }
    bool IsServer() override { return mHost; }
    uint64_t mTick = 5;
    bool mHost = true;
};

UWideString Text(long id)
{
    UWideString text;
    UResourceFile().GetString(id, text);
    return text;
}

class VHUIEMainGameEventsTest : public testing::Test
{
protected:
    ~VHUIEMainGameEventsTest() override { mComms.Clear(); }

    void Fire(const char* name, long value = 0)
    {
        UIEvent* const event = VHCreateMainGameHotKeyEvent(name, value);
        ASSERT_NE(event, nullptr) << name;
        event->ProcessEvent(&mForm, nullptr);
        event->Dereference();
    }
    std::vector<uint8_t> Types() const
    {
        std::vector<uint8_t> types;
        for (NEMessage* const message : mComms.mMessages)
            types.push_back(message->mMessageType);
        return types;
    }

    VHOrderTest::OrderWorld mWorld;
    VHMapViewTest::FakeMapView mView;
    TurnCommunications mComms;
    ChatServices mChat;
    VHUIFMainGame mForm{11};
};

TEST_F(VHUIEMainGameEventsTest, TheZoomStyleCyclesWithAChatLineEach)
{
    VHCameraControl& camera = VHCamera();
    const long saved = camera.GetMode();
    camera.SetMode(0);
    std::vector<long> modes;
    for (int i = 0; i < 3; ++i) {
        Fire("VHUIEMGTogglePerspective");
        modes.push_back(camera.GetMode());
    }
    EXPECT_EQ(modes, (std::vector<long>{1, 2, 0}));
    EXPECT_EQ(gGamePreferences.mSettings.mZoomStyle, 0);
    ASSERT_EQ(mChat.mLines.size(), 3u);
    EXPECT_EQ(mChat.mLines[0], Text(kVHTextEpicZoom));
    EXPECT_EQ(mChat.mLines[1], Text(kVHTextIsometricZoom));
    EXPECT_EQ(mChat.mLines[2], Text(kVHTextNormalZoom));
    // The centred camera mode cycles back to the normal one.
    long text = 0;
    EXPECT_EQ(VHNextZoomStyle(3, text), 0);
    EXPECT_EQ(text, kVHTextNormalZoom);
    camera.SetMode(saved);
}

TEST_F(VHUIEMainGameEventsTest, TheHiddenUnitsModeCyclesWithAChatLineEach)
{
    const long saved = *gHiddenUnitsMode;
    *gHiddenUnitsMode = 0;
    std::vector<long> modes;
    for (int i = 0; i < 3; ++i) {
        Fire("VHUIEMGToggleShowHiddenUnits");
        modes.push_back(*gHiddenUnitsMode);
    }
    EXPECT_EQ(modes, (std::vector<long>{1, 2, 0}));
    ASSERT_EQ(mChat.mLines.size(), 3u);
    EXPECT_EQ(mChat.mLines[0], Text(kVHTextNormalHiddenUnits));
    EXPECT_EQ(mChat.mLines[2], Text(kVHTextBuildingsOpaque));
    *gHiddenUnitsMode = saved;
}

TEST_F(VHUIEMainGameEventsTest, GameSpeedStepsStayWithinTheWorldTablesRange)
{
    const std::vector<VHDTRecords::VHWorldTableEntry> saved = gWorldTable.mEntries;
    gWorldTable.mEntries.assign(45, VHDTRecords::VHWorldTableEntry{});
    gWorldTable.mEntries[43].mFloatValue = 0.5f;
    gWorldTable.mEntries[43].mFloatValue2 = 2.0f;
    gWorldTable.mEntries[44].mFloatValue = 0.25f;
    const struct
    {
        float mSpeed;
        bool mFaster;
        float mAfter;
    } rows[] = {
        {1.0f, true, 1.25f},  {1.75f, true, 2.0f}, {2.0f, true, 2.0f},  {1.0f, false, 0.75f},
        {0.75f, false, 0.5f}, {0.5f, false, 0.5f}, {0.6f, false, 0.6f},
    };
    for (const auto& row : rows)
        EXPECT_EQ(VHNextGameSpeed(row.mSpeed, row.mFaster), row.mAfter)
            << row.mSpeed << " " << row.mFaster;

    // At the top the faster key still sends the current speed.
    gWorld->mGameSpeed = 2.0f;
    Fire("VHUIEMGChangeGameSpeed", 1);
    VHMGameSpeed* const sent = mComms.Only<VHMGameSpeed>();
    ASSERT_NE(sent, nullptr);
    EXPECT_EQ(sent->mSpeed, 2.0f);
    // A locked speed sends nothing.
    VHGameOptions options;
    options.mLockSpeed = true;
    VHGameOptions* const savedOptions = gGameOptions;
    gGameOptions = &options;
    mComms.Clear();
    Fire("VHUIEMGChangeGameSpeed", 0);
    EXPECT_TRUE(mComms.mMessages.empty());
    gGameOptions = savedOptions;
    gWorldTable.mEntries = saved;
}

TEST_F(VHUIEMainGameEventsTest, TheQuickSaveNameComesFromTheClock)
{
    const TMTime time{11, 9, 2026, 7, 5, 3};
    EXPECT_TRUE(VHQuickSaveName(time) == "QuickSave 2026.12.09 - 07h.05m.03s.vhs");
}

TEST_F(VHUIEMainGameEventsTest, QuickSaveAndLoadAreTheHostsAndQuickLoadIsForOnePlayer)
{
    // A client is told and nothing is saved.
    gGamePreferences.mSettings.mLastQuickSave = UWideString();
    mComms.mHost = false;
    Fire("VHUIEMGInGameLoadAndSave", 0);
    ASSERT_EQ(mChat.mLines.size(), 1u);
    EXPECT_EQ(mChat.mLines[0], Text(kVHTextQuickSaveHostOnly));
    EXPECT_TRUE(gGamePreferences.mSettings.mLastQuickSave == UWideString());
    // The host of a game of several players may not quick load.
    mChat.mLines.clear();
    mComms.mHost = true;
    mComms.mMultiplayer = 1;
    Fire("VHUIEMGInGameLoadAndSave", 1);
    ASSERT_EQ(mChat.mLines.size(), 1u);
    EXPECT_EQ(mChat.mLines[0], Text(kVHTextQuickLoadSinglePlayer));
    // Before the first turn nothing happens at all.
    mChat.mLines.clear();
    mComms.mTick = 0;
    mComms.mHost = false;
    Fire("VHUIEMGInGameLoadAndSave", 0);
    EXPECT_TRUE(mChat.mLines.empty());
}

TEST_F(VHUIEMainGameEventsTest, OrdersLeaveAsGameMessages)
{
    Fire("VHUIEMGKillUnits", 0);
    Fire("VHUIEMGKillUnits", 1);
    Fire("VHUIEMGEnterShiftMode");
    Fire("VHUIEMGExitShiftMode");
    Fire("VHUIEMGUnitBehavior", 5);
    EXPECT_EQ(Types(), (std::vector<uint8_t>{kVHMKillUnit, kVHMKillUnit, kVHMEnterShiftMode,
                                             kVHMExitShiftMode, kVHMSetUnitBehavior}));
    EXPECT_EQ(static_cast<VHMKillUnit*>(mComms.mMessages[0])->mFlag, 0);
    EXPECT_EQ(static_cast<VHMKillUnit*>(mComms.mMessages[1])->mFlag, 1);
    EXPECT_EQ(static_cast<VHMSetUnitBehavior*>(mComms.mMessages[4])->mBehavior, 5u);
    for (const uint8_t routing : mComms.mRoutings)
        EXPECT_EQ(routing, 255);
}

TEST_F(VHUIEMainGameEventsTest, EscapeAndTheCancelButtonLeaveAPointerMode)
{
    ASSERT_TRUE(mForm.SetUIState(19));
    mForm.SetCursorKindHeld(true);
    mView.mPointerKind = kVHPointerAttack;
    Fire("VHUIEMGCancelUpdateState");
    EXPECT_EQ(mForm.GetUIState(), 0);
    EXPECT_FALSE(mForm.GetCursorKindHeld());
    EXPECT_EQ(mView.mPointerKind, kVHPointerNormal);

    Fire("VHUIEMGFlareMode");
    EXPECT_EQ(mForm.GetUIState(), 18);
    Fire("VHUIEMGCancelUIMode");
    EXPECT_EQ(mForm.GetUIState(), 0);
    // Classes these events do not cover get no event.
    EXPECT_EQ(VHCreateMainGameHotKeyEvent("VHUIERotateCamera", 0), nullptr);
}

// F10 (on release), F3 and the Pause key of the main game form's hot keys make the events that
// open the in-game menu and pause the game, not stand-ins.
TEST(VHUIEMainGameHotKeyRowsTest, F10OpensTheMenuAndF3AndPausePause)
{
    const struct
    {
        unsigned long mKey;
        VHHotKeyWhen mWhen;
        const char* mClass;
    } cases[] = {{68, VHHotKeyWhen::Release, "VHUIEMGDisplayOptions"},
                 {61, VHHotKeyWhen::Press, "VHUIEMGPauseGame"},
                 {197, VHHotKeyWhen::Press, "VHUIEMGPauseGame"}};
    unsigned long count = 0;
    const VHMainGameHotKey* const rows = VHMainGameHotKeys(count);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mKey);
        const VHMainGameHotKey* row = nullptr;
        for (unsigned long i = 0; i < count && row == nullptr; ++i)
            if (rows[i].mKey == c.mKey && rows[i].mModifier1 == kUIHotKeyNoModifier &&
                rows[i].mModifier2 == kUIHotKeyNoModifier)
                row = &rows[i];
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->mWhen, c.mWhen);
        EXPECT_STREQ(row->mEvent, c.mClass);
        UIEvent* const event = VHCreateMainGameHotKeyEvent(row->mEvent, row->mValue);
        ASSERT_NE(event, nullptr);
        const auto* const named = dynamic_cast<const VHUINamedEvent*>(event);
        ASSERT_NE(named, nullptr);
        EXPECT_STREQ(named->GetClassName(), c.mClass);
        EXPECT_EQ(dynamic_cast<const VHUIStandInEvent*>(event), nullptr);
        event->Dereference();
    }
    // The menu's own event class, as its button makes it.
    UIEvent* const options = VHCreateMainGameHotKeyEvent("VHUIEMGDisplayOptions", 0);
    EXPECT_NE(dynamic_cast<VHUIEMGDisplayOptions*>(options), nullptr);
    options->Dereference();
}

TEST_F(VHUIEMainGameEventsTest, TheStatisticsTabShowsTheStatisticsPanel)
{
    ASSERT_EQ(mForm.GetCurrentPanelGroup(), 0);
    UIEvent* const event = VHCreateMainGameEvent(&mForm, 22);
    ASSERT_NE(event, nullptr);
    event->ProcessEvent(&mForm, nullptr);
    event->Dereference();
    EXPECT_EQ(mForm.GetCurrentPanelGroup(), 1);
}

TEST_F(VHUIEMainGameEventsTest, TheGameClockKeyCyclesNothingTheTimeAndTheFrameRate)
{
    EXPECT_EQ(mForm.mClockMode, 0);
    std::vector<int64_t> modes;
    for (int press = 0; press < 4; ++press) {
        Fire("VHUIEMGToggleGameClock");
        modes.push_back(mForm.mClockMode);
    }
    EXPECT_EQ(modes, (std::vector<int64_t>{1, 2, 0, 1}));
    // A setting out of the cycle starts it again.
    mForm.mClockMode = 7;
    Fire("VHUIEMGToggleGameClock");
    EXPECT_EQ(mForm.mClockMode, 0);
}

// The save requests the host's simulation is asked for.
class SaveRequests : public VHSimulationHost
{
public:
    SaveRequests() : mSaved(&VHSimulation()) { VHSetSimulationHost(this); }
    ~SaveRequests() override { VHSetSimulationHost(mSaved); }
    SaveRequests(const SaveRequests&) = delete;
    SaveRequests& operator=(const SaveRequests&) = delete;
    void RequestSaveGame(const UWideString& name) override { mNames.push_back(name); }
    std::vector<UWideString> mNames;

private:
    VHSimulationHost* mSaved;
};

// The quick save stores its name in the preferences, which go to a configuration store of the
// test's own.
class VHUIEQuickSaveTest : public UConfigTestStore
{
protected:
    ~VHUIEQuickSaveTest() override { mComms.Clear(); }

    VHOrderTest::OrderWorld mWorld;
    VHMapViewTest::FakeMapView mView;
    TurnCommunications mComms;
    ChatServices mChat;
    VHUIFMainGame mForm{11};
    SaveRequests mRequests;
};

TEST_F(VHUIEQuickSaveTest, TheHostAsksEveryMachineToSaveUnderTheQuickSaveName)
{
    gGamePreferences.mSettings.mLastQuickSave = UWideString();
    UIEvent* const event = VHCreateMainGameHotKeyEvent("VHUIEMGInGameLoadAndSave", 0);
    ASSERT_NE(event, nullptr);
    event->ProcessEvent(&mForm, nullptr);
    event->Dereference();
    ASSERT_EQ(mRequests.mNames.size(), 1u);
    const std::string name(UString(mRequests.mNames[0]).GetText());
    EXPECT_EQ(name.rfind("QuickSave ", 0), 0u) << name;
    EXPECT_EQ(name.substr(name.size() - 4), ".vhs");
    EXPECT_TRUE(gGamePreferences.mSettings.mLastQuickSave == mRequests.mNames[0]);
    // The name was kept in the store for the next quick load.
    UWideString stored;
    ASSERT_EQ(UConfig::GetValue("Game", "Last Quick Save", stored), keseOK);
    EXPECT_TRUE(stored == mRequests.mNames[0]);
    EXPECT_TRUE(mChat.mLines.empty());
}

// The side screens the main game switches to, with the game's forms on the manager.
class VHUIESideScreenSwitchTest : public VHInGameScreenTest
{
protected:
    void SetUp() override
    {
        VHInGameScreenTest::SetUp();
        mWorld = std::make_unique<VHUnitTest::UnitWorld>();
        gWorld->mLocalPlayer = 1;
        for (const long id : {kVHChatEntryForm, kVHDiplomacyForm, kVHChatLogForm, kVHOptionsForm})
            MakeForm(id, 1);
    }
    void TearDown() override
    {
        Switches();
        mWorld.reset();
        VHInGameScreenTest::TearDown();
    }
    // The ids of the forms the events asked the interface to switch to, in order.
    std::vector<long> Switches()
    {
        std::vector<long> ids;
        for (const Posted& post : TakePosts())
            if (post.mID == kVHUIMSwitchToForm)
                ids.push_back(reinterpret_cast<UIForm*>(post.mFirst)->GetID());
        return ids;
    }
    void Fire(UIEvent* event)
    {
        ASSERT_NE(event, nullptr);
        Run(event, mManager->GetFormByID(kVHChatEntryForm));
    }

    std::unique_ptr<VHUnitTest::UnitWorld> mWorld;
};

TEST_F(VHUIESideScreenSwitchTest,
       EachEventSwitchesToItsScreenAndOnlyThePreviousMessagesNeedNoPlayer)
{
    const struct
    {
        unsigned long mFormEvent;
        const char* mHotKeyClass;
        long mForm;
        bool mNeedsLocalPlayer;
    } cases[] = {{25, "VHUIEMGDisplayChat", kVHChatEntryForm, true},
                 {23, "VHUIEMGDisplayDiplomacy", kVHDiplomacyForm, true},
                 {249, "VHUIEMGShowPreviousMessages", kVHChatLogForm, false},
                 // F10 opens the in-game menu as its button does.
                 {26, "VHUIEMGDisplayOptions", kVHOptionsForm, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mHotKeyClass);
        gWorld->mLocalPlayer = 1;
        // The form event of the main game form's tables and the hot key's class alike.
        Fire(VHCreateMainGameEvent(nullptr, c.mFormEvent));
        Fire(VHCreateMainGameHotKeyEvent(c.mHotKeyClass, 0));
        EXPECT_EQ(Switches(), (std::vector<long>{c.mForm, c.mForm}));
        // Without a local player (an index no player has) only the log opens.
        gWorld->mLocalPlayer = 99;
        Fire(VHCreateMainGameEvent(nullptr, c.mFormEvent));
        EXPECT_EQ(Switches(),
                  c.mNeedsLocalPlayer ? std::vector<long>{} : std::vector<long>{c.mForm});
    }
}

} // namespace

namespace {

// The quick load of a game with no quick save, on the game's form manager and interface thread.
class VHUIEQuickLoadTest : public VHUserInterfaceTest
{
protected:
    void SetUp() override
    {
        VHUserInterfaceTest::SetUp();
        mManager = new VHUIManager(nullptr, 1, 0, UString("db\\"));
        gUIManager = mManager;
        mManager->AddForm(mGame);
        mManager->Push(mGame);
    }
    void TearDown() override
    {
        gUIManager = nullptr;
        delete mManager;
        mComms.Clear();
        VHUserInterfaceTest::TearDown();
    }

    VHOrderTest::OrderWorld mWorld;
    TurnCommunications mComms;
    VHUIManager* mManager = nullptr;
    VHUIFMainGame* mGame = new VHUIFMainGame(11);
};

} // namespace

TEST_F(VHUIEQuickLoadTest, AQuickLoadWithoutASaveShowsABoxThePointerCanAnswer)
{
    gGamePreferences.mSettings.mLastQuickSave = UWideString();
    UIEvent* const event = VHCreateMainGameHotKeyEvent("VHUIEMGInGameLoadAndSave", 1);
    ASSERT_NE(event, nullptr);
    event->ProcessEvent(mGame, nullptr);
    event->Dereference();
    mUI->RunPass();
    VHUIFError* const box = dynamic_cast<VHUIFError*>(mManager->GetTopForm());
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->GetText() == Text(kVHTextFileNotFound));
    // The box takes the game's input while it is up: its OK is shown, and the pointer over it
    // finds it at the window's size.
    ASSERT_EQ(box->GetOKButton()->GetDisplayMode(), 1);
    box->SetScreenSize(640, 480);
    box->RelayoutForm(GERectangle::FromEdges(0.0f, 0.0f, 640.0f, 480.0f));
    const GERectangle& ok = box->GetOKButton()->GetRectangle();
    box->UpdateMouseLocation(GE2DPoint((ok.left + ok.right) / 2.0f, (ok.top + ok.bottom) / 2.0f));
    EXPECT_EQ(box->GetMouseOverControl(), box->GetOKButton());
    // Answered, it leaves the game's form on top again.
    box->Press(0);
    EXPECT_EQ(mManager->GetTopForm(), mGame);
    mUI->RunPass();
}
