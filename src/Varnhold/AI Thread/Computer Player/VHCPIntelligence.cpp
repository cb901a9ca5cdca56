#include "VHCPIntelligence.h"

#include "VHCPAttackGroup.h"
#include "VHCPCombatManager.h"
#include "VHCPDCTownThreat.h"
#include "VHCPUnitManager.h"
#include "VHComplexUnit.h"
#include "VHPlayer.h"
#include "VHSimulationHost.h"
#include "VHUnitClass.h"
#include "VHWorld.h"

namespace {

struct Cell
{
    long mSumX = 0;
    long mSumY = 0;
    long mUnits = 0;
    uint64_t mStrength = 0;
};

} // namespace

// The domain total a subgroup kind counts in: land, sea, air, other.
int VHCPIntelligencePlayerFile::DomainOf(const VHUnitClass* unitClass)
{
    switch (VHCPAttackGroup::GetSubGroupKind(unitClass)) {
    case 0: return 0;
    case 1:
    case 3:
    case 6: return 1;
    case 2:
    case 4:
    case 5: return 2;
    default: return 3;
    }
}

void VHCPIntelligencePlayerFile::Update(const VHPlayer* player)
{
    mArmies.clear();
    for (uint64_t& total : mInfluence)
        total = 0;
    std::vector<VHComplexUnit*> units;
    VHCPGetUnitsInIdOrder(player, units);
    Count(player, units);
    if (player == nullptr)
        return;
    std::map<U2DPoint<long>, Cell, VHCPDCPointOrder> cells;
    for (const VHComplexUnit* const unit : units) {
        if (!VHCPIsLiveUnit(unit) || !VHCPCombatManager::IsMilitaryClass(unit->mUnitClass))
            continue;
        const uint64_t influence = unit->mUnitClass->mInfluence > 0
                                       ? static_cast<uint64_t>(unit->mUnitClass->mInfluence)
                                       : 0;
        mInfluence[DomainOf(unit->mUnitClass)] += influence;
        const long x = static_cast<long>(unit->mTileX);
        const long y = static_cast<long>(unit->mTileY);
        if (x < 0 || y < 0)
            continue;
        Cell& cell = cells[U2DPoint<long>(x / kArmyCell, y / kArmyCell)];
        cell.mSumX += x;
        cell.mSumY += y;
        ++cell.mUnits;
        cell.mStrength += influence;
    }
    for (const auto& entry : cells) {
        VHCPIArmy army;
        army.mCenter = U2DPoint<long>(entry.second.mSumX / entry.second.mUnits,
                                      entry.second.mSumY / entry.second.mUnits);
        army.mStrength = entry.second.mStrength;
        mArmies.push_back(army);
    }
}

uint64_t VHCPIntelligencePlayerFile::GetTotalInfluence() const
{
    return mInfluence[0] + mInfluence[1] + mInfluence[2] + mInfluence[3];
}

VHCPIntelligencePlayerFile* VHCPIntelligence::GetFile(long index)
{
    if (gWorld == nullptr || index < 1 || index >= static_cast<long>(gWorld->mNumPlayers))
        return nullptr;
    const VHPlayer* const player = gWorld->GetPlayer(index);
    if (player == nullptr)
        return nullptr;
    VHCPIntelligencePlayerFile& file = mFiles[index];
    const unsigned long now = VHSimulation().GetGameTime();
    if (!file.mBuilt || file.mBuiltAt != now) {
        file.Update(player);
        file.mBuilt = true;
        file.mBuiltAt = now;
    }
    return &file;
}

void VHCPIntelligence::Refresh()
{
    if (gWorld == nullptr)
        return;
    for (long index = 1; index < static_cast<long>(gWorld->mNumPlayers); ++index)
        GetFile(index);
}
