/*
 * Checks a socket whose calls return at once over real loopback connections: the status of each
 * call, the chain of message transforms, and the ops that connect and accept. A call that has
 * nothing to deliver yet is expected to return QS_TimedOut, so the tests wait with WaitForRead or
 * WaitForConnect before they look for a result. LetterTransform writes its steps to a log, which
 * makes the order of a chain visible, and NullOp counts how often an op got as far as Continue.
 * The connect and accept test pumps its core itself until both ops have left QS_Pending.
 */
#include "AsyncSocket.h"

#include <gtest/gtest.h>

#include <string>

#include "QORCommon/QORTestSupport.h"
#include "QORSocketTestSupport.h"

using namespace QORAPI;
using namespace QORTest;

namespace {

// Appends its letter on the way out and checks and removes it on the way in.
class LetterTransform : public MsgTransform
{
public:
    LetterTransform(char letter, std::string& log) : mLetter(letter), mLog(log) {}
    // The buffer is const, so the caller's pointer is replaced by a new, longer buffer: 'A' turns
    // "m" into "mA" and logs "SA".
    QORStatus Send(ConstSmartPtr<ByteBuffer>& message) override
    {
        mLog += std::string("S") + mLetter;
        message = Bytes(Text(message) + mLetter);
        return QS_Success;
    }
    // Logs before it checks, so a transform that refuses the message still shows in the log. On
    // failure the message stays as it was; a null message reads as empty text and fails too.
    QORStatus Recv(ConstSmartPtr<ByteBuffer>& message) override
    {
        mLog += std::string("R") + mLetter;
        const std::string text = Text(message);
        // The empty test has to come first, since back() on an empty string is undefined.
        if (text.empty() || text.back() != mLetter)
            return QS_RecvMsg_InvalidMessageLength;
        message = Bytes(text.substr(0, text.size() - 1));
        return QS_Success;
    }

private:
    char mLetter;
    // Shared by the transforms of one chain and not owned: the string must outlive the socket that
    // holds them. The test declares it before the socket, so it is destroyed after it.
    std::string& mLog;
};

// An op that never finishes by itself, as Continue answers QS_TimedOut each time. A count of 0
// proves that the op ended before its first step.
class NullOp : public SocketOp
{
public:
    int mContinues = 0;
    QORStatus Continue() override
    {
        ++mContinues;
        return QS_TimedOut;
    }
};

} // namespace

TEST(AsyncSocketTest, CallsOnTheWrongSocketTellWhy)
{
    SmartPtr<AsyncSocket> tcp(new AsyncSocket(SocketType_TCP));
    SmartPtr<AsyncSocket> udp(new AsyncSocket(SocketType_UDP));
    char buffer[4];
    int count = 0;
    // Neither socket has been opened yet, so these calls fail for want of a handle.
    EXPECT_EQ(tcp->Send("x", 1, &count), QS_AsyncSocket_InvalidSocket);
    EXPECT_EQ(tcp->Recv(buffer, 4, &count), QS_AsyncSocket_InvalidSocket);
    EXPECT_EQ(tcp->Listen(1), QS_AsyncSocket_InvalidSocket);
    // The type is judged before the handle: this socket is unopened as well, yet the stream status
    // is the one returned.
    EXPECT_EQ(tcp->SendTo("x", 1, Loopback(9)), QS_AsyncSocket_StreamNotAllowed);
    EXPECT_EQ(udp->RecvFrom(buffer, 4, nullptr, &count), QS_AsyncSocket_InvalidSocket);
    // Opened first, so that Listen cannot fail for a missing handle and the refusal of datagrams
    // is what gets tested.
    EXPECT_EQ(udp->Open(), QS_Success);
    EXPECT_EQ(udp->Listen(1), QS_AsyncSocket_DatagramNotAllowed);
    // An invalid address leaves the socket as it was.
    EXPECT_EQ(tcp->Fn2B0E60(IPAddr()), QS_InvalidAddress);
    EXPECT_FALSE(tcp->IsValid());
    EXPECT_EQ(tcp->GetLastError(), QS_None);
    EXPECT_EQ(tcp->GetLocalPort(), 0);
}

TEST(AsyncSocketTest, StreamTransfersShortReadsPeerCloseAndAccept)
{
    LoopbackListener listener;
    SmartPtr<AsyncSocket> none;
    // Nobody has connected yet; Accept reports that at once instead of blocking.
    EXPECT_EQ(listener.mSocket->Accept(none), QS_TimedOut);

    TcpPair<AsyncSocket> pair;
    EXPECT_TRUE(pair.mClient->IsConnected());
    EXPECT_TRUE(pair.mPeer->IsOpen());
    EXPECT_TRUE(pair.mPeer->IsConnected());
    EXPECT_EQ(pair.mPeer->GetType(), SocketType_TCP);
    EXPECT_EQ(pair.mPeer->GetLengthFieldSize(), 4);
    // The accepted socket's destination is the client's own end of the connection, so the two
    // ports must agree.
    EXPECT_EQ(pair.mPeer->GetDestAddr().GetPort(), pair.mClient->GetLocalPort());

    int sent = 0;
    EXPECT_EQ(pair.mClient->Send("hello", 5, &sent), QS_Success);
    EXPECT_EQ(sent, 5);
    char buffer[16] = {};
    int got = 0;
    pair.mPeer->WaitForRead(kLongWaitMs);
    // Fewer bytes than asked: try again, with the count stored.
    EXPECT_EQ(pair.mPeer->Recv(buffer, 16, &got), QS_TimedOut);
    EXPECT_EQ(got, 5);
    EXPECT_EQ(std::string(buffer, 5), "hello");
    // The five bytes are consumed and the connection is still open, so an empty read is
    // QS_TimedOut here; after the close below the same call gives QS_AsyncSocket_Shutdown.
    EXPECT_EQ(pair.mPeer->Recv(buffer, 16, &got), QS_TimedOut);

    pair.mClient->Close();
    EXPECT_FALSE(pair.mClient->IsValid());
    EXPECT_FALSE(pair.mClient->IsOpen());
    // The close needs time to arrive; it makes the peer readable just as data would.
    pair.mPeer->WaitForRead(kLongWaitMs);
    EXPECT_EQ(pair.mPeer->Recv(buffer, 16, &got), QS_AsyncSocket_Shutdown);
}

TEST(AsyncSocketTest, ConnectingToAClosedPortFailsWithTheRefusal)
{
    // Binding and then closing a listener yields a port number on which nothing listens any more.
    LoopbackListener listener;
    const unsigned short port = listener.mPort;
    listener.mSocket->Close();
    SmartPtr<AsyncSocket> socket(new AsyncSocket(SocketType_TCP));
    QORStatus status = socket->Fn2B0E60(Loopback(port));
    // The refusal may come from the connect call itself or only later; in the second case
    // WaitForConnect collects it.
    if (status == QS_TimedOut)
        status = socket->WaitForConnect(kLongWaitMs);
    EXPECT_TRUE(status == static_cast<QORStatus>(kPlatWSAECONNREFUSED) ||
                status == QS_AsyncSocket_ConnectFailed)
        << status;
}

TEST(AsyncSocketTest, DatagramsCarryTheirSenderAndACutOneFails)
{
    SmartPtr<AsyncSocket> receiver(new AsyncSocket(SocketType_UDP));
    SmartPtr<AsyncSocket> sender(new AsyncSocket(SocketType_UDP));
    // Port 0 lets the system choose, so the real port must be read back with GetLocalPort before
    // anything is sent to it.
    ASSERT_EQ(receiver->Bind(Loopback(0), false), QS_Success);
    ASSERT_EQ(sender->Bind(Loopback(0), false), QS_Success);
    const IPAddr target = Loopback(receiver->GetLocalPort());
    EXPECT_EQ(sender->SendTo("0123456789", 10, target), QS_Success);
    // An empty datagram is still a datagram and has to arrive as one.
    EXPECT_EQ(sender->SendTo("", 0, target), QS_Success);
    char buffer[4] = {};
    IPAddr from;
    int got = -1;
    receiver->WaitForRead(kLongWaitMs);
    // Ten bytes do not fit into four: the call fails, and the rest of that datagram is gone. The
    // next receive therefore gets the empty datagram, not "4567".
    EXPECT_EQ(receiver->RecvFrom(buffer, 4, &from, &got), static_cast<QORStatus>(10040));
    EXPECT_EQ(receiver->GetLastError(), static_cast<QORStatus>(10040));
    receiver->WaitForRead(kLongWaitMs);
    EXPECT_EQ(receiver->RecvFrom(buffer, 4, &from, &got), QS_Success);
    EXPECT_EQ(got, 0);
    EXPECT_EQ(from, Loopback(sender->GetLocalPort()));
    // Nothing is left now. QS_TimedOut tells this apart from the empty datagram above, which gave
    // QS_Success with a count of 0.
    EXPECT_EQ(receiver->RecvFrom(buffer, 4, &from, &got), QS_TimedOut);
}

TEST(AsyncSocketTest, ReceiveTransformsUndoTheSendTransformsInReverse)
{
    std::string log;
    SmartPtr<AsyncSocket> socket(new AsyncSocket(SocketType_TCP));
    socket->AddMsgTransform(new LetterTransform('A', log));
    socket->AddMsgTransform(new LetterTransform('B', log));
    ConstSmartPtr<ByteBuffer> message = Bytes("m");
    // The transform calls work on the message alone; this socket is never opened.
    EXPECT_EQ(socket->TransformSendMsg(message), QS_Success);
    EXPECT_EQ(Text(message), "mAB");
    EXPECT_EQ(socket->TransformRecvMsg(message), QS_Success);
    EXPECT_EQ(Text(message), "m");
    // Reads as SA, SB on the way out and RB, RA on the way in. B added the last letter, so it must
    // take its letter off first.
    EXPECT_EQ(log, "SASBRBRA");
    // A failing transform stops the chain with its status.
    message = Bytes("mA");
    log.clear();
    EXPECT_EQ(socket->TransformRecvMsg(message), QS_RecvMsg_InvalidMessageLength);
    EXPECT_EQ(log, "RB");
    socket->RemoveAllMsgTransforms();
    // The message that was just refused passes once the chain is empty.
    EXPECT_EQ(socket->TransformRecvMsg(message), QS_Success);
}

TEST(AsyncSocketTest, ASocketOpWithoutSocketOrCoreEnds)
{
    ThreadlessCore threadless;
    SmartPtr<NullOp> op(new NullOp);
    // Without a socket the op ends before Continue is called even once.
    op->RunBlock(0);
    EXPECT_EQ(op->GetStatus(), QS_SocketOp_InvalidSocket);
    EXPECT_EQ(op->mContinues, 0);
    threadless.mCore.Shutdown();

    // With the core stopped, an op that would go to the socket thread is killed.
    SmartPtr<AsyncSocket> socket(new AsyncSocket(SocketType_TCP));
    SmartPtr<NullOp> waiting(new NullOp);
    // With a socket set, the op gets past the missing-socket check, and the stopped core is what
    // ends it.
    waiting->SetSocket(socket.get());
    waiting->SetRunAsyncImmediately(true);
    waiting->RunAsync();
    EXPECT_EQ(waiting->GetStatus(), QS_Killed);
}

TEST(AsyncSocketTest, ConnectAndAcceptOpsRunThroughTheSocketThread)
{
    ThreadlessCore threadless;
    LoopbackListener listener;
    SmartPtr<AcceptOp> accept(new AcceptOp(listener.mSocket.get()));
    // The accept starts before there is a client, so both ops are pending together and the same
    // pump loop must serve them.
    accept->RunAsync(kLongWaitMs);
    SmartPtr<AsyncSocket> client(new AsyncSocket(SocketType_TCP));
    SmartPtr<ConnectOp> connect(new ConnectOp(Loopback(listener.mPort), client.get()));
    connect->RunAsync(kLongWaitMs);
    // Waits for both ops to end, not for their success, so a failure shows up at once and not
    // after the full wait.
    EXPECT_TRUE(PumpUntil(threadless.mCore, [&] {
        return accept->GetStatus() != QS_Pending && connect->GetStatus() != QS_Pending;
    }));
    EXPECT_EQ(connect->GetStatus(), QS_Success);
    ASSERT_EQ(accept->GetStatus(), QS_Success);
    ASSERT_TRUE(accept->GetAcceptedSocket());
    EXPECT_TRUE(accept->GetAcceptedSocket()->IsConnected());
    // An accept op can be repeated on the same listening socket, while a connect op yields no
    // duplicate. The smart pointers release whatever Duplicate returns.
    SmartPtr<SocketOp> again(accept->Duplicate());
    EXPECT_EQ(again->GetSocket(), accept->GetSocket());
    EXPECT_EQ(SmartPtr<SocketOp>(connect->Duplicate()), SmartPtr<SocketOp>());
}
