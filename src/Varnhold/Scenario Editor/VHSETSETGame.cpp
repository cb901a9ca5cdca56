/*
 * Provides the editors for the effects that act on the game as a whole: sliders, a typed time, a
 * placed calamity or graphic effect, and a check box. Each kind shows its controls, loads the
 * record into them, stores them back and releases them, and the family's base receives these kinds
 * in a fixed order. The lists for placed effects are built by two free functions that fill
 * identifiers and names side by side, so a chosen line can be turned into the identifier the
 * record keeps.
 */
#include "VHSETSETGame.h"

#include <memory>
#include <vector>

#include "UICheckBox.h"
#include "UIEditBox.h"
#include "UIRadioButton.h"
#include "UISlider.h"
#include "UITextLabel.h"
#include "VHCalamityClass.h"
#include "VHCalamityManager.h"
#include "VHGraphicEffect.h"
#include "VHSEPlayerControls.h"
#include "VHSETSEffectControls.h"
#include "VHSETSEffectEvents.h"
#include "VHSETSEvents.h"
#include "VHSMEffect.h"

namespace {

// Daylight hour (kind 0) and the game speed of a cinematic (kind 4): a slider with a label of
// its value.
class GameSlider : public VHSETSEffectType
{
public:
    GameSlider(long caption, unsigned long maximum, const char* format, float scale, float offset,
               float labelWidth)
        : mCaption(caption), mMaximum(maximum), mFormat(format), mScale(scale), mOffset(offset),
          mLabelWidth(labelWidth)
    {}

    void Show(VHSETSEffectControls* c) override
    {
        VHSETSELabel(c->mLabels[2], mCaption, 220, 473, 101, 21, true);
        UISlider* const slider = c->mSliders[0];
        slider->SetRange(0, mMaximum);
        VHSETSEPlace(slider, 220, VHSETSEBottom(c->mLabels[2]) + 5.0f, 100);
        // The label has to be refreshed by this event, so the binding must come before the
        // ShowValue call below.
        VHSETSBind(slider, kUITriggerValueChanged,
                   new VHSEESliderChange(c->mLabels[3], UWideString(mFormat), mScale, mOffset));
        c->mLabels[3]->SetTextAlignment(kUITextCentred);
        VHSETSEPlace(c->mLabels[3], slider->GetRectangle().left + 40.0f,
                     VHSETSEBottom(slider) + 5.0f, mLabelWidth + 1.0f, 21);
        // Gives the label a text at once instead of leaving it as it was until Load or the first
        // move.
        ShowValue(c);
    }
    void Load(VHSMEffect* effect, VHSETSEffectControls* c) override
    {
        c->mSliders[0]->SetCurrentRangeValue(static_cast<long>(effect->mGameSetting));
        // Called explicitly because setting the slider to the position it already has need not
        // fire its event.
        ShowValue(c);
    }
    void Store(VHSMEffect* effect, VHSETSEffectControls* c) override
    {
        // Keeps the raw slider position; scale and offset affect the label alone.
        effect->mGameSetting = c->mSliders[0]->GetCurrentValue();
    }
    void VirtualC(VHSETSEffectControls* c) override
    {
        // The event writes to label 3, which other kinds also use, so it must be gone before the
        // controls are released.
        c->mSliders[0]->SetTriggerEvent(kUITriggerValueChanged, nullptr);
        c->Release({c->mLabels[2], c->mSliders[0], c->mLabels[3]});
    }

private:
    // Runs the slider's own event by hand, so the number is formatted in one place. Without a
    // bound event it does nothing.
    void ShowValue(VHSETSEffectControls* c) const
    {
        if (UIEvent* const change = c->mSliders[0]->GetTriggerEvent(kUITriggerValueChanged))
            change->ProcessEvent(nullptr, c->mSliders[0]);
    }

    const long mCaption;
    const unsigned long mMaximum;
    // The pointer is kept, not the text, so the format must outlive this object, as the string
    // literals in GameKinds do.
    const char* const mFormat;
    const float mScale;
    const float mOffset;
    const float mLabelWidth;
};

// Kind 1: a number typed into a digit box, with a caption above it and a second text to its right,
// kept in mCycleTime.
class CycleTime : public VHSETSEffectType
{
public:
    void Show(VHSETSEffectControls* c) override
    {
        VHSETSELabel(c->mLabels[2], 30378, 220, 473, 201, 21, true);
        // Clears a number left from another use of the box until Load sets the record's own.
        VHSETSESetNumber(c->mDigits[0], 0);
        VHSETSEPlace(c->mDigits[0], 270, VHSETSEBottom(c->mLabels[2]) + 3.0f, 60);
        VHSETSELabel(c->mLabels[3], 30379, VHSETSERight(c->mDigits[0]) + 1.0f,
                     c->mDigits[0]->GetRectangle().top, 91, 21);
    }
    void Load(VHSMEffect* effect, VHSETSEffectControls* c) override
    {
        VHSETSESetNumber(c->mDigits[0], static_cast<int64_t>(effect->mCycleTime));
    }
    void Store(VHSMEffect* effect, VHSETSEffectControls* c) override
    {
        effect->mCycleTime = static_cast<uint64_t>(VHSETSENumber(c->mDigits[0]));
    }
    void VirtualC(VHSETSEffectControls* c) override
    {
        c->Release({c->mLabels[2], c->mDigits[0], c->mLabels[3]});
    }
};

// A calamity (kind 2) or a graphic effect (kind 3) at an area or an object.
class PlacedEffect : public VHSETSEffectType
{
public:
    // The flag selects the caption and the source of the list. Both variants store into
    // mGameEffectID, so that number has a meaning only together with the kind: a calamity's mID or
    // a row of the graphic effect table.
    explicit PlacedEffect(bool calamity) : mCalamity(calamity) {}

    void Show(VHSETSEffectControls* c) override
    {
        VHSETSELabel(c->mLabels[2], mCalamity ? 30381 : 30470, 220, 473, 201, 21);
        std::vector<UWideString> names;
        if (mCalamity)
            VHSETSGameCalamities(mIDs, names);
        else
            VHSETSGameGraphicEffects(mIDs, names);
        UIComboBox* const box = c->mCombos[1];
        VHSETSQuietly(box, kUITriggerSelectionChanged, [&]() { VHSEFillCombo(box, names); });
        VHSETSEPlace(box, 220, 498, 200);
        UIRadioButton* const useArea = c->mRadios[0];
        UIRadioButton* const useObject = c->mRadios[1];
        useArea->SetText(VHSEText(30382), nullptr);
        useObject->SetText(VHSEText(30383), nullptr);
        const float x = VHSETSERight(c->mLabels[2]) + 10.0f;
        VHSETSEPlace(useArea, x, 448, 125);
        VHSETSEPlace(useObject, x, VHSETSEBottom(useArea) + 1.0f, 125);
        c->mLabels[3]->SetText(UWideString(), true);
        VHSETSEPlace(c->mLabels[3], x, 498, 201, 21);
        UIComboBox* const place = c->mCombos[2];
        // Left empty because areas or objects can be listed only once Load knows which of them the
        // record uses.
        VHSETSQuietly(place, kUITriggerSelectionChanged, [&]() { VHSEFillCombo(place, {}); });
        VHSETSEPlace(place, x, VHSETSEBottom(c->mLabels[3]) + 3.0f, 200);
    }
    void Load(VHSMEffect* effect, VHSETSEffectControls* c) override
    {
        // An effect no longer offered shows the first.
        int64_t line = 0;
        for (size_t k = 0; k < mIDs.size(); ++k)
            if (mIDs[k] == static_cast<int64_t>(effect->mGameEffectID)) {
                line = static_cast<int64_t>(k);
                break;
            }
        VHSETSESelect(c->mCombos[1], line, true);
        const bool areas = effect->mUseGameArea;
        VHSETSECheck(c->mRadios[areas ? 0 : 1]);
        // Fills the list for the loaded choice before the selection below, as the stored place is
        // a line number in that very list.
        FillPlaceComboBox(areas, c->mLabels[3], c->mCombos[2]);
        VHSETSESelect(c->mCombos[2],
                      static_cast<int64_t>(areas ? effect->mGameArea : effect->mGameObject));
        // Bound after the button is checked and the place selected, so that loading does not run
        // the place event; Store takes the events off again.
        for (UIRadioButton* const option : {c->mRadios[0], c->mRadios[1]})
            VHSETSBind(option, kUITriggerChecked, new VHSEEPlace());
    }
    void Store(VHSMEffect* effect, VHSETSEffectControls* c) override
    {
        // The line is translated through mIDs, unlike the place below, which is stored as a line.
        // No choice leaves the record's effect as it is.
        if (const int64_t line = VHSETSChosen(c->mCombos[1]);
            line >= 0 && static_cast<size_t>(line) < mIDs.size())
            effect->mGameEffectID = static_cast<uint64_t>(mIDs[static_cast<size_t>(line)]);
        // Set before the place is stored, because it decides between mGameArea and mGameObject;
        // the field not in use keeps its value.
        effect->mUseGameArea = c->mRadios[0]->GetChecked();
        if (const int64_t line = VHSETSChosen(c->mCombos[2]); line >= 0)
            (effect->mUseGameArea ? effect->mGameArea : effect->mGameObject) =
                static_cast<uint64_t>(line);
        for (UIRadioButton* const option : {c->mRadios[0], c->mRadios[1]})
            option->SetTriggerEvent(kUITriggerChecked, nullptr);
    }
    void VirtualC(VHSETSEffectControls* c) override
    {
        c->Release({c->mLabels[2], c->mCombos[1], c->mRadios[0], c->mRadios[1], c->mLabels[3],
                    c->mCombos[2]});
    }

private:
    const bool mCalamity;
    // Refilled by each Show in the order of the box lines; Load and Store depend on that match.
    std::vector<int64_t> mIDs;
};

// Kind 6: one check box kept in mToggleValue, the field that the computer-player toggle also uses.
class AmbientWeather : public VHSETSEffectType
{
public:
    void Show(VHSETSEffectControls* c) override
    {
        c->mChecks[0]->SetText(VHSEText(31231), nullptr);
        VHSETSESetChecked(c->mChecks[0], false);
        VHSETSEPlace(c->mChecks[0], 220, 498, 200);
    }
    void Load(VHSMEffect* effect, VHSETSEffectControls* c) override
    {
        VHSETSESetChecked(c->mChecks[0], effect->mToggleValue);
    }
    void Store(VHSMEffect* effect, VHSETSEffectControls* c) override
    {
        effect->mToggleValue = c->mChecks[0]->GetChecked();
    }
    void VirtualC(VHSETSEffectControls* c) override { c->Release({c->mChecks[0]}); }
};

// The position is the kind number, so the entry without operands at 5 is needed to keep the check
// box at 6. The two sliders and the two placed effects differ only in their arguments.
std::vector<std::unique_ptr<VHSETSEffectType>> GameKinds()
{
    std::vector<std::unique_ptr<VHSETSEffectType>> kinds;
    kinds.push_back(std::make_unique<GameSlider>(30377, 23, "%2.0f", 1.0f, 0.0f, 20.0f));
    kinds.push_back(std::make_unique<CycleTime>());
    kinds.push_back(std::make_unique<PlacedEffect>(true));
    kinds.push_back(std::make_unique<PlacedEffect>(false));
    // Positions 0 to 29 are shown as 0.1 to 3.0, so position 9 reads 1.0 while the record keeps 9.
    kinds.push_back(std::make_unique<GameSlider>(31700, 29, "%#2.1f", 0.1f, 0.1f, 40.0f));
    kinds.push_back(std::make_unique<VHSETSETNoOperands>());
    kinds.push_back(std::make_unique<AmbientWeather>());
    return kinds;
}

// Unlike the computer-player layout, this one sets neither mHasPlayer nor a player mask, and it
// takes the kind from mGameAction.
VHSETSEffectFamilyLayout GameLayout()
{
    VHSETSEffectFamilyLayout layout;
    layout.mHeadingText = 30380;
    layout.mFirstKindText = kVHSETSGameKindText;
    layout.mKindField = &VHSMEffect::mGameAction;
    return layout;
}

} // namespace

VHSETSETGame::VHSETSETGame(VHSETSEffect& editor)
    : VHSETSEffectFamily(editor, GameLayout(), GameKinds())
{}

// Replaces what both lists held. A null class is skipped in both, so a line can differ from the
// class index and the calamity's own mID is what identifies it.
void VHSETSGameCalamities(std::vector<int64_t>& ids, std::vector<UWideString>& names)
{
    ids.clear();
    names.clear();
    const VHCalamityManager& calamities = VHCalamityManager::Get();
    for (unsigned long k = 0; k < calamities.GetCalamityClassCount(); ++k)
        if (const VHCalamityClass* const calamity = calamities.GetCalamityClass(uint64_t{k})) {
            ids.push_back(static_cast<int64_t>(calamity->mID));
            names.push_back(VHSEText(static_cast<long>(calamity->mNameID)));
        }
}

void VHSETSGameGraphicEffects(std::vector<int64_t>& ids, std::vector<UWideString>& names)
{
    ids.clear();
    names.clear();
    // The game plays the effect of the table's row, so the row is what the record keeps.
    for (unsigned long k = 0; k < VHGraphicEffect::GetCount(); ++k)
        if (const VHGraphicEffect* const effect = VHGraphicEffect::Get(k);
            effect != nullptr && effect->mIsScenarioListed) {
            ids.push_back(static_cast<int64_t>(k));
            names.push_back(VHSEText(static_cast<long>(effect->mNameStringId)));
        }
}
