// Helpers of the contagion tests: a world of the unit fixture's classes on a map, a simulation
// whose draws the test scripts and counts, unit sets of the fixture's types, calamity table rows
// for the contagious kinds and the calamities made from them.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <memory>
#include <vector>

#include "VHCCFire.h"
#include "VHCCLeprosy.h"
#include "VHCCPlague.h"
#include "VHCalamity.h"
#include "VHCalamityClass.h"
#include "VHContagionManager.h"
#include "VHDTRecords.h"
#include "VHDbMediaFakes.h"
#include "VHGraphicEffect.h"
#include "VHUnitSet.h"
#include "VHUnitSetManager.h"
#include "VHUnitTestSupport.h"

namespace VHContagionTest {

using VHUnitTest::FakePlayer;

// Unit sets of the fixture's types: 1 every type the tests use, 2 the swordsman only.
constexpr uint32_t kSetAll = 1;
constexpr uint32_t kSetSwordsmen = 2;

// The simulation's draws come from a script (the last value repeats once it runs out) and are
// counted.
class ScriptedSimulation : public VHUnitTest::DrivenSimulation
{
public:
    double GetRandom() override
    {
        ++mDraws;
        if (mScript.empty())
            return mValue;
        mValue = mScript.front();
        mScript.pop_front();
        return mValue;
    }
    std::deque<double> mScript;
    double mValue = 0.0;
};

// The graphic effects of the contagion tests (dbgfxeffects rows): 1 a cast that lasts 500 ms, 2 a
// cast drawn between units (kind 64), 3 one drawn between points (kind 35), 4 a cast that lasts
// longer than the calamities live. Declared before the scene, so that the classes give their
// references back before the table goes.
constexpr int32_t kEffectShortCast = 1;
constexpr int32_t kEffectBetweenUnits = 2;
constexpr int32_t kEffectBetweenPoints = 3;
constexpr int32_t kEffectLongCast = 4;
class Effects
{
public:
    Effects()
    {
        const std::string rows = "label,mID,mKind,mMediaIndex,mDuration,mLinkedEffectIndex1,"
                                 "mLinkedEffectIndex2,mLinkedEffectIndex3\n"
                                 "none,0,0,-1,0,-1,-1,-1\n"
                                 "short,1,3,-1,500,-1,-1,-1\n"
                                 "units,2,64,-1,0,-1,-1,-1\n"
                                 "points,3,35,-1,0,-1,-1,-1\n"
                                 "long,4,3,-1,20000,-1,-1,-1\n";
        auto file = VHDbFake::File(VHDbFake::Compile("dbgfxeffects", rows));
        EXPECT_EQ(VHGraphicEffect::LoadTable(file.get()), keseOK);
    }
    ~Effects() { VHGraphicEffect::UnloadTable(); }
    Effects(const Effects&) = delete;
    Effects& operator=(const Effects&) = delete;

    VHDbFake::Services mServices;
};

// A calamity table row of a kind with the fields the contagious kinds read.
inline VHCalamityData Row(int32_t classEnum, uint32_t unitSet)
{
    VHCalamityData row;
    std::memset(&row, 0, sizeof row);
    std::strcpy(row.label, "contagion");
    row.mClassEnum = classEnum;
    row.mLifeTime = 10000;
    row.mUnitSet = unitSet;
    row.mGraphicEffectID1 = -1;
    row.mGraphicEffectID2 = -1;
    row.mSoundID = -1;
    row.mSecondarySoundID = -1;
    return row;
}

// Fire: radius 3, chance 1 per second, 50 percent at once, 10 per second of burning.
inline VHCalamityData FireRow(uint32_t unitSet = kSetAll)
{
    VHCalamityData row = Row(kVHCalamityFire, unitSet);
    row.mFloatParam1 = 3.0f;
    row.mFloatParam2 = 1.0f;
    row.mIntParam2 = 50;
    row.mIntParam3 = 10;
    row.mIntParam4 = 1000;
    return row;
}

// Plague: radius 3, chance 1, 5 damage per 500 ms (it spreads every second whatever the row says).
inline VHCalamityData PlagueRow(uint32_t unitSet = kSetAll)
{
    VHCalamityData row = Row(kVHCalamityPlague, unitSet);
    row.mFloatParam1 = 3.0f;
    row.mFloatParam2 = 1.0f;
    row.mIntParam1 = 5;
    row.mIntParam2 = 500;
    return row;
}

// Leprosy: radius 2, 25 damage per 1000 ms; without an effect it lands at once.
inline VHCalamityData LeprosyRow(uint32_t unitSet = kSetAll)
{
    VHCalamityData row = Row(kVHCalamityLeprosy, unitSet);
    row.mIntParam1 = 2;
    row.mIntParam2 = 25;
    row.mIntParam3 = 1000;
    return row;
}

// A world of three players (1 and 2 at war) on a map, the fixture's unit classes, the scripted
// simulation and a recording presentation. Calamities made through it are deleted at the end,
// after the contagion helpers. The map's tiles form a diamond in its grid: the tests place units
// and aim at points relative to an origin inside it.
class Scene
{
public:
    explicit Scene(long side = 32, long origin = 20) : mWorld(side), mOrigin(origin)
    {
        VHUnitSet* const all = new VHUnitSet();
        for (const long type : {VHDbDataRoot::kFixtureCitizen, VHDbDataRoot::kFixtureSwordsman,
                                VHDbDataRoot::kFixtureHouse})
            all->AddUnitType(static_cast<unsigned long>(type));
        VHUnitSet* const swordsmen = new VHUnitSet();
        swordsmen->AddUnitType(static_cast<unsigned long>(VHDbDataRoot::kFixtureSwordsman));
        gUnitSetManager.mSets = {nullptr, all, swordsmen};
    }
    ~Scene()
    {
        mWorld.mWorld.ResetContagionManager();
        for (VHCalamity* const calamity : mCalamities)
            delete calamity;
        mClasses.clear();
        gUnitSetManager.Clear();
    }
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    template <class Kind>
    Kind* MakeClass(const VHCalamityData& row)
    {
        Kind* const kind = new Kind();
        kind->Initialize(&row);
        mClasses.emplace_back(kind);
        return kind;
    }
    // A calamity of a unit class at a target for the target's enemy (player 2 or 1 as caster's).
    VHCalamity* Cast(VHUnitCalamityClass* kind, VHUnit* target, VHUnit* caster = nullptr,
                     int64_t player = 1)
    {
        VHCalamity* const calamity = kind->CreateCalamity(target, caster);
        calamity->mPlayerNumber = player;
        mCalamities.push_back(calamity);
        return calamity;
    }
    VHCalamity* Cast(VHLocationCalamityClass* kind, const GE3DPoint& point,
                     VHUnit* caster = nullptr, int64_t player = 1)
    {
        VHCalamity* const calamity = kind->CreateCalamity(point, caster);
        calamity->mPlayerNumber = player;
        mCalamities.push_back(calamity);
        return calamity;
    }
    VHComplexUnit* Make(long type, long player, float x, float y)
    {
        return mWorld.Make(type, player, x + static_cast<float>(mOrigin),
                           y + static_cast<float>(mOrigin));
    }
    GE3DPoint Point(float x, float y) const
    {
        return GE3DPoint(x + static_cast<float>(mOrigin), y + static_cast<float>(mOrigin), 0.0f);
    }
    uint64_t Tile(long coordinate) const { return static_cast<uint64_t>(coordinate + mOrigin); }
    VHContagionManager& Contagion() { return *mWorld.mWorld.GetContagionManager(); }
    FakePlayer* Player(long index) { return mWorld.mPlayers[index]; }
    // The damage the owner of a unit was told of, summed.
    long DamageTo(long player) const
    {
        long sum = 0;
        for (const auto& entry : mWorld.mPlayers[player]->mDamage)
            sum += entry.second;
        return sum;
    }

    VHUnitTest::FixtureClasses mFixture;
    VHUnitTest::UnitWorld mWorld;
    ScriptedSimulation mSimulation;
    VHUnitTest::RecordingPresentation mPresentation;
    long mOrigin;
    std::vector<std::unique_ptr<VHCalamityClass>> mClasses;
    std::vector<VHCalamity*> mCalamities;
};

} // namespace VHContagionTest
