// The scenario editor's Triggers page: one list of the scenario manager's records at a time
// (triggers, conditions, effects, objects or areas, chosen by five tab buttons), the entry
// commands (New, Duplicate, Delete, sort, move up, move down), the entry's name and description
// and the show-identifiers box. The controls that edit one record belong to the five sub-editors,
// which the screen owns and drives; the screen itself never edits a record. Every command stores
// the loaded record first (Delete excepted) and then fills the list again.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "GERectangle.h"
#include "UICheckBox.h"
#include "VHSETSBaseObject.h"
#include "VHUIFSEMainGroup.h"

class UIButton;
class UIControl;
class UIEditBox;
class UILBString;
class UIRadioButton;
class UITextLabel;
class VHSEControlMaker;
class VHUIFScenarioEditor;

// The screen's controls.
constexpr unsigned long kVHSETSNewID = 2005;
constexpr unsigned long kVHSETSDuplicateID = 2006;
constexpr unsigned long kVHSETSDeleteID = 2007;
constexpr unsigned long kVHSETSMoveUpID = 2008;
constexpr unsigned long kVHSETSMoveDownID = 2009;
constexpr unsigned long kVHSETSListID = 2010;
constexpr unsigned long kVHSETSNameLabelID = 2012;
constexpr unsigned long kVHSETSSortID = 2013;
constexpr unsigned long kVHSETSShowIDsID = 2014;
constexpr unsigned long kVHSETSDescriptionLabelID = 2402;
// The form's row of the Triggers tab.
constexpr unsigned long kVHSETriggersRow = 4;

// The show-identifiers box: a plain check box.
class VHSETSShowIDsCheckBox : public UICheckBox
{
public:
    using UICheckBox::UICheckBox;
};

class VHSETriggerScreen : public VHUIFSEMainGroup
{
public:
    // Makes the controls and the five sub-editors, their form slots from `counter` on.
    VHSETriggerScreen(unsigned long& counter, VHUIFScenarioEditor* form);
    ~VHSETriggerScreen() override;
    VHSETriggerScreen(const VHSETriggerScreen&) = delete;
    VHSETriggerScreen& operator=(const VHSETriggerScreen&) = delete;

    void Update() override;
    void Leave() override;
    void Draw(const GERectangle& rectangle) override;
    void Disable() override;
    void Load() override;
    void Enter() override;
    void Store() override;
    void Enable() override;
    void MouseMove(const GE2DPoint& point) override;
    void UpdateKeys() override;

    virtual void HideText();
    virtual void HideAlphaSort();
    virtual void ShowText();
    virtual void ShowAlphaSort();
    virtual void RefreshScreen();

    // The entry commands of the screen's controls.
    void ShowTab(unsigned long id);
    void SelectEntry();
    void NewEntry();
    void DuplicateEntry();
    void DeleteEntry();
    void IncPriority();
    void DecPriority();
    void AlphaSort();
    void SelectName();
    void StoreEntry();
    // The manager's lists changed under the screen (a triggers-only load, a text import): the
    // loaded sub-editor forgets its controls' values and the page is shown again, so that no old
    // value is stored into another record.
    void ListsReplaced();
    // A jump from a choice box: the tab's button checked without its event, the row given to
    // the tab's sub-editor, and the tab shown.
    void JumpTo(unsigned long tab, uint64_t row);

    VHSETSBaseObject* GetSubEditor(unsigned long tab) const
    {
        return tab < kVHSETSTabs ? mEditors[tab].get() : nullptr;
    }
    VHSETSBaseObject* GetCurrentEditor() const { return mEditors[mCurrentTab].get(); }
    unsigned long GetCurrentTab() const { return mCurrentTab; }
    unsigned char GetCurrentTabGroup() const { return mCurrentTabGroup; }
    VHUIFScenarioEditor* GetForm() const { return mForm; }
    UIEditBox* GetNameBox() const { return mNameBox; }
    UIEditBox* GetDescriptionBox() const { return mDescriptionBox; }
    UILBString* GetList() const { return mList; }
    UIRadioButton* GetTabButton(unsigned long tab) const
    {
        return tab < kVHSETSTabs ? mTabs[tab] : nullptr;
    }
    UIControl* GetControl(unsigned long id) const;

private:
    // ShowTab, with the row to show when a jump names one.
    void ShowTabAt(unsigned long id, const uint64_t* row);
    void FillList();
    void ShowSelection();
    // The list's line selected without its trigger, scrolled into view when asked.
    void SelectLine(uint64_t line, bool scroll);
    void StoreIfLoaded();
    void SetGroup(unsigned char group, bool enabled);
    bool ValidSelection(uint64_t& line) const;
    uint64_t LineCount() const;
    void MakeControls(VHSEControlMaker& maker);

    VHUIFScenarioEditor* const mForm;
    std::array<std::unique_ptr<VHSETSBaseObject>, kVHSETSTabs> mEditors;
    GERectangle mPanel = GERectangle::FromEdges(0.0f, 280.0f, 799.0f, 438.0f);
    UIEditBox* mNameBox = nullptr;
    UITextLabel* mNameLabel = nullptr;
    UITextLabel* mDescriptionLabel = nullptr;
    UIEditBox* mDescriptionBox = nullptr;
    std::array<UIRadioButton*, kVHSETSTabs> mTabs{};
    VHSETSShowIDsCheckBox* mShowIDs = nullptr;
    UILBString* mList = nullptr;
    UIButton* mNew = nullptr;
    UIButton* mDuplicate = nullptr;
    UIButton* mDelete = nullptr;
    UIButton* mSort = nullptr;
    UIButton* mMoveUp = nullptr;
    UIButton* mMoveDown = nullptr;
    unsigned char mCurrentTabGroup = kVHSETSTriggerGroup;
    unsigned long mCurrentTab = 0;
    std::vector<UIControl*> mControls;
};

// The form's trigger page, or null.
VHSETriggerScreen* VHSEGetTriggerScreen(const VHUIFScenarioEditor* form);
// The scenario manager's lists mapped to a tab's entity group.
unsigned char VHSETSTabGroup(unsigned long tab);
// Makes the sub-editor of a kind (0 trigger, 1 condition, 2 effect, 3 object, 4 area; any other
// kind none).
std::unique_ptr<VHSETSBaseObject> VHSETSCreateScreen(unsigned long kind, VHSETriggerScreen& screen,
                                                     unsigned long& counter);
