/*
 * Turns a click into a selection message that is applied locally: Execute chooses the message and
 * passes it to Send, and Virtual4 takes the waiting one, applies it and releases it.
 */
#include "VHSEAMouseClick.h"

#include "VHALocalInput.h"
#include "VHComplexUnit.h"
#include "VHMSelectionMessages.h"
#include "VHMapView.h"
#include "VHSESelection.h"
#include "VHSEServices.h"
#include "VHUnit.h"

void VHSEAMouseClick::Virtual4()
{
    NEMessage* const message = TakeMessage();
    if (message == nullptr)
        return;
    mSelection.ApplyMessage(*message);
    mSelection.UpdateDisplay();
    message->Dereference();
}

void VHSEAMouseClick::Execute(float, float, bool, unsigned long, bool useFacing, float, bool)
{
    if (useFacing)
        return;
    VHUnit* const unit = VHSEGame().PickUnit(VHMapViewServices().GetPointer());
    NEMessage* message = nullptr;
    if (unit == nullptr)
        message = new VHMUnselectAllUnits();
    else if (dynamic_cast<VHComplexUnit*>(unit) != nullptr && mSelection.IsSelected(unit))
        message = new VHMAddUnitToSelectedGroup(static_cast<uint32_t>(unit->mUnitID));
    // The picked unit is held until its id has been copied into the message.
    if (unit != nullptr)
        unit->Release();
    // A hit on a unit that is not selected makes no message and changes nothing.
    if (message != nullptr)
        Send(message);
}
