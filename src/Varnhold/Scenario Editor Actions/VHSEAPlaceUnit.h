// The unit page's place tool: a left press while placing queues one record per legal ghost of the
// world and posts the tool; its run creates the units through their classes (the editor is
// paused, so no game message is sent). A large or land-building footprint starts half its size
// before the ghost's tile; a unit placed over a transport of its owner with room for it boards
// it. Every queued record holds one use of its class's media, released once whether the unit is
// made, refused or the tool goes away with it still queued.
#pragma once

#include <cstdint>
#include <vector>

#include "GETransformation.h"
#include "VHAction.h"

class VHComplexUnit;
class VHSESelection;
class VHUnit;
class VHUnitClass;

// The unit type that stops a placement after its ghost, and the two whose illegal ghost in a
// preview of several refuses the whole placement.
constexpr int64_t kVHSEPlaceStopType = 66;
constexpr int64_t kVHSEPlaceRefuseType = 52;
constexpr int64_t kVHSEPlaceRefuseType2 = 698;
// The unit type made at the world's dummy unit, cloaked, and moved to its tile.
constexpr int64_t kVHSECloakedType = 359;

struct VHSEAPlacedUnit
{
    // No container, the default transformation and the three numbers 0. Overridable
    // (presentation): both of its entries call through one slot, which starts at ConstructBody.
    VHSEAPlacedUnit();
    static void ConstructBody(VHSEAPlacedUnit* record);

    VHComplexUnit* mContainer = nullptr; // counted
    GETransformation mTransformation;
    int64_t mPlayerIndex = 0;
    int64_t mUnitType = 0;
    int64_t mAnimation = 0;
};

// The unit that may take a unit of the class as cargo for the player: the
// container (its owner's transport with room and a class the placed one can enter) or null.
VHComplexUnit* VHSECargoContainer(VHUnit* underPointer, VHUnitClass* placed, int64_t playerIndex);

// The unit boards the container, which becomes selected (the cargo list shows the new cargo).
void VHSEBoard(VHComplexUnit* container, VHComplexUnit* unit, VHSESelection* selection);

class VHSEAPlaceUnit : public VHAction
{
public:
    explicit VHSEAPlaceUnit(VHSESelection* selection) : mSelection(selection) {}
    ~VHSEAPlaceUnit() override;
    VHSEAPlaceUnit(const VHSEAPlaceUnit&) = delete;
    VHSEAPlaceUnit& operator=(const VHSEAPlaceUnit&) = delete;

    void Virtual4() override;
    // Its own body, which the member reaches through its overridable slot.
    void Virtual4Base();
    void Virtual8() override {}
    // Queues the world's legal ghosts for the player (the unit under the pointer may take them
    // as cargo) and posts the tool; whether something was queued.
    virtual bool Place(long playerIndex, VHUnit* underPointer);

    const std::vector<VHSEAPlacedUnit>& GetQueue() const { return mQueue; }
    // The media uses taken and not yet given back (0 between uses).
    long GetMediaUses() const { return mMediaUses; }

private:
    void Release(VHSEAPlacedUnit& record);
    void Create(VHSEAPlacedUnit& record);

    // Forgotten (null) once the editor that owned it is gone.
    VHSESelection* mSelection;
    std::vector<VHSEAPlacedUnit> mQueue;
    long mMediaUses = 0;
};
