// The main panel group: the unit the panel shows (the first living unit of the displayed
// selection, else the viewed unit), its command buttons (controls 78 to 86) and its production
// buttons (controls 110 to 205) with their group-2 hot keys, and the queued counts on them. The
// grid's buttons are the controls the control factory made; what a button shows goes through the
// button hooks below, so the panel's button class fills them in its own way, and the panel keeps
// what each button holds for its counts.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "VHTechTree.h"
#include "VHUIFMGGroup.h"

class UIControl;
class VHComplexUnit;
class VHPlayer;
class VHUnit;
class VHUIFMGStatusBox;

// The command modes: which buttons ShowCommands offers.
constexpr int64_t kVHCommandModeNone = 0;
constexpr int64_t kVHCommandModeCommands = 1;
constexpr int64_t kVHCommandModeCancelOnly = 2;
constexpr int64_t kVHCommandModeFull = 3;
constexpr int64_t kVHCommandModeShifted = 4;

class VHUIFMGMainGroup : public VHUIFMGGroup
{
public:
    static constexpr unsigned long kFirstCommandControl = 78;
    static constexpr unsigned long kCommandControls = 9;
    static constexpr unsigned long kFirstProductionControl = 110;
    static constexpr unsigned long kProductionControls = 96;
    static constexpr unsigned long kModeCancelControl = 244;
    static constexpr unsigned long kIconBarControl = 222;
    static constexpr unsigned long kPortraitControl = 42;
    static constexpr unsigned long kHotKeyGroup = 2;

    // What one grid button holds: a command (-1: none) or a technology (kVHNoTechnology: none)
    // of a unit type and unit, and the queued count shown on it.
    struct Button
    {
        long mCommand = -1;
        long mTechnology = kVHNoTechnology;
        long mUnitType = 0;
        int64_t mUnitID = 0;
        long mQueuedCount = 0;
    };

    explicit VHUIFMGMainGroup(VHUIFMainGame* form);
    ~VHUIFMGMainGroup() override;

    void Refresh() override;
    void Virtual08() override {}
    void Select() override {}
    void Reset() override { mNeedsReset = 1; }
    bool WantsRefresh() override;

    // Connects the status box to the form's controls and starts empty.
    void Open(VHUIFMainGame* form);
    // The unit the panel shows: the first selected unit with hit points (the last one when none
    // has any), else the local player's viewed unit; null for none.
    VHUnit* GetSelectedUnit() const;
    virtual void SetUnit(VHUnit* unit);
    // The same unit again: queued counts, a death's hidden buttons, the status box.
    void Update(VHUnit* unit);
    virtual void ShowCommands(VHUnit* unit);
    void ShowCommandButton(VHPlayer* player, VHUnit* unit, long command, unsigned long control);
    // Airports: the three goal timers on controls 208 to 210, and command 12 hidden before the
    // owner's tenth epoch.
    void ShowSpecialButtons(VHUnit* unit);

    const Button& GetCommandButton(unsigned long index) const { return mCommands[index]; }
    const Button& GetProductionButton(unsigned long index) const { return mProduction[index]; }
    int64_t GetCommandMode() const { return mCommandMode; }
    // A replacement SetUnit's choice of mode 1, 2 or 4.
    void SetCommandMode(int64_t mode) { mCommandMode = mode; }
    bool HasUnit() const { return mHasUnit != 0; }
    int64_t GetShownUnitID() const { return mShownUnitID; }
    // The status box over the form's controls; null before Open.
    VHUIFMGStatusBox* GetStatusBox() const { return mStatusBox.get(); }

    uint8_t mPanelFlag = 0;

    // The own bodies of the overridable functions, which their slots call unless a mod replaced
    // them.
    void SetUnitBase(VHUnit* unit);
    void ShowCommandsBase(VHUnit* unit);

protected:
    // The button hooks: a grid control becomes a command button or a technology button, is
    // released, or shows a queued count. The panel's state is kept before each call; the grid's
    // status buttons are set, other controls are left alone.
    virtual void CommandButtonSet(UIControl* control, long command);
    virtual void TechButtonSet(UIControl* control, long technology, long unitType, int64_t unitID);
    virtual void ButtonReleased(UIControl* control);
    virtual void QueuedCountSet(UIControl* control, long count);
    // The status box's hooks: connected by Open, filled by SetUnit, refreshed by Update, and told
    // the queued improvements of the unit with the owner's improvement value. The box and the
    // portrait follow the shown unit.
    virtual void StatusOpen(VHUIFMainGame* form);
    virtual void StatusFill(VHUnit* unit);
    virtual void StatusRefresh(VHUnit* unit);
    virtual void StatusQueuedImprovements(VHComplexUnit* unit, long improvement);

private:
    UIControl* Control(unsigned long slot) const;
    // The form's hot key of a table row, copied for a button with a press and a release event,
    // joined to group 2; with `shifted` also a copy with the Shift key.
    void AddButtonHotKey(long hotKeyIndex, UIControl* control, bool shifted);
    void HideExtraPanels();

    std::unique_ptr<VHUIFMGStatusBox> mStatusBox;
    int64_t mCommandMode = 0;
    int64_t mShownHitPoints = 0;
    int64_t mShownUnitID = 0;
    uint8_t mHasUnit = 0;
    uint8_t mNeedsReset = 0;
    std::array<Button, kCommandControls> mCommands{};
    std::array<Button, kProductionControls> mProduction{};
};
