// The ground of the prophets' and calamity analysers' tests: a land subgroup of the computer
// player with made caster classes, a fake calamity class for every calamity number that a caster
// weighs (each with its technology in the players' trees), scripted score draws and helpers that
// set down targets and find a caster's analyser.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <utility>
#include <vector>

#include "VHCPASGProphet.h"
#include "VHCPCalamityAnalyserKinds.h"
#include "VHCPMilitaryTestSupport.h"
#include "VHCPProphetTestSupport.h"
#include "VHCalamityManager.h"
#include "VHUnitAction.h"
#include "VHUnitSet.h"

namespace VHCPProphetTest {

using namespace VHCPMilitaryTest;

constexpr long kProphet = 216;
constexpr long kMechProphet = 611;
constexpr long kHero = 612;
constexpr long kCitizen = 613;
constexpr long kBuilding = 614;
constexpr long kWonder = 615;
// The calamity numbers of the tests.
constexpr int64_t kEarthquake = 3;
constexpr int64_t kHurricane = 4;
constexpr int64_t kPlague = 7;
constexpr int64_t kFamine = 8;
constexpr int64_t kVolcano = 9;
constexpr int64_t kFire = 10;
constexpr int64_t kShieldBattery = 13;
constexpr int64_t kMorale = 14;
constexpr int64_t kTimeWarp = 15;
constexpr int64_t kTeleport = 16;
constexpr int64_t kInferno = 17;
constexpr int64_t kAntiMatter = 18;
constexpr int64_t kNanoVirus = 19;
constexpr int64_t kEveryCalamity[] = {3, 4, 7, 8, 9, 10, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22};

// The draws, scripted: each float draw takes the next answer (the low bound when none is left);
// the whole-number draws are the driven simulation's, their bounds kept.
class ScriptedDraws : public VHUnitTest::DrivenSimulation
{
public:
    float GetRandom(float low, float high) override
    {
        mBounds.push_back({low, high});
        if (mAnswers.empty())
            return low;
        const float answer = mAnswers.front();
        mAnswers.pop_front();
        return answer;
    }
    long GetRandom(long low, long high) override
    {
        mWholeBounds.push_back({low, high});
        return VHUnitTest::DrivenSimulation::GetRandom(low, high);
    }
    using VHUnitTest::DrivenSimulation::GetRandom;
    std::deque<float> mAnswers;
    std::vector<std::pair<float, float>> mBounds;
    std::vector<std::pair<long, long>> mWholeBounds;
};

class Prophets : public Battlefield
{
protected:
    // An analysed world: a plain member's choice takes only targets in a path sub-sector.
    Prophets() : Battlefield(VHAIPathTest::Rows(40, std::string(40, '.')), true)
    {
        for (const long type : {kProphet, kMechProphet, kHero}) {
            VHUnitClass* const caster = mClasses.Unit(type, 5, true, false);
            caster->mMaxVelocity = 1.0f;
            caster->mHasCalamityCommand = type != kHero;
            caster->mAIKind = type == kHero ? 27 : 0;
            caster->mInSet56 = type == kMechProphet;
        }
        mClasses.Unit(kCitizen, 6, true, false);
        mClasses.Building(kBuilding, 1);
        mClasses.Building(kWonder, 1);
        // The wonder's node is of the wonders' kind.
        mTree.Add(0, gUnitClassTable[kWonder], 4);
        for (const int64_t calamity : kEveryCalamity) {
            auto* const fake = new FakeCalamity();
            mFake[calamity] = fake;
            VHCalamityManager::Get().SetCalamityClass(static_cast<uint64_t>(calamity), fake);
            RTSTechTreeNodeData& node = mTree.Add(0, gUnitClassTable[kCitizen], 5);
            node.mMakesUnit = false;
            node.mCalamity = calamity;
            mTechnology[calamity] = node.mID;
        }
        mTree.GiveTo(mPlayer, 0);
        mTree.GiveTo(mWorld.mWorld.GetPlayer(1), 0);
        mSubGroup = NewLand();
    }
    ~Prophets() override
    {
        mSubGroup->ClearTargets();
        mSubGroup->ReleaseUnits();
        // The units read the tree's records to their end, and the tree goes before the world.
        mWorld.mWorld.RemoveAllUnits();
        for (const auto& entry : mTechnology)
            VHCalamityManager::Get().SetCalamityClass(static_cast<uint64_t>(entry.first), nullptr);
        VHCalamityManager::Delete();
    }
    // A caster of the class with the calamities' technologies, as a member of the subgroup.
    VHCPASGUProphet* Caster(long type, const std::vector<int64_t>& calamities, long column = 10,
                            long row = 10)
    {
        std::vector<int64_t>& list = gUnitClassTable[type]->mAttributes;
        list.clear();
        for (const int64_t calamity : calamities)
            list.push_back(mTechnology[calamity]);
        VHComplexUnit* const unit = Own(type, column, row);
        unit->mPower = 20;
        mSubGroup->AddUnit(unit);
        // The subgroup ranks its members by worth: the new one is found by its unit.
        auto* const prophet = dynamic_cast<VHCPASGUProphet*>(mSubGroup->FindUnit(unit));
        EXPECT_NE(prophet, nullptr);
        return prophet;
    }
    // An enemy target record of the subgroup, the counts taken again.
    VHComplexUnit* Target(long type, long column, long row, int64_t neighbours = 0)
    {
        VHComplexUnit* const unit = Enemy(type, column, row);
        VHCPASTargetUnit* const record = VHCPAttackSubGroup::NewTarget(unit);
        record->mNeighbors = neighbours;
        mSubGroup->mTargets.push_back(record);
        mSubGroup->CountTargets();
        return unit;
    }
    // A plain member of the subgroup.
    VHCPAttackSubGroupUnit* Member(long type, long column, long row)
    {
        VHComplexUnit* const unit = Own(type, column, row);
        mSubGroup->AddUnit(unit);
        return mSubGroup->FindUnit(unit);
    }
    VHCPASGUProphetCalamityAnalyzerBase* Analyser(VHCPASGUProphet* prophet, int64_t calamity)
    {
        if (prophet->mAnalyzers.empty())
            prophet->MakeAnalyzers();
        for (VHCPASGUProphetCalamityAnalyzerBase* const analyser : prophet->mAnalyzers) {
            if (analyser->mCalamity == calamity)
                return analyser;
        }
        return nullptr;
    }
    // The analyser's calamity affects the unit types given (a set the fixture keeps).
    void AffectOnly(VHCPASGUProphetCalamityAnalyzerBase* analyser, const std::vector<long>& types)
    {
        mSets.emplace_back();
        for (const long type : types)
            mSets.back().AddUnitType(static_cast<unsigned long>(type));
        analyser->mUnitSet = &mSets.back();
    }

    // The scores' tech tree and calamity classes outlive the world's units.
    VHCPEconomyTest::Tree mTree{1};
    std::map<int64_t, FakeCalamity*> mFake; // owned by the calamity manager
    std::map<int64_t, int64_t> mTechnology;
    std::deque<VHUnitSet> mSets;
    ScriptedDraws mDraws;
    // A script with the initial attack state, living as long as the units that may run it.
    VHUnitAction mAttackState{2016};
    VHUnitScript mAttackScript;
    VHCPAttackSubGroup* mSubGroup = nullptr;
};

} // namespace VHCPProphetTest
