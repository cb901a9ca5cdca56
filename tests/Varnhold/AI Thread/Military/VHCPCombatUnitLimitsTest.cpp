#include <gtest/gtest.h>

#include "VHCPMilitaryTestSupport.h"
#include "VHUnitClassTable.h"

using namespace VHCPMilitaryTest;

namespace {

struct LimitCase
{
    long mPopulationLimit;
    float mCitizenShare;
    bool mAllOut;
    // Soldiers of population cost 2 in the army.
    long mSoldiers;
    int64_t mLimit;
    int64_t mAvailable;
};

TEST_F(Battlefield, TheArmyTakesWhatTheCitizensLeaveOrMostOfItAllOut)
{
    VHUnitClass* const soldier = gUnitClassTable[kMelee];
    const int64_t cost = soldier->mTransportSize;
    soldier->mTransportSize = 2;
    VHCPCombatManager* const combat = mPlayer->GetCombatManager();
    const LimitCase cases[] = {
        {100, 0.3f, false, 0, 70, 70},
        {100, 0.3f, true, 0, 95, 95},
        // A half is truncated for the limit and rounded up for what is left.
        {7, 0.5f, false, 0, 3, 4},
        {10, 0.25f, false, 1, 7, 6},
        // No population: nothing, whatever the army holds.
        {0, 0.3f, false, 2, 0, 0},
        // An army beyond its share leaves a negative number.
        {10, 0.5f, false, 3, 5, -1},
    };
    // The soldiers only grow from case to case.
    long placed = 0;
    for (const LimitCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "limit " << c.mPopulationLimit << " soldiers "
                                        << c.mSoldiers << " all-out " << c.mAllOut);
        for (; placed < c.mSoldiers; ++placed)
            Own(kMelee, 2 + placed, 2);
        mPlayer->mPopulationLimit = c.mPopulationLimit;
        mPlayer->mTuning.mCitizenPercentage = c.mCitizenShare;
        combat->mWonderRace = c.mAllOut;
        EXPECT_EQ(combat->GetUnitLimit(), c.mLimit);
        EXPECT_EQ(combat->GetUnitsAvailable(), c.mAvailable);
    }
    soldier->mTransportSize = cost;
}

} // namespace
