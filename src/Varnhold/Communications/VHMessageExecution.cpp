// Running a game message in the turn, the same way on every machine: the sender must be a player,
// and an order must carry the selection number of its sender's last executed selection change.
#include "NESynchronousCommunications.h"
#include "TSCriticalSection.h"
#include "VHFastSelection.h"
#include "VHMessage.h"
#include "VHPlayer.h"
#include "VHPresentationHost.h"
#include "VHWorld.h"

namespace {

bool IsLocalPlayer(const VHPlayer& inPlayer)
{
    return static_cast<uint64_t>(inPlayer.mPlayerNumber) == gWorld->mLocalPlayer;
}

} // namespace

// A null result, which also covers the time without a world, makes both execute methods return
// without running the message.
VHPlayer* VHMessage::GetSender() const
{
    if (mLocalSender != nullptr)
        return mLocalSender;
    return gWorld != nullptr ? gWorld->GetPlayerBySlot(mSenderSlot) : nullptr;
}

void VHMessage::ExecuteSelectionMessage()
{
    VHPlayer* const sender = GetSender();
    if (sender == nullptr) {
        return;
    }
    VHFastSelection* const selection = VHGetFastSelection();
    const bool isLocal = IsLocalPlayer(*sender);
    if (selection == nullptr) {
        // No communications object numbers selections: nothing newer can be pending.
        Execute();
        if (isLocal) {
            sender->CopySelectionToLocal();
        }
    } else {
        const bool isServer = gCommunications->IsServer();
        TSCriticalSectionLock lock(selection->mFastSelectionLock);
        if (!isServer && isLocal) {
            // The flag is raised for exactly this Execute call, and only for the local player's
            // own selection on a machine that is not the server; it must drop again before any
            // other message runs.
            gWorld->mLocalSelectionMessage = true;
            Execute();
            gWorld->mLocalSelectionMessage = false;
        } else {
            Execute();
        }
        // If message 7 executes while the local sequence is already 8, the copy is skipped: it
        // would undo a choice the player has made since, and message 8 brings its own result.
        if (isLocal && mSelectionSequence == selection->mLocalSelectionSequence) {
            sender->CopySelectionToLocal();
        }
        // Recorded after Execute and still under the lock, so an order checked by ExecuteMessage
        // finds a number that belongs to the selection now in force.
        selection->RecordExecutedSelection(static_cast<unsigned long>(sender->mPlayerNumber),
                                           mSelectionSequence);
    }
    // Any executed selection change ends this mode on every machine, while only the sender's own
    // machine has a display to refresh.
    if (sender->mJITManufacturing) {
        sender->mJITManufacturing = false;
        if (isLocal) {
            VHPresentation().UpdateJITManufacturing();
        }
    }
}

void VHMessage::ExecuteMessage()
{
    VHPlayer* const sender = GetSender();
    if (sender == nullptr) {
        return;
    }
    VHFastSelection* const selection = VHGetFastSelection();
    if (selection == nullptr) {
        Execute();
        return;
    }
    const bool isServer = gCommunications->IsServer();
    TSCriticalSectionLock lock(selection->mFastSelectionLock);
    // An order numbered 6 that arrives after selection 7 was executed was meant for other units
    // than those now selected, so unless OrderMatches exempts it, it falls through to the emptying
    // below.
    if (selection->OrderMatches(static_cast<unsigned long>(sender->mPlayerNumber), mMessageType,
                                mSelectionSequence, isServer)) {
        Execute();
        return;
    }
    sender->UnselectAllUnits();
    sender->CopySelectionToLocal();
}
