/*
 * Resets a strategy, splits its group size among the four domains and frees what a unit selection
 * holds.
 */
#include "VHCPCombatStrategy.h"

#include "VHComplexUnit.h"
#include "VHPlayer.h"

void VHCPCombatStrategy::Reset()
{
    // From the last requirement to the first, as a list of owned records is emptied.
    while (!mRequirements.empty())
        mRequirements.pop_back();
    *this = VHCPCombatStrategy();
}

void VHCPCombatStrategy::Calculate(const VHPlayer* owner)
{
    const long limit = owner != nullptr ? owner->GetPopulationLimit(0) : 0;
    const float shares[4] = {mAirShare, mSeaShare, mLandShare, mSpaceShare};
    float weights[4] = {};
    float total = 0.0f;
    for (int k = 0; k < 4; ++k) {
        const float share = shares[k];
        // With a limit of 200, a share of 0.004 makes 0.8 units, truncated to 0, so that domain is
        // left out.
        if (share > 0.0f && static_cast<int64_t>(static_cast<float>(limit) * share) >= 1)
            weights[k] = share;
        total += weights[k];
    }
    int64_t rest = mGroupSize;
    // Size 10 with shares 0.5 air, 0.25 sea and 0.25 land gives 5, 2 and 2; the remaining 1 raises
    // land to 3.
    if (total > 0.0f) {
        int64_t* const counts[4] = {&mAirCount, &mSeaCount, &mLandCount, &mSpaceCount};
        for (int k = 0; k < 4; ++k) {
            *counts[k] = static_cast<int64_t>(weights[k] / total * static_cast<float>(mGroupSize));
            rest -= *counts[k];
        }
    }
    if (rest > 0)
        mLandCount += rest;
}

VHCPUnitSelectionGroup::~VHCPUnitSelectionGroup()
{
    // Must run in the body, while mPool still exists.
    for (VHComplexUnit* const unit : mPool.mPooled)
        unit->Release();
    delete mStrategy;
}
