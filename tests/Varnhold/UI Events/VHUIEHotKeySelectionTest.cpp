// The selection hot keys: the cycle through units in id order with and without a selection, the
// cycle's messages with and without Shift, the idle citizens that skip workers and buildings, and
// the numbered groups' messages.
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
    uint32_t id = 99;
    EXPECT_FALSE(VHChooseNextUnit({}, id));
    EXPECT_EQ(id, 99u);
}

class VHUIEHotKeySelectionTest : public testing::Test
{
protected:
    ~VHUIEHotKeySelectionTest() override
    {
        mComms.Clear();
        mWorld.Player(1)->mSyncedSelection->Clear();
    }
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
    mWorld.Player(1)->mSyncedSelection->AddUnit(first, false);
    mView.mModifiers = 1;
    Fire("VHUIEHKUnitSelection", kFixtureSoldier);
    auto* const added = mComms.Only<VHMAlwaysAddUnitToSelectedGroup>();
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->mUnitID, static_cast<uint32_t>(second->mUnitID));
}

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
    const Acting restore[] = {{worker, worker->mAction},
                              {waiter, waiter->mAction},
                              {house, house->mAction},
                              {soldier, soldier->mAction}};
    worker->mAction = &working;
    waiter->mAction = &waiting;
    house->mAction = &idle;
    soldier->mAction = &idle;
    soldier->mPlayerUnitClass->mMaxVelocity = 1.0f;
    house->mPlayerUnitClass->mMaxVelocity = 0.0f;

    Fire("VHUIEHKUnitSelection", 32);
    auto* const citizen = mComms.Only<VHMSelectUnit>();
    ASSERT_NE(citizen, nullptr);
    EXPECT_EQ(citizen->mUnitID, static_cast<uint32_t>(waiter->mUnitID));
    // The idle military units: the soldier, never the standing house.
    mComms.Clear();
    VHUIEHKUnitSelection military(0, false, true);
    military.ProcessEvent(nullptr, nullptr);
    auto* const unit = mComms.Only<VHMSelectUnit>();
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(unit->mUnitID, static_cast<uint32_t>(soldier->mUnitID));
}

TEST_F(VHUIEHotKeySelectionTest, TheDigitKeysSelectAddToAndCreateTheirGroups)
{
    Fire("VHUIEHKSelectGroup", 3);
    Fire("VHUIEHKSelectGroupCentred", 3);
    Fire("VHUIEHKAddSelectionToGroup", 0);
    Fire("VHUIEHKCreateGroup", 9);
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

} // namespace
