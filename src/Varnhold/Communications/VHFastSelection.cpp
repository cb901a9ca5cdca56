/*
 * Numbers local selections in one wrapping byte and compares the number an order carries with the
 * one recorded for its player. Resetting and stamping take the lock themselves, while matching and
 * recording rely on the caller holding it.
 */
#include "VHFastSelection.h"

#include "NESynchronousCommunications.h"
#include "VHMessage.h"

void VHFastSelection::ResetFastSelection()
{
    TSCriticalSectionLock lock(mFastSelectionLock);
    mLocalSelectionSequence = 0;
    mFastSelecting = false;
    for (uint8_t& executed : mExecutedSelectionSequence) {
        executed = 0;
    }
}

bool VHFastSelection::StampLocalMessage(VHMessage& ioMessage)
{
    TSCriticalSectionLock lock(mFastSelectionLock);
    const bool isSelection = VHMessage::IsSelectionType(ioMessage.mMessageType);
    if (isSelection) {
        // The sum is an int, so the cast does the wrap: 255 + 1 = 256 becomes 0.
        mLocalSelectionSequence = static_cast<uint8_t>(mLocalSelectionSequence + 1);
    }
    ioMessage.mSelectionSequence = mLocalSelectionSequence;
    return isSelection;
}

bool VHFastSelection::OrderMatches(unsigned long inPlayerIndex, uint8_t inType, uint8_t inSequence,
                                   bool inIsServer) const
{
    if (inType == kVHMGameRestarting || (!inIsServer && inType == kVHMMigrationSlotInfo)) {
        return true;
    }
    // Exempt types have already passed, so this bound, which keeps the array read inside its 17
    // entries, never rejects them.
    if (inPlayerIndex >= kPlayerEntries) {
        return false;
    }
    return mExecutedSelectionSequence[inPlayerIndex] == inSequence;
}

void VHFastSelection::RecordExecutedSelection(unsigned long inPlayerIndex, uint8_t inSequence)
{
    if (inPlayerIndex < kPlayerEntries) {
        mExecutedSelectionSequence[inPlayerIndex] = inSequence;
    }
}

VHFastSelection* VHGetFastSelection()
{
    // A dynamic_cast of a null pointer gives null, so one test covers both cases.
    VHFastSelectionOwner* const owner = dynamic_cast<VHFastSelectionOwner*>(gCommunications);
    return owner != nullptr ? &owner->GetFastSelection() : nullptr;
}
