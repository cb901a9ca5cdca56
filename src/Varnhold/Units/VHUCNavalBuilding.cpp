/*
 * Keeps a building at height 0, steps it through the physics model as ships are, and picks the
 * ship in its cargo that may leave. Creation sets the height before the base makes the unit and
 * marks the unit built afterwards. Update runs the step and the sound ahead of the building base's
 * own tick. EvaluateCondition answers two triggers itself, sinking and a queued goal, and leaves
 * the others to that base.
 */
#include "VHUCNavalBuilding.h"

#include "GEModel.h"
#include "VHComplexUnit.h"
#include "VHComputerPlayerHost.h"
#include "VHGraphicEffect.h"
#include "VHPhysicsModel.h"
#include "VHPlayer.h"
#include "VHPresentationHost.h"
#include "VHUUTileGeometry.h"
#include "VHUnitGoal.h"

namespace {

constexpr unsigned long kTriggerDyingAnimationFinished = 6000;
constexpr unsigned long kTriggerFighterHasGoal = 16000;
constexpr float kArrivalDistance = 0.05f;
constexpr uint16_t kCollisionArrived = 8;

bool IsReleaseOrder(const VHUnitGoal* goal)
{
    if (goal == nullptr)
        return false;
    const uint8_t kind = goal->GetKind();
    return kind == kVHGoalAttackUnit || kind == kVHGoalLocation || kind == kVHGoalExplore;
}

} // namespace

VHUnit* VHUCNavalBuilding::CreateUnitAt(GETransformation& placement, unsigned long player,
                                        bool mediaLoaded, VHUnit* after)
{
    GE3DPoint position = placement.GetPosition();
    position.z = 0.0f;
    placement.SetPosition(position);
    return VHUnitClass::CreateUnitAt(placement, player, mediaLoaded, after);
}

void VHUCNavalBuilding::UnitCreated(VHComplexUnit* unit)
{
    VHUCBuilding::UnitCreated(unit);
    if (unit != nullptr)
        unit->SetBuilt(1, 0, 1);
}

bool VHUCNavalBuilding::HasArrived(VHComplexUnit* unit, float distance)
{
    if (distance <= kArrivalDistance || unit->mCollisionState == kCollisionArrived)
        return true;
    GE3DPoint next;
    if (unit->GetNextWaypointPoint(next) != keseOK)
        return false;
    // The same tile is enough at any distance, so a unit 0.8 away on the waypoint's tile has
    // arrived.
    return unit->mTileX == VHFloorToTile(next.x) && unit->mTileY == VHFloorToTile(next.y);
}

long VHUCNavalBuilding::EvaluateCondition(VHComplexUnit* unit, unsigned long condition)
{
    if (unit != nullptr && condition == kTriggerDyingAnimationFinished)
        return HasSunk(unit) ? 1 : 0;
    if (unit != nullptr && condition == kTriggerFighterHasGoal)
        return unit->GetQueuedGoal(1) != nullptr ? 1 : 0;
    return VHUCBuilding::EvaluateCondition(unit, condition);
}

void VHUCNavalBuilding::Update(VHComplexUnit* unit)
{
    if (mPhysicsModel != nullptr && unit->mTileX != kRTSOffMap)
        mPhysicsModel->Step(unit);
    RefreshSound(unit);
    VHUCBuilding::Update(unit);
}

void VHUCNavalBuilding::UpdateEffects(VHComplexUnit* unit)
{
    // A presentation gate: the ripples draw nothing from the simulation's generator.
    if (mRippleEffect != nullptr && unit->mHitPoints != 0 &&
        mRippleEffect->mDetailLevel <= VHPresentation().GetEffectDetail())
        UpdateRipples(unit);
}

bool VHUCNavalBuilding::SelectUnitToRelease(VHComplexUnit* building)
{
    if (building == nullptr)
        return false;
    // The first match in cargo order wins. Damaged ships are passed over: with hit points of 80 of
    // 100 and then 100 of 100, the second is the first candidate.
    for (VHComplexUnit* const unit : building->mCargo) {
        if (unit == nullptr || unit->mHitPoints < unit->GetMaxHitPoints())
            continue;
        VHPlayer* const owner = unit->mPlayer;
        bool chosen = false;
        // An order queued on the building counts for each ship, so the first undamaged one is then
        // chosen even without an order of its own.
        if (owner != nullptr && owner->IsHuman())
            chosen = IsReleaseOrder(unit->GetQueuedGoal(1)) ||
                     IsReleaseOrder(building->GetQueuedGoal(1));
        if (!chosen && owner != nullptr && VHComputerPlayers().HasComputerPlayer(owner))
            chosen = unit->mCurrentGoal != nullptr;
        if (chosen) {
            // Written when a ship is found and otherwise left at its old value, so callers must go
            // by the result.
            building->mReleaseSelection = static_cast<int64_t>(unit->mUnitID);
            return true;
        }
    }
    return false;
}

bool VHUCNavalBuilding::HasSunk(VHComplexUnit* unit)
{
    // The top of the model's box, scaled, above the unit's position.
    const GE3DPoint position = unit->mPhysicalModel.mTransformation.GetPosition();
    float top = 0.0f;
    if (GEModel* const model = unit->GetModel())
        top = model->GetBoundingBox(0).mMaximum.z;
    // A class scale of 0 or less is read as 1. With a top of 4 and a scale of 0.5, a building at
    // -2.5 gives -0.5 and has sunk; at -2 it gives 0 and has not.
    const float scale = mScale > 0.0f ? mScale : 1.0f;
    return position.z + top * scale < 0.0f;
}
