#include "CheckValidVersionOp.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "QORServer/QORServerTestSupport.h"

using namespace QORAPI;
using namespace QORTest;

TEST(CheckValidVersionOpTest, TheServersVerdictAndPatchesOncePerRun)
{
    ThreadlessCore threadless;
    TestLobby lobby(CommittedConfig());
    struct Case
    {
        const char* version;
        QORStatus status;
        size_t patches;
    };
    for (const AsyncRunMode mode : kBothModes) {
        for (const Case& c :
             {Case{"1.0", QS_DBProxyServ_OutOfDate, 2},
              Case{"1.1", QS_DBProxyServ_ValidNotLatest, 0}, Case{"1.2", QS_Success, 0}}) {
            SCOPED_TRACE(testing::Message() << ModeName(mode) << " version " << c.version);
            SmartPtr<CheckValidVersionOp> op(new CheckValidVersionOp(
                "Varnhold", OrderedContext({lobby.Address("dbproxy")}).get()));
            for (int run = 0; run < 2; ++run) {
                op->Init();
                op->mVersion->mConfiguration = "en";
                op->mVersion->mVersion = c.version;
                EXPECT_EQ(c.status, RunToEnd(threadless.mCore, *op, mode));
                EXPECT_EQ("1.2", op->mReplyTextA);
                ASSERT_EQ(c.patches, op->mPatches.size());
            }
            if (c.patches == 0)
                continue;
            const PatchData& first = *op->mPatches.front();
            EXPECT_EQ("en", first.mConfiguration);
            EXPECT_EQ("1.0", first.mVersion);
            EXPECT_EQ("1.2", first.mNewVersion);
            EXPECT_EQ("patch-1.0-to-1.2", first.mText1);
            EXPECT_TRUE(first.mFlag2);
            EXPECT_EQ("patch-1.0-language-pack", op->mPatches.back()->mText1);
        }
    }
}

TEST(CheckValidVersionOpTest, RecordsWriteAndReadTheirFields)
{
    VersionData version;
    version.mConfiguration = "en";
    version.mVersion = "1.0";
    version.AddVersionType("retail,,demo");
    version.mText = "t";
    version.mState = 7;
    WriteBuffer out;
    version.WriteToBuffer(out, 3);
    ReadBuffer in(out.data(), out.length());
    VersionData read;
    read.ReadFromBuffer(in);
    EXPECT_EQ(version, read);
    EXPECT_EQ((std::list<std::string>{"retail", "", "demo"}), read.mVersionTypes);
    read.mState = 8;
    EXPECT_NE(version, read);
    WriteBuffer request;
    version.WriteToBuffer(request, 0);
    // Without the text and the state: 2+2, 2+3, 1, 2+6, 2+0, 2+4.
    EXPECT_EQ(26u, request.length());

    PatchData patch;
    patch.mConfiguration = "en";
    patch.mVersion = "1.0";
    patch.mNewVersion = "1.2";
    patch.mText1 = "a";
    patch.mNumber1 = -5;
    patch.mNumber2 = 70000;
    patch.mText6 = "z";
    patch.mFlag1 = true;
    patch.mFlag2 = true;
    WriteBuffer patchOut;
    patch.WriteToBuffer(patchOut, true);
    ReadBuffer patchIn(patchOut.data(), patchOut.length());
    PatchData patchRead;
    patchRead.ReadFromBuffer(patchIn, true);
    // The head's flag byte is the flag argument, which reads back as flag 2.
    EXPECT_EQ(patch, patchRead);
}
