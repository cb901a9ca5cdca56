// The server's services and faults in-process, the server on a thread of its own.
#include "LobbyServer.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "BlockingSocket.h"

using namespace QORAPI;
using namespace VHLobby;

namespace {

constexpr unsigned long kLongWaitMs = 10000; // only reached when a test fails

// Runs a LobbyServer with one common service and the given fault script for the length of a test
// block. The constructor opens the listener on the test's thread and only then starts Run on the
// other, so Address can be asked as soon as the object exists. The thread holds a pointer to this
// object, which must therefore stay in place until the destructor has joined it.
class ServerThread
{
public:
    explicit ServerThread(const std::string& faults)
    {
        std::vector<FaultRule> rules;
        std::string error;
        // EXPECT and not ASSERT, since the fatal checks return from the function and cannot be
        // used in a constructor.
        EXPECT_TRUE(ParseFaultScript(faults, rules, error)) << error;
        for (const FaultRule& rule : rules)
            mServer.AddFault(rule);
        mServer.AddService(MakeService("common"), 0);
        EXPECT_TRUE(mServer.Open(error)) << error;
        mThread = std::thread([this] { mServer.Run(0); });
    }
    ~ServerThread()
    {
        // The stop must be requested before the join, which would otherwise wait on a Run that is
        // still serving. Leaving the thread unjoined would end the whole test program when mThread
        // is destroyed.
        mServer.RequestStop();
        mThread.join();
    }
    IPAddr Address() { return IPAddr(0x7F000001L, mServer.GetPort("common")); }

private:
    LobbyServer mServer;
    std::thread mThread;
};

ConstSmartPtr<ByteBuffer> Frame4(uint8_t type)
{
    // The leading 7 counts the four length bytes and the three of the body.
    const uint8_t frame[7] = {7, 0, 0, 0, 3, 1, type};
    return ConstSmartPtr<ByteBuffer>(new ByteBuffer(frame, sizeof(frame)));
}

} // namespace

TEST(LobbyServerTest, FaultsStallRefuseAndCutReplies)
{
    // The * rule covers messages 5, 8 and 9 as well, yet their own rules must win: message 9 has
    // to stall, not close.
    ServerThread server("common 5 close-after 6\ncommon 9 stall\ncommon 8 refuse\n"
                        "common * close-after 3\n");
    ConstSmartPtr<ByteBuffer> reply;
    {
        // The ping's reply is cut after 6 of its 7 bytes: the frame never completes.
        SmartPtr<BlockingSocket> client(new BlockingSocket(SocketType_TCP));
        ASSERT_EQ(client->Connect(server.Address(), kLongWaitMs), QS_Success);
        EXPECT_EQ(client->SendMsg(Frame4(5).get(), kLongWaitMs), QS_Success);
        EXPECT_EQ(client->RecvMsg(reply, kLongWaitMs), QS_AsyncSocket_Shutdown);
    }
    {
        // A stalled message gets no answer; the connection stays.
        SmartPtr<BlockingSocket> client(new BlockingSocket(SocketType_TCP));
        ASSERT_EQ(client->Connect(server.Address(), kLongWaitMs), QS_Success);
        EXPECT_EQ(client->SendMsg(Frame4(9).get(), kLongWaitMs), QS_Success);
        // A timeout is the expected result here, so the wait is short; kLongWaitMs would cost ten
        // seconds on each run.
        EXPECT_EQ(client->RecvMsg(reply, 100), QS_TimedOut);
        // Sent on the same client, to show that the stall left the connection usable.
        EXPECT_EQ(client->SendMsg(Frame4(8).get(), kLongWaitMs), QS_Success);
        const QORStatus refused = client->RecvMsg(reply, kLongWaitMs);
        // The end of a refused connection may reach the client as an orderly close or as a reset,
        // so both are accepted.
        EXPECT_TRUE(refused == QS_AsyncSocket_Shutdown ||
                    refused == static_cast<QORStatus>(kPlatWSAECONNRESET))
            << refused;
    }
    {
        // Datagrams are cut the same way; one cut below the receive area fails with 10040.
        SmartPtr<BlockingSocket> udp(new BlockingSocket(SocketType_UDP));
        ASSERT_EQ(udp->Bind(IPAddr(0x7F000001L, 0), false), QS_Success);
        // The third byte, 20, is none of the numbers in the script, which leaves the * rule and
        // its 3 bytes.
        const uint8_t nonce[6] = {3, 1, 20, 4, 5, 6};
        IPAddr from;
        EXPECT_EQ(udp->SendBytesTo(ConstSmartPtr<ByteBuffer>(new ByteBuffer(nonce, 6)).get(),
                                   server.Address(), kLongWaitMs),
                  QS_Success);
        // The reply of 3 bytes does not fit an area of 2. That receive uses the datagram up, so
        // the nonce is sent again for the next one.
        EXPECT_EQ(udp->RecvBytesFrom(reply, 2, from, kLongWaitMs), static_cast<QORStatus>(10040));
        EXPECT_EQ(udp->SendBytesTo(ConstSmartPtr<ByteBuffer>(new ByteBuffer(nonce, 6)).get(),
                                   server.Address(), kLongWaitMs),
                  QS_Success);
        EXPECT_EQ(udp->RecvBytesFrom(reply, 64, from, kLongWaitMs), QS_Success);
        EXPECT_EQ(reply->length(), 3u);
    }
}
