/*
 * Gives the session code small services around the world, the chat, the sounds and the turn queue.
 * The world helpers go through VHSessionPlayer, which checks an index before the world is asked,
 * and most of them do nothing while gWorld is null. Local input is stamped by VHStampLocalInput
 * before it is sent, and a finished turn comes back through VHHandOverTurn, which queues it for
 * the simulation.
 */
#include "VHSessionServices.h"

#include <string>

#include "ESVerify.h"
#include "GEColor.h"
#include "NEEngineMessages.h"
#include "NESynchronousClient.h"
#include "NESynchronousCommunications.h"
#include "TSCriticalSection.h"
#include "VHFastSelection.h"
#include "VHGameUtilities.h"
#include "VHLobbyHost.h"
#include "VHLockHolds.h"
#include "VHMSessionMessages.h"
#include "VHMessage.h"
#include "VHPlayer.h"
#include "VHPresentationHost.h"
#include "VHServerMessageQueue.h"
#include "VHSimulationHost.h"
#include "VHSmallTables.h"
#include "VHWorld.h"

uint32_t gStartTime = 0;

namespace {

constexpr unsigned long kSessionSoundCategory = 49;

void ChatLine(const UWideString& title, const UWideString& text, const unsigned long time)
{
    GEColor white;
    white.red = white.green = white.blue = 1.0f;
    VHPresentation().AddChatLogEntry(white, title, text, time);
}

} // namespace

// A type not listed here answers false, so a new message that only the host may send needs its own
// case.
bool VHIsHostOnlyMessageType(const uint8_t type)
{
    switch (type) {
    case kVHMNewEdictEnacted:
    case kVHMStartLoading:
    case kVHMGameOptions:
    case kVHMLoadOrSaveGame:
    case kVHMPlayerSlotInfo:
    case kVHMIncrementEpic:
    case kVHMUpdatePingStat:
    case kVHMMigrationSlotInfo:
    case kVHMCivUpgradesPurchased:
    case kVHMGameRestarting:
    case kVHMLoadMainScreen:
    case kVHMCivTimerExpired:
    case kVHMLagStatus:
    case kVHMFullGameOptions: return true;
    default: return false;
    }
}

long VHWorldLong(const long index)
{
    const VHDTRecords::VHWorldTableEntry* const entry = gWorldTable.GetEntry(index);
    return entry != nullptr ? static_cast<long>(entry->mLongValue) : 0L;
}

// The index must lie below both the world's player count and the fixed number of slots; otherwise
// the answer is null, which callers have to test.
VHPlayer* VHSessionPlayer(const unsigned long index)
{
    if (gWorld == nullptr || index >= gWorld->mNumPlayers ||
        index >= static_cast<unsigned long>(kRTSWorldPlayerSlots)) {
        return nullptr;
    }
    return gWorld->GetPlayer(static_cast<long>(index));
}

// Replaces only the first "%s" and does not use the format as a printf string, so a "%" inside a
// player's name is copied as it stands. A format without the mark is returned unchanged.
UWideString VHWithText(const UWideString& format, const UWideString& value)
{
    std::string out(format.GetText() != nullptr ? format.GetText() : "");
    const size_t mark = out.find("%s");
    if (mark != std::string::npos) {
        out.replace(mark, 2, value.GetText() != nullptr ? value.GetText() : "");
    }
    return UWideString(out.c_str());
}

void VHGameChatLine(const UWideString& text)
{
    // The display time is twice entry 25 of the world table, and 0 if that entry is missing.
    ChatLine(VHGetText(31813), text, static_cast<unsigned long>(2 * VHWorldLong(25)));
}

void VHSessionChatLine(const UWideString& text)
{
    ChatLine(UWideString(""), text, 10000);
}

void VHPlaySessionSound(const char* const name)
{
    long sample = -1;
    long instance = -1;
    VHLoadSound(UString(name), kSessionSoundCategory, sample, instance, 1);
}

// Logs the reason and then releases the message; the caller must not use it afterwards.
void VHDropPeerMessage(NEMessage* const message, const char* const why)
{
    ESReportMessage("Dropped message of type %u from slot %u: %s\n",
                    static_cast<unsigned>(message->mMessageType),
                    static_cast<unsigned>(message->mSenderSlot), why);
    message->Dereference();
}

void VHRemoveAbsentHumans()
{
    if (gWorld == nullptr) {
        return;
    }
    // Starts at 1, so player 0 is never removed here.
    for (unsigned long i = 1; i < gWorld->mNumPlayers; ++i) {
        VHPlayer* const player = VHSessionPlayer(i);
        if (player != nullptr && player->IsHuman() && player->mNetworkSlot == kNESlotNone) {
            VHGameChatLine(VHWithText(VHGetText(30612), player->GetName()));
            gWorld->RemoveDisconnectedPlayer(i);
        }
    }
}

// Copies one player's network data into the world under its write lock. The message is not
// released, and a computer player takes only the network slot.
void VHStoreSlotInfo(NEMessage* const message)
{
    VHMPlayerSlotInfo* const info = dynamic_cast<VHMPlayerSlotInfo*>(message);
    if (info == nullptr || gWorld == nullptr) {
        return;
    }
    const VHWriteHold hold(gWorld->mLock);
    // The index comes from the wire: one without a world player is ignored.
    VHPlayer* const player = VHSessionPlayer(info->mPlayer);
    if (player == nullptr) {
        return;
    }
    player->mNetworkSlot = info->mNetworkSlot;
    if (player->IsHuman()) {
        player->mAddress = info->mAddress;
        player->mBehindFirewall = info->mBehindFirewall != 0;
    }
}

void VHStampLocalInput(VHFastSelection& selection, const bool migrating, NEMessage* const message)
{
    VHMessage* const game = dynamic_cast<VHMessage*>(message);
    if (game == nullptr) {
        return;
    }
    const TSCriticalSectionLock hold(selection.mFastSelectionLock);
    if (VHMessage::IsSelectionType(game->mMessageType)) {
        // During a migration a selection is neither stamped nor run locally.
        if (migrating) {
            return;
        }
        selection.StampLocalMessage(*game);
        // The sender sees its selection at once: the message runs on the player's local copy
        // (with the selection feedback on, so that its selection sound plays), never on the
        // simulated selection, which changes only when the turn carrying the message runs.
        selection.mFastSelecting = true;
        if (VHPlayer* const sender = game->GetSender()) {
            sender->ExecuteSelectionMessage(game);
        }
        selection.mFastSelecting = false;
        return;
    }
    // An order carries the number of the sender's latest local selection, which ties it to the
    // units selected when it was given.
    game->mSelectionSequence = selection.mLocalSelectionSequence;
}

// Returns true if the turn is finished at once, false if it was passed to the queue. In the second
// case the count of executed turns is not raised here.
bool VHHandOverTurn(NESynchronousCommunications& communications, const NEMCommunicationsTick& turn,
                    NEMessage* const* const inputs, const unsigned long count)
{
    // 255 marks a turn without simulation ticks, so no marker is made. The count is raised under
    // the queue's lock when there is a queue to guard it.
    if (turn.mSimulationTicks == 255) {
        if (gServerMessageQueue != nullptr) {
            const TSCriticalSectionLock hold(gServerMessageQueue->GetServerMessageQueueLock());
            ++communications.mCommunicationsTicksExecuted;
        } else {
            ++communications.mCommunicationsTicksExecuted;
        }
        return true;
    }
    NEMPhysicsTick* const marker = new NEMPhysicsTick();
    marker->mInputCount = static_cast<uint32_t>(count);
    marker->mSimulationTicks = turn.mSimulationTicks;
    marker->mTickRate = turn.mTickRate;
    marker->mChecksumRequest = turn.mChecksumRequest;
    marker->mOutOfSynch = turn.mOutOfSynch;
    VHQueueTurn(gServerMessageQueue, marker, inputs, count);
    return false;
}

// The number drawn is discarded; the call matters because it moves the random generator on by one
// step. A world loaded from a file skips it and keeps its generator where it was.
void VHDrawGameStartNumber()
{
    if (gWorld == nullptr)
        return;
    const VHWriteHold hold(gWorld->mLock);
    if (!gWorld->mStartedFromFile)
        VHSimulation().GetRandom(0L, 0x7fffffffL);
}

uint8_t VHLocalNetworkSlot()
{
    if (gCommunications == nullptr) {
        return kNESlotNone;
    }
    if (gCommunications->IsServer()) {
        return kNESlotHost;
    }
    // Neither host nor synchronous client means no slot: the cast then yields null.
    const NESynchronousClient* const client = dynamic_cast<NESynchronousClient*>(gCommunications);
    return client != nullptr ? client->GetSlot() : kNESlotNone;
}

bool VHIsMultiplayerGame(const bool networkGame)
{
    return VHLobby().IsMultiplayerGame(networkGame);
}
