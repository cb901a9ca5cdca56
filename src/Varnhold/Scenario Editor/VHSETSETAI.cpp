/*
 * Builds the computer-player part of the effect editor out of one small kind editor per action,
 * each of which puts shared controls to its own use. Show places and fills the controls, Load
 * copies the record into them, Store copies them back and VirtualC releases them. Targets and
 * toggles are kept in the record as line numbers of their boxes, so a box has to be filled before
 * a stored line can be selected in it. The family class itself adds no behaviour: it hands a
 * layout and the list of kinds to its base.
 */
#include "VHSETSETAI.h"

#include <memory>
#include <vector>

#include "UIRadioButton.h"
#include "UITextLabel.h"
#include "VHSEPlayerControls.h"
#include "VHSETSCondition.h"
#include "VHSETSEffectControls.h"
#include "VHSETSEffectEvents.h"
#include "VHSETSETAIVariable.h"
#include "VHSETSETMilitaryGroup.h"
#include "VHSETSUICBPlayer.h"
#include "VHSMEffect.h"
#include "VHScenarioManager.h"

namespace {

// "Any Computer", "All Computer" and the players.
constexpr uint64_t kComputerMask = 148;

// The width is fixed at 125, so a caller needs only the corner. Callers chain positions by reading
// the edges of buttons already placed, which makes the order of the calls matter.
void Caption(UIRadioButton* option, long text, float x, float y)
{
    option->SetText(VHSEText(text), nullptr);
    VHSETSEPlace(option, x, y, 125);
}

// Modify AI Military Target (kind 0): add or remove, attack or defend, an area or an object.
class MilitaryTarget : public VHSETSEffectType
{
public:
    // Radios work in pairs: 0 and 1 add or remove, 4 and 5 attack or defend, 2 and 3 area or
    // object. Button 1 is placed before 4, and 4 before 5, because each position is taken from the
    // earlier button.
    void Show(VHSETSEffectControls* c) override
    {
        UIRadioButton* const* const r = c->mRadios.data();
        Caption(r[0], 30366, 405, 473);
        Caption(r[1], 20539, 405, VHSETSEBottom(r[0]) + 1.0f);
        Caption(r[4], 20558, VHSETSERight(r[1]) + 5.0f, 473);
        Caption(r[5], 20559, r[4]->GetRectangle().left, VHSETSEBottom(r[4]) + 1.0f);
        const float below = VHSETSEBottom(c->mPlayers[0]) + 5.0f;
        Caption(r[2], 30382, 270, below);
        Caption(r[3], 30383, 270, VHSETSEBottom(r[2]) + 1.0f);
        c->mLabels[3]->SetText(UWideString("----"), true);
        VHSETSEPlace(c->mLabels[3], 405, below, 176, 21);
        VHSETSEScenarioComboBox* const box = c->mScenarioCombos[1];
        // The target list stays empty here because its content depends on the record's area or
        // object choice, which Load knows.
        VHSETSQuietly(box, kUITriggerSelectionChanged, [&]() { VHSEFillCombo(box, {}); });
        VHSETSEPlace(box, 405, VHSETSEBottom(c->mLabels[3]) + 3.0f, 175);
    }
    void Load(VHSMEffect* effect, VHSETSEffectControls* c) override
    {
        const bool areas = effect->mUseArea;
        VHSETSECheck(c->mRadios[areas ? 2 : 3]);
        // The list must match the flag before the selection, since the stored target is a line
        // number within that list.
        FillAreaObjectComboBox(c->mLabels[3], c->mScenarioCombos[1], areas);
        VHSETSESelect(c->mScenarioCombos[1],
                      static_cast<int64_t>(areas ? effect->mAIArea : effect->mAIObject));
        VHSETSECheck(c->mRadios[effect->mAddTask ? 0 : 1]);
        VHSETSECheck(c->mRadios[effect->mOptionA ? 4 : 5]);
        // Bound last, after the buttons are checked and the target is selected, so that setting up
        // the controls does not run the option event and disturb the loaded line.
        for (UIRadioButton* const option : {c->mRadios[2], c->mRadios[3]})
            VHSETSBind(option, kUITriggerChecked, new VHSEEAreaObjectOption(2413, 2462, 2442));
    }
    void Store(VHSMEffect* effect, VHSETSEffectControls* c) override
    {
        effect->mUseArea = c->mRadios[2]->GetChecked();
        // No area or object chosen (or none there): the record keeps its target.
        if (const int64_t line = VHSETSChosen(c->mScenarioCombos[1]); line >= 0)
            (effect->mUseArea ? effect->mAIArea : effect->mAIObject) = static_cast<uint64_t>(line);
        effect->mAddTask = c->mRadios[0]->GetChecked();
        effect->mOptionA = c->mRadios[4]->GetChecked();
        for (UIRadioButton* const option : {c->mRadios[2], c->mRadios[3]})
            option->SetTriggerEvent(kUITriggerChecked, nullptr);
    }
    // Lists the same controls that Show placed; a control added there has to be added here as
    // well.
    void VirtualC(VHSETSEffectControls* c) override
    {
        c->Release({c->mRadios[0], c->mRadios[1], c->mRadios[2], c->mRadios[3], c->mRadios[4],
                    c->mRadios[5], c->mScenarioCombos[1], c->mLabels[3]});
    }
};

// Build Object (kind 2) and Maintain Object (kind 3): one object box, at two heights.
class TargetObject : public VHSETSEffectType
{
public:
    explicit TargetObject(float top) : mTop(top) {}

    void Show(VHSETSEffectControls* c) override
    {
        VHSETSELabel(c->mLabels[3], 30302, 405, mTop, 201, 21);
        VHSETSEScenarioComboBox* const box = c->mScenarioCombos[1];
        FillObjectComboBox(box);
        VHSETSEPlace(box, 405, VHSETSEBottom(c->mLabels[3]) + 3.0f, 200);
    }
    void Load(VHSMEffect* effect, VHSETSEffectControls* c) override
    {
        // mAIObject is the same field that the military target uses in its object mode.
        VHSETSESelect(c->mScenarioCombos[1], static_cast<int64_t>(effect->mAIObject));
    }
    void Store(VHSMEffect* effect, VHSETSEffectControls* c) override
    {
        // No object chosen (an empty list): the record keeps its object.
        if (const int64_t line = VHSETSChosen(c->mScenarioCombos[1]); line >= 0)
            effect->mAIObject = static_cast<uint64_t>(line);
    }
    void VirtualC(VHSETSEffectControls* c) override
    {
        c->Release({c->mLabels[3], c->mScenarioCombos[1]});
    }

private:
    const float mTop;
};

// Set AI Toggle (kind 4): a behaviour, on or off.
class Toggle : public VHSETSEffectType
{
public:
    void Show(VHSETSEffectControls* c) override
    {
        VHSETSELabel(c->mLabels[3], 30460, 405, 473, 201, 21);
        UIComboBox* const box = c->mCombos[1];
        // Store writes the line number to mAIToggle, so the order of these texts gives the stored
        // number its meaning.
        VHSETSQuietly(box, kUITriggerSelectionChanged,
                      [&]() { VHSETSEFillTexts(box, 29625, 29632); });
        VHSETSEPlace(box, 405, VHSETSEBottom(c->mLabels[3]) + 3.0f, 200);
        Caption(c->mRadios[0], 30461, 405, 524);
        Caption(c->mRadios[1], 30462, 405, VHSETSEBottom(c->mRadios[0]) + 1.0f);
    }
    void Load(VHSMEffect* effect, VHSETSEffectControls* c) override
    {
        VHSETSECheck(c->mRadios[effect->mToggleValue ? 0 : 1]);
        VHSETSESelect(c->mCombos[1], static_cast<int64_t>(effect->mAIToggle));
    }
    void Store(VHSMEffect* effect, VHSETSEffectControls* c) override
    {
        effect->mToggleValue = c->mRadios[0]->GetChecked();
        if (const int64_t line = VHSETSChosen(c->mCombos[1]); line >= 0)
            effect->mAIToggle = static_cast<uint64_t>(line);
    }
    void VirtualC(VHSETSEffectControls* c) override
    {
        c->Release({c->mLabels[3], c->mCombos[1], c->mRadios[0], c->mRadios[1]});
    }
};

// The position in the list is the kind number: entry 2 builds at height 473 and entry 3 maintains
// at height 641. A new kind belongs at the end, or the numbers in existing records would point to
// other editors.
std::vector<std::unique_ptr<VHSETSEffectType>> AIKinds(VHSETSEffect& editor)
{
    std::vector<std::unique_ptr<VHSETSEffectType>> kinds;
    kinds.push_back(std::make_unique<MilitaryTarget>());
    kinds.push_back(std::make_unique<VHSETSETCreateAIMilitaryGroup>(editor));
    kinds.push_back(std::make_unique<TargetObject>(473.0f));
    kinds.push_back(std::make_unique<TargetObject>(641.0f));
    kinds.push_back(std::make_unique<Toggle>());
    kinds.push_back(std::make_unique<VHSETSETSetAIAttribute>());
    kinds.push_back(std::make_unique<VHSETSETSetFavoriteUnit>());
    return kinds;
}

VHSETSEffectFamilyLayout AILayout()
{
    VHSETSEffectFamilyLayout layout;
    layout.mHeadingText = 30459;
    layout.mFirstKindText = kVHSETSAIKindText;
    layout.mKindField = &VHSMEffect::mAIAction;
    layout.mHasPlayer = true;
    layout.mPlayerMask = kComputerMask;
    return layout;
}

} // namespace

// The layout and the kinds are built before the base is constructed, so a kind's constructor may
// keep the editor reference but cannot count on a finished family.
VHSETSETAI::VHSETSETAI(VHSETSEffect& editor)
    : VHSETSEffectFamily(editor, AILayout(), AIKinds(editor))
{}
