// A formation lays out the slots of a moving group's units: given the units, a center point, a
// heading and an orientation, it answers one slot per unit, a position and a facing. Three shapes
// do the work (VHFLine, VHFWedge, VHFCircle); the numbered formations of Create set their
// parameters. The base is header-only so that the groups of the game model can hold and lay out a
// formation; the shapes and Create live with the simulation, which the model reaches through its
// seam (VHSimulationHost::CreateFormation).
#pragma once

#include <vector>

#include "GEGeometry.h"
#include "UReferenceCounter.h"
#include "VHGroup.h"

class VHComplexUnit;

// The formation numbers of Create.
constexpr long kVHFormationShortLine = 0;
constexpr long kVHFormationLongLine = 1;
constexpr long kVHFormationLooseLine = 2;
constexpr long kVHFormationStaggeredLine = 3;
constexpr long kVHFormationDeepWedge = 4;
constexpr long kVHFormationShallowWedge = 5;
constexpr long kVHFormationInwardCircle = 6;
constexpr long kVHFormationOutwardCircle = 7;

// Where one unit of the formation stands and which way it faces (radians).
struct VHFormationSlot
{
    GE3DPoint mPosition;
    VHComplexUnit* mUnit = nullptr;
    float mHeading = 0.0f;
};

// Reference counted; starts with one reference.
class VHFormation : public UReferenceCounter
{
public:
    explicit VHFormation(long type) : mType(type) {}
    ~VHFormation() override = default;

    // A new formation of a number (0 to 7), or null for any other number.
    static VHFormation* Create(long type);

    // Places the group's units, in index order. Defined here, so that the formation has no key
    // function and every library that lays out a formation carries its type information.
    virtual void Arrange(VHGroup* group, std::vector<VHFormationSlot>& slots)
    {
        std::vector<VHComplexUnit*> units;
        if (group != nullptr) {
            const long count = group->GetNumUnits();
            units.reserve(static_cast<size_t>(count));
            for (long i = 0; i < count; ++i)
                units.push_back(group->GetUnit(i));
        }
        Place(units, slots);
    }
    // Empties `slots` and gives each unit one slot.
    virtual void Place(const std::vector<VHComplexUnit*>& units,
                       std::vector<VHFormationSlot>& slots) = 0;

    // The rotation by the heading, set by the group that owns the formation.
    GETransformation mOrientation;
    GE3DPoint mCenter;
    float mHeading = 0.0f;
    long mType;
    // Passed through from the formation order unchanged.
    bool mFlag = true;
};

// The radius a formation spaces a unit by: its class's inner collision sphere (0 without a class).
float VHFormationUnitRadius(const VHComplexUnit* unit);
// The largest of the units' radii (0 for none).
float VHFormationLargestRadius(const std::vector<VHComplexUnit*>& units);
