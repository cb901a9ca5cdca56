// Internet game rooms: a hosted game is a routing game room on the server the user chats on (its
// captain decides every join: open games are let in at once, ask-to-join games ask the user,
// invitation-only games let in the invited), advertised by a data object "VH Game Object" linked
// to the room that holds the game's flags and its summary hook's bytes. The game's staging runs on
// the same StagingSession as a LAN room, carried by routing's SendData; the internet game list is
// read from the advertisements of the server's game rooms.
#pragma once

#include "LobbyLogic.h"
#include "LobbyStaging.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace QORAPI {

class AsyncOp;
class CreateGameDialog;
class PasswordDialog;
class RoutingConnection;
class RoutingOp;

extern const char* const kLobbyGameObjectType;

// The advertisement's bytes: a form byte (1), flags (1 password, 2 invitation only, 4 ask to join,
// 8 in progress), skill, players, maximum players, the summary hook's length (16 bits, little
// endian) and its bytes. False (nothing changed) for a record that fails its checks.
std::vector<uint8_t> WriteInternetGameAdvert(const LobbyGame& game);
bool ReadInternetGameAdvert(const uint8_t* bytes, size_t size, LobbyGame& game);

// The staging channel on a routing connection. The sender of a message is the one the server's
// peer-data notification names, never a field of the message: a member hears only the captain (its
// connection 0), a captain hears only the clients that joined the room (connection = their client
// id, which the server gives and a peer cannot choose).
class RoutingStagingCarrier : public StagingCarrier
{
public:
    RoutingStagingCarrier() = default;
    void Attach(RoutingConnection* connection, StagingSession* session, uint16_t captainId,
                bool captain);
    void Detach();
    void SendBytes(uint32_t connection, const std::vector<uint8_t>& bytes) override;
    void CloseConnection(uint32_t connection) override;

    // The room's changes and its data, from the connection's notifications.
    void MemberJoined(uint16_t clientId);
    void MemberLeft(uint16_t clientId);
    void DataFrom(uint16_t senderId, const uint8_t* bytes, size_t size);
    bool IsMember(uint16_t clientId) const { return mMembers.count(clientId) != 0; }
    int GetDropped() const { return mDropped; }

private:
    SmartPtr<RoutingConnection> mConnection;
    StagingSession* mSession = nullptr;
    uint16_t mCaptainId = 0xFFFF;
    bool mCaptain = false;
    std::map<uint16_t, bool> mMembers;
    int mDropped = 0;
};

class InternetGameLogic : public LobbyLogic
{
public:
    InternetGameLogic();
    ~InternetGameLogic() override;

    void BindDialogs(ComponentConfig* top) override;
    void Shutdown() override;
    bool HandleEvent(ComponentEvent* event) override;
    bool HandleControl(int controlId, ComponentEvent* event) override;

    // Runs the create-game dialog for an internet game and hosts what it makes.
    bool HostGame();
    // Creates the routing game room and advertises the game; the outcome arrives later.
    bool Host(LobbyGame* game);
    // Joins the game's room (asking for the password when it has one), then its staging.
    bool Join(LobbyGame* game);
    void Leave();
    void StartOrReady();
    // Reads the advertisements of the current server's game rooms into a new list.
    void RefreshGameList();

    // The routing logic hands over the notifications of the game room; true when taken.
    bool OnRoutingNotice(AsyncOp* op);

    StagingSession* GetSession() const { return mSession.get(); }
    RoutingStagingCarrier* GetCarrier() const { return mCarrier.get(); }
    LobbyGameList* GetGameList() const { return mList.get(); }
    uint16_t GetGameRoomId() const { return mGroupId; }
    const GUIString& GetLastError() const { return mLastError; }
    // The room of a listed game (0xFFFF when unknown).
    uint16_t GroupOf(const LobbyGame* game) const;

private:
    void OnCreated(AsyncOp* op);
    void OnJoined(AsyncOp* op);
    void OnGroups(AsyncOp* op);
    void OnAdvert(AsyncOp* op);
    void OnDone(AsyncOp* op);
    void ShowError(const GUIString& title, const GUIString& text);
    void Advertise();

    SmartPtr<RoutingStagingCarrier> mCarrier;
    SmartPtr<StagingSession> mSession;
    SmartPtr<LobbyGame> mPending;
    GUIString mPendingPassword;
    uint16_t mGroupId = 0xFFFF;
    SmartPtr<LobbyGameList> mList;
    SmartPtr<LobbyGameList> mBuilding;
    std::map<const LobbyGame*, uint16_t> mGroupOf;
    int mReadsLeft = 0;
    GUIString mLastError;
    SmartPtr<CreateGameDialog> mCreate;
    SmartPtr<PasswordDialog> mPassword;
};

InternetGameLogic* LobbyGetInternetGameLogic();

} // namespace QORAPI
