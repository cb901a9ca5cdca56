// Contacts, ignored targets, reach and gates of complex units.
#include <gtest/gtest.h>

#include "VHComplexUnit.h"
#include "VHMap.h"
#include "VHTile.h"
#include "VHUnitAction.h"
#include "VHUnitClassUpgrade.h"
#include "VHTestModelGraphic.h"
#include "VHUUModelPoints.h"
#include "VHUnitReach.h"
#include "VHUnitTestSupport.h"
#include "VHWorldUnitLists.h"

namespace {

using namespace VHUnitTest;
using VHDbDataRoot::kFixtureCitizen;
using VHDbDataRoot::kFixtureHouse;
using VHDbDataRoot::kFixtureSwordsman;

// The class table's placement puts units on their tiles; the tests link the units they need.
void PutOnTile(VHWorld& world, VHUnit* unit)
{
    // Tile coordinates pick the tile here, not the world position. When the tile is missing,
    // ASSERT_NE returns from this helper only: the calling test goes on, and Place still records
    // the unit, which is why TakeOffTile accepts a missing tile.
    RTSTile* const tile =
        world.GetMap()->GetTile(static_cast<long>(unit->mTileX), static_cast<long>(unit->mTileY));
    ASSERT_NE(tile, nullptr);
    // AddUnit takes the present list and returns the one to keep, so its result has to be stored
    // back on the tile.
    tile->mUnitList = tile->AddUnit(unit, tile->mUnitList);
}

void TakeOffTile(VHWorld& world, VHUnit* unit)
{
    // The lookup uses the unit's coordinates at the time of the call. They lead to the tile chosen
    // by PutOnTile only if the unit has not changed tile in between, so a test that places a unit
    // and then moves it must take care of that itself.
    RTSTile* const tile =
        world.GetMap()->GetTile(static_cast<long>(unit->mTileX), static_cast<long>(unit->mTileY));
    if (tile != nullptr)
        tile->RemoveUnit(unit);
}

// A class that flies over the others.
class FlyingClass : public VHUnitClass
{
public:
    bool FliesOver() override { return true; }
};

// Declaration order matters: mSimulation, mClasses and mWorld are built before mA and mB, which
// come from mWorld.Make. Making a unit does not link it to a tile, so a test calls Place for each
// unit that a contact search should find.
class VHComplexUnitReachTest : public ::testing::Test
{
protected:
    // The two units stand on neighbouring tiles, 10 and 11 of row 9, and differ in the second
    // argument (1 and 2). Many expected distances below are counted from mA's x of 10.5.
    VHComplexUnitReachTest()
        : mA(mWorld.Make(kFixtureSwordsman, 1, 10.5f, 9.5f)),
          mB(mWorld.Make(kFixtureSwordsman, 2, 11.5f, 9.5f))
    {}
    // A destructor's body runs before the members are destroyed, so the world and its map still
    // exist while the units are unlinked.
    ~VHComplexUnitReachTest() override
    {
        for (VHUnit* const unit : mOnTiles)
            TakeOffTile(mWorld.mWorld, unit);
    }
    void Place(VHUnit* unit)
    {
        PutOnTile(mWorld.mWorld, unit);
        mOnTiles.push_back(unit);
    }

    DrivenSimulation mSimulation;
    FixtureClasses mClasses;
    UnitWorld mWorld;
    VHComplexUnit* mA;
    VHComplexUnit* mB;
    std::vector<VHUnit*> mOnTiles;
};

TEST_F(VHComplexUnitReachTest, ContactsAreMutualCountedAndRebuiltOnATileChange)
{
    Place(mB);
    // The count is compared with this starting value because the unit may already be referenced
    // elsewhere; only the one reference added by the contact matters.
    const int64_t references = mB->GetReferenceCount();
    // mA itself is on no tile list. The search needs only the target to be linked, and it fills
    // the contact lists of both units.
    mA->FindContacts();
    ASSERT_EQ(mA->mContacts.GetCount(), 1u);
    EXPECT_EQ(mA->mContacts.GetHead()->mValue, mB);
    ASSERT_EQ(mB->mContacts.GetCount(), 1u);
    EXPECT_EQ(mB->GetReferenceCount(), references + 1);
    // Finding again adds nobody twice.
    mA->FindContacts();
    EXPECT_EQ(mA->mContacts.GetCount(), 1u);
    // Moving within the tile keeps the contacts; moving away drops them on both sides.
    mA->SetLocationXY(10.75f, 9.5f, true);
    EXPECT_EQ(mA->mContacts.GetCount(), 1u);
    // x = 14.5 is tile 14, three away from mB's tile 11. The reference count returning to its
    // start shows that the dropped contact gave up its reference.
    mA->SetLocationXY(14.5f, 9.5f, true);
    EXPECT_TRUE(mA->mContacts.IsEmpty());
    EXPECT_TRUE(mB->mContacts.IsEmpty());
    EXPECT_EQ(mB->GetReferenceCount(), references);
    // Back next to it, the new tile's neighbours become contacts again.
    mA->SetLocationXY(12.25f, 9.5f, true);
    EXPECT_EQ(mA->mContacts.GetCount(), 1u);
    EXPECT_EQ(mB->mContacts.GetCount(), 1u);
}

TEST_F(VHComplexUnitReachTest, ASmallSphereSearchesTheNeighbouringTilesWithinHalfATile)
{
    VHComplexUnit* const far = mWorld.Make(kFixtureSwordsman, 2, 12.5f, 9.5f);
    Place(mB);
    Place(far);
    mA->mUnitClass->mInnerCollisionSphere = 0.2f;
    // Going from 10.5 straight to 10.9 would stay on tile 10 and rebuild nothing. This detour
    // makes the next move a tile change, which starts the search with the small sphere.
    mA->SetLocationXY(14.5f, 9.5f, true);
    // Half a tile around x = 10.9 covers tiles 10 and 11, not 12.
    mA->SetLocationXY(10.9f, 9.5f, true);
    EXPECT_EQ(mA->mContacts.GetCount(), 1u);
    mA->mUnitClass->mInnerCollisionSphere = 0.0f;
}

TEST_F(VHComplexUnitReachTest, FliersAndFoundationsAreNoContacts)
{
    Place(mB);
    FlyingClass flying;
    VHUnitClass* const own = mB->mUnitClass;
    mB->mUnitClass = &flying;
    mA->FindContacts();
    EXPECT_TRUE(mA->mContacts.IsEmpty());
    // The class is restored before the foundation check so that only the foundation flag can keep
    // mB out. It also has to happen before the test ends, as flying is a local object that mB must
    // not point to afterwards.
    mB->mUnitClass = own;
    mB->SetFoundation(true);
    mA->FindContacts();
    EXPECT_TRUE(mA->mContacts.IsEmpty());
    mB->SetFoundation(false);
}

TEST_F(VHComplexUnitReachTest, IgnoredTargetsExpireAfterThirtySecondsOfGameTime)
{
    VHComplexUnit* const c = mWorld.Make(kFixtureSwordsman, 2, 12.5f, 9.5f);
    mSimulation.mTime = 1000;
    mA->IgnoreTarget(mB);
    mSimulation.mTime = 5000;
    mA->IgnoreTarget(c);
    mA->IgnoreTarget(mB); // moves the expiry only
    // New entries go to the front and a repeated target keeps its place. c was added after mB, so
    // mB stays at index 1 while its expiry moves from 31000 to 5000 + 30000 = 35000.
    ASSERT_EQ(mA->mIgnoredTargets.size(), 2u);
    EXPECT_EQ(mA->mIgnoredTargets[1].mTargetID, static_cast<int64_t>(mB->mUnitID));
    EXPECT_EQ(mA->mIgnoredTargets[1].mExpiryTime, 35000);
    mSimulation.mTime = 34999;
    EXPECT_TRUE(mA->IsTargetIgnored(mB, true));
    // Once the target moves, the position check forgets it.
    mB->SetLocationXY(11.5f, 10.5f, true);
    // Passing false leaves the position out, so the moved target still counts as ignored. This
    // call has to come first, since the next one, with true, removes the entry.
    EXPECT_TRUE(mA->IsTargetIgnored(mB, false));
    EXPECT_FALSE(mA->IsTargetIgnored(mB, true));
    EXPECT_EQ(mA->mIgnoredTargets.size(), 1u);
    // An expired entry takes every older one with it.
    mA->IgnoreTarget(mB);
    // mB was ignored again at 34999, so its entry ends at 64999 and still holds at exactly that
    // time; it is gone at 65000. c's entry ended at 35000, and asking for c removes it without
    // touching the newer one in front.
    mSimulation.mTime = 64999;
    EXPECT_FALSE(mA->IsTargetIgnored(c, false));
    EXPECT_TRUE(mA->mIgnoredTargets.empty() == false);
    mSimulation.mTime = 65000;
    EXPECT_FALSE(mA->IsTargetIgnored(mB, false));
    EXPECT_TRUE(mA->mIgnoredTargets.empty());
}

TEST_F(VHComplexUnitReachTest, ASavedGameGivesEveryUnitBackTheTargetsItIgnoresInTheirOrder)
{
    VHComplexUnit* const c = mWorld.Make(kFixtureSwordsman, 2, 12.5f, 9.5f);
    mSimulation.mTime = 1000;
    mA->IgnoreTarget(mB);
    mSimulation.mTime = 5000;
    mA->IgnoreTarget(c);
    c->IgnoreTarget(mA);
    const std::vector<VHWorldIgnoredTarget> saved = VHWorldIgnoredTargetsOf(mWorld.mWorld);
    // Two entries come from mA and one from c.
    ASSERT_EQ(saved.size(), 3u);
    // A loaded game's units begin with none.
    const auto before = mA->mIgnoredTargets;
    mA->mIgnoredTargets.clear();
    c->mIgnoredTargets.clear();
    ASSERT_TRUE(VHRestoreWorldIgnoredTargets(mWorld.mWorld, saved));
    EXPECT_EQ(VHWorldIgnoredTargetsOf(mWorld.mWorld), saved);
    ASSERT_EQ(mA->mIgnoredTargets.size(), 2u);
    // The newest entry comes first, so c (expiry 35000) is at index 0 and mB (expiry 31000) at
    // index 1. Restoring must keep this order, because expiry cuts off everything behind an
    // expired entry.
    EXPECT_EQ(mA->mIgnoredTargets[0].mTargetID, static_cast<int64_t>(c->mUnitID));
    EXPECT_EQ(mA->mIgnoredTargets[1].mExpiryTime, before[1].mExpiryTime);
    mSimulation.mTime = 30999;
    EXPECT_TRUE(mA->IsTargetIgnored(mB, true));
    EXPECT_TRUE(c->IsTargetIgnored(mA, true));
    // An entry of a unit the game does not have changes nothing.
    std::vector<VHWorldIgnoredTarget> unknown = saved;
    // The bad entry follows three valid ones, so the call has to report failure even though the
    // earlier entries could be restored.
    unknown.push_back({0x0200FFFF, 1, 1, 2, 2, static_cast<int64_t>(mA->mUnitID), 9000});
    EXPECT_FALSE(VHRestoreWorldIgnoredTargets(mWorld.mWorld, unknown));
    EXPECT_EQ(mA->mIgnoredTargets.size(), 2u);
}

TEST_F(VHComplexUnitReachTest, ReachFollowsTheMeleeRangedAndHealRules)
{
    VHUnitClass* const unitClass = mA->mUnitClass;
    VHUnitClassUpgrade* const upgrade = mA->mPlayerUnitClass;
    struct Case
    {
        const char* name;
        bool melee;
        float range;
        float sphere;
        float targetX;
        bool inReach;
    } cases[] = {
        {"no range", true, 0.0f, 0.5f, 11.0f, false},
        {"melee touching", true, 1.0f, 0.5f, 11.0f, true},
        {"melee apart", true, 1.0f, 0.5f, 12.5f, false},
        {"ranged within", false, 3.0f, 0.0f, 13.4f, true},
        {"ranged beyond", false, 3.0f, 0.0f, 14.1f, false},
    };
    for (const Case& c : cases) {
        unitClass->mIsMelee = c.melee;
        unitClass->mInnerCollisionSphere = c.sphere;
        upgrade->mRange = c.range;
        mB->SetLocationXY(c.targetX, 9.5f, true);
        EXPECT_EQ(mA->IsInReach(mB), c.inReach) << c.name;
    }
    // A dead target is never in reach.
    mB->SetLocationXY(11.0f, 9.5f, true);
    mB->mHitPoints = 0;
    EXPECT_FALSE(mA->IsInReach(mB));
    unitClass->mIsMelee = false;
    unitClass->mInnerCollisionSphere = 0.0f;
}

TEST_F(VHComplexUnitReachTest, BallisticUnitsMeasureTheHitDistanceBeforeTheArc)
{
    VHUnitClass shell;
    shell.mCategory = 9;
    shell.mAcceleration = 9.8f;
    VHUnitClass* const unitClass = mA->mUnitClass;
    mA->mProjectileClass = &shell;
    unitClass->mProjectileClass = &shell;
    mA->mPlayerUnitClass->mRange = 3.0f;
    // At this speed the range alone decides: the targets are 2.5 and 3.5 tiles away against a
    // range of 3. The later speed of 1 fails at 2.5 tiles, which leaves the arc as the only cause.
    mA->mPlayerUnitClass->mLaunchSpeed = 10.0f;
    struct Case
    {
        float targetX;
        bool inReach;
    } cases[] = {{13.0f, true}, {14.0f, false}};
    for (const Case& c : cases) {
        mB->SetLocationXY(c.targetX, 9.5f, true);
        EXPECT_EQ(mA->IsInReach(mB), c.inReach) << c.targetX;
    }
    // Too slow a shell does not reach a target within range.
    mA->mPlayerUnitClass->mLaunchSpeed = 1.0f;
    mB->SetLocationXY(13.0f, 9.5f, true);
    EXPECT_FALSE(mA->IsInReach(mB));
    // shell is a local object, so both pointers to it are cleared before it goes away.
    mA->mProjectileClass = nullptr;
    unitClass->mProjectileClass = nullptr;
}

// The archer model's two launch points sit half a tile apart across the unit; at the edge of the
// arc only one of them reaches. The reach test tries them in turn from the current one and keeps
// the last one it tried.
TEST_F(VHComplexUnitReachTest, BallisticReachTriesTheLaunchPointsInTurn)
{
    // The shell class lives on the stack: the unit and its class let go of it however the test
    // ends.
    struct Shell
    {
        explicit Shell(VHComplexUnit* unit) : mUnit(unit)
        {
            mClass.mCategory = 9;
            mClass.mAcceleration = 9.8f;
            mUnit->mProjectileClass = &mClass;
            mUnit->mUnitClass->mProjectileClass = &mClass;
        }
        ~Shell()
        {
            mUnit->mProjectileClass = nullptr;
            mUnit->mUnitClass->mProjectileClass = nullptr;
        }
        VHComplexUnit* mUnit;
        VHUnitClass mClass;
    } shell(mA);
    // The scan and the cases stay well below 100 tiles, so range never refuses a target and only
    // the arc decides.
    mA->mPlayerUnitClass->mRange = 100.0f;
    mA->mPlayerUnitClass->mLaunchSpeed = 5.27f;
    mA->mPlayerUnitClass->mScale = 1.0f;
    const VHTestModelGraphic archer(mA->mPlayerUnitClass, "archer.cem");
    ASSERT_EQ(VHUULaunchPointCount(mA), 2u);
    GETransformation upright = mA->mPhysicalModel.mTransformation;
    upright.SetOrientationYPR(0.0f, 0.0f, 0.0f);
    mA->mPhysicalModel.mTransformation = upright;
    // Along the unit's x axis the two points lie half a tile apart in their distance to the
    // target's drop point (its tile's centre): with this launch speed the arc reaches 4 tiles.
    const auto reaches = [&](int64_t shot) {
        mA->mShotIndex = shot;
        return VHCanBallisticHit(mA, mB);
    };
    float edge = 0.0f;
    int64_t near = -1;
    // The scan moves the target outwards and stops at the first x where the two points disagree.
    // near then holds the index of the point that reaches, so the test need not assume which one
    // lies closer to the target.
    for (float x = 12.0f; x < 30.0f && near < 0; x += 0.05f) {
        mB->SetLocationXY(x, 9.5f, true);
        const bool first = reaches(0);
        const bool second = reaches(1);
        if (first != second) {
            edge = x;
            near = first ? 0 : 1;
        }
    }
    ASSERT_GE(near, 0) << "no distance where one launch point reaches and the other does not";
    mB->SetLocationXY(edge, 9.5f, true);
    struct Case
    {
        const char* name;
        float x;
        int64_t start;
        bool inReach;
        int64_t shot;
    } cases[] = {
        {"the current point misses: the other one is taken", edge, 1 - near, true, near},
        {"the current point reaches: it stays", edge, near, true, near},
        {"beyond both: the last one tried stays", edge + 5.0f, 0, false, 1},
        {"beyond both from the second", edge + 5.0f, 1, false, 0},
        {"an index past the points counts round", edge, near + 2, true, near},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mB->SetLocationXY(c.x, 9.5f, true);
        // IsInReach writes mShotIndex, so every case sets its own start.
        mA->mShotIndex = c.start;
        EXPECT_EQ(mA->IsInReach(mB), c.inReach);
        EXPECT_EQ(mA->mShotIndex, c.shot);
    }
}

TEST_F(VHComplexUnitReachTest, OnlyUnitsOfRangeOneBorderATarget)
{
    VHComplexUnit* const house = mWorld.Make(kFixtureHouse, 2, 13.0f, 9.0f);
    struct Case
    {
        float range;
        float x;
        float y;
        // On row 9, tiles 12 and 15 border the house and tile 16 is one too far. The last case
        // repeats the first position with range 1.5, so only the range refuses it.
        bool borders;
    } cases[] = {
        {1.0f, 12.5f, 9.5f, true},  {1.0f, 15.5f, 9.5f, true},  {1.0f, 14.5f, 10.5f, false},
        {1.0f, 16.5f, 9.5f, false}, {1.5f, 12.5f, 9.5f, false},
    };
    for (const Case& c : cases) {
        mA->mPlayerUnitClass->mRange = c.range;
        mA->SetLocationXY(c.x, c.y, true);
        EXPECT_EQ(mA->IsOnTileBorderingTarget(house), c.borders) << c.x << "," << c.y;
    }
}

TEST_F(VHComplexUnitReachTest, GatesLetThroughByStanceLockAndUnitType)
{
    VHUnitClass* const unitClass = mA->mUnitClass;
    const int64_t category = unitClass->mCategory;
    VHUnitAction closed(15001);
    VHUnitAction open(15000);
    // Changing the category turns mA into the gate under test. It is set on the class, so the old
    // value is kept and put back at the end.
    unitClass->mCategory = kVHCategoryGate;
    VHComplexUnit* const friendUnit = mWorld.Make(kFixtureSwordsman, 1, 12.5f, 9.5f);
    struct Case
    {
        VHUnitAction* action;
        bool locked;
        VHComplexUnit* mover;
        bool passable;
    } cases[] = {
        {&open, true, mB, true},
        {&closed, false, nullptr, false},
        {&closed, false, friendUnit, true},
        {&closed, true, friendUnit, false},
        {&closed, false, mB, false},
    };
    for (const Case& c : cases) {
        mA->mAction = c.action;
        mA->mIsLocked = c.locked;
        EXPECT_EQ(mA->IsPassableBy(c.mover), c.passable);
    }
    // The actions are local objects, so the unit must not keep a pointer to one.
    mA->mAction = nullptr;
    unitClass->mCategory = category;
}

TEST_F(VHComplexUnitReachTest, TimersRunDownByTheTickAndStopAtZero)
{
    // One tick takes off 100: 150 becomes 50, and the second call stops at 0 instead of reaching
    // -50.
    mA->mReloadTimer = 150;
    mA->UpdateReloadTimer();
    EXPECT_EQ(mA->mReloadTimer, 50);
    mA->UpdateReloadTimer();
    EXPECT_EQ(mA->mReloadTimer, 0);
    mA->mHealSearchTimer = 0.05f;
    mA->UpdateHealSearchTimer();
    EXPECT_EQ(mA->mHealSearchTimer, 0.0f);
}

} // namespace
