// The trigger screen's sub-editor of triggers (tab 0): a trigger's name, description, switches
// (on, looping, in cinematics), the time its conditions must hold, and its condition and effect
// chains, two entries of each shown at a time with scroll buttons. And or Or on the last entry
// of a chain appends an entry; the remove buttons take one out (never the last one left).
// Row r of the screen's list is trigger r (triggers have no fixed entries).
//
// The record's fields (VHSMTrigger): on mIsOn, looping mIsLooping, in cinematics
// mIncludeInCinematic, conditions-true-for time mDelay; entries mConditions (condition index
// mCondition, operator mOperator, not mNot) and mEffects (mOperator, delay mDelay, mEffect).
#pragma once

#include <array>
#include <vector>

#include "VHSETSControls.h"
#include "VHSETSBaseObject.h"

class UIButton;
class UICheckBox;
class UIControl;
class UIEditBox;
class UITextLabel;
class UIEvent;
class VHSEControlMaker;
class VHSETriggerScreen;
class VHSMTrigger;

// The trigger editor's controls.
constexpr unsigned long kVHSETSCondChoiceID = 2510;     // and 2511
constexpr unsigned long kVHSETSCondOperatorID = 2512;   // and 2513
constexpr unsigned long kVHSETSEffectChoiceID = 2516;   // and 2517
constexpr unsigned long kVHSETSEffectOperatorID = 2518; // and 2519
constexpr unsigned long kVHSETSRemoveID = 2520;         // to 2523
constexpr unsigned long kVHSETSScrollID = 2524;         // to 2527
constexpr unsigned long kVHSETSOnID = 2528;
constexpr unsigned long kVHSETSTimerID = 2529;
constexpr unsigned long kVHSETSTimeID = 2530;
constexpr unsigned long kVHSETSLoopingID = 2531;
constexpr unsigned long kVHSETSCinematicID = 2536;
constexpr unsigned long kVHSETSTimeUnitID = 2507;

// A choice box of conditions (kind 1) or effects (kind 2); a right click jumps to the chosen
// record's tab.
class VHSETSTriggerUIComboBox : public VHSETSComboBox
{
public:
    VHSETSTriggerUIComboBox(VHSETriggerScreen& screen, uint64_t kind, unsigned long id,
                            const GE2DPoint& point, UIForm* form, unsigned long formIndex);
    ~VHSETSTriggerUIComboBox() override;
    VHSETSTriggerUIComboBox(const VHSETSTriggerUIComboBox&) = delete;
    VHSETSTriggerUIComboBox& operator=(const VHSETSTriggerUIComboBox&) = delete;
    void MouseRButtonUp() override;

    uint64_t mKind;

private:
    VHSETriggerScreen& mScreen;
};

class VHSETSTrigger : public VHSETSBaseObject
{
public:
    VHSETSTrigger(VHSETriggerScreen& screen, unsigned long& counter);
    ~VHSETSTrigger() override;
    VHSETSTrigger(const VHSETSTrigger&) = delete;
    VHSETSTrigger& operator=(const VHSETSTrigger&) = delete;

    void Sort() override;
    void MoveDown() override;
    void Delete() override;
    void Deactivate() override {}
    void Duplicate() override;
    void GetNames(std::vector<UWideString>& names) override;
    void Activate() override;
    void Store() override;
    void Hide() override;
    void Load() override;
    void MoveUp() override;
    void New() override;
    void Show() override;

    // An operator box (2512, 2513, 2518, 2519) changed: its entry's operator set, the view
    // scrolled when row 2 extended the chain.
    void ChangeOperator(unsigned long id);
    // A remove button (2520 to 2523).
    void RemoveEntry(unsigned long id);
    // A scroll button (2524 to 2527): store, move the first shown row, load.
    void ChangeIndex(unsigned long id);
    // The time box and its unit follow the timer box.
    void ShowTimer(bool shown);

    uint64_t mFirstCondition = 0;
    uint64_t mFirstEffect = 0;

    UIControl* GetControl(unsigned long id) const;

private:
    VHSMTrigger* Record() const;
    void ShowOperator(VHSETSComboBox* box, int64_t op);
    void Unbind(UIComboBox* box);
    void ShowConditionRow(unsigned long row, bool shown);
    void ShowEffectRow(unsigned long row, bool shown);
    void LoadConditionRow(VHSMTrigger& trigger, unsigned long row);
    void LoadEffectRow(VHSMTrigger& trigger, unsigned long row);
    void StoreConditionRow(VHSMTrigger& trigger, unsigned long row);
    void StoreEffectRow(VHSMTrigger& trigger, unsigned long row);
    void MakeControls(VHSEControlMaker& maker);

    VHSETriggerScreen& mScreen;
    std::vector<UIControl*> mControls;
    std::array<UITextLabel*, 2> mNotLabels{};
    std::array<UITextLabel*, 2> mDelayLabels{};
    std::array<UITextLabel*, 2> mConditionHeadings{};
    std::array<UITextLabel*, 2> mEffectHeadings{};
    std::array<UICheckBox*, 2> mNots{};
    std::array<VHSETSTriggerUIComboBox*, 2> mConditionChoices{};
    std::array<VHSETSComboBox*, 2> mConditionOperators{};
    std::array<UIEditBox*, 2> mDelays{};
    std::array<VHSETSTriggerUIComboBox*, 2> mEffectChoices{};
    std::array<VHSETSComboBox*, 2> mEffectOperators{};
    std::array<UIButton*, 4> mRemoves{};
    std::array<UIButton*, 4> mScrolls{};
    UICheckBox* mOn = nullptr;
    UICheckBox* mTimer = nullptr;
    UIEditBox* mTime = nullptr;
    UITextLabel* mTimeUnit = nullptr;
    UICheckBox* mLooping = nullptr;
    UICheckBox* mCinematic = nullptr;
    UIEvent* mOperatorEvent = nullptr;
};

// A number typed into a box: its leading digits, 0 when it has none.
int64_t VHSETSReadNumber(const UWideString& text);
