// The unit page's status panel: the portrait, name, hit-point and second bars and the armour
// attributes of the first selected unit, shown by the game's status box over controls the panel
// makes on the editor form (the units page's group, hidden until a unit is shown).
#pragma once

#include <memory>
#include <vector>

class UIControl;
class UITextLabel;
class VHUICPortrait;
class VHUIFMGStatusBox;
class VHUIFScenarioEditor;
class VHUnit;

class VHUIFSEUpgradePanel
{
public:
    // `id` and `index` are the form's control-id and control-index counters; both advance for
    // every control the panel makes.
    VHUIFSEUpgradePanel(unsigned long& id, unsigned long& index, VHUIFScenarioEditor* editor);
    ~VHUIFSEUpgradePanel();
    VHUIFSEUpgradePanel(const VHUIFSEUpgradePanel&) = delete;
    VHUIFSEUpgradePanel& operator=(const VHUIFSEUpgradePanel&) = delete;

    // The unit in the panel; null clears it and hides every control.
    void ShowUnit(VHUnit* unit);

    VHUIFMGStatusBox& GetStatusBox() { return *mStatusBox; }
    VHUICPortrait* GetPortrait() const { return mPortrait; }
    UITextLabel* GetNameLabel() const { return mName; }
    UITextLabel* GetArmorTitle() const { return mTitle; }
    const std::vector<UIControl*>& GetControls() const { return mControls; }

private:
    template <typename Control>
    Control* Add(Control* control);

    VHUIFScenarioEditor* const mEditor;
    std::vector<UIControl*> mControls;
    std::unique_ptr<VHUIFMGStatusBox> mStatusBox;
    VHUICPortrait* mPortrait = nullptr;
    UITextLabel* mName = nullptr;
    UITextLabel* mTitle = nullptr;
};
