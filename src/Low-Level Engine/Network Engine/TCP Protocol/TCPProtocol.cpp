#include "TCPProtocol.h"

#include <atomic>
#include <cstring>
#include <mutex>
#include <vector>

#include "ESVerify.h"
#include "NEEngineMessages.h"
#include "NEHolePunch.h"
#include "NEProtocol.h"
#include "NEProtocolConfiguration.h"
#include "NETiming.h"
#include "PIMPlugins.h"
#include "TCPClientTable.h"
#include "TCPProtocolInternal.h"
#include "TCPScrambler.h"
#include "TSEvent.h"
#include "TMTime.h"

namespace {

struct TCPConnection
{
    PlatSocket mSocket = kPlatInvalidSocket;
    PlatSockAddrIn mPeerAddress = {};
    unsigned long mSocketKind = kNEKindDatagram;
    // A joiner's game connection: a stream socket bound to the game socket's port number, kept
    // for the transfer stream until that is opened (invalid once taken or where the port was taken).
    mutable PlatSocket mXferTwin = kPlatInvalidSocket;
};

struct TCPServer
{
    PlatSocket mStreamSocket = kPlatInvalidSocket;
    PlatSocket mDatagramSocket = kPlatInvalidSocket;
    // Guards the two client lists: the receive thread appends while the send threads read.
    TSCriticalSection mClientsLock;
    TCPClientTable mClients;
    std::vector<TCPConnection*> mXferConnections; // same index; null for an empty slot
    unsigned long mKinds = 0;
    UString mService;
    UWideString mGameName;
    uint16_t mPort = 0;
    bool mAllowNewConnections = false;
    bool mPrivate = false;
    bool mAnswerSearches = false;
    // Published for this machine alone (kNEPublishLocal): no client is ever admitted.
    bool mLocal = false;
    // The process's transfer listener was opened for this server, and closes with it.
    bool mOwnsXferListener = false;
};

bool sValid = false;
NEProtocolConfiguration* sConfiguration = nullptr;
std::atomic<uint32_t> sXferSendLimit{5000};
std::mutex sPortsLock;
TCPProtocolPorts sPorts;
UString sAddress(64);

TSCriticalSection& XferLock()
{
    static TSCriticalSection lock;
    return lock;
}

PlatSocket sXferListener = kPlatInvalidSocket;
PlatSocket sXferSocket = kPlatInvalidSocket;

TCPServer* ServerOf(const NEServer* inServer)
{
    return inServer != nullptr ? static_cast<TCPServer*>(inServer->mRecord) : nullptr;
}

TCPConnection* ConnectionOf(const NEConnection* inConnection)
{
    return inConnection != nullptr ? static_cast<TCPConnection*>(inConnection->mRecord) : nullptr;
}

bool SameEndpoint(const PlatSockAddrIn& a, const PlatSockAddrIn& b)
{
    return a.mFamily == b.mFamily && a.mAddress == b.mAddress && a.mPort == b.mPort;
}

ESResult Fail()
{
    ESRecordNativeError(PlatSocketLastError());
    return keseFailed;
}

void Register(PlatSocket inSocket, TSEvent* inEvent)
{
    if (inEvent != nullptr) {
        PlatSocketSelectEvent(inSocket, inEvent->GetPlatformEvent(), kPlatSocketWaitRead);
    } else {
        PlatSocketSetNonBlocking(inSocket, 1);
    }
}

bool WouldBlock()
{
    return PlatSocketLastError() == kPlatWSAEWOULDBLOCK;
}

// A host name's first address, or a dotted address that has a reverse name; kPlatAddressNone else.
uint32_t Resolve(const UString& inAddress)
{
    uint32_t addresses[64] = {};
    if (PlatSocketResolveIPv4(inAddress.GetText(), addresses, 64) > 0) {
        return addresses[0];
    }
    const uint32_t parsed = PlatSocketParseIPv4(inAddress.GetText());
    char name[256];
    if (parsed != kPlatAddressNone && PlatSocketReverseLookup(parsed, name, sizeof name) != 0) {
        return parsed;
    }
    return kPlatAddressNone;
}

// Opens, makes non-blocking and binds a socket of a kind on a port of an address (network order;
// 0 for every address) (the hole-punch binding may bind a datagram socket for it), reads the port
// back and listens on a stream socket.
ESResult CreateSocket(unsigned long inKind, PlatSocket& outSocket, uint16_t& ioPort,
                      uint32_t inAddress = 0)
{
    outSocket = PlatSocketOpen(inKind == kNEKindStream ? kPlatSocketStream : kPlatSocketDatagram);
    if (outSocket == kPlatInvalidSocket) {
        return Fail();
    }
    bool good = PlatSocketSetNonBlocking(outSocket, 1) != 0;
    const bool bound =
        good && inKind != kNEKindStream && ioPort != 0 && NEHolePunch::HostBind(outSocket);
    if (good && !bound) {
        // A listening port whose earlier connections still wait out their close (a session
        // hosted here a moment ago, or one this machine takes over) can be listened on again;
        // datagram ports stay exclusive, so that no two sessions share one.
        if (inKind == kNEKindStream) {
            PlatSocketSetReuseAddress(outSocket, 1);
        }
        const PlatSockAddrIn local = TCPAddress(inAddress, ioPort);
        good = PlatSocketBind(outSocket, &local) != 0;
    }
    PlatSockAddrIn local = {};
    good = good && PlatSocketGetName(outSocket, &local) != 0;
    if (good && inKind == kNEKindStream) {
        good = PlatSocketListen(outSocket, 0x7FFFFFFF) != 0;
    }
    if (!good) {
        const ESResult result = Fail();
        if (bound) {
            NEHolePunch::ServerClosing(outSocket);
        }
        TCPCloseSocket(outSocket);
        return result;
    }
    ioPort = TCPHostPort(local);
    return keseOK;
}

// Closes every transfer stream of a server; its slots become empty.
void DropXferConnections(TCPServer* ioServer)
{
    for (TCPConnection*& connection : ioServer->mXferConnections) {
        if (connection != nullptr) {
            TCPCloseSocket(connection->mSocket);
            delete connection;
            connection = nullptr;
        }
    }
}

// The hole-punch host thread that works on the datagram socket is stopped before the socket closes.
void FreeServer(TCPServer* ioServer)
{
    TCPCloseSocket(ioServer->mStreamSocket);
    if (ioServer->mDatagramSocket != kPlatInvalidSocket) {
        NEHolePunch::ServerClosing(ioServer->mDatagramSocket);
    }
    TCPCloseSocket(ioServer->mDatagramSocket);
    DropXferConnections(ioServer);
    delete ioServer;
}

// One stream receive: keseOK with the count, keseBadData when the peer closed, keseNoMore when
// nothing waits, keseFailed.
ESResult StreamReceive(PlatSocket inSocket, unsigned long inMaxBytes, unsigned char* outBuffer,
                       unsigned long& outBytes)
{
    outBytes = 0;
    const int32_t size = static_cast<int32_t>(inMaxBytes > 0x7FFFFFFF ? 0x7FFFFFFF : inMaxBytes);
    const int32_t received = PlatSocketRecv(inSocket, outBuffer, size);
    if (received > 0) {
        outBytes = static_cast<unsigned long>(received);
        return keseOK;
    }
    if (received == 0) {
        return keseBadData;
    }
    return WouldBlock() ? keseNoMore : Fail();
}

ESResult StreamSendAll(PlatSocket inSocket, const unsigned char* inData, unsigned long inLength)
{
    unsigned long sent = 0;
    while (sent < inLength) {
        const int32_t once =
            PlatSocketSend(inSocket, inData + sent, static_cast<int32_t>(inLength - sent));
        if (once < 0) {
            return Fail();
        }
        sent += static_cast<unsigned long>(once);
    }
    return keseOK;
}

// --- Life cycle ------------------------------------------------------------------------------

const UString& GetName()
{
    static const UString name("TCP/IP Protocol");
    return name;
}

unsigned long GetType()
{
    return kPIMTypeNetwork;
}

bool IsValid()
{
    return sValid;
}

ESResult NPIMGetStatus(UWideString& /*inText*/, unsigned long /*inValue*/)
{
    if (!TCPScramblerHasKeyTable()) {
        TCPScramblerStart();
    }
    return keseOK;
}

ESResult NPIMActivate()
{
    if (PlatSocketStartup() == 0) {
        return Fail();
    }
    const PlatSocket probe = PlatSocketOpen(kPlatSocketStream);
    if (probe == kPlatInvalidSocket) {
        return keseBadData;
    }
    PlatSocketClose(probe);
    sValid = true;
    delete sConfiguration;
    sConfiguration = new NEProtocolConfiguration(0, kTCPProtocolKind);
    TCPScramblerStart();
    UWideString none;
    return NPIMGetStatus(none, 0);
}

ESResult NPIMDeactivate()
{
    TCPStopSearch();
    if (PlatSocketCleanup() == 0) {
        return Fail();
    }
    TCPScramblerStop();
    delete sConfiguration;
    sConfiguration = nullptr;
    sValid = false;
    return keseOK;
}

// --- Publishing and accepting ----------------------------------------------------------------

// A game of this machine alone (kNEPublishLocal) is not looked for on the network first and binds
// its sockets to the loopback address on ports the system picks: whatever holds the game's port
// (another game hosted here), it can be published, and no other machine reaches it. It admits no
// client and opens no transfer listener.
ESResult NPIMPublish(const UString& inService, const UWideString& inGameName, unsigned long inKinds,
                     TSEvent* inDataEvent, TSEvent* inXferDataEvent, TSEvent* inXferAcceptEvent,
                     NEServer* outServer, bool inPrivate, bool inAnswerSearches,
                     unsigned long /*inAdapter*/)
{
    const bool local = (inKinds & kNEPublishLocal) != 0;
    if (!local && !inPrivate && TCPQueryGames(inService) == keseOK &&
        TCPDetectedGameNamed(inGameName)) {
        return keseFailed;
    }
    const TCPProtocolPorts ports = TCPProtocolGetPorts();
    const uint16_t gamePort = local ? 0 : ports.mGamePort;
    const uint32_t address = local ? PlatSocketParseIPv4("127.0.0.1") : 0;
    TCPServer* const server = new TCPServer();
    server->mKinds = inKinds;
    server->mLocal = local;
    server->mPrivate = inPrivate || local;
    server->mAnswerSearches = inAnswerSearches && !local;
    const auto fail = [&](ESResult result) {
        FreeServer(server);
        return result;
    };
    if ((inKinds & kNEPublishStream) != 0) {
        server->mPort = gamePort;
        const ESResult made =
            CreateSocket(kNEKindStream, server->mStreamSocket, server->mPort, address);
        if (made != keseOK) {
            return fail(made);
        }
        Register(server->mStreamSocket, inDataEvent);
        server->mAllowNewConnections = false;
    }
    if ((inKinds & kNEPublishDatagrams) != 0) {
        server->mPort = gamePort;
        const ESResult made =
            CreateSocket(kNEKindDatagram, server->mDatagramSocket, server->mPort, address);
        if (made != keseOK) {
            return fail(made);
        }
        Register(server->mDatagramSocket, inDataEvent);
        server->mAllowNewConnections = !local;
    }
    server->mService = inService;
    server->mGameName = inGameName;
    if (local) {
        outServer->mRecord = server;
        return keseOK;
    }
    TSCriticalSectionLock lock(XferLock());
    TCPCloseSocket(sXferListener);
    uint16_t xferPort = ports.mXferPort;
    const ESResult listening = CreateSocket(kNEKindStream, sXferListener, xferPort);
    if (listening != keseOK) {
        return fail(listening);
    }
    // A socket holds one registration: the accept event is the one that stays.
    Register(sXferListener, inXferDataEvent);
    Register(sXferListener, inXferAcceptEvent);
    server->mOwnsXferListener = true;
    outServer->mRecord = server;
    return keseOK;
}

ESResult NPIMAllowNewConnections(const NEServer* inServer, bool inAllow)
{
    TCPServer* const server = ServerOf(inServer);
    if (server == nullptr) {
        return keseBadData;
    }
    TSCriticalSectionLock lock(server->mClientsLock);
    server->mAllowNewConnections = inAllow && !server->mLocal;
    return keseOK;
}

ESResult NPIMAccept(const NEServer* inServer, NEConnection* outConnection)
{
    TCPServer* const server = ServerOf(inServer);
    if (server == nullptr || server->mStreamSocket == kPlatInvalidSocket) {
        return keseBadData;
    }
    const PlatSocket accepted = PlatSocketAccept(server->mStreamSocket, nullptr);
    if (accepted == kPlatInvalidSocket) {
        return WouldBlock() ? keseNoMore : Fail();
    }
    TCPConnection* const connection = new TCPConnection();
    connection->mSocket = accepted;
    connection->mSocketKind = kNEKindStream;
    outConnection->mRecord = connection;
    return keseOK;
}

// A transfer stream belongs to the client whose game datagrams come from the same address and the
// same port number (joiners bind their transfer stream to their game port). A joiner that does not
// is matched by its address alone, but only when that address is one client's: two clients behind
// one address are never given each other's files.
ESResult NPIMAcceptForXfer(const NEServer* inServer, NEConnection* outConnection)
{
    TCPServer* const server = ServerOf(inServer);
    if (server == nullptr) {
        return keseBadData;
    }
    TSCriticalSectionLock xferLock(XferLock());
    if (sXferListener == kPlatInvalidSocket) {
        return keseBadData;
    }
    PlatSockAddrIn peer = {};
    const PlatSocket accepted = PlatSocketAccept(sXferListener, &peer);
    if (accepted == kPlatInvalidSocket) {
        return WouldBlock() ? keseNoMore : Fail();
    }
    TSCriticalSectionLock clientsLock(server->mClientsLock);
    long exact = -1;
    long byAddress = -1;
    unsigned long sameAddress = 0;
    const std::vector<PlatSockAddrIn>& clients = server->mClients.Addresses();
    for (unsigned long index = 0; index < clients.size(); ++index) {
        const PlatSockAddrIn& client = clients[index];
        if (client.mFamily != peer.mFamily || client.mAddress != peer.mAddress ||
            client.mPort == 0) {
            continue;
        }
        ++sameAddress;
        if (byAddress < 0) {
            byAddress = static_cast<long>(index);
        }
        if (client.mPort == peer.mPort && exact < 0) {
            exact = static_cast<long>(index);
        }
    }
    const long index = exact >= 0 ? exact : (sameAddress == 1 ? byAddress : -1);
    if (index < 0) {
        PlatSocket refused = accepted;
        TCPCloseSocket(refused);
        return kneseRefused;
    }
    TCPConnection* const connection = new TCPConnection();
    connection->mSocket = accepted;
    connection->mPeerAddress = peer;
    connection->mSocketKind = kNEKindStream;
    TCPConnection*& slot = server->mXferConnections[static_cast<unsigned long>(index)];
    if (slot != nullptr) {
        TCPCloseSocket(slot->mSocket);
        delete slot;
    }
    slot = connection;
    // The server's slot owns the stream (it goes with the slot or the server); the handle only
    // tells the caller that a client's stream was taken.
    outConnection->mRecord = nullptr;
    return keseOK;
}

ESResult NPIMGetClientAddress(const NEServer* inServer, unsigned long inIndex,
                              UWideString& outAddress)
{
    outAddress = "";
    TCPServer* const server = ServerOf(inServer);
    if (server == nullptr) {
        return keseNotFound;
    }
    TSCriticalSectionLock lock(server->mClientsLock);
    if (inIndex >= server->mClients.Size()) {
        return keseNotFound;
    }
    char text[16];
    PlatSocketFormatIPv4(server->mClients.Addresses()[inIndex].mAddress, text);
    outAddress = text;
    return keseOK;
}

ESResult NPIMResetClientConnection(const NEServer* inServer, unsigned long inIndex)
{
    TCPServer* const server = ServerOf(inServer);
    if (server == nullptr) {
        return keseBadData;
    }
    TSCriticalSectionLock lock(server->mClientsLock);
    server->mClients.Reset(inIndex);
    return keseOK;
}

ESResult NPIMResetXfer(NEServer* inServer)
{
    TCPServer* const server = ServerOf(inServer);
    if (server == nullptr) {
        return keseBadData;
    }
    TSCriticalSectionLock xferLock(XferLock());
    TSCriticalSectionLock clientsLock(server->mClientsLock);
    DropXferConnections(server);
    return keseOK;
}

ESResult NPIMCloseServer(NEServer* inServer)
{
    TCPServer* const server = ServerOf(inServer);
    if (server == nullptr) {
        return keseBadData;
    }
    {
        TSCriticalSectionLock lock(XferLock());
        if (server->mOwnsXferListener) {
            TCPCloseSocket(sXferListener);
        }
        DropXferConnections(server);
    }
    FreeServer(server);
    inServer->mRecord = nullptr;
    return keseOK;
}

// --- Connecting ------------------------------------------------------------------------------

namespace {

// Ports a joiner's game socket tries before it keeps one whose stream twin is taken.
constexpr int kTwinAttempts = 8;

// A stream socket bound to the port number of `inGameSocket` on every address; invalid when that
// port is taken for streams.
PlatSocket BindTwin(const PlatSocket inGameSocket)
{
    PlatSockAddrIn local = {};
    if (PlatSocketGetName(inGameSocket, &local) == 0) {
        return kPlatInvalidSocket;
    }
    PlatSocket twin = PlatSocketOpen(kPlatSocketStream);
    if (twin == kPlatInvalidSocket) {
        return kPlatInvalidSocket;
    }
    local.mAddress = 0;
    if (PlatSocketBind(twin, &local) == 0) {
        TCPCloseSocket(twin);
    }
    return twin;
}

// Binds a joiner's game socket to a port number that is free for a stream as well, and binds that
// stream at once (`outTwin`), so that the transfer stream later comes from the game port and the
// host can tell it from other clients' behind the same address. The system picks the game port;
// one whose twin another program holds is given back for another, and after a few such ports the
// last is kept without a twin. False, with the system's error, when the game socket cannot bind.
bool BindGameSocket(PlatSocket& ioSocket, PlatSocket& outTwin)
{
    const PlatSockAddrIn any = TCPAddress(0, 0);
    for (int attempt = 1;; ++attempt) {
        if (PlatSocketBind(ioSocket, &any) == 0) {
            return false;
        }
        outTwin = BindTwin(ioSocket);
        if (outTwin != kPlatInvalidSocket || attempt == kTwinAttempts) {
            return true;
        }
        const PlatSocket fresh = PlatSocketOpen(kPlatSocketDatagram);
        if (fresh == kPlatInvalidSocket) {
            return true;
        }
        TCPCloseSocket(ioSocket);
        ioSocket = fresh;
    }
}

} // namespace

ESResult NPIMConnect(const UString& inAddress, const UString& inService,
                     const UWideString& inGameName, unsigned long inKind, TSEvent* inDataEvent,
                     NEConnection* outConnection, unsigned long /*inAdapter*/)
{
    if (inKind == 0) {
        return keseBadData;
    }
    const TCPProtocolPorts ports = TCPProtocolGetPorts();
    PlatSocket socket = kPlatInvalidSocket;
    PlatSockAddrIn peer = {};
    bool holePunchBound = false;
    {
        TSCriticalSectionLock lock(TCPDetectedGamesLock());
        socket = PlatSocketOpen(inKind == kNEKindStream ? kPlatSocketStream : kPlatSocketDatagram);
        if (socket == kPlatInvalidSocket) {
            return Fail();
        }
        if (NPIMGetDetectedGameCount() == 0) {
            const uint32_t address = Resolve(inAddress);
            if (address == kPlatAddressNone) {
                TCPCloseSocket(socket);
                return keseBadData;
            }
            uint16_t port = ports.mGamePort;
            if (inKind != kNEKindStream) {
                NEHolePunch::JoinPort(socket, port, holePunchBound);
            }
            peer = TCPAddress(address, port);
        } else if (!TCPFindDetectedGame(inAddress, inService, inGameName, peer)) {
            TCPCloseSocket(socket);
            return keseNotFound;
        } else {
            peer.mPort = TCPAddress(0, ports.mGamePort).mPort;
        }
    }
    if (inKind == kNEKindStream && PlatSocketConnect(socket, &peer) == 0) {
        const ESResult result = Fail();
        TCPCloseSocket(socket);
        return result;
    }
    TSCriticalSectionLock lock(TCPSocketLock());
    PlatSocket twin = kPlatInvalidSocket;
    if (inKind != kNEKindStream && !holePunchBound) {
        if (!BindGameSocket(socket, twin)) {
            const ESResult result = Fail();
            TCPCloseSocket(socket);
            return result;
        }
    } else if (inKind != kNEKindStream) {
        twin = BindTwin(socket);
    }
    Register(socket, inDataEvent);
    TCPConnection* const connection = new TCPConnection();
    connection->mSocket = socket;
    connection->mXferTwin = twin;
    connection->mPeerAddress = peer;
    connection->mSocketKind = inKind == kNEKindStream ? kNEKindStream : kNEKindDatagram;
    outConnection->mRecord = connection;
    return keseOK;
}

// The transfer stream comes from the port number of the game socket, so that the host can tell
// which of the clients behind one address it belongs to: it is the twin the game connection bound
// when it was made, or, for a second stream, one bound now; where that port is taken it goes
// unbound.
ESResult NPIMConnectForXfer(const NEConnection* inGameConnection, unsigned long inKind,
                            TSEvent* inDataEvent, NEConnection* outConnection)
{
    const TCPConnection* const game = ConnectionOf(inGameConnection);
    if (inKind != kNEKindStream || game == nullptr) {
        return kneseRefused;
    }
    PlatSocket socket = game->mXferTwin;
    game->mXferTwin = kPlatInvalidSocket;
    if (socket == kPlatInvalidSocket) {
        socket = BindTwin(game->mSocket);
    }
    if (socket == kPlatInvalidSocket) {
        socket = PlatSocketOpen(kPlatSocketStream);
        if (socket == kPlatInvalidSocket) {
            return Fail();
        }
    }
    PlatSockAddrIn host = game->mPeerAddress;
    host.mPort = TCPAddress(0, TCPProtocolGetPorts().mXferPort).mPort;
    if (PlatSocketConnect(socket, &host) == 0) {
        const ESResult result = Fail();
        TCPCloseSocket(socket);
        return result;
    }
    Register(socket, inDataEvent);
    TCPConnection* const connection = new TCPConnection();
    connection->mSocket = socket;
    connection->mPeerAddress = host;
    connection->mSocketKind = kNEKindStream;
    {
        TSCriticalSectionLock lock(XferLock());
        sXferSocket = socket;
    }
    outConnection->mRecord = connection;
    return keseOK;
}

ESResult NPIMCloseConnection(NEConnection* inConnection)
{
    TCPConnection* const connection = ConnectionOf(inConnection);
    if (connection == nullptr) {
        return keseOK;
    }
    {
        TSCriticalSectionLock lock(XferLock());
        if (connection->mSocket == sXferSocket) {
            sXferSocket = kPlatInvalidSocket;
        }
    }
    TCPCloseSocket(connection->mXferTwin);
    if (PlatSocketClose(connection->mSocket) == 0) {
        return Fail();
    }
    delete connection;
    inConnection->mRecord = nullptr;
    return keseOK;
}

bool NPIMIsAlive(const NEConnection* inConnection)
{
    const TCPConnection* const connection = ConnectionOf(inConnection);
    if (connection == nullptr) {
        return false;
    }
    if (connection->mSocketKind != kNEKindStream) {
        return true;
    }
    unsigned char byte = 0;
    const int32_t peeked = PlatSocketPeek(connection->mSocket, &byte, 1);
    return peeked > 0 || (peeked < 0 && WouldBlock());
}

// --- Sending and receiving -------------------------------------------------------------------

ESResult NPIMSend(NEConnection* inConnection, const unsigned char* inData, unsigned long inLength)
{
    TCPConnection* const connection = ConnectionOf(inConnection);
    if (connection == nullptr) {
        return keseBadData;
    }
    if (connection->mSocketKind == kNEKindStream) {
        return StreamSendAll(connection->mSocket, inData, inLength);
    }
    return TCPSendScrambled(connection->mSocket, inData, inLength, connection->mPeerAddress);
}

ESResult NPIMSendTo(NEServer* inServer, unsigned long inIndex, const unsigned char* inData,
                    unsigned long inLength)
{
    TCPServer* const server = ServerOf(inServer);
    if (server == nullptr || server->mDatagramSocket == kPlatInvalidSocket) {
        return keseBadData;
    }
    PlatSockAddrIn target = {};
    {
        TSCriticalSectionLock lock(server->mClientsLock);
        if (inIndex >= server->mClients.Size()) {
            return keseOutOfRange;
        }
        target = server->mClients.Addresses()[inIndex];
    }
    return TCPSendScrambled(server->mDatagramSocket, inData, inLength, target);
}

// Datagrams of a connection: search traffic and datagrams of anyone but the host are passed over.
ESResult NPIMReceive(NEConnection* inConnection, unsigned long inMaxBytes, unsigned char* outBuffer,
                     unsigned long& outBytes)
{
    outBytes = 0;
    TCPConnection* const connection = ConnectionOf(inConnection);
    if (connection == nullptr) {
        return keseNoMore;
    }
    if (connection->mSocketKind == kNEKindStream) {
        return StreamReceive(connection->mSocket, inMaxBytes, outBuffer, outBytes);
    }
    const int32_t size = static_cast<int32_t>(inMaxBytes > 0x7FFFFFFF ? 0x7FFFFFFF : inMaxBytes);
    for (;;) {
        PlatSockAddrIn sender = {};
        const int32_t received = PlatSocketRecvFrom(connection->mSocket, outBuffer, size, &sender);
        if (received < 0) {
            return WouldBlock() ? keseNoMore : Fail();
        }
        // An empty datagram closes nothing: anyone can send one.
        if (received == 0) {
            continue;
        }
        const unsigned long length = static_cast<unsigned long>(received);
        TCPUnscrambleDatagram(outBuffer, length);
        if (TCPIsSearchDatagram(outBuffer, length) ||
            !SameEndpoint(sender, connection->mPeerAddress)) {
            continue;
        }
        outBytes = length;
        return keseOK;
    }
}

// The host's receive: a search query is answered (when the game takes players and answers
// searches) and counts as nothing; a client's datagram gives its index; a stranger's is taken
// only as a connection or reconnection request while new clients are admitted and the client
// table has room. Everything refused answers keseNoMore with a count of 0.
ESResult NPIMReceiveFrom(NEServer* inServer, unsigned long inMaxBytes, unsigned char* outBuffer,
                         unsigned long& outBytes, unsigned long& outClientIndex)
{
    outBytes = 0;
    TCPServer* const server = ServerOf(inServer);
    if (server == nullptr || server->mDatagramSocket == kPlatInvalidSocket) {
        return keseBadData;
    }
    const int32_t size = static_cast<int32_t>(inMaxBytes > 0x7FFFFFFF ? 0x7FFFFFFF : inMaxBytes);
    PlatSockAddrIn sender = {};
    const int32_t received = PlatSocketRecvFrom(server->mDatagramSocket, outBuffer, size, &sender);
    if (received < 0) {
        return WouldBlock() ? keseNoMore : Fail();
    }
    // An empty datagram, from anyone, is nothing to take.
    if (received == 0) {
        return keseNoMore;
    }
    const unsigned long length = static_cast<unsigned long>(received);
    NEHolePunch::Arrived(sender.mAddress);
    TCPUnscrambleDatagram(outBuffer, length);
    TSCriticalSectionLock lock(server->mClientsLock);
    if (length == kTCPSearchQuerySize && outBuffer[1] == kTCPSearchQuery) {
        const UString service = TCPReadField(outBuffer + 2, kTCPSearchServiceField);
        if (service == server->mService && server->mAllowNewConnections && !server->mPrivate &&
            server->mAnswerSearches) {
            TCPAnswerSearch(sender.mAddress, server->mService, server->mGameName);
        }
        return keseNoMore;
    }
    const bool request =
        length >= kNEMessageHeaderSize && (outBuffer[1] == kNEMClientConnectionRequest ||
                                           outBuffer[1] == kNEMClientReconnectionRequest);
    const long known = server->mClients.Find(sender);
    if (known >= 0) {
        server->mClients.Heard(static_cast<unsigned long>(known), request);
        outClientIndex = static_cast<unsigned long>(known);
        outBytes = length;
        return keseOK;
    }
    if (!request || !server->mAllowNewConnections || sender.mPort == 0) {
        return keseNoMore;
    }
    // Senders that asked to connect and were never heard again within the connection time-out
    // give their indexes back; a full table takes no one until then.
    std::vector<unsigned long> reclaimed;
    const long index =
        server->mClients.Admit(sender, TMGetTime(), gNETiming.mConnectFirstWait, reclaimed);
    for (const unsigned long free : reclaimed) {
        TCPConnection*& slot = server->mXferConnections[free];
        if (slot != nullptr) {
            TCPCloseSocket(slot->mSocket);
            delete slot;
            slot = nullptr;
        }
    }
    if (index < 0) {
        return keseNoMore;
    }
    if (server->mXferConnections.size() < server->mClients.Size()) {
        server->mXferConnections.resize(server->mClients.Size(), nullptr);
    }
    outClientIndex = static_cast<unsigned long>(index);
    outBytes = length;
    return keseOK;
}

// One datagram to any address, outside every connection and unscrambled, to the first address the
// name resolves to.
ESResult NPIMSendSingle(const UString& inAddress, unsigned short inPort,
                        const unsigned char* inData, unsigned long inLength)
{
    const uint32_t address = Resolve(inAddress);
    if (address == kPlatAddressNone) {
        return keseBadData;
    }
    PlatSocket socket = PlatSocketOpen(kPlatSocketDatagram);
    if (socket == kPlatInvalidSocket) {
        return Fail();
    }
    const PlatSockAddrIn any = TCPAddress(0, 0);
    const PlatSockAddrIn target = TCPAddress(address, inPort);
    ESResult result = keseOK;
    if (PlatSocketBind(socket, &any) == 0) {
        result = Fail();
    } else {
        const int32_t sent =
            PlatSocketSendTo(socket, inData, static_cast<int32_t>(inLength), &target);
        result = sent < 0 ? Fail()
                          : (static_cast<unsigned long>(sent) == inLength ? keseOK : keseBadData);
    }
    TCPCloseSocket(socket);
    return result;
}

// Sends every byte on the client's transfer stream. A full stream is waited for outside the
// transfer lock, up to the send limit, so that one stalled client never holds up the others; the
// limit passed, the send fails.
ESResult NPIMXferSendTo(NEServer* inServer, unsigned long inIndex, const unsigned char* inData,
                        unsigned long inLength)
{
    TCPServer* const server = ServerOf(inServer);
    if (server == nullptr) {
        return keseBadData;
    }
    const uint32_t start = TMGetTime();
    const uint32_t limit = sXferSendLimit.load();
    unsigned long sent = 0;
    for (;;) {
        PlatSocket socket = kPlatInvalidSocket;
        {
            TSCriticalSectionLock xferLock(XferLock());
            TSCriticalSectionLock clientsLock(server->mClientsLock);
            if (inIndex >= server->mXferConnections.size() ||
                server->mXferConnections[inIndex] == nullptr) {
                return sent == 0 ? keseOutOfRange : keseFailed;
            }
            socket = server->mXferConnections[inIndex]->mSocket;
            while (sent < inLength) {
                const int32_t once =
                    PlatSocketSend(socket, inData + sent, static_cast<int32_t>(inLength - sent));
                if (once < 0) {
                    if (!WouldBlock()) {
                        return Fail();
                    }
                    break;
                }
                sent += static_cast<unsigned long>(once);
            }
            if (sent == inLength) {
                return keseOK;
            }
        }
        const uint32_t spent = TMGetTime() - start;
        if (spent >= limit) {
            ESRecordNativeError(kPlatWSAETIMEDOUT);
            return keseFailed;
        }
        // The socket may be closed meanwhile; the wait then ends at once and the slot is looked
        // up again.
        PlatSocketWait(socket, kPlatSocketWaitWrite, limit - spent);
    }
}

ESResult NPIMXferReceive(unsigned long inMaxBytes, unsigned char* outBuffer,
                         unsigned long& outBytes)
{
    outBytes = 0;
    PlatSocket socket = kPlatInvalidSocket;
    {
        TSCriticalSectionLock lock(XferLock());
        socket = sXferSocket;
    }
    if (socket == kPlatInvalidSocket) {
        return keseNoMore;
    }
    return StreamReceive(socket, inMaxBytes, outBuffer, outBytes);
}

// --- Information -----------------------------------------------------------------------------

// This machine's address: the local end of a datagram socket pointed (nothing is sent) at an
// outside address, else the host name's first address.
const UString& NPIMGetLocalAddress(unsigned long /*inAdapter*/)
{
    uint32_t found = 0;
    const auto probe = [&](bool allowLoopback) {
        PlatSocket socket = PlatSocketOpen(kPlatSocketDatagram);
        if (socket == kPlatInvalidSocket) {
            return;
        }
        const PlatSockAddrIn outside = TCPAddress(PlatSocketParseIPv4("192.0.2.1"), 7);
        PlatSockAddrIn local = {};
        if (PlatSocketConnect(socket, &outside) != 0 && PlatSocketGetName(socket, &local) != 0 &&
            (allowLoopback || (local.mAddress & 0xFF) != 127)) {
            found = local.mAddress;
        }
        TCPCloseSocket(socket);
    };
    probe(false);
    if (found == 0) {
        char name[256];
        uint32_t addresses[64] = {};
        if (PlatSocketGetHostName(name, sizeof name) != 0 &&
            PlatSocketResolveIPv4(name, addresses, 64) > 0) {
            found = addresses[0];
        }
    }
    if (found == 0) {
        probe(true);
    }
    char text[16];
    PlatSocketFormatIPv4(found, text);
    sAddress = text;
    return sAddress;
}

unsigned long NPIMEnumerateNetworkAdapters(std::vector<UWideString>& outNames)
{
    outNames.clear();
    PlatNetAdapter adapters[10];
    const int32_t count = PlatSocketGetAdapters(adapters, 10);
    for (int32_t i = 0; i < count; ++i) {
        outNames.push_back(UWideString(adapters[i].mName));
    }
    return static_cast<unsigned long>(outNames.size());
}

ESResult NPIMGetConfiguration(NEProtocolConfiguration*& outConfiguration)
{
    outConfiguration = new NEProtocolConfiguration(
        sConfiguration != nullptr ? *sConfiguration : NEProtocolConfiguration(0, 1));
    return keseOK;
}

ESResult NPIMSetConfiguration(const NEProtocolConfiguration& inConfiguration)
{
    const unsigned long type = sConfiguration != nullptr ? sConfiguration->GetProtocolType() : 1;
    const unsigned long count = sConfiguration != nullptr ? sConfiguration->GetParameterCount() : 0;
    return inConfiguration.GetProtocolType() == type && inConfiguration.GetParameterCount() == count
               ? keseOK
               : keseBadData;
}

unsigned long NPIMGetProtocolType()
{
    return kTCPProtocolKind;
}

const PIMEntry sEntries[] = {
    PIM_ENTRY("PIMGetName", GetName),
    PIM_ENTRY("PIMGetType", GetType),
    PIM_ENTRY("PIMIsValid", IsValid),
    PIM_ENTRY("NPIMAccept", NPIMAccept),
    PIM_ENTRY("NPIMAcceptForXfer", NPIMAcceptForXfer),
    PIM_ENTRY("NPIMActivate", NPIMActivate),
    PIM_ENTRY("NPIMAllowNewConnections", NPIMAllowNewConnections),
    PIM_ENTRY("NPIMCloseConnection", NPIMCloseConnection),
    PIM_ENTRY("NPIMCloseServer", NPIMCloseServer),
    PIM_ENTRY("NPIMConnect", NPIMConnect),
    PIM_ENTRY("NPIMConnectForXfer", NPIMConnectForXfer),
    PIM_ENTRY("NPIMDeactivate", NPIMDeactivate),
    PIM_ENTRY("NPIMEnumerateNetworkAdapters", NPIMEnumerateNetworkAdapters),
    PIM_ENTRY("NPIMGetClientAddress", NPIMGetClientAddress),
    PIM_ENTRY("NPIMGetConfiguration", NPIMGetConfiguration),
    PIM_ENTRY("NPIMGetDetectedGame", NPIMGetDetectedGame),
    PIM_ENTRY("NPIMGetDetectedGameCount", NPIMGetDetectedGameCount),
    PIM_ENTRY("NPIMGetLocalAddress", NPIMGetLocalAddress),
    PIM_ENTRY("NPIMGetProtocolType", NPIMGetProtocolType),
    PIM_ENTRY("NPIMGetStatus", NPIMGetStatus),
    PIM_ENTRY("NPIMIsAlive", NPIMIsAlive),
    PIM_ENTRY("NPIMPublish", NPIMPublish),
    PIM_ENTRY("NPIMReceive", NPIMReceive),
    PIM_ENTRY("NPIMReceiveFrom", NPIMReceiveFrom),
    PIM_ENTRY("NPIMResetClientConnection", NPIMResetClientConnection),
    PIM_ENTRY("NPIMResetXfer", NPIMResetXfer),
    PIM_ENTRY("NPIMSearchForGame", NPIMSearchForGame),
    PIM_ENTRY("NPIMSend", NPIMSend),
    PIM_ENTRY("NPIMSendSingle", NPIMSendSingle),
    PIM_ENTRY("NPIMSendTo", NPIMSendTo),
    PIM_ENTRY("NPIMSetConfiguration", NPIMSetConfiguration),
    PIM_ENTRY("NPIMXferReceive", NPIMXferReceive),
    PIM_ENTRY("NPIMXferSendTo", NPIMXferSendTo),
    {nullptr, nullptr},
};

} // namespace

const PIMPlugin gPIMPluginTCPProtocol = {"TCP Protocol.dll", sEntries};

void TCPCloseSocket(PlatSocket& ioSocket)
{
    if (ioSocket != kPlatInvalidSocket) {
        PlatSocketClose(ioSocket);
        ioSocket = kPlatInvalidSocket;
    }
}

void TCPProtocolSetPorts(const TCPProtocolPorts& inPorts)
{
    std::lock_guard<std::mutex> lock(sPortsLock);
    sPorts = inPorts;
}

TCPProtocolPorts TCPProtocolGetPorts()
{
    std::lock_guard<std::mutex> lock(sPortsLock);
    return sPorts;
}

uint16_t TCPProtocolGetConnectionPort(const NEConnection* inConnection)
{
    const TCPConnection* const connection = ConnectionOf(inConnection);
    PlatSockAddrIn local = {};
    if (connection == nullptr || PlatSocketGetName(connection->mSocket, &local) == 0) {
        return 0;
    }
    return TCPHostPort(local);
}

uint16_t TCPProtocolGetServerPort(const NEServer* inServer)
{
    const TCPServer* const server = ServerOf(inServer);
    return server != nullptr ? server->mPort : 0;
}

uint32_t TCPProtocolGetServerAddress(const NEServer* inServer)
{
    const TCPServer* const server = ServerOf(inServer);
    PlatSockAddrIn local = {};
    if (server == nullptr || server->mDatagramSocket == kPlatInvalidSocket ||
        PlatSocketGetName(server->mDatagramSocket, &local) == 0) {
        return 0;
    }
    return local.mAddress;
}

unsigned long TCPProtocolGetClientTableSize(const NEServer* inServer)
{
    TCPServer* const server = ServerOf(inServer);
    if (server == nullptr) {
        return 0;
    }
    TSCriticalSectionLock lock(server->mClientsLock);
    return server->mClients.Size();
}

uint16_t TCPProtocolGetXferListenerPort()
{
    TSCriticalSectionLock lock(XferLock());
    PlatSockAddrIn local = {};
    if (sXferListener == kPlatInvalidSocket || PlatSocketGetName(sXferListener, &local) == 0) {
        return 0;
    }
    return TCPHostPort(local);
}

void TCPProtocolSetXferSendLimit(uint32_t inMilliseconds)
{
    sXferSendLimit = inMilliseconds;
}
