// A saved-group button of the main game form: creates, adds to, selects, centres on and clears
// the local player's saved group of its form slot. The form keeps its ten buttons in slots 212 to
// 221, which serve groups 0 to 9; a button in any other slot names no group and does nothing.
#pragma once

#include <cstdint>

#include "UIButton.h"

class VHUnit;

class VHUIBSavedGroup : public UIButton
{
public:
    static constexpr unsigned long kFirstSlot = 212;
    static constexpr long kGroups = 10;

    VHUIBSavedGroup(unsigned long id, GEBitmap* normal, GEBitmap* pressed,
                    const GERectangle& rectangle, UIForm* form, unsigned long formSlot);

    // The group of the button's slot, (slot + 44) in 8 bits; -1 outside groups 0 to 9.
    long GetGroup() const;
    // The local player's group shows its first unit; an empty group shows none.
    void Refresh();
    // The button shows the unit's picture, or no group for none.
    void SetUnit(VHUnit* unit);
    bool HasGroup() const { return mHasGroup != 0; }

    void MouseLButtonUp() override;
    void MouseLButtonDoublePressed() override;
    void MouseRButtonDown() override { ButtonDown(); }
    void MouseRButtonUp() override;

private:
    uint8_t mHasGroup = 0;
};
