// Helpers of the attack subgroups' tests: a path-test world of land with a computer player
// (slot 3, an enemy of slot 1), its attack group in the commander, and units of made classes.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "FSMemoryFile.h"
#include "VHAIAnalysisTestMap.h"
#include "VHAIPathTestWorld.h"
#include "VHCPASGFactories.h"
#include "VHCPASGKinds.h"
#include "VHCPAttackCommander.h"
#include "VHCPAttackGroup.h"
#include "VHCPAttackSubGroup.h"
#include "VHCPAttackSubGroupUnit.h"
#include "VHCPCombatManager.h"
#include "../Computer Player/VHCPEconomyTestSupport.h"
#include "VHComplexUnit.h"
#include "VHDbDataRoot.h"
#include "VHUnitAction.h"
#include "VHComputerPlayer.h"
#include "VHUnitClass.h"

namespace VHCPMilitaryTest {

using Bytes = std::vector<unsigned char>;

// Classes of the tests: the data root's military rows.
constexpr long kMelee = VHDbDataRoot::kFixtureMilitaryMelee;
constexpr long kRanged = VHDbDataRoot::kFixtureMilitaryRanged;
constexpr long kShip = VHDbDataRoot::kFixtureMilitaryShip;
constexpr long kPlane = VHDbDataRoot::kFixtureMilitaryAirplane;

// Two islands of land split by a channel of deep water (columns 10 to 13).
inline VHAIPathTest::Rows TwoIslands()
{
    VHAIPathTest::Rows rows(24, std::string(24, '.'));
    for (std::string& row : rows)
        for (size_t c = 10; c < 14; ++c)
            row[c] = '~';
    return rows;
}

// A script that knows only the initial attack state (2016), for classes that must attack. A
// fixture takes it as a base before Battlefield: it outlives the world, whose units may still
// run its action when they go.
struct AttackActionScript
{
    VHUnitAction mAttackState{2016};
    VHUnitScript mAttackScript{{2016, &mAttackState}};
};

// While it lives the class knows the script's actions; its own script comes back after.
class ScriptedClass
{
public:
    ScriptedClass(VHUnitClass* unitClass, VHUnitScript* script)
        : mClass(unitClass), mSaved(unitClass->mScript)
    {
        unitClass->mScript = script;
    }
    ~ScriptedClass() { mClass->mScript = mSaved; }
    ScriptedClass(const ScriptedClass&) = delete;
    ScriptedClass& operator=(const ScriptedClass&) = delete;

private:
    VHUnitClass* mClass;
    VHUnitScript* mSaved;
};

// While it lives the members' target choice finds a path to every target, without a search (the
// fixtures install no path manager).
class EveryTargetReachable
{
public:
    EveryTargetReachable() : mSaved(VHCPAttackSubGroupUnit::sPathCheck)
    {
        VHCPAttackSubGroupUnit::sPathCheck = &Reachable;
    }
    ~EveryTargetReachable() { VHCPAttackSubGroupUnit::sPathCheck = mSaved; }
    EveryTargetReachable(const EveryTargetReachable&) = delete;
    EveryTargetReachable& operator=(const EveryTargetReachable&) = delete;

private:
    static bool Reachable(VHComplexUnit*, VHComplexUnit*, U2DPoint<long>* exit, bool, long)
    {
        if (exit != nullptr)
            *exit = U2DPoint<long>(0, 0);
        return true;
    }
    VHCPAttackSubGroupUnit::PathCheck mSaved;
};

class Battlefield : public ::testing::Test
{
protected:
    Battlefield() : Battlefield(VHAIPathTest::Rows(40, std::string(40, '.')), false) {}
    // A world of the rows; with `analysed` its continents and sub-sectors are built first.
    Battlefield(const VHAIPathTest::Rows& rows, bool analysed) : mWorld(rows)
    {
        if (analysed)
            mAnalysis = std::make_unique<VHAIAnalysisTest::Analysis>(mWorld);
        VHRegisterAttackSubGroupClasses();
        VHCPAttackSubGroup::SetAttackTargetPoolSize(kVHCPTargetsPerChunk, kVHCPMostTargetChunks);
        mPlayer = VHCPEconomyTest::AddComputerPlayer(mWorld);
        mCommander = mPlayer->GetCombatManager()->GetAttackCommander();
        mGroup = new VHCPAttackGroup(mCommander);
        mCommander->mGroups.push_back(mGroup);
    }

    // A new subgroup of the land kind's number in its least form, whose scan and update are the
    // base's: the tests of the base's behaviour use it.
    VHCPAttackSubGroup* NewLand()
    {
        VHCPAttackSubGroup* const subGroup = new VHCPASGLeastKind(mGroup, 0);
        mGroup->AddSubGroup(subGroup);
        return subGroup;
    }
    VHComplexUnit* Own(long type, long column, long row)
    {
        return mWorld.PlaceFor(mPlayer, type, column, row);
    }
    VHComplexUnit* Enemy(long type, long column, long row)
    {
        return mWorld.PlaceFor(mWorld.mWorld.GetPlayer(1), type, column, row);
    }
    void Advance(unsigned long ms) { mWorld.mSimulation.mTime += ms; }

    static Bytes Saved(const VHCPAttackSubGroup& subGroup)
    {
        FSMemoryFile file(0, true, 4096);
        EXPECT_EQ(subGroup.Save(0, 231, file), keseOK);
        const unsigned char* const data = file.GetData();
        return data == nullptr ? Bytes() : Bytes(data, data + file.GetDataLength());
    }
    static FSMemoryFile* Reading(const Bytes& bytes)
    {
        auto* const buffer = new unsigned char[bytes.size() + 1];
        std::copy(bytes.begin(), bytes.end(), buffer);
        return new FSMemoryFile(buffer, static_cast<unsigned long>(bytes.size()), 0, true);
    }

    VHAIPathTest::PathWorld mWorld;
    std::unique_ptr<VHAIAnalysisTest::Analysis> mAnalysis;
    // Every weapon hits every family that the fixture knows.
    VHUnitTest::CombatTables mTables;
    VHCPEconomyTest::ExtraClasses mClasses;
    VHComputerPlayer* mPlayer = nullptr;
    VHCPAttackCommander* mCommander = nullptr;
    VHCPAttackGroup* mGroup = nullptr;
};

} // namespace VHCPMilitaryTest
