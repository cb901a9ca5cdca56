// The trigger screen's sub-editor of user conditions (tab 1): the condition's name, description
// and kind (the type box, entry e standing for kind e + 2), and the operands of its kind through
// one type editor per kind, which place, fill and read the 23 controls the editor shares among
// them. Row r of the screen's list is condition r + 1 (condition 0 always holds and is fixed; the
// object conditions at the end of the list belong to the object editor).
//
// The record's fields (VHSMCondition): kind mKind, comparison mComparison, difficulty
// mDifficulty, diplomacy state mStance, attribute mAttribute and second attribute
// mOtherAttribute, technology id mTechnology, amount mAmount, player code mPlayer and second
// player code mOtherPlayer, time minimum and maximum mMinSeconds and mMaxSeconds, hour mHour,
// trigger index mTrigger, chat text mText; the flags trigger is on mTestTriggerOn, has fired
// mTestTriggerFired, use player attribute mCompareWithPlayers, use difficulty mUseDifficulty,
// use time mUseTimeWindow, use hour mUseHour.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "VHSETSBaseObject.h"
#include "VHSETSControls.h"

class UICheckBox;
class UIControl;
class UIEditBox;
class UIRadioButton;
class UISlider;
class UITextLabel;
class VHSEControlMaker;
class VHSETriggerScreen;
class VHSETSConditionType;
class VHSETSUICBPlayer;
class VHSMCondition;
class VHSETSEScenarioComboBox;

constexpr unsigned long kVHSETSConditionKinds = 8;
constexpr unsigned long kVHSETSTypeBoxID = 2301;

// A combo box of a condition's detail view: a change renames the condition. The renaming rides
// on the box's selection event, which the toolkit fires for every choice (the pointer's, the
// keyboard's and one made by code), and which a load keeps quiet.
class VHSETSCComboBox : public VHSETSComboBox
{
public:
    VHSETSCComboBox(VHSETriggerScreen& screen, unsigned long id, const GE2DPoint& point,
                    float width, UIForm* form, unsigned long formIndex);
};

// A combo box that lists one of the manager's lists (0 triggers, 1 conditions, 2 effects,
// 3 objects, 4 areas) in the view of one sub-editor (its owner, tab numbers); a change refreshes
// the owner, a right click jumps to the chosen record.
class VHSETSEScenarioComboBox : public VHSETSComboBox
{
public:
    VHSETSEScenarioComboBox(VHSETriggerScreen& screen, unsigned long owner, unsigned long listKind,
                            unsigned long id, const GE2DPoint& point, float width, UIForm* form,
                            unsigned long formIndex);
    void MouseRButtonUp() override;

    unsigned long mListKind;
    unsigned long mOwner;

private:
    VHSETriggerScreen& mScreen;
};

// The names of every area (the two fixed ones first) or every object (object 0 first) of the
// scenario manager; none without one.
std::vector<UWideString> VHSETSPlaceNames(bool areas);
// Fills the box with every area (the two fixed ones first) or every object (object 0 first),
// sets the label to "Area" or "Object" and the box's list kind; selects nothing.
void FillScenarioComboBox(VHSETSEScenarioComboBox* box, UITextLabel* label, bool areas);
// The tab and row that a right click on line n of a list of the kind jumps to; false for a fixed
// record or a line past the list.
bool VHSETSJumpTarget(unsigned long listKind, int64_t line, unsigned long& tab, uint64_t& row);

// The controls all condition kinds share, by slot.
struct VHSETSConditionControls
{
    std::array<UITextLabel*, 5> mLabels{};                     // 2310 to 2314
    std::array<UIEditBox*, 2> mNumbers{};                      // 2320, 2321
    UIEditBox* mText = nullptr;                                // 2325
    std::array<VHSETSCComboBox*, 3> mCombos{};                 // 2355 to 2357
    std::array<VHSETSEScenarioComboBox*, 4> mScenarioCombos{}; // 2358 to 2361
    std::array<UICheckBox*, 3> mChecks{};                      // 2340 to 2342
    std::array<VHSETSUICBPlayer*, 2> mPlayers{};               // 2350, 2351
    std::array<UIRadioButton*, 2> mRadios{};                   // 2330, 2331
    UISlider* mSlider = nullptr;                               // 2370
};

class VHSETSCondition : public VHSETSBaseObject
{
public:
    VHSETSCondition(VHSETriggerScreen& screen, unsigned long& counter);
    ~VHSETSCondition() override;
    VHSETSCondition(const VHSETSCondition&) = delete;
    VHSETSCondition& operator=(const VHSETSCondition&) = delete;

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
    // The automatic name of a condition whose name begins with "<".
    void RefreshControls() override;

    // The type box chose another kind.
    void ChangeConditionType();

    uint64_t GetCurrentKind() const { return mCurrentKind; }
    VHSETSConditionControls& GetControls() { return mControls; }
    UIComboBox* GetTypeBox() const { return mTypeBox; }
    UITextLabel* GetTypeLabel() const { return mTypeLabel; }
    VHSETriggerScreen& GetScreen() const { return mScreen; }
    // The condition the editor addresses, or null.
    VHSMCondition* Record() const;

private:
    void MakeControls(VHSEControlMaker& maker);
    VHSETSConditionType* TypeEditor(uint64_t kind) const
    {
        return kind < kVHSETSConditionKinds ? mTypes[kind].get() : nullptr;
    }

    VHSETriggerScreen& mScreen;
    uint64_t mCurrentKind = 1;
    std::array<std::unique_ptr<VHSETSConditionType>, kVHSETSConditionKinds> mTypes;
    VHSETSConditionControls mControls;
    UITextLabel* mTypeLabel = nullptr;
    VHSETSComboBox* mTypeBox = nullptr;
    std::vector<UIControl*> mOwned;
};

// The player name of a player code in an automatic name ("World" ... "Player n").
UWideString VHSETSPlayerName(int64_t code);
