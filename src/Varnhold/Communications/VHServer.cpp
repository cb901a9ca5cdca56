/*
 * Runs the host's side of a session: it screens inputs, admits and reconnects machines, applies
 * staging changes and counts edict votes. FilterPlayerInput decides whether an input goes on;
 * inputs that come back in a turn reach HandOverTurn, which picks those addressed to the host and
 * passes them to HandleLobbyInput when the turn is to be handled as staging. Network slots name
 * machines and lobby slots name entries of gGameOptions, and mSendToSlots, guarded by
 * mSearchForSlotLock, links the two. Messages are reference counted, so each path has to settle
 * who releases the message.
 */
#include "VHServer.h"

#include <algorithm>
#include <string>

#include "ESVerify.h"
#include "GEColor.h"
#include "NEEngineMessages.h"
#include "NEProtocol.h"
#include "PlatText.h"
#include "TMTime.h"
#include "TSEvent.h"
#include "VHClient.h"
#include "VHGameOptions.h"
#include "VHGameUtilities.h"
#include "VHLockHolds.h"
#include "VHMEdictMessages.h"
#include "VHMLoadingMessages.h"
#include "VHMSessionMessages.h"
#include "VHMStagingMessages.h"
#include "VHPlayer.h"
#include "VHPreferences.h"
#include "VHPresentationHost.h"
#include "VHServerMessageQueue.h"
#include "VHSessionServices.h"
#include "VHSimulationHost.h"
#include "VHSmallTables.h"
#include "VHTestFixture.h"
#include "VHWorld.h"

namespace {

constexpr uint8_t kHost = kNESlotHost;
constexpr uint8_t kNone = kNESlotNone;
constexpr long kMainGameForm = 11;
// The number of entries in the options' player table. A lobby slot taken from a message is tested
// against it before it is used as an index.
constexpr unsigned long kSlotCount = 16;
// The host's answer to its own connection request when it dissolves its session.
constexpr uint32_t kDissolvedByHost = 5;
constexpr uint32_t kDissolvedByHostToo = 6;

// A message for everyone counts as one for the host too, because the host takes part in its own
// session.
bool IsRoutedToHost(const NEMessage& input)
{
    return input.mRouting == kNERoutingHost || input.mRouting == kNERoutingEveryone;
}

// A client's staging screen changes its own entry's kind only between a person and an observer:
// making its slot a computer player, closing it or emptying it is the host's choice.
bool IsClientKindChange(const uint64_t current, const uint64_t requested)
{
    const auto seated = [](const uint64_t kind) {
        return kind == kVHSlotHuman || kind == kVHSlotObserver;
    };
    // Sending back the present kind passes whatever it is, so a client can repeat an entry
    // unchanged. Human to observer passes, while human to computer or closed to human fails.
    return requested == current || (seated(current) && seated(requested));
}

// The kind a client's player-field message asks for is one it may set.
bool IsClientKindChange(const VHMPlayerInformation& field)
{
    // Field 0 is the one that carries the kind, so other fields pass here. True also means that
    // there is nothing to compare with; FilterPlayerInput has already refused slots outside the
    // table through IsOwnLobbySlot.
    if (field.mField != 0 || gGameOptions == nullptr || field.mLobbySlot >= kSlotCount) {
        return true;
    }
    const VHReadHold hold(gGameOptions->mLock);
    return IsClientKindChange(gGameOptions->mPlayers[field.mLobbySlot].mType, field.mValue);
}

} // namespace

// Turns a delay into one of six steps, testing the longest first so that the first match decides.
// The limits belong to the better step: 101 still gives 1.0 and 102 gives 0.8, while 350 passes
// the tests down to 301 and gives 0.6.
float VHPingQuality(const uint32_t d)
{
    if (d > 1501) {
        return 0.0f;
    }
    if (d > 1001) {
        return 0.2f;
    }
    if (d > 501) {
        return 0.4f;
    }
    if (d > 301) {
        return 0.6f;
    }
    if (d > 101) {
        return 0.8f;
    }
    return 1.0f;
}

// Construction.

VHServer::VHServer(const UWideString& gameName, const unsigned long networkAdapter,
                   const unsigned long startTurn, const unsigned long startTick,
                   const bool isPrivate, const bool answersLanSearches, const NEHostReach reach)
    : NESynchronousServer(
          16, 350, 60, static_cast<unsigned long>(gGamePreferences.mSettings.mMaxTurnsPerSecond),
          static_cast<unsigned long>(gGamePreferences.mSettings.mMinTurnsPerSecond),
          100.0f / static_cast<float>(gGamePreferences.mSettings.mTurnRateTuningThreshold > 0
                                          ? gGamePreferences.mSettings.mTurnRateTuningThreshold
                                          : 100),
          static_cast<unsigned long>(gGamePreferences.mSettings.mMaxTurnSendInterval),
          static_cast<unsigned long>(gGamePreferences.mSettings.mTurnSendIntervalStepUp),
          static_cast<unsigned long>(gGamePreferences.mSettings.mTurnSendIntervalStepDown),
          startTurn, startTick, gameName, isPrivate, answersLanSearches, networkAdapter, reach)
{
    // The count of executed turns begins level with the starting turn. A server that starts at
    // turn 500 would otherwise appear to have 500 turns still to execute.
    mCommunicationsTicksExecuted = startTurn;
}

VHServer::~VHServer()
{
    // The threads are stopped while this object is still whole: once this destructor has finished,
    // virtual calls reach the base class's versions and the members declared here are gone.
    StopThreads();
}

// Players and slots.

bool VHServer::IsPlayerPresent(const uint8_t index)
{
    return VHSessionPlayer(index) != nullptr;
}

// Goes from a player index straight to its machine, without the lobby map that GetSendToSlot uses.
// An absent player gives kNone, as does a player whose own slot is unset.
uint8_t VHServer::GetPlayerSendToSlot(const uint8_t index)
{
    VHPlayer* const player = VHSessionPlayer(index);
    return player != nullptr ? player->mNetworkSlot : kNone;
}

uint8_t VHServer::GetFreePlayerSlot()
{
    for (uint8_t index = 0; index < mNumberOfSlots; ++index) {
        // The index is compared with the world's limit before GetPlayer is called. Without a world
        // no index is occupied, so the first one, 0, is returned if there are any slots at all.
        if (gWorld == nullptr || index >= kRTSWorldPlayerSlots ||
            gWorld->GetPlayer(index) == nullptr) {
            return index;
        }
    }
    return kNone;
}

// Leaves its answer in mSlotText; for an absent player the former text stays as it was.
void VHServer::ServerSlot54(const uint8_t index)
{
    VHPlayer* const player = VHSessionPlayer(index);
    if (player != nullptr) {
        mSlotText = player->GetName();
    }
}

bool VHServer::ServerSlot28()
{
    return gWorld == nullptr || gWorld->GetNumTeams() == 0;
}

bool VHServer::GetDebugOOSHandling()
{
    return gGamePreferences.mSettings.mDebugOOSHandling;
}

void VHServer::ServerSlot48()
{
    VHPresentation().PostInterfaceMessage(18);
}

void VHServer::PlayWarningSound(const unsigned long kind)
{
    // Kinds other than 1 and 2 have no sound and end silently below.
    const char* const name = kind == 2   ? "sounds\\Resending.wav"
                             : kind == 1 ? "sounds\\OutOfSynch.wav"
                                         : nullptr;
    if (name == nullptr) {
        return;
    }
    VHPlaySessionSound(name);
}

// The map is searched with find and not with the index operator, which would add an entry for a
// lobby slot that has no machine.
uint8_t VHServer::GetSendToSlot(const uint8_t lobbySlot)
{
    const TSCriticalSectionLock hold(mSearchForSlotLock);
    const auto found = mSendToSlots.find(lobbySlot);
    return found != mSendToSlots.end() ? found->second : kNone;
}

// Searches the map backwards, by value. If a machine holds several lobby slots the first one in
// the map's order is returned, and a network slot that is not mapped gives 0 instead of kNone.
uint8_t VHServer::GetLobbySlot(const uint8_t networkSlot)
{
    const TSCriticalSectionLock hold(mSearchForSlotLock);
    for (const auto& entry : mSendToSlots) {
        if (entry.second == networkSlot) {
            return entry.first;
        }
    }
    return 0;
}

// Messages of the engine.

void VHServer::ProcessSystemMessage(NEMessage* const message)
{
    // Each branch that breaks leaves the message to the release at the end; the connection request
    // returns at once because its handler releases the message itself. A caller that needs the
    // message afterwards must hold a reference of its own, as CastVote does.
    switch (message->mMessageType) {
    case kNEMClientConnectionRequest: TakeConnectionRequest(message); return;
    case kNEMClientDisconnectionNotification:
        if (static_cast<NEMClientDisconnectionNotification*>(message)->mInGame != 0)
            VHTestFixtureClientLeft();
        VHPresentation().PostRemovePlayer(
            message->mSenderSlot,
            static_cast<NEMClientDisconnectionNotification*>(message)->mInGame != 0);
        break;
    case kNEMCommunicationsTick: HandOverTurn(*static_cast<NEMCommunicationsTick*>(message)); break;
    case kNEMPlayerConnectionCheckResponse: TakePingAnswer(message); break;
    case kNEMClientReconnectionRequest: TakeReconnectionRequest(message); break;
    case kVHMLoadOrSaveGame:
    case kVHMLagStatus: message->Execute(); break;
    default: break;
    }
    message->Dereference();
}

// Builds a candidate entry from the request and lets the engine decide on the admission. It
// consumes the message on both paths, so neither ProcessSystemMessage nor FilterPlayerInput, which
// sends the host's own request here, may release it again.
void VHServer::TakeConnectionRequest(NEMessage* const message)
{
    NEMClientConnectionRequest* const request = dynamic_cast<NEMClientConnectionRequest*>(message);
    if (request == nullptr) {
        VHDropPeerMessage(message, "not a connection request");
        return;
    }
    VHGameOptionsPlayer candidate;
    candidate.mType = kVHSlotHuman;
    candidate.mOriginalType = kVHSlotHuman;
    candidate.mName = request->mPlayerName;
    candidate.mPing = 0.0f;
    candidate.mTeam = 0;
    candidate.mCitizenBonus = static_cast<uint64_t>(VHWorldLong(48));
    candidate.mIsReady = false;
    {
        const TSCriticalSectionLock hold(mSearchForSlotLock);
        // The first report of a network slot stands: a repeated request from the same slot does
        // not change its firewall mark. The lock ends with this block, before the engine processes
        // the request.
        if (mBehindFirewall.find(request->mSenderSlot) == mBehindFirewall.end()) {
            mBehindFirewall[request->mSenderSlot] = request->mBehindFirewall != 0;
        }
    }
    ProcessConnectionRequest(request->mSenderSlot, candidate, request->mGameVersion,
                             request->mJoinChecksum, request->mAppendix);
    message->Dereference();
}

void VHServer::HandOverTurn(NEMCommunicationsTick& turn)
{
    // The addressed inputs are gathered first, so that the queue's lock covers only the queueing.
    NEMessage* inputs[NEMPlayerInput::kMaximumInputs];
    unsigned long count = 0;
    // The loop is bounded by the inputs kept, not by those looked at, so the array cannot overflow
    // and skipped inputs take no room. It normally ends when GetPlayerInput fails past the last
    // input.
    for (unsigned long i = 0; count < NEMPlayerInput::kMaximumInputs; ++i) {
        NEMessage* input = nullptr;
        if (turn.GetPlayerInput(i, input) != keseOK) {
            break;
        }
        if (IsRoutedToHost(*input)) {
            inputs[count++] = input;
        }
    }
    // A true result means that the inputs are to be handled here as staging messages; otherwise
    // they are left to the path that VHHandOverTurn chose.
    if (VHHandOverTurn(*this, turn, inputs, count)) {
        for (unsigned long i = 0; i < count; ++i) {
            HandleLobbyInput(inputs[i]);
        }
    }
}

void VHServer::TakePingAnswer(NEMessage* const message)
{
    NEMPlayerConnectionCheckResponse* const answer =
        dynamic_cast<NEMPlayerConnectionCheckResponse*>(message);
    if (answer == nullptr) {
        return;
    }
    // The slot is found under the slot lock, which is released before the options' lock is
    // taken: the options' lock comes first in the lock order.
    uint8_t lobbySlot = kNone;
    {
        const TSCriticalSectionLock hold(mSearchForSlotLock);
        for (uint8_t s = 0; s < kSlotCount && lobbySlot == kNone; ++s) {
            const auto found = mSendToSlots.find(s);
            if (found != mSendToSlots.end() && found->second == answer->mSenderSlot) {
                lobbySlot = s;
            }
        }
    }
    if (lobbySlot == kNone) {
        return;
    }
    // The difference is taken modulo 2^32, so a clock that wraps between question and answer does
    // no harm: sent at 0xFFFFFFF0 and answered at 0x00000010 gives 32.
    const uint32_t elapsed = TMGetTime() - answer->mValue;
    SendPingStat(lobbySlot, VHPingQuality(elapsed));
}

void VHServer::SendPingStat(const uint8_t lobbySlot, const float quality)
{
    if (gGameOptions == nullptr || lobbySlot >= kSlotCount) {
        return;
    }
    // The kind is copied out so that the options' lock is no longer held when the new input is
    // queued below.
    uint64_t type = kVHSlotEmpty;
    {
        const VHReadHold hold(gGameOptions->mLock);
        type = gGameOptions->mPlayers[lobbySlot].mType;
    }
    // Only people and observers have a machine whose connection can be measured; the entry may
    // have been closed or given to a computer player since the answer was sent.
    if (type == kVHSlotHuman || type == kVHSlotObserver) {
        ProcessLocalUserInput(new VHMUpdatePingStat(lobbySlot, quality), kNERoutingEveryone);
    }
}

// Gives a returning machine its player back by writing its new network slot into that player. The
// message stays with ProcessSystemMessage, which releases it on every outcome.
void VHServer::TakeReconnectionRequest(NEMessage* const message)
{
    NEMClientReconnectionRequest* const request =
        dynamic_cast<NEMClientReconnectionRequest*>(message);
    if (request == nullptr) {
        return;
    }
    if (!TakesReconnection(request->mSenderSlot, request->mLocalPlayer)) {
        return;
    }
    // TakesReconnection has let go of its read hold on this same lock when it returns, so the
    // write hold does not wait for its own thread.
    const VHWriteHold hold(gWorld->mLock);
    if (VHPlayer* const player = VHSessionPlayer(request->mLocalPlayer)) {
        player->mNetworkSlot = request->mSenderSlot;
    }
}

bool VHServer::TakesReconnection(const uint8_t networkSlot, const uint32_t localPlayer)
{
    // Any other index would let a machine take over someone else's player.
    if (!mMigrating || gWorld == nullptr) {
        ESReportMessage("Reconnection request from slot %u refused: no migration\n",
                        static_cast<unsigned>(networkSlot));
        return false;
    }
    const VHReadHold hold(gWorld->mLock);
    VHPlayer* const player =
        localPlayer < kRTSWorldPlayerSlots ? VHSessionPlayer(localPlayer) : nullptr;
    // The player must be a human who has no network slot yet. Once a request for player 3 has been
    // granted, its slot is filled, and a second request for player 3 is refused here.
    if (player == nullptr || !player->IsHuman() || player->mNetworkSlot != kNone) {
        ESReportMessage("Reconnection request from slot %u refused: player %u\n",
                        static_cast<unsigned>(networkSlot), static_cast<unsigned>(localPlayer));
        return false;
    }
    return true;
}

// Inputs.

bool VHServer::FilterPlayerInput(NEMessage* const message)
{
    // True lets the message go on as an input of the session; false means that it has been dealt
    // with here and the caller must leave it alone. The checks on the sender come before the
    // switch, so the cases below can rely on them.
    const uint8_t type = message->mMessageType;
    if (message->mSenderSlot != kHost && VHIsHostOnlyMessageType(type)) {
        VHDropPeerMessage(message, "only the host gives it");
        return false;
    }
    // A client's staging message that names a lobby slot changes what every machine holds for
    // that slot: it is taken only for a slot of the sender's own machine.
    if (message->mSenderSlot != kHost &&
        (type == kVHMFullPlayerInformation || type == kVHMPlayerInformation ||
         type == kNEMXferStatus) &&
        !IsOwnLobbySlot(*message)) {
        VHDropPeerMessage(message, "names the lobby slot of another machine");
        return false;
    }
    // The ownership test above has passed by now, so this concerns a client's own entry: it may
    // still not turn itself into a kind that only the host assigns.
    if (message->mSenderSlot != kHost && type == kVHMPlayerInformation) {
        const VHMPlayerInformation* const field = dynamic_cast<VHMPlayerInformation*>(message);
        if (field == nullptr || !IsClientKindChange(*field)) {
            VHDropPeerMessage(message, "a player kind only the host sets");
            return false;
        }
    }
    if (message->mSenderSlot != kHost && type == kVHMLoadPercent && !IsOwnLoadingRow(*message)) {
        VHDropPeerMessage(message, "the loading progress of another machine");
        return false;
    }
    switch (type) {
    case kNEMClientConnectionRequest:
        if (message->mSenderSlot != kHost) {
            VHDropPeerMessage(message, "a connection request as input");
            return false;
        }
        TakeConnectionRequest(message);
        return false;
    case kNEMClientConnectionRequestResponse:
        if (message->mSenderSlot != kHost) {
            VHDropPeerMessage(message, "a connection answer from a client");
            return false;
        }
        // This call can end with the server deleted, so its result is returned directly and no
        // member may be touched after it.
        return TakeOwnConnectionAnswer(message);
    case kNEMClientRequestPause:
        VHPresentation().PostPauseGameEvent();
        message->Dereference();
        return false;
    case kVHMEdictProposal: {
        VHMEdictProposal* const proposal = dynamic_cast<VHMEdictProposal*>(message);
        if (proposal == nullptr) {
            VHDropPeerMessage(message, "malformed edict proposal");
            return false;
        }
        // StartVote always returns true, so the proposal itself goes on to the players while the
        // count is opened here.
        return StartVote(proposal->mEdict);
    }
    case kVHMEdictVote: {
        VHMEdictVote* const vote = dynamic_cast<VHMEdictVote*>(message);
        if (vote != nullptr) {
            // A vote is counted under its sender's network slot, not under a player named in the
            // body. Votes are not passed on; the players learn the outcome from the result that
            // CastVote broadcasts.
            CastVote(vote->mSenderSlot, vote->mYes != 0, vote->mWeight);
        }
        message->Dereference();
        return false;
    }
    case kVHMLoadOrSaveGameResponse:
        LogResponse(message);
        message->Dereference();
        return false;
    default: return true;
    }
}

// Handles the answer to the host's own connection request. An accepted answer opens the staging
// screen and goes on as an input, to refresh the form when HandleLobbyInput meets it; a refusal
// ends here, and the two dissolving results also replace this server with a client.
bool VHServer::TakeOwnConnectionAnswer(NEMessage* const message)
{
    NEMClientConnectionRequestResponse* const answer =
        static_cast<NEMClientConnectionRequestResponse*>(message);
    // An answer routed elsewhere concerns another machine and passes through untouched.
    if (answer->mRouting != kNERoutingHost) {
        return true;
    }
    const uint32_t result = answer->mConnectionResult;
    if (result == 0) {
        VHPresentation().OpenStagingScreen();
        return true;
    }
    // The result was copied out above, so the message can be released before the steps that may
    // destroy the server.
    message->Dereference();
    if (result == kDissolvedByHost || result == kDissolvedByHostToo) {
        // The host leaves its own staging: it becomes an idle client. The engine must not touch
        // this server after the answer.
        mConnectionChecks = false;
        // The transfer reset needs mServer, so it has to come before the deletion below.
        if (mProtocol != nullptr && mProtocol->mNPIMResetXfer != nullptr) {
            mProtocol->mNPIMResetXfer(mServer);
        }
        UnregisterSlot(kHost);
        RegisterSlot(kHost);
        VHClient* const client = new VHClient();
        // The global pointer is moved to the client before this server is deleted, so code that
        // reads gCommunications afterwards does not find a destroyed object.
        gCommunications = client;
        client->StartThreads();
        // Nothing after this point may use a member; the return below needs only a constant.
        delete this;
    }
    return false;
}

void VHServer::PrepareLocalInput(NEMessage* const message)
{
    VHStampLocalInput(mFastSelection, mMigrating, message);
}

// Staging.

void VHServer::HandleLobbyInput(NEMessage* const message)
{
    // Applies one staging input of a turn to the host's own state. The message is only borrowed:
    // no branch releases it, and a handler that wants to keep it would need a reference of its
    // own.
    switch (message->mMessageType) {
    case kNEMClientConnectionRequestResponse:
        if (static_cast<NEMClientConnectionRequestResponse*>(message)->mConnectionResult == 0) {
            VHPresentation().PostLobbyUpdateForm();
        }
        return;
    case kNEMStartGame: StartGameOnHost(message); return;
    case kNEMXferStatus: TakeTransferStatus(message); return;
    case kVHMPlayerSlotInfo: VHStoreSlotInfo(message); return;
    case kVHMFullPlayerInformation:
        if (message->mSenderSlot != kHost) {
            StoreFullPlayerInformation(message);
        }
        return;
    // The host's own echoes are skipped: it applied its change when it made it, and a copy of
    // the options sent to itself at its seating would undo what it set since (a saved game's
    // type and file, chosen before the echo's turn comes round).
    case kVHMGameOptions:
    case kVHMFullGameOptions:
    case kVHMPlayerInformation:
        if (message->mSenderSlot != kHost) {
            message->Execute();
        }
        return;
    default: message->Execute(); return;
    }
}

// Finds the lobby slot that the message names and asks the map whether it belongs to the sender's
// machine. Three message classes carry such a slot, each under a different member, hence the chain
// of casts; an unmapped slot belongs to nobody and gives false.
bool VHServer::IsOwnLobbySlot(const NEMessage& message)
{
    uint32_t lobbySlot = kNone;
    if (const VHMFullPlayerInformation* const full =
            dynamic_cast<const VHMFullPlayerInformation*>(&message)) {
        lobbySlot = full->mSlot;
    } else if (const VHMPlayerInformation* const field =
                   dynamic_cast<const VHMPlayerInformation*>(&message)) {
        lobbySlot = field->mLobbySlot;
    } else if (const NEMXferStatus* const status = dynamic_cast<const NEMXferStatus*>(&message)) {
        lobbySlot = status->mPlayer;
    }
    // Tested in 32 bits, before the cast below: 256 would become 0 as a uint8_t and pass for the
    // first lobby slot.
    if (lobbySlot >= kSlotCount) {
        return false;
    }
    const TSCriticalSectionLock hold(mSearchForSlotLock);
    const auto found = mSendToSlots.find(static_cast<uint8_t>(lobbySlot));
    return found != mSendToSlots.end() && found->second == message.mSenderSlot;
}

bool VHServer::IsOwnLoadingRow(const NEMessage& message)
{
    const VHMLoadPercent* const percent = dynamic_cast<const VHMLoadPercent*>(&message);
    if (percent == nullptr || gGameOptions == nullptr) {
        return false;
    }
    // The sender's lobby slots are copied first so that the slot lock is released before the
    // options' lock is taken, as the lock order demands.
    std::vector<uint8_t> own;
    {
        const TSCriticalSectionLock hold(mSearchForSlotLock);
        for (const auto& mapped : mSendToSlots) {
            if (mapped.second == message.mSenderSlot) {
                own.push_back(mapped.first);
            }
        }
    }
    // A machine's row is the place of its entry among the human entries, in lobby-slot order, as
    // every machine's loading screen numbers them.
    const VHReadHold hold(gGameOptions->mLock);
    // With a human, a computer player, an observer and a human in slots 0 to 3, the rows are 0,
    // none, 1 and 2. A sender that owns slot 3 may therefore report only row 2.
    uint32_t row = 0;
    for (uint8_t s = 0; s < kSlotCount; ++s) {
        const uint64_t kind = gGameOptions->mPlayers[s].mType;
        if (kind != kVHSlotHuman && kind != kVHSlotObserver) {
            continue;
        }
        if (std::find(own.begin(), own.end(), s) != own.end()) {
            // The first own entry decides, whether or not the row fits; later entries of the same
            // machine are not tried.
            return row == percent->mRow;
        }
        ++row;
    }
    return false;
}

// Stores a client's complete entry in the options, but puts back what a client may not choose. The
// work is done on a copy that is written back whole under one write hold, so readers never see an
// entry with a forbidden kind.
void VHServer::StoreFullPlayerInformation(NEMessage* const message)
{
    const VHMFullPlayerInformation* const full = dynamic_cast<VHMFullPlayerInformation*>(message);
    if (full == nullptr || full->mSlot >= kSlotCount || gGameOptions == nullptr) {
        return;
    }
    const uint8_t slot = static_cast<uint8_t>(full->mSlot);
    // Looked up before the options are locked, so the slot lock is held only for the length of
    // this call.
    const bool hostsOwn = GetSendToSlot(slot) == kHost;
    {
        const VHWriteHold hold(gGameOptions->mLock);
        VHGameOptionsPlayer entry = gGameOptions->mPlayers[slot];
        // Both kinds are saved before FillEntry overwrites them. If the entry is a human and the
        // message says computer player, the saved human kind is restored below.
        const uint64_t kind = entry.mType;
        const uint64_t originalKind = entry.mOriginalType;
        full->FillEntry(entry);
        // A client's own entry keeps the kinds the host gave it, but for a person becoming an
        // observer or back.
        if (!hostsOwn && !IsClientKindChange(kind, entry.mType)) {
            entry.mType = kind;
        }
        if (!hostsOwn) {
            entry.mOriginalType = originalKind;
        }
        // Set after FillEntry so that this machine's own view stands: an entry local to the client
        // that sent it is not local to the host.
        entry.mIsLocal = slot == 0 || hostsOwn;
        gGameOptions->mPlayers[slot] = entry;
    }
    // Posted after the write hold has ended, so the display can read the options without waiting
    // for this method.
    VHPresentation().PostLobbyUpdatePlayer(slot, 7);
}

void VHServer::TakeTransferStatus(NEMessage* const message)
{
    NEMXferStatus* const status = dynamic_cast<NEMXferStatus*>(message);
    if (status == nullptr) {
        return;
    }
    // The lobby slot comes from the wire: one outside the 16 entries is only shown, and a client
    // cancels only its own machine's transfer.
    if (status->mSenderSlot != kHost && status->mStatus == 3 && status->mPlayer < kSlotCount &&
        gGameOptions != nullptr && IsOwnLobbySlot(*status)) {
        const VHWriteHold hold(gGameOptions->mLock);
        VHGameOptionsPlayer& entry = gGameOptions->mPlayers[status->mPlayer];
        // The id 0xffff stands for the transfer recorded in the entry. The abort has to come
        // before mTransferId is cleared, since it may need that value.
        AbortXfer(status->mXferId == 0xffff ? static_cast<uint32_t>(entry.mTransferId)
                                            : status->mXferId);
        entry.mTransferId = 0;
    }
    if (status->mStatus == 4) {
        VHPresentation().DisplayMessage(VHGetText(10064), true);
    }
    VHPresentation().PostLobbyShowTransferProgress(status->mPlayer, status->mPercent);
}

// Fixes the start time and the number of machines, then wakes the waiting thread through the start
// event. Humans without a machine are removed last, and only from a multiplayer world with at
// least two players.
void VHServer::StartGameOnHost(NEMessage* const message)
{
    NEMStartGame* const start = dynamic_cast<NEMStartGame*>(message);
    if (start == nullptr) {
        return;
    }
    gStartTime = start->mValue;
    VHDrawGameStartNumber();
    if (mProtocol != nullptr && mProtocol->mNPIMGetStatus != nullptr) {
        UWideString empty;
        mProtocol->mNPIMGetStatus(empty, 0);
    }
    // Taken before the booted machines are subtracted: a game that began with two machines and
    // lost one while loading is still a multiplayer game with one machine left, so its absent
    // human is removed below.
    mMultiplayer = mNumberOfMachines != 1 ? 1 : 0;
    // A machine booted while the game loaded is out: the game is counted as it started (the
    // absent humans leave it below), its machines without it.
    {
        const TSCriticalSectionLock hold(mSearchForSlotLock);
        // At least one machine, the host's own, always remains: with 3 machines and 5 boots
        // counted only 2 are subtracted. A count of 0 subtracts nothing, so the unsigned number
        // cannot wrap.
        const uint8_t booted = std::min<uint8_t>(mMachinesBootedBeforeStart,
                                                 mNumberOfMachines > 0 ? mNumberOfMachines - 1 : 0);
        mNumberOfMachines -= booted;
        mMachinesBootedBeforeStart = 0;
    }
    // Set after the counts are final, so a thread woken by the event reads the settled values.
    mStartGameEvent->Set();
    if (mMultiplayer != 0 && gWorld != nullptr && gWorld->mNumPlayers >= 2) {
        VHRemoveAbsentHumans();
    }
}

// Tells every machine, player by player, which network slot each human has, its address and
// whether it is behind a firewall. Nothing is sent when the host is the only machine left: with 3
// machines and 2 booted while loading, 3 is not greater than 2 + 1.
void VHServer::SendPlayerSlotInfo()
{
    if (gWorld == nullptr || gGameOptions == nullptr ||
        mNumberOfMachines <= mBootedWhileLoading + 1) {
        return;
    }
    NEProtocol* protocol = nullptr;
    NEProtocol::GetProtocol(0, protocol);
    for (unsigned long i = 1; i < gWorld->mNumPlayers; ++i) {
        VHPlayer* const player = VHSessionPlayer(i);
        if (player == nullptr || !player->IsHuman()) {
            continue;
        }
        // World players and lobby entries share no index, so they are matched by name without
        // regard to case. The first human or observer entry that matches is taken, and the lock
        // ends before GetSendToSlot takes the slot lock.
        uint8_t lobbySlot = kNone;
        {
            const VHReadHold hold(gGameOptions->mLock);
            for (uint8_t s = 0; s < kSlotCount && lobbySlot == kNone; ++s) {
                const VHGameOptionsPlayer& entry = gGameOptions->mPlayers[s];
                if ((entry.mType == kVHSlotHuman || entry.mType == kVHSlotObserver) &&
                    PlatMbsICmp(entry.mName.GetText(), player->GetName().GetText()) == 0) {
                    lobbySlot = s;
                }
            }
        }
        // A human whose name is in no entry has no machine to describe and is left out.
        if (lobbySlot == kNone) {
            continue;
        }
        const uint8_t networkSlot = GetSendToSlot(lobbySlot);
        UWideString address;
        // The address is asked only for a client that has a network slot; for the host itself or
        // an unmapped entry the text stays empty.
        if (networkSlot != kNone && networkSlot != kHost && protocol != nullptr &&
            protocol->mNPIMGetClientAddress != nullptr) {
            protocol->mNPIMGetClientAddress(mServer, networkSlot, address);
        }
        bool firewall = false;
        {
            const TSCriticalSectionLock hold(mSearchForSlotLock);
            firewall = mBehindFirewall[networkSlot];
        }
        ProcessLocalUserInput(
            new VHMPlayerSlotInfo(static_cast<uint8_t>(i), networkSlot, firewall ? 1 : 0, address),
            kNERoutingEveryone);
    }
}

// Votes.

bool VHServer::StartVote(const uint16_t proposalId)
{
    // Player 0 has no vote, so a world of 5 players expects 4 votes. Without a world, or with
    // player 0 alone, the number is 0 instead of wrapping below it.
    const uint8_t voters = static_cast<uint8_t>(
        gWorld != nullptr && gWorld->mNumPlayers > 1 ? gWorld->mNumPlayers - 1 : 0);
    if (mVoteId != 0) {
        // The open vote closes first: every player that has not voted is counted in favour,
        // without weight.
        unsigned long next = 1;
        // If 4 votes are expected and players 1 and 3 have voted, this casts for 2 and then for 4.
        // The fourth vote makes CastVote announce the result and clear mVoteId, which ends the
        // loop. The limit of 256 keeps the number within a uint8_t.
        while (mVoteId != 0 && mVotesCast < mExpectedVotes && next < 256) {
            while (next < 256 && mVoted[next]) {
                ++next;
            }
            if (next < 256) {
                CastVote(static_cast<uint8_t>(next), true, 0);
                ++next;
            }
        }
    }
    // Set only after the old vote has closed, because CastVote reports its result under the id
    // held here and then resets it.
    mVoteId = proposalId;
    mVotesCast = 0;
    mYesVotes = 0;
    mNoVotes = 0;
    mExpectedVotes = voters;
    // The marks have to be cleared for each vote; otherwise everyone who voted last time would be
    // ignored in CastVote.
    for (bool& voted : mVoted) {
        voted = false;
    }
    return true;
}

// Counts one vote and, with the last expected one, announces the result and resets the count.
// Votes and weights are separate: mVotesCast decides when the vote ends, the weights decide how.
void VHServer::CastVote(const uint8_t voter, const bool yes, const uint8_t weight)
{
    // A second vote from the same voter changes neither the count nor the weights, so nobody can
    // close the vote early by repeating it.
    if (mVoted[voter]) {
        return;
    }
    mVotesCast = static_cast<uint8_t>(mVotesCast + 1);
    mVoted[voter] = true;
    // A vote of weight 0, as StartVote casts for those who have not voted, brings the end nearer
    // without favouring either side.
    if (weight != 0) {
        if (yes) {
            mYesVotes = static_cast<uint16_t>(mYesVotes + weight);
        } else {
            mNoVotes = static_cast<uint16_t>(mNoVotes + weight);
        }
    }
    if (mVotesCast != mExpectedVotes) {
        return;
    }
    // A tie fails, because yes must be strictly greater: 3 against 3 gives 0, and 4 against 3
    // gives 1.
    VHMNewEdictEnacted* const result =
        new VHMNewEdictEnacted(mVoteId, mYesVotes, mNoVotes, mYesVotes > mNoVotes ? 1 : 0);
    result->mSenderSlot = kHost;
    BroadcastMessage(result);
    // ProcessSystemMessage releases the message it is given. The extra reference pays for that
    // release, and the Dereference after it gives up the one from the creation.
    result->Reference();
    ProcessSystemMessage(result);
    result->Dereference();
    // The marks in mVoted stay until the next StartVote, so a repeated vote that arrives after the
    // end still returns at the top.
    mVotesCast = 0;
    mVoteId = 0;
    mYesVotes = 0;
    mNoVotes = 0;
}

// Lag, transfers and the end of a migration.

void VHServer::ReportLaggers(std::vector<uint8_t>& laggers, const bool resending)
{
    // Tells the machines who is lagging. In a multiplayer game the value is a set of player bits,
    // otherwise it is only the number of laggers.
    uint16_t value = 0;
    if (mMultiplayer != 0) {
        const long top = VHPresentation().GetTopFormId();
        // Reports go out while the main game form is on top, or when no form is reported and the
        // main one does not exist either. With another form above the game nothing is sent, and
        // mLastLagMask keeps its value, so the change is still reported later.
        if (!(top == kMainGameForm || (top == -1 && !VHPresentation().FormExists(kMainGameForm)))) {
            return;
        }
        uint8_t mask = 0;
        if (gWorld != nullptr) {
            for (const uint8_t slot : laggers) {
                VHPlayer* const player = gWorld->GetPlayerBySlot(slot);
                const long index = player != nullptr ? gWorld->GetPlayerIndex(player) : -1;
                if (index >= 1 && index <= 8) {
                    // Players 1 to 8 take bits 0 to 7: laggers 1 and 3 give 1 + 4 = 5. A slot
                    // without a player, or one with an index outside that range, adds no bit.
                    mask = static_cast<uint8_t>(mask | (1u << (index - 1)));
                }
            }
        }
        // An unchanged set is sent again only when a resend is asked for. When the last lagger
        // recovers the mask becomes 0, differs from the stored one and is sent once, which lets
        // the machines clear their display.
        if (!resending && mask == mLastLagMask) {
            return;
        }
        mLastLagMask = mask;
        value = mask;
    } else {
        if (mGameState > 1) {
            return;
        }
        value = static_cast<uint16_t>(laggers.size());
    }
    VHMLagStatus* const status = new VHMLagStatus(value, resending ? 1 : 0);
    status->mSenderSlot = kHost;
    SendMessageToAll(status, false);
    // Gives up the reference from the creation; the sending above does not end this method's
    // ownership.
    status->Dereference();
}

// Turns the engine's progress report, which knows only network slots, into a message that names
// the lobby slot. It is sent as an input to everyone, so the host shows the progress through
// TakeTransferStatus when its turn comes.
void VHServer::HandleXferStatus(const uint8_t networkSlot, const uint8_t percent,
                                const uint32_t transferId, const uint8_t status)
{
    NEMXferStatus* const message = new NEMXferStatus();
    message->mXferId = transferId;
    message->mStatus = status;
    message->mPlayer = GetLobbySlot(networkSlot);
    message->mPercent = percent;
    ProcessLocalUserInput(message, kNERoutingEveryone);
}

// Ends a migration once the wait for returning machines is over: it announces each human's network
// slot, then the restart, and lets the game run again.
void VHServer::HandleReconnectWaitTimedOut()
{
    if (!mPublished) {
        return;
    }
    // The turn builder is held out until the game runs again: a staging turn sent between the
    // migration's inputs and the start would hand them to the staging handlers instead of the
    // simulation.
    const TSCriticalSectionLock holdTurns(*mSendCommunicationsTickLock);
    const uint64_t current = GetCurrentCommunicationsTick();
    // The lowest turn still wanted is set one below the current one. At turn 0 it stays 0, where a
    // plain subtraction would wrap to the largest unsigned value.
    SetMessageManagerLowestCTs(static_cast<uint32_t>(current > 0 ? current - 1 : 0));
    if (gWorld != nullptr) {
        for (unsigned long i = 1; i < gWorld->mNumPlayers; ++i) {
            VHPlayer* const player = VHSessionPlayer(i);
            if (player != nullptr && player->IsHuman()) {
                ProcessLocalUserInput(
                    new VHMMigrationSlotInfo(static_cast<uint8_t>(i), player->mNetworkSlot),
                    kNERoutingEveryone);
            }
        }
    }
    // Counted afresh because machines may have been lost in the migration: if only the new host is
    // left, the game goes on as a single-machine game.
    mMultiplayer = mNumberOfMachines != 1 ? 1 : 0;
    VHSessionChatLine(VHGetText(30634));
    VHPresentation().PostHostMigrated();
    // Queued after the slot announcements, so the machines know the new slots before they are told
    // to go on.
    ProcessLocalUserInput(new VHMGameRestarting(), kNERoutingEveryone);
    // The state changes before the event is set, so a thread that wakes finds the game already
    // marked as running.
    mGameState = kneGameRunning;
    mStartGameEvent->Set();
}
