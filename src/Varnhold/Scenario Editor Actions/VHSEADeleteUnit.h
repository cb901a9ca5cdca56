// The editor's delete: one unit by its id, or the editor's selection (its first unit, or every
// selected unit). A multi-part unit goes with all its parts, a transport with its cargo, a unit
// inside a transport is unloaded first, an airport leaves its air traffic, and a resource is
// emptied before it dies. Each unit is killed once even when the selection names it twice (two
// parts of one chain, a transport and its cargo). The killed units leave their players at once,
// so that the next save no longer holds them (the editor is paused; no game message is sent).
#pragma once

#include <cstdint>
#include <vector>

#include "VHAction.h"

class VHSESelection;
class VHUnit;

// The unit type of patrol-group markers, deleted before every other unit.
constexpr int64_t kVHSEPatrolGroupType = 223;
// A unit id whose low 32 bits are this means "the selection".
constexpr uint32_t kVHSESelectionID = 0xFFFFFFFFu;

class VHSEADeleteUnit : public VHAction
{
public:
    // The selection: every selected unit when `all`, else the first.
    VHSEADeleteUnit(VHSESelection* selection, long playerIndex, bool all);
    // One unit; it is only posted when the world has a unit of the id.
    VHSEADeleteUnit(VHSESelection* selection, uint64_t unitID);

    void Virtual4() override;
    // Its own body, which the member reaches through its overridable slot.
    void Virtual4Base();
    void Virtual8() override {}
    // Posts the delete (a unit id the world lacks is never posted); whether it was posted.
    bool Post();
    bool CargoChanged() const { return mCargoChanged; }

    // Kills the units now, each chain once, patrol-group markers first.
    void DeleteUnits(const std::vector<VHUnit*>& units);

private:
    void DeleteOne(VHUnit* unit);

    // Forgotten (null) once the editor that owned it is gone.
    VHSESelection* mSelection;
    uint64_t mUnitID = kVHSESelectionID;
    int64_t mPlayerIndex = 0;
    bool mAll = false;
    bool mCargoChanged = false;
    // False for a one-unit delete of an id the world did not have.
    bool mFound = true;
};
