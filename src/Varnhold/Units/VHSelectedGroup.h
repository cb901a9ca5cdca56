// A player's selection. It keeps which saved group it was last taken from or assigned to (null
// once it changes unit by unit) and when it last changed; the local player's selection tells the
// interface when it changes, and the selection shown on this machine outlines the work areas of
// the selected kind of building on the map.
#pragma once

#include <cstdint>

#include "VHGroup.h"
#include "VHSavedGroup.h"

class VHSelectedGroup : public VHGroup
{
public:
    using VHGroup::VHGroup;
    ~VHSelectedGroup() override;

    // Appends the unit without checks; with `sort` the members are to be sorted again.
    void AddUnit(VHComplexUnit* unit, bool sort);
    // A valid unit that is no member yet joins; the selection no longer equals a saved group.
    virtual void AddIfAbsent(VHComplexUnit* unit, bool sort);
    void Add(VHComplexUnit* unit) override { AddIfAbsent(unit, true); }
    bool RemoveUnit(VHComplexUnit* unit) override;
    void Clear() override;
    // The base record, then the index (0 to 19) of the player's saved group that this selection
    // names, or -1.
    ESResult Save(unsigned long major, unsigned long minor, FSFile& file) const override;
    ESResult Load(unsigned long major, unsigned long minor, FSFile& file) override;
    ESResult RepairPointers(unsigned long major, unsigned long minor) override;
    // Drops members that are gone or off the map (a unit garrisoned in a land carrier stays),
    // lays out finished routes and refreshes the work-area outlines.
    void Validate() override;

    // Becomes a copy of the other selection's members, sort mark and saved group.
    void CopySelection(const VHSelectedGroup* other);
    // Takes the saved group's valid units on the map and its formation; remembers it when asked.
    void SelectSavedGroup(VHGroup* saved, bool remember);
    // Sorts the members with VHSGUnitSorter when units were added since the last sort.
    void SortUnits();
    // The largest continent id among the members (0 for none).
    uint16_t GetContinent();
    // The outlines follow a change of the unit when it is a building.
    void RefreshSelectionAreas(VHComplexUnit* unit);
    // Through its overridable slot (kind presentation): outlines the work areas of the first
    // selected complete building kind with area effects around every such building of the local
    // player, or clears outlines shown before. Only the local player's shown selection draws.
    void ShowSelectionAreas();
    static void ShowSelectionAreasBody(VHSelectedGroup* group);

    VHSavedGroup* mSavedGroup = nullptr;
    uint64_t mChangeTime = 0;
    bool mNeedsSort = false;

private:
    void Changed();
    bool IsLocal() const;
    // The saved-group index a Load read, waiting for RepairPointers (-1: none).
    int64_t mLoadedSavedGroup = -1;
};

// Whether the work-area outlines of a selection are on the map.
bool VHSelectionAreasShown();
