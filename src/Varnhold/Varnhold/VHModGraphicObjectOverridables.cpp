/*
 * Registers the graphic object's own tag point body together with a mirror function, which casts
 * each body it is given back to its real type and stores it in the object's static slot.
 */
#include "VHModGraphicObjectOverridables.h"

#include "VHGraphicObject.h"
#include "VHModOverridables.h"

namespace {

void MirrorCollectTagPoints(const VHModFunction body)
{
    VHGraphicObject::sCollectTagPoints =
        reinterpret_cast<VHGraphicObject::CollectTagPointsFunction>(body);
}

VHModOverridable* const sCollectTagPointsSlot =
    gVHModOverridables.AddMirrored("VHGraphicObject::CollectTagPoints", kVHOverridableSimulation,
                                   &VHGraphicObject::CollectTagPointsBody, &MirrorCollectTagPoints);

} // namespace

bool VHModInstallGraphicObjectOverridables()
{
    return sCollectTagPointsSlot != nullptr;
}
