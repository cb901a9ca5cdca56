// The selection hot keys: the cycle through units in id order with and without a selection, the
// cycle's messages with and without Shift, the idle citizens that skip workers and buildings, and
// the numbered groups' messages, and the closest-aircraft keys with their aircraft test.
#include "VHUIEHotKeySelection.h"

#include <gtest/gtest.h>

#include <vector>

#include "VHMGroupMessages.h"
#include "VHMSelectionMessages.h"
#include "VHMapViewTestSupport.h"
#include "VHOrderTestSupport.h"
#include "VHUIEMainGameEvents.h"
#include "VHUnitAction.h"
#include "VHUnitClassUpgrade.h"

namespace {

using VHDbDataRoot::kFixtureCitizen;
using VHDbDataRoot::kFixtureHouse;
using VHDbDataRoot::kFixtureSoldier;

// The next unselected unit above the selected one is chosen: with 9 selected out of 5, 9 and 12 it
// is 12. Past the highest id the choice wraps to 5, and it is also 5 when nothing or everything is
// selected. The candidates needn't be sorted.
TEST(VHChooseNextUnitTest, PressesWalkThroughTheUnitsInIdOrderAndWrapAround)
{
    const struct
    {
        std::vector<VHSelectionCandidate> mCandidates;
        uint32_t mChosen;
    } rows[] = {
        {{{9, false}, {5, false}, {12, false}}, 5},
        {{{9, false}, {5, true}, {12, false}}, 9},
        {{{9, true}, {5, false}, {12, false}}, 12},
        {{{9, false}, {5, false}, {12, true}}, 5},
        {{{9, true}, {5, true}, {12, true}}, 5},
        // Ids compare as unsigned numbers.
        {{{0x80000000u, false}, {7, true}}, 0x80000000u},
    };
    for (const auto& row : rows) {
        uint32_t id = 0;
        ASSERT_TRUE(VHChooseNextUnit(row.mCandidates, id));
        EXPECT_EQ(id, row.mChosen);
    }
    // A value that no candidate has. With an empty list the call returns false and must leave the
    // caller's id alone.
    uint32_t id = 99;
    EXPECT_FALSE(VHChooseNextUnit({}, id));
    EXPECT_EQ(id, 99u);
}

class VHUIEHotKeySelectionTest : public testing::Test
{
protected:
    // A destructor's body runs before the members are destroyed, so the recorded messages and
    // player 1's selection are emptied while the world and its units still exist.
    ~VHUIEHotKeySelectionTest() override
    {
        mComms.Clear();
        mWorld.Player(1)->mSyncedSelection->Clear();
    }
    // Goes through the same lookup by name that creates hot key events, then drops the reference
    // it got. An unknown name gives null, and the ASSERT then leaves this helper but not the
    // calling test.
    void Fire(const char* name, long value)
    {
        UIEvent* const event = VHCreateMainGameHotKeyEvent(name, value);
        ASSERT_NE(event, nullptr) << name;
        event->ProcessEvent(nullptr, nullptr);
        event->Dereference();
    }

    VHOrderTest::OrderWorld mWorld;
    VHMapViewTest::FakeMapView mView;
    VHMapViewTest::RecordingCommunications mComms;
};

// The cycle has to pick among player 1's soldiers. The other player's soldier and player 1's own
// citizen are there to be passed over.
TEST_F(VHUIEHotKeySelectionTest, TheTypeKeySelectsTheNextUnitAndShiftAddsIt)
{
    VHComplexUnit* const first = mWorld.Unit(kFixtureSoldier, 1, 0, 0);
    VHComplexUnit* const second = mWorld.Unit(kFixtureSoldier, 1, 1, 0);
    mWorld.Unit(kFixtureSoldier, 2, 2, 0);
    mWorld.Unit(kFixtureCitizen, 1, 3, 0);
    Fire("VHUIEHKUnitSelection", kFixtureSoldier);
    auto* const selected = mComms.Only<VHMSelectUnit>();
    ASSERT_NE(selected, nullptr);
    EXPECT_EQ(selected->mUnitID, static_cast<uint32_t>(first->mUnitID));

    mComms.Clear();
    // The test selects the first soldier itself, so that the cycle moves on to the second. With
    // modifier 1, Shift, the key must send the adding message in place of the one that replaces
    // the selection.
    mWorld.Player(1)->mSyncedSelection->AddUnit(first, false);
    mView.mModifiers = 1;
    Fire("VHUIEHKUnitSelection", kFixtureSoldier);
    auto* const added = mComms.Only<VHMAlwaysAddUnitToSelectedGroup>();
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->mUnitID, static_cast<uint32_t>(second->mUnitID));
}

// Two citizens differ in their action and two other units share one, so each half of the test
// turns on a single property: the action for the citizens, the ability to move for the soldier and
// the house.
TEST_F(VHUIEHotKeySelectionTest, TheIdleCitizenKeySkipsWorkersAndBuildings)
{
    VHUnitAction idle(5000);
    VHUnitAction waiting(4026);
    VHUnitAction working(5001);
    VHComplexUnit* const worker = mWorld.Unit(kFixtureCitizen, 1, 0, 0);
    VHComplexUnit* const waiter = mWorld.Unit(kFixtureCitizen, 1, 1, 0);
    VHComplexUnit* const house = mWorld.Unit(kFixtureHouse, 1, 6, 6);
    VHComplexUnit* const soldier = mWorld.Unit(kFixtureSoldier, 1, 3, 0);
    // The units' own actions come back whatever the checks find.
    struct Acting
    {
        VHComplexUnit* mUnit;
        VHUnitAction* mSaved;
        ~Acting() { mUnit->mAction = mSaved; }
    };
    // Takes the old actions before the assignments below replace them. Being declared after the
    // three local actions, the array is destroyed first, so no unit is left pointing at an action
    // that is gone, even when an ASSERT ends the test early.
    const Acting restore[] = {{worker, worker->mAction},
                              {waiter, waiter->mAction},
                              {house, house->mAction},
                              {soldier, soldier->mAction}};
    worker->mAction = &working;
    waiter->mAction = &waiting;
    house->mAction = &idle;
    soldier->mAction = &idle;
    // House and soldier have the same idle action, so the top speed is what separates them: 1 for
    // the soldier, 0 for the house.
    soldier->mPlayerUnitClass->mMaxVelocity = 1.0f;
    house->mPlayerUnitClass->mMaxVelocity = 0.0f;

    // The worker was created before the waiting citizen, so the expected answer is not simply the
    // first citizen made: action 5001 rules the worker out and 4026 doesn't.
    Fire("VHUIEHKUnitSelection", 32);
    auto* const citizen = mComms.Only<VHMSelectUnit>();
    ASSERT_NE(citizen, nullptr);
    EXPECT_EQ(citizen->mUnitID, static_cast<uint32_t>(waiter->mUnitID));
    // The idle military units: the soldier, never the standing house.
    mComms.Clear();
    // Built on the stack and processed directly, so unlike the events in Fire it has no reference
    // to give back.
    VHUIEHKUnitSelection military(0, false, true);
    military.ProcessEvent(nullptr, nullptr);
    auto* const unit = mComms.Only<VHMSelectUnit>();
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(unit->mUnitID, static_cast<uint32_t>(soldier->mUnitID));
}

// The key's value becomes the group's index, and the plain and centred keys send the same message
// with the centre flag at 0 or 1.
TEST_F(VHUIEHotKeySelectionTest, TheDigitKeysSelectAddToAndCreateTheirGroups)
{
    Fire("VHUIEHKSelectGroup", 3);
    Fire("VHUIEHKSelectGroupCentred", 3);
    Fire("VHUIEHKAddSelectionToGroup", 0);
    Fire("VHUIEHKCreateGroup", 9);
    // Stops the test here if a message is missing, since the lines below index the list up to 3.
    ASSERT_EQ(mComms.mMessages.size(), 4u);
    auto* const select = static_cast<VHMSavedGroupSelect*>(mComms.mMessages[0]);
    EXPECT_EQ(select->mMessageType, kVHMSavedGroupSelect);
    EXPECT_EQ(select->mIndex, 3);
    EXPECT_EQ(select->mCentre, 0);
    EXPECT_EQ(static_cast<VHMSavedGroupSelect*>(mComms.mMessages[1])->mCentre, 1);
    EXPECT_EQ(mComms.mMessages[2]->mMessageType, kVHMSavedGroupAddSelection);
    EXPECT_EQ(mComms.mMessages[3]->mMessageType, kVHMSavedGroupCreate);
    EXPECT_EQ(static_cast<VHMSavedGroupCreate*>(mComms.mMessages[3])->mIndex, 9);
}

// The fixture's soldier class made an aircraft of the family and ammunition for one test.
struct AircraftClass
{
    // Changes the shared class entry, so units of this type are affected whether they were made
    // before or after. The old values have to be saved before the first assignment.
    AircraftClass(long type, int64_t family, int64_t ammo) : mClass(gUnitClassTable[type])
    {
        mSaved = {mClass->mCanFly, mClass->mFamily, mClass->mAmmoType};
        mClass->mCanFly = true;
        mClass->mFamily = family;
        mClass->mAmmoType = ammo;
    }
    // Puts back all three fields at the end of the scope, including changes a test made to them
    // later through the class pointer.
    ~AircraftClass()
    {
        mClass->mCanFly = mSaved.mCanFly;
        mClass->mFamily = mSaved.mFamily;
        mClass->mAmmoType = mSaved.mAmmoType;
    }
    struct Saved
    {
        bool mCanFly;
        int64_t mFamily;
        int64_t mAmmoType;
    };
    VHUnitClass* mClass;
    Saved mSaved{};
};

// A kind needs its own pair of family and ammunition: 20 with 31 for kind 0, 42 with 31 for kind
// 1, 5 with 12 for kind 2, and 5 with 30, 40 or 41 for kind 3. Other kinds match nothing.
TEST_F(VHUIEHotKeySelectionTest, AnAircraftIsSelectableByItsKindsFamilyAndAmmunitionAndItsState)
{
    const struct
    {
        const char* mName;
        int64_t mFamily;
        int64_t mAmmo;
        long mKind;
        bool mSelectable;
    } rows[] = {
        {"fighter", 20, 31, 0, true},
        {"fighter, other ammunition", 20, 12, 0, false},
        {"second fighter", 42, 31, 1, true},
        {"bomber", 5, 12, 2, true},
        {"bomber under kind 3", 5, 12, 3, false},
        {"transport 30", 5, 30, 3, true},
        {"transport 40", 5, 40, 3, true},
        {"transport 41", 5, 41, 3, true},
        {"no kind 4", 20, 31, 4, false},
    };
    for (const auto& row : rows) {
        // Lives for one pass of the loop, so the class is restored before the next row changes it
        // again.
        AircraftClass aircraft(kFixtureSoldier, row.mFamily, row.mAmmo);
        VHComplexUnit* const plane = mWorld.Unit(kFixtureSoldier, 1, 2, 2);
        EXPECT_EQ(IsSelectableAircraft(plane, row.mKind), row.mSelectable) << row.mName;
    }
    AircraftClass fighter(kFixtureSoldier, 20, 31);
    VHComplexUnit* const plane = mWorld.Unit(kFixtureSoldier, 1, 4, 4);
    VHComplexUnit* const carrier = mWorld.Unit(kFixtureHouse, 1, 8, 8);
    ASSERT_TRUE(IsSelectableAircraft(plane, 0));
    // Each state is undone before the next is tried, so a refusal can be traced to that state
    // alone.
    plane->mDisabled = true;
    EXPECT_FALSE(IsSelectableAircraft(plane, 0)) << "disabled";
    plane->mDisabled = false;
    plane->mIsComplete = false;
    EXPECT_FALSE(IsSelectableAircraft(plane, 0)) << "not built";
    plane->mIsComplete = true;
    // Parked inside another unit only at its full hit points.
    plane->mTransport = carrier;
    EXPECT_TRUE(IsSelectableAircraft(plane, 0)) << "parked, whole";
    // One point below the maximum is enough to refuse a parked aircraft, while the same damage is
    // accepted once it is no longer inside the carrier.
    plane->mHitPoints = plane->GetMaxHitPoints() - 1;
    EXPECT_FALSE(IsSelectableAircraft(plane, 0)) << "parked, hurt";
    plane->mTransport = nullptr;
    EXPECT_TRUE(IsSelectableAircraft(plane, 0)) << "flying, hurt";
    plane->mHitPoints = 0;
    EXPECT_FALSE(IsSelectableAircraft(plane, 0)) << "no hit points";
    // Family and ammunition fit kind 0 here, so the refusal rests on the missing flight alone.
    AircraftClass ground(kFixtureCitizen, 20, 31);
    ground.mClass->mCanFly = false;
    EXPECT_FALSE(IsSelectableAircraft(mWorld.Unit(kFixtureCitizen, 1, 6, 6), 0)) << "no flight";
}

// Turns soldiers into kind 0 aircraft and citizens into kind 2, so the expected unit depends on
// the kind and not just on the position. The other player's aircraft stands on the first one's
// spot and must not be chosen.
TEST_F(VHUIEHotKeySelectionTest, TheClosestAircraftKeySelectsItsKindAndWithShiftAddsAnUnselectedOne)
{
    AircraftClass fighters(kFixtureSoldier, 20, 31);
    AircraftClass bombers(kFixtureCitizen, 5, 12);
    VHComplexUnit* const first = mWorld.Unit(kFixtureSoldier, 1, 3, 3);
    VHComplexUnit* const second = mWorld.Unit(kFixtureSoldier, 1, 4, 4);
    VHComplexUnit* const bomber = mWorld.Unit(kFixtureCitizen, 1, 3, 4);
    mWorld.Unit(kFixtureSoldier, 2, 3, 3);
    Fire("VHUIESelectClosestAircraft", 2);
    auto* const selected = mComms.Only<VHMSelectUnit>();
    ASSERT_NE(selected, nullptr);
    EXPECT_EQ(selected->mUnitID, static_cast<uint32_t>(bomber->mUnitID));

    mComms.Clear();
    // With the first aircraft selected and Shift held, the key has to pass over it and add the
    // second.
    mWorld.Player(1)->mSyncedSelection->AddUnit(first, false);
    mView.mModifiers = 1;
    Fire("VHUIESelectClosestAircraft", 0);
    auto* const added = mComms.Only<VHMAlwaysAddUnitToSelectedGroup>();
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->mUnitID, static_cast<uint32_t>(second->mUnitID));
    // No aircraft of kind 3: nothing is sent.
    mComms.Clear();
    // The citizens share family 5 with kind 3, but their ammunition is 12 and not 30, 40 or 41, so
    // they don't count. Shift is still held, and even so no message may go out.
    Fire("VHUIESelectClosestAircraft", 3);
    EXPECT_TRUE(mComms.mMessages.empty());
}

} // namespace
