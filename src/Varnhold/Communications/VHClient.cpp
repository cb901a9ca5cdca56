/*
 * Carries a player's machine through a session: joining, taking the host's turns, receiving files,
 * and leaving or migrating when the host is gone. HandleMessage sends each turn to HandOverTurn,
 * which filters its inputs and passes them to VHHandOverTurn, or one by one to HandleLobbyInput
 * when that returns true. mGrantedTicks, mRemoved and mMigrationAllowed decide together whether a
 * lost host means leaving or a migration. A migration either replaces this object with a VHServer
 * in gCommunications or reconnects it to the newly elected host. Apart from that,
 * VHSendGroupCommand shows markers for the orders that a group's units hold.
 */
#include "VHClient.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "ESVerify.h"
#include "FSFileSpec.h"
#include "GEColor.h"
#include "NEEngineMessages.h"
#include "NEProtocol.h"
#include "VHJoinIdentity.h"
#include "VHModHost.h"
#include "PlatText.h"
#include "PlatTime.h"
#include "TSEvent.h"
#include "VHComplexUnit.h"
#include "VHFormation.h"
#include "VHGameLayerHost.h"
#include "VHGameOptions.h"
#include "VHGroup.h"
#include "VHGameUtilities.h"
#include "VHLockHolds.h"
#include "VHMap.h"
#include "VHMSessionMessages.h"
#include "VHMStagingMessages.h"
#include "VHMessage.h"
#include "VHPlayer.h"
#include "VHPreferences.h"
#include "VHPresentationHost.h"
#include "VHServer.h"
#include "VHServerMessageQueue.h"
#include "VHSessionServices.h"
#include "VHSimulationHost.h"
#include "VHSmallTables.h"
#include "VHUGLocation.h"
#include "VHUnitClass.h"
#include "VHUnitGoal.h"
#include "VHWorld.h"

namespace {

constexpr uint8_t kHost = kNESlotHost;
constexpr uint8_t kNone = kNESlotNone;
constexpr long kStagingScreen = 26;

bool EndsWith(const std::string& text, const char* const ending)
{
    const size_t n = std::strlen(ending);
    // The size test keeps the subtraction from wrapping for texts shorter than the ending. With
    // "ab.scn" and ".scn" the comparison starts at offset 2.
    return text.size() >= n && PlatMbsICmp(text.c_str() + text.size() - n, ending) == 0;
}

} // namespace

const char* VHTransferFolder(const char* const fileName)
{
    // The name comes from the host: only a bare name of a game file is taken, so that no
    // separator, drive or parent folder steers the write outside its folder.
    if (fileName == nullptr || std::strlen(fileName) <= 4 ||
        !NEIsAcceptableXferFileName(fileName)) {
        // Null means refused. Names of four characters or fewer are too, since they could be
        // nothing but an extension such as ".scn".
        return nullptr;
    }
    // The extension alone picks the folder, and an unknown one ends in null. The returned folders
    // are literals, so the caller frees nothing, and each ends in a separator to which the file
    // name can be joined.
    const std::string name(fileName);
    if (EndsWith(name, ".vhs")) {
        return "data\\Saved Games\\";
    }
    if (EndsWith(name, ".scn")) {
        return "data\\Scenarios\\";
    }
    if (EndsWith(name, ".kxa")) {
        return "data\\Campaigns\\";
    }
    return nullptr;
}

VHClient::VHClient()
{
    // A new client plays with its own mod settings until a host sends its own.
    VHMod().EndHostSettings();
}

VHClient::~VHClient()
{
    // The threads stop while the client's members still exist; these are destroyed after this
    // body, and a thread still running could then use them.
    StopThreads();
}

unsigned long VHClient::GetConnectTimeout()
{
    return gNetworkAdapter != nullptr ? static_cast<unsigned long>(*gNetworkAdapter) : 0;
}

// Connection.

void VHClient::SetConnectionState(const unsigned long state)
{
    switch (state) {
    case 0: VHPresentation().ReportJoinFailure(VHGetText(10012)); break;
    case 1: VHPresentation().DisplayMessage(VHGetText(31848), false); break;
    case 4: {
        // The current form goes first, so that the text with the new attempt count takes its place
        // and does not open on top of it.
        VHPresentation().CloseCurrentForm();
        char text[256];
        std::snprintf(text, sizeof text, "%s Retry: %ld times", VHGetText(31848).GetText(),
                      static_cast<long>(mConnectAttempts));
        VHPresentation().DisplayMessage(UWideString(text), false);
        break;
    }
    default: break;
    }
}

void VHClient::HandleMessage(NEMessage* const message)
{
    switch (message->mMessageType) {
    case kNEMClientConnectionRequestResponse: TakeConnectionAnswer(message); break;
    case kNEMCommunicationsTick: HandOverTurn(*static_cast<NEMCommunicationsTick*>(message)); break;
    case kNEMClientReconnectionRequestResponse: {
        const uint32_t tick =
            static_cast<NEMClientReconnectionRequestResponse*>(message)->mCommunicationsTick;
        // The host's answer names the turn to continue from, so the executed count and the current
        // tick are set to it together.
        mCommunicationsTicksExecuted = tick;
        SetCurrentCommunicationsTick(tick);
        break;
    }
    case kVHMToggleDayNight:
    case kVHMSnapToDaylight:
    case kVHMLoadOrSaveGame:
    case kVHMLagStatus:
        // These types act only when they come from the host; from another slot they are dropped
        // without a report.
        if (message->mSenderSlot == kHost) {
            message->Execute();
        }
        break;
    default: break;
    }
    // Gives up the reference for every type, ignored ones included. A handler that keeps the
    // message longer must take a reference of its own.
    message->Dereference();
}

void VHClient::TakeConnectionAnswer(NEMessage* const message)
{
    // The result number has three readings: 1 gives a seat, other numbers end the session for a
    // machine that has a seat, and for one without a seat they are reasons for a refusal.
    NEMClientConnectionRequestResponse* const answer =
        dynamic_cast<NEMClientConnectionRequestResponse*>(message);
    if (answer == nullptr) {
        return;
    }
    const uint32_t result = answer->mConnectionResult;
    if (result == 1) {
        // The lobby slot comes from the wire: one outside the 16 entries is no seat.
        if (answer->mPlayerNumber >= kVHGameOptionsPlayers) {
            ESReportMessage("Connection answer with lobby slot %u dropped\n",
                            static_cast<unsigned>(answer->mPlayerNumber));
            return;
        }
        // From here on the machine counts as seated, which is what the test of mClientLobbySlot
        // below relies on.
        mClientLobbySlot = answer->mPlayerNumber;
        gLocalPlayerOut = false;
        VHPresentation().OpenStagingScreen();
        mCommunicationsTicksExecuted = answer->mCommunicationsTick;
        SetCurrentCommunicationsTick(answer->mCommunicationsTick);
        return;
    }
    if (mClientLobbySlot != kNone) {
        switch (result) {
        case 5:
            // Told in a running game too: the machine leaves with the reason, and the silence
            // that follows its disconnection starts no migration.
            mRemoved = true;
            // Both flags are needed: HandleConnectionLost looks at mMigrationAllowed once ticks
            // have been granted, and at mRemoved before that. They are set before Disconnect so
            // that they hold when the loss is reported.
            mMigrationAllowed = false;
            mIgnoreConnectionTimeout = true;
            VHPresentation().PostBootFromCanceledGame(kVHTextRemovedByHost);
            Disconnect();
            break;
        case 6: Disconnect(); break;
        case 7:
            VHPresentation().PostBootFromCanceledGame(kVHTextHostGone);
            Disconnect();
            break;
        case 9:
            VHPresentation().CloseCurrentForm();
            VHPresentation().DisplayMessage(VHGetText(10065), true);
            Disconnect();
            break;
        default: break;
        }
        // A seated machine never reaches the refusals below; results without a case above are
        // ignored.
        return;
    }
    long text = 0;
    switch (result) {
    case 2: text = 10001; break;
    case 3: text = 10002; break;
    case 4: text = 10008; break;
    case 8: text = 30445; break;
    case 9:
    case 10065: text = 10065; break;
    // An unknown number shows nothing and does not disconnect.
    default: return;
    }
    VHPresentation().CloseCurrentForm();
    const UWideString own = VHGetText(text);
    // A null text becomes an empty string, since building a std::string from a null pointer is
    // undefined.
    std::string shown(own.GetText() != nullptr ? own.GetText() : "");
    if (text == 10008) {
        // The host's version, then this machine's.
        for (const char* const version : {answer->mGameVersion.GetText(), gGameVersion}) {
            // Each pass fills the first "%s" still left, so the order of the list decides which
            // version goes where. A translated text with fewer marks just skips a version.
            const size_t mark = shown.find("%s");
            if (mark != std::string::npos) {
                shown.replace(mark, 2, version != nullptr ? version : "");
            }
        }
    }
    // A refusal for the version or the files says how the host's mods and this machine's differ.
    if (text == 10008 || text == 30445) {
        shown += VHMod().ReadJoinRefusal(answer->mAppendix);
    }
    // The log keeps the refusal as the player read it.
    ESReportMessage("The host refused the connection (%u): %s\n", static_cast<unsigned>(result),
                    shown.c_str());
    VHPresentation().DisplayMessage(UWideString(shown.c_str()), true);
    Disconnect();
}

// Turns.

bool VHClient::AcceptsFromTurn(const NEMessage& input) const
{
    if (input.mSenderSlot == kHost) {
        return true;
    }
    // Other players may not send host-only types, nor a full player entry, which would overwrite a
    // slot's settings.
    return !VHIsHostOnlyMessageType(input.mMessageType) &&
           input.mMessageType != kVHMFullPlayerInformation;
}

void VHClient::HandOverTurn(NEMCommunicationsTick& turn)
{
    NEMessage* inputs[NEMPlayerInput::kMaximumInputs];
    unsigned long count = 0;
    const uint8_t own = GetSlot();
    // `i` runs over the turn's inputs and `count` over those kept. Of three inputs, one to
    // everyone, one to another slot and one to this slot, the second is skipped and `count` ends
    // at 2. The limit on `count` protects the array.
    for (unsigned long i = 0; count < NEMPlayerInput::kMaximumInputs; ++i) {
        NEMessage* input = nullptr;
        if (turn.GetPlayerInput(i, input) != keseOK) {
            break;
        }
        if (input->mRouting != kNERoutingEveryone && input->mRouting != own) {
            continue;
        }
        if (!AcceptsFromTurn(*input)) {
            // Every machine drops it alike: only the host's copy of these would be sound.
            ESReportMessage("Dropped host-only message of type %u from slot %u\n",
                            static_cast<unsigned>(input->mMessageType),
                            static_cast<unsigned>(input->mSenderSlot));
            continue;
        }
        inputs[count++] = input;
    }
    // A value of 255 is not added: turns with 4, 255 and 4 grant 8 ticks. A total above zero later
    // tells HandleConnectionLost that the game was running.
    if (turn.mSimulationTicks != 255) {
        mGrantedTicks += turn.mSimulationTicks;
    }
    // A true result leaves the inputs to the lobby, which handles them in the order of the turn.
    if (VHHandOverTurn(*this, turn, inputs, count)) {
        for (unsigned long i = 0; i < count; ++i) {
            HandleLobbyInput(inputs[i]);
        }
    }
}

void VHClient::HandleLobbyInput(NEMessage* const message)
{
    switch (message->mMessageType) {
    // Inside a turn only result 0 has a meaning, a refresh of the lobby form. Seats and refusals
    // go through TakeConnectionAnswer.
    case kNEMClientConnectionRequestResponse:
        if (static_cast<NEMClientConnectionRequestResponse*>(message)->mConnectionResult == 0) {
            VHPresentation().PostLobbyUpdateForm();
        }
        return;
    case kNEMPlayerConnectionCheck: {
        NEMPlayerConnectionCheckResponse* const answer = new NEMPlayerConnectionCheckResponse();
        // The value is sent back unchanged, so the answer can be matched to its check.
        answer->mValue = static_cast<NEMPlayerConnectionCheck*>(message)->mValue;
        ProcessLocalUserInput(answer, kNERoutingEveryone);
        return;
    }
    case kNEMStartGame: {
        gStartTime = static_cast<NEMStartGame*>(message)->mValue;
        VHDrawGameStartNumber();
        // The status callback is optional, so both the protocol and the pointer are tested before
        // the call.
        if (mProtocol != nullptr && mProtocol->mNPIMGetStatus != nullptr) {
            UWideString empty;
            mProtocol->mNPIMGetStatus(empty, 0);
        }
        mMultiplayer = 1;
        HandleStartGame(0);
        return;
    }
    case kNEMXferStatus: {
        NEMXferStatus* const status = static_cast<NEMXferStatus*>(message);
        VHPresentation().PostLobbyShowTransferProgress(status->mPlayer, status->mPercent);
        if (status->mStatus == 4) {
            VHPresentation().DisplayMessage(VHGetText(10064), true);
        }
        return;
    }
    case kVHMPlayerSlotInfo: VHStoreSlotInfo(message); return;
    case kVHMFullPlayerInformation:
        // The own entry returns in the turn as well, and is skipped because this machine already
        // holds it.
        if (message->mSenderSlot != GetSlot()) {
            StoreFullPlayerInformation(message);
        }
        return;
    case kVHMGameOptions:
    case kVHMPlayerInformation:
        if (message->mSenderSlot != GetSlot()) {
            message->Execute();
        }
        return;
    default: message->Execute(); return;
    }
}

void VHClient::StoreFullPlayerInformation(NEMessage* const message)
{
    const VHMFullPlayerInformation* const full = dynamic_cast<VHMFullPlayerInformation*>(message);
    // The slot is checked at full width, before the cast to 8 bits could turn a larger number into
    // a valid index.
    if (full == nullptr || full->mSlot >= kVHGameOptionsPlayers || gGameOptions == nullptr) {
        return;
    }
    const uint8_t slot = static_cast<uint8_t>(full->mSlot);
    VHGameOptionsPlayer entry;
    full->FillEntry(entry);
    // These two fields depend on the machine, so they are set here and not taken from the sender.
    entry.mIsLocal = slot == mClientLobbySlot;
    entry.mTransferId = 0;
    {
        // The entry is complete before the lock is taken, and the inner scope releases it before
        // the presentation is called, so the lock covers only the copy.
        const VHWriteHold hold(gGameOptions->mLock);
        gGameOptions->mPlayers[slot] = entry;
    }
    if (slot == 0 && entry.mType == kVHSlotEmpty) {
        // The host's own slot has become empty: the host left the staging.
        VHPresentation().PostBootFromCanceledGame(0);
    } else {
        VHPresentation().PostLobbyUpdatePlayer(slot, 7);
    }
}

uint32_t VHClient::HandleStartGame(const uint32_t startValue)
{
    // Starting the graphics and simulation threads belongs to the program's threads; the game
    // here only drops the humans that never came.
    if (gWorld != nullptr) {
        VHRemoveAbsentHumans();
    }
    return startValue;
}

// Local input.

void VHClient::HandleUserInput(NEMessage* const message)
{
    VHStampLocalInput(mFastSelection, mMigrating, message);
}

// A lost or silent host.

void VHClient::HandleConnectionTimeoutWarning(const unsigned long milliseconds)
{
    char text[512];
    // Shows whole seconds: 7500 milliseconds become 7.
    std::snprintf(text, sizeof text, "%s  (%d %s)", VHGetText(30621).GetText(),
                  static_cast<int>(milliseconds / 1000), VHGetText(30379).GetText());
    VHSessionChatLine(UWideString(text));
}

void VHClient::HandleConnectionLost()
{
    // Once ticks were granted the game was running, and a migration is the only reaction. mRemoved
    // is not tested here; BeginServerMigration does that.
    if (mGrantedTicks != 0) {
        if (mMigrationAllowed) {
            VHSessionChatLine(VHGetText(30621));
            VHPresentation().PostServerMigration();
        }
        return;
    }
    if (mRemoved) {
        return;
    }
    // The game is loaded but no tick was granted, so there is nothing to carry on and the game is
    // cancelled. Setting mRemoved makes a repeated report return above.
    if (mGameLoaded) {
        mHostLostAfterLoad = true;
        mRemoved = true;
        // Before loading, only a machine on the staging screen is sent back; with another form on
        // top nothing happens.
        VHPresentation().PostCancelGame();
    } else if (VHPresentation().GetTopFormId() == kStagingScreen) {
        VHPresentation().PostBootFromCanceledGame(kVHTextHostGone);
        Disconnect();
    }
}

void VHClient::ExecuteRemovePlayer(const uint8_t slot, bool, const bool outOfSync,
                                   const bool silent)
{
    // Once this machine has been removed, or its removal shown, further removals are ignored, so
    // the notice and the sound do not repeat.
    if (mRemovalShown || mRemoved) {
        return;
    }
    // Removing the host means losing the connection, so it takes that path, which may start a
    // migration. Only a loss of synchronization gets a chat line of its own first.
    if (slot == kHost) {
        if (outOfSync) {
            VHPlayer* const host = gWorld != nullptr ? gWorld->GetPlayerBySlot(kHost) : nullptr;
            VHGameChatLine(
                VHWithText(VHGetText(31709), host != nullptr ? host->GetName() : UWideString("")));
        }
        HandleConnectionLost();
        return;
    }
    VHPlayer* const player = VHSessionPlayer(slot);
    if (player == nullptr || gWorld == nullptr) {
        return;
    }
    // Another player's removal changes the world and the game goes on; the local player's removal
    // ends it for this machine.
    if (static_cast<uint64_t>(slot) != gWorld->mLocalPlayer) {
        VHGameChatLine(VHWithText(VHGetText(outOfSync ? 31708 : 30612), player->GetName()));
        gWorld->RemoveDisconnectedPlayer(slot);
    } else if (silent) {
        // A silent removal leaves at once, without the message and sound of the other branch.
        mRemoved = true;
        VHPresentation().PostCancelGame();
    } else {
        VHPresentation().DisplayMessage(VHGetText(outOfSync ? 31710 : 31711), true);
        // With the notice on screen the host falls silent for this machine, and that silence must
        // not count as a lost connection.
        mIgnoreConnectionTimeout = true;
        mRemovalShown = true;
        mRemoved = true;
    }
    if (!silent) {
        VHPlaySessionSound(outOfSync ? "sounds\\OutOfSynch.wav" : "sounds\\Booted.wav");
    }
}

// Transferred files.

FSFileSpec* VHClient::CreateXferFile(const UWideString& fileName, uint32_t)
{
    const char* const name = fileName.GetText();
    const char* const folder = VHTransferFolder(name);
    if (folder == nullptr) {
        ESReportMessage("Transferred file name refused\n");
        return nullptr;
    }
    FSFileSpec* const file = new FSFileSpec();
    // The path starts at the startup volume and folder, so the file's place does not depend on the
    // current directory.
    file->SetVolume(gStartupVolume);
    file->SetDirectory(UString((std::string(gStartupDirectory.GetText()) + folder).c_str()));
    file->SetFile(UString(name));
    // No reader of saved-game headers exists yet, so an existing file's save time cannot be
    // compared: the file is replaced.
    if (file->Open(kfsaRead) == keseOK) {
        file->Close();
        file->Delete();
    }
    // Open is tried only after Create worked. On success the file is returned open for writing and
    // nothing here keeps a pointer to it, so the caller has to close and delete it.
    if (file->Create() != keseOK || file->Open(kfsaWrite) != keseOK) {
        delete file;
        return nullptr;
    }
    return file;
}

// The host migration.

void VHClient::RunServerMigration()
{
    // On false this object may already be deleted, because BeginServerMigration replaces the
    // client when this machine becomes the host. No member may be used after that; only true
    // guarantees that the client still exists for the wait and the reconnection.
    if (BeginServerMigration()) {
        PlatSleep(mNewHostWait);
        ReconnectToNewHost();
    }
}

bool VHClient::BeginServerMigration()
{
    // The lost connection is reported again at every silent period while the wait for the new
    // host runs: the host elected then is no lost host, so no second election is held.
    if (mReconnectPending) {
        return false;
    }
    // Owed ticks run before the election and before the tick total is read below, so that a new
    // server starts from the state the world has reached.
    if (gServerMessageQueue != nullptr) {
        gServerMessageQueue->RunOwedTicks();
    }
    // HandleUserInput passes this flag on, so it also affects how local input is stamped from now
    // on.
    mMigrating = true;
    if (mRemoved || gWorld == nullptr) {
        gLagStatus = 0;
        return false;
    }
    // Selections are cleared for all players, in the shared and the local copy, and the fast
    // selection with them, so no machine carries on with a selection the others lack.
    if (!VHGameLayer().IsLoadingSavedGame()) {
        for (unsigned long i = 0; i < gWorld->mNumPlayers; ++i) {
            if (VHPlayer* const player = VHSessionPlayer(i)) {
                player->UnselectAllUnits();
                player->CopySelectionToLocal();
            }
        }
        ResetFastSelection();
    }
    const uint64_t local = gWorld->mLocalPlayer;
    UWideString lostHost;
    VHPlayer* newHost = nullptr;
    VHPlayer* firstReachable = nullptr;
    unsigned long remaining = 0;
    // The election sends no messages: each machine walks its own player list, so they agree only
    // if order, slots and firewall flags match. If player 1 was the host, 2 is behind a firewall
    // and 3 is not, `remaining` becomes 2, `firstReachable` is 2 and 3 is elected. With 3 behind a
    // firewall too, 2 is elected.
    for (unsigned long i = 1; i < gWorld->mNumPlayers; ++i) {
        VHPlayer* const player = VHSessionPlayer(i);
        if (player == nullptr || !player->IsHuman()) {
            continue;
        }
        if (player->mNetworkSlot == kHost) {
            // Clearing the slot takes the lost host out of the election and frees kHost for the
            // successor.
            player->mNetworkSlot = kNone;
            lostHost = player->GetName();
            continue;
        }
        // A human without a slot has left already and does not count, except the local player, who
        // is evidently still here.
        if (i != local && player->mNetworkSlot == kNone) {
            continue;
        }
        ++remaining;
        if (firstReachable == nullptr) {
            firstReachable = player;
        }
        if (newHost == nullptr && !player->mBehindFirewall) {
            newHost = player;
        }
    }
    if (newHost == nullptr) {
        newHost = firstReachable;
    }
    // The other humans lose their slots, which belonged to the old session. The local player keeps
    // its slot, and the new host gets kHost below.
    for (unsigned long i = 1; i < gWorld->mNumPlayers; ++i) {
        VHPlayer* const player = VHSessionPlayer(i);
        if (player != nullptr && player->IsHuman() && player != newHost && i != local) {
            player->mNetworkSlot = kNone;
        }
    }
    if (newHost == nullptr) {
        gLagStatus = 0;
        return false;
    }
    newHost->mNetworkSlot = kHost;
    VHSessionChatLine(VHWithText(VHGetText(30608), lostHost));
    if (static_cast<uint64_t>(gWorld->GetPlayerIndex(newHost)) == local) {
        VHSessionChatLine(VHGetText(30610));
        // Copied into locals because the client that holds them is deleted before the server is
        // built.
        const uint64_t turns = mCommunicationsTicksExecuted;
        const uint8_t sequence = mFastSelection.mLocalSelectionSequence;
        const uint64_t ticks =
            gServerMessageQueue != nullptr ? gServerMessageQueue->GetPhysicsTickTotal() : 0;
        // The global pointer is cleared first, so that nothing reaches the client through it
        // during its destruction. After the deletion only locals and globals may be used.
        gCommunications = nullptr;
        delete this;
        VHServer* const server = new VHServer(
            UWideString("Migrated Server"),
            gNetworkAdapter != nullptr ? static_cast<unsigned long>(*gNetworkAdapter) : 0,
            static_cast<unsigned long>(turns), static_cast<unsigned long>(ticks), false, false);
        gCommunications = server;
        gLagStatus = 0;
        if (!server->mPublished) {
            // The session cannot be published on this machine (its game port is taken): it
            // cannot host, and leaves the game.
            VHPresentation().PostCancelGame();
            return false;
        }
        // Set before the threads start, so they see the server as migrating from their first step.
        server->mMigrating = true;
        server->StartThreads();
        if (gServerMessageQueue != nullptr) {
            gServerMessageQueue->ClearServerMessages();
        }
        server->mMultiplayer = 1;
        // The selection sequence continues from the client's value and does not start over.
        server->mFastSelection.mLocalSelectionSequence = sequence;
        // `remaining` includes this machine: with 1 nobody else is left, and the wait is ended at
        // once; with 3 the server expects 2 reconnections. The number is stored before the event
        // is set, so whoever wakes finds it.
        if (remaining <= 1) {
            server->HandleReconnectWaitTimedOut();
        } else {
            server->mExpectedReconnects = remaining - 1;
            server->mWaitForReconnectsEvent->Set();
        }
        // False also on success, since the client no longer exists and RunServerMigration must not
        // go on with it.
        return false;
    }
    // Another machine takes over. It needs a while to publish its session before it can be
    // reached: the reconnection comes after mNewHostWait.
    mNewHostName = newHost->GetName();
    mNewHostAddress = newHost->mAddress;
    // Makes BeginServerMigration return early until ReconnectToNewHost clears it. Name and address
    // wait in members because that method runs only after the sleep.
    mReconnectPending = true;
    return true;
}

void VHClient::ReconnectToNewHost()
{
    mReconnectPending = false;
    const uint64_t local = gWorld != nullptr ? gWorld->mLocalPlayer : 0;
    VHSessionChatLine(VHWithText(VHGetText(30611), mNewHostName));
    // The old connection is closed before Connect opens the new one.
    Disconnect();
    if (Connect(UString(mNewHostAddress.GetText()), UString("VHService"), UWideString("")) ==
        keseOK) {
        // Tick and slot of the old session are forgotten; the request below tells the new host how
        // far this machine has come, and the answer sets the tick in HandleMessage.
        mLastCommunicationsTick = -1;
        mClientSlot = kNone;
        NEMClientReconnectionRequest* const request = new NEMClientReconnectionRequest();
        request->mLastTick = static_cast<uint32_t>(mCommunicationsTicksExecuted);
        request->mLocalPlayer = static_cast<uint32_t>(local);
        // The request is a datagram to a host that may not have published yet: the client's
        // connection timer sends it again until the host answers or the attempts run out.
        request->Reference();
        if (mConnectMessage != nullptr) {
            mConnectMessage->Dereference();
        }
        // Holds the reference taken above, so the request survives its first sending and can be
        // sent again.
        mConnectMessage = request;
        // The counters are reset before the event is set, so the retries start from zero with the
        // limit for reconnections.
        mConnectAttempts = 0;
        mConnectAttemptLimit = kReconnectAttempts;
        mMainThreadStartConnectEvent->Set();
        ProcessLocalUserInput(request, kNERoutingEveryone);
    }
    // Cleared whether or not the connection was opened.
    gLagStatus = 0;
}

namespace {

constexpr long kMostUnloadMarkers = 10;
// Formation slots below these numbers get a marker: the first 20 for types 1 to 5, the first 15
// for type 0.
constexpr int64_t kLineSlotsShown = 20;
constexpr int64_t kShortLineSlotsShown = 15;

// The last goal of one of the unit's queues, null for a queue it lacks or an empty one.
VHUnitGoal* LastGoal(const VHComplexUnit* unit, long queue)
{
    // The index is tested for being negative before the cast to unsigned, and the list for being
    // empty before stepping back from its end.
    if (queue < 0 || static_cast<unsigned long>(queue) >= unit->GetNumGoalQueues())
        return nullptr;
    const VHGoalSequence& goals = unit->GetQueueGoals(static_cast<unsigned long>(queue));
    return goals.empty() ? nullptr : *(goals.end() - 1);
}

// Units that hold orders in several queues (airports and the AI kinds 15 and 39) are shown by the
// queue whose last goal is the newest.
bool KeepsSeveralQueues(const VHComplexUnit* unit)
{
    const VHUnitClass* const c = unit->mUnitClass;
    return c != nullptr && (c->mAIKind == 15 || c->mAIKind == 39 || c->mUnitType == 66);
}

// The goal point moved to the ground where such a unit stands, never below the water surface.
GE3DPoint GroundPoint(VHComplexUnit* unit, const GE3DPoint& point)
{
    // Starts as the goal point, so without a map the point is kept, apart from the class's
    // adjustment and the clamp at 0.
    GE3DPoint ground = point;
    if (gWorld != nullptr && gWorld->GetMap() != nullptr)
        gWorld->GetMap()->GetGroundPoint(point, ground);
    if (unit->mUnitClass != nullptr)
        unit->mUnitClass->GroundLocation(ground);
    if (ground.z < 0.0f)
        ground.z = 0.0f;
    return ground;
}

bool OnMap(const GE3DPoint& point)
{
    const VHMap* const map = gWorld != nullptr ? gWorld->GetMap() : nullptr;
    // A point counts as on the map when a tile exists at its whole coordinates: x 12.7 looks up
    // column 12. Without a map no point does.
    return map != nullptr &&
           map->GetTile(static_cast<long>(point.x), static_cast<long>(point.y)) != nullptr;
}

GE3DPoint GoalPoint(VHUnitGoal* goal)
{
    GE3DPoint point;
    goal->GetGoalLocation(point);
    return point;
}

} // namespace

void VHSendGroupCommand(VHGroup* group, VHUnit* target, unsigned long playerIndex, long kind,
                        long queue)
{
    // Nothing is sent from here: the goals are only read, so the units must hold their orders
    // already. While the game is paused no marker appears.
    if (group == nullptr || (gCommunications != nullptr && gCommunications->mPaused != 0))
        return;
    VHPresentationHost& presentation = VHPresentation();
    const long count = group->GetNumUnits();
    // Every h-th unit of a circle is shown: about one in twenty.
    const float share = static_cast<float>(count) * 0.05f;
    // Rounds up by hand: 50 units give a share of 2.5, cut to 2 and raised to 3. The lower limit
    // of 1 below covers an empty group.
    long every = static_cast<long>(share);
    if (static_cast<float>(every) < share)
        ++every;
    if (every < 1)
        every = 1;
    // A group without a formation gets -1, which matches no case in the loop, so at most the
    // fallback at the end shows a marker.
    long type = group->GetFormation() != nullptr ? group->GetFormation()->mType : -1;
    if (type >= 1 && type <= 5)
        type = 1;
    long counter = 0;
    long unloadMarkers = 0;
    int64_t latest = 0;
    long currentQueue = queue;
    bool marked = false;
    for (long i = 0; i < count; ++i) {
        VHComplexUnit* const unit = group->GetUnit(i);
        const bool shown = (type == 1 && unit->mFormationSlot < kLineSlotsShown) ||
                           (type == 0 && unit->mFormationSlot < kShortLineSlotsShown) ||
                           ((type == 6 || type == 7) && counter == 0);
        // Advances for every unit, including those not shown, and after the test above. With
        // `every` at 3, a circle shows units 0, 3, 6 and so on.
        counter = counter + 1 == every ? 0 : counter + 1;
        if (!shown)
            continue;
        if (KeepsSeveralQueues(unit)) {
            for (unsigned long q = 0; q < unit->GetNumGoalQueues(); ++q) {
                VHUnitGoal* const last = LastGoal(unit, static_cast<long>(q));
                // With equal times the higher queue wins: creation times 10, 30 and 30 in a first
                // unit choose queue 2.
                if (last != nullptr && last->GetCreationTime() >= latest) {
                    currentQueue = static_cast<long>(q);
                    latest = last->GetCreationTime();
                }
            }
        } else {
            currentQueue = queue;
        }
        VHUnitGoal* const goal = LastGoal(unit, currentQueue);
        if (goal == nullptr) {
            marked = true;
            continue;
        }
        // A move shows one marker for each shown unit whose goal lies on the map. A move whose
        // last goal is not a location falls through to the cases below.
        if (kind == kVHFeedbackMove && VHAsLocationGoal(goal) != nullptr) {
            const GE3DPoint point = GoalPoint(goal);
            if (OnMap(point)) {
                presentation.CreateOrderMarker(kVHFeedbackMove, GroundPoint(unit, point), unit,
                                               nullptr, currentQueue, playerIndex);
                marked = true;
            }
            continue;
        }
        if (kind == kVHFeedbackUnload) {
            // Unloading uses the move marker at the goal point itself, without the ground
            // correction, and stops after ten.
            presentation.CreateOrderMarker(kVHFeedbackMove, GoalPoint(goal), unit, nullptr,
                                           currentQueue, playerIndex);
            marked = true;
            if (++unloadMarkers == kMostUnloadMarkers)
                return;
            continue;
        }
        // An attack on a unit gets no marker of its own and leaves the loop for the fallback
        // below.
        if (kind == kVHFeedbackAttack && goal->GetKind() == kVHGoalAttackUnit)
            break;
        if (kind == kVHFeedbackAttack && goal->GetKind() == kVHGoalAttackGround) {
            presentation.CreateOrderMarker(kVHFeedbackAttack, GoalPoint(goal), nullptr, nullptr,
                                           currentQueue, playerIndex);
            return;
        }
        // Without a target one marker at the first goal's point stands for the whole group.
        if (target == nullptr) {
            presentation.CreateOrderMarker(kVHFeedbackWork, GoalPoint(goal), nullptr, nullptr,
                                           currentQueue, playerIndex);
            return;
        }
        const uint8_t goalKind = goal->GetKind();
        if (goalKind == kVHGoalBuildRepair || goalKind == kVHGoalGather ||
            goalKind == kVHGoalLoadGarrison)
            break;
        GE3DPoint at;
        target->GetPosition(at);
        presentation.CreateOrderMarker(kVHFeedbackWork, at, nullptr, target, currentQueue,
                                       playerIndex);
        return;
    }
    // `marked` is also set by a shown unit without a goal, so the fallback does not run then.
    // Moves and unloads never use it.
    if (marked || kind == kVHFeedbackMove || kind == kVHFeedbackUnload)
        return;
    // Nothing was shown: the first unit whose last goal is a move shows where it goes.
    for (long i = 0; i < count; ++i) {
        VHComplexUnit* const unit = group->GetUnit(i);
        // Uses the queue the loop above settled on last, which need not be the caller's.
        VHUnitGoal* const goal = LastGoal(unit, currentQueue);
        if (goal == nullptr || VHAsLocationGoal(goal) == nullptr)
            continue;
        presentation.CreateOrderMarker(kVHFeedbackMove, GroundPoint(unit, GoalPoint(goal)), unit,
                                       nullptr, currentQueue, playerIndex);
        return;
    }
}
