/*
 * Edits effects that switch or mark another trigger, through two boxes: one of trigger names, one
 * of four states. Show fills and places the boxes and swaps the trigger box's event for the
 * family's own, and VirtualC undoes both. Load and Store copy the chosen lines from and to the
 * record, where a line number is the stored value itself. ChangeAction stores before it renames,
 * because the name takes the trigger from the record but the state from its box.
 */
#include "VHSETSETTrigger.h"

#include <string>
#include <vector>

#include "UIEditBox.h"
#include "UITextLabel.h"
#include "VHSEPlayerControls.h"
#include "VHSETSCondition.h"
#include "VHSETSEffect.h"
#include "VHSETSEffectControls.h"
#include "VHSETSEffectEvents.h"
#include "VHSETSEffectFamily.h"
#include "VHSETriggerScreen.h"
#include "VHSMEffect.h"
#include "VHSMTrigger.h"
#include "VHScenarioManager.h"

namespace {

// The first of four consecutive texts: state s is named by text 29650 + s, so state 2 reads text
// 29652.
constexpr long kStateText = 29650;

} // namespace

VHSETSETTrigger::VHSETSETTrigger(VHSETSEffect& editor)
    : mEditor(editor), mChangeEvent(new VHSEEChangeEffectAction())
{}

VHSETSETTrigger::~VHSETSETTrigger()
{
    // Set only between Show and VirtualC, so there may be no box event to give up here.
    if (mBoxEvent != nullptr)
        mBoxEvent->Dereference();
    mChangeEvent->Dereference();
}

void VHSETSETTrigger::Show(VHSETSEffectControls* c)
{
    VHSETSELabel(c->mLabels[2], 30385, 4, 448, 207, 21);
    VHSETSELabel(c->mLabels[0], 30299, 10, 473, 201, 21);
    VHSETSEScenarioComboBox* const triggers = c->mScenarioCombos[0];
    triggers->mListKind = 0;
    std::vector<UWideString> names;
    if (VHScenarioManager* const manager = VHGetScenarioManager())
        manager->GetTriggerNames(names);
    // Filled with the selection event held back, so that rebuilding the list neither stores nor
    // renames an effect.
    VHSETSQuietly(triggers, kUITriggerSelectionChanged, [&]() { VHSEFillCombo(triggers, names); });
    VHSETSEPlace(triggers, 10, 498, 200);
    // The box's own refresh comes back when the family is left.
    if (mBoxEvent == nullptr) {
        // Saved only while nothing is held: Activate can call Show again with no VirtualC between,
        // and a second save would take the family's own event for the box's.
        mBoxEvent = triggers->GetTriggerEvent(kUITriggerSelectionChanged);
        if (mBoxEvent != nullptr)
            mBoxEvent->Reference();
    }
    triggers->SetTriggerEvent(kUITriggerSelectionChanged, mChangeEvent);
    const float x = VHSETSERight(c->mLabels[0]) + 10.0f;
    VHSETSELabel(c->mLabels[1], 30384, x, 473, 201, 21);
    UIComboBox* const state = c->mChoices[1];
    VHSETSQuietly(state, kUITriggerSelectionChanged,
                  [&]() { VHSETSEFillTexts(state, kStateText, kStateText + 3); });
    VHSETSEPlace(state, x, 498, 200);
}

void VHSETSETTrigger::Load(VHSMEffect* effect, VHSETSEffectControls* c)
{
    if (effect == nullptr)
        return;
    // Both lines are chosen without their events, so loading never stores or renames the record.
    VHSETSESelect(c->mScenarioCombos[0], static_cast<int64_t>(effect->mTrigger));
    VHSETSESelect(c->mChoices[1], static_cast<int64_t>(effect->mTriggerAction));
}

void VHSETSETTrigger::Store(VHSMEffect* effect, VHSETSEffectControls* c)
{
    if (effect == nullptr)
        return;
    // No trigger or no state chosen: the record keeps its own.
    if (const int64_t line = VHSETSChosen(c->mScenarioCombos[0]); line >= 0)
        effect->mTrigger = static_cast<uint64_t>(line);
    if (const int64_t line = VHSETSChosen(c->mChoices[1]); line >= 0)
        effect->mTriggerAction = static_cast<uint64_t>(line);
}

void VHSETSETTrigger::VirtualC(VHSETSEffectControls* c)
{
    // Release leaves a combo box's selection event alone, so it is put back here, and before the
    // family drops its reference, so that the event is still held during the handover.
    c->mScenarioCombos[0]->SetTriggerEvent(kUITriggerSelectionChanged, mBoxEvent);
    if (mBoxEvent != nullptr)
        mBoxEvent->Dereference();
    // Null tells the next Show that it has to save the box's event again.
    mBoxEvent = nullptr;
    c->Release(
        {c->mLabels[2], c->mLabels[0], c->mLabels[1], c->mScenarioCombos[0], c->mChoices[1]});
}

void VHSETSETTrigger::ChangeAction(VHSMEffect* effect, VHSETSEffectControls* c)
{
    if (effect == nullptr)
        return;
    Store(effect, c);
    UpdateName(effect, c);
    // A name the designer typed reaches the record with the new trigger.
    effect->mName = mEditor.GetScreen().GetNameBox()->GetText();
}

// Renames only an effect whose name is still automatic. A trigger called Gate with state 1 gives
// "<Gate " followed by text 29651 and ">".
void VHSETSETTrigger::UpdateName(VHSMEffect* effect, VHSETSEffectControls* c)
{
    if (!VHSETSHasAutomaticName(effect))
        return;
    // Text 13001 stands in when the index is past the end of the trigger list or its slot is
    // empty.
    std::string trigger = VHSETextOf(VHSEText(13001));
    VHScenarioManager* const manager = VHGetScenarioManager();
    if (manager != nullptr && effect->mTrigger < manager->mTriggers.size() &&
        manager->mTriggers[static_cast<size_t>(effect->mTrigger)] != nullptr)
        trigger = VHSETextOf(manager->mTriggers[static_cast<size_t>(effect->mTrigger)]->mName);
    // Read from the box, not the record: a state change arrives through RefreshControls, which
    // stores nothing, so mTriggerAction may still hold the previous state.
    const int64_t state = VHSETSChosen(c->mChoices[1]);
    const std::string word =
        state >= 0 ? VHSETextOf(VHSEText(kStateText + static_cast<long>(state))) : std::string();
    mEditor.SetAutomaticName(effect, UWideString(("<" + trigger + " " + word + ">").c_str()));
}
