/*
 * Gives ambient objects their ground height, tile lookup, tile entry, selection and rotting. The
 * height rule and the tile lookup act on one unit type only, and for other types they leave the
 * caller's values as they were.
 */
#include "VHUCAmbient.h"

#include <cmath>

#include "GE3DLine.h"
#include "GEVector.h"
#include "VHComplexUnit.h"
#include "VHSimulationHost.h"
#include "VHUUFootprints.h"
#include "VHUnit.h"
#include "VHWorld.h"

namespace {

constexpr int64_t kActionUnitRotting = 6002;

bool StandsAtGroundLevel(const VHUnitClass& unitClass)
{
    return unitClass.mUnitType == kVHUnitTypeGroundLevelAmbient;
}

} // namespace

void VHUCAmbient::GroundLocation(GE3DPoint& point)
{
    if (StandsAtGroundLevel(*this))
        point.z = 0.0f;
}

void VHUCAmbient::LocationToTile(const GE3DPoint& point, long& x, long& y)
{
    if (!StandsAtGroundLevel(*this) || gWorld == nullptr)
        return;
    const GE3DPoint& direction = gWorld->mCameraDirection;
    const GE3DLine line(point, GEVector(direction.x, direction.y, direction.z));
    float t = 0.0f;
    GE3DPoint ground;
    // When the camera line doesn't cross height 0, x and y keep the caller's values.
    if (!line.SolveForZ(0.0f, t, ground))
        return;
    // floor rounds towards minus infinity, so -0.2 maps to tile -1 and not to tile 0, as a bare
    // cast would.
    x = static_cast<long>(std::floor(ground.x));
    y = static_cast<long>(std::floor(ground.y));
}

bool VHUCAmbient::IsSelectable(VHUnit* unit)
{
    return unit != nullptr && unit->mUnitClass != nullptr &&
           unit->mUnitClass->mUnitType == kVHUnitTypePathMarker;
}

void VHUCAmbient::AddToTile(VHUnit* unit)
{
    VHAddToFootprintTiles(unit);
}

void VHUCAmbient::RemoveFromTile(VHUnit* unit)
{
    VHRemoveFromFootprintTiles(unit);
}

void VHUCAmbient::Update(VHComplexUnit* unit)
{
    if (unit == nullptr || unit->GetActionID() != kActionUnitRotting)
        return;
    const int64_t tick = static_cast<int64_t>(VHSimulation().GetTickLength());
    // Stops at 0: with a tick of 100, a time of 250 goes to 150, 50 and 0.
    unit->mRottingAwayTime = unit->mRottingAwayTime > tick ? unit->mRottingAwayTime - tick : 0;
    // A chain of linked parts rots away together; a chain that loops back ends at its start.
    for (VHComplexUnit* part = unit->mLinkedPart; part != nullptr && part != unit;
         part = part->mLinkedPart)
        part->mRottingAwayTime = unit->mRottingAwayTime;
}
