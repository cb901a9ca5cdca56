#include "EventReportOp.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "QORCrypt/QORCryptTestSupport.h"
#include "QORServer/QORServerTestSupport.h"

using namespace QORAPI;
using namespace QORTest;
using QORCryptTest::ToHex;

TEST(EventReportOpTest, EveryReportSendsItsBlocksDetailsAndAttachmentsInOrder)
{
    ThreadlessCore threadless;
    TestLobby lobby("", {"--event", "0"});
    struct Case
    {
        const char* mName;
        std::function<void(EventReportOp&)> mFill;
        const char* mBytes;
    };
    const SmartPtr<ByteBuffer> data(new ByteBuffer("ab", 2));
    const std::vector<Case> cases = {
        {"empty, type 7", [](EventReportOp&) {}, "0e00000005040001000000000700"},
        {"a user block alone carries the constant 1 before the id",
         [](EventReportOp& op) { op.SetUserInfo(0x01020304, L"u"); },
         "180000000504000100080000"
         "0700"
         "0100"
         "04030201"
         "01007500"},
        {"server and client blocks",
         [](EventReportOp& op) {
             op.SetServerInfo(9, L"s", "n");
             op.SetClientInfo(L"c", "m");
         },
         "1e0000000504000100060000"
         "0700"
         "0900"
         "01007300"
         "01006e"
         "01006300"
         "01006d"},
        {"details keep their order, numbers and texts mixed; a null attachment has length 0",
         [&](EventReportOp& op) {
             op.AddDetail(2, L"t");
             op.AddDetail(1, 5ul);
             op.AddAttachment(L"d", 3, nullptr);
             op.AddAttachment(L"e", 4, data.get());
         },
         "300000000504000100000202"
         "0700"
         "0200"
         "01"
         "01007400"
         "0100"
         "00"
         "05000000"
         "01006400"
         "03"
         "00000000"
         "01006500"
         "04"
         "02000000"
         "6162"},
    };
    for (const AsyncRunMode mode : kBothModes) {
        SCOPED_TRACE(ModeName(mode));
        for (const Case& c : cases) {
            SCOPED_TRACE(c.mName);
            SmartPtr<EventReportOp> op(new EventReportOp(lobby.Address("event")));
            op->mEventType = 7;
            c.mFill(*op);
            EXPECT_EQ(RunToEnd(threadless.mCore, *op, mode), QS_Success);
            EXPECT_EQ(ToHex(op->GetRequest()), c.mBytes);
        }
    }
    // More details than the count byte holds: refused, nothing sent.
    SmartPtr<EventReportOp> many(new EventReportOp(lobby.Address("event")));
    for (int i = 0; i < 256; ++i)
        many->AddDetail(1, 1ul);
    EXPECT_EQ(RunToEnd(threadless.mCore, *many, RunMode_Blocking), QS_InvalidMessage);
    EXPECT_EQ(many->GetRequest(), nullptr);
}

TEST(EventReportOpTest, AWrongHeaderFallsOverAndTheServicesStatusEndsTheReport)
{
    ThreadlessCore threadless;
    struct Case
    {
        const char* mFault;
        QORStatus mStatus;
        QORStatus mLastError;
    };
    for (const Case& c :
         {Case{"event 1 answer 0504000300000000", QS_Success, QS_ServerReq_InvalidReplyHeader},
          Case{"event 1 answer 05040002", QS_Success, QS_ServerReq_UnpackFailure},
          Case{"event 1 answer 0504000200"
               "92f8",
               QS_EventServ_InvalidDataType, QS_None}}) {
        SCOPED_TRACE(c.mFault);
        const std::string faults = FaultFile(c.mFault);
        TestLobby first("", {"--event", "0", "--faults", faults});
        TestLobby second("", {"--event", "0"});
        SmartPtr<EventReportOp> op(new EventReportOp(
            OrderedContext({first.Address("event"), second.Address("event")}).get()));
        EXPECT_EQ(RunToEnd(threadless.mCore, *op, RunMode_Blocking), c.mStatus);
        EXPECT_EQ(op->GetCurrentAddr(),
                  c.mLastError == QS_None ? first.Address("event") : second.Address("event"));
        if (c.mLastError != QS_None) {
            EXPECT_EQ(op->GetLastServerError(), c.mLastError);
        }
        std::remove(faults.c_str());
    }
}
