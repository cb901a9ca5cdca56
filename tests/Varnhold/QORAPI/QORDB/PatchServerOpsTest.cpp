#include "PatchServerOps.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "QORCrypt/QORCryptTestSupport.h"
#include "QORServer/QORServerTestSupport.h"

using namespace QORAPI;
using namespace QORTest;
using QORCryptTest::ToHex;

TEST(PatchServerOpsTest, TheVersionListHoldsTheProductsRecordsAndGrowsWithEachRun)
{
    ThreadlessCore threadless;
    TestLobby lobby(CommittedConfig());
    for (const AsyncRunMode mode : kBothModes) {
        SCOPED_TRACE(ModeName(mode));
        SmartPtr<GetVersionListOp> op(
            new GetVersionListOp("Varnhold", OrderedContext({lobby.Address("dbproxy")}).get()));
        ASSERT_EQ(RunToEnd(threadless.mCore, *op, mode), QS_Success);
        std::vector<std::string> versions;
        for (const SmartPtr<VersionData>& version : op->mVersions)
            versions.push_back(version->mVersion);
        EXPECT_EQ(versions, (std::vector<std::string>{"1.0", "1.2"}));
        EXPECT_EQ(op->mVersions.back()->mText, "latest");
        EXPECT_EQ(op->mVersions.back()->mState, 1);
        op->Init();
        ASSERT_EQ(RunToEnd(threadless.mCore, *op, mode), QS_Success);
        EXPECT_EQ(op->mVersions.size(), 4u);
        SmartPtr<GetVersionListOp> unknown(
            new GetVersionListOp("Other", OrderedContext({lobby.Address("dbproxy")}).get()));
        EXPECT_EQ(RunToEnd(threadless.mCore, *unknown, mode), QS_DBProxyServ_DBError);
        EXPECT_TRUE(unknown->mVersions.empty());
    }
}

TEST(PatchServerOpsTest, TheModuleListTellsWhichModuleVersionsAreServed)
{
    ThreadlessCore threadless;
    TestLobby lobby(CommittedConfig() + "\nmodule 3 2\nmodule 7 1\n");
    SmartPtr<GetPatchServerModuleListOp> op(
        new GetPatchServerModuleListOp(OrderedContext({lobby.Address("dbproxy")}).get()));
    EXPECT_FALSE(op->IsModuleAvailable(3, 2));
    ASSERT_EQ(RunToEnd(threadless.mCore, *op, RunMode_Blocking), QS_Success);
    EXPECT_EQ(op->mModules, (std::list<uint32_t>{0x00020003u, 0x00010007u}));
    struct Case
    {
        unsigned short mModule;
        unsigned short mVersion;
        bool mAvailable;
    };
    for (const Case& c : {Case{3, 2, true}, Case{2, 3, false}, Case{7, 1, true}, Case{7, 2, false}})
        EXPECT_EQ(op->IsModuleAvailable(c.mModule, c.mVersion), c.mAvailable)
            << c.mModule << " " << c.mVersion;
}

TEST(PatchServerOpsTest, ThePatchListSendsItsSelectionAndReadsEveryFullRecord)
{
    ThreadlessCore threadless;
    TestLobby lobby(CommittedConfig());
    for (const AsyncRunMode mode : kBothModes) {
        SCOPED_TRACE(ModeName(mode));
        SmartPtr<GetPatchListOp> op(
            new GetPatchListOp(OrderedContext({lobby.Address("dbproxy")}).get()));
        ASSERT_EQ(RunToEnd(threadless.mCore, *op, mode), QS_Success);
        // Four empty texts and list mode 2 after the header.
        EXPECT_EQ(ToHex(op->GetRequest()), "14000000"
                                           "050e00ec031100"
                                           "0000000000000000"
                                           "02");
        std::vector<std::string> patches;
        for (const SmartPtr<PatchData>& patch : op->mPatches)
            patches.push_back(patch->mConfiguration + " " + patch->mVersion + " " +
                              patch->mNewVersion + " " + patch->mText1);
        EXPECT_EQ(patches, (std::vector<std::string>{"Varnhold 1.0 1.2 patch-1.0-to-1.2",
                                                     "Varnhold 1.0 1.2 patch-1.0-language-pack"}));
        op->Init();
        op->mSelection[1] = "ab";
        op->mListMode = 5;
        ASSERT_EQ(RunToEnd(threadless.mCore, *op, mode), QS_Success);
        EXPECT_EQ(ToHex(op->GetRequest()), "16000000"
                                           "050e00ec031100"
                                           "0000"
                                           "02006162"
                                           "0000"
                                           "0000"
                                           "05");
        EXPECT_EQ(op->mPatches.size(), 4u);
    }
    // A text wider than its count: refused before anything is sent.
    SmartPtr<GetPatchListOp> wide(new GetPatchListOp(lobby.Address("dbproxy")));
    wide->mSelection[3].assign(0x10000, 'x');
    EXPECT_EQ(RunToEnd(threadless.mCore, *wide, RunMode_Blocking), QS_InvalidMessage);
    EXPECT_EQ(wide->GetRequest(), nullptr);
}

TEST(PatchServerOpsTest, PatchRequestsFallOverOnBadRepliesAndEndWithTheServersStatus)
{
    ThreadlessCore threadless;
    struct Case
    {
        const char* mName;
        // The first server's answer to every 1004 request.
        const char* mAnswer;
        QORStatus mStatus;
        QORStatus mLastError;
    };
    const Case cases[] = {
        {"the sub-type of another request",
         "050e00ec03"
         "ffff"
         "0000"
         "0000"
         "80",
         QS_Success, QS_ServerReq_InvalidReplyHeader},
        {"another service",
         "050f00ec03"
         "1200"
         "0000"
         "0000"
         "80",
         QS_Success, QS_ServerReq_InvalidReplyHeader},
        {"a record count with no records",
         "050e00ec03"
         "1200"
         "0000"
         "0000"
         "80"
         "0100",
         QS_Success, QS_ServerReq_UnpackFailure},
        {"cut in the header",
         "050e00ec03"
         "1200",
         QS_Success, QS_ServerReq_UnpackFailure},
        {"a negative status ends the request",
         "050e00ec03"
         "1200"
         "10f5"
         "0000"
         "80",
         QS_DBProxyServ_DBError, QS_None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mName);
        const std::string faults = FaultFile(std::string("dbproxy 1004 answer ") + c.mAnswer);
        TestLobby first(CommittedConfig(), {"--faults", faults});
        TestLobby second(CommittedConfig());
        SmartPtr<GetPatchListOp> op(new GetPatchListOp(
            OrderedContext({first.Address("dbproxy"), second.Address("dbproxy")}).get()));
        EXPECT_EQ(RunToEnd(threadless.mCore, *op, RunMode_Blocking), c.mStatus);
        EXPECT_EQ(op->GetCurrentAddr(),
                  c.mLastError == QS_None ? first.Address("dbproxy") : second.Address("dbproxy"));
        EXPECT_EQ(op->mPatches.size(), c.mStatus == QS_Success ? 2u : 0u);
        if (c.mLastError != QS_None) {
            EXPECT_EQ(op->GetLastServerError(), c.mLastError);
        }
        std::remove(faults.c_str());
    }
}

TEST(PatchServerOpsTest, AStatusReportGoesAsARequestOrAsOneDatagramWithoutLengthField)
{
    ThreadlessCore threadless;
    TestLobby lobby(CommittedConfig());
    // "p", "1.0", "1.2", two empty keys, status 3.
    const char* const payload = "010070"
                                "0300312e30"
                                "0300312e32"
                                "0000"
                                "0000"
                                "03";
    for (const AsyncRunMode mode : kBothModes) {
        SCOPED_TRACE(ModeName(mode));
        for (const bool datagram : {false, true}) {
            SCOPED_TRACE(datagram ? "datagram" : "request");
            SmartPtr<ReportPatchStatusOp> op(new ReportPatchStatusOp(lobby.Address("dbproxy")));
            op->mKeys[0] = "p";
            op->mKeys[1] = "1.0";
            op->mKeys[2] = "1.2";
            op->mStatusByte = 3;
            if (datagram) {
                op->mDatagramSocket = new AsyncSocket(SocketType_UDP);
                ASSERT_EQ(op->mDatagramSocket->Bind(Loopback(0), false), QS_Success);
            }
            ASSERT_EQ(RunToEnd(threadless.mCore, *op, mode), QS_Success);
            EXPECT_EQ(ToHex(op->GetRequest()),
                      std::string(datagram ? "" : "1d000000") + "050e00ec031300" + payload);
            std::string line;
            ASSERT_TRUE(lobby.NextLine("vhlobbyserver dbproxy patch-status ", line));
            EXPECT_EQ(line, payload);
            op->Init();
            EXPECT_EQ(op->mKeys[1], "");
            EXPECT_EQ(op->mStatusByte, 0);
            EXPECT_EQ(op->mDatagramSocket == nullptr, !datagram);
        }
    }
}

TEST(PatchServerOpsTest, ADatagramReportThatCannotGoEndsWithTheReason)
{
    ThreadlessCore threadless;
    TestLobby lobby(CommittedConfig());
    // No address to send to.
    SmartPtr<ReportPatchStatusOp> nowhere(new ReportPatchStatusOp(IPAddr()));
    nowhere->mDatagramSocket = new AsyncSocket(SocketType_UDP);
    EXPECT_EQ(RunToEnd(threadless.mCore, *nowhere, RunMode_Blocking),
              QS_ServerReq_NoServersSpecified);
    // A datagram the socket refuses ends the report with the send's own status, never success:
    // a stream socket, and a report larger than any datagram.
    for (const AsyncRunMode mode : kBothModes) {
        SCOPED_TRACE(ModeName(mode));
        SmartPtr<ReportPatchStatusOp> stream(new ReportPatchStatusOp(lobby.Address("dbproxy")));
        stream->mDatagramSocket = new AsyncSocket(SocketType_TCP);
        EXPECT_EQ(RunToEnd(threadless.mCore, *stream, mode), QS_AsyncSocket_StreamNotAllowed);
        SmartPtr<ReportPatchStatusOp> large(new ReportPatchStatusOp(lobby.Address("dbproxy")));
        large->mDatagramSocket = new AsyncSocket(SocketType_UDP);
        for (int i = 0; i < 3; ++i)
            large->mKeys[i].assign(30000, 'k');
        const QORStatus status = RunToEnd(threadless.mCore, *large, mode);
        EXPECT_NE(status, QS_Success);
        EXPECT_NE(status, QS_Pending);
    }
    // A key wider than its count: refused before anything is sent.
    SmartPtr<ReportPatchStatusOp> wide(new ReportPatchStatusOp(lobby.Address("dbproxy")));
    wide->mKeys[4].assign(0x10000, 'k');
    EXPECT_EQ(RunToEnd(threadless.mCore, *wide, RunMode_Blocking), QS_InvalidMessage);
    EXPECT_EQ(wide->GetRequest(), nullptr);
}
