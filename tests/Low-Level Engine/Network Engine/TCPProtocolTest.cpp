#include "TCPProtocol.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "NEEngineMessages.h"
#include "NETestNetwork.h"
#include "NETiming.h"
#include "TCPClientTable.h"
#include "TCPProtocolInternal.h"
#include "TMTestClock.h"

namespace {

// A published game on loopback and its events.
class TCPProtocolTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mProtocol = NETestProtocol();
        ASSERT_EQ(
            NETestPublish(mProtocol, mServer, mHostData.Get(), mXferData.Get(), mXferAccept.Get()),
            keseOK);
    }
    void TearDown() override
    {
        for (NEConnection* const connection : mConnections) {
            EXPECT_EQ(mProtocol->Close(connection), keseOK);
        }
        if (mServer != nullptr) {
            EXPECT_EQ(mProtocol->Close(mServer), keseOK);
        }
    }

    NEConnection* Connect(TSEvent* inEvent)
    {
        NEConnection* connection = nullptr;
        EXPECT_EQ(mProtocol->Connect("127.0.0.1", "VHService", "Game", kNEKindDatagram, inEvent,
                                     connection, 0),
                  keseOK);
        mConnections.push_back(connection);
        return connection;
    }

    // The client sends a connection request; the host's receive names the client's index.
    unsigned long Join(NEConnection* inConnection)
    {
        NEMessageReference request(new NEMClientConnectionRequest("Ann", "1.0", 5, false));
        const std::vector<unsigned char> bytes = NETestBytes(*request.Get());
        EXPECT_EQ(
            mProtocol->Send(inConnection, bytes.data(), static_cast<unsigned long>(bytes.size())),
            keseOK);
        std::vector<unsigned char> received;
        unsigned long index = 99;
        EXPECT_EQ(NETestReceiveFrom(mProtocol, mServer, mHostData.Get(), received, index), keseOK);
        EXPECT_TRUE(NETestSameAfterKey(received, bytes));
        return index;
    }

    // A raw datagram socket on loopback, bound to any port.
    PlatSocket Stranger()
    {
        const PlatSocket socket = PlatSocketOpen(kPlatSocketDatagram);
        PlatSockAddrIn any = {};
        any.mFamily = kPlatAddressFamilyIPv4;
        EXPECT_NE(PlatSocketBind(socket, &any), 0);
        return socket;
    }
    // To the game socket of mServer, or of another server published on loopback.
    void SendRaw(PlatSocket inSocket, const std::vector<unsigned char>& inBytes,
                 const NEServer* inServer = nullptr)
    {
        PlatSockAddrIn host = {};
        host.mFamily = kPlatAddressFamilyIPv4;
        const uint16_t port = TCPProtocolGetServerPort(inServer != nullptr ? inServer : mServer);
        host.mPort = static_cast<uint16_t>((port >> 8) | (port << 8));
        host.mAddress = PlatSocketParseIPv4("127.0.0.1");
        EXPECT_EQ(
            PlatSocketSendTo(inSocket, inBytes.data(), static_cast<int32_t>(inBytes.size()), &host),
            static_cast<int32_t>(inBytes.size()));
    }
    // Waits for a datagram to reach the host, then receives it once. The wait only bounds the
    // time: the poll thread's signal for a datagram may come before the caller's clear, and the
    // receive's answer is what the test checks.
    ESResult ReceiveOnce(unsigned long& outBytes, unsigned long& outIndex)
    {
        mHostData.Get()->Wait(kNETestWaitMs);
        unsigned char buffer[512];
        return mProtocol->ReceiveFrom(mServer, sizeof buffer, buffer, outBytes, outIndex);
    }

    NEProtocol* mProtocol = nullptr;
    NETestEvent mHostData;
    NETestEvent mXferData;
    NETestEvent mXferAccept;
    NEServer* mServer = nullptr;
    std::vector<NEConnection*> mConnections;
    // The events of a test's own connections. They are members so that they outlive the
    // connections, which TearDown closes: the platform's poll thread may set a connection's event
    // until the connection is closed.
    NETestEvent mEvents[4];
};

} // namespace

TEST_F(TCPProtocolTest, DatagramsTravelBothWaysScrambledAndAreDecodedIntact)
{
    NETestEvent& clientData = mEvents[0];
    NEConnection* const client = Connect(clientData.Get());
    EXPECT_EQ(Join(client), 0u);
    UWideString address;
    EXPECT_EQ(mProtocol->mNPIMGetClientAddress(mServer, 0, address), keseOK);
    EXPECT_STREQ(address.GetText(), "127.0.0.1");
    EXPECT_EQ(mProtocol->mNPIMGetClientAddress(mServer, 1, address), keseNotFound);
    EXPECT_STREQ(address.GetText(), "");

    NEMessageReference tick(new NEMCommunicationsTick());
    static_cast<NEMCommunicationsTick*>(tick.Get())->mCommunicationsTick = 77;
    const std::vector<unsigned char> bytes = NETestBytes(*tick.Get());
    EXPECT_EQ(mProtocol->SendTo(mServer, 0, bytes.data(), static_cast<unsigned long>(bytes.size())),
              keseOK);
    std::vector<unsigned char> received;
    ASSERT_EQ(NETestReceive(mProtocol, client, clientData.Get(), received), keseOK);
    ASSERT_TRUE(NETestSameAfterKey(received, bytes));
    EXPECT_GE(received[0], 1);
    EXPECT_LE(received[0], 254);
    NEMessageReference decoded(NEMessage::ConvertMemoryToMessage(
        received.data(), static_cast<unsigned long>(received.size())));
    ASSERT_TRUE(decoded);
    EXPECT_EQ(static_cast<NEMCommunicationsTick*>(decoded.Get())->mCommunicationsTick, 77u);
    EXPECT_EQ(mProtocol->SendTo(mServer, 1, bytes.data(), 4), keseOutOfRange);
}

TEST_F(TCPProtocolTest, AStrangerIsAdmittedOnlyWithAConnectionRequestWhileThatIsAllowed)
{
    const PlatSocket stranger = Stranger();
    unsigned long bytes = 99;
    unsigned long index = 99;
    mHostData.Get()->Clear();
    SendRaw(stranger, {0, kNEMClientRequestPause, 255, 255});
    EXPECT_EQ(ReceiveOnce(bytes, index), keseNoMore);
    EXPECT_EQ(bytes, 0u);
    // An empty datagram is not a closed connection.
    mHostData.Get()->Clear();
    SendRaw(stranger, {});
    EXPECT_EQ(ReceiveOnce(bytes, index), keseNoMore);

    // Refused while new clients are not admitted: nothing, and no index that could pass for
    // client 0's.
    EXPECT_EQ(mProtocol->AllowNewConnections(mServer, false), keseOK);
    mHostData.Get()->Clear();
    SendRaw(stranger, NETestBytes(NEMClientConnectionRequest("Bo", "1.0", 5, false)));
    index = 99;
    EXPECT_EQ(ReceiveOnce(bytes, index), keseNoMore);
    EXPECT_EQ(bytes, 0u);
    EXPECT_EQ(index, 99u);
    UWideString address;
    EXPECT_EQ(mProtocol->mNPIMGetClientAddress(mServer, 0, address), keseNotFound);

    EXPECT_EQ(mProtocol->AllowNewConnections(mServer, true), keseOK);
    mHostData.Get()->Clear();
    SendRaw(stranger, NETestBytes(NEMClientReconnectionRequest()));
    EXPECT_EQ(ReceiveOnce(bytes, index), keseOK);
    EXPECT_EQ(index, 0u);
    EXPECT_EQ(bytes, 12u);
    PlatSocketClose(stranger);
}

TEST_F(TCPProtocolTest, SearchDatagramsOnAClientSocketArePassedOver)
{
    NETestEvent& clientData = mEvents[0];
    NEConnection* const client = Connect(clientData.Get());
    ASSERT_EQ(Join(client), 0u);
    unsigned char query[67] = {0, 21};
    unsigned char answer[136] = {0, 22};
    const std::vector<unsigned char> alive = NETestBytes(NEMServerIsAlive());
    EXPECT_EQ(mProtocol->SendTo(mServer, 0, query, sizeof query), keseOK);
    EXPECT_EQ(mProtocol->SendTo(mServer, 0, answer, sizeof answer), keseOK);
    EXPECT_EQ(mProtocol->SendTo(mServer, 0, alive.data(), 4), keseOK);
    std::vector<unsigned char> received;
    ASSERT_EQ(NETestReceive(mProtocol, client, clientData.Get(), received), keseOK);
    EXPECT_TRUE(NETestSameAfterKey(received, alive));
}

TEST_F(TCPProtocolTest, AResetClientComesBackUnderANewIndex)
{
    NETestEvent& clientData = mEvents[0];
    NEConnection* const client = Connect(clientData.Get());
    ASSERT_EQ(Join(client), 0u);
    EXPECT_EQ(mProtocol->mNPIMResetClientConnection(mServer, 0), keseOK);
    EXPECT_EQ(Join(client), 1u);
    EXPECT_EQ(Join(client), 1u);
}

// Anyone who reaches the game's port may send connection requests from port after port. The client
// table stays within the indexes a host can give, lookups of the real clients keep working under
// the flood, and once the connection time-out has passed the senders that never went on give
// their indexes back to a real joiner, while the first client keeps its own.
TEST_F(TCPProtocolTest, AFloodOfConnectionRequestsFromNewPortsLeavesTheTableBounded)
{
    TMTestClock clock;
    NETestEvent& annData = mEvents[0];
    NEConnection* const ann = Connect(annData.Get());
    ASSERT_EQ(Join(ann), 0u);
    const std::vector<unsigned char> alive = NETestBytes(NEMServerIsAlive());
    const auto annSends = [&] {
        EXPECT_EQ(mProtocol->Send(ann, alive.data(), static_cast<unsigned long>(alive.size())),
                  keseOK);
        std::vector<unsigned char> received;
        unsigned long index = 99;
        EXPECT_EQ(NETestReceiveFrom(mProtocol, mServer, mHostData.Get(), received, index), keseOK);
        return index;
    };
    // Her first datagram after the request completes her connection.
    EXPECT_EQ(annSends(), 0u);

    const std::vector<unsigned char> request =
        NETestBytes(NEMClientConnectionRequest("Flood", "1.0", 5, false));
    // Each stranger keeps its socket, so that no port comes twice.
    constexpr unsigned long kFlood = 400;
    std::vector<PlatSocket> strangers;
    unsigned long admitted = 0;
    for (unsigned long i = 0; i < kFlood; ++i) {
        const PlatSocket stranger = Stranger();
        strangers.push_back(stranger);
        mHostData.Get()->Clear();
        SendRaw(stranger, request);
        unsigned long bytes = 0;
        unsigned long index = 0;
        if (ReceiveOnce(bytes, index) == keseOK) {
            ++admitted;
            EXPECT_GT(index, 0u);
            EXPECT_LT(index, TCPClientTable::kCapacity);
        }
        if (i % 100 == 0) {
            EXPECT_EQ(annSends(), 0u);
        }
    }
    EXPECT_EQ(TCPProtocolGetClientTableSize(mServer), TCPClientTable::kCapacity);
    EXPECT_EQ(admitted, TCPClientTable::kCapacity - 1);
    EXPECT_EQ(annSends(), 0u);

    // A joiner is turned away while the table is full of fresh requests...
    NETestEvent& bobData = mEvents[1];
    NEConnection* const bob = Connect(bobData.Get());
    const std::vector<unsigned char> bobRequest =
        NETestBytes(NEMClientConnectionRequest("Bob", "1.0", 5, false));
    mHostData.Get()->Clear();
    EXPECT_EQ(
        mProtocol->Send(bob, bobRequest.data(), static_cast<unsigned long>(bobRequest.size())),
        keseOK);
    unsigned long bytes = 0;
    unsigned long index = 99;
    EXPECT_EQ(ReceiveOnce(bytes, index), keseNoMore);
    // ...and taken once the flood's requests are older than the connection time-out, in the
    // lowest index they gave back.
    clock.AdvanceMilliseconds(gNETiming.mConnectFirstWait);
    EXPECT_EQ(Join(bob), 1u);
    EXPECT_EQ(TCPProtocolGetClientTableSize(mServer), TCPClientTable::kCapacity);
    EXPECT_EQ(annSends(), 0u);
    UWideString address;
    EXPECT_EQ(mProtocol->mNPIMGetClientAddress(mServer, 1, address), keseOK);
    EXPECT_EQ(address, UWideString("127.0.0.1"));
    for (const PlatSocket stranger : strangers) {
        PlatSocketClose(stranger);
    }
}

TEST_F(TCPProtocolTest, TwoClientsOnOneAddressEachGetTheirOwnTransferStream)
{
    NETestEvent* const data = &mEvents[0];
    NETestEvent* const xferData = &mEvents[2];
    NEConnection* clients[2] = {Connect(data[0].Get()), Connect(data[1].Get())};
    ASSERT_EQ(Join(clients[0]), 0u);
    ASSERT_EQ(Join(clients[1]), 1u);
    // Each client's game port is held for its stream from the start: another socket that asks for
    // it (on a busy machine, any program's) does not get it, so the stream still comes from there.
    for (NEConnection* const client : clients) {
        const uint16_t port = TCPProtocolGetConnectionPort(client);
        ASSERT_NE(port, 0u);
        PlatSocket taker = PlatSocketOpen(kPlatSocketStream);
        const PlatSockAddrIn wanted = TCPAddress(0, port);
        EXPECT_EQ(PlatSocketBind(taker, &wanted), 0) << port;
        PlatSocketClose(taker);
    }
    NEConnection* streams[2] = {};
    // The second client opens its stream first: streams are matched to clients, not to turns.
    for (const int i : {1, 0}) {
        ASSERT_EQ(
            mProtocol->ConnectForXfer(clients[i], kNEKindStream, xferData[i].Get(), streams[i]),
            keseOK);
        mConnections.push_back(streams[i]);
        NEConnection* accepted = nullptr;
        ASSERT_EQ(NETestWaitFor(mXferAccept.Get(),
                                [&] { return mProtocol->AcceptForXfer(mServer, accepted); }),
                  keseOK);
        EXPECT_EQ(mProtocol->Close(accepted), keseOK);
    }
    const unsigned char zero[] = "for client zero";
    const unsigned char one[] = "for client one";
    EXPECT_EQ(mProtocol->XferSendTo(mServer, 0, zero, sizeof zero), keseOK);
    EXPECT_EQ(mProtocol->XferSendTo(mServer, 1, one, sizeof one), keseOK);
    EXPECT_EQ(mProtocol->XferSendTo(mServer, 2, one, sizeof one), keseOutOfRange);
    std::vector<unsigned char> received;
    ASSERT_EQ(NETestReceive(mProtocol, streams[0], xferData[0].Get(), received), keseOK);
    EXPECT_EQ(std::string(received.begin(), received.end() - 1), "for client zero");
    ASSERT_EQ(NETestReceive(mProtocol, streams[1], xferData[1].Get(), received), keseOK);
    EXPECT_EQ(std::string(received.begin(), received.end() - 1), "for client one");
}

TEST_F(TCPProtocolTest, ATransferStreamFromAnAddressThatIsNoClientIsRefused)
{
    const PlatSocket stream = PlatSocketOpen(kPlatSocketStream);
    PlatSockAddrIn host = {};
    host.mFamily = kPlatAddressFamilyIPv4;
    const uint16_t port = TCPProtocolGetXferListenerPort();
    host.mPort = static_cast<uint16_t>((port >> 8) | (port << 8));
    host.mAddress = PlatSocketParseIPv4("127.0.0.1");
    ASSERT_NE(PlatSocketConnect(stream, &host), 0);
    NEConnection* accepted = reinterpret_cast<NEConnection*>(0x1);
    EXPECT_EQ(NETestWaitFor(mXferAccept.Get(),
                            [&] { return mProtocol->AcceptForXfer(mServer, accepted); }),
              kneseRefused);
    EXPECT_EQ(accepted, nullptr);
    PlatSocketClose(stream);
}

TEST_F(TCPProtocolTest, ASingleDatagramGoesUnscrambledToTheNamedMachine)
{
    const PlatSocket receiver = Stranger();
    PlatSockAddrIn bound = {};
    ASSERT_NE(PlatSocketGetName(receiver, &bound), 0);
    const uint16_t port = static_cast<uint16_t>((bound.mPort >> 8) | (bound.mPort << 8));
    const unsigned char report[] = {9, 8, 7, 6, 5};
    EXPECT_EQ(mProtocol->SendSingle("localhost", port, report, sizeof report), keseOK);
    unsigned char buffer[16] = {};
    ASSERT_EQ(PlatSocketWait(receiver, kPlatSocketWaitRead, kNETestWaitMs),
              static_cast<int32_t>(kPlatSocketWaitRead));
    EXPECT_EQ(PlatSocketRecvFrom(receiver, buffer, sizeof buffer, nullptr), 5);
    EXPECT_EQ(std::memcmp(buffer, report, sizeof report), 0);
    PlatSocketClose(receiver);
}

// A game of this machine alone is published while another socket holds the game's port, where a
// game for the network is refused the port; it listens on the loopback address only, admits no
// client even when told to, and leaves the transfer listener of the machine's hosted game alone.
TEST_F(TCPProtocolTest, AGameOfThisMachineAloneIsPublishedWhateverHoldsTheGamesPort)
{
    const PlatSocket holder = Stranger();
    PlatSockAddrIn held = {};
    ASSERT_NE(PlatSocketGetName(holder, &held), 0);
    const TCPProtocolPorts before = TCPProtocolGetPorts();
    TCPProtocolPorts ports = before;
    ports.mGamePort = TCPHostPort(held);
    TCPProtocolSetPorts(ports);
    const uint16_t listener = TCPProtocolGetXferListenerPort();
    ASSERT_NE(listener, 0u);
    NETestEvent& data = mEvents[0];
    NETestEvent& xferData = mEvents[1];
    NETestEvent& xferAccept = mEvents[2];

    NEServer* network = nullptr;
    EXPECT_EQ(mProtocol->Publish("VHService", "Network", kNEPublishDatagrams, data.Get(),
                                 xferData.Get(), xferAccept.Get(), network, true, true, 0),
              keseFailed);
    EXPECT_EQ(network, nullptr);

    NEServer* local = nullptr;
    ASSERT_EQ(mProtocol->Publish("VHService", "Local", kNEPublishDatagrams | kNEPublishLocal,
                                 data.Get(), xferData.Get(), xferAccept.Get(), local, false, true,
                                 0),
              keseOK);
    EXPECT_NE(TCPProtocolGetServerPort(local), 0u);
    EXPECT_NE(TCPProtocolGetServerPort(local), TCPHostPort(held));
    EXPECT_EQ(TCPProtocolGetServerAddress(local), PlatSocketParseIPv4("127.0.0.1"));
    EXPECT_EQ(TCPProtocolGetServerAddress(mServer), 0u);
    EXPECT_EQ(TCPProtocolGetXferListenerPort(), listener);

    EXPECT_EQ(mProtocol->AllowNewConnections(local, true), keseOK);
    const PlatSocket joiner = Stranger();
    data.Get()->Clear();
    SendRaw(joiner, NETestBytes(NEMClientConnectionRequest("Bo", "1.0", 5, false)), local);
    data.Get()->Wait(kNETestWaitMs);
    unsigned char buffer[512];
    unsigned long bytes = 99;
    unsigned long index = 99;
    EXPECT_EQ(mProtocol->ReceiveFrom(local, sizeof buffer, buffer, bytes, index), keseNoMore);
    EXPECT_EQ(bytes, 0u);
    EXPECT_EQ(TCPProtocolGetClientTableSize(local), 0u);

    EXPECT_EQ(mProtocol->Close(local), keseOK);
    EXPECT_EQ(TCPProtocolGetXferListenerPort(), listener);
    PlatSocketClose(joiner);
    PlatSocketClose(holder);
    TCPProtocolSetPorts(before);
}
