#include "DBProxyOp.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "QORServer/QORServerTestSupport.h"
#include "ReadBuffer.h"
#include "WriteBuffer.h"

using namespace QORAPI;
using namespace QORTest;

namespace {

// The version check of a product version that has no patches, asked through the bare request.
SmartPtr<DBProxyOp> VersionRequest(ServerContext* context)
{
    SmartPtr<DBProxyOp> op(new DBProxyOp(context));
    op->mMessageType = 1004;
    op->mSubType = 1;
    WriteBuffer data;
    data.AppendString("Varnhold", 2);
    data.AppendString("en", 2);
    data.AppendString("1.1", 2);
    data.AppendByte(0);
    data.AppendByte(1);
    op->mRequestData = new ByteBuffer(data.data(), data.length());
    return op;
}

// What the server's reply data holds for it: the latest version, an empty text, no patches.
std::vector<uint8_t> ExpectedPayload()
{
    return {3, 0, '1', '.', '2', 0, 0, 0, 0};
}

std::vector<uint8_t> Bytes(const ConstSmartPtr<ByteBuffer>& buffer)
{
    return std::vector<uint8_t>(buffer->data(), buffer->data() + buffer->length());
}

class DBProxyOpTest : public testing::Test
{
protected:
    ThreadlessCore mThreadless;
};

} // namespace

TEST_F(DBProxyOpTest, RepliesInSeveralPartsAreJoined)
{
    for (const char* parts : {"1", "3"}) {
        TestLobby lobby(CommittedConfig(), {"--dbproxy-parts", parts});
        for (const AsyncRunMode mode : kBothModes) {
            SCOPED_TRACE(testing::Message() << ModeName(mode) << " parts " << parts);
            const SmartPtr<DBProxyOp> op =
                VersionRequest(OrderedContext({lobby.Address("dbproxy")}).get());
            EXPECT_EQ(QS_DBProxyServ_ValidNotLatest, RunToEnd(mThreadless.mCore, *op, mode));
            EXPECT_EQ(1004, op->GetReplyMessageType());
            EXPECT_EQ(2, op->GetReplySubType());
            EXPECT_EQ(ExpectedPayload(), Bytes(op->GetReplyData()));
        }
    }
}

TEST_F(DBProxyOpTest, ALostAttemptLeavesNoBytesInTheNextServersReply)
{
    // The first server sends the first of three parts (a 4-byte frame, 12 header bytes and 3
    // payload bytes) and closes.
    const std::string faults = FaultFile("dbproxy 1004 close-after 19\n");
    TestLobby broken(CommittedConfig(), {"--dbproxy-parts", "3", "--faults", faults});
    TestLobby good(CommittedConfig());
    for (const AsyncRunMode mode : kBothModes) {
        SCOPED_TRACE(ModeName(mode));
        const SmartPtr<DBProxyOp> op = VersionRequest(
            OrderedContext({broken.Address("dbproxy"), good.Address("dbproxy")}).get());
        EXPECT_EQ(QS_DBProxyServ_ValidNotLatest, RunToEnd(mThreadless.mCore, *op, mode));
        EXPECT_EQ(ExpectedPayload(), Bytes(op->GetReplyData()));
        EXPECT_EQ(good.Address("dbproxy"), op->GetCurrentAddr());
    }
    std::remove(faults.c_str());
}

TEST_F(DBProxyOpTest, PartsOfAnotherServiceAreRefused)
{
    struct Case
    {
        const char* answer;
        QORStatus status;
    };
    // Header kind 5, service 15 (or 14), type 1004, sub-type 2, status 0, no text, last part.
    for (const Case& c : {Case{"050F00EC030200000000000080", QS_ServerReq_InvalidReplyHeader},
                          Case{"030E00EC030200000000000080", QS_ServerReq_InvalidReplyHeader},
                          Case{"050E00EC0302000000", QS_ServerReq_UnpackFailure}}) {
        SCOPED_TRACE(c.answer);
        const std::string faults = FaultFile(std::string("dbproxy 1004 answer ") + c.answer + "\n");
        TestLobby lobby(CommittedConfig(), {"--faults", faults});
        const SmartPtr<DBProxyOp> op =
            VersionRequest(OrderedContext({lobby.Address("dbproxy")}).get());
        EXPECT_EQ(c.status, RunToEnd(mThreadless.mCore, *op, RunMode_Blocking));
        std::remove(faults.c_str());
    }
}
