// Helpers of the tests that raise attack groups through the unit selector: a computer player
// tuned so that a group's size is the enemy's military count times `perEnemyUnit`, with room for
// 50 units and no citizen share, and a tree of the player's epoch 0 making the classes given, the
// first of them its favourite land class.
#pragma once

#include <vector>

#include "VHComputerPlayer.h"
#include "VHTechTreeTestSupport.h"
#include "VHUnitClassTable.h"

namespace VHCPSelectorTest {

inline void TuneForSelection(VHComputerPlayer* player, float perEnemyUnit)
{
    VHCPSavedTuning& t = player->mTuning;
    t.mSpareTuning13A = 100;
    t.mSpareTuning13B = 100;
    t.mDefenseGroupSizeMinPercent = 100;
    t.mDefenseGroupSizeMaxPercent = 100;
    t.mIntelligenceFractionA = perEnemyUnit;
    t.mIntelligenceFractionB = 0.0f;
    t.mAttackGroupModifierEasy = 100;
    t.mAttackGroupModifierMedium = 100;
    t.mAttackGroupModifierHard = 100;
    t.mCitizenPercentage = 0.0f;
    player->mPopulationLimit = 50;
}

// The tree's records outlive the player's tree made from them: the player's tree goes first.
class Armed
{
public:
    Armed(VHComputerPlayer* player, const std::vector<long>& classes, float perEnemyUnit)
        : mPlayer(player), mTree(1)
    {
        for (const long type : classes)
            mTree.Add(0, gUnitClassTable[type]);
        mTree.GiveTo(player, 0);
        if (!classes.empty())
            player->mFavoriteLandType = classes.front();
        TuneForSelection(player, perEnemyUnit);
    }
    ~Armed()
    {
        delete mPlayer->mTechTree;
        mPlayer->mTechTree = nullptr;
    }
    Armed(const Armed&) = delete;
    Armed& operator=(const Armed&) = delete;

    VHComputerPlayer* mPlayer;
    VHTechTreeTest::Tree mTree;
};

} // namespace VHCPSelectorTest
