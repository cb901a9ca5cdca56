#include "PatchServerOps.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "QORServer/QORServerTestSupport.h"

using namespace QORAPI;
using namespace QORTest;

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
