// The host's side of the loading handshake: the start of loading, the counting of the machines'
// answers in both phases, and the start of the game once every machine shows its main screen.
// The counts live in the server and start afresh with every start of loading, so an aborted
// start never carries answers or boots into the next one.
#include <algorithm>

#include "NEEngineMessages.h"
#include "NEProtocol.h"
#include "TMTime.h"
#include "TSEvent.h"
#include "VHGameOptions.h"
#include "VHLockHolds.h"
#include "VHMLoadingMessages.h"
#include "VHPreferences.h"
#include "VHServer.h"

namespace {

constexpr uint8_t kHost = kNESlotHost;
constexpr uint8_t kNoPlayer = 255;
constexpr uint8_t kStagingStarting = 1;
constexpr uint8_t kStagingStarted = 2;

// Whether the responder was already taken; takes it when not.
bool TakeOnce(std::vector<uint8_t>& responders, const uint8_t responder)
{
    if (std::find(responders.begin(), responders.end(), responder) != responders.end()) {
        return false;
    }
    responders.push_back(responder);
    return true;
}

// A game seed from the wall clock: the seed is the host's choice, handed to every machine.
uint32_t ClockSeed()
{
    const uint32_t time = TMGetTime();
    return (time * 214013u + 2531011u) & 0x7fffffffu;
}

} // namespace

void VHServer::ResetLoadingHandshake()
{
    mStartLoadingResponses = 0;
    mMainScreenResponses = 0;
    mBootedWhileLoading = 0;
    mStartLoadingResponders.clear();
    mMainScreenResponders.clear();
}

void VHServer::StartLoading()
{
    if (gGameOptions == nullptr) {
        return;
    }
    const VHReadHold hold(gGameOptions->mLock);
    mGameState = kStagingStarting;
    mConnectionChecks = false;
    if (mProtocol != nullptr) {
        mProtocol->AllowNewConnections(mServer, false);
    }
    ResetLoadingHandshake();
    mMachinesBootedBeforeStart = 0;
    uint8_t humans = 0;
    for (const VHGameOptionsPlayer& entry : gGameOptions->mPlayers) {
        if (entry.mType == kVHSlotHuman || entry.mType == kVHSlotObserver) {
            ++humans;
        }
    }
    mConnectionChecks = false;
    if (mProtocol != nullptr && mProtocol->mNPIMResetXfer != nullptr) {
        mProtocol->mNPIMResetXfer(mServer);
    }
    mLoadingPhase = 1;
    ProcessGuaranteedLocalUserInput(new VHMStartLoading(humans, ClockSeed()), kNERoutingEveryone);
    gGamePreferences.SetLastGameOptions(*gGameOptions);
}

void VHServer::StartSinglePlayerLoading(const uint32_t seed)
{
    mConnectionChecks = false;
    ResetLoadingHandshake();
    mLoadingPhase = 1;
    ProcessLocalUserInput(new VHMStartLoading(1, seed), kNERoutingEveryone);
}

void VHServer::PrepareLocalGame()
{
    mGameState = kStagingStarting;
    mConnectionChecks = false;
    if (mProtocol != nullptr) {
        mProtocol->AllowNewConnections(mServer, false);
    }
    ResetLoadingHandshake();
    mLoadingPhase = 1;
    mGameState = kStagingStarted;
    mNumberOfMachines = 1;
    mMultiplayer = 0;
}

void VHServer::GiveUpLoading()
{
    ResetLoadingHandshake();
    mMachinesBootedBeforeStart = 0;
    mLoadingPhase = 0;
    if (mGameState == kStagingStarting || mGameState == kStagingStarted) {
        mGameState = 0;
    }
}

uint8_t VHServer::ResponderOf(const NEMessage& response, const uint8_t bodyResponder,
                              const uint8_t player)
{
    if (response.mSenderSlot == kHost && player == kNoPlayer) {
        return bodyResponder;
    }
    return response.mSenderSlot;
}

void VHServer::TakeStartLoadingResponse(const NEMessage& message)
{
    const VHMStartLoadingResponse* const response =
        dynamic_cast<const VHMStartLoadingResponse*>(&message);
    if (response == nullptr || mLoadingPhase != 1) {
        return;
    }
    const uint8_t responder = ResponderOf(message, response->mResponder, response->mPlayer);
    if (!TakeOnce(mStartLoadingResponders, responder)) {
        return;
    }
    ++mStartLoadingResponses;
    if (mStartLoadingResponses != mNumberOfMachines) {
        return;
    }
    SendPlayerSlotInfo();
    mLoadingPhase = 2;
    ProcessLocalUserInput(new VHMLoadMainScreen(0), kNERoutingEveryone);
}

void VHServer::TakeMainScreenResponse(const NEMessage& message)
{
    const VHMLoadMainScreenResponse* const response =
        dynamic_cast<const VHMLoadMainScreenResponse*>(&message);
    if (response == nullptr || mLoadingPhase != 2) {
        return;
    }
    const uint8_t responder = ResponderOf(message, response->mResponder, response->mPlayer);
    if (!TakeOnce(mMainScreenResponders, responder)) {
        return;
    }
    // An answer given for a booted machine is listed but not counted: the boot is.
    if (response->mPlayer != kNoPlayer) {
        ++mMainScreenResponses;
    }
    if (mNumberOfMachines - mBootedWhileLoading != mMainScreenResponses) {
        return;
    }
    NEMStartGame* const start = new NEMStartGame();
    start->mValue = TMGetTime();
    mLoadingPhase = 0;
    ResetLoadingHandshake();
    // The state changes before the start message is handed over: the turn that carries it may
    // run the game on another thread at once.
    mGameState = kStagingStarted;
    ProcessLocalUserInput(start, kNERoutingEveryone);
}
