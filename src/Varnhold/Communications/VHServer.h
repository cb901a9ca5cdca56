// The game's host of a lock-step session, a single-player game included: the game's side of the
// network engine's lock-step server. The engine runs the session (threads, turns, resends, file
// transfer) and calls back here for everything that needs the game: the engine messages that
// reach the host, which client inputs go into a turn, how the host's own input is stamped, how a
// looped-back turn reaches the simulation, lag reports, edict votes, transfer status and the end
// of a host migration.
//
// Vocabulary: a lobby slot indexes the 16 player entries of the game options; a network slot is
// the engine's number of a connected machine (254 the host, 255 none or every machine); a player
// index numbers a world player (0 the world's own).
//
// Lock order: the engine's main lock, then the game options' lock, then mSearchForSlotLock;
// mAttemptToRemovePlayerLock before the options' lock; the simulation's mServerMessageQueueLock
// and the fast-selection lock each alone.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "NESynchronousServer.h"
#include "TSCriticalSection.h"
#include "UWideString.h"
#include "VHFastSelection.h"

class NEMClientConnectionRequestResponse;
class NEMCommunicationsTick;
class VHGameOptionsPlayer;

// The ping quality of a round trip of `milliseconds`: 1.0 up to 101 ms, falling by 0.2 at 301,
// 501, 1001 and 1501 ms, 0.0 above.
float VHPingQuality(uint32_t milliseconds);

class VHServer : public NESynchronousServer, public VHFastSelectionOwner
{
public:
    // New games pass 0 for both counts; a migrated host the running game's turn counter and
    // simulation tick total. Turn timing and tuning come from the preferences. A game with no
    // other human is hosted for this machine alone.
    VHServer(const UWideString& gameName, unsigned long networkAdapter, unsigned long startTurn,
             unsigned long startTick, bool isPrivate, bool answersLanSearches,
             NEHostReach reach = NEHostReach::kNetwork);
    ~VHServer() override;

    VHFastSelection& GetFastSelection() override { return mFastSelection; }
    void ResetFastSelection() { mFastSelection.ResetFastSelection(); }

    // The lock-step server's game operations.
    void ExecuteRemovePlayer(uint8_t slot, bool alreadyUnregistered, bool outOfSync,
                             bool silent) override;
    bool IsClient() override { return false; }
    bool IsServer() override { return true; }
    void BootPlayer(uint8_t networkSlot, bool notify, bool silent) override;
    bool ServerSlot28() override;
    bool IsMigrating() override { return mMigrating; }
    void BeforeRemovingPlayers() override {}
    void HandleReconnectWaitTimedOut() override;
    void HandleXferStatus(uint8_t networkSlot, uint8_t percent, uint32_t transferId,
                          uint8_t status) override;
    void PlayWarningSound(unsigned long kind) override;
    void ServerSlot48() override;
    uint8_t GetFreePlayerSlot() override;
    bool GetDebugOOSHandling() override;
    // Keeps the name of the player at the index (when present) as the text GetSlotText answers.
    void ServerSlot54(uint8_t index) override;
    uint8_t GetPlayerSendToSlot(uint8_t index) override;
    bool FilterPlayerInput(NEMessage* message) override;
    void PrepareLocalInput(NEMessage* message) override;
    bool IsPlayerPresent(uint8_t index) override;
    void ReportLaggers(std::vector<uint8_t>& laggers, bool resending) override;
    void ProcessSystemMessage(NEMessage* message) override;
    // Only a migrated host takes a reconnection, and only for a present human player whose
    // machine has not come back yet.
    bool TakesReconnection(uint8_t networkSlot, uint32_t localPlayer) override;

    const UWideString& GetSlotText() const { return mSlotText; }
    // The network slot of a lobby slot (255: none); the lowest lobby slot of a network slot (0:
    // none).
    uint8_t GetSendToSlot(uint8_t lobbySlot);
    uint8_t GetLobbySlot(uint8_t networkSlot);

    // One input of a staging turn.
    void HandleLobbyInput(NEMessage* message);
    void SendPingStat(uint8_t lobbySlot, float quality);
    // Tells every machine where each human player's machine can be reached.
    void SendPlayerSlotInfo();
    bool StartVote(uint16_t proposalId);
    void CastVote(uint8_t voter, bool yes, uint8_t weight);

    // The connection handshake of a machine (the host itself included): the identity check,
    // the refusals (2 name taken, 3 no open slot, 4 version, 8 program files or simulation mods
    // other than the host's, by the mods' part of the request, 10065 the game is starting), the
    // slot search, the acceptance (1) and the seating in the slot, announced to every machine in
    // the next staging turn (0). The host's own request resets the slots.
    void ProcessConnectionRequest(uint8_t networkSlot, const VHGameOptionsPlayer& candidate,
                                  const UWideString& version, uint32_t checksum,
                                  const std::vector<uint8_t>& modsPart = {});
    // Takes a seated player's machine out of the staging (answer 5) and tells every machine.
    void RefuseClient(VHGameOptionsPlayer& entry);
    // Tells every machine a player entry (the first argument is not used).
    void SendFullPlayerInformation(unsigned char, VHGameOptionsPlayer& entry);

    // The turn hand-over of a looped-back turn (the caller keeps the message).
    void HandOverTurn(NEMCommunicationsTick& turn);

    TSCriticalSection mAttemptToRemovePlayerLock;
    TSCriticalSection mSearchForSlotLock;
    VHFastSelection mFastSelection;
    std::map<uint8_t, uint8_t> mSendToSlots;
    std::map<uint8_t, bool> mBehindFirewall;
    bool mVoted[256] = {};
    uint16_t mVoteId = 0;
    uint16_t mYesVotes = 0;
    uint16_t mNoVotes = 0;
    uint8_t mVotesCast = 0;
    // The votes that close the tally: the voting players when the vote opened.
    uint8_t mExpectedVotes = 0;
    uint16_t mLastLagMask = 0;
    // The loading handshake: the start-loading answers counted, the phase (1 waiting for the
    // start-loading answers, 2 for the main-screen answers, 0 none), the machines booted while
    // loading, and the responders already taken in each phase. All of it is reset whenever
    // loading starts or is given up.
    uint8_t mStartLoadingResponses = 0;
    uint8_t mLoadingPhase = 0;
    uint8_t mBootedWhileLoading = 0;
    uint8_t mMainScreenResponses = 0;
    // The machines booted while the game loaded: counted by the handshake until the game starts,
    // then no longer among the game's machines. Reset when loading starts or is given up.
    uint8_t mMachinesBootedBeforeStart = 0;
    std::vector<uint8_t> mStartLoadingResponders;
    std::vector<uint8_t> mMainScreenResponders;
    bool mMigrating = false;
    bool mHostRemoved = false;

    // The host's start of a multiplayer game (the staging screen, the lobby glue and the test
    // fixture call it): session state 1, no more joiners, and every machine asked to load with
    // the number of humans and the seed.
    void StartLoading();
    // The start of a single-player game on this local server with its seed.
    void StartSinglePlayerLoading(uint32_t seed);
    // The host leaves the loading (a failed load, a dissolved session): the handshake's counts
    // are reset and the session stages again.
    void GiveUpLoading();
    // Readies this server for a local game that skips the set-up screen: closed to new
    // connections, its connection checks off, waiting for its one machine's start-loading answer,
    // one machine, not multiplayer.
    void PrepareLocalGame();
    // The handshake's answers, counted once per responder.
    void TakeStartLoadingResponse(const NEMessage& response);
    void TakeMainScreenResponse(const NEMessage& response);
    // The network slot that answered: the header's sender; only the host may answer for a booted
    // machine (player index 255), naming it in the body.
    static uint8_t ResponderOf(const NEMessage& response, uint8_t bodyResponder, uint8_t player);

private:
    void ResetLoadingHandshake();
    // A connection answer with the current tick and this build's version text.
    NEMClientConnectionRequestResponse* MakeConnectionAnswer(uint32_t result, uint8_t lobbySlot,
                                                             uint8_t networkSlot);
    // Answers a connection request straight to one machine.
    void SendConnectionAnswer(uint8_t networkSlot, uint32_t result, uint8_t lobbySlot);
    void Refuse(uint8_t networkSlot, uint32_t result);
    void ResetSlotsForHost();
    // The lobby slot a network slot holds, 255 for none (the slot lock held).
    uint8_t SeatOf(uint8_t networkSlot) const;
    // The slot a candidate takes, or 255 with the refusal in `refusal` (options and slot locks
    // held).
    uint8_t FindSlotFor(uint8_t networkSlot, const VHGameOptionsPlayer& candidate,
                        uint32_t& refusal);
    void SeatInSlot(uint8_t networkSlot, uint8_t lobbySlot, const VHGameOptionsPlayer& candidate);
    void StartTransfer(uint8_t lobbySlot, VHGameOptionsPlayer& entry);
    void BootFromStaging(uint8_t networkSlot, bool notify, bool silent);
    void DissolveSession(bool silent);
    void TakeConnectionRequest(NEMessage* message);
    void TakePingAnswer(NEMessage* message);
    void TakeReconnectionRequest(NEMessage* message);
    bool TakeOwnConnectionAnswer(NEMessage* message);
    void TakeTransferStatus(NEMessage* message);
    void StartGameOnHost(NEMessage* message);
    // Whether a player entry or transfer status message names the lobby slot of its sender's own
    // machine.
    bool IsOwnLobbySlot(const NEMessage& message);
    // Whether a loading progress message names the loading screen's row of its sender's machine.
    bool IsOwnLoadingRow(const NEMessage& message);
    void StoreFullPlayerInformation(NEMessage* message);

    UWideString mSlotText;
};
