// The 46 controls that every family and kind editor of the effect editor shares, made hidden
// with the effect editor and deleted with it. The editors name them by their ids; Release puts
// controls back as they were made (hidden, at their first place and size, left-aligned, without
// the events a kind bound to their clicks), which every VirtualC does for what it showed.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <vector>

#include "GERectangle.h"
#include "VHSETSControls.h"

class UICheckBox;
class UIControl;
class UIEditBox;
class UILBString;
class UIRadioButton;
class UISlider;
class UITextLabel;
class VHSEControlMaker;
class VHSETriggerScreen;
class VHSETSEScenarioComboBox;
class VHSETSUICBPlayer;

// A combo box of an effect's operands: a choice renames the effect at once (the effect editor's
// refresh), which a load keeps quiet by choosing without the box's selection event.
class VHSETSEComboBox : public VHSETSComboBox
{
public:
    VHSETSEComboBox(VHSETriggerScreen& screen, unsigned long id, const GE2DPoint& point,
                    float width, UIForm* form, unsigned long formIndex);
};

// The shared controls' ids.
constexpr unsigned long kVHSETSEffectLabelID = 2410;  // 2410 to 2422
constexpr unsigned long kVHSETSEffectDigitsID = 2425; // 2425, 2426
constexpr unsigned long kVHSETSEffectNotesID = 2430;  // 2430, 2431
constexpr unsigned long kVHSETSEffectTextID = 2435;
constexpr unsigned long kVHSETSEffectShortTextID = 2475;
constexpr unsigned long kVHSETSEffectRadioID = 2440;    // 2440 to 2445
constexpr unsigned long kVHSETSEffectPlayerID = 2450;   // 2450 to 2452
constexpr unsigned long kVHSETSEffectComboID = 2455;    // 2455 to 2458
constexpr unsigned long kVHSETSEffectOperandID = 2459;  // 2459, 2460
constexpr unsigned long kVHSETSEffectScenarioID = 2461; // 2461 to 2464
constexpr unsigned long kVHSETSEffectSliderID = 2470;   // 2470 to 2473
constexpr unsigned long kVHSETSEffectCheckID = 2485;    // 2485, 2486
constexpr unsigned long kVHSETSEffectListID = 2495;     // 2495, 2496
constexpr unsigned long kVHSETSEffectControlCount = 46;

struct VHSETSEffectControls
{
    // Makes the 46 controls hidden, in the form's effect group, in the form's slots from the
    // counter on (one slot left free after each pair of radio buttons, so that each pair is a
    // group of its own); the owner list takes them.
    VHSETSEffectControls(VHSETriggerScreen& screen, VHSEControlMaker& maker);

    // The control of an id, or null.
    UIControl* Find(unsigned long id) const;
    // All 46, in the order of their slots.
    const std::vector<UIControl*>& All() const { return mAll; }
    // Back as made: hidden, first place and size, labels left-aligned, the click events of radio
    // buttons and check boxes unbound (their choices' refresh stays bound).
    void Release(std::initializer_list<UIControl*> controls);

    VHSETriggerScreen& mScreen;
    std::array<UITextLabel*, 13> mLabels{};                    // 2410 to 2422
    std::array<UIEditBox*, 2> mDigits{};                       // 2425, 2426
    std::array<UIEditBox*, 2> mNotes{};                        // 2430, 2431
    UIEditBox* mText = nullptr;                                // 2435
    UIEditBox* mShortText = nullptr;                           // 2475
    std::array<UIComboBox*, 4> mCombos{};                      // 2455 to 2458
    std::array<VHSETSEComboBox*, 2> mChoices{};                // 2459, 2460
    std::array<VHSETSEScenarioComboBox*, 4> mScenarioCombos{}; // 2461 to 2464
    std::array<VHSETSUICBPlayer*, 3> mPlayers{};               // 2450 to 2452
    std::array<UIRadioButton*, 6> mRadios{};                   // 2440 to 2445
    std::array<UISlider*, 4> mSliders{};                       // 2470 to 2473
    std::array<UICheckBox*, 2> mChecks{};                      // 2485, 2486
    std::array<UILBString*, 2> mLists{};                       // 2495, 2496

    // A number box loaded with a record's 32-bit amount. The box takes digits only, so a
    // negative amount cannot be shown as typed; a store of a box whose text the designer left as
    // loaded gives the loaded amount back, any other text its decimal value.
    void LoadNumber(UIEditBox* box, uint64_t value);
    uint64_t StoredNumber(const UIEditBox* box) const;
    // A number box set to a default value (nothing loaded).
    void ShowNumber(UIEditBox* box, int64_t value);

private:
    struct LoadedNumber
    {
        UWideString mText;
        uint64_t mValue = 0;
    };

    std::map<const UIEditBox*, LoadedNumber> mLoadedNumbers;
    std::vector<UIControl*> mAll;
    std::map<unsigned long, UIControl*> mByID;
    std::map<const UIControl*, GERectangle> mMade;
};

// Places a control at (x, y) with the size and shows it; a combo box takes the width and a list
// 400 high.
void VHSETSEPlace(UIControl* control, float x, float y, float width, float height = 20.0f);
// The right edge + 1 and the bottom edge + 1 of a control.
float VHSETSERight(const UIControl* control);
float VHSETSEBottom(const UIControl* control);
// A label's text, place (w x h from (x, y)) and alignment; shown.
void VHSETSELabel(UITextLabel* label, long text, float x, float y, float width, float height,
                  bool centred = false);
// A box emptied and filled with the texts first to last; selects nothing.
void VHSETSEFillTexts(UIComboBox* box, long first, long last);
// The box's line without its selection event (the line when it has it, else what `orFirst`
// says, as VHSETSSelect).
void VHSETSESelect(UIComboBox* box, int64_t line, bool orFirst = false);
// A number box's text read as a decimal integer: text that is not a number gives 0.
int64_t VHSETSENumber(const UIEditBox* box);
void VHSETSESetNumber(UIEditBox* box, int64_t value);
// A check box set to a state without firing its events.
void VHSETSESetChecked(UICheckBox* box, bool checked);
// A radio button checked without firing its events.
void VHSETSECheck(UIRadioButton* button);
