#include "DetectFirewallOp.h"

#include <gtest/gtest.h>

#include <string>

#include "QORServer/QORServerTestSupport.h"

using namespace QORAPI;
using namespace QORTest;

namespace {

class Exposed : public DetectFirewallOp
{
public:
    using DetectFirewallOp::DetectFirewallOp;
    using DetectFirewallOp::GetNextRequest;
};

std::string Hex(const ConstSmartPtr<ByteBuffer>& bytes)
{
    std::string out;
    char pair[4];
    for (uint64_t i = 0; bytes && i < bytes->length(); ++i) {
        std::snprintf(pair, sizeof(pair), "%02X ", bytes->data()[i]);
        out += pair;
    }
    return out;
}

} // namespace

TEST(DetectFirewallOpTest, TheLobbysConnectionTestIsTheseBytes)
{
    SmartPtr<Exposed> op(new Exposed);
    op->mPort = 8888;
    op->mOpenOwnSocket = false;
    op->mConnectionFlag = false;
    op->mWaitTime = 0;
    EXPECT_EQ(op->GetNextRequest(), QS_ServerReq_Recv);
    EXPECT_EQ(Hex(op->GetRequest()), "0F 00 05 03 00 01 00 B8 22 00 00 00 00 00 00 ");
    op->mDatagramMode = true;
    op->GetNextRequest();
    EXPECT_EQ(Hex(op->GetRequest()), "09 00 05 03 00 03 00 B8 22 ");
    EXPECT_EQ(op->GetRecvBudget(), 0xFFFFFFFFu);
}

TEST(DetectFirewallOpTest, TheServerReachesItsPeerByConnectionAndByDatagram)
{
    ThreadlessCore threadless;
    TestLobby lobby;
    for (const AsyncRunMode mode : kBothModes) {
        for (const bool datagram : {false, true}) {
            SCOPED_TRACE(std::string(ModeName(mode)) + (datagram ? " datagram" : " connection"));
            SmartPtr<DetectFirewallOp> op(
                new DetectFirewallOp(OrderedContext({lobby.Address("firewall")}).get()));
            op->mDatagramMode = datagram;
            EXPECT_EQ(RunToEnd(threadless.mCore, *op, mode, kLongWaitMs), QS_Success);
            EXPECT_NE(op->mPort, 0);
            EXPECT_EQ(op->GetPublicAddress().GetHostString(false), "127.0.0.1");
            EXPECT_FALSE(op->GetOwnSocket());
        }
    }
}

TEST(DetectFirewallOpTest, AnswersAndWaitsEndAsTheyShould)
{
    struct Case
    {
        const char* mName;
        bool mDatagram;
        const char* mAnswer;
        QORStatus mStatus;
        bool mAddressSet;
    };
    const Case cases[] = {
        {"reached", false, "050300020000000100007F", QS_Success, true},
        {"three bytes after the status", false, "05030002000000010000", QS_Success, false},
        {"address 0", false, "0503000200000000000000", QS_Success, false},
        {"not reached", false, "0503000200FFFF0100007F", -1, true},
        {"another message type", false, "050300090000000100007F", QS_ServerReq_InvalidReplyHeader,
         false},
        {"no datagram within the wait time", true, "050300020000000100007F", QS_TimedOut, true},
    };
    ThreadlessCore threadless;
    for (const Case& c : cases) {
        const std::string faults = FaultFile(std::string("firewall * answer ") + c.mAnswer + "\n");
        TestLobby lobby("", {"--faults", faults});
        for (const AsyncRunMode mode : kBothModes) {
            SCOPED_TRACE(std::string(c.mName) + ", " + ModeName(mode));
            SmartPtr<DetectFirewallOp> op(
                new DetectFirewallOp(OrderedContext({lobby.Address("firewall")}).get()));
            op->mDatagramMode = c.mDatagram;
            op->mWaitTime = 100;
            EXPECT_EQ(RunToEnd(threadless.mCore, *op, mode, kLongWaitMs), c.mStatus);
            EXPECT_EQ(op->GetPublicAddress().IsValid(), c.mAddressSet);
        }
        std::remove(faults.c_str());
    }
}
