/*
 * Gives a sea animal's path a wandering depth and hands its ripples to the shared ship function.
 * The depth is a random walk that starts at the unit's present height and carries over from point
 * to point, so each depth depends on the one set before it.
 */
#include "VHUCSeaAnimal.h"

#include <algorithm>

#include "VHComplexUnit.h"
#include "VHSimulationHost.h"
#include "VHUCNaval.h"

namespace {

// The depth band of the sea animals: the leaping animal swims up to just below the surface,
// the others stay deeper; none comes closer than this to the sea floor.
constexpr float kLeaperCeiling = -0.1f;
constexpr float kSwimmerCeiling = -0.6f;
constexpr float kFloorClearance = 0.09f;
constexpr double kLeaperDiveChance = 0.35;

} // namespace

void VHUCSeaAnimal::AdjustPath(VHComplexUnit* unit, std::vector<GE3DPoint>& points, bool)
{
    if (unit == nullptr || points.empty())
        return;
    VHSimulationHost& simulation = VHSimulation();
    const bool leaper = mUnitType == kVHUnitTypeLeapingAnimal;
    const float ceiling = leaper ? kLeaperCeiling : kSwimmerCeiling;
    float depth = unit->mPhysicalModel.mTransformation.GetPosition().z;
    const size_t last = points.size() - 1;
    for (size_t i = points.size(); i-- > 0;) {
        GE3DPoint& point = points[i];
        const float ground = VHGroundUnder(point.x, point.y);
        float wanted = 0.0f;
        // The chance is drawn only for a leaper's inner points, so the path's ends take the
        // shallower rule below.
        if (leaper && i != last && i != 0 && simulation.GetRandom() < kLeaperDiveChance)
            wanted = ground * simulation.GetRandom(0.45f, 0.85f);
        else
            wanted = std::min(ground * simulation.GetRandom(0.1f, 0.81f), kSwimmerCeiling);
        const float step =
            leaper ? simulation.GetRandom(0.2f, 1.2f) : simulation.GetRandom(0.2f, 0.48f);
        // One step towards the wanted depth, not a jump: from -1.0 with -2.0 wanted and a step of
        // 0.3 the point gets -1.3.
        depth = depth >= wanted ? depth - step : depth + step;
        depth = std::min(depth, ceiling);
        // The floor limit comes after the ceiling, so it wins where the water is too shallow for
        // both.
        depth = std::max(depth, ground + kFloorClearance);
        point.z = depth;
    }
}

void VHUCSeaAnimal::UpdateEffects(VHComplexUnit* unit)
{
    VHShipRipples(*this, unit);
}
