// A member and the calamities of its enemies: exposed to one it could catch near a carrier, and,
// carrying one, walking up to an enemy it could pass it to. Calamity 2 (class 8) affects the unit
// set that holds the melee soldiers only.
#include <gtest/gtest.h>

#include "VHAEManager.h"
#include "VHAreaEffect.h"
#include "VHCPASTargetUnit.h"
#include "VHCPMilitaryTestSupport.h"
#include "VHCalamityClass.h"
#include "VHUnitSet.h"
#include "VHUnitSetManager.h"

using namespace VHCPMilitaryTest;

namespace {

constexpr uint64_t kCalamity = 2;
constexpr unsigned long kAffectedSet = 1;

// The simulation of the tests that names the set of the calamity's class.
class CalamitySimulation : public VHUnitTest::DrivenSimulation
{
public:
    bool GetCalamityUnitSet(long calamityClass, long& unitSet) override
    {
        if (calamityClass != 8)
            return false;
        unitSet = static_cast<long>(kAffectedSet);
        return true;
    }
};

class Contagion : public Battlefield
{
protected:
    Contagion()
    {
        mSimulation.mTime = mWorld.mSimulation.mTime;
        auto* const set = new VHUnitSet();
        set->AddUnitType(static_cast<unsigned long>(kMelee));
        gUnitSetManager.mSets = {nullptr, set};
    }
    ~Contagion() override
    {
        gAEManager.ClearEffects();
        gUnitSetManager.Clear();
    }
    // A subgroup of one own unit of the type at (2, 10), carrying the flags; its member.
    VHCPAttackSubGroupUnit* Member(long type, uint64_t flags)
    {
        mSubGroup = NewLand();
        VHComplexUnit* const unit = Own(type, 2, 10);
        unit->mCalamityFlags = flags;
        mSubGroup->AddUnit(unit);
        return mSubGroup->mUnits.front();
    }
    VHComplexUnit* Carrier(long type, long column, long row, uint64_t flags)
    {
        VHComplexUnit* const unit = Enemy(type, column, row);
        unit->mCalamityFlags = flags;
        return unit;
    }

    // An immunity to calamities of the player, for its own units within two tiles of the tile.
    void Immunity(const VHPlayer* player, long column, long row)
    {
        auto* const areaTemplate = new VHAreaEffectTemplate();
        areaTemplate->mKind = kVHCalamityImmunityEffect;
        areaTemplate->mMode = kVHAreaEffectOwnerOnly;
        areaTemplate->mRadius = 2.0f;
        VHAreaEffect* const effect = new VHAECalamityImmunity(areaTemplate);
        areaTemplate->Dereference();
        const U2DPoint<long> at = mWorld.Tile(column, row);
        effect->mPlayer = static_cast<long>(player->mPlayerNumber);
        effect->mPosition = GE2DPoint(static_cast<float>(at.mX), static_cast<float>(at.mY));
        gAEManager.mRegionList.Add(effect);
        effect->Dereference();
    }

    CalamitySimulation mSimulation;
    VHCPAttackSubGroup* mSubGroup = nullptr;
};

struct ExposureCase
{
    const char* mName;
    long mOwnType;
    uint64_t mOwnFlags;
    long mColumn; // the carrier's, on the member's row
    uint64_t mCarrierFlags;
    bool mExposed;
};

TEST_F(Contagion, AMemberIsExposedNearACarrierOfACalamityItCouldCatch)
{
    const ExposureCase cases[] = {
        {"a carrier 6 tiles away", kMelee, 0, 8, kCalamity, true},
        {"a carrier 8 tiles away", kMelee, 0, 10, kCalamity, true},
        {"a carrier 9 tiles away", kMelee, 0, 11, kCalamity, false},
        {"an enemy that carries nothing", kMelee, 0, 6, 0, false},
        {"a calamity the member has already", kMelee, kCalamity, 6, kCalamity, false},
        {"a class the calamity leaves alone", kRanged, 0, 6, kCalamity, false},
        {"a calamity of no unit set", kMelee, 0, 6, 4, false},
    };
    for (const ExposureCase& c : cases) {
        SCOPED_TRACE(c.mName);
        VHCPAttackSubGroupUnit* const member = Member(c.mOwnType, c.mOwnFlags);
        VHComplexUnit* const carrier = Carrier(kMelee, c.mColumn, 10, c.mCarrierFlags);
        mSubGroup->ScanTargets(true);
        ASSERT_EQ(mSubGroup->GetNumTargets(), 1);
        EXPECT_EQ(member->IsExposedToCalamity(), c.mExposed);
        EXPECT_EQ(member->CheckCondition(902, 0), c.mExposed);
        mSubGroup->ClearTargets();
        mSubGroup->ReleaseUnits();
        mWorld.Lift(carrier);
    }
}

TEST_F(Contagion, ACarrierPicksAnEnemyThatLacksItsCalamityAndCanCatchIt)
{
    VHCPAttackSubGroupUnit* const clean = Member(kMelee, 0);
    VHComplexUnit* const first = Enemy(kMelee, 6, 10);
    mSubGroup->ScanTargets(true);
    EXPECT_EQ(clean->PickContagionTarget(false), nullptr);
    EXPECT_FALSE(clean->CheckCondition(301, 0));
    mSubGroup->ClearTargets();
    mSubGroup->ReleaseUnits();
    mWorld.Lift(first);

    VHCPAttackSubGroupUnit* const member = Member(kMelee, kCalamity);
    Carrier(kMelee, 4, 12, kCalamity);       // has it already
    Enemy(kRanged, 4, 8);                    // not affected
    VHComplexUnit* const far = Enemy(kMelee, 12, 10);
    VHComplexUnit* const near = Enemy(kMelee, 4, 10);
    mSubGroup->ScanTargets(true);
    ASSERT_EQ(mSubGroup->GetNumTargets(), 4);
    // Unweighted: the first that qualifies from the last record on.
    VHComplexUnit* last = nullptr;
    for (const VHCPASTargetUnit* const record : mSubGroup->mTargets) {
        if (record->mUnit == far || record->mUnit == near)
            last = record->mUnit;
    }
    EXPECT_EQ(member->PickContagionTarget(false), last);
    EXPECT_TRUE(member->CheckCondition(301, 0));
    // Weighted: the near one scores 40 and at least 5 more, the far one (10 tiles) 5 and at most
    // 25 more, so the near one wins whatever the draws.
    for (int draw = 0; draw < 20; ++draw)
        EXPECT_EQ(member->PickContagionTarget(true), near);
}

// Spreading walks up to the chosen enemy; the walk is given up once the target is lost: dead,
// aboard a transport, or the carrier cured.
TEST_F(Contagion, SpreadingWalksToTheTargetUntilItIsLost)
{
    VHCPAttackSubGroupUnit* const member = Member(kMelee, kCalamity);
    VHComplexUnit* const enemy = Enemy(kMelee, 6, 10);
    mSubGroup->ScanTargets(true);
    const long before = mCommander->mGoalsThisUpdate;
    member->mState = 300;
    member->Update(1000);
    EXPECT_EQ(member->mState, 301);
    EXPECT_EQ(member->mTargetUnit, enemy);
    EXPECT_EQ(member->mRetargetTime, 0u);
    EXPECT_EQ(mCommander->mGoalsThisUpdate, before + 1);
    EXPECT_NE(member->mUnit->mCurrentGoal, nullptr);
    // While the target is not lost the member stays.
    EXPECT_FALSE(member->IsContagionTargetLost());
    member->Update(2000);
    EXPECT_EQ(member->mState, 301);
    member->mUnit->mCalamityFlags = 0;
    EXPECT_FALSE(member->IsContagionTargetLost());
    member->mUnit->mCalamityFlags = kCalamity;
    enemy->mHitPoints = 0;
    EXPECT_TRUE(member->IsContagionTargetLost());
    member->SetTarget(nullptr);
    EXPECT_TRUE(member->IsContagionTargetLost());
}

// An immunity of the member's owner around it keeps it from being exposed; an immunity of the
// enemy around a target keeps a carrier from choosing it, and a chosen target that comes under one
// is lost. Another player's immunity changes nothing.
TEST_F(Contagion, AnImmunityOfTheUnitsOwnerKeepsItOutOfTheContagion)
{
    VHCPAttackSubGroupUnit* const member = Member(kMelee, 0);
    VHComplexUnit* const carrier = Carrier(kMelee, 6, 10, kCalamity);
    mSubGroup->ScanTargets(true);
    ASSERT_TRUE(member->IsExposedToCalamity());
    Immunity(mWorld.mWorld.GetPlayer(1), 2, 10);
    EXPECT_TRUE(member->IsExposedToCalamity());
    Immunity(mPlayer, 2, 10);
    EXPECT_FALSE(member->IsExposedToCalamity());
    EXPECT_FALSE(member->CheckCondition(902, 0));
    mSubGroup->ClearTargets();
    mSubGroup->ReleaseUnits();
    mWorld.Lift(carrier);
    gAEManager.ClearEffects();

    VHCPAttackSubGroupUnit* const sick = Member(kMelee, kCalamity);
    VHComplexUnit* const guarded = Enemy(kMelee, 4, 10);
    VHComplexUnit* const open = Enemy(kMelee, 12, 10);
    mSubGroup->ScanTargets(true);
    Immunity(mWorld.mWorld.GetPlayer(1), 4, 10);
    for (int draw = 0; draw < 10; ++draw)
        EXPECT_EQ(sick->PickContagionTarget(true), open);
    EXPECT_EQ(sick->PickContagionTarget(false), open);
    sick->SetTarget(open);
    EXPECT_FALSE(sick->IsContagionTargetLost());
    Immunity(mWorld.mWorld.GetPlayer(1), 12, 10);
    EXPECT_TRUE(sick->IsContagionTargetLost());
    EXPECT_EQ(sick->PickContagionTarget(false), nullptr);
    EXPECT_NE(guarded, nullptr);
}

} // namespace
