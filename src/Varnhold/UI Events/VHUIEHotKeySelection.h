// The main game form's selection hot keys: cycling through the local player's units of a type or
// its idle citizens or idle military units in id order, and the numbered groups 1 to 0 (select,
// add the selection with Shift, create with Ctrl). Every selection change leaves as a game message.
#pragma once

#include <cstdint>
#include <vector>

#include "VHUIEventFactories.h"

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
