/*
 * Gives a priest the ship side of its life, creation at water level and sinking at death, through
 * shared ship helpers, and leaves the rest to the basic priest.
 */
#include "VHUCNavalPriest.h"

#include "VHComplexUnit.h"
#include "VHUCNaval.h"

namespace {

constexpr unsigned long kConditionDyingAnimationFinished = 6000;

} // namespace

void VHUCNavalPriest::AdjustPath(VHComplexUnit*, std::vector<GE3DPoint>& points, bool flag)
{
    VHThinPath(*this, points, flag);
}

VHUnit* VHUCNavalPriest::CreateUnit(long x, long y, unsigned long player, bool mediaLoaded,
                                    VHUnit* after)
{
    return VHCreateShipAtCorner(*this, x, y, player, mediaLoaded, after);
}

VHUnit* VHUCNavalPriest::CreateUnitAt(GETransformation& placement, unsigned long player,
                                      bool mediaLoaded, VHUnit* after)
{
    VHPlaceAtWaterLevel(placement);
    return VHUCBasicPriest::CreateUnitAt(placement, player, mediaLoaded, after);
}

long VHUCNavalPriest::EvaluateCondition(VHComplexUnit* unit, unsigned long condition)
{
    // Condition 6000 is settled here for a unit that exists; a null unit or another condition goes
    // on to the priest's own evaluation.
    if (unit != nullptr && condition == kConditionDyingAnimationFinished)
        return VHShipHasSunk(unit) ? 1 : 0;
    return VHUCBasicPriest::EvaluateCondition(unit, condition);
}
