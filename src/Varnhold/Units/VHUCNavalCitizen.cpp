/*
 * Fits a citizen kind to the water by putting the shared ship functions in front of the
 * VHUCBasicCitizen base. Both ways of creation end at height 0 when a tile is given, since
 * VHCreateShipAtCorner calls back into CreateUnitAt. Update is a tick of its own, without turrets
 * or attack frames, and ends in the citizen work.
 */
#include "VHUCNavalCitizen.h"

#include "VHComplexUnit.h"
#include "VHPhysicsModel.h"
#include "VHUCNaval.h"

namespace {

constexpr unsigned long kConditionDyingAnimationFinished = 6000;
constexpr int64_t kActionUnitRotting = 6002;

} // namespace

void VHUCNavalCitizen::GroundLocation(GE3DPoint& point)
{
    VHRaiseToWater(point);
}

void VHUCNavalCitizen::LocationToTile(const GE3DPoint& point, long& x, long& y)
{
    VHTileOnPlane(point, 0.0f, x, y);
}

void VHUCNavalCitizen::AdjustPath(VHComplexUnit*, std::vector<GE3DPoint>& points, bool flag)
{
    VHThinPath(*this, points, flag);
}

VHUnit* VHUCNavalCitizen::CreateUnit(long x, long y, unsigned long player, bool mediaLoaded,
                                     VHUnit* after)
{
    return VHCreateShipAtCorner(*this, x, y, player, mediaLoaded, after);
}

VHUnit* VHUCNavalCitizen::CreateUnitAt(GETransformation& placement, unsigned long player,
                                       bool mediaLoaded, VHUnit* after)
{
    VHPlaceAtWaterLevel(placement);
    return VHUCBasicCitizen::CreateUnitAt(placement, player, mediaLoaded, after);
}

long VHUCNavalCitizen::EvaluateCondition(VHComplexUnit* unit, unsigned long condition)
{
    // A null unit goes on to the base, as VHShipHasSunk reads the unit unchecked.
    if (unit != nullptr && condition == kConditionDyingAnimationFinished)
        return VHShipHasSunk(unit) ? 1 : 0;
    return VHUCBasicCitizen::EvaluateCondition(unit, condition);
}

void VHUCNavalCitizen::Update(VHComplexUnit* unit)
{
    if (unit == nullptr)
        return;
    unit->mLastHitPoints = unit->mHitPoints;
    if (mPhysicsModel != nullptr && unit->mTileX != kRTSOffMap)
        mPhysicsModel->Step(unit);
    UpdateEffects(unit);
    UpdateCamouflageTimer(unit);
    Animate(unit);
    RefreshSound(unit);
    // The action is read after the step and animation, so a unit that began rotting in them
    // already loses this tick's time.
    if (unit->GetActionID() == kActionUnitRotting)
        VHShipRot(unit);
    UpdateCitizen(unit);
}
