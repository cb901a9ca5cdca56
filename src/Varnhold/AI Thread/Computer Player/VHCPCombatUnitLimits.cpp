// How much of the population limit the army may take, for the unit selector's group sizes.
#include <cmath>

#include "VHCPCivilizationManager.h"
#include "VHCPCombatManager.h"
#include "VHCPUnitCounters.h"
#include "VHCPUnitManager.h"
#include "VHComputerPlayer.h"

namespace {

constexpr float kAllOutShare = 0.95f;

// The player's population limit; 0 when it is below 1.
long PopulationLimit(const VHComputerPlayer* player)
{
    const long limit = player != nullptr ? player->GetPopulationLimit(0) : 0;
    return limit < 1 ? 0 : limit;
}

} // namespace

float VHCPCombatManager::GetMilitaryShare() const
{
    if (mWonderRace)
        return kAllOutShare;
    return mPlayer != nullptr ? 1.0f - mPlayer->mTuning.mCitizenPercentage : 0.0f;
}

int64_t VHCPCombatManager::GetUnitLimit() const
{
    return static_cast<int64_t>(GetMilitaryShare() * static_cast<float>(PopulationLimit(mPlayer)));
}

int64_t VHCPCombatManager::GetUnitsAvailable() const
{
    const long limit = PopulationLimit(mPlayer);
    if (limit == 0)
        return 0;
    // The military units and those on order, each by its population cost.
    int64_t military = 0;
    VHCPCivilizationManager* const civilization = mPlayer->GetCivilizationManager();
    if (VHCPUnitManager* const units =
            civilization != nullptr ? civilization->GetUnitManager() : nullptr) {
        VHCPUGatherMilitaryUnitsCount count(mPlayer, true, true, true);
        units->GatherUnits(count);
        military = count.mExisting + count.mRequested;
    }
    const float limitF = static_cast<float>(limit);
    const float available = (GetMilitaryShare() - static_cast<float>(military) / limitF) * limitF;
    return static_cast<int64_t>(std::ceil(available));
}
