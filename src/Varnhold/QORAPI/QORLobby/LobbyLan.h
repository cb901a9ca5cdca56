// The lobby's sockets on the local network: the staging channel's TCP carrier (the captain
// listens on its lobby port, moving to the next free one when it is taken; a member holds one
// connection to the captain) and LAN discovery (UDP on the LAN broadcast port: a refresh asks
// every host, pings and details queries ask one, hosts answer with their summary). Both are
// non-blocking and do their work in Poll, which the lobby's loop (or a test) calls; the clock of
// the pings is a function of milliseconds so that tests drive it.
#pragma once

#include "LobbyData.h"
#include "LobbyStaging.h"
#include "LobbyWire.h"
#include "PlatSocket.h"

#include <functional>
#include <map>
#include <vector>

namespace QORAPI {

class ComponentEvent;

class LanTcpCarrier : public StagingCarrier
{
public:
    ~LanTcpCarrier() override;
    // The session that gets the bytes and closings (not held: the session holds the carrier).
    void SetSession(StagingSession* session) { mSession = session; }
    // The captain: listens at the address (network byte order) on the first free port from
    // `port` on (at most 16 tries); the port taken, or 0.
    uint16_t Listen(uint32_t address, uint16_t port);
    // A member: starts connecting to the captain as connection 0 without waiting; false when
    // that fails at once. A connection that fails later ends the join as unreachable (the
    // session's JoinFailed); one that is not made, or not answered with a join reply, within
    // mJoinTimeoutMs on mClock ends it as not answered.
    bool Connect(uint32_t address, uint16_t port);
    bool IsConnecting() const;
    void Poll();
    void CloseAll();
    void SendBytes(uint32_t connection, const std::vector<uint8_t>& bytes) override;
    void CloseConnection(uint32_t connection) override;
    size_t GetNumConnections() const { return mConnections.size(); }

    // A member that reads nothing while this much waits for it is dropped.
    static constexpr size_t kMaxQueued = 1 << 20;
    // Milliseconds (the time-out of a join).
    std::function<uint32_t()> mClock;
    uint32_t mJoinTimeoutMs = 5000;

private:
    struct Connection
    {
        PlatSocket mSocket = kPlatInvalidSocket;
        std::vector<uint8_t> mOut;
        bool mClosing = false;
        // The connect has not completed yet.
        bool mConnecting = false;
        uint32_t mStarted = 0;
    };
    // False when the connection failed (it is then gone and the session told).
    bool Flush(uint32_t id, Connection& c);
    void Lost(uint32_t id);
    // Connection 0 while it connects or waits for the join reply: false when it is gone.
    bool CheckJoin();
    void JoinFailed(int status, const char* why);
    uint32_t Now() const { return mClock ? mClock() : 0; }

    StagingSession* mSession = nullptr;
    PlatSocket mListen = kPlatInvalidSocket;
    std::map<uint32_t, Connection> mConnections;
    uint32_t mNextId = 1;
};

class LanDiscovery : public RefCount
{
public:
    ~LanDiscovery() override;

    std::function<uint32_t()> mClock;
    // The list events: a SyncGameListEvent of each list (LAN games, direct connections) after a
    // refresh and when the refresh's answers are in, a GameChangedEvent for a game found,
    // answered, failed, added or removed, and the plain 100058 and 100059.
    std::function<void(ComponentEvent* event)> mBroadcast;
    // NoPingInProgress of the settings: games in progress are not pinged.
    bool mNoPingInProgress = false;
    uint32_t mPingTimeoutMs = 3000;
    static constexpr size_t kMaxGames = 256;

    // Binds the broadcast port (shared with other lobbies of the machine) and a socket of its own
    // for the queries; addresses in network byte order. False when a socket cannot be made.
    bool Open(uint32_t broadcastAddress, uint16_t broadcastPort);
    void Close();
    bool IsOpen() const { return mListen != kPlatInvalidSocket; }

    // The host's side: answers queries with the game's summary and its lobby port.
    void Advertise(LobbyGame* game, uint16_t lobbyPort);
    void StopAdvertising();

    // Forgets the LAN games and asks every host.
    void Refresh();
    // Asks one game for its ping or details; false when it is not asked (in progress with
    // NoPingInProgress, or already asked).
    bool Ping(LobbyGame* game, bool details);
    int GetNumPingsToDo() const { return static_cast<int>(mPending.size()); }
    void KillPings();
    // Adds a game by its address (a direct connection: type 3); pings reach it there.
    LobbyGame* AddDirect(const IPAddr& address, const GUIString& name);
    bool RemoveDirect(LobbyGame* game);

    void Poll();
    const std::vector<SmartPtr<LobbyGame>>& GetGames() const { return mGames; }
    // The games of one type (LAN or direct), in the order they were found or added.
    SmartPtr<LobbyGameList> GetGameList(LobbyGameType type) const;
    uint16_t GetBroadcastPort() const { return mPort; }

private:
    struct Pending
    {
        SmartPtr<LobbyGame> mGame;
        uint32_t mSequence;
        uint32_t mSent;
    };
    void Tell(int lobbyEvent);
    void Tell(ComponentEvent* event);
    void TellGame(LobbyGame* game, int change);
    void SyncLists();
    uint32_t Now() const { return mClock ? mClock() : 0; }
    void Answer(const LanDatagram& query, const PlatSockAddrIn& from);
    void TakeAnswer(const LanDatagram& answer, const PlatSockAddrIn& from);
    void SendQuery(const LanDatagram& query, const LobbyGame* game);
    LobbyGame* FindGame(uint32_t address, uint16_t lobbyPort) const;

    PlatSocket mListen = kPlatInvalidSocket;
    PlatSocket mQuery = kPlatInvalidSocket;
    uint32_t mBroadcastAddress = 0;
    uint16_t mPort = 0;
    SmartPtr<LobbyGame> mAdvertised;
    uint16_t mAdvertisedPort = 0;
    std::vector<SmartPtr<LobbyGame>> mGames;
    std::map<const LobbyGame*, uint16_t> mLobbyPorts;
    std::vector<Pending> mPending;
    uint32_t mSequence = 1;
    uint32_t mRefreshSequence = 0;
    uint32_t mRefreshSent = 0;
    // The refresh's answers are still coming in.
    bool mRefreshOpen = false;
};

} // namespace QORAPI
