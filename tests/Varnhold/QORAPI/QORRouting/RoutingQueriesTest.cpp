#include "RoutingQueries.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "QORServer/QORServerTestSupport.h"
#include "RoutingTestSupport.h"

using namespace QORAPI;
using namespace QORTest;

TEST(RoutingQueriesTest, TheRoomListIsAskedForWithoutAConnection)
{
    ThreadlessCore threadless;
    TestLobby lobby("", {"--routing", "0", "--routing-trace", "1"});
    ASSERT_TRUE(lobby.mReady);
    // A client opens a chat room; the query sees it.
    SmartPtr<RoutingConnection> connection(new RoutingConnection);
    SmartPtr<KeepingCompletion> done(new KeepingCompletion);
    ASSERT_EQ(QS_Success, connection->ConnectBlock(lobby.Address("routing"), 5000));
    connection->Register(L"host", L"", 0, 0, 0, 0, done.get());
    connection->CreateGroup(0xFFFF, L"Lobby", L"", 0, 0x800, 1, 0, done.get());
    ASSERT_TRUE(PumpUntil(threadless.mCore, [&] { return done->mOps.size() == 2; }));

    // Built with mask 0 and changed to 41 (name, flags, member count) before the run.
    SmartPtr<RoutingGetGroupListReqOp> query(
        new RoutingGetGroupListReqOp(lobby.Address("routing"), 0));
    query->mGroupListOp->mFieldMask = 41;
    EXPECT_EQ(QS_Success, RunToEnd(threadless.mCore, *query, RunMode_Async));
    EXPECT_EQ(ToHex(FromHex("07 00 03 07 1A 29 00")),
              ToHex(Wire(query->GetRequest()->data(),
                         query->GetRequest()->data() + query->GetRequest()->length())));
    std::string line;
    ASSERT_TRUE(lobby.NextLine("vhlobbyserver routing received 03071a", line));
    EXPECT_EQ("2900", line);
    const RoutingGroupMap& groups = query->mGroupListOp->mGroups;
    ASSERT_EQ(1u, groups.size());
    EXPECT_EQ(L"Lobby", groups.begin()->second->mName);
    EXPECT_EQ(0x800u, groups.begin()->second->mFlags);
    EXPECT_EQ(1, groups.begin()->second->mMemberCount);
    connection->Close();
    threadless.mCore.Pump(0, 0);
    done->mOps.clear();
}

TEST(RoutingQueriesTest, TheRoomListEndsWithTheServersStatusOrAnUnpackFailure)
{
    struct Case
    {
        const char* mAnswer;
        QORStatus mStatus;
    };
    for (const Case& row : {Case{"0307193cf6", QS_RoutingServG2_BlankNamesNotAllowed},
                            Case{"03071900000000010002", QS_MessageUnpackFailure},
                            Case{"0307180000", QS_ServerReq_InvalidReplyHeader}}) {
        SCOPED_TRACE(row.mAnswer);
        ThreadlessCore threadless;
        const std::string faults =
            FaultFile(std::string("routing 26 answer ") + row.mAnswer + "\n");
        TestLobby lobby("", {"--routing", "0", "--faults", faults});
        SmartPtr<RoutingGetGroupListReqOp> query(
            new RoutingGetGroupListReqOp(lobby.Address("routing"), 41));
        EXPECT_EQ(row.mStatus, RunToEnd(threadless.mCore, *query, RunMode_Async));
        EXPECT_TRUE(query->mGroupListOp->mGroups.empty());
        std::remove(faults.c_str());
    }
}

TEST(RoutingQueriesTest, TheUserStatusDatagramAndItsAnswers)
{
    struct Case
    {
        const char* mRule;
        QORStatus mStatus;
        std::map<uint32_t, uint8_t> mStatuses;
    };
    for (const Case& row :
         {Case{"", QS_Success, {{3, 0}, {5, 0}}},
          Case{"routing 72 answer 030749020001", QS_Success, {{3, 0}, {5, 1}}},
          Case{"routing 72 answer 0307490107", QS_InvalidMessage, {{3, 9}, {5, 9}}},
          Case{"routing 72 answer 03074902", QS_MessageUnpackFailure, {{3, 9}, {5, 9}}},
          Case{"routing 72 stall", QS_NoReply, {{3, 9}, {5, 9}}}}) {
        SCOPED_TRACE(row.mRule);
        ThreadlessCore threadless;
        const std::string faults = FaultFile(std::string(row.mRule) + "\n");
        TestLobby lobby("", {"--routing", "0", "--faults", faults});
        SmartPtr<RoutingGetUserStatusOp> query(
            new RoutingGetUserStatusOp(lobby.Address("routing"), nullptr));
        EXPECT_EQ(3, query->mMaxRetries);
        EXPECT_EQ(1000u, query->mTryTimeout);
        query->mTryTimeout = 20;
        query->AddQORUserId(5);
        query->mUserStatuses[3] = 9;
        query->mUserStatuses[5] = 9;
        query->AddQORUserId(3);
        EXPECT_EQ(row.mStatus, RunToEnd(threadless.mCore, *query, RunMode_Async));
        EXPECT_EQ(ToHex(FromHex("03 07 48 02 03 00 00 00 05 00 00 00")),
                  ToHex(Wire(query->mRequest->data(),
                             query->mRequest->data() + query->mRequest->length())));
        EXPECT_EQ(row.mStatuses, query->mUserStatuses);
        if (row.mStatus == QS_NoReply) {
            EXPECT_EQ(3, query->GetTries());
        }
        std::remove(faults.c_str());
    }
}
