// One of a player's twenty numbered saved groups (1 to 20). It holds living units of its player
// and has the interface refresh its number's button whenever its first unit changes.
#pragma once

#include <cstdint>

#include "VHGroup.h"

class VHSelectedGroup;

class VHSavedGroup : public VHGroup
{
public:
    VHSavedGroup(VHPlayer* player, long number) : VHGroup(player), mNumber(number) {}
    ~VHSavedGroup() override;

    // Only a unit with hit points left joins.
    void Add(VHComplexUnit* unit) override;
    bool RemoveUnit(VHComplexUnit* unit) override;
    // Becomes a copy of the (sorted) selection's valid units on the map and its formation; the
    // selection then names this group.
    void Assign(VHSelectedGroup* selection);
    // Drops members that are gone, dead or no longer the player's.
    void Validate() override;

    int64_t mNumber;

private:
    void RefreshButton();
};
