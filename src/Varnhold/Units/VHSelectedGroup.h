// A player's selection and its numbered saved groups. The selection keeps which saved group it was
// last taken from (null once it changes unit by unit) and when it last changed; the local player's
// selection tells the interface when it changes. A saved group holds living units of its player
// and has the interface refresh its number's button when its first unit changes.
#pragma once

#include <cstdint>

#include "VHGroup.h"

class VHSavedGroup;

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
    // Becomes a copy of the other selection's members, sort mark and saved group.
    void CopySelection(const VHSelectedGroup* other);
    // Takes the saved group's valid units on the map; remembers it when asked.
    void SelectSavedGroup(VHGroup* saved, bool remember);
    // Puts the members in their order of play; the members keep the order they were selected in
    // until the groups order them by kind, and the sort mark is cleared.
    void SortUnits() { mNeedsSort = false; }

    VHSavedGroup* mSavedGroup = nullptr;
    uint64_t mChangeTime = 0;
    bool mNeedsSort = false;

private:
    void Changed();
    bool IsLocal() const;
};

class VHSavedGroup : public VHGroup
{
public:
    VHSavedGroup(VHPlayer* player, long number) : VHGroup(player), mNumber(number) {}
    ~VHSavedGroup() override;

    // Only a unit with hit points left joins.
    void Add(VHComplexUnit* unit) override;
    bool RemoveUnit(VHComplexUnit* unit) override;
    // Becomes a copy of the selection's valid units on the map, which then names this group.
    void Assign(VHSelectedGroup* selection);

    int64_t mNumber;

private:
    void RefreshButton();
};

// Whether a unit may be taken into a group by a copy: valid and standing on the map.
bool VHGroupMayCopy(const VHComplexUnit* unit);
