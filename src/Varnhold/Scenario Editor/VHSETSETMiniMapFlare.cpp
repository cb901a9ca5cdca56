/*
 * Edits the place of a minimap flare, either an area or an object, together with the players who
 * see it. Show prepares the controls and hides the minimap, Load fills the place box for the kind
 * of place in the record and binds the radio buttons, Store writes the place and unbinds them, and
 * VirtualC gives the minimap back.
 */
#include "VHSETSETMiniMapFlare.h"

#include "UIRadioButton.h"
#include "UITextLabel.h"
#include "VHSEPlayerControls.h"
#include "VHSETSCondition.h"
#include "VHSETSEffectControls.h"
#include "VHSETSEffectEvents.h"
#include "VHSETSUICBPlayer.h"
#include "VHSMEffect.h"

namespace {

// "All Human" and the players.
constexpr uint64_t kFlareMask = 136;

} // namespace

void VHSETSETMiniMapFlare::Show(VHSETSEffectControls* c)
{
    UIRadioButton* const useArea = c->mRadios[0];
    UIRadioButton* const useObject = c->mRadios[1];
    useArea->SetText(VHSEText(30382), nullptr);
    useObject->SetText(VHSEText(30383), nullptr);
    VHSETSEPlace(useArea, 430, 473, 125);
    VHSETSEPlace(useObject, 430, VHSETSEBottom(useArea) + 1.0f, 125);
    UITextLabel* const prompt = c->mLabels[3];
    prompt->SetText(UWideString("----"), true);
    VHSETSEPlace(prompt, VHSETSERight(useArea) + 10.0f, 473, 175, 18);
    VHSETSEScenarioComboBox* const box = c->mScenarioCombos[1];
    // Emptied until Load knows whether areas or objects belong in it, so that no row of an earlier
    // list can be taken for a place.
    VHSETSQuietly(box, kUITriggerSelectionChanged, [&]() { VHSEFillCombo(box, {}); });
    VHSETSEPlace(box, prompt->GetRectangle().left, VHSETSEBottom(prompt) + 1.0f, 175);
    VHSETSUICBPlayer* const player = c->mPlayers[0];
    player->mPlayerStyle = kFlareMask;
    VHSETSQuietly(player, kUITriggerSelectionChanged, [&]() { player->FillList(); });
    VHSETSEPlace(c->mLabels[2], 220, 473, 176, 21);
    VHSETSEPlace(player, 220, 498, 175);
    // The minimap's state comes back when the kind is left.
    mMiniMap.Hide();
}

void VHSETSETMiniMapFlare::Load(VHSMEffect* effect, VHSETSEffectControls* c)
{
    VHSETSQuietly(c->mPlayers[0], kUITriggerSelectionChanged,
                  [&]() { VHSETSLoadPlayer(c->mPlayers[0], static_cast<long>(effect->mPlayers)); });
    const bool areas = effect->mUseSpotArea;
    VHSETSECheck(c->mRadios[areas ? 0 : 1]);
    FillAreaObjectComboBox(c->mLabels[3], c->mScenarioCombos[1], areas);
    VHSETSESelect(c->mScenarioCombos[1],
                  static_cast<int64_t>(areas ? effect->mSpotArea : effect->mSpotObject));
    // Bound after the buttons are checked and the place is selected, so that loading does not run
    // the event that reacts to a change between area and object.
    for (UIRadioButton* const option : {c->mRadios[0], c->mRadios[1]})
        VHSETSBind(option, kUITriggerChecked, new VHSEEUseAreaObject());
}

void VHSETSETMiniMapFlare::Store(VHSMEffect* effect, VHSETSEffectControls* c)
{
    effect->mUseSpotArea = c->mRadios[0]->GetChecked();
    // The row goes to the field for the checked button, and the other field keeps its value.
    // Without a chosen row both stay as they were.
    if (const int64_t line = VHSETSChosen(c->mScenarioCombos[1]); line >= 0)
        (effect->mUseSpotArea ? effect->mSpotArea : effect->mSpotObject) =
            static_cast<uint64_t>(line);
    for (UIRadioButton* const option : {c->mRadios[1], c->mRadios[0]})
        option->SetTriggerEvent(kUITriggerChecked, nullptr);
}

void VHSETSETMiniMapFlare::VirtualC(VHSETSEffectControls* c)
{
    // The player box and its caption are only moved by this kind, so they are missing from this
    // list.
    c->Release({c->mLabels[3], c->mScenarioCombos[1], c->mRadios[1], c->mRadios[0]});
    mMiniMap.Restore();
}
