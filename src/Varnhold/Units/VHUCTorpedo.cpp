/*
 * Runs the missile's behaviour with its height and impact rules changed for water. Update lets the
 * missile move first and then corrects the height, while the two impact checks replace the
 * missile's own. Apart from CheckWaterImpact, the methods need a unit that is not null.
 */
#include "VHUCTorpedo.h"
#include "VHUCProjectileShared.h"

#include "VHComplexUnit.h"
#include "VHMap.h"
#include "VHWorld.h"

long VHUCTorpedo::EvaluateCondition(VHComplexUnit* unit, unsigned long condition)
{
    // The missile's answers: the torpedo's own ground test and no strike on the water come from
    // its CheckGroundImpact and CheckWaterImpact.
    return VHUCMissile::EvaluateCondition(unit, condition);
}

void VHUCTorpedo::Update(VHComplexUnit* unit)
{
    VHUCMissile::Update(unit);
    GETransformation transformation = unit->mPhysicalModel.mTransformation;
    GE3DPoint at = transformation.GetPosition();
    // The cap works on a copy of the transformation, so it takes effect only through
    // SetTransformation.
    if (at.z > 0.0f) {
        at.z = 0.0f;
        transformation.SetPosition(at);
        unit->SetTransformation(transformation, true);
    }
}

void VHUCTorpedo::UpdateEffects(VHComplexUnit* unit)
{
    if (unit->mHitPoints != 0)
        VHUpdateProjectileRipples(*this, unit);
}

bool VHUCTorpedo::CheckGroundImpact(VHComplexUnit* unit)
{
    const VHMap* const map = gWorld != nullptr ? gWorld->GetMap() : nullptr;
    if (map == nullptr)
        return false;
    const GE3DPoint at = unit->mPhysicalModel.mTransformation.GetPosition();
    GE3DPoint ground;
    map->GetGroundPoint(at, ground);
    // Ground at -2 is sea floor and gives no strike; ground at 1.5 with the torpedo at 0 does.
    if (ground.z < 0.0f || at.z > ground.z)
        return false;
    VHSetAttackGroundGoal(unit, ground);
    return true;
}

bool VHUCTorpedo::CheckWaterImpact(VHComplexUnit*)
{
    return false;
}
