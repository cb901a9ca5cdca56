// The area effect manager: the templates of the table (and a damaged table refused), making
// effects, the recomputation of which units each effect covers (healing, morale, whole-map
// effects, protected generators), the questions about places, and the simulation's clock.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "VHAreaEffectTestSupport.h"
#include "VHPhysicsTestSupport.h"
#include "VHWorldAreaEffects.h"

namespace {

using namespace VHUnitTest;
using namespace VHDbDataRoot;
using VHAETest::GiveEffects;

// The fixture's places are given from this corner of the map's playable diamond.
constexpr long kOrigin = 40;

class VHAEManagerTest : public ::testing::Test
{
protected:
    // Players 1 and 2 are at war: neither is the other's ally.
    VHAEManagerTest() : mClasses(false, false, true), mWorld(64), mTables(mClasses)
    {
        mWorld.mPlayers[1]->mDiplomaticStance[2] = 1;
        mWorld.mPlayers[2]->mDiplomaticStance[1] = 1;
    }

    // A unit of a type and player, its hit points below the most by `wound`.
    VHComplexUnit* Make(long type, long player, float x, float y, int64_t wound = 0)
    {
        VHComplexUnit* const unit = mWorld.Make(type, player, x + static_cast<float>(kOrigin),
                                                y + static_cast<float>(kOrigin));
        unit->mHitPoints -= wound;
        return unit;
    }
    static int64_t Wound(const VHComplexUnit* unit)
    {
        return unit->GetMaxHitPoints() - unit->mHitPoints;
    }

    DrivenSimulation mSimulation;
    RecordingPresentation mPresentation;
    FixtureClasses mClasses;
    UnitWorld mWorld;
    RecordingMiniMap mMiniMap;
    VHAETest::AreaEffectTables mTables;
};

TEST_F(VHAEManagerTest, TemplatesComeFromTheTableRowByRow)
{
    ASSERT_EQ(gAEManager.mTemplates.size(), static_cast<size_t>(kAreaEffectRows));
    EXPECT_EQ(gAEManager.mTemplates[kAreaEffectEmpty], nullptr);
    const VHAreaEffectTemplate* const healing = gAEManager.GetTemplate(kAreaEffectHealing);
    ASSERT_NE(healing, nullptr);
    EXPECT_EQ(healing->mKind, kVHAreaEffectHealing);
    EXPECT_EQ(healing->mShape, kVHAreaEffectCircle);
    EXPECT_EQ(healing->mMode, kVHAreaEffectAllies);
    EXPECT_EQ(healing->mUnitSet, kEveryUnitSet);
    EXPECT_EQ(healing->mLevel, 0);
    EXPECT_EQ(healing->mRadius, 3.0f);
    EXPECT_EQ(healing->mAlpha, 0.5f);
    EXPECT_EQ(healing->mID, 1);
    EXPECT_EQ(healing->mGraphicEffect, nullptr);
    EXPECT_EQ(gAEManager.GetTemplate(kAreaEffectMorale)->mLevel, 3);
    EXPECT_EQ(gAEManager.GetTemplate(kAreaEffectBuildingMorale)->mMaxLevel, 5);
    EXPECT_EQ(gAEManager.GetTemplate(kAreaEffectCloaking)->mKind, kVHAreaEffectCloaking);
    EXPECT_EQ(gAEManager.GetTemplate(kAreaEffectRows), nullptr);
    // Media of an empty row or an index past the table is nothing to load.
    gAEManager.LoadTemplateMedia(kAreaEffectEmpty);
    gAEManager.UnloadTemplateMedia(kAreaEffectRows + 5);
}

TEST_F(VHAEManagerTest, EachKindMakesItsEffectBoundToTheUnit)
{
    VHComplexUnit* const unit = Make(kFixtureSwordsman, 2, 10.5f, 10.5f);
    struct Case
    {
        long row;
        int64_t kind;
        bool immunity;
    };
    const Case cases[] = {
        {kAreaEffectHealing, kVHAreaEffectHealing, false},
        {kAreaEffectMorale, kVHAreaEffectMorale, false},
        {kAreaEffectBuildingMorale, kVHAreaEffectBuildingMorale, false},
        {kAreaEffectHeroMorale, kVHAreaEffectHeroMorale, false},
        {kAreaEffectOwnersImmunity, kVHAreaEffectCalamityImmunity, true},
        {kAreaEffectEconomy, kVHAreaEffectEconomy, false},
        {kAreaEffectCloaking, kVHAreaEffectCloaking, false},
    };
    const int64_t references = unit->GetReferenceCount();
    for (const Case& c : cases) {
        VHAreaEffect* const effect = gAEManager.CreateAreaEffect(c.row, unit);
        ASSERT_NE(effect, nullptr) << c.row;
        EXPECT_EQ(effect->GetKind(), c.kind);
        EXPECT_EQ(effect->IsImmunity(), c.immunity);
        EXPECT_EQ(effect->mUnit, unit);
        EXPECT_EQ(effect->mPlayer, 2);
        EXPECT_EQ(effect->GetReferenceCount(), 1);
        EXPECT_EQ(unit->GetReferenceCount(), references + 1);
        effect->Dereference();
        EXPECT_EQ(unit->GetReferenceCount(), references);
    }
    VHAreaEffect* const loose = gAEManager.CreateAreaEffect(kAreaEffectBuildingMorale, nullptr);
    EXPECT_NE(dynamic_cast<VHAEMoraleFromBuildings*>(loose), nullptr);
    EXPECT_EQ(loose->mPlayer, 0);
    loose->Dereference();
    // An empty row, a kind of no effect and an index past the table make nothing.
    for (const long row :
         {static_cast<long>(kAreaEffectEmpty), static_cast<long>(kAreaEffectUnknownKind), 999L})
        EXPECT_EQ(gAEManager.CreateAreaEffect(static_cast<unsigned long>(row), unit), nullptr);
}

TEST_F(VHAEManagerTest, ADamagedTableIsRefusedAndLeavesNoTemplate)
{
    struct Case
    {
        uint32_t count;
        size_t records;
        size_t extraBytes;
        ESResult result;
        size_t templates;
    };
    const Case cases[] = {
        {2, 2, 0, keseOK, 2},
        {0xFFFFFFFFu, 1, 0, keseBadData, 0}, // four billion rows from a file of one
        {3, 2, 0, keseBadData, 0},
        {2, 1, 100, keseBadData, 0}, // the second row cut short
    };
    mClasses.mRoot.RemoveData("db/dbareaeffect.csv");
    for (const Case& c : cases) {
        std::string bytes(4, '\0');
        std::memcpy(bytes.data(), &c.count, 4);
        for (size_t i = 0; i < c.records; ++i) {
            VHDTRecords::VHAreaEffectData row = {};
            std::strcpy(row.mName, "shelter");
            row.mID = static_cast<int32_t>(i + 1);
            row.mKind = 3;
            row.mRadius = 2.5f;
            bytes.append(reinterpret_cast<const char*>(&row), sizeof row);
        }
        bytes.append(c.extraBytes, '\0');
        mClasses.mRoot.WriteData("db/dbareaeffect.dat", bytes);
        FSFileSpec* file = nullptr;
        ASSERT_EQ(VHDbFindFile(mClasses.mPath, kDbAreaEffectFile, file), keseOK);
        EXPECT_EQ(VHLoadAreaEffects(file), c.result) << c.count;
        delete file;
        ASSERT_EQ(gAEManager.mTemplates.size(), c.templates) << c.count;
        if (c.templates > 0) {
            EXPECT_EQ(gAEManager.mTemplates[1]->mID, 2);
            EXPECT_EQ(gAEManager.mTemplates[1]->mRadius, 2.5f);
        }
    }
}

TEST_F(VHAEManagerTest, HealingHealsOthersByItsLevelPerSecondAtLeastOne)
{
    // A healer of level 0 (radius 3) among its player's units and an enemy.
    VHComplexUnit* const healer = Make(kFixtureSwordsman, 1, 20.5f, 20.5f, 5);
    VHComplexUnit* const patient = Make(kFixtureCitizen, 1, 21.5f, 20.5f, 5);
    VHComplexUnit* const almost = Make(kFixtureCitizen, 1, 20.5f, 21.5f, 1);
    VHComplexUnit* const whole = Make(kFixtureCitizen, 1, 19.5f, 20.5f);
    VHComplexUnit* const enemy = Make(kFixtureCitizen, 2, 20.5f, 19.5f, 5);
    VHComplexUnit* const distant = Make(kFixtureCitizen, 1, 24.5f, 20.5f, 5);
    GiveEffects(healer, {kAreaEffectHealing});
    gAEManager.Tick(2000.0f);
    EXPECT_EQ(Wound(patient), 4);
    EXPECT_EQ(Wound(almost), 0);
    EXPECT_EQ(whole->mAreaEffectsAffecting.GetCount(), 0u); // not repairable: not covered
    EXPECT_EQ(Wound(enemy), 5);
    EXPECT_EQ(Wound(distant), 5);
    EXPECT_EQ(Wound(healer), 5); // never by its own effect
    EXPECT_EQ(healer->mAreaEffectsAffecting.GetCount(), 0u);
    EXPECT_TRUE(almost->mAreaEffectsAffecting.GetCount() == 1u);

    // A second healer of level 5 over the whole map heals the first one by 10 per period, and
    // the stronger healing is the one that acts on the patient.
    VHComplexUnit* const wide = Make(kFixtureSoldier, 1, 50.5f, 50.5f, 20);
    GiveEffects(wide, {kAreaEffectWideHealing});
    gAEManager.Tick(2000.0f);
    EXPECT_EQ(Wound(healer), 0);
    EXPECT_EQ(Wound(patient), 0);
    EXPECT_EQ(Wound(distant), 0);
    EXPECT_EQ(Wound(enemy), 5);
    EXPECT_EQ(Wound(wide), 20);
    // While a cinematic plays nobody heals.
    patient->mHitPoints -= 3;
    mWorld.mWorld.mInCinematic = true;
    gAEManager.Tick(2000.0f);
    EXPECT_EQ(Wound(patient), 3);
    mWorld.mWorld.mInCinematic = false;
    GiveEffects(wide, {});
    GiveEffects(healer, {});
}

TEST_F(VHAEManagerTest, MoraleSoftensHitsAndANegativeLevelNeverWins)
{
    // The generator of the negative morale comes first in the unit order.
    VHComplexUnit* const gloomy = Make(kFixtureCitizen, 1, 30.5f, 30.5f);
    VHComplexUnit* const leader = Make(kFixtureSwordsman, 1, 31.5f, 30.5f);
    VHComplexUnit* const soldier = Make(kFixtureArcher, 1, 30.5f, 31.5f);
    GiveEffects(gloomy, {kAreaEffectNegativeMorale});
    GiveEffects(leader, {kAreaEffectMorale});
    gAEManager.Tick(2000.0f);
    ASSERT_EQ(soldier->mAreaEffectsAffecting.GetCount(), 1u);
    EXPECT_EQ(soldier->mAreaEffectsAffecting.mEffects[0]->mUnit, leader);
    long taken = 0;
    soldier->mAreaEffectsAffecting.ApplyModifiers(kVHAreaEffectDamageTaken, 20, taken, soldier);
    EXPECT_EQ(taken, 14);
    // The morale of the citizens' set covers the citizen only.
    GiveEffects(gloomy, {});
    VHComplexUnit* const rally = Make(kFixtureTower, 1, 40.5f, 40.5f);
    VHComplexUnit* const citizen = Make(kFixtureCitizen, 1, 41.5f, 40.5f);
    VHComplexUnit* const guard = Make(kFixtureSoldier, 1, 40.5f, 41.5f);
    GiveEffects(rally, {kAreaEffectCitizenMorale});
    gAEManager.Tick(2000.0f);
    EXPECT_EQ(citizen->mAreaEffectsAffecting.GetCount(), 1u);
    EXPECT_EQ(guard->mAreaEffectsAffecting.GetCount(), 0u);
    for (VHComplexUnit* const unit : {gloomy, leader, rally})
        GiveEffects(unit, {});
}

TEST_F(VHAEManagerTest, WholeMapEffectsCoverEveryEligibleUnitOfThePlayers)
{
    VHComplexUnit* const market = Make(kFixtureTower, 1, 2.5f, 2.5f);
    VHComplexUnit* const far = Make(kFixtureCitizen, 1, 50.5f, 50.5f);
    VHComplexUnit* const unbuilt = Make(kFixtureCitizen, 1, 30.5f, 30.5f);
    VHComplexUnit* const other = Make(kFixtureCitizen, 2, 3.5f, 2.5f);
    VHComplexUnit* const wild = Make(kFixtureAnimal, 0, 2.5f, 3.5f);
    unbuilt->mIsComplete = false;
    GiveEffects(market, {kAreaEffectEconomy});
    gAEManager.Tick(2000.0f);
    EXPECT_EQ(far->mAreaEffectsAffecting.GetCount(), 1u);
    EXPECT_EQ(market->mAreaEffectsAffecting.GetCount(), 1u);
    EXPECT_EQ(unbuilt->mAreaEffectsAffecting.GetCount(), 0u);
    EXPECT_EQ(other->mAreaEffectsAffecting.GetCount(), 0u);
    EXPECT_EQ(wild->mAreaEffectsAffecting.GetCount(), 0u);
    // Recomputed every time, never piled up.
    gAEManager.Tick(2000.0f);
    EXPECT_EQ(far->mAreaEffectsAffecting.GetCount(), 1u);
    GiveEffects(market, {});
}

TEST_F(VHAEManagerTest, TheWorldsUnitsTakeNoEffectFromANearbyGenerator)
{
    // An immunity for every player, found around the shrine.
    VHComplexUnit* const shrine = Make(kFixtureTower, 1, 10.5f, 10.5f);
    VHComplexUnit* const wild = Make(kFixtureAnimal, 0, 11.5f, 10.5f);
    GiveEffects(shrine, {kAreaEffectEveryonesImmunity});
    gAEManager.Tick(2000.0f);
    gAEManager.Tick(2000.0f);
    EXPECT_EQ(wild->mAreaEffectsAffecting.GetCount(), 0u);
    EXPECT_EQ(shrine->mAreaEffectsAffecting.GetCount(), 1u);
    GiveEffects(shrine, {});
}

TEST_F(VHAEManagerTest, AProtectedGeneratorActsOnNobody)
{
    VHComplexUnit* const leader = Make(kFixtureSwordsman, 1, 30.5f, 30.5f);
    VHComplexUnit* const soldier = Make(kFixtureArcher, 1, 31.5f, 30.5f);
    GiveEffects(leader, {kAreaEffectMorale, kAreaEffectOwnersImmunity});
    for (const long protection : {26L, 28L}) {
        leader->mDisabled = true;
        leader->mProtectionKind = protection;
        gAEManager.Tick(2000.0f);
        EXPECT_EQ(soldier->mAreaEffectsAffecting.GetCount(), 0u) << protection;
        // Its effects are still where it stands for the questions about places.
        EXPECT_TRUE(
            gAEManager.HasAreaEffect(kVHAreaEffectCalamityImmunity, 30 + kOrigin, 30 + kOrigin, 1));
    }
    leader->mDisabled = false;
    gAEManager.Tick(2000.0f);
    EXPECT_EQ(soldier->mAreaEffectsAffecting.GetCount(), 2u);
    GiveEffects(leader, {});
}

TEST_F(VHAEManagerTest, ImmunitiesBlockThePlayersTheirModeNames)
{
    VHComplexUnit* const owners = Make(kFixtureTower, 1, 20.5f, 20.5f);
    VHComplexUnit* const everyones = Make(kFixtureTower, 2, 40.5f, 40.5f);
    GiveEffects(owners, {kAreaEffectOwnersImmunity});
    GiveEffects(everyones, {kAreaEffectEveryonesImmunity});
    gAEManager.Tick(2000.0f);
    struct Case
    {
        long x, y, player;
        bool blocked;
        bool effect;
    };
    const Case cases[] = {
        {20, 20, 1, false, true},  {20, 20, 2, true, false}, {25, 25, 2, true, false},
        {26, 20, 2, false, false}, {40, 40, 1, false, true}, {40, 40, 2, false, true},
    };
    for (const Case& c : cases) {
        const long x = c.x + kOrigin;
        const long y = c.y + kOrigin;
        EXPECT_EQ(gAEManager.HasAreaEffect2(kVHAreaEffectCalamityImmunity, x, y, c.player),
                  c.blocked)
            << c.x << " " << c.player;
        EXPECT_EQ(gAEManager.HasAreaEffect(kVHAreaEffectCalamityImmunity, x, y, c.player), c.effect)
            << c.x << " " << c.player;
    }
    const long at = 20 + kOrigin;
    EXPECT_FALSE(gAEManager.HasAreaEffect2(kVHAreaEffectConversionImmunity, at, at, 2));
    // The effects of a list can be left out.
    EXPECT_FALSE(gAEManager.HasEffect(kVHAreaEffectCalamityImmunity, static_cast<float>(at),
                                      static_cast<float>(at), 2, true,
                                      &owners->mAreaEffectsGenerated));
    // The world cleared, nothing is anywhere.
    gAEManager.ClearEffects();
    EXPECT_FALSE(gAEManager.HasAreaEffect2(kVHAreaEffectCalamityImmunity, at, at, 2));
    GiveEffects(owners, {});
    GiveEffects(everyones, {});
}

TEST_F(VHAEManagerTest, TwoRunsGiveTheSameChecksums)
{
    const auto run = [this]() {
        std::vector<unsigned long> sums;
        VHComplexUnit* const healer = Make(kFixtureSwordsman, 1, 12.5f, 12.5f, 30);
        VHComplexUnit* const leader = Make(kFixtureTower, 2, 14.5f, 12.5f, 100);
        VHComplexUnit* const wounded = Make(kFixtureCitizen, 1, 13.5f, 13.5f, 40);
        GiveEffects(healer, {kAreaEffectHealing, kAreaEffectMorale});
        GiveEffects(leader, {kAreaEffectWideHealing, kAreaEffectCloaking});
        for (int tick = 0; tick < 4; ++tick) {
            gAEManager.Tick(2000.0f);
            healer->mPhysicalModel.mTransformation.SetPosition(
                GE3DPoint(static_cast<float>(kOrigin + 12 + tick) + 0.5f,
                          static_cast<float>(kOrigin) + 12.5f, 0.0f));
            unsigned long sum = 0;
            for (VHComplexUnit* const unit : {healer, leader, wounded})
                sum += unit->GetChecksum(8) + static_cast<unsigned long>(unit->mHitPoints);
            sums.push_back(sum);
        }
        GiveEffects(healer, {});
        GiveEffects(leader, {});
        for (VHComplexUnit* const unit : {healer, leader, wounded})
            unit->RemoveAffectingAreaEffects();
        return sums;
    };
    const std::vector<unsigned long> first = run();
    mWorld.mWorld.RemoveAllUnits();
    for (FakePlayer* const player : mWorld.mPlayers)
        player->mCounter = 0;
    EXPECT_EQ(run(), first);
}

// A saved game keeps the effects as the last recomputation left them: a generator that walked on
// since still leaves its effect where the pass put it, a building morale keeps its count, and the
// units it covered stay covered. A load remakes every effect at its unit with nothing covered;
// the restore puts the rest back so that a loaded game answers as the running one.
TEST_F(VHAEManagerTest, ALoadedGameGetsTheEffectsAsTheLastRecomputationLeftThem)
{
    VHComplexUnit* const leader = Make(kFixtureSwordsman, 1, 10.5f, 10.5f);
    VHComplexUnit* const soldier = Make(kFixtureArcher, 1, 11.5f, 10.5f);
    VHComplexUnit* const shrine = Make(kFixtureTower, 1, 20.5f, 20.5f);
    VHComplexUnit* const fallen = Make(kFixtureCitizen, 1, 30.5f, 10.5f);
    GiveEffects(leader, {kAreaEffectMorale, kAreaEffectBuildingMorale});
    GiveEffects(shrine, {kAreaEffectOwnersImmunity});
    GiveEffects(fallen, {kAreaEffectHealing});
    gAEManager.Tick(2000.0f);
    // Between two passes: the leader walks away, its building morale has counted three, and a
    // generator falls (a load remakes no effect of it).
    leader->SetLocationXY(static_cast<float>(kOrigin) + 40.5f, static_cast<float>(kOrigin) + 40.5f,
                          true);
    auto* temples = static_cast<VHAEMoraleFromBuildings*>(leader->mAreaEffectsGenerated.mEffects[1]);
    temples->mCount = 3;
    fallen->mHitPoints = 0;
    const long at = 10 + kOrigin;
    const auto answers = [&]() {
        long taken = 0;
        soldier->mAreaEffectsAffecting.ApplyModifiers(kVHAreaEffectDamageTaken, 20, taken, soldier);
        return std::vector<long>{
            taken,
            gAEManager.HasAreaEffect(kVHAreaEffectMorale, at, at, 1),
            gAEManager.HasAreaEffect(kVHAreaEffectMorale, at + 30, at + 30, 1),
            gAEManager.HasAreaEffect2(kVHAreaEffectCalamityImmunity, at + 10, at + 10, 2),
            static_cast<long>(temples->GetLevel()),
            static_cast<long>(soldier->GetChecksum(8) + leader->GetChecksum(8))};
    };
    const std::vector<long> running = answers();
    EXPECT_EQ(running[0], 14);
    EXPECT_EQ(running[1], 1);
    EXPECT_EQ(running[2], 0);
    EXPECT_EQ(running[3], 1);
    const VHWorldAreaEffects saved = VHWorldAreaEffectsOf(mWorld.mWorld);
    // The fallen unit's effect is in the region list but cannot be named after a load.
    EXPECT_EQ(saved.mGenerated.size(), 3u);
    EXPECT_EQ(saved.mRegion.size(), 3u);

    // What a load leaves: effects remade at their units, no region list, nobody covered.
    for (VHComplexUnit* const unit : {leader, soldier, shrine, fallen})
        unit->mAreaEffectsAffecting.Release();
    gAEManager.ClearEffects();
    fallen->mAreaEffectsGenerated.Release();
    leader->MakeAreaEffects();
    shrine->MakeAreaEffects();
    temples = static_cast<VHAEMoraleFromBuildings*>(leader->mAreaEffectsGenerated.mEffects[1]);
    EXPECT_NE(answers(), running);

    // An entry naming a unit the game lacks, or an effect past its unit's list, changes nothing.
    VHWorldAreaEffects unknown = saved;
    unknown.mCovered.push_back({0x0200FFFF, {}});
    EXPECT_FALSE(VHRestoreWorldAreaEffects(mWorld.mWorld, unknown));
    VHWorldAreaEffects past = saved;
    past.mRegion.push_back({leader->mUnitID, 2});
    EXPECT_FALSE(VHRestoreWorldAreaEffects(mWorld.mWorld, past));
    EXPECT_EQ(gAEManager.mRegionList.GetCount(), 0u);

    ASSERT_TRUE(VHRestoreWorldAreaEffects(mWorld.mWorld, saved));
    EXPECT_EQ(answers(), running);
    EXPECT_EQ(VHWorldAreaEffectsOf(mWorld.mWorld), saved);
    for (VHComplexUnit* const unit : {leader, shrine})
        GiveEffects(unit, {});
    for (VHComplexUnit* const unit : {leader, soldier, shrine, fallen})
        unit->RemoveAffectingAreaEffects();
}

// The simulation's clock: every tick adds its length, and at 2000 ms one recomputation runs and
// the remainder is carried.
class HookPhysics : public VHPhysicsTest::RecordingPhysics
{
public:
    void RunRecomputation(unsigned long milliseconds) { VHPhysics::AreaEffectsTick(milliseconds); }
};

TEST_F(VHAEManagerTest, TheClockCarriesTheRemainderAndRecomputesAtMostOncePerTick)
{
    struct Case
    {
        float tickLength;
        std::vector<int> recomputing; // the ticks (from 1) that recompute
    };
    const Case cases[] = {
        {300.0f, {7, 14, 20}},
        {2500.0f, {1, 2, 3, 4, 5}}, // a tick longer than the period still recomputes once
        {2000.0f, {1, 2, 3, 4, 5}},
    };
    for (const Case& c : cases) {
        HookPhysics physics;
        physics.mGameMsPerTick = c.tickLength;
        std::vector<int> recomputing;
        for (int tick = 1; tick <= 20 && recomputing.size() < c.recomputing.size(); ++tick) {
            physics.mSteps.clear();
            physics.UpdateAreaEffectsClock();
            for (const std::string& step : physics.mSteps) {
                if (step == "area effects 2000")
                    recomputing.push_back(tick);
            }
        }
        EXPECT_EQ(recomputing, c.recomputing) << c.tickLength;
    }
    // The simulation's step is the manager's recomputation.
    VHComplexUnit* const healer = Make(kFixtureSwordsman, 1, 20.5f, 20.5f);
    VHComplexUnit* const patient = Make(kFixtureCitizen, 1, 21.5f, 20.5f, 5);
    GiveEffects(healer, {kAreaEffectHealing});
    HookPhysics physics;
    physics.RunRecomputation(2000);
    EXPECT_EQ(Wound(patient), 4);
    GiveEffects(healer, {});
}

} // namespace
