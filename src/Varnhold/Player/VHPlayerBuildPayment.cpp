// What building and repairing ask of a builder's owner: whether it can pay for a number of hit
// points of repair on a building (that share of the building's technology cost, for the
// repairer's unit type as producer), and the construction sites it keeps, counted, so that a
// builder finds the nearest one.
#include "VHComplexUnit.h"
#include "VHModHost.h"
#include "VHPlayer.h"
#include "VHPlayerProductionRules.h"
#include "VHTechTree.h"
#include "VHTechTreeNode.h"
#include "VHUnit.h"
#include "VHUnitClass.h"

namespace {

// Sites at this squared tile distance or farther are not near.
constexpr long kNearSiteDistance = 100;

} // namespace

bool VHPlayer::CanAffordRepair(VHUnit* building, VHUnit* repairer, unsigned long hitPoints)
{
    if (building == nullptr || building->GetUnitClass() == nullptr || mTechTree == nullptr)
        return false;
    VHTechTreeNode* const node =
        mTechTree->Get(static_cast<long>(building->GetUnitClass()->mTechnology));
    const int64_t maximum = building->GetMaxHitPoints();
    if (node == nullptr || maximum <= 0)
        return false;
    const long producer = repairer != nullptr && repairer->GetUnitClass() != nullptr
                              ? static_cast<long>(repairer->GetUnitClass()->mUnitType)
                              : 0;
    const float factor = static_cast<float>(hitPoints) / static_cast<float>(maximum);
    bool affordable = true;
    for (long r = kVHFirstCostResource; r <= kVHLastCostResource && affordable; ++r) {
        const long price = ScaleCost(VHPlayerPriceTimes(factor, node->GetCost(r, producer, 1.0f)));
        affordable = mResources[r] >= price;
    }
    return VHMod().AskCanAfford(this, node, 1, factor, 0, affordable);
}

void VHPlayer::AddConstructionSite(VHComplexUnit* unit)
{
    if (unit == nullptr)
        return;
    for (const VHComplexUnit* const site : mConstructionSites) {
        if (site == unit)
            return;
    }
    unit->Reference();
    mConstructionSites.push_back(unit);
}

void VHPlayer::RemoveConstructionSite(VHComplexUnit* unit)
{
    for (auto site = mConstructionSites.begin(); site != mConstructionSites.end(); ++site) {
        if (*site == unit) {
            mConstructionSites.erase(site);
            unit->Release();
            return;
        }
    }
}

VHUnit* VHPlayer::GetNearestConstructionSite(VHComplexUnit* builder)
{
    if (builder == nullptr)
        return nullptr;
    const long fromX = static_cast<long>(builder->mTileX);
    const long fromY = static_cast<long>(builder->mTileY);
    VHUnit* nearest = nullptr;
    long best = kNearSiteDistance;
    for (VHComplexUnit* const site : mConstructionSites) {

        const long dx = static_cast<long>(site->mTileX) - fromX;
        const long dy = static_cast<long>(site->mTileY) - fromY;
        const long distance = dx * dx + dy * dy;
        if (distance < best) {
            best = distance;
            nearest = site;
        }
    }
    return nearest;
}
