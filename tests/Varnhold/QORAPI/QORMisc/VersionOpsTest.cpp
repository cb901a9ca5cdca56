/*
 * Checks how product versions are ordered, filtered and sorted into valid and filtered sets. The
 * first tests call the comparison, the filter and the path building directly, without a server.
 * The last one stores versions as data objects in a test lobby's directory, then runs GetVersionOp
 * against it in both run modes and checks the sets, the texts and the latest version. The filter
 * is set before the op runs, since it decides which set a version joins.
 */
#include "VersionOps.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "DirEntityOps.h"
#include "QORServer/QORServerTestSupport.h"

using namespace QORAPI;
using namespace QORTest;

namespace {

ConstSmartPtr<ByteBuffer> Text(const std::string& text)
{
    return ConstSmartPtr<ByteBuffer>(new ByteBuffer(text.data(), text.size()));
}

} // namespace

TEST(VersionOpsTest, VersionsCompareByTheirBytes)
{
    struct Case
    {
        const char* mA;
        const char* mB;
        int mResult;
    };
    // The order is by character, not by number: 1.10 sorts before 1.9 because 1 is less than 9 at
    // the third character. A prefix sorts before the longer text, and 0xff sorts after a, so bytes
    // compare as unsigned.
    for (const Case& c : {Case{"1.10", "1.9", -1}, Case{"1.0", "1.0a", -1}, Case{"1.0a", "1.0", 1},
                          Case{"2.0", "2.0", 0}, Case{"", "1", -1}, Case{"\xff", "a", 1}}) {
        SCOPED_TRACE(std::string(c.mA) + " " + c.mB);
        EXPECT_EQ(VersionBaseOp::DefaultVersionCompare(c.mA, c.mB), c.mResult);
    }
}

TEST(VersionOpsTest, AVersionIsFilteredByATypeOfItsPtLine)
{
    struct Case
    {
        const char* mFilter;
        const char* mData;
        bool mFiltered;
    };
    for (const Case& c : {
             Case{"Beta,Test", "pt alpha,beta\r\nurl x", true},
             Case{"test", "pt alpha,beta\r\nurl x", false},
             Case{"beta", "url x\npt gamma,BETA", true}, // the last line, no line end
             Case{"beta", "url beta\n", false},          // no pt line
             Case{"", "pt beta", false},                 // no filter
             Case{"beta", "", false},
             Case{",beta", "pt ,,", false}, // empty pieces never match
             Case{"beta", "ptx beta\npt beta", true},
         }) {
        SCOPED_TRACE(std::string(c.mFilter) + " / " + c.mData);
        // IsFiltered needs only the filter and the version's data, so the op has no context and is
        // not run.
        GetVersionOp op(nullptr, "Prod");
        op.SetFilterString(c.mFilter);
        EXPECT_EQ(op.IsFiltered("1.0", c.mData), c.mFiltered);
    }
    std::set<std::string> pieces;
    VersionBaseOp::BuildVersionFilterSet("a,,b", pieces);
    EXPECT_EQ(pieces, (std::set<std::string>{"", "a", "b"}));
    // The set still holds three pieces here, so an empty result shows that the call clears it
    // first.
    VersionBaseOp::BuildVersionFilterSet("", pieces);
    EXPECT_TRUE(pieces.empty());
}

TEST(VersionOpsTest, TheDirectoryPathNamesTheProductAndItsSubdirectory)
{
    GetVersionOp op(nullptr, "Prod");
    EXPECT_EQ(op.GetVersionDir(), L"/Prod/Version");
    op.mVersionSubdir = "EN";
    EXPECT_EQ(op.GetVersionDir(), L"/Prod/Version/EN");
}

TEST(VersionOpsTest, TheServersVersionDirectoryGivesTheValidFilteredAndLatestVersions)
{
    ThreadlessCore threadless;
    TestLobby lobby("dir /Prod/Version\n");
    // The versions as data objects of the directory, set through the directory's own request.
    SmartPtr<EntitySetDataObjectsOp> set(new EntitySetDataObjectsOp(lobby.Address("directory")));
    set->mPath = L"/Prod/Version";
    // A version without data has no pt line, so the filter cannot take it out.
    set->mDataObjects.push_back({"1.0", nullptr});
    set->mDataObjects.push_back({"1.1", nullptr});
    set->mDataObjects.push_back({"1.10", Text("pt beta\r\n")});
    set->mDataObjects.push_back({"1.05", Text("url x\npt release")});
    ASSERT_EQ(RunToEnd(threadless.mCore, *set, RunMode_Blocking), QS_Success);
    for (const AsyncRunMode mode : kBothModes) {
        SCOPED_TRACE(ModeName(mode));
        SmartPtr<GetVersionOp> op(
            new GetVersionOp(OrderedContext({lobby.Address("directory")}).get(), "Prod"));
        op->SetFilterString("Beta");
        ASSERT_EQ(RunToEnd(threadless.mCore, *op, mode), QS_Success);
        // 1.10 is the greatest by bytes, but its pt line matches Beta, so it is out of the running
        // and 1.1 becomes the latest. 1.05 has a pt line too, but release is not in the filter.
        EXPECT_EQ(op->mValidVersions, (std::set<std::string>{"1.0", "1.05", "1.1"}));
        EXPECT_EQ(op->mFilteredVersions, (std::set<std::string>{"1.10"}));
        EXPECT_EQ(op->mLatestVersion, "1.1");
        EXPECT_EQ(op->mValidVersionTexts["1.05"], "url x\npt release");
        EXPECT_EQ(op->mFilteredVersionTexts["1.10"], "pt beta\r\n");
        struct Case
        {
            const char* mVersion;
            int mCheck;
        };
        // 2 means the latest version, 1 a valid but older one, and 0 one that is filtered or
        // unknown.
        for (const Case& c : {Case{"1.1", 2}, Case{"1.0", 1}, Case{"1.10", 0}, Case{"2.0", 0}}) {
            SCOPED_TRACE(c.mVersion);
            EXPECT_EQ(op->CheckVersion(c.mVersion), c.mCheck);
            EXPECT_EQ(op->VersionIsLatest(c.mVersion), c.mCheck == 2);
            EXPECT_EQ(op->VersionIsValid(c.mVersion), c.mCheck != 0);
        }
        // Another product has no directory: its status, and no versions.
        SmartPtr<GetVersionOp> none(
            new GetVersionOp(OrderedContext({lobby.Address("directory")}).get(), "Other"));
        EXPECT_EQ(RunToEnd(threadless.mCore, *none, mode), QS_DirServ_DirNotFound);
        EXPECT_TRUE(none->mValidVersions.empty());
        EXPECT_TRUE(none->mLatestVersion.empty());
    }
}
