// The main game form's selection hot keys: cycling through the local player's units of a type or
// its idle citizens or idle military units in id order, and the numbered groups 1 to 0 (select,
// add the selection with Shift, create with Ctrl). Every selection change leaves as a game message.
#pragma once

#include <cstdint>
#include <vector>

#include "VHUIEventFactories.h"

class VHUnit;

// A unit the cycling may choose: its id and whether it is in the current selection.
struct VHSelectionCandidate
{
    uint32_t mID;
    bool mSelected;
};

// The next unit of the cycle: after the highest selected id the unselected one with the smallest
// id above it, else the unselected one with the smallest id, else the selected one with the
// smallest id. False when there is no candidate.
bool VHChooseNextUnit(const std::vector<VHSelectionCandidate>& candidates, uint32_t& id);

class VHUIEHKUnitSelection : public VHUINamedEvent
{
public:
    VHUIEHKUnitSelection(long unitType, bool idleCitizens, bool idleMilitary)
        : mUnitType(unitType), mIdleCitizens(idleCitizens), mIdleMilitary(idleMilitary)
    {}
    const char* GetClassName() const override { return "VHUIEHKUnitSelection"; }
    ESResult ProcessEvent(UIForm* form, UIEntity* entity) override;
    // Its own body, which the member reaches through its overridable slot.
    ESResult ProcessEventBase(UIForm*, UIEntity*);

    long mUnitType;
    bool mIdleCitizens;
    bool mIdleMilitary;
};

// Whether a unit is an aircraft the closest-aircraft keys of kind 0 to 3 may select: an acting
// unit of a flying class with at least 1 hit point, built, not disabled and without a linked part,
// whose class matches the kind (0 family 20 and ammunition 31, 1 family 42 and 31, 2 family 5 and
// 12, 3 family 5 and 30, 40 or 41); one inside another unit (parked in its hangar) only at its
// full hit points. Overridable (presentation).
bool IsSelectableAircraft(VHUnit* unit, long kind);
// Its own body, which the function reaches through its slot.
bool VHIsSelectableAircraftBody(VHUnit* unit, long kind);

// A closest-aircraft key: selects the local player's aircraft of the kind nearest the ground under
// the view's centre (with Shift the nearest one not yet selected, added to the selection); with
// none plays the interface's "none" sound.
class VHUIESelectClosestAircraft : public VHUINamedEvent
{
public:
    explicit VHUIESelectClosestAircraft(long kind) : mKind(kind) {}
    const char* GetClassName() const override { return "VHUIESelectClosestAircraft"; }
    ESResult ProcessEvent(UIForm* form, UIEntity* entity) override;

    long mKind;
};

// The numbered groups: what a digit key does with group mGroup.
class VHUIEHKGroup : public VHUINamedEvent
{
public:
    enum class Kind
    {
        Select,
        SelectCentred,
        AddSelection,
        Create,
    };
    VHUIEHKGroup(Kind kind, long group) : mKind(kind), mGroup(group) {}
    const char* GetClassName() const override;
    ESResult ProcessEvent(UIForm* form, UIEntity* entity) override;

    Kind mKind;
    long mGroup;
};

// The event of a selection hot-key table row, or null for another class.
UIEvent* VHCreateSelectionHotKeyEvent(const char* className, long value);
