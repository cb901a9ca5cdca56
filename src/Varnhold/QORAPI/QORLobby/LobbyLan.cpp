/*
 * Carries a staging session over non-blocking TCP and finds games on the local network by
 * datagrams. LanTcpCarrier queues outgoing bytes per connection, and its Poll accepts, sends,
 * receives and reports to the session, so nothing moves between calls. LanDiscovery sends queries
 * with sequence numbers, matches answers to them in its own Poll, and tells listeners of changes
 * through mBroadcast. The same object also answers other lobbies' queries while a game is
 * advertised. Both classes call out to code that may call back in, so entries are looked up again
 * or held by reference around such calls.
 */
#include "LobbyLan.h"

#include "ConfigObject.h"
#include "LobbyEvents.h"

#include <arpa/inet.h>
#include <cstdio>

namespace QORAPI {

namespace {

// The port is given in host order and converted here. The address is stored unchanged, so it must
// already be in the byte order of a socket address; 0 stands for any local address.
PlatSockAddrIn Address(const uint32_t address, const uint16_t port)
{
    PlatSockAddrIn a{};
    a.mFamily = kPlatAddressFamilyIPv4;
    a.mPort = htons(port);
    a.mAddress = address;
    return a;
}

bool WouldBlock()
{
    return PlatSocketLastError() == kPlatWSAEWOULDBLOCK;
}

} // namespace

// The TCP carrier.

LanTcpCarrier::~LanTcpCarrier()
{
    CloseAll();
}

// Tries up to 16 ports from the given one and returns the port it got, or 0. Starting at 65530 it
// tries 65530 to 65535 and stops there. The counter is 32 bits wide so that it can pass 65535
// without wrapping to 0.
uint16_t LanTcpCarrier::Listen(const uint32_t address, const uint16_t port)
{
    for (uint32_t p = port; p < static_cast<uint32_t>(port) + 16 && p <= 0xFFFF; ++p) {
        const PlatSocket s = PlatSocketOpen(kPlatSocketStream);
        if (s == kPlatInvalidSocket)
            return 0;
        const PlatSockAddrIn at = Address(address, static_cast<uint16_t>(p));
        if (PlatSocketBind(s, &at) == 1 && PlatSocketListen(s, 8) == 1 &&
            PlatSocketSetNonBlocking(s, 1) == 1) {
            mListen = s;
            return static_cast<uint16_t>(p);
        }
        // This port could not be used, so its socket is given up and the next port gets a fresh
        // one.
        PlatSocketClose(s);
    }
    return 0;
}

// True means the attempt is under way, not that the host answered. A later refusal or timeout
// reaches the session through JoinFailed.
bool LanTcpCarrier::Connect(const uint32_t address, const uint16_t port)
{
    const PlatSocket s = PlatSocketOpen(kPlatSocketStream);
    if (s == kPlatInvalidSocket)
        return false;
    const PlatSockAddrIn to = Address(address, port);
    // Set before connecting, so that the connect call returns at once instead of holding up the
    // lobby's loop.
    if (PlatSocketSetNonBlocking(s, 1) != 1) {
        PlatSocketClose(s);
        return false;
    }
    Connection c;
    c.mSocket = s;
    // CheckJoin measures the join timeout from here, so it covers both the TCP connect and the
    // wait for the host's reply.
    c.mStarted = Now();
    if (PlatSocketConnect(s, &to) != 1) {
        // In progress: Poll sees it complete or fail.
        if (!WouldBlock()) {
            PlatSocketClose(s);
            return false;
        }
        c.mConnecting = true;
    } else {
        PlatSocketSetNoDelay(s, 1);
    }
    // The outgoing connection to a host has the id 0, which is where IsConnecting, CheckJoin and
    // JoinFailed look for it.
    mConnections[0] = std::move(c);
    return true;
}

bool LanTcpCarrier::IsConnecting() const
{
    const auto c = mConnections.find(0);
    return c != mConnections.end() && c->second.mConnecting;
}

void LanTcpCarrier::JoinFailed(const int status, const char* const why)
{
    const auto c = mConnections.find(0);
    if (c == mConnections.end())
        return;
    std::fprintf(stderr, "lobby: joining the host failed: %s\n", why);
    PlatSocketClose(c->second.mSocket);
    // Erased before the session is told, so a session that calls back into the carrier no longer
    // finds the failed connection.
    mConnections.erase(c);
    if (mSession != nullptr)
        mSession->JoinFailed(status);
}

// Watches connection 0 until the session has left the Joining role. It returns false when the join
// was just given up, and true otherwise, also when there is nothing to watch or this side is the
// listening host.
bool LanTcpCarrier::CheckJoin()
{
    const auto it = mConnections.find(0);
    if (it == mConnections.end() || mListen != kPlatInvalidSocket)
        return true;
    Connection& c = it->second;
    const bool joining = c.mConnecting || (mSession != nullptr &&
                                           mSession->GetRole() == StagingSession::Role::Joining);
    if (!joining)
        return true;
    if (c.mConnecting) {
        // A wait of 0 only samples the state. A failed connect may show up as an exception or as a
        // writable socket with a pending error, so writability alone does not prove success.
        const int32_t ready =
            PlatSocketWait(c.mSocket, kPlatSocketWaitWrite | kPlatSocketWaitExcept, 0);
        if (ready < 0 || (ready & kPlatSocketWaitExcept) != 0 ||
            ((ready & kPlatSocketWaitWrite) != 0 && PlatSocketGetError(c.mSocket) != 0)) {
            JoinFailed(StagingJoin_Unreachable, "the connection was refused");
            return false;
        }
        if ((ready & kPlatSocketWaitWrite) != 0) {
            c.mConnecting = false;
            // Connect could not set this while the connection was still in progress.
            PlatSocketSetNoDelay(c.mSocket, 1);
        }
    }
    // Applies after the TCP connect too: a host that accepts but leaves the session in the Joining
    // role still runs into the timeout.
    if (Now() - c.mStarted >= mJoinTimeoutMs) {
        JoinFailed(StagingJoin_NoReply, "no answer in time");
        return false;
    }
    return true;
}

// Drops queued bytes and does not tell the session, unlike Lost.
void LanTcpCarrier::CloseAll()
{
    for (auto& [id, c] : mConnections)
        PlatSocketClose(c.mSocket);
    mConnections.clear();
    if (mListen != kPlatInvalidSocket)
        PlatSocketClose(mListen);
    mListen = kPlatInvalidSocket;
}

// Only queues the bytes; Poll sends them. Bytes for an unknown or closing connection are dropped
// silently.
void LanTcpCarrier::SendBytes(const uint32_t connection, const std::vector<uint8_t>& bytes)
{
    const auto c = mConnections.find(connection);
    if (c == mConnections.end() || c->second.mClosing)
        return;
    c->second.mOut.insert(c->second.mOut.end(), bytes.begin(), bytes.end());
}

// Marks the connection instead of closing it, so that bytes queued earlier, such as a last
// message, still go out. Poll closes the socket once the queue is empty.
void LanTcpCarrier::CloseConnection(const uint32_t connection)
{
    const auto c = mConnections.find(connection);
    if (c != mConnections.end())
        c->second.mClosing = true;
}

void LanTcpCarrier::Lost(const uint32_t id)
{
    const auto c = mConnections.find(id);
    if (c == mConnections.end())
        return;
    // Read before the entry is erased. When the session itself asked for the close, it is not told
    // again.
    const bool told = !c->second.mClosing;
    PlatSocketClose(c->second.mSocket);
    mConnections.erase(c);
    if (told && mSession != nullptr)
        mSession->Closed(id);
}

// Sends as much as the socket takes and leaves the rest queued for the next Poll. When it returns
// false the connection has been erased, so the caller must not touch c any more.
bool LanTcpCarrier::Flush(const uint32_t id, Connection& c)
{
    while (!c.mOut.empty()) {
        // A queue of 100000 bytes is offered as 65536 first; if that is taken whole, the remaining
        // 34464 follow.
        const int32_t chunk = c.mOut.size() > 65536 ? 65536 : static_cast<int32_t>(c.mOut.size());
        const int32_t sent = PlatSocketSend(c.mSocket, c.mOut.data(), chunk);
        if (sent > 0) {
            c.mOut.erase(c.mOut.begin(), c.mOut.begin() + sent);
            continue;
        }
        if (sent < 0 && WouldBlock())
            break;
        Lost(id);
        return false;
    }
    // Checked after sending, so only what the peer has failed to take counts. This bounds the
    // memory that a peer who stops reading can tie up.
    if (c.mOut.size() > kMaxQueued) {
        std::fprintf(stderr, "lobby: dropping connection %u: %zu bytes unread\n", id,
                     c.mOut.size());
        Lost(id);
        return false;
    }
    return true;
}

// One pass takes new connections, checks a pending join, then sends and reads on each established
// connection and finally sends the replies.
void LanTcpCarrier::Poll()
{
    if (mListen != kPlatInvalidSocket) {
        for (;;) {
            PlatSockAddrIn from{};
            const PlatSocket s = PlatSocketAccept(mListen, &from);
            if (s == kPlatInvalidSocket)
                break;
            PlatSocketSetNonBlocking(s, 1);
            PlatSocketSetNoDelay(s, 1);
            const uint32_t id = mNextId++;
            Connection c;
            c.mSocket = s;
            // Stored before Accepted is called, so that the session can already queue bytes for
            // the new id.
            mConnections[id] = std::move(c);
            if (mSession != nullptr)
                mSession->Accepted(id);
        }
    }
    CheckJoin();
    // The ids are copied because the session's callbacks can add or remove connections, which
    // would upset a direct walk over the map. Connections still being set up are left to
    // CheckJoin.
    std::vector<uint32_t> ids;
    for (const auto& [id, c] : mConnections)
        if (!c.mConnecting)
            ids.push_back(id);
    uint8_t buffer[4096];
    for (const uint32_t id : ids) {
        auto it = mConnections.find(id);
        if (it == mConnections.end() || !Flush(id, it->second))
            continue;
        it = mConnections.find(id);
        // A closing connection is no longer read. It stays until its queue is empty, over several
        // passes if need be, and is then removed without a Closed call.
        if (it->second.mClosing) {
            if (it->second.mOut.empty()) {
                PlatSocketShutdown(it->second.mSocket, kPlatShutdownSend);
                PlatSocketClose(it->second.mSocket);
                mConnections.erase(it);
            }
            continue;
        }
        for (;;) {
            // Looked up again for each read, because Received may have closed or removed the
            // connection.
            it = mConnections.find(id);
            if (it == mConnections.end() || it->second.mClosing)
                break;
            // The stream has no message boundaries here: 10000 waiting bytes arrive in at least
            // three pieces of at most 4096, and the session has to join them.
            const int32_t got = PlatSocketRecv(it->second.mSocket, buffer, sizeof buffer);
            if (got > 0) {
                if (mSession != nullptr)
                    mSession->Received(id, buffer, static_cast<size_t>(got));
                continue;
            }
            if (got < 0 && WouldBlock())
                break;
            // Reached when the peer has closed the connection (0 bytes) or on a real error.
            Lost(id);
            break;
        }
    }
    // What the session sent while reading goes out at once.
    for (const uint32_t id : ids) {
        const auto it = mConnections.find(id);
        if (it != mConnections.end())
            Flush(id, it->second);
    }
}

// LAN discovery.

LanDiscovery::~LanDiscovery()
{
    Close();
}

// Opens two sockets: mListen on the shared discovery port hears queries, and mQuery on a port
// chosen by the system sends them and receives the replies. A failure at any step closes both, so
// the object is never left half open.
bool LanDiscovery::Open(const uint32_t broadcastAddress, const uint16_t broadcastPort)
{
    Close();
    mBroadcastAddress = broadcastAddress;
    mPort = broadcastPort;
    mListen = PlatSocketOpen(kPlatSocketDatagram);
    mQuery = PlatSocketOpen(kPlatSocketDatagram);
    if (mListen == kPlatInvalidSocket || mQuery == kPlatInvalidSocket) {
        Close();
        return false;
    }
    const PlatSockAddrIn any = Address(0, broadcastPort);
    const PlatSockAddrIn ephemeral = Address(0, 0);
    // Address reuse has to be set before the bind, since it is what lets several lobbies on one
    // machine share the port.
    if (PlatSocketSetReuseAddress(mListen, 1) != 1 || PlatSocketBind(mListen, &any) != 1 ||
        PlatSocketSetBroadcast(mListen, 1) != 1 || PlatSocketSetNonBlocking(mListen, 1) != 1 ||
        PlatSocketBind(mQuery, &ephemeral) != 1 || PlatSocketSetBroadcast(mQuery, 1) != 1 ||
        PlatSocketSetNonBlocking(mQuery, 1) != 1) {
        Close();
        return false;
    }
    PlatSocketIgnoreDatagramErrors(mQuery);
    PlatSocketIgnoreDatagramErrors(mListen);
    return true;
}

void LanDiscovery::Close()
{
    if (mListen != kPlatInvalidSocket)
        PlatSocketClose(mListen);
    if (mQuery != kPlatInvalidSocket)
        PlatSocketClose(mQuery);
    mListen = mQuery = kPlatInvalidSocket;
    // Cleared so that a refresh begun before closing does not end in a list sync after the next
    // Open.
    mRefreshOpen = false;
    KillPings();
}

void LanDiscovery::Tell(const int lobbyEvent)
{
    Tell(new LobbyEvent(lobbyEvent));
}

void LanDiscovery::Tell(ComponentEvent* const event)
{
    // Takes hold of the newly made event, so it is released after the broadcast and also when no
    // mBroadcast is set.
    const SmartPtr<ComponentEvent> hold(event);
    if (mBroadcast)
        mBroadcast(event);
}

void LanDiscovery::TellGame(LobbyGame* const game, const int change)
{
    Tell(new GameChangedEvent(game, change));
}

SmartPtr<LobbyGameList> LanDiscovery::GetGameList(const LobbyGameType type) const
{
    SmartPtr<LobbyGameList> list(new LobbyGameList(type));
    for (const SmartPtr<LobbyGame>& g : mGames)
        if (g->mGameType == type)
            list->Add(g.get());
    return list;
}

void LanDiscovery::SyncLists()
{
    Tell(new SyncGameListEvent(GetGameList(LobbyGameType_Lan).get()));
    Tell(new SyncGameListEvent(GetGameList(LobbyGameType_Direct).get()));
}

// Answer reads the game's fields at each query, so a changed player count is sent without
// advertising again.
void LanDiscovery::Advertise(LobbyGame* const game, const uint16_t lobbyPort)
{
    mAdvertised = game;
    mAdvertisedPort = lobbyPort;
}

void LanDiscovery::StopAdvertising()
{
    mAdvertised = nullptr;
    mAdvertisedPort = 0;
}

// Forgets the LAN games, which must announce themselves again, but keeps the direct ones the
// player added. While the sockets are closed, only the shortened lists are sent out.
void LanDiscovery::Refresh()
{
    KillPings();
    std::vector<SmartPtr<LobbyGame>> kept;
    for (const SmartPtr<LobbyGame>& g : mGames)
        if (g->mGameType == LobbyGameType_Direct)
            kept.push_back(g);
        else
            mLobbyPorts.erase(g.get());
    mGames = kept;
    if (!IsOpen()) {
        SyncLists();
        return;
    }
    LanDatagram d;
    d.mType = LanDatagram_Discover;
    // Refresh and pings draw from the same counter, so an answer's sequence number tells which
    // query it belongs to.
    d.mSequence = mRefreshSequence = mSequence++;
    mRefreshSent = Now();
    const std::vector<uint8_t> bytes = LanWriteDatagram(d);
    const PlatSockAddrIn to = Address(mBroadcastAddress, mPort);
    PlatSocketSendTo(mQuery, bytes.data(), static_cast<int32_t>(bytes.size()), &to);
    // Direct games are pinged one by one at their own address, as the broadcast may not reach
    // them.
    for (const SmartPtr<LobbyGame>& g : mGames)
        Ping(g.get(), false);
    mRefreshOpen = true;
    SyncLists();
    Tell(LobbyEvent_GameListRefreshed);
}

void LanDiscovery::SendQuery(const LanDatagram& query, const LobbyGame* const game)
{
    const std::vector<uint8_t> bytes = LanWriteDatagram(query);
    // A direct game is asked at its address; a LAN game on the broadcast address (see the
    // protocol's note on lobbies sharing the port).
    const uint32_t address = game->mGameType == LobbyGameType_Direct
                                 ? game->mAddress.GetSockAddrIn().mAddress
                                 : mBroadcastAddress;
    // The port is always the discovery port; the game's own lobby port travels inside the
    // datagram.
    const PlatSockAddrIn to = Address(address, mPort);
    PlatSocketSendTo(mQuery, bytes.data(), static_cast<int32_t>(bytes.size()), &to);
}

// Starts one query and returns whether it was sent out. A game has at most one query pending, so a
// second request before the answer or the timeout is refused.
bool LanDiscovery::Ping(LobbyGame* const game, const bool details)
{
    if (game == nullptr || !IsOpen())
        return false;
    if (game->mInProgress && mNoPingInProgress)
        return false;
    for (const Pending& p : mPending)
        if (p.mGame.get() == game)
            return false;
    LanDatagram d;
    d.mType = details ? LanDatagram_DetailsQuery : LanDatagram_Ping;
    d.mSequence = mSequence++;
    const auto port = mLobbyPorts.find(game);
    // The lobby port names the game meant, since several lobbies may hear a query sent to the same
    // address.
    d.mLobbyPort = port != mLobbyPorts.end() ? port->second : game->mAddress.GetPort();
    game->mPing = details ? LobbyPing_QueryingDetails : LobbyPing_Pinging;
    // The sequence number and the time are kept so that TakeAnswer can match the answer and work
    // out the ping.
    mPending.push_back({game, d.mSequence, Now()});
    SendQuery(d, game);
    return true;
}

void LanDiscovery::KillPings()
{
    const bool any = !mPending.empty();
    // An unanswered game goes back to "never pinged" rather than "failed", because its time had
    // not run out.
    for (const Pending& p : mPending)
        p.mGame->mPing = LobbyPing_Never;
    mPending.clear();
    if (any)
        Tell(LobbyEvent_PingsKilled);
}

// An address already listed returns the existing game with its name unchanged. Null means the list
// is full; the limit counts LAN and direct games together. The pointer returned is owned by
// mGames.
LobbyGame* LanDiscovery::AddDirect(const IPAddr& address, const GUIString& name)
{
    for (const SmartPtr<LobbyGame>& g : mGames)
        if (g->mGameType == LobbyGameType_Direct && g->mAddress == address)
            return g.get();
    if (mGames.size() >= kMaxGames)
        return nullptr;
    SmartPtr<LobbyGame> game = LobbyGame::CreateGame(LobbyGameType_Direct);
    game->mGameType = LobbyGameType_Direct;
    game->mAddress = address;
    game->mName = name.empty() ? GUIString(address.GetHostAndPortString(false)) : name;
    mLobbyPorts[game.get()] = address.GetPort();
    mGames.push_back(game);
    TellGame(game.get(), LobbyChange_Add);
    return game.get();
}

bool LanDiscovery::RemoveDirect(LobbyGame* const game)
{
    for (auto it = mGames.begin(); it != mGames.end(); ++it) {
        if (it->get() != game || game->mGameType != LobbyGameType_Direct)
            continue;
        for (auto p = mPending.begin(); p != mPending.end(); ++p)
            if (p->mGame.get() == game) {
                mPending.erase(p);
                // Ping allows one pending query per game, so there is no second entry to look for.
                break;
            }
        // Keeps the game alive past its removal from mGames, as the delete event still refers to
        // it.
        const SmartPtr<LobbyGame> gone(game);
        // The map is keyed by the bare pointer, so an entry left behind could be taken for a later
        // game at the same memory address.
        mLobbyPorts.erase(game);
        mGames.erase(it);
        TellGame(gone.get(), LobbyChange_Delete);
        return true;
    }
    return false;
}

// A game is known by its sender's address and its lobby port together, so two hosts on one machine
// stay apart.
LobbyGame* LanDiscovery::FindGame(const uint32_t address, const uint16_t lobbyPort) const
{
    for (const SmartPtr<LobbyGame>& g : mGames) {
        const auto port = mLobbyPorts.find(g.get());
        if (g->mAddress.GetSockAddrIn().mAddress == address && port != mLobbyPorts.end() &&
            port->second == lobbyPort)
            return g.get();
    }
    return nullptr;
}

void LanDiscovery::Answer(const LanDatagram& query, const PlatSockAddrIn& from)
{
    // Queries are ignored while nothing is advertised. A query aimed at another lobby port is left
    // to the lobby that owns it: one for port 5001 gets no answer from a game on 5000, while a
    // target port of 0 fits any game.
    if (!mAdvertised ||
        (query.HasTarget() && query.mLobbyPort != 0 && query.mLobbyPort != mAdvertisedPort))
        return;
    LanDatagram a;
    a.mType = query.mType == LanDatagram_Discover       ? LanDatagram_Announce
              : query.mType == LanDatagram_DetailsQuery ? LanDatagram_Details
                                                        : LanDatagram_Pong;
    // The query's number is sent back so that the asker can match the answer.
    a.mSequence = query.mSequence;
    a.mLobbyPort = mAdvertisedPort;
    a.mFlags = static_cast<uint8_t>((mAdvertised->mHasPassword ? LanGame_Password : 0) |
                                    (mAdvertised->mInProgress ? LanGame_InProgress : 0));
    a.mSkill = static_cast<uint8_t>(mAdvertised->mSkillLevel);
    a.mPlayers = static_cast<uint8_t>(mAdvertised->mPlayers);
    a.mMaxPlayers = static_cast<uint8_t>(mAdvertised->mMaxPlayers);
    a.mName = LanCleanName(mAdvertised->mName);
    if (a.mName.empty())
        a.mName.push_back('?');
    if (a.mType == LanDatagram_Details)
        mAdvertised->WriteDetailsHook(a.mHookBytes);
    else
        mAdvertised->WriteSummaryHook(a.mHookBytes);
    const std::vector<uint8_t> bytes = LanWriteDatagram(a);
    if (!bytes.empty())
        PlatSocketSendTo(mListen, bytes.data(), static_cast<int32_t>(bytes.size()), &from);
}

// An announcement may add a game or update a known one, while a pong or details must match a
// pending query for that very game. Anything else is dropped before any field is changed.
void LanDiscovery::TakeAnswer(const LanDatagram& answer, const PlatSockAddrIn& from)
{
    LobbyGame* game = FindGame(from.mAddress, answer.mLobbyPort);
    Pending* pending = nullptr;
    for (Pending& p : mPending)
        if (p.mSequence == answer.mSequence)
            pending = &p;
    bool added = false;
    if (answer.mType == LanDatagram_Announce) {
        // Late answers to an earlier refresh are dropped.
        if (answer.mSequence != mRefreshSequence)
            return;
        if (game == nullptr) {
            added = true;
            if (mGames.size() >= kMaxGames)
                return;
            SmartPtr<LobbyGame> made = LobbyGame::CreateGame(LobbyGameType_Lan);
            made->mGameType = LobbyGameType_Lan;
            PlatSockAddrIn at = from;
            // The datagram came from the discovery port, so the port is replaced with the lobby
            // port that the game is reached at.
            at.mPort = htons(answer.mLobbyPort);
            made->mAddress = IPAddr(at);
            mLobbyPorts[made.get()] = answer.mLobbyPort;
            mGames.push_back(made);
            game = made.get();
        }
    } else if (pending == nullptr || pending->mGame.get() != game || game == nullptr) {
        return;
    }
    std::wstring name;
    ConfigUtf8ToWide(answer.mName, name);
    game->mName = GUIString(name);
    game->mHasPassword = (answer.mFlags & LanGame_Password) != 0;
    game->mInProgress = (answer.mFlags & LanGame_InProgress) != 0;
    game->SetSkillLevel(answer.mSkill);
    game->mPlayers = answer.mPlayers;
    game->mMaxPlayers = answer.mMaxPlayers;
    const uint8_t* const hook = answer.mHookBytes.data();
    if (answer.mType == LanDatagram_Details) {
        game->mDetailsReceived = game->ReadDetailsHook(hook, answer.mHookBytes.size());
    } else {
        game->ReadSummaryHook(hook, answer.mHookBytes.size());
    }
    if (pending != nullptr) {
        // The ping is the round trip, 12 for an answer after 12 ms. It is capped one below
        // LobbyPing_QueryingDetails, so that a slow answer cannot be read as that marker.
        const uint32_t took = Now() - pending->mSent;
        game->mPing = static_cast<uint16_t>(
            took < LobbyPing_QueryingDetails ? took : LobbyPing_QueryingDetails - 1);
        // The pointer into mPending is turned back into a position here, so nothing between
        // finding it and this line may add or remove entries.
        mPending.erase(mPending.begin() + (pending - mPending.data()));
        if (mPending.empty())
            Tell(LobbyEvent_GameListRefreshed);
    } else if (answer.mType == LanDatagram_Announce) {
        // The answer to the refresh is a round trip too: it gives the first ping.
        const uint32_t took = Now() - mRefreshSent;
        game->mPing = static_cast<uint16_t>(
            took < LobbyPing_QueryingDetails ? took : LobbyPing_QueryingDetails - 1);
    }
    TellGame(game, added ? LobbyChange_Add : LobbyChange_Modify);
}

void LanDiscovery::Poll()
{
    if (!IsOpen())
        return;
    // The extra byte lets an oversized datagram show as longer than kLanMaxDatagram instead of
    // being cut to an allowed length.
    uint8_t buffer[kLanMaxDatagram + 1];
    for (const PlatSocket s : {mListen, mQuery}) {
        // A bounded number a pass, so that a flood cannot hold the lobby's loop.
        for (int i = 0; i < 512; ++i) {
            PlatSockAddrIn from{};
            const int32_t got = PlatSocketRecvFrom(s, buffer, sizeof buffer, &from);
            if (got < 0 && WouldBlock())
                break;
            if (got <= 0)
                continue;
            LanDatagram d;
            std::string error;
            if (!LanReadDatagram(buffer, static_cast<size_t>(got), d, error))
                continue;
            // Answers are taken on either socket, but queries are answered only on the discovery
            // port.
            if (d.HasBody())
                TakeAnswer(d, from);
            else if (s == mListen)
                Answer(d, from);
        }
    }
    // Taken after the sockets are read, so answers already waiting count before their pings time
    // out. An earlier time could also lie before the start of a ping sent meanwhile, and the
    // subtraction would wrap.
    const uint32_t now = Now();
    bool failed = false;
    for (auto it = mPending.begin(); it != mPending.end();) {
        if (now - it->mSent >= mPingTimeoutMs) {
            const SmartPtr<LobbyGame> game = it->mGame;
            game->mPing = LobbyPing_Failed;
            it = mPending.erase(it);
            failed = true;
            TellGame(game.get(), LobbyChange_Modify);
        } else {
            ++it;
        }
    }
    // Said once, when the last pending ping has ended by timeout; TakeAnswer does the same when
    // the last one is answered.
    if (failed && mPending.empty())
        Tell(LobbyEvent_GameListRefreshed);
    // The refresh's answers are in: the complete lists.
    if (mRefreshOpen && now - mRefreshSent >= mPingTimeoutMs) {
        mRefreshOpen = false;
        SyncLists();
    }
}

} // namespace QORAPI
