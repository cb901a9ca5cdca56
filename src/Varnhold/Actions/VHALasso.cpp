/*
 * Builds selection messages for a rectangle and sends them at the action's run. SelectUnits first
 * drops whatever an earlier call left, then fills mMessage and the ordered mContinuations and
 * posts the action; Virtual4 empties both. The object owns a reference to each stored message
 * until it is sent, taken or dropped.
 */
#include "VHALasso.h"

#include "VHALocalInput.h"
#include "NESynchronousCommunications.h"
#include "VHMGroupMessages.h"
#include "VHMSelectionMessages.h"
#include "VHUnitClassTable.h"
#include "VHUserInterface.h"

VHALasso::~VHALasso()
{
    Drop();
}

void VHALasso::Drop()
{
    if (mMessage != nullptr)
        mMessage->Dereference();
    mMessage = nullptr;
    for (VHMessage* const continuation : mContinuations)
        continuation->Dereference();
    mContinuations.clear();
}

VHMessage* VHALasso::TakeMessage()
{
    VHMessage* const message = mMessage;
    // Emptied before Drop, which then releases only the continuations and leaves the caller's
    // reference alone.
    mMessage = nullptr;
    Drop();
    return message;
}

void VHALasso::SelectInRectangle(const GERectangle&, int64_t) {}

void VHALasso::SelectUnits(const GERectangle& rectangle, unsigned long modifiers, uint64_t unitType,
                           int64_t unitID)
{
    Drop();
    // With a table of 400 classes the limit is 399: type 398 filters, 399 and above do not. An
    // empty table gives 0, so no type filters.
    const uint64_t everyType = gUnitClassTableSize > 0 ? gUnitClassTableSize - 1 : 0;
    const bool filtered = unitType < everyType;
    if (filtered && unitType == kVHPatrolGroupType) {
        mMessage = VHLocalInput(new VHMSelectPatrolGroup(static_cast<uint32_t>(unitID)));
    } else {
        const int64_t filter = filtered ? static_cast<int64_t>(unitType) : 0;
        VHMSelectUnits* selection = nullptr;
        if ((modifiers & 2) != 0)
            selection = new VHMAddAndRemoveUnitsFromSelectedGroup(rectangle, filter);
        else if ((modifiers & 1) != 0)
            selection = new VHMAddUnitsToSelectedGroup(rectangle, filter);
        else
            selection = new VHMSelectUnits(rectangle, filter, kVHMSelectUnits);
        mMessage = selection;
        const VHMSelectUnits* newest = selection;
        // Each continuation is made from the newest message, not the first, so the chain picks up
        // where the last one stopped; null ends it.
        while (VHMSelectUnits* const next = newest->CreateContinuation()) {
            mContinuations.push_back(next);
            newest = next;
        }
    }
    if (gUserInterface != nullptr)
        gUserInterface->PostAction(this);
}

void VHALasso::Virtual4()
{
    if (mMessage == nullptr)
        return;
    VHMessage* const message = mMessage;
    mMessage = nullptr;
    const ESResult result = VHSendLocalInput(message);
    std::vector<VHMessage*> continuations;
    // Swapping empties the member before anything is sent, so the loop alone owns these
    // references. Only the first message's result counts: a continuation that fails does not stop
    // the ones after it.
    continuations.swap(mContinuations);
    for (VHMessage* const continuation : continuations) {
        if (result == keseOK)
            VHSendLocalInput(continuation);
        else
            continuation->Dereference();
    }
}
