// Helpers of the defence commander's tests: the battlefield's computer player (slot 3) with towns
// of square or many-sided outlines for itself and other players, and intelligence files whose
// armies the tests place by hand.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "../Military/VHCPMilitaryTestSupport.h"
#include "VHCPDefenseCommander.h"
#include "VHCPIntelligence.h"
#include "VHCPMilitaryAidPackage.h"
#include "VHTown.h"

namespace VHCPDefenseTest {

class DefenseField : public VHCPMilitaryTest::Battlefield
{
protected:
    DefenseField() : mDefense(mPlayer->GetCombatManager()->GetDefenseCommander())
    {
        mPlayer->mDifficulty = 1;
    }
    ~DefenseField() override
    {
        for (long slot = 0; slot < 4; ++slot)
            if (VHPlayer* const player = mWorld.mWorld.GetPlayer(slot))
                player->ClearTowns();
    }

    // A town of the owner whose outline is the hull of the points, with its tiles and value.
    VHTown* Town(VHPlayer* owner, int64_t number, const std::vector<U2DPoint<long>>& outline,
                 uint64_t value = 10)
    {
        VHTown* const town = new VHTown(owner, number);
        town->mHull.SetPoints(outline, false);
        town->mTiles.Create(outline);
        town->mTownInfluence = value;
        owner->mTowns.push_back(town);
        owner->mTownsByID[number] = town;
        return town;
    }
    // The square town from (x0, y0) to (x1, y1).
    VHTown* Square(VHPlayer* owner, int64_t number, long x0, long y0, long x1, long y1,
                   uint64_t value = 10)
    {
        return Town(owner, number,
                    {U2DPoint<long>(x0, y0), U2DPoint<long>(x1, y0), U2DPoint<long>(x1, y1),
                     U2DPoint<long>(x0, y1)},
                    value);
    }
    // The computer player's square town between two ASCII tiles of the diagonal, with the aid
    // threshold of the tests (0.1) and an empty file of its own.
    VHTown* HomeTown(int64_t number, long from, long to)
    {
        const U2DPoint<long> a = mWorld.Tile(from, from);
        const U2DPoint<long> b = mWorld.Tile(to, to);
        mPlayer->mTuning.mMilitaryAidValue = 0.1f;
        File(3);
        return Square(mPlayer, number, a.mX, a.mY, b.mX, b.mY);
    }
    // The player's file, taken as built at the current time, with its armies and its land total.
    VHCPIntelligencePlayerFile& File(long index, uint64_t landTotal = 100)
    {
        VHCPIntelligencePlayerFile& file = mDefense->GetIntelligence().mFiles[index];
        file.mBuilt = true;
        file.mBuiltAt = mWorld.mSimulation.mTime;
        file.mInfluence[0] = landTotal;
        return file;
    }
    void Army(long index, long x, long y, uint64_t strength)
    {
        VHCPIntelligencePlayerFile& file = File(index, File(index).mInfluence[0]);
        VHCPIArmy army;
        army.mCenter = U2DPoint<long>(x, y);
        army.mStrength = strength;
        file.mArmies.push_back(army);
    }
    VHUnitTest::FakePlayer* Fake(long slot) { return mWorld.mPlayers[slot]; }

    VHCPDefenseCommander* mDefense;
};

} // namespace VHCPDefenseTest
