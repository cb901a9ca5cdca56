// The scenario editor's own unit selection: world units in the order they were selected, each held
// by one reference, with the count of those that carry cargo. It never touches a player's selected
// groups. The first unit is the one whose status the unit page shows; the page hears of every
// change through its display (the null display shows nothing). Only the user-interface thread
// changes it, inside the action pass or a control's pointer handling.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class GERectangle;
class NEMessage;
class VHUnit;

// What the unit page shows of the selection.
class VHSESelectionDisplay
{
public:
    virtual ~VHSESelectionDisplay();
    // The cargo controls shown or hidden.
    virtual void ShowCargo(bool shown);
    // The status of the first selected unit (null: none).
    virtual void ShowUnitStatus(VHUnit* unit);
    // The selection display refreshed after a click or a rubber band.
    virtual void UpdateSelection();
};

class VHSESelection
{
public:
    VHSESelection();
    ~VHSESelection();
    // Whether the selection still exists: an action queued by the editor may run after the
    // editor (and its selection) is gone. User-interface thread only.
    static bool Exists(const VHSESelection* selection);
    // The selection while it exists, else null.
    static VHSESelection* Live(VHSESelection* selection)
    {
        return Exists(selection) ? selection : nullptr;
    }
    VHSESelection(const VHSESelection&) = delete;
    VHSESelection& operator=(const VHSESelection&) = delete;

    void SetDisplay(VHSESelectionDisplay* display);

    // Appends a unit that is not selected yet (a selected one is left as it is).
    void SelectUnit(VHUnit* unit);
    // Removes the unit, keeping the order of the others; nothing for a unit not selected.
    void DeselectUnit(VHUnit* unit);
    void DeselectFirstUnit();
    // Removes every unit, the last first.
    void ClearSelection();

    // Tells the display that a click or a rubber band was applied.
    void UpdateDisplay();

    bool IsSelected(const VHUnit* unit) const;
    const std::vector<VHUnit*>& GetUnits() const { return mUnits; }
    VHUnit* GetFirstUnit() const { return mUnits.empty() ? nullptr : mUnits.front(); }
    unsigned long GetCargoCount() const { return mCargoCount; }

    // A click's selection message (types 72, 73, 75 and 118) or a rubber band's (78, 79 and 80)
    // applied to this selection; any other message changes nothing. The units are looked up in
    // the world, and a rubber band's in its rectangle, of its unit class.
    void ApplyMessage(const NEMessage& message);
    // The units of a rectangle: each not selected one is selected unless deselectOnly; with
    // toggle each selected one is deselected.
    void SelectInRectangle(const GERectangle& rectangle, long unitClass, bool toggle,
                           bool deselectOnly);

private:
    void Remove(size_t index);
    void ApplyUnitMessage(uint8_t type, uint32_t id);

    std::vector<VHUnit*> mUnits;
    unsigned long mCargoCount = 0;
    VHSESelectionDisplay* mDisplay = nullptr;
};
