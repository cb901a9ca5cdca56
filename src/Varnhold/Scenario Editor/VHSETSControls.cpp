/*
 * Sets and reads the editors' shared controls with -1 standing for no choice: VHSETSSelect can put
 * a box in that state and VHSETSChosen reports it, so a store can leave the record's field alone.
 */
#include "VHSETSControls.h"

#include "UIEvent.h"
#include "UILBString.h"
#include "VHSEPlayerControls.h"
#include "VHSETSUICBPlayer.h"

void VHSETSComboBox::SelectNone(const UWideString& shown)
{
    mCurrentSelection = -1;
    if (mListBox != nullptr)
        mListBox->ClearSelection();
    ShowText(shown);
}

// Takes over the caller's creating reference, so the event must not be used afterwards unless the
// caller holds another.
void VHSETSBind(UIControl* control, const uint64_t trigger, UIEvent* event)
{
    control->SetTriggerEvent(trigger, event);
    event->Dereference();
}

void VHSETSSelect(UIComboBox* box, const int64_t line, const bool orFirst)
{
    const auto count = static_cast<int64_t>(VHSEComboCount(box));
    if (line >= 0 && line < count)
        VHSESelectQuietly(box, static_cast<long>(line));
    else if (orFirst && count > 0)
        VHSESelectQuietly(box, 0);
    else if (auto* const own = dynamic_cast<VHSETSComboBox*>(box))
        // Nothing chosen, so that a store keeps the stored index.
        own->SelectNone(UWideString(""));
}

int64_t VHSETSChosen(const UIComboBox* box)
{
    if (box == nullptr)
        return -1;
    const int64_t line = box->GetCurrentSelection();
    return line >= 0 && line < static_cast<int64_t>(VHSEComboCount(box)) ? line : -1;
}

void VHSETSLoadPlayer(VHSETSUICBPlayer* box, const long code)
{
    // Reading the code back shows whether the box took it; if it answers with another code, -1 is
    // set instead.
    box->SetSelectedPlayer(code);
    if (box->GetSelectedPlayer() != code)
        box->SetSelectedPlayer(-1);
}

void VHSETSQuietly(UIControl* control, const uint64_t trigger, const std::function<void()>& work)
{
    // The extra reference keeps the event alive while the control lets go of it, until it is bound
    // again.
    UIEvent* const event = control->GetTriggerEvent(trigger);
    if (event != nullptr)
        event->Reference();
    control->SetTriggerEvent(trigger, nullptr);
    work();
    if (event != nullptr) {
        control->SetTriggerEvent(trigger, event);
        event->Dereference();
    }
}
