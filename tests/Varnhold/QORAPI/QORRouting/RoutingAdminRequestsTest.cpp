/*
 * Checks the routing requests that administer groups, test a firewall and disconnect a client. The
 * wire tests play the server by hand: they start a request, compare its bytes with a frame built
 * from a type and fields, and feed back replies to see which pending request takes them. The lobby
 * tests run clients against a test server and wait for completions. Order matters throughout,
 * since a status reply carries only a status and goes to the oldest request still waiting for one.
 */
#include "RoutingAdminRequests.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "RoutingTestSupport.h"

using namespace QORAPI;
using namespace QORTest;

namespace {

typedef RoutingWireTest RoutingAdminRequestsTest;

struct FrameCase
{
    const char* mName;
    std::function<void(RoutingConnection&)> mCall;
    Wire mBody;
};

TEST_F(RoutingAdminRequestsTest, EveryRequestSendsItsFieldsInOneFrame)
{
    const std::vector<FrameCase> cases = {
        {"DisconnectClient: the header alone",
         [](RoutingConnection& c) { c.DisconnectClient(nullptr); }, Body(20, {})},
        {"DetectFirewall without listening sends the port given",
         [](RoutingConnection& c) { c.DetectFirewall(700, 5000, false, nullptr); },
         Body(18, {U16(700), U32(5000)})},
        {"RelinquishCaptaincy",
         [](RoutingConnection& c) { c.RelinquishCaptaincy(7, 0x0105, nullptr); },
         Body(53, {U16(7), U16(0x0105)})},
        {"SetGroupMaxPlayers", [](RoutingConnection& c) { c.SetGroupMaxPlayers(7, 12, nullptr); },
         Body(62, {U16(7), U16(12)})},
        {"SetGroupName", [](RoutingConnection& c) { c.SetGroupName(7, L"Hall", nullptr); },
         Body(63, {U16(7), W2(L"Hall")})},
        {"SetGroupName with an empty name: the count 0",
         [](RoutingConnection& c) { c.SetGroupName(0xFFFE, L"", nullptr); },
         Body(63, {U16(0xFFFE), W2(L"")})},
        {"SetGroupPassword",
         [](RoutingConnection& c) {
             // The fields must be in place before RunAsync, since the request goes out with what
             // they hold.
             SmartPtr<RoutingSetGroupPasswordOp> op(new RoutingSetGroupPasswordOp(&c));
             op->mGroupId = 3;
             op->mPassword = L"pw";
             op->RunAsync(kQORNoTimeout);
         },
         Body(64, {U16(3), W2(L"pw")})},
    };
    for (const FrameCase& row : cases) {
        SCOPED_TRACE(row.mName);
        row.mCall(*mConnection);
        // Each row takes its own frame; a second frame from one row would be left over and fail
        // the next row's comparison.
        EXPECT_EQ(ToHex(Framed(row.mBody)), ToHex(NextFrame()));
    }
    // A name wider than its count is refused and nothing goes out: the next frame is the next
    // request's.
    SmartPtr<RoutingSetGroupNameOp> wide(new RoutingSetGroupNameOp(mConnection.get()));
    // 0x10000 is 65536 characters, one more than a 16-bit count can hold; the count would wrap to
    // 0.
    wide->mName.assign(0x10000, L'n');
    wide->SetCompletion(mDone.get());
    wide->RunAsync(kQORNoTimeout);
    mThreadless.mCore.Pump(0, 0);
    EXPECT_EQ(QS_InvalidMessage, wide->GetStatus());
    mConnection->SetGroupMaxPlayers(1, 2, nullptr);
    EXPECT_EQ(ToHex(Framed(Body(62, {U16(1), U16(2)}))), ToHex(NextFrame()));
}

TEST_F(RoutingAdminRequestsTest, AListeningFirewallTestSendsThePortItListensOn)
{
    auto* raw = new RoutingDetectFirewallOp(mConnection.get());
    raw->mMaxWait = 250;
    SmartPtr<RoutingDetectFirewallOp> op = Pending(raw);
    ASSERT_TRUE(op->mListenSocket);
    // The test asks for no port, so a nonzero value is the one the op got by listening.
    ASSERT_NE(0, op->mPort);
    EXPECT_TRUE(op->mAwaitingFirstReply);
    EXPECT_EQ(ToHex(Framed(Body(18, {U16(op->mPort), U32(250)}))), ToHex(NextFrame()));
    // It listens: a connection to the port is taken by the system.
    SmartPtr<AsyncSocket> probe(new AsyncSocket(SocketType_TCP));
    EXPECT_EQ(QS_Success, probe->Fn2B0E60(Loopback(op->mPort)) == QS_TimedOut
                              ? probe->WaitForConnect(5000)
                              : QS_Success);
    probe->Close();
    // The result ends it and closes the socket.
    Answer(Body(66, {U16(0)}));
    // The status reply ends only the first wait; this result, a status followed by a port, is what
    // completes the op.
    Answer(Body(19, {U16(0), U16(700)}));
    ASSERT_TRUE(PumpUntil(mThreadless.mCore, [&] { return op->GetStatus() != QS_Pending; }));
    EXPECT_EQ(QS_Success, op->GetStatus());
    // The result's port overwrites the one the op listened on, so the listening port can only be
    // read before this point.
    EXPECT_EQ(700, op->mPort);
    EXPECT_FALSE(op->mListenSocket);
}

TEST_F(RoutingAdminRequestsTest, TheFirewallTestTakesOneStatusReplyThenItsResult)
{
    struct Step
    {
        Wire mBody;
        // The statuses after the step: the firewall test's and the group request's behind it.
        QORStatus mFirewall;
        QORStatus mGroup;
    };
    struct Case
    {
        const char* mName;
        std::vector<Step> mSteps;
        uint16_t mPort;
    };
    // Negative statuses travel as 16 bits: -2529 goes out as 65536 - 2529 = 63007 and is read back
    // as the signed value. In the second case the firewall test has used up its one status reply,
    // so the next falls through to the group request; the result then ends the test with a failure
    // but still sets port 9. In the third case the refusal takes the test out of the line, so the
    // next status reply completes the group request and the port stays 700.
    const std::vector<Case> cases = {
        {"accepted, then the result",
         {{Body(66, {U16(0)}), QS_Pending, QS_Pending},
          {Body(19, {U16(0), U16(700)}), QS_Success, QS_Pending}},
         700},
        {"a second status reply goes to the request behind",
         {{Body(66, {U16(0)}), QS_Pending, QS_Pending},
          {Body(66, {U16(static_cast<uint16_t>(-2529))}), QS_Pending,
           QS_RoutingServG2_MustBeCaptain},
          {Body(19, {U16(static_cast<uint16_t>(-2514)), U16(9)}), QS_RoutingServG2_ConnectFailure,
           QS_RoutingServG2_MustBeCaptain}},
         9},
        {"a refusing status reply ends it; the result is no longer its",
         {{Body(66, {U16(static_cast<uint16_t>(-2520))}), QS_RoutingServG2_GroupDoesNotExist,
           QS_Pending},
          {Body(66, {U16(0)}), QS_RoutingServG2_GroupDoesNotExist, QS_Success}},
         700},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mName);
        auto* raw = new RoutingDetectFirewallOp(mConnection.get());
        raw->mPort = 700;
        raw->mListen = false;
        SmartPtr<RoutingDetectFirewallOp> firewall = Pending(raw);
        // The group request must start after the firewall test, because the older of the two gets
        // the first status reply.
        auto* rawGroup = new RoutingSetGroupMaxPlayersOp(mConnection.get());
        SmartPtr<RoutingSetGroupMaxPlayersOp> group = Pending(rawGroup);
        EXPECT_FALSE(firewall->mListenSocket);
        for (const Step& step : c.mSteps) {
            Answer(step.mBody);
            PumpUntil(mThreadless.mCore, [&] {
                return firewall->GetStatus() == step.mFirewall && group->GetStatus() == step.mGroup;
            });
            EXPECT_EQ(step.mFirewall, firewall->GetStatus());
            EXPECT_EQ(step.mGroup, group->GetStatus());
        }
        EXPECT_EQ(c.mPort, firewall->mPort);
        // Whatever is still pending ends with the connection in TearDown; clear the way for the
        // next case.
        if (group->GetStatus() == QS_Pending) {
            // A status of 0 completes the group request; left pending, it would take the first
            // reply of the next case.
            Answer(Body(66, {U16(0)}));
            PumpUntil(mThreadless.mCore, [&] { return group->GetStatus() != QS_Pending; });
        }
    }
}

TEST_F(RoutingAdminRequestsTest, TheDisconnectRequestIsNeverPendingAndNeverCompletes)
{
    auto* raw = new RoutingDisconnectClientOp(mConnection.get());
    SmartPtr<RoutingDisconnectClientOp> op = Pending(raw);
    EXPECT_EQ(ToHex(Framed(Body(20, {}))), ToHex(NextFrame()));
    // A status reply finds no pending request to take it.
    Answer(Body(66, {U16(0)}));
    mThreadless.mCore.Pump(0, 0);
    // The op is sent but does not join the pending requests, so the reply cannot complete it: its
    // status stays Pending and no completion is recorded.
    EXPECT_EQ(QS_Pending, op->GetStatus());
    EXPECT_TRUE(mDone->mOps.empty());
}

class RoutingAdminLobbyTest : public RoutingLobbyTest
{
protected:
    // The trace option makes the server print the bytes it receives, which the last test reads.
    RoutingAdminLobbyTest() : RoutingLobbyTest("", {"--routing", "0", "--routing-trace", "1"}) {}
};

TEST_F(RoutingAdminLobbyTest, OnlyTheCaptainChangesAGroupAndCanHandTheCaptaincyOver)
{
    ASSERT_TRUE(mLobby.mReady);
    Connect(mHost, L"host");
    Connect(mGuest, L"guest");
    // Creating the group makes the host its captain, and the guest then joins as a plain member;
    // the cases below rest on these roles.
    mHost.mConnection->CreateGroup(0xFFFF, L"Hall", L"", 8, 0x800, 1, 0, mHost.mDone.get());
    RoutingCreateGroupOp* created = Wait<RoutingCreateGroupOp>(mHost);
    ASSERT_NE(nullptr, created);
    ASSERT_EQ(QS_Success, created->GetStatus());
    const uint16_t room = created->mGroupId;
    mGuest.mConnection->JoinGroup(room, L"", L"", 0, 0, mGuest.mDone.get());
    ASSERT_EQ(QS_Success, Wait<RoutingJoinGroupOp>(mGuest)->GetStatus());

    struct Case
    {
        const char* mName;
        Client* mWho;
        std::function<void(RoutingConnection&, AsyncOpCompletion*)> mCall;
        QORStatus mStatus;
    };
    // The cases share one group and must run in this order. The guest's rename is refused before
    // the fifth case hands over the captaincy and accepted after it, when the host's is refused.
    // 0x7FFF is not a member's id, so that handover fails and the host is still captain for the
    // next one.
    const std::vector<Case> cases = {
        {"the captain sets the limit", &mHost,
         [&](RoutingConnection& c, AsyncOpCompletion* d) { c.SetGroupMaxPlayers(room, 4, d); },
         QS_Success},
        {"a member may not rename", &mGuest,
         [&](RoutingConnection& c, AsyncOpCompletion* d) { c.SetGroupName(room, L"Mine", d); },
         QS_RoutingServG2_MustBeCaptain},
        {"no such group", &mHost,
         [&](RoutingConnection& c, AsyncOpCompletion* d) { c.SetGroupName(9999, L"X", d); },
         QS_RoutingServG2_GroupDoesNotExist},
        {"the captaincy goes only to a member", &mHost,
         [&](RoutingConnection& c, AsyncOpCompletion* d) {
             c.RelinquishCaptaincy(room, 0x7FFF, d);
         },
         QS_RoutingServG2_ClientNotInGroup},
        {"the captaincy goes to the guest", &mHost,
         [&](RoutingConnection& c, AsyncOpCompletion* d) {
             c.RelinquishCaptaincy(room, mGuest.mId, d);
         },
         QS_Success},
        {"the old captain may no longer rename", &mHost,
         [&](RoutingConnection& c, AsyncOpCompletion* d) { c.SetGroupName(room, L"Old", d); },
         QS_RoutingServG2_MustBeCaptain},
        {"the new one may", &mGuest,
         [&](RoutingConnection& c, AsyncOpCompletion* d) { c.SetGroupName(room, L"New", d); },
         QS_Success},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mName);
        c.mCall(*c.mWho->mConnection, c.mWho->mDone.get());
        // Waiting after each call keeps one request in flight, so the completion belongs to this
        // case.
        AsyncOp* done = Wait<AsyncOp>(*c.mWho);
        ASSERT_NE(nullptr, done);
        EXPECT_EQ(c.mStatus, done->GetStatus());
    }
    // The group list shows the new name and limit.
    mHost.mConnection->GetGroupList(0xFF, mHost.mDone.get());
    auto* list = Wait<RoutingGetGroupListOp>(mHost);
    ASSERT_NE(nullptr, list);
    ASSERT_EQ(QS_Success, list->GetStatus());
    bool seen = false;
    for (const auto& entry : list->mGroups)
        if (entry.first == room) {
            seen = true;
            EXPECT_EQ(L"New", entry.second->mName);
            // The limit of 4 was set by the first captain and outlasts the handover.
            EXPECT_EQ(4, entry.second->mMaxPlayers);
        }
    // If the list lacked the group, the loop would check nothing and the test would pass without
    // this.
    EXPECT_TRUE(seen);
}

TEST_F(RoutingAdminLobbyTest, TheServerReachesAListeningPortAndNotAClosedOne)
{
    ASSERT_TRUE(mLobby.mReady);
    Connect(mHost, L"host");
    // Port 0 with listening leaves the choice of port to the op, which reports it in mPort.
    mHost.mConnection->DetectFirewall(0, 1000, true, mHost.mDone.get());
    auto* open = Wait<RoutingDetectFirewallOp>(mHost);
    ASSERT_NE(nullptr, open);
    EXPECT_EQ(QS_Success, open->GetStatus());
    EXPECT_NE(0, open->mPort);
    const uint16_t closed = ClosedPort().GetPort();
    mHost.mConnection->DetectFirewall(closed, 200, false, mHost.mDone.get());
    auto* shut = Wait<RoutingDetectFirewallOp>(mHost);
    ASSERT_NE(nullptr, shut);
    EXPECT_EQ(QS_RoutingServG2_ConnectFailure, shut->GetStatus());
    EXPECT_EQ(closed, shut->mPort);
    // The disconnect request reaches the server as its three bytes.
    mHost.mConnection->DisconnectClient(mHost.mDone.get());
    // A request behind it, answered, shows it went out first.
    mHost.mConnection->SetGroupMaxPlayers(9999, 1, mHost.mDone.get());
    // The disconnect request never completes, so the completion that arrives is the group
    // request's. Its error answer is enough, as it proves that the server has read this far.
    auto* behind = Wait<RoutingSetGroupMaxPlayersOp>(mHost);
    ASSERT_NE(nullptr, behind);
    EXPECT_EQ(QS_RoutingServG2_GroupDoesNotExist, behind->GetStatus());
    std::string line;
    bool seen = false;
    // The last byte, 14 in hex, is the 20 that Body(20, {}) uses for this request in the wire
    // tests. The loop ends when the line is found or when no further line comes.
    while (!seen && mLobby.NextLine("vhlobbyserver routing received ", line))
        seen = line == "030714";
    EXPECT_TRUE(seen);
}

} // namespace
