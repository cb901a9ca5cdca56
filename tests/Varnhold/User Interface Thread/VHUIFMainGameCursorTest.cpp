// The main game form's cursor kind as a table over the order world: each row a selection, the
// unit under the pointer and the kind the pointer shows; then the pointer over another control,
// and the status refresh that leaves a held kind alone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "VHMapViewTestSupport.h"
#include "VHModOverridables.h"
#include "VHOrderTestSupport.h"
#include "VHUIFMainGame.h"
#include "VHUnitClass.h"

namespace {

using VHDbDataRoot::kFixtureCitizen;
using VHDbDataRoot::kFixtureHouse;
using VHDbDataRoot::kFixturePriest;
using VHDbDataRoot::kFixtureSoldier;

class VHUIFMainGameCursorTest : public testing::Test
{
protected:
    // The local player sees the whole map and, as in a game, is at war with nature.
    VHUIFMainGameCursorTest()
    {
        Local()->mWorldVisible = true;
        Local()->mEnemies.insert(0);
    }
    ~VHUIFMainGameCursorTest() override
    {
        Local()->mSyncedSelection->Clear();
        gUnitSetManager.Clear();
    }
    VHUnitTest::FakePlayer* Local() { return mWorld.mWorld.mPlayers[1]; }
    void Select(const std::vector<VHComplexUnit*>& units)
    {
        VHSelectedGroup* const selection = Local()->mSyncedSelection;
        selection->Clear();
        for (VHComplexUnit* const unit : units)
            selection->AddUnit(unit, false);
    }
    unsigned long KindOver(VHUnit* unit)
    {
        mView.mPicked = unit;
        mView.mPointerKind = 99;
        mForm.UpdateCursorKind();
        return mView.mPointerKind;
    }

    // With the aircraft rows, for the aircraft that air bases carry.
    VHOrderTest::OrderWorld mWorld{32, true};
    VHMapViewTest::DamageTable mDamage;
    VHMapViewTest::FakeMapView mView;
    VHUIFMainGame mForm{11};
};

TEST_F(VHUIFMainGameCursorTest, TheKindSaysWhatARightClickWouldOrder)
{
    VHComplexUnit* const citizen = mWorld.Unit(kFixtureCitizen, 1, 0, 0);
    VHComplexUnit* const soldier = mWorld.Unit(kFixtureSoldier, 1, 1, 0);
    VHComplexUnit* const priest = mWorld.Unit(kFixturePriest, 1, 2, 0);
    VHComplexUnit* const hurt = mWorld.Unit(kFixtureSoldier, 1, 3, 0);
    VHComplexUnit* const damagedHouse = mWorld.Unit(kFixtureHouse, 1, 6, 6);
    VHComplexUnit* const house = mWorld.Unit(kFixtureHouse, 1, 10, 6);
    VHComplexUnit* const nearEnemy = mWorld.Unit(kFixtureSoldier, 2, 1, 1);
    VHComplexUnit* const farEnemy = mWorld.Unit(kFixtureSoldier, 2, 20, 20);
    VHComplexUnit* const disabled = mWorld.Unit(kFixtureSoldier, 2, 15, 15);
    VHUnit* const tree = mWorld.Simple(VHDbDataRoot::kFixtureTree, 0, 4, 10);
    damagedHouse->mHitPoints = damagedHouse->GetMaxHitPoints() / 2;
    disabled->mDisabled = true;
    VHOrderTest::HurtForHealer(priest, hurt, kFixtureSoldier);
    const_cast<VHUnitClass*>(soldier->GetUnitClass())->mRange = 2.0f;

    const struct
    {
        const char* mName;
        std::vector<VHComplexUnit*> mSelection;
        VHUnit* mUnder;
        unsigned long mKind;
    } rows[] = {
        {"nothing selected", {}, nearEnemy, 0},
        {"nothing under the pointer", {soldier}, nullptr, 0},
        {"soldier, enemy within range", {soldier}, nearEnemy, 3},
        {"soldier, enemy out of range", {soldier}, farEnemy, 1},
        {"disabled and unprotected", {citizen}, disabled, 2},
        {"citizen, damaged own house", {citizen}, damagedHouse, 5},
        {"citizen, sound own house", {citizen}, house, 0},
        {"citizen, tree", {citizen}, tree, 4},
        {"citizen and soldier, enemy", {citizen, soldier}, nearEnemy, 3},
        {"healer, hurt own soldier", {priest}, hurt, 18},
        {"soldier, own soldier", {soldier}, hurt, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.mName);
        Select(row.mSelection);
        EXPECT_EQ(KindOver(row.mUnder), row.mKind);
    }
}

int64_t ModsCitizenRule(VHUIFMainGame*, VHUnit*, unsigned long targetFlags, unsigned long, bool)
{
    return 40 + static_cast<int64_t>(targetFlags != 0);
}

int64_t ModsHealerRule(VHUIFMainGame*, VHUnit*, unsigned long, unsigned long, bool)
{
    return 43;
}

// The citizens' and the healers' rules are the form's overridable rows: bodies stored in their
// slots decide the kinds the pointer shows, until the defaults come back.
TEST_F(VHUIFMainGameCursorTest, TheCitizensAndHealersRulesAreTheOnesInTheirSlots)
{
    VHComplexUnit* const citizen = mWorld.Unit(kFixtureCitizen, 1, 0, 0);
    VHComplexUnit* const priest = mWorld.Unit(kFixturePriest, 1, 2, 0);
    VHComplexUnit* const hurt = mWorld.Unit(kFixtureSoldier, 1, 3, 0);
    VHUnit* const tree = mWorld.Simple(VHDbDataRoot::kFixtureTree, 0, 4, 10);
    VHOrderTest::HurtForHealer(priest, hurt, kFixtureSoldier);
    ASSERT_TRUE(gVHModOverridables.Replace("VHUIFMainGame::GetCommandOnUnit",
                                           reinterpret_cast<VHModFunction>(&ModsCitizenRule)));
    ASSERT_TRUE(gVHModOverridables.Replace("VHUIFMainGame::GetTransportCommand",
                                           reinterpret_cast<VHModFunction>(&ModsHealerRule)));
    Select({citizen});
    EXPECT_EQ(KindOver(tree), 41u);
    Select({priest});
    EXPECT_EQ(KindOver(hurt), 43u);
    gVHModOverridables.RestoreDefaults();
    Select({citizen});
    EXPECT_EQ(KindOver(tree), 4u);
    Select({priest});
    EXPECT_EQ(KindOver(hurt), 18u);
}

TEST_F(VHUIFMainGameCursorTest, AnAirBasesAircraftAttackFromWhereTheyAreWithTheirOwnRange)
{
    VHComplexUnit* const soldier = mWorld.Unit(kFixtureSoldier, 1, 1, 0);
    VHComplexUnit* const airport = mWorld.Unit(VHDbDataRoot::kFixtureAirport, 1, 12, 12);
    VHComplexUnit* const bomber = mWorld.Unit(VHDbDataRoot::kFixtureBomber, 1, 2, 2);
    VHComplexUnit* const farBomber = mWorld.Unit(VHDbDataRoot::kFixtureBomber, 1, 21, 21);
    VHComplexUnit* const enemy = mWorld.Unit(kFixtureSoldier, 2, 1, 1);
    const_cast<VHUnitClass*>(soldier->GetUnitClass())->mRange = 2.0f;
    ASSERT_TRUE(bomber->CanAttackClass(enemy->GetUnitClass()));
    ASSERT_TRUE(airport->GetUnitClass()->IsAirBase());
    Select({soldier, airport});
    // An empty base attacks nothing: the soldier alone is within its range.
    EXPECT_EQ(KindOver(enemy), 3u);
    // The base's bomber, a tile and a half away with range 4, is within its range too; together
    // with one twenty tiles off, some aircraft is out of range, wherever the base stands.
    airport->mCargo.push_back(bomber);
    EXPECT_EQ(KindOver(enemy), 3u);
    airport->mCargo.push_back(farBomber);
    EXPECT_EQ(KindOver(enemy), 1u);
    // A unit that carries units and is no air base is no attacker: the soldier carrying the
    // bomber is left out of the walk.
    airport->mCargo.clear();
    soldier->mCargo.push_back(bomber);
    Select({soldier});
    EXPECT_EQ(KindOver(enemy), 0u);
    soldier->mCargo.clear();
}

TEST_F(VHUIFMainGameCursorTest, ADeadFirstUnitOrAPointerOffTheScreenShowsThePlainPointer)
{
    VHComplexUnit* const soldier = mWorld.Unit(kFixtureSoldier, 1, 1, 0);
    VHComplexUnit* const enemy = mWorld.Unit(kFixtureSoldier, 2, 1, 1);
    Select({soldier});
    ASSERT_NE(KindOver(enemy), 0u);
    mView.mPointer = GE2DPoint(640.0f, 10.0f);
    EXPECT_EQ(KindOver(enemy), 0u);
    mView.mPointer = GE2DPoint(100.0f, 100.0f);
    soldier->mHitPoints = 0;
    EXPECT_EQ(KindOver(enemy), 0u);
}

TEST_F(VHUIFMainGameCursorTest, TheStatusRefreshLeavesAHeldKindAlone)
{
    VHComplexUnit* const soldier = mWorld.Unit(kFixtureSoldier, 1, 1, 0);
    mView.mPicked = mWorld.Unit(kFixtureSoldier, 2, 1, 1);
    Select({soldier});
    mView.mPointerKind = 22;
    mForm.SetCursorKindHeld(true);
    mForm.RefreshStatus();
    EXPECT_EQ(mView.mPointerKind, 22u);
    mForm.SetCursorKindHeld(false);
    mForm.RefreshStatus();
    EXPECT_NE(mView.mPointerKind, 22u);
}

} // namespace
