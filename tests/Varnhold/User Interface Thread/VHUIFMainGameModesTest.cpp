// The pointer modes of the main game form over the order world: the handler installed for each
// state, each target mode's click and the one message it sends (or the alert it posts), the
// pointer kinds the modes show, Shift keeping a rally or a placement going, and the right button
// ending a placement with its ghosts.
#include "VHUIFMainGameModes.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "TSCriticalSection.h"
#include "GEViewport.h"
#include "UITestInput.h"
#include "VHABuild.h"
#include "VHACalamity.h"
#include "VHCombatTables.h"
#include "VHGhostUnit.h"
#include "VHMAirportOrders.h"
#include "VHMChatMessages.h"
#include "VHMConstructionOrders.h"
#include "VHMGameControlMessages.h"
#include "VHMEconomyOrders.h"
#include "VHMMovementOrders.h"
#include "VHMTransportOrders.h"
#include "VHMUnitControlOrders.h"
#include "VHMainGameTestSupport.h"
#include "VHMapViewTestSupport.h"
#include "VHOrderTestSupport.h"
#include "VHTile.h"
#include "VHUIFMainGame.h"
#include "VHUnitClass.h"

namespace {

using VHDbDataRoot::kFixtureBarracks;
using VHDbDataRoot::kFixtureHouse;
using VHDbDataRoot::kFixturePriest;
using VHDbDataRoot::kFixtureSoldier;
using VHOrderTest::OrderWorld;

constexpr unsigned long kLeft = 0;
constexpr unsigned long kRight = 1;

// Runs the form's pointer handlers without a window. PointAt sets what the pointer finds, Select
// sets the local player's units, and Pass calls the handler of the current state once. The results
// are read from three places: the messages recorded in mComms, the alerts in the player's event
// list, and the pointer kind and markers in mView.
class VHUIFMainGameModesTest : public testing::Test
{
protected:
    VHUIFMainGameModesTest()
    {
        // The Shift state of the rally modes lives outside the form, so a new form alone would not
        // start a test from a known state.
        VHResetRallyShift();
        // Tiles count as seen unless a test says otherwise. The ground attack shows a different
        // pointer over an unseen tile.
        Local()->mWorldVisible = true;
        PointAt(nullptr, 5.0f, 5.0f);
    }
    ~VHUIFMainGameModesTest() override
    {
        // The recorded messages, the selection, the unit sets and the ghosts are emptied here,
        // while the world and its units still exist. The members are destroyed only after this
        // body has run.
        mComms.Clear();
        Local()->mSyncedSelection->Clear();
        gUnitSetManager.Clear();
        if (gWorld != nullptr)
            gWorld->ClearGhostUnits();
    }

    VHUnitTest::FakePlayer* Local() { return mWorld.mWorld.mPlayers[1]; }
    // The alerts are kept in the player's own event list, which is reached through the VHPlayer
    // base.
    VHPPlayerEventList& Alerted() { return static_cast<VHPlayer*>(Local())->mEvents; }
    void Select(const std::vector<VHComplexUnit*>& units)
    {
        VHSelectedGroup* const selection = Local()->mSyncedSelection;
        // The old selection is dropped first, so an empty list leaves nothing selected.
        selection->Clear();
        for (VHComplexUnit* const unit : units)
            selection->AddUnit(unit, false);
    }
    // The pointer over a unit (null: the ground) at a test tile.
    void PointAt(VHUnit* unit, float x, float y)
    {
        // The picked unit and the ground point are set independently. A row can pick an enemy that
        // stands on tile 8, 8 while the ground under the pointer is tile 5, 5, which shows which
        // of the two an order uses.
        mView.mPicked = unit;
        mView.mGround = GE3DPoint(OrderWorld::At(x), OrderWorld::At(y), 0.0f);
    }
    // One interface pass of the form's current state.
    void Pass()
    {
        // The input is refreshed before the handler runs, so button changes queued since the last
        // pass become visible to it.
        mInput.Refresh();
        // The handler is looked up again on each pass because the previous one may have changed
        // the state. The assertion below leaves only this helper, not the calling test.
        const VHMouseMode mode = mForm.GetMouseMode(mForm.GetUIState());
        ASSERT_NE(mode, nullptr);
        mode(mView.mPointer, mForm);
    }
    // A press pass and a release pass of a button.
    void Click(unsigned long button)
    {
        // Press and release get a pass each, since some modes act on the press and others on the
        // release. If the first pass ends the mode, the second runs the handler of the state it
        // left behind.
        mInput.Button(button, true);
        Pass();
        mInput.Button(button, false);
        Pass();
    }
    // A quick click: the press and the release both come before one pass.
    void QuickClick(unsigned long button)
    {
        // Both changes are queued before the only pass, so the handler has to recognise a click
        // although the button is already up again.
        mInput.Button(button, true);
        mInput.Button(button, false);
        Pass();
    }
    std::vector<uint8_t> Types() const
    {
        std::vector<uint8_t> types;
        for (NEMessage* const message : mComms.mMessages)
            types.push_back(message->mMessageType);
        return types;
    }
    // The alerts posted to the local player: text and tile.
    std::vector<std::string> Alerts()
    {
        // Each alert becomes text such as "31803@x,y", so one comparison covers the text ID, the
        // tile and the number of alerts.
        std::vector<std::string> alerts;
        for (const VHPPlayerEvent* const event : Alerted().GetEvents())
            alerts.push_back(std::to_string(event->mTextID) + "@" + std::to_string(event->mX) +
                             "," + std::to_string(event->mY));
        return alerts;
    }

    OrderWorld mWorld{32, true, true};
    VHMapViewTest::FakeMapView mView;
    VHMapViewTest::RecordingCommunications mComms;
    UITestInput mInput;
    // Declared last and so destroyed first, while the world, the view, the communications and the
    // input it was used with still exist.
    VHUIFMainGame mForm{11};
};

TEST_F(VHUIFMainGameModesTest, EachStateHasItsHandler)
{
    // The position in the table is the state number: VHModeBuild is 1, VHModeHeal 16 and
    // VHModeAttackGround 19. States 17, 20 and 21 share the handler VHModeMouseNone. Inserting a
    // state in the middle shifts all the numbers the other tests use.
    const VHMouseMode mouse[kVHMainGameStateCount] = {
        &VHModeNormal,
        &VHModeBuild,
        &VHModeRally,
        &VHModeUnload,
        &VHModeCamera,
        &VHModeCalamity,
        &VHModeWall,
        &VHModeGarrison,
        &VHModeFighterRally,
        &VHModeBomberRally,
        &VHModeAtomicBomberRally,
        &VHModeGate,
        &VHModeTimedAtomicBomberRally,
        &VHModeTimedBomberRally,
        &VHModeTimedFighterRally,
        &VHModeTimedRally,
        &VHModeHeal,
        &VHModeMouseNone,
        &VHModeFlare,
        &VHModeAttackGround,
        &VHModeMouseNone,
        &VHModeMouseNone,
    };
    for (long state = 0; state < kVHMainGameStateCount; ++state) {
        SCOPED_TRACE(state);
        EXPECT_EQ(mForm.GetMouseMode(state), mouse[state]);
        EXPECT_EQ(mForm.GetKeyboardMode(state),
                  state == 17 ? &VHModeKeyboardCinematic : &VHModeKeyboardNone);
    }
    // The states run from 0 to 21, so 22 is the first number past the end and must give null,
    // which Pass checks for before it calls.
    EXPECT_EQ(mForm.GetMouseMode(22), nullptr);
}

TEST_F(VHUIFMainGameModesTest, EachTargetModeSendsItsOrderAndEnds)
{
    VHComplexUnit* const soldier = mWorld.Unit(kFixtureSoldier, 1, 2, 2);
    VHComplexUnit* const enemy = mWorld.Unit(kFixtureSoldier, 2, 8, 8);
    VHComplexUnit* const barracks = mWorld.Unit(kFixtureBarracks, 1, 12, 4);
    VHComplexUnit* const priest = mWorld.Unit(kFixturePriest, 1, 3, 3);
    // The permission belongs to the unit's class, not to the unit, so it is switched on there. The
    // const_cast is needed because the class is handed out as const.
    const_cast<VHUnitClass*>(soldier->GetUnitClass())->mCanSetRallyPoint = true;
    VHUnitClass* const barracksClass = const_cast<VHUnitClass*>(barracks->GetUnitClass());
    barracksClass->mCanGarrison = true;
    // There is room for the garrison row's soldier. The refusal test below uses a full building
    // instead.
    barracksClass->mGarrisonCapacity = 5;
    VHOrderTest::HurtForHealer(priest, soldier, kFixtureSoldier);

    const struct
    {
        // A null mSelected means an empty selection and a null mUnder means bare ground. mCheck
        // gets the one message sent and may cast it without a test, because the type in mSent has
        // been compared first.
        const char* mName;
        long mState;
        VHComplexUnit* mSelected;
        VHUnit* mUnder;
        unsigned long mButton;
        uint8_t mSent;
        std::function<void(NEMessage*)> mCheck;
    } rows[] = {
        {"rally on the enemy", 2, soldier, enemy, kLeft, kVHMSetRallyGoal,
         [&](NEMessage* m) {
             auto* const rally = static_cast<VHMSetRallyGoal*>(m);
             // The position comes from the ground point on tile 5 although the enemy stands on
             // tile 8. The enemy itself is named by the target ID.
             EXPECT_EQ(rally->mX, OrderWorld::At(5.0f));
             EXPECT_EQ(rally->mTargetID, static_cast<int32_t>(enemy->mUnitID));
             EXPECT_EQ(rally->mRallierID, static_cast<int32_t>(soldier->mUnitID));
             EXPECT_EQ(rally->mAppend, 0);
         }},
        {"timed rally ignores the unit", 15, soldier, enemy, kLeft, kVHMSetAirportCommand,
         [&](NEMessage* m) {
             auto* const order = static_cast<VHMSetAirportCommand*>(m);
             EXPECT_EQ(order->mCommand, kVHRallyTimedGlobal);
             // An ID of -1 stands for no target. An enemy is under the pointer, yet this mode
             // sends only the position.
             EXPECT_EQ(order->mTargetID, -1);
             EXPECT_EQ(order->mY, OrderWorld::At(5.0f));
         }},
        {"bomber rally on the right release", 9, soldier, nullptr, kRight, kVHMSetAirportCommand,
         [&](NEMessage* m) {
             EXPECT_EQ(static_cast<VHMSetAirportCommand*>(m)->mCommand, kVHRallyBomber);
         }},
        {"unload", 3, soldier, nullptr, kLeft, kVHMUnloadTransport,
         [&](NEMessage* m) {
             auto* const unload = static_cast<VHMUnloadTransport*>(m);
             EXPECT_EQ(unload->mTargetID, static_cast<int32_t>(soldier->mUnitID));
             // Unload and flare orders carry OrderWorld::Tile values, while rally and ground
             // attack orders carry OrderWorld::At values. The two must not be mixed up when a row
             // is added.
             EXPECT_EQ(unload->mTileX, OrderWorld::Tile(5));
             EXPECT_EQ(unload->mTileY, OrderWorld::Tile(5));
         }},
        {"garrison", 7, soldier, barracks, kRight, kVHMLoadGarrison,
         [&](NEMessage* m) {
             auto* const load = static_cast<VHMLoadGarrison*>(m);
             // Two units travel in this order: the building under the pointer as the target and
             // the selected soldier as the passenger.
             EXPECT_EQ(load->mTargetID, static_cast<uint32_t>(barracks->mUnitID));
             EXPECT_EQ(load->mPassengerID, static_cast<uint32_t>(soldier->mUnitID));
         }},
        {"heal", 16, priest, soldier, kLeft, kVHMHealUnit,
         [&](NEMessage* m) {
             EXPECT_EQ(static_cast<VHMHealUnit*>(m)->mTargetID,
                       static_cast<uint32_t>(soldier->mUnitID));
         }},
        {"flare", 18, nullptr, nullptr, kLeft, kVHMSendFlare,
         [&](NEMessage* m) {
             EXPECT_EQ(static_cast<VHMSendFlare*>(m)->mX, OrderWorld::Tile(5));
             EXPECT_EQ(static_cast<VHMSendFlare*>(m)->mY, OrderWorld::Tile(5));
         }},
        {"attack ground", 19, soldier, nullptr, kLeft, kVHMAttackGround,
         [&](NEMessage* m) {
             EXPECT_EQ(static_cast<VHMAttackGround*>(m)->mX, OrderWorld::At(5.0f));
         }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.mName);
        // Messages and markers pile up in the recorders, so both are emptied before the next row
        // is judged.
        mComms.Clear();
        mView.mMarkers.clear();
        Select(row.mSelected != nullptr ? std::vector<VHComplexUnit*>{row.mSelected}
                                        : std::vector<VHComplexUnit*>{});
        PointAt(row.mUnder, 5.0f, 5.0f);
        ASSERT_TRUE(mForm.SetUIState(row.mState));
        Click(row.mButton);
        // Comparing with a list of one proves that press and release together sent a single
        // message. The assertion also guards the front() and the casts that follow, since a
        // failure leaves the test here.
        ASSERT_EQ(Types(), std::vector<uint8_t>{row.mSent});
        row.mCheck(mComms.mMessages.front());
        EXPECT_EQ(mComms.mRoutings.front(), 255);
        // Sending the order returns the form to state 0, gives up the held pointer kind and shows
        // the normal pointer again.
        EXPECT_EQ(mForm.GetUIState(), 0);
        EXPECT_FALSE(mForm.GetCursorKindHeld());
        EXPECT_EQ(mView.mPointerKind, kVHPointerNormal);
    }
    // The alerts are not cleared between rows, so one check here covers the whole table.
    EXPECT_TRUE(Alerts().empty());
}

TEST_F(VHUIFMainGameModesTest, RefusedTargetsPostTheirAlertsAndSendNothing)
{
    VHComplexUnit* const soldier = mWorld.Unit(kFixtureSoldier, 1, 2, 2);
    VHComplexUnit* const house = mWorld.Unit(kFixtureHouse, 1, 9, 6);
    VHComplexUnit* const barracks = mWorld.Unit(kFixtureBarracks, 1, 12, 4);
    VHUnitClass* const barracksClass = const_cast<VHUnitClass*>(barracks->GetUnitClass());
    barracksClass->mCanGarrison = true;
    barracksClass->mGarrisonCapacity = 2;
    // Two places taken out of two, so the building could hold a garrison but has no room left.
    barracks->mGarrisonCount = 2;
    // An alert about a building is expected at the building's own tile, not at the tile under the
    // pointer.
    const std::string house96 = std::to_string(house->mTileX) + "," + std::to_string(house->mTileY);
    const std::string full =
        std::to_string(barracks->mTileX) + "," + std::to_string(barracks->mTileY);
    const std::string tile55 =
        std::to_string(OrderWorld::Tile(5)) + "," + std::to_string(OrderWorld::Tile(5));

    const struct
    {
        const char* mName;
        long mState;
        VHComplexUnit* mSelected;
        VHUnit* mUnder;
        // The alert text tells the cases apart: 31803 for an empty selection, 31802 for a full
        // building, and 31809 for a house or bare ground that takes no garrison. With no building
        // under the pointer the alert lies on the pointer's tile.
        std::string mAlert;
    } rows[] = {
        {"unload with nothing selected", 3, nullptr, nullptr, "31803@" + tile55},
        {"garrison into a full building", 7, soldier, barracks, "31802@" + full},
        {"garrison into a house", 7, soldier, house, "31809@" + house96},
        {"garrison on the ground", 7, soldier, nullptr, "31809@" + tile55},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.mName);
        // Alerts from the row before would otherwise join the list compared below.
        Alerted().Clear(Local());
        Select(row.mSelected != nullptr ? std::vector<VHComplexUnit*>{row.mSelected}
                                        : std::vector<VHComplexUnit*>{});
        PointAt(row.mUnder, 5.0f, 5.0f);
        ASSERT_TRUE(mForm.SetUIState(row.mState));
        Click(kLeft);
        EXPECT_TRUE(mComms.mMessages.empty());
        EXPECT_EQ(Alerts(), std::vector<std::string>{row.mAlert});
        // A refused target still ends these modes. Healing and building differ: there a refused
        // click leaves the mode running.
        EXPECT_EQ(mForm.GetUIState(), 0);
    }
}

TEST_F(VHUIFMainGameModesTest, AShiftClickKeepsTheRallyAndLettingGoOfShiftEndsIt)
{
    VHComplexUnit* const soldier = mWorld.Unit(kFixtureSoldier, 1, 2, 2);
    const_cast<VHUnitClass*>(soldier->GetUnitClass())->mCanSetRallyPoint = true;
    Select({soldier});
    for (const long state : {2L, 8L}) {
        SCOPED_TRACE(state);
        mComms.Clear();
        ASSERT_TRUE(mForm.SetUIState(state));
        // The value 1 stands for Shift held down and stays set across both clicks.
        mView.mModifiers = 1;
        Click(kLeft);
        Click(kLeft);
        // One order per click, two in all, while the state and the held rally pointer stay as they
        // were.
        EXPECT_EQ(mComms.mMessages.size(), 2u);
        EXPECT_EQ(mForm.GetUIState(), state);
        EXPECT_TRUE(mForm.GetCursorKindHeld());
        EXPECT_EQ(mView.mPointerKind, kVHPointerRally);
        // No further click: releasing Shift alone ends the mode.
        mView.mModifiers = 0;
        // No button has changed since the last click, so the handler must notice by itself that
        // Shift is up. The count below stays at 2, which shows that leaving the mode sends no
        // extra order.
        Pass();
        EXPECT_EQ(mForm.GetUIState(), 0);
        EXPECT_EQ(mComms.mMessages.size(), 2u);
    }
}

TEST_F(VHUIFMainGameModesTest, AnAirportRallyAimsAtAHostileUnitItsWeaponsDamage)
{
    VHComplexUnit* const enemy = mWorld.Unit(kFixtureSoldier, 2, 8, 8);
    VHComplexUnit* const friendly = mWorld.Unit(kFixtureSoldier, 1, 9, 9);
    // The player has nothing selected in this test. The airport rallies show their pointer and
    // send their order all the same.
    ASSERT_TRUE(mForm.SetUIState(8));
    // Without damage tables nothing is a target.
    PointAt(enemy, 8.0f, 8.0f);
    Pass();
    EXPECT_EQ(mView.mPointerKind, kVHPointerRally);

    // Only the fighters' column damages.
    VHMapViewTest::DamageTable damage(0.0f);
    // All other entries stay 0, so over the same enemy states 8 and 14 find a target and state 9
    // does not. A friendly unit is no target even with damage in the column, and state 15 does not
    // look at units.
    damage.mRow[12] = 1.5f;
    const struct
    {
        long mState;
        VHUnit* mUnder;
        unsigned long mKind;
    } cases[] = {
        {8, enemy, kVHPointerAttack},   {14, enemy, kVHPointerAttack}, {9, enemy, kVHPointerRally},
        {8, friendly, kVHPointerRally}, {15, enemy, kVHPointerRally},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mState);
        ASSERT_TRUE(mForm.SetUIState(c.mState));
        PointAt(c.mUnder, 8.0f, 8.0f);
        mComms.Clear();
        // This pass has no button down, so the pointer is checked as it looks before the click.
        Pass();
        EXPECT_EQ(mView.mPointerKind, c.mKind);
        mInput.Button(kLeft, true);
        Pass();
        mInput.Button(kLeft, false);
        // The release is refreshed into the input without a handler pass. The order must therefore
        // have gone out on the press, and the next case starts with the button up.
        mInput.Refresh();
        auto* const sent = mComms.Only<VHMSetAirportCommand>();
        ASSERT_NE(sent, nullptr);
        // The order has to agree with the pointer shown: the attack pointer goes with the enemy's
        // ID, the rally pointer with -1.
        EXPECT_EQ(sent->mTargetID,
                  c.mKind == kVHPointerAttack ? static_cast<int32_t>(enemy->mUnitID) : -1);
    }
}

TEST_F(VHUIFMainGameModesTest, TheGroundAttackShowsItsPointersAndRefusesTooCloseATarget)
{
    VHComplexUnit* const catapult = mWorld.Unit(kFixtureSoldier, 1, 0, 0);
    // The minimum range is a value of the class, so it is set there. With the unit on tile 0, a
    // pointer at 3 is under the 4 required, while 4 and 6 are not.
    const_cast<VHUnitClass*>(catapult->GetUnitClass())->mMinRange = 4.0f;
    Select({catapult});
    ASSERT_TRUE(mForm.SetUIState(19));
    // Exactly at the minimum range counts as far enough.
    const struct
    {
        float mX;
        unsigned long mKind;
    } cases[] = {{3.0f, kVHPointerTooClose}, {4.0f, kVHPointerAttack}, {6.0f, kVHPointerAttack}};
    for (const auto& c : cases) {
        PointAt(nullptr, c.mX, 0.0f);
        mView.mGround.x += 0.5f;
        mView.mGround.y += 0.5f;
        Pass();
        EXPECT_EQ(mView.mPointerKind, c.mKind) << c.mX;
    }
    // An unseen tile.
    Local()->mWorldVisible = false;
    // The pointer still rests on the last case's point, which was a valid target a moment ago.
    // Only the lost sight can explain the change of pointer.
    Pass();
    EXPECT_EQ(mView.mPointerKind, kVHPointerNoSight);
    // Sight is given back so that the click below is refused for its distance alone.
    Local()->mWorldVisible = true;

    // Too close: nothing is sent but the mode ends.
    PointAt(nullptr, 2.0f, 0.0f);
    // A distance of 2 is under the minimum of 4. The click leaves neither an order nor a marker,
    // yet the mode is over.
    Click(kLeft);
    EXPECT_TRUE(mComms.mMessages.empty());
    EXPECT_TRUE(mView.mMarkers.empty());
    EXPECT_EQ(mForm.GetUIState(), 0);
}

TEST_F(VHUIFMainGameModesTest, HealingShowsItsPointerAndTheRightReleaseOverNothingEndsIt)
{
    VHComplexUnit* const priest = mWorld.Unit(kFixturePriest, 1, 3, 3);
    VHComplexUnit* const soldier = mWorld.Unit(kFixtureSoldier, 1, 4, 4);
    VHComplexUnit* const house = mWorld.Unit(kFixtureHouse, 1, 9, 6);
    VHOrderTest::HurtForHealer(priest, soldier, kFixtureSoldier);
    Select({priest});
    ASSERT_TRUE(mForm.SetUIState(16));
    PointAt(soldier, 4.0f, 4.0f);
    Pass();
    EXPECT_EQ(mView.mPointerKind, kVHPointerHeal);
    // The mode holds its pointer kind while it runs, and the flag is dropped again when a mode
    // ends.
    EXPECT_TRUE(mForm.GetCursorKindHeld());
    // A class outside the heal set: the refused pointer, and a click sends nothing.
    PointAt(house, 9.0f, 6.0f);
    Click(kLeft);
    EXPECT_EQ(mView.mPointerKind, kVHPointerInvalidHeal);
    // A left click on a unit that cannot be healed keeps the mode, so another target can be tried
    // without starting again.
    EXPECT_EQ(mForm.GetUIState(), 16);
    PointAt(nullptr, 9.0f, 6.0f);
    Click(kRight);
    EXPECT_EQ(mForm.GetUIState(), 0);
    // The recorder is not cleared in this test, so this covers the refused left click as well as
    // the right one.
    EXPECT_TRUE(mComms.mMessages.empty());
    // Without a selected healer the mode ends at once.
    Select({});
    ASSERT_TRUE(mForm.SetUIState(16));
    // A single pass without any button is enough, because the handler checks for a healer before
    // it waits for a click.
    Pass();
    EXPECT_EQ(mForm.GetUIState(), 0);
}

TEST_F(VHUIFMainGameModesTest, PlacingABuildingSendsItShiftKeepsPlacingAndTheRightButtonCancels)
{
    // The preview leaves the ghosts where the test puts them while the pointer is outside the
    // renderer's view.
    const GERectangle savedView = gViewport.mViewRectangle;
    gViewport.mViewRectangle = GERectangle::FromEdges(600.0f, 600.0f, 610.0f, 610.0f);
    VHOrderTest::NodeTree tree(mWorld.Player(1));
    tree.Add(5000, 0, kFixtureHouse, {kVHBuilderProducer});
    // The technology is set directly, which leaves BuildUnit and its checks to a later test. The
    // node 5000 added above leads to the house.
    mForm.GetBuildAction()->mTechnology = 5000;
    const auto placeGhost = [&](bool placeable) {
        VHGhostUnit* const ghost = new VHGhostUnit(kFixtureHouse, Local(), true);
        ghost->mTileX = OrderWorld::Tile(6);
        ghost->mTileY = OrderWorld::Tile(7);
        ghost->mCanPlace = placeable;
        // The ghost list is guarded by this lock, so the test takes it for adding and for
        // counting. It is released when the lambda returns and is not held during the passes.
        const TSCriticalSectionLock hold(*gWorld->mGhostLock);
        gWorld->AddGhostUnit(ghost);
    };
    const auto ghosts = [&] {
        const TSCriticalSectionLock hold(*gWorld->mGhostLock);
        return gWorld->mGhostUnits.size();
    };

    // A ghost on a spot it may not take: no order, the placement goes on.
    ASSERT_TRUE(mForm.SetUIState(1));
    placeGhost(false);
    Click(kLeft);
    EXPECT_TRUE(mComms.mMessages.empty());
    EXPECT_EQ(mForm.GetUIState(), 1);
    // The mode is still running and keeps its ghost, so it is removed by hand. Otherwise the next
    // step would have two ghosts and the count of 1 below would fail.
    gWorld->ClearGhostUnits();

    // With Shift the placement stays after the order.
    placeGhost(true);
    mView.mModifiers = 1;
    Click(kLeft);
    // The build message is looked for only after Virtual4 has run on the action, and the other
    // steps that expect an order do the same.
    mForm.GetBuildAction()->Virtual4();
    auto* const queued = mComms.Only<VHMBuildUnit>();
    ASSERT_NE(queued, nullptr);
    // Shift does two things here: the order is marked as queued and the mode goes on.
    EXPECT_EQ(queued->mQueue, 1);
    EXPECT_EQ(queued->mX, static_cast<float>(OrderWorld::Tile(6)) - 1.0f);
    EXPECT_EQ(mForm.GetUIState(), 1);
    // The ghost survives the order, and the next click places it again without a new one being
    // made.
    EXPECT_EQ(ghosts(), 1u);

    // Without Shift it ends and the ghosts go.
    mComms.Clear();
    mView.mModifiers = 0;
    Click(kLeft);
    mForm.GetBuildAction()->Virtual4();
    ASSERT_NE(mComms.Only<VHMBuildUnit>(), nullptr);
    EXPECT_EQ(mForm.GetUIState(), 0);
    // Ending the placement must take the ghost away too, or it would stay in the world with no
    // mode to control it.
    EXPECT_EQ(ghosts(), 0u);

    // The right release cancels and removes the ghosts. A quick click, pressed and released
    // between two passes (a slow frame), is a click all the same: the left one places, the right
    // one cancels.
    struct Ending
    {
        bool mQuick;
        unsigned long mButton;
        bool mOrders;
    };
    // In turn: a slow right click cancels, a quick left click places and a quick right click
    // cancels. The slow left click was covered above.
    const Ending endings[] = {{false, kRight, false}, {true, kLeft, true}, {true, kRight, false}};
    for (const Ending& ending : endings) {
        SCOPED_TRACE(std::to_string(ending.mQuick) + " " + std::to_string(ending.mButton));
        mComms.Clear();
        // Every ending leaves state 1 and removes the ghost, so the mode and the ghost are set up
        // afresh for the next one.
        ASSERT_TRUE(mForm.SetUIState(1));
        placeGhost(true);
        if (ending.mQuick)
            QuickClick(ending.mButton);
        else
            Click(ending.mButton);
        if (ending.mOrders) {
            mForm.GetBuildAction()->Virtual4();
            EXPECT_NE(mComms.Only<VHMBuildUnit>(), nullptr);
        } else {
            EXPECT_TRUE(mComms.mMessages.empty());
        }
        EXPECT_EQ(mForm.GetUIState(), 0);
        EXPECT_EQ(ghosts(), 0u);
    }
    gViewport.mViewRectangle = savedView;
}

TEST_F(VHUIFMainGameModesTest, ACalamityWhoseSelectedUnitIsNotTheCasterEndsWithoutCasting)
{
    VHComplexUnit* const priest = mWorld.Unit(kFixturePriest, 1, 3, 3);
    VHComplexUnit* const other = mWorld.Unit(kFixturePriest, 1, 4, 3);
    // The action remembers its caster by unit ID. Both units are priests owned by player 1, so
    // only the ID can tell the selected one from the caster.
    mForm.GetCalamityAction()->SetCasterID(static_cast<long>(priest->mUnitID));
    Select({other});
    ASSERT_TRUE(mForm.SetUIState(5));
    Click(kLeft);
    EXPECT_TRUE(mComms.mMessages.empty());
    EXPECT_EQ(mForm.GetUIState(), 0);
    EXPECT_FALSE(mForm.GetCursorKindHeld());
}

TEST_F(VHUIFMainGameModesTest, TheFlareMarksTheGroundAndEndsAfterAnyClick)
{
    ASSERT_TRUE(mForm.SetUIState(18));
    Pass();
    EXPECT_EQ(mView.mPointerKind, kVHPointerFlare);
    EXPECT_TRUE(mForm.GetCursorKindHeld());
    // The table test fires the flare with the left button, so the right one is used here.
    Click(kRight);
    ASSERT_NE(mComms.Only<VHMSendFlare>(), nullptr);
    ASSERT_EQ(mView.mMarkers.size(), 1u);
    EXPECT_EQ(mView.mMarkers[0].mEffect, 209);
    // The marker lies on the ground and follows no unit. There is exactly one, although the click
    // took two passes.
    EXPECT_EQ(mView.mMarkers[0].mTarget, nullptr);
    EXPECT_EQ(mForm.GetUIState(), 0);
}

TEST_F(VHUIFMainGameModesTest, BuildingStartsWithItsGhostOrIsRefusedWithASoundAndAChatLine)
{
    VHMainGameTest::PlacementSounds sounds;
    VHOrderTest::NodeTree tree(mWorld.Player(1));
    tree.Add(5000, 0, kFixtureHouse, {kVHBuilderProducer});
    VHComplexUnit* const citizen = mWorld.Unit(VHDbDataRoot::kFixtureCitizen, 1, 2, 2);
    const unsigned long id = static_cast<unsigned long>(citizen->mUnitID);
    const auto ghosts = [&] {
        const TSCriticalSectionLock hold(*gWorld->mGhostLock);
        return gWorld->mGhostUnits.size();
    };

    // An unknown technology or producer changes nothing.
    mForm.BuildUnit(id, 4999);
    // The tree holds only technology 5000, and no unit has an ID 1000 above the citizen's. Both
    // calls return without a sound, a chat line or a change of state.
    mForm.BuildUnit(id + 1000, 5000);
    EXPECT_EQ(mForm.GetUIState(), 0);
    EXPECT_TRUE(sounds.Played().empty());

    Local()->mMayProduce = false;
    mForm.BuildUnit(id, 5000);
    EXPECT_EQ(mForm.GetUIState(), 0);
    EXPECT_EQ(ghosts(), 0u);
    // Unlike the unknown IDs above, a player who may not produce is told so, with this sound and
    // one chat line.
    EXPECT_EQ(sounds.Played(), std::vector<std::string>{"sound520"});
    ASSERT_EQ(sounds.mServices.mLines.size(), 1u);
    UWideString refused;
    // The expected line is read from the resources by its number, so the test does not depend on
    // the wording.
    UResourceFile().GetString(10042, refused);
    EXPECT_EQ(sounds.mServices.mLines[0], refused);

    Local()->mMayProduce = true;
    mForm.BuildUnit(id, 5000);
    EXPECT_EQ(mForm.GetUIState(), 1);
    EXPECT_EQ(mForm.GetBuildAction()->mTechnology, 5000);
    // Asserted rather than expected, because the next line takes the front of the list and must
    // not do so when it is empty.
    ASSERT_EQ(ghosts(), 1u);
    EXPECT_EQ(gWorld->mGhostUnits.front()->mUnitClass->mUnitType, kFixtureHouse);
    // The sounds add up over the test: 520 from the refusal, then 519 from the successful start.
    EXPECT_EQ(sounds.Played(), (std::vector<std::string>{"sound520", "sound519"}));
}

TEST_F(VHUIFMainGameModesTest, PatrolStartsOnlyWithASelection)
{
    VHMainGameTest::PlacementSounds sounds;
    mForm.StartPatrol();
    // With nothing selected the call has no effect at all: the state stays 0 and no sound is
    // played.
    EXPECT_EQ(mForm.GetUIState(), 0);
    EXPECT_TRUE(sounds.Played().empty());
    Select({mWorld.Unit(kFixtureSoldier, 1, 2, 2)});
    mForm.StartPatrol();
    EXPECT_EQ(mForm.GetUIState(), 16);
    EXPECT_EQ(sounds.Played(), std::vector<std::string>{"sound519"});
}

TEST_F(VHUIFMainGameModesTest, TheCinematicTakesEveryKeyAndItsEndSendsTheSavedSpeed)
{
    ASSERT_TRUE(mForm.SetUIState(17));
    // Every key goes to the cinematic, so the form's own hot keys never see it.
    for (const unsigned long key : {1ul, 61ul, 67ul, 30ul}) {
        mInput.Press(key);
        mInput.Refresh();
        // A true result means that the key has been used up. It must be returned for arbitrary
        // keys, not just for those the cinematic reacts to.
        EXPECT_TRUE(VHModeKeyboardCinematic(mForm)) << key;
        // The key is let go and refreshed, so the next turn of the loop has only its own key down.
        mInput.Release(key);
        mInput.Refresh();
    }
    // The speed to return to is kept in the world, and the event copies it into the message. 1.5
    // has an exact float form, so the comparison below can be exact.
    gWorld->mSavedGameSpeed = 1.5f;
    VHUIEndCinematicModeEvent end;
    end.ProcessEvent(&mForm, nullptr);
    auto* const sent = mComms.Only<VHMEndCinematic>();
    ASSERT_NE(sent, nullptr);
    EXPECT_EQ(sent->mSpeed, 1.5f);
    EXPECT_EQ(mComms.mRoutings.front(), 255);
}

} // namespace
