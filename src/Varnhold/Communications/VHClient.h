// The game's side of a machine that joins a lock-step session hosted elsewhere: the game layer
// over the network engine's lock-step client. The engine connects, receives every turn and
// answers it with this machine's input; the client decides what the game does with what arrives:
// the answers to its connection request, the turns (to the simulation, or to the staging handler
// while the game is set up), the start of the game, removals, a lost host (which starts the host
// migration) and incoming game files.
//
// Everything the host sends is outside input: messages that only the host may give are taken
// only from the host's slot, wire indexes are checked before use, and a transferred file's name
// must be a bare name kept inside its folder.
#pragma once

#include <cstdint>

#include "NESynchronousClient.h"
#include "VHFastSelection.h"

class NEMCommunicationsTick;
class FSFileSpec;

class VHClient : public NESynchronousClient, public VHFastSelectionOwner
{
public:
    VHClient();
    ~VHClient() override;

    VHFastSelection& GetFastSelection() override { return mFastSelection; }
    void ResetFastSelection() { mFastSelection.ResetFastSelection(); }

    // The lock-step client's game operations.
    void ExecuteRemovePlayer(uint8_t slot, bool alreadyUnregistered, bool outOfSync,
                             bool silent) override;
    bool IsClient() override { return true; }
    bool IsServer() override { return false; }
    FSFileSpec* CreateXferFile(const UWideString& fileName, uint32_t saveTime) override;
    bool IsPlaybackRecordingSession() override { return mMigrating; }
    unsigned long GetConnectTimeout() override;
    uint8_t GetClientSlot() override { return mClientLobbySlot; }
    bool IgnoreConnectionTimeout() override { return mIgnoreConnectionTimeout; }
    void SetConnectionState(unsigned long state) override;
    void HandleMessage(NEMessage* message) override;
    void HandleUserInput(NEMessage* message) override;
    void HandleConnectionLost() override;
    uint32_t HandleStartGame(uint32_t startValue) override;
    void HandleStopGame() override {}
    void HandleConnectionTimeoutWarning(unsigned long milliseconds) override;

    // One input of a staging turn.
    void HandleLobbyInput(NEMessage* message);
    // The turn hand-over of a turn from the host (the caller keeps the message).
    void HandOverTurn(NEMCommunicationsTick& turn);
    // The host migration once the host is lost, in two steps so that the wait for another new
    // host never holds up the caller. BeginServerMigration elects the new host; when it is this
    // machine, the client is deleted and a migrated host takes over (false). When it is another
    // machine, true: after mNewHostWait, ReconnectToNewHost connects to it and asks to go on with
    // this machine's player. The interface's migration action schedules the second step.
    bool BeginServerMigration();
    void ReconnectToNewHost();
    // Both steps in a row, waiting in between: for callers on a thread of their own.
    void RunServerMigration();

    // The total of simulation ticks the received turns granted.
    uint64_t mGrantedTicks = 0;
    VHFastSelection mFastSelection;
    bool mRemoved = false;
    // The lobby slot the host gave this machine; 255 while not accepted.
    uint8_t mClientLobbySlot = 255;
    bool mMigrating = false;
    bool mMigrationAllowed = true;
    bool mIgnoreConnectionTimeout = false;
    bool mRemovalShown = false;
    bool mGameLoaded = false;
    bool mHostLostAfterLoad = false;

    // How long a machine that reconnects after a host migration waits for the new host to
    // publish its session, in milliseconds.
    unsigned long mNewHostWait = 7000;
    // The new host a migration reconnects to, elected by BeginServerMigration.
    UWideString mNewHostName;
    UWideString mNewHostAddress;
    // Between the election of another machine and the reconnection to it.
    bool mReconnectPending = false;
    // How many times the reconnection request is sent before the client gives up.
    static constexpr unsigned long kReconnectAttempts = 4;

    // How many connection waits pass before the client gives up (set before its threads start).
    void SetConnectAttemptLimit(unsigned long limit) { mConnectAttemptLimit = limit; }
    unsigned long GetConnectAttemptLimit() const { return mConnectAttemptLimit; }

private:
    void TakeConnectionAnswer(NEMessage* message);
    void StoreFullPlayerInformation(NEMessage* message);
    // Whether a message from the host's turn may be used here: host-only types only from the
    // host.
    bool AcceptsFromTurn(const NEMessage& input) const;
};

// The folder (under the start-up folder) of a transferred game file by its extension, or null
// when the name is not a bare file name with a game file's extension.
const char* VHTransferFolder(const char* fileName);

class VHGroup;
class VHUnit;
// The kinds of group command feedback; each is also the graphic effect of its marker (an unload
// move shows the move's marker).
constexpr long kVHFeedbackMove = 184;
constexpr long kVHFeedbackAttack = 185;
constexpr long kVHFeedbackWork = 186;
constexpr long kVHFeedbackUnload = 187;
// The ordering player's private markers of a group order (kinds 184 move, 185 attack, 186 patrol
// and work, 187 a formation move that unloads transports): at the goal points of some of the
// group's units, at the ground under attack or on the target unit. Runs on every machine inside
// the turn and changes no simulated state; nothing while the session is paused.
void VHSendGroupCommand(VHGroup* group, VHUnit* target, unsigned long playerIndex, long kind,
                        long queue);
