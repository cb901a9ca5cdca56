/*
 * Keeps a diving unit at its dive depth and looks for its contacts. EndPhase and Move both pass
 * the position through the virtual AdjustDiveDepth before storing it, so a derived model can
 * change the depth rule in one place. Collide walks the tiles around the unit and leaves it to
 * Push or PushMoving to decide whether a neighbour counts.
 */
#include "VHPMSubmergedNaval.h"

#include <cmath>

#include "RTSTile.h"
#include "VHComplexUnit.h"
#include "VHMap.h"
#include "VHTile.h"
#include "VHUUShips.h"
#include "VHUnitClass.h"
#include "VHWorld.h"

namespace {

constexpr float kDivePitch = 0.31415927f;
constexpr float kDiveRoll = 5.0f;
constexpr int64_t kCategorySubmerged = 10;
constexpr int64_t kCategorySeaAnimal = 27;

bool Dives(const VHUnitClass* unitClass)
{
    return unitClass != nullptr && (unitClass->mCategory == kCategorySubmerged ||
                                    unitClass->mCategory == kCategorySeaAnimal);
}

} // namespace

void VHPMSubmergedNaval::AdjustDiveDepth(VHComplexUnit* unit, GE3DPoint& point)
{
    VHAdjustDiveDepth(unit, point);
}

void VHPMSubmergedNaval::EndPhase(VHComplexUnit* unit, const GETransformation& transformation)
{
    GETransformation placed = transformation;
    GE3DPoint position = placed.GetPosition();
    AdjustDiveDepth(unit, position);
    placed.SetPosition(position);
    unit->SetTransformation(placed, true);
}

void VHPMSubmergedNaval::Move(VHComplexUnit* unit)
{
    // The push goes first: the depth step has to start from the position it leaves behind.
    MoveByPush(unit, false, false, true);
    GE3DPoint position = unit->mPhysicalModel.mTransformation.GetPosition();
    AdjustDiveDepth(unit, position);
    unit->SetLocation(position, true);
}

void VHPMSubmergedNaval::Step2(VHComplexUnit* unit)
{
    Sink(unit, kDivePitch, kDiveRoll, true);
}

bool VHPMSubmergedNaval::Collide(VHComplexUnit* unit)
{
    const VHUnitClass* const own = unit->mUnitClass;
    const VHMap* const map = gWorld != nullptr ? gWorld->GetMap() : nullptr;
    if (own == nullptr || map == nullptr)
        return false;
    const float inner = own->mInnerCollisionSphere;
    // For a sphere below 1 the reach is 0.5, as half of it is less than that. A sphere of 1.5 at x
    // = 10.2 searches the columns 8 to 11.
    const float d = inner >= 1.0f ? inner : std::max(inner / 2.0f, 0.5f);
    const GE3DPoint at = unit->mPhysicalModel.mTransformation.GetPosition();
    const long x0 = static_cast<long>(std::floor(at.x - d));
    const long x1 = static_cast<long>(std::floor(at.x + d));
    const long y0 = static_cast<long>(std::floor(at.y - d));
    const long y1 = static_cast<long>(std::floor(at.y + d));
    for (long x = x0; x <= x1; ++x) {
        for (long y = y0; y <= y1; ++y) {
            VHTile* const tile = map->GetTileAtLocation(x, y);
            if (tile == nullptr)
                continue;
            for (RTSTUnitList* node = static_cast<RTSTile*>(tile)->mUnitList; node != nullptr;
                 node = node->mNext) {
                VHComplexUnit* const other =
                    node->mUnit != nullptr ? node->mUnit->mComplexUnit : nullptr;
                // Dives also turns away a unit without a class, so the class can be read below
                // without another test.
                if (other == nullptr || other == unit || !Dives(other->mUnitClass) ||
                    other->mIsCollidable == 0 || other->mHitPoints <= 0)
                    continue;
                const bool large =
                    inner >= 1.0f && other->mUnitClass->mInnerCollisionSphere >= 1.0f;
                // A push that answers false does not end the search; a later neighbour can still
                // be the contact.
                if (large ? PushMoving(unit, other) : Push(unit, other))
                    return true;
            }
        }
    }
    return false;
}
