#include "SocketOps.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "QORCommon/QORTestFolder.h"
#include "QORCommon/QORTestSupport.h"
#include "QORSocketTestSupport.h"

using namespace QORAPI;
using namespace QORTest;

namespace {

std::string LittleEndian(uint32_t value, int size)
{
    std::string out;
    for (int i = 0; i < size; ++i)
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
    return out;
}

// Exposes how much memory the collector took.
class CollectorRecvOp : public RecvBytesOp
{
public:
    using RecvBytesOp::RecvBytesOp;
    uint64_t CollectorCapacity() const { return mCollector.capacity(); }
};

struct FrameCase
{
    unsigned char fieldSize;
    std::string header;
    size_t body;
};

} // namespace

TEST(SocketOpsTest, FramesOfEachLengthFieldSizeAndTheEscape)
{
    const std::vector<FrameCase> cases = {
        {1, LittleEndian(1 + 10, 1), 10},
        {2, LittleEndian(2 + 300, 2), 300},
        {2, LittleEndian(0xFFFE, 2), 0xFFFC},
        {2, LittleEndian(0xFFFF, 2) + LittleEndian(70000 + 4, 4), 70000},
        {4, LittleEndian(4 + 5, 4), 5},
        {4, LittleEndian(255999, 4), 255995},
    };
    for (const FrameCase& frame : cases) {
        SCOPED_TRACE(frame.body);
        TcpPair<QueueSocket> pair;
        pair.mClient->SetLengthFieldSize(frame.fieldSize);
        std::string body(frame.body, 'b');
        body.back() = 'e';
        std::thread sender([&] { pair.PeerSend(frame.header + body); });
        SmartPtr<RecvMsgOp> op(new RecvMsgOp(pair.mClient.get()));
        EXPECT_TRUE(op->RunBlock(kLongWaitMs));
        sender.join();
        EXPECT_EQ(Text(op->GetMsg()), body);
    }
}

TEST(SocketOpsTest, FramesOutOfBoundsEndTheirOpAndCloseTheConnection)
{
    struct BadCase
    {
        unsigned char fieldSize;
        std::string header;
        QORStatus status;
    };
    const std::vector<BadCase> cases = {
        {4, LittleEndian(256000, 4), QS_RecvMsg_InvalidMessageLength},
        {4, LittleEndian(0xFFFFFFF0u, 4), QS_RecvMsg_InvalidMessageLength},
        {4, LittleEndian(4, 4), QS_RecvMsg_InvalidMessageLength},
        {1, LittleEndian(1, 1), QS_RecvMsg_InvalidMessageLength},
        {2, LittleEndian(0xFFFF, 2) + LittleEndian(300000, 4), QS_RecvMsg_InvalidMessageLength},
        {3, LittleEndian(10, 3), QS_RecvMsg_InvalidLengthFieldSize},
    };
    for (const BadCase& bad : cases) {
        SCOPED_TRACE(bad.status);
        ThreadlessCore threadless;
        TcpPair<QueueSocket> pair;
        pair.mClient->SetLengthFieldSize(bad.fieldSize);
        std::vector<std::string> log;
        SmartPtr<OrderCompletion> done(new OrderCompletion(log, "recv"));
        SmartPtr<OrderCompletion> closed(new OrderCompletion(log, "close"));
        pair.mClient->SetCloseCompletion(closed.get());
        pair.PeerSend(bad.header);
        SmartPtr<RecvMsgOp> op(new RecvMsgOp);
        op->SetCompletion(SmartPtr<AsyncOpCompletion>(done.get()));
        pair.mClient->QueueOp(op.get(), -1);
        EXPECT_TRUE(PumpUntil(threadless.mCore, [&] { return log.size() == 2; }));
        const std::string status = std::to_string(bad.status);
        EXPECT_EQ(log, (std::vector<std::string>{"recv:" + status, "close:" + status}));
        EXPECT_FALSE(pair.mClient->IsValid());
    }
}

TEST(SocketOpsTest, ReceivingIntoAFileReportsProgressAndSetsTheFileTime)
{
    ThreadlessCore threadless;
    TestFolder folder;
    TcpPair<QueueSocket> pair;
    SmartPtr<RecvBytesOp> op(new RecvBytesOp(0, pair.mClient.get()));
    op->mFilePath = folder.Game("got.bin");
    op->mFileTime = 1234567890;
    std::vector<uint64_t> reports;
    SmartPtr<RecordingCompletion> progress(new RecordingCompletion);
    progress->mOnComplete = [&](SmartPtr<AsyncOp> chunk) {
        reports.push_back(static_cast<RecvChunkOp*>(chunk.get())->GetRecvOp()->GetReceived());
    };
    op->SetProgressCompletion(progress.get(), 100);
    op->RunAsync();
    std::string all;
    for (int chunk = 1; chunk <= 6; ++chunk) {
        const std::string bytes(60, static_cast<char>('0' + chunk));
        all += bytes;
        pair.PeerSend(bytes);
        EXPECT_TRUE(PumpUntil(threadless.mCore, [&] { return op->GetReceived() == 60u * chunk; }));
        threadless.mCore.Pump(0, 0);
    }
    // Reports after the 2nd, 4th and 6th chunk; after the 5th the count is exactly the step.
    EXPECT_EQ(reports, (std::vector<uint64_t>{120, 240, 360}));
    pair.mPeer->Close();
    EXPECT_TRUE(PumpUntil(threadless.mCore, [&] { return op->GetStatus() != QS_Pending; }));
    EXPECT_EQ(op->GetStatus(), QS_Success);
    std::ifstream file(folder.Native("got.bin"), std::ios::binary);
    std::stringstream content;
    content << file.rdbuf();
    EXPECT_EQ(content.str(), all);
    struct stat status
    {};
    ASSERT_EQ(stat(folder.Native("got.bin").c_str(), &status), 0);
    EXPECT_EQ(status.st_mtime, 1234567890);
}

TEST(SocketOpsTest, ReceivingACountEndsAtItOrAtAnEarlyClose)
{
    {
        TcpPair<QueueSocket> pair;
        pair.PeerSend("abcdefgh");
        SmartPtr<RecvBytesOp> op(new RecvBytesOp(5, pair.mClient.get()));
        EXPECT_TRUE(op->RunBlock(kLongWaitMs));
        EXPECT_EQ(Text(op->GetBytes()), "abcde");
        SmartPtr<RecvBytesOp> rest(new RecvBytesOp(0, pair.mClient.get()));
        pair.mPeer->Close();
        EXPECT_TRUE(rest->RunBlock(kLongWaitMs));
        EXPECT_EQ(Text(rest->GetBytes()), "fgh");
    }
    {
        // A huge announced count takes memory only as bytes arrive.
        TcpPair<QueueSocket> pair;
        pair.PeerSend("0123456789");
        pair.mPeer->Close();
        SmartPtr<CollectorRecvOp> op(new CollectorRecvOp(0xFFFFFFFFul, pair.mClient.get()));
        EXPECT_FALSE(op->RunBlock(kLongWaitMs));
        EXPECT_EQ(op->GetStatus(), QS_AsyncSocket_Shutdown);
        EXPECT_EQ(op->GetReceived(), 10u);
        EXPECT_LE(op->CollectorCapacity(), RecvBytesOp::kCollectorStep);
    }
}

TEST(SocketOpsTest, TextLinesEndAtCRLFAndAtTheirLimit)
{
    struct LineCase
    {
        std::string bytes;
        std::string line;
    };
    const std::vector<LineCase> cases = {
        {"abc\r\n", std::string("abc") + '\0'},
        {"a\nb\r\n", std::string("a\nb") + '\0'},
        {"a\rb\r\n", std::string("a\rb") + '\0'},
        {"\r\n", std::string(1, '\0')},
        {std::string(8190, 'x') + "\r\n", std::string(8190, 'x') + '\0'},
    };
    for (const LineCase& line : cases) {
        TcpPair<QueueSocket> pair;
        pair.PeerSend(line.bytes + "next\r\n");
        SmartPtr<RecvCRMsgOp> op(new RecvCRMsgOp(pair.mClient.get()));
        EXPECT_TRUE(op->RunBlock(kLongWaitMs));
        EXPECT_EQ(Text(op->GetBytes()), line.line);
        EXPECT_TRUE(op->RunBlock(kLongWaitMs));
        EXPECT_EQ(Text(op->GetBytes()), std::string("next") + '\0');
    }

    // Without its end a line stops at 8 KiB, and the queue closes the connection.
    ThreadlessCore threadless;
    TcpPair<QueueSocket> pair;
    std::vector<std::string> log;
    SmartPtr<OrderCompletion> closed(new OrderCompletion(log, "close"));
    pair.mClient->SetCloseCompletion(closed.get());
    std::thread sender([&] { pair.PeerSend(std::string(9000, 'y')); });
    SmartPtr<RecvCRMsgOp> op(new RecvCRMsgOp);
    op->SetCompletion(SmartPtr<AsyncOpCompletion>(new OrderCompletion(log, "line")));
    pair.mClient->QueueOp(op.get(), -1);
    EXPECT_TRUE(PumpUntil(threadless.mCore, [&] { return log.size() == 2; }));
    sender.join();
    const std::string status = std::to_string(QS_RecvMsg_InvalidMessageLength);
    EXPECT_EQ(log, (std::vector<std::string>{"line:" + status, "close:" + status}));
    EXPECT_FALSE(pair.mClient->IsValid());
}

TEST(SocketOpsTest, SendsFramesBytesAndDatagrams)
{
    TcpPair<QueueSocket> pair;
    SmartPtr<SendBytesOp> empty(new SendBytesOp(nullptr, pair.mClient.get()));
    EXPECT_TRUE(empty->RunBlock(0));
    SmartPtr<SendMsgOp> frame(new SendMsgOp(Bytes("\x07ping!!").get(), pair.mClient.get()));
    EXPECT_TRUE(frame->RunBlock(kLongWaitMs));
    EXPECT_EQ(pair.PeerRecv(7), "\x07ping!!");

    SmartPtr<AsyncSocket> receiver(new AsyncSocket(SocketType_UDP));
    ASSERT_EQ(receiver->Bind(Loopback(0), false), QS_Success);
    SmartPtr<AsyncSocket> sender(new AsyncSocket(SocketType_UDP));
    SmartPtr<SendBytesToOp> datagram(
        new SendBytesToOp(Bytes("dgram").get(), Loopback(receiver->GetLocalPort()), sender.get()));
    EXPECT_TRUE(datagram->RunBlock(kLongWaitMs));
    SmartPtr<RecvBytesFromOp> recv(new RecvBytesFromOp(64, receiver.get()));
    EXPECT_TRUE(recv->RunBlock(kLongWaitMs));
    EXPECT_EQ(Text(recv->GetBytes()), "dgram");
    EXPECT_EQ(recv->GetSender(), Loopback(sender->GetLocalPort()));

    SmartPtr<RecvSomeBytesOp> some(new RecvSomeBytesOp(64, pair.mPeer.get()));
    pair.mClient->Send("xyz", 3, nullptr);
    EXPECT_TRUE(some->RunBlock(kLongWaitMs));
    EXPECT_EQ(Text(some->GetBytes()), "xyz");
}
