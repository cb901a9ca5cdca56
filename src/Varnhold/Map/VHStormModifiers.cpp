/*
 * Prices and admits steps for the two searches of a storm. A shaper serves one search: its boxes,
 * node limit and rain or snow flag are set beforehand, its node count is not reset here, and its
 * draws make the order of calls matter. The route planners keep no state and refuse nothing,
 * steering by cost alone.
 */
#include "VHStormModifiers.h"

#include "VHAIAStarBoundedPathGoal.h"
#include "VHAIAStarGraphMachine.h"
#include "VHAIContinentManager.h"
#include "VHAIGraphRouteModifiers.h"
#include "VHAIPathSector.h"
#include "VHMap.h"
#include "VHSimulationHost.h"
#include "VHTile.h"
#include "VHWorld.h"

namespace {

constexpr uint64_t kAvoidedCost = 40;
constexpr uint64_t kSnowFieldCost = 5;
constexpr float kInnerChance = 0.83f;
constexpr float kNearGoalChance = 0.685f;
constexpr float kFarChance = 0.2325f;

bool IsOnHill(const U2DPoint<long>& point)
{
    return gContinentManager != nullptr && gContinentManager->GetHillAt(point) != nullptr;
}

} // namespace

uint64_t VHAIBPGModifierStormShaper::GetCost(long, long, long toX, long toY, long, long)
{
    return GetTileCost(toX, toY);
}

uint64_t VHAIBPGModifierStormShaper::GetTileCost(long x, long y) const
{
    const VHMap* const map =
        mMap != nullptr ? mMap : (gWorld != nullptr ? gWorld->GetMap() : nullptr);
    const RTSTile* const tile = map != nullptr ? map->GetTile(x, y) : nullptr;
    if (tile == nullptr)
        return kAvoidedCost;
    const long terrain = tile->mTerrainType;
    // Snow terrain and any tile on a hill cost 1, even plain; plain elsewhere costs 40 and the
    // rest 5. A high cost discourages but does not bar a tile.
    if (mSnow) {
        if (terrain == kVHStormTerrainSnow || IsOnHill(U2DPoint<long>(x, y)))
            return 1;
        return terrain == kVHStormTerrainPlain ? kAvoidedCost : kSnowFieldCost;
    }
    if (mRain)
        return terrain == kVHStormTerrainRain || terrain == kVHStormTerrainPlain ? 1 : kAvoidedCost;
    return kAvoidedCost;
}

// The inner box takes no draw; elsewhere each call draws anew, so a tile refused once may pass
// later. A draw of 0.5 passes in the outer box (0.83) and near the goal (0.685), but not farther
// off (0.2325).
bool VHAIBPGModifierStormShaper::CanEnter(VHTile* tile, long x, long y, bool)
{
    if (tile == nullptr)
        return false;
    const U2DPoint<long> point(x, y);
    if (mInner.Contains(point))
        return true;
    const float r = static_cast<float>(VHSimulation().GetGenerator().Generate());
    if (mOuter.Contains(point))
        return r <= kInnerChance;
    U2DPoint<long> goal;
    if (mBoundedGoal != nullptr)
        goal = mBoundedGoal->mGoalTile;
    const int64_t dx = x - goal.mX;
    const int64_t dy = y - goal.mY;
    return r <= (dx * dx + dy * dy <= mNearGoalSquared ? kNearGoalChance : kFarChance);
}

// True ends the search: with a limit of 45 the 45th node does it.
bool VHAIBPGModifierStormShaper::CheckNode(VHAIAStarNode* node)
{
    if (node == nullptr)
        return true;
    ++mNodeCount;
    return mNodeCount >= mNodeLimit;
}

bool VHAIGPGModifierStormRoutePlannerBase::CanEnter(VHAIPathSubSector*, VHAIPathSubSector*)
{
    return true;
}

uint64_t VHAIGPGModifierStormRoutePlannerBase::BaseCost(VHAIAStarGraphNode* node,
                                                        VHAIPathSubSector* next)
{
    const VHAIPathSubSector* const current =
        node != nullptr ? dynamic_cast<const VHAIPathSubSector*>(node->mObject) : nullptr;
    if (current != nullptr && next != nullptr && current->mSector == next->mSector)
        return 1;
    return VHAISectorStep(node, next);
}

bool VHAIGPGModifierStormRoutePlannerBase::IsOnHill(const VHAIPathSubSector* subSector)
{
    // The leading :: reaches the file's own function, which this member would otherwise hide.
    return subSector != nullptr && ::IsOnHill(subSector->mLocation);
}

// Kinds 8 to 11 cost a flat 1 whatever the sector step, which draws the route along them. With a
// base of 10, kind 2 costs 30, kind 6 costs 510 and the default, also taken for null, 110.
uint64_t VHAIGPGModifierStormRoutePlannerRain::GetCost(VHAIAStarGraphNode* node,
                                                       VHAIPathSubSector* next)
{
    const uint64_t base = BaseCost(node, next);
    switch (next != nullptr ? next->mKind : -1) {
    case 2:
    case 3:
    case 7: return base + 20;
    case 6:
    case 15: return base + 500;
    case 8:
    case 9:
    case 10:
    case 11: return 1;
    default: return base + 100;
    }
}

// Kinds 1, 13 and 14 depend on the hill: with a base of 14, kind 1 costs 1 on a hill and 16 off
// it.
uint64_t VHAIGPGModifierStormRoutePlannerSnow::GetCost(VHAIAStarGraphNode* node,
                                                       VHAIPathSubSector* next)
{
    const uint64_t base = BaseCost(node, next);
    switch (next != nullptr ? next->mKind : -1) {
    case 1: return IsOnHill(next) ? 1 : base + 2;
    case 3: return 1;
    case 4:
    case 7: return base + 20;
    case 6: return base + 500;
    case 13:
    case 14: return IsOnHill(next) ? 1 : base + 5;
    default: return base + 100;
    }
}
