/*
 * Sends ops through a socket's queue on loopback and checks their order, their completions and
 * when a close is reported. Each named completion adds "name:status" to a log that is compared as
 * a whole, so a missing, extra or misplaced completion fails the test. The core is created before
 * the sockets and pumped by the test itself. An extra pump before a comparison gives an unwanted
 * late completion the chance to show up.
 */
#include "QueueSocket.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "QORCommon/QORTestSupport.h"
#include "QORSocketTestSupport.h"
#include "SocketOps.h"

using namespace QORAPI;
using namespace QORTest;

namespace {

typedef std::vector<std::string> Log;

// Builds the same text that OrderCompletion logs, for example "send1:0", so expected and recorded
// entries can be compared directly.
std::string Entry(const char* name, QORStatus status)
{
    return std::string(name) + ":" + std::to_string(status);
}

SmartPtr<AsyncOpCompletion> Named(Log& log, const char* name)
{
    return SmartPtr<AsyncOpCompletion>(new OrderCompletion(log, name));
}

// Hands the same pointer back, so that creating an op, naming its completion and queueing it fit
// into one expression.
template <class Op>
Op* WithCompletion(Op* op, Log& log, const char* name)
{
    op->SetCompletion(Named(log, name));
    return op;
}

} // namespace

TEST(QueueSocketTest, QueuedOpsRunOneAfterAnotherWithOneCompletionEach)
{
    ThreadlessCore threadless;
    TcpPair<QueueSocket> pair;
    Log log;
    // Each op's completion sees the ops behind it not yet started.
    SmartPtr<RecvBytesOp> recv(new RecvBytesOp(4));
    SmartPtr<AsyncOpCompletion> first(new OrderCompletion(log, "send1"));
    SmartPtr<SendBytesOp> send1(new SendBytesOp(Bytes("ab").get()));
    send1->SetCompletion(first);
    pair.mClient->QueueOp(send1.get(), -1);
    pair.mClient->QueueOp(WithCompletion(new SendBytesOp(Bytes("cd").get()), log, "send2"), -1);
    pair.mClient->QueueOp(WithCompletion(recv.get(), log, "recv"), -1);
    // Three ops were queued but only two count as waiting, since the first one left the queue to
    // start at once. The receive has not started, hence QS_None.
    EXPECT_EQ(pair.mClient->GetQueueLength(), 2u);
    EXPECT_EQ(recv->GetStatus(), QS_None);
    EXPECT_TRUE(PumpUntil(threadless.mCore, [&] { return log.size() == 2; }));
    EXPECT_EQ(pair.PeerRecv(4), "abcd");
    // The receive got its turn when both sends were done, and stays pending because the peer has
    // sent nothing.
    EXPECT_EQ(recv->GetStatus(), QS_Pending);
    pair.PeerSend("wxyz");
    EXPECT_TRUE(PumpUntil(threadless.mCore, [&] { return log.size() == 3; }));
    EXPECT_EQ(log, (Log{Entry("send1", 0), Entry("send2", 0), Entry("recv", 0)}));
    EXPECT_EQ(Text(recv->GetBytes()), "wxyz");
    EXPECT_TRUE(pair.mClient->IsValid());
}

TEST(QueueSocketTest, ATcpFailureDropsTheRestAndReportsTheClose)
{
    ThreadlessCore threadless;
    TcpPair<QueueSocket> pair;
    Log log;
    pair.mClient->SetCloseCompletion(Named(log, "close").get());
    SmartPtr<SendBytesOp> dropped(new SendBytesOp(Bytes("never").get()));
    // Asks for ten bytes but gets three and then the peer's close, so it can never be filled and
    // fails with the shutdown.
    pair.mClient->QueueOp(WithCompletion(new RecvBytesOp(10), log, "recv"), -1);
    pair.mClient->QueueOp(WithCompletion(dropped.get(), log, "dropped"), -1);
    pair.PeerSend("abc");
    pair.mPeer->Close();
    EXPECT_TRUE(PumpUntil(threadless.mCore, [&] { return log.size() == 2; }));
    threadless.mCore.Pump(0, 0);
    EXPECT_EQ(log, (Log{Entry("recv", QS_AsyncSocket_Shutdown),
                        Entry("close", QS_AsyncSocket_Shutdown)}));
    // The op behind the failed one never started: it is marked killed, its status stays QS_None
    // and its completion is not called.
    EXPECT_TRUE(dropped->IsKilled());
    EXPECT_EQ(dropped->GetStatus(), QS_None);
    EXPECT_FALSE(pair.mClient->IsValid());
}

TEST(QueueSocketTest, AQueuedCloseWaitsBehindTwoSendsAndAnOpQueuedAfterIt)
{
    ThreadlessCore threadless;
    TcpPair<QueueSocket> pair;
    Log log;
    pair.mClient->SetCloseCompletion(Named(log, "close").get());
    pair.mClient->QueueOp(WithCompletion(new SendBytesOp(Bytes("one").get()), log, "send1"), -1);
    pair.mClient->QueueOp(WithCompletion(new SendBytesOp(Bytes("two").get()), log, "send2"), -1);
    pair.mClient->QueueClose(-1);
    // The closing state is visible at once, although the socket keeps working until its queue is
    // done.
    EXPECT_TRUE(pair.mClient->IsClosing());
    // Queued after the close and still sent before it. The close is reported last, with 0, since
    // no op failed.
    pair.mClient->QueueOp(WithCompletion(new SendBytesOp(Bytes("3").get()), log, "send3"), -1);
    EXPECT_TRUE(PumpUntil(threadless.mCore, [&] { return log.size() == 4; }));
    EXPECT_EQ(log,
              (Log{Entry("send1", 0), Entry("send2", 0), Entry("send3", 0), Entry("close", 0)}));
    EXPECT_EQ(pair.PeerRecv(7), "onetwo3");
    EXPECT_FALSE(pair.mClient->IsValid());
}

TEST(QueueSocketTest, AQueuedCloseWithATimeLimitKillsAHangingOp)
{
    // Time moves only through Advance here, which makes the limit exact to the millisecond.
    DrivenClock clock;
    ThreadlessCore threadless;
    TcpPair<QueueSocket> pair;
    Log log;
    pair.mClient->SetCloseCompletion(Named(log, "close").get());
    pair.mClient->QueueOp(WithCompletion(new RecvBytesOp(10), log, "hanging"), -1);
    pair.mClient->QueueClose(500);
    // These passes let the receive and the time limit of the close get going before the clock
    // moves.
    threadless.mCore.Pump(0, 0);
    threadless.mCore.Pump(0, 0);
    // At 499 of 500 milliseconds nothing may have ended yet; the one that follows reaches the
    // limit.
    clock.Advance(499);
    threadless.mCore.Pump(0, 0);
    EXPECT_TRUE(log.empty());
    clock.Advance(1);
    // Wait 0, because waiting in real time would not move the driven clock. The close then carries
    // the same QS_Killed as the op it cut off.
    EXPECT_TRUE(PumpUntil(
        threadless.mCore, [&] { return log.size() == 2; }, 0));
    EXPECT_EQ(log, (Log{Entry("hanging", QS_Killed), Entry("close", QS_Killed)}));
    EXPECT_FALSE(pair.mClient->IsValid());
}

TEST(QueueSocketTest, TheOwnersCloseOrKillEndsTheOpsWithoutACloseReport)
{
    // Close and Kill end the running ops alike; they differ in what the socket keeps afterwards,
    // which the second half checks.
    for (const bool kill : {false, true}) {
        SCOPED_TRACE(kill);
        ThreadlessCore threadless;
        TcpPair<QueueSocket> pair;
        Log log;
        pair.mClient->SetCloseCompletion(Named(log, "close").get());
        pair.mClient->SetRepeatCompletion(Named(log, "repeat").get());
        pair.mClient->SetRepeatOp(new RecvMsgOp);
        pair.mClient->QueueOp(WithCompletion(new RecvBytesOp(10), log, "queued"), -1);
        threadless.mCore.Pump(0, 0);
        if (kill)
            pair.mClient->Kill();
        else
            pair.mClient->Close();
        EXPECT_TRUE(PumpUntil(threadless.mCore, [&] { return log.size() == 2; }));
        threadless.mCore.Pump(0, 0);
        // The repeat op is reported ahead of the queued one. No close entry appears, because the
        // owner ended the socket itself.
        EXPECT_EQ(log, (Log{Entry("repeat", QS_Killed), Entry("queued", QS_Killed)}));
        // A closed socket keeps its completions for reuse; a killed one has none.
        log.clear();
        // This op has no completion of its own. On the closed socket its failure goes to the close
        // completion that was kept; on the killed one nobody is left to tell.
        pair.mClient->QueueOp(new RecvBytesOp(10), -1);
        EXPECT_TRUE(PumpUntil(threadless.mCore, [&] {
            return pair.mClient->GetQueueLength() == 0 && !pair.mClient->IsValid();
        }));
        threadless.mCore.Pump(0, 0);
        EXPECT_EQ(log, kill ? Log{} : Log{Entry("close", QS_AsyncSocket_InvalidSocket)});
    }
}

TEST(QueueSocketTest, AUdpRepeatReceiveSurvivesACutDatagram)
{
    ThreadlessCore threadless;
    SmartPtr<QueueSocket> socket(new QueueSocket(SocketType_UDP));
    ASSERT_EQ(socket->Bind(Loopback(0), false), QS_Success);
    SmartPtr<AsyncSocket> sender(new AsyncSocket(SocketType_UDP));
    Log log;
    std::vector<std::string> datagrams;
    SmartPtr<RecordingCompletion> repeat(new RecordingCompletion);
    // The cast holds because the repeat op set below is a RecvBytesFromOp. The lambda captures
    // local variables by reference, so it must not be called after the test ends.
    repeat->mOnComplete = [&](SmartPtr<AsyncOp> op) {
        datagrams.push_back(Text(static_cast<RecvBytesFromOp*>(op.get())->GetBytes()));
    };
    socket->SetRepeatCompletion(repeat.get());
    socket->SetCloseCompletion(Named(log, "close").get());
    socket->SetRepeatOp(new RecvBytesFromOp(4));
    const IPAddr target = Loopback(socket->GetLocalPort());
    // Eight bytes exceed the op's limit of four, so this receive fails with 10040. On a datagram
    // socket that costs only the one datagram: the repeat op stays set and takes "fit" next.
    ASSERT_EQ(sender->SendTo("too long", 8, target), QS_Success);
    ASSERT_EQ(sender->SendTo("fit", 3, target), QS_Success);
    EXPECT_TRUE(PumpUntil(threadless.mCore, [&] { return repeat->mStatuses.size() == 2; }));
    EXPECT_EQ(repeat->mStatuses, (std::vector<QORStatus>{10040, QS_Success}));
    EXPECT_EQ(datagrams.back(), "fit");
    EXPECT_TRUE(socket->IsValid());
    EXPECT_TRUE(socket->GetRepeatOp());
    socket->Kill();
    threadless.mCore.Pump(0, 0);
    // Kill is the owner's own doing, so it brings no close report either.
    EXPECT_TRUE(log.empty());
}

TEST(QueueSocketTest, AnOpStartedFastHoldsBackTheOpsQueuedBehindIt)
{
    ThreadlessCore threadless;
    TcpPair<QueueSocket> pair;
    Log log;
    // Started directly, yet it still counts as the running op for those queued later.
    pair.mClient->QueueOpFast(WithCompletion(new RecvBytesOp(3), log, "fast"), 0xFFFFFFFFu);
    pair.mClient->QueueOp(WithCompletion(new SendBytesOp(Bytes("s").get()), log, "send"), -1);
    // The send could go out at once, so an empty log after this pass shows that it is being held
    // back until the fast receive has its three bytes.
    threadless.mCore.Pump(0, 0);
    EXPECT_TRUE(log.empty());
    pair.PeerSend("abc");
    EXPECT_TRUE(PumpUntil(threadless.mCore, [&] { return log.size() == 2; }));
    EXPECT_EQ(log, (Log{Entry("fast", 0), Entry("send", 0)}));
}
