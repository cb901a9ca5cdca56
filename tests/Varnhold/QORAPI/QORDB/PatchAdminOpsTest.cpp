#include "PatchAdminOps.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "PatchServerOps.h"
#include "QORCrypt/QORCryptTestSupport.h"
#include "QORServer/QORServerTestSupport.h"

using namespace QORAPI;
using namespace QORTest;
using QORCryptTest::ToHex;

namespace {

SmartPtr<VersionData> ToolVersion()
{
    SmartPtr<VersionData> version(new VersionData);
    version->mVersion = "2.0";
    version->mVersionTypes = {"a", "b", "c"};
    version->mText = "t";
    version->mState = 1;
    return version;
}

std::vector<std::string> Versions(QORAPICore& core, const IPAddr& proxy, const std::string& product,
                                  QORStatus& status)
{
    SmartPtr<GetVersionListOp> op(new GetVersionListOp(product, proxy));
    status = RunToEnd(core, *op, RunMode_Blocking);
    std::vector<std::string> out;
    for (const SmartPtr<VersionData>& version : op->mVersions)
        out.push_back(version->mVersion);
    return out;
}

size_t PatchCount(QORAPICore& core, const IPAddr& proxy)
{
    SmartPtr<GetPatchListOp> op(new GetPatchListOp(proxy));
    EXPECT_EQ(RunToEnd(core, *op, RunMode_Blocking), QS_Success);
    return op->mPatches.size();
}

TEST(PatchAdminOpsTest, EveryEditSendsItsFieldsAndChangesTheServersTables)
{
    ThreadlessCore threadless;
    for (const AsyncRunMode mode : kBothModes) {
        SCOPED_TRACE(ModeName(mode));
        TestLobby lobby(CommittedConfig());
        const IPAddr proxy = lobby.Address("dbproxy");
        struct Case
        {
            const char* mName;
            std::function<SmartPtr<PatchAdminOp>()> mMake;
            const char* mBytes;
            QORStatus mStatus;
            // The tables afterwards: the product's versions (empty: unknown) and the patches.
            std::vector<std::string> mToolVersions;
            size_t mPatches;
        };
        const auto patchKeys = [](std::string* keys) {
            keys[0] = "Tool";
            keys[1] = "1.0";
            keys[2] = "2.0";
            keys[3] = "p";
        };
        const std::vector<Case> cases = {
            {"add a version: three types, its text, no state byte",
             [&] {
                 SmartPtr<AddVersionOp> op(new AddVersionOp(proxy));
                 op->mProductName = "Tool";
                 op->mVersion = ToolVersion();
                 return SmartPtr<PatchAdminOp>(op.get());
             },
             "25000000050e00ec030300"
             "0400546f6f6c"
             "0000"
             "0300322e30"
             "03"
             "010061"
             "010062"
             "010063"
             "010074",
             QS_Success,
             {"2.0"},
             2},
            {"update it: one more byte, the state",
             [&] {
                 SmartPtr<UpdateVersionOp> op(new UpdateVersionOp(proxy));
                 op->mProductName = "Tool";
                 op->mVersion = ToolVersion();
                 return SmartPtr<PatchAdminOp>(op.get());
             },
             "26000000050e00ec030700"
             "0400546f6f6c"
             "0000"
             "0300322e30"
             "03"
             "010061"
             "010062"
             "010063"
             "010074"
             "01",
             QS_Success,
             {"2.0"},
             2},
            {"updating an unknown product is refused",
             [&] {
                 SmartPtr<UpdateVersionOp> op(new UpdateVersionOp(proxy));
                 op->mProductName = "Nope";
                 return SmartPtr<PatchAdminOp>(op.get());
             },
             "19000000050e00ec030700"
             "04004e6f7065"
             "0000"
             "0000"
             "00"
             "0000"
             "00",
             QS_DBProxyServ_DBError,
             {"2.0"},
             2},
            {"add a patch: the patch flag after the first three texts",
             [&] {
                 SmartPtr<AddPatchOp> op(new AddPatchOp(proxy));
                 op->mProductName = "Tool";
                 op->mPatch->mVersion = "1.0";
                 op->mPatch->mNewVersion = "2.0";
                 op->mPatch->mText1 = "p";
                 op->mPatchFlag = 1;
                 return SmartPtr<PatchAdminOp>(op.get());
             },
             "35000000050e00ec030b00"
             "0400546f6f6c"
             "0000"
             "0300312e30"
             "0300322e30"
             "01"
             "010070"
             "0000"
             "00000000"
             "00000000"
             "0000000000000000"
             "0000",
             QS_Success,
             {"1.0", "2.0"},
             3},
            {"activate it",
             [&] {
                 SmartPtr<ActivatePatchOp> op(new ActivatePatchOp(proxy));
                 patchKeys(op->mKeys);
                 op->mActivation = 1;
                 return SmartPtr<PatchAdminOp>(op.get());
             },
             "21000000050e00ec030f00"
             "0400546f6f6c"
             "0300312e30"
             "0300322e30"
             "010070"
             "0000"
             "01",
             QS_Success,
             {"1.0", "2.0"},
             3},
            {"remove it",
             [&] {
                 SmartPtr<RemovePatchOp> op(new RemovePatchOp(proxy));
                 patchKeys(op->mKeys);
                 return SmartPtr<PatchAdminOp>(op.get());
             },
             "20000000050e00ec030d00"
             "0400546f6f6c"
             "0300312e30"
             "0300322e30"
             "010070"
             "0000",
             QS_Success,
             {"2.0"},
             2},
            {"a patch that is not there",
             [&] {
                 SmartPtr<RemovePatchOp> op(new RemovePatchOp(proxy));
                 patchKeys(op->mKeys);
                 return SmartPtr<PatchAdminOp>(op.get());
             },
             "20000000050e00ec030d00"
             "0400546f6f6c"
             "0300312e30"
             "0300322e30"
             "010070"
             "0000",
             QS_DBProxyServ_DBError,
             {"2.0"},
             2},
            {"the clean-up: the header alone, patches to the latest stay",
             [&] { return SmartPtr<PatchAdminOp>(new PatchCleanupOp(proxy)); },
             "0b000000050e00ec031500",
             QS_Success,
             {"2.0"},
             2},
            {"remove the version",
             [&] {
                 SmartPtr<RemoveVersionOp> op(new RemoveVersionOp(proxy));
                 op->mKeys[0] = "Tool";
                 op->mKeys[1] = "2.0";
                 return SmartPtr<PatchAdminOp>(op.get());
             },
             "18000000050e00ec030500"
             "0400546f6f6c"
             "0300322e30"
             "0000",
             QS_Success,
             {},
             2},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.mName);
            const SmartPtr<PatchAdminOp> op = c.mMake();
            EXPECT_EQ(RunToEnd(threadless.mCore, *op, mode), c.mStatus);
            EXPECT_EQ(ToHex(op->GetRequest()), c.mBytes);
            QORStatus listed = QS_None;
            EXPECT_EQ(Versions(threadless.mCore, proxy, "Tool", listed), c.mToolVersions);
            EXPECT_EQ(listed, c.mToolVersions.empty() ? QS_DBProxyServ_DBError : QS_Success);
            EXPECT_EQ(PatchCount(threadless.mCore, proxy), c.mPatches);
        }
        // Once the version is gone the clean-up removes the patches that led to it.
        SmartPtr<RemoveVersionOp> latest(new RemoveVersionOp(proxy));
        latest->mKeys[0] = "Varnhold";
        latest->mKeys[1] = "1.2";
        ASSERT_EQ(RunToEnd(threadless.mCore, *latest, mode), QS_Success);
        SmartPtr<PatchCleanupOp> cleanup(new PatchCleanupOp(proxy));
        ASSERT_EQ(RunToEnd(threadless.mCore, *cleanup, mode), QS_Success);
        EXPECT_EQ(PatchCount(threadless.mCore, proxy), 0u);
    }
}

TEST(PatchAdminOpsTest, InitResetsItsOwnFieldsAndAWideTextIsNeverSent)
{
    RemoveVersionOp remove{IPAddr()};
    for (std::string& key : remove.mKeys)
        key = "k";
    remove.Init();
    EXPECT_EQ(remove.mKeys[0], "k");
    EXPECT_EQ(remove.mKeys[1], "");
    EXPECT_EQ(remove.mKeys[2], "");
    AddVersionOp add{IPAddr()};
    add.mProductName = "Tool";
    const SmartPtr<VersionData> first = add.mVersion;
    add.Init();
    EXPECT_EQ(add.mProductName, "Tool");
    EXPECT_NE(add.mVersion.get(), first.get());
    AddPatchOp patch{IPAddr()};
    patch.mProductName = "Tool";
    patch.mPatchFlag = 1;
    patch.Init();
    EXPECT_EQ(patch.mProductName, "");
    EXPECT_EQ(patch.mPatchFlag, 0);

    ThreadlessCore threadless;
    TestLobby lobby(CommittedConfig());
    SmartPtr<ActivatePatchOp> wide(new ActivatePatchOp(lobby.Address("dbproxy")));
    wide->mKeys[2].assign(0x10000, 'v');
    EXPECT_EQ(RunToEnd(threadless.mCore, *wide, RunMode_Blocking), QS_InvalidMessage);
    EXPECT_EQ(wide->GetRequest(), nullptr);
    SmartPtr<AddVersionOp> types(new AddVersionOp(lobby.Address("dbproxy")));
    types->mProductName = "Tool";
    for (int i = 0; i < 256; ++i)
        types->mVersion->mVersionTypes.push_back("t");
    EXPECT_EQ(RunToEnd(threadless.mCore, *types, RunMode_Blocking), QS_InvalidMessage);
}

TEST(PatchAdminOpsTest, OnlyTheReplyOfItsOwnSubTypeEndsAnEdit)
{
    ThreadlessCore threadless;
    struct Case
    {
        const char* mName;
        const char* mAnswer;
        QORStatus mStatus;
        QORStatus mLastError;
    };
    for (const Case& c : {
             Case{"sub-type 12 is another request's",
                  "050e00ec03"
                  "0c00"
                  "0000"
                  "0000"
                  "80",
                  QS_Success, QS_ServerReq_InvalidReplyHeader},
             Case{"sub-type 16 with data after it",
                  "050e00ec03"
                  "1000"
                  "0000"
                  "0000"
                  "80"
                  "abcdef",
                  QS_Success, QS_None},
             Case{"the proxy's own status",
                  "050e00ec03"
                  "1000"
                  "10f5"
                  "0000"
                  "80",
                  QS_DBProxyServ_DBError, QS_None},
         }) {
        SCOPED_TRACE(c.mName);
        const std::string faults = FaultFile(std::string("dbproxy 1004 answer ") + c.mAnswer);
        TestLobby first(CommittedConfig(), {"--faults", faults});
        TestLobby second(CommittedConfig() + "\npatch Varnhold 1.1 from-1.1\n");
        SmartPtr<ActivatePatchOp> op(new ActivatePatchOp(
            OrderedContext({first.Address("dbproxy"), second.Address("dbproxy")}).get()));
        op->mKeys[0] = "Varnhold";
        op->mKeys[1] = "1.1";
        op->mKeys[2] = "1.2";
        op->mKeys[3] = "from-1.1";
        EXPECT_EQ(RunToEnd(threadless.mCore, *op, RunMode_Blocking), c.mStatus);
        EXPECT_EQ(op->GetCurrentAddr(),
                  c.mLastError == QS_None ? first.Address("dbproxy") : second.Address("dbproxy"));
        if (c.mLastError != QS_None) {
            EXPECT_EQ(op->GetLastServerError(), c.mLastError);
        }
        std::remove(faults.c_str());
    }
}

} // namespace
