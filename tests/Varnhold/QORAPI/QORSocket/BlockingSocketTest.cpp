/*
 * Runs a blocking client against a loopback peer and checks that each call comes back with its
 * finished result. The peer sends three differently framed messages in one piece, and the client
 * takes them apart with three kinds of receive, so each call must leave the bytes behind its own
 * message for the next. The other direction and a pair of datagram sockets follow. The test
 * creates no core, so the work has to be done in the calling thread.
 */
#include "BlockingSocket.h"

#include <gtest/gtest.h>

#include <string>

#include "QORSocketTestSupport.h"
#include "SocketOps.h"

using namespace QORAPI;
using namespace QORTest;

TEST(BlockingSocketTest, EachCallRunsOneOpInTheCallersThread)
{
    LoopbackListener listener;
    SmartPtr<BlockingSocket> client(new BlockingSocket(SocketType_TCP));
    // Succeeds before anyone accepts, because the listening socket's backlog completes the
    // connection.
    EXPECT_EQ(client->Connect(Loopback(listener.mPort), kLongWaitMs), QS_Success);
    SmartPtr<AsyncSocket> peer = listener.AcceptOne();
    ConstSmartPtr<ByteBuffer> out = Bytes("old");
    // One attempt with a time-out of 0; the output keeps its value.
    EXPECT_EQ(client->RecvMsg(out, 0), QS_TimedOut);
    EXPECT_EQ(Text(out), "old");
    // The length comes low byte first and counts its own four bytes: 8 is the header plus "body".
    // The literal is split after the zeros, as the 'b' would otherwise be read as part of the hex
    // escape. The zeros also require an explicit size, 17 in all.
    peer->Send("\x08\x00\x00\x00"
               "body"
               "line\r\n"
               "xyz",
               4 + 4 + 6 + 3, nullptr);
    EXPECT_EQ(client->RecvMsg(out, kLongWaitMs), QS_Success);
    EXPECT_EQ(Text(out), "body");
    EXPECT_EQ(client->RecvCRMsg(out, kLongWaitMs), QS_Success);
    // The line end is cut off and one zero byte put in its place, so six bytes on the wire become
    // five.
    EXPECT_EQ(Text(out), std::string("line") + '\0');
    EXPECT_EQ(client->RecvBytes(out, 3, kLongWaitMs), QS_Success);
    EXPECT_EQ(Text(out), "xyz");
    // SendMsg adds no header of its own: the caller supplies the complete frame, here 4 + 1 bytes,
    // and the peer reads exactly that.
    const std::string frame("\x05\x00\x00\x00!", 5);
    EXPECT_EQ(client->SendMsg(Bytes(frame).get(), kLongWaitMs), QS_Success);
    EXPECT_EQ(client->SendBytes(Bytes("+").get(), kLongWaitMs), QS_Success);
    SmartPtr<RecvBytesOp> sent(new RecvBytesOp(6, peer.get()));
    EXPECT_TRUE(sent->RunBlock(kLongWaitMs));
    EXPECT_EQ(Text(sent->GetBytes()), frame + "+");

    SmartPtr<BlockingSocket> udp(new BlockingSocket(SocketType_UDP));
    IPAddr from = Loopback(1);
    // Fails before the bind, and the sender address keeps its value.
    EXPECT_EQ(udp->RecvBytesFrom(out, 16, from, 0), QS_AsyncSocket_InvalidSocket);
    EXPECT_EQ(from, Loopback(1));
    ASSERT_EQ(udp->Bind(Loopback(0), false), QS_Success);
    SmartPtr<BlockingSocket> sender(new BlockingSocket(SocketType_UDP));
    EXPECT_EQ(sender->SendBytesTo(Bytes("dg").get(), Loopback(udp->GetLocalPort()), kLongWaitMs),
              QS_Success);
    // For datagrams 16 is an upper limit, not a count to be filled: two bytes are enough. The
    // sender was never bound, so its port is the one it got by sending.
    EXPECT_EQ(udp->RecvBytesFrom(out, 16, from, kLongWaitMs), QS_Success);
    EXPECT_EQ(Text(out), "dg");
    EXPECT_EQ(from, Loopback(sender->GetLocalPort()));
}
