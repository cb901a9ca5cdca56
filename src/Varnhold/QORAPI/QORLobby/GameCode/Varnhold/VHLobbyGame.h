// The game's record of a game staged in the lobby: its sixteen options, its eight seats, the
// optional game file (a saved game every player must have) and the counts the start check needs,
// with the lobby's hooks (game list summary and details, the join request and the captain's
// answer, seating, readiness and the start) and the staging messages 100 to 106 by which the
// captain keeps every member's copy in step.
//
// Staging messages: a type byte, then fixed fields (little-endian; wide strings as a 16-bit count
// of 16-bit units, then the units):
//   100 option            captain to the game: index (u8), value in the option's wire type
//   101 seat option       captain to the game: seat (u8), option (u8), value (u8)
//   102 seat request      member to the captain: option (u8), value (u8)
//   103 game state        captain to the game: the 16 options; per seat its 6 option bytes and,
//                         for a seat in state 3, the client's id (u16); the game file block when
//                         the game type uses a file
//   104 connect status    member to the captain: the sender's seat (u8, 255 none), connected (u8)
//   105 connect status    captain to the game: seat (u8), connected (u8)
//   106 cancel connect    captain to the game: nothing
// Game file block: name (wide string), size (u32), the saved game's identity (u32), transfer
// port (u16). Every message is read whole and checked to hold exactly its fields before anything
// changes; a short, overlong or out-of-range one is dropped with a log line.
//
// The staging channel carries no player records, so a member learns who sits where from the game
// state: the captain seats a joiner and then sends message 103 to the whole game.
#pragma once

#include "LobbyData.h"
#include "LobbyEvents.h"
#include "VHLobbyPlayer.h"
#include "WindowEvent.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace QORAPI {

class StagingSession;

enum VHLobbyMessageType : uint8_t
{
    VHLobbyMsg_Option = 100,
    VHLobbyMsg_SeatOption = 101,
    VHLobbyMsg_SeatRequest = 102,
    VHLobbyMsg_GameState = 103,
    VHLobbyMsg_ConnectStatus = 104,
    VHLobbyMsg_SlotConnected = 105,
    VHLobbyMsg_CancelConnect = 106,
};

enum VHLobbyOption : int
{
    VHOpt_GameType = 0,
    VHOpt_MapSize = 1,
    VHOpt_MapType = 2,
    VHOpt_Resources = 3,
    VHOpt_StartingEpoch = 4,
    VHOpt_EndingEpoch = 5,
    VHOpt_GameVariant = 6,
    VHOpt_Difficulty = 7,
    VHOpt_GameSpeed = 8,
    VHOpt_UnitLimit = 9,
    VHOpt_Wonders = 10,
    VHOpt_RevealMap = 11,
    VHOpt_UseCustomCivs = 12,
    VHOpt_LockTeams = 13,
    VHOpt_LockSpeed = 14,
    VHOpt_Victory = 15,
    VHOpt_Count = 16,
};

enum class VHLobbyWireType
{
    Bool,
    Byte,
    Word,
};

// The join statuses of the game's own refusals (beside the lobby's 2, full).
enum VHLobbyJoinStatus : int
{
    VHLobbyJoin_NotInSavedGame = 10000,
    VHLobbyJoin_InvalidVersion = 10001,
    VHLobbyJoin_CorruptBinaries = 10002,
};

// The highest team a seat may have (0 is no team).
constexpr uint8_t kVHLobbyMaxTeam = 8;
constexpr uint8_t kVHLobbyNoSeat = 255;
// Longest wide string taken from a peer (file names and version texts).
constexpr size_t kVHLobbyMaxWide = 260;

struct VHLobbyGameFile
{
    GUIString mName;
    uint32_t mSize = 0;
    uint32_t mIdentity = 0;
    uint16_t mPort = 0;
    bool operator==(const VHLobbyGameFile& o) const
    {
        return mName == o.mName && mSize == o.mSize && mIdentity == o.mIdentity && mPort == o.mPort;
    }
};

// One staging message of the record as read from or written to the wire.
struct VHLobbyMessage
{
    struct Seat
    {
        std::array<uint8_t, VHSeatOpt_Count> mOptions{};
        uint16_t mClientId = kLobbyNoClientId;
        bool operator==(const Seat& o) const
        {
            return mOptions == o.mOptions && mClientId == o.mClientId;
        }
    };
    uint8_t mType = VHLobbyMsg_Option;
    // 100: index and value; 101: seat, option (mIndex) and value; 102: option and value;
    // 104 and 105: seat and connected.
    uint8_t mSeat = 0;
    uint8_t mIndex = 0;
    uint64_t mValue = 0;
    bool mConnected = false;
    // 103.
    std::array<uint64_t, VHOpt_Count> mOptions{};
    std::array<Seat, kVHLobbySeats> mSeats{};
    bool mHasFile = false;
    VHLobbyGameFile mFile;

    bool operator==(const VHLobbyMessage& o) const;
};

// The wire type and limit of an option (values 0 to limit - 1); the limits of the map type and
// the epochs follow the random-map generators and the tech tree's epoch choices.
VHLobbyWireType VHLobbyOptionWireType(int option);
uint64_t VHLobbyOptionLimit(int option);
// The epoch choice count the epoch options use (the tech tree's, 14 when it has none).
long VHLobbyEpochChoices();

// The message's bytes (empty for an unknown type or an option index above 15).
std::vector<uint8_t> VHLobbyWriteMessage(const VHLobbyMessage& message);
// Reads one message whole: false with the reason when the bytes do not hold exactly its fields
// or a field is outside its range. A game state carries the file block when its game type (or,
// for a type above its limit, `currentGameType`) uses a file.
bool VHLobbyReadMessage(const uint8_t* bytes, size_t size, uint64_t currentGameType,
                        VHLobbyMessage& out, std::string& error);
// Wide strings: a 16-bit count of 16-bit units, then the units.
void VHLobbyWriteWide(std::vector<uint8_t>& out, const GUIString& text);
bool VHLobbyReadWide(const uint8_t* bytes, size_t size, size_t& at, GUIString& out,
                     size_t limit = kVHLobbyMaxWide);

// What the record says to its game and its lobby. The default reaches the running lobby; a
// second lobby in the same process (a test's peer) binds it to its own staging session.
class VHLobbyChannel : public RefCount
{
public:
    virtual bool BroadcastToGame(const std::vector<uint8_t>& bytes);
    virtual bool SendToCaptain(const std::vector<uint8_t>& bytes);
    virtual bool SendToClient(const LobbyClient* client, const std::vector<uint8_t>& bytes);
    virtual void KickClient(LobbyClient* client);
    virtual void ResetReadyFlags();
    virtual void NotifyStagingChange();
    virtual LobbyClient* Me();
    virtual void BroadcastEvent(ComponentEvent* event);
    virtual void ShowMessage(const GUIString& title, const GUIString& text);
    virtual void Log(const std::string& line);
    // The connect dialog (the running lobby's; none elsewhere).
    virtual void SetSlotConnected(int seat, bool connected);
    virtual void CancelConnectDialog();
    virtual bool IsConnectDialogRunning();
};

// A channel on one staging session, with the lobby events it gets and its log lines kept.
class VHLobbySessionChannel : public VHLobbyChannel
{
public:
    explicit VHLobbySessionChannel(StagingSession* session) : mSession(session) {}
    bool BroadcastToGame(const std::vector<uint8_t>& bytes) override;
    bool SendToCaptain(const std::vector<uint8_t>& bytes) override;
    bool SendToClient(const LobbyClient* client, const std::vector<uint8_t>& bytes) override;
    void KickClient(LobbyClient* client) override;
    void ResetReadyFlags() override;
    void NotifyStagingChange() override;
    LobbyClient* Me() override;
    void BroadcastEvent(ComponentEvent* event) override;
    void ShowMessage(const GUIString& title, const GUIString& text) override;
    void Log(const std::string& line) override;
    void SetSlotConnected(int seat, bool connected) override;
    void CancelConnectDialog() override;
    bool IsConnectDialogRunning() override { return mDialogRunning; }

    StagingSession* mSession;
    // Lobby events: (type, option or seat index).
    std::vector<std::pair<int, int>> mEvents;
    std::vector<std::string> mLogs;
    std::vector<std::pair<GUIString, GUIString>> mMessages;
    std::vector<std::pair<int, bool>> mConnected;
    int mCancels = 0;
    bool mDialogRunning = false;
};

// The texts the record shows (join refusals, the start refusal), by resource group and name;
// the game-side catalogue installs its lookup, else a built-in English text is given.
using VHLobbyTextLookup = GUIString (*)(const char* group, const char* name);
void VHLobbySetTextLookup(VHLobbyTextLookup lookup);
GUIString VHLobbyText(const char* group, const char* name);

class VHLobbyGame : public LobbyGame
{
public:
    VHLobbyGame();
    ~VHLobbyGame() override;
    static LobbyGame* Create();
    // Installs the record and player factories of the game in the lobby core.
    static void Register();

    uint64_t GetOption(int option) const;
    // Stores a value below the option's limit; no message.
    bool SetOption(int option, uint64_t value);
    // A validated change with the epoch coupling; a refused value re-shows the stored one.
    void ChangeOption(int option, uint64_t value, bool send);
    void SendOption(int option);
    void SendGameState();
    // A validated change of a seat option (permissions, free colours; a member's change of its
    // own seat is asked of the captain).
    void ChangePlayerOption(int seat, int option, uint8_t value);

    VHLobbyPlayerSlot* GetPlayerSlot(int seat);
    const VHLobbyPlayerSlot* GetPlayerSlot(int seat) const;
    // The local player's seat and team, or -1.
    int GetMySlot() const;
    int GetMyTeam() const;
    void CountPlayers(bool advertise);
    bool IsColorFree(int color) const;
    int GetFreeColor(int seat, int preferred) const;
    void GetTakenColors(bool taken[kVHLobbyColors], int exceptSeat) const;
    void MakeColorsDistinct();

    void SetGameFile(const GUIString& name, uint32_t size, uint32_t identity, bool serve);
    GUIString GetGameFileName() const { return mGameFile.mName; }
    const VHLobbyGameFile& GetGameFile() const { return mGameFile; }
    bool HasGameFile() const { return mOptions[VHOpt_GameType] != 0; }
    bool HaveGameFile() const { return mHaveGameFile; }
    void StartTransfer();
    void StopTransfer();
    void UpdateTransferProgress(uint32_t done, uint32_t total);
    void SetTransferPercent(uint8_t percent);

    void SendConnectStatus(bool connected);
    void SendCancelConnect();
    void BroadcastConnectStatus(int seat, bool connected);

    void ResetSlots();
    // Seats the client where its player record says; the seat or -1.
    int SeatClient(LobbyClient* client);
    bool IAmCaptain() const;

    uint8_t GetHumans() const { return mHumans; }
    uint8_t GetComputers() const { return mComputers; }
    uint8_t GetMissing() const { return mMissing; }

    // The lobby's hooks.
    void HandleHostGameHook(LobbyClient* me) override;
    bool CanStartGameHook() const override;
    bool CanReadyHook() const override;
    bool TryStartGameHook() override;
    GUIString GetTryStartErrorHook() const override { return mStartError; }
    void NotifyStartGameHook() override;
    void GetJoinGameRequestHook(std::vector<uint8_t>& out) const override;
    int HandleJoinGameRequestHook(LobbyClient* joiner, const uint8_t* bytes, size_t size) override;
    void GetJoinGameReplyHook(std::vector<uint8_t>& out) const override;
    bool HandleJoinGameReplyHook(const uint8_t* bytes, size_t size) override;
    void HandlePlayerJoinedHook(LobbyClient* client) override;
    void HandlePlayerLeftHook(LobbyClient* client) override;
    void WriteSummaryHook(std::vector<uint8_t>& out) const override;
    void WriteDetailsHook(std::vector<uint8_t>& out) const override;
    bool ReadSummaryHook(const uint8_t* bytes, size_t size) override;
    bool ReadDetailsHook(const uint8_t* bytes, size_t size) override;
    void HandleGameMessageHook(LobbyClient* sender, const uint8_t* bytes, size_t size) override;
    GUIString GetStatusStringHook(int status) const override;

    // The names of a listed game's seated players (from its details).
    int GetNumFiles() const { return static_cast<int>(mPlayerNames.size()); }
    GUIString GetFile(int i) const;

    void SetChannel(VHLobbyChannel* channel) { mChannel = channel; }
    VHLobbyChannel* GetChannel() const { return mChannel.get(); }

    // What the captain hosts the game with when it starts (the default hosts the game's server);
    // false refuses the start.
    static std::function<bool()> sHostGame;
    // Whether the game file is on this machine (name, size, identity); none by default.
    static std::function<bool(const VHLobbyGameFile&)> sFileHere;

private:
    void SyncOption(int option);
    void SyncSeat(int seat);
    void Advertise();
    bool FromCaptain(const LobbyClient* sender) const;
    void TakeSeatOption(const VHLobbyMessage& m);
    void TakeSeatRequest(LobbyClient* sender, const VHLobbyMessage& m);
    void TakeGameState(const VHLobbyMessage& m);
    void WriteOptions(std::vector<uint8_t>& out) const;
    // Reads the options under the limit rule; false when short.
    bool ReadOptions(const uint8_t* bytes, size_t size, size_t& at);
    VHLobbyPlayerSlot* SeatOfClient(const LobbyClient* client);
    int FirstFreeColorFor(int seat) const;

    std::array<uint64_t, VHOpt_Count> mOptions{};
    VHLobbyPlayerSlot mSlots[kVHLobbySeats];
    VHLobbyGameFile mGameFile;
    std::vector<GUIString> mPlayerNames;
    bool mHaveGameFile = false;
    bool mTransferring = false;
    uint8_t mHumans = 0;
    uint8_t mComputers = 0;
    uint8_t mMissing = 0;
    // The seat the captain chose for the joiner it just admitted.
    int mPendingSeat = -1;
    GUIString mStartError;
    SmartPtr<VHLobbyChannel> mChannel;
};

// An option of the staged game changed (100062): the panes show it again from the record.
class VHLobbySyncOptionEvent : public ComponentEvent
{
public:
    explicit VHLobbySyncOptionEvent(int option)
        : ComponentEvent(nullptr, LobbyEvent_GameOptionChanged), mOption(option)
    {}
    int mOption;
};

// A seat of the staged game changed (100063).
class VHLobbySyncPlayerEvent : public ComponentEvent
{
public:
    explicit VHLobbySyncPlayerEvent(int seat)
        : ComponentEvent(nullptr, LobbyEvent_SeatChanged), mSeat(seat)
    {}
    int mSeat;
};

} // namespace QORAPI
