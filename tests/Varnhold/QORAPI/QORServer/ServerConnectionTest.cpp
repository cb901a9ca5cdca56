/*
 * Exercises a lasting server connection: connecting, exchanging messages, the periodic no-op, a
 * drop by the server and a close during the connect. A recording subclass sends pings and stores
 * the values that come back, while counting completions show how often and with what status a
 * connect or a close was reported. Asynchronous work advances only when a test pumps the core, so
 * a test can act between two steps, for instance closing before a queued connect has run.
 */
#include "ServerConnection.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "QORServerTestSupport.h"
#include "ReadBuffer.h"
#include "SocketOps.h"
#include "WriteBuffer.h"

using namespace QORAPI;
using namespace QORTest;

namespace {

// Keeps the value of every ping reply it receives, in order.
class Recorder : public ServerConnection
{
public:
    // The header bytes are consumed one by one through the short-circuit, so the value is read
    // only after 3, 1, 6 have matched. A message with another header is ignored and shows up in a
    // test only as a missing value.
    void MsgCallback(const ByteBuffer* message) override
    {
        ReadBuffer reader(*message);
        if (reader.ReadByte() == 3 && reader.ReadByte() == 1 && reader.ReadByte() == 6)
            mValues.push_back(reader.ReadLong());
    }
    // Sends the header 3, 1, 5, then the value and a closing zero byte. The service returns the
    // value behind the header 3, 1, 6, so each reply can be matched to its ping.
    void Ping(uint32_t value)
    {
        WriteBuffer out(4, true);
        out.AppendByte(3);
        out.AppendByte(1);
        out.AppendByte(5);
        out.AppendLong(value);
        out.AppendByte(0);
        const ConstSmartPtr<ByteBuffer> message = out.ToByteBuffer();
        QueueOp(new SendMsgOp(message.get()), -1);
    }
    std::vector<uint32_t> mValues;
};

// Counts completions and remembers the status of the first.
class Counter : public AsyncOpCompletion
{
public:
    void Complete(SmartPtr<AsyncOp> op) override
    {
        // The post-increment lets only the first completion set the status; a repeated one raises
        // the count but cannot hide what was reported first.
        if (mCount++ == 0)
            mStatus = op->GetStatus();
    }
    int mCount = 0;
    QORStatus mStatus = QS_None;
};

} // namespace

TEST(ServerConnectionTest, MessagesArriveInOrderAndTheNoOpGoesOutEveryPeriod)
{
    // The test drives the clock, and pumps without waiting, as the clock stands still.
    DrivenClock clock;
    ThreadlessCore threadless;
    // The common service answers the no-op with a ping reply of value 0x77, so it can be seen.
    const std::string faults = FaultFile("common 7 answer 03010677000000\n");
    TestLobby lobby("", {"--faults", faults});
    SmartPtr<Recorder> connection(new Recorder);
    SmartPtr<Counter> connected(new Counter);
    connection->SetConnectCompletion(connected.get());
    connection->ConnectAsync(lobby.Address("common"), kQORNoTimeout);
    ASSERT_TRUE(PumpUntil(
        threadless.mCore, [&] { return connected->mCount > 0; }, 0));
    EXPECT_EQ(QS_Success, connected->mStatus);
    // All three are queued before anything is pumped, so the replies test the order of the queue
    // and not just one exchange at a time.
    for (uint32_t value : {1u, 2u, 3u})
        connection->Ping(value);
    ASSERT_TRUE(PumpUntil(
        threadless.mCore, [&] { return connection->mValues.size() == 3; }, 0));
    EXPECT_EQ((std::vector<uint32_t>{1, 2, 3}), connection->mValues);
    // Just short of a period nothing goes out; at the period the no-op does.
    clock.Advance(299 * 1000);
    threadless.mCore.Pump(0, 0);
    EXPECT_EQ(3u, connection->mValues.size());
    // 299 s and this 1 s make the full period of 300 s.
    clock.Advance(1000);
    ASSERT_TRUE(PumpUntil(
        threadless.mCore, [&] { return connection->mValues.size() == 4; }, 0));
    // In the scripted answer 03 01 06 passes the recorder's header check, and 77 00 00 00 is 0x77
    // with the low byte first. None of the pings used that value, so it can only come from the
    // no-op.
    EXPECT_EQ(0x77u, connection->mValues.back());
    // Each further period must add exactly one reply, 3 + 2 = 5 and then 3 + 3 = 6, which shows
    // that the timer starts again after it has fired.
    for (int period = 2; period <= 3; ++period) {
        clock.Advance(300 * 1000);
        ASSERT_TRUE(PumpUntil(
            threadless.mCore, [&] { return connection->mValues.size() == 3u + period; }, 0));
        EXPECT_EQ(0x77u, connection->mValues.back());
    }
    EXPECT_EQ(1, connected->mCount);
    connection->Close();
    std::remove(faults.c_str());
}

TEST(ServerConnectionTest, ADropIsReportedOnceAndDeliversNothing)
{
    ThreadlessCore threadless;
    // The rule is for message 5, the third byte of a ping, so the connect itself succeeds and the
    // ping sets off the drop.
    const std::string faults = FaultFile("common 5 refuse\n");
    TestLobby lobby("", {"--faults", faults});
    SmartPtr<Recorder> connection(new Recorder);
    connection->SetKeepAlivePeriod(0);
    ASSERT_EQ(QS_Success, connection->ConnectBlock(lobby.Address("common"), 5000));
    SmartPtr<Counter> closed(new Counter);
    connection->SetCloseCompletion(closed.get());
    connection->Ping(1);
    ASSERT_TRUE(PumpUntil(threadless.mCore, [&] { return closed->mCount > 0; }));
    // The extra pumps give a second close report or a late message the chance to appear before the
    // counts are checked.
    threadless.mCore.Pump(5, 0);
    EXPECT_EQ(1, closed->mCount);
    EXPECT_TRUE(connection->mValues.empty());
    std::remove(faults.c_str());
}

TEST(ServerConnectionTest, TheConnectOpFinishesWithTheConnectsStatus)
{
    ThreadlessCore threadless;
    TestLobby lobby;
    SmartPtr<Recorder> connection(new Recorder);
    SmartPtr<ServerConnectionConnectOp> op(
        new ServerConnectionConnectOp(connection.get(), lobby.Address("common")));
    EXPECT_EQ(QS_Success, RunToEnd(threadless.mCore, *op, RunMode_Async));
    // A ping after the op has ended shows that the connection stays open and usable without it.
    connection->Ping(9);
    ASSERT_TRUE(PumpUntil(threadless.mCore, [&] { return !connection->mValues.empty(); }));
    // Without a context an authenticated connect fails and reports it.
    SmartPtr<Counter> connected(new Counter);
    connection->SetConnectCompletion(connected.get());
    connection->SetAuth(nullptr, AuthType_Encrypt);
    EXPECT_EQ(QS_ServerReq_NeedAuthContext,
              connection->ConnectBlock(lobby.Address("common"), 5000));
    // A blocking connect reports its failure through the completion as well as by its return
    // value.
    EXPECT_EQ(1, connected->mCount);
    connection->Close();
}

TEST(ServerConnectionTest, ClosingWhileTheConnectIsPendingReportsItOnceAndTheSocketConnectsAgain)
{
    ThreadlessCore threadless;
    TestLobby lobby;
    SmartPtr<Recorder> connection(new Recorder);
    connection->SetKeepAlivePeriod(0);
    SmartPtr<Counter> connected(new Counter);
    connection->SetConnectCompletion(connected.get());
    // Nothing is pumped yet: the connect waits in the socket's queue.
    const SmartPtr<PeerAuthOp> pending =
        connection->ConnectAsync(lobby.Address("common"), kQORNoTimeout);
    // Holding the op here keeps it alive past the close, so its final status can still be read.
    ASSERT_TRUE(pending);
    EXPECT_EQ(QS_Pending, pending->GetStatus());
    connection->Close();
    threadless.mCore.Pump(5, 0);
    EXPECT_EQ(1, connected->mCount);
    EXPECT_EQ(QS_Killed, connected->mStatus);
    EXPECT_EQ(QS_Killed, pending->GetStatus());
    // Pumping again would bring out a second report of the same killed connect.
    threadless.mCore.Pump(5, 0);
    EXPECT_EQ(1, connected->mCount);

    // The connection is not spent: a new connect runs and carries messages.
    SmartPtr<Counter> again(new Counter);
    // A fresh counter separates the two connects: the old one must still stand at 1 when the
    // second has succeeded.
    connection->SetConnectCompletion(again.get());
    connection->ConnectAsync(lobby.Address("common"), kQORNoTimeout);
    ASSERT_TRUE(PumpUntil(threadless.mCore, [&] { return again->mCount > 0; }));
    EXPECT_EQ(QS_Success, again->mStatus);
    connection->Ping(4);
    ASSERT_TRUE(PumpUntil(threadless.mCore, [&] { return !connection->mValues.empty(); }));
    EXPECT_EQ(std::vector<uint32_t>{4}, connection->mValues);
    EXPECT_EQ(1, connected->mCount);
    connection->Close();
}
