/*
 * Checks how patch entries of a directory are turned into PatchInfo objects and how FindPatchOp
 * picks the ones that fit a given version. The first tests need no server: they build entities by
 * hand and fill the op's patch list directly. The last one registers versions and patches with a
 * test lobby, runs the op against it in both modes, and then starts another op from a finished
 * version query.
 */
#include "PatchOps.h"

#include <gtest/gtest.h>

#include <list>
#include <string>
#include <vector>

#include "DirEntityOps.h"
#include "QORServer/QORServerTestSupport.h"

using namespace QORAPI;
using namespace QORTest;

namespace {

// The length is passed on explicitly, so zero bytes inside the string are kept.
ConstSmartPtr<ByteBuffer> Data(const std::string& bytes)
{
    return ConstSmartPtr<ByteBuffer>(new ByteBuffer(bytes.data(), bytes.size()));
}

// The name alone decides the versions. Text before the first "~" is the version the patch starts
// from; a name without "~" is a full patch that applies to any version.
PatchInfo Patch(const std::wstring& name)
{
    DirEntity entity;
    entity.mName = name;
    return PatchInfo::FromEntity(entity);
}

// Turns patches back into their entity names, "1.0~1.2" for an incremental and "1.2" for a full
// one, so that lists can be compared in order as plain text.
std::vector<std::string> Names(const std::list<PatchInfo>& patches)
{
    std::vector<std::string> names;
    for (const PatchInfo& patch : patches)
        names.push_back(patch.mFromVersion.empty() ? patch.mToVersion
                                                   : patch.mFromVersion + "~" + patch.mToVersion);
    return names;
}

} // namespace

TEST(PatchOpsTest, APatchEntityGivesItsVersionsNumbersAndOtherDataObjects)
{
    DirEntity entity;
    entity.mName = L"a~b~c";
    entity.mDisplayName = L"Patch";
    entity.mNetAddress = Data("\x01\x02");
    entity.mDataObjects.push_back({"_cs", Data(std::string("\x01\x02\x03", 3))});
    // The count of 4 is needed: without it the string would end at the first zero byte. The bytes
    // are read lowest first, so 10 00 00 01 gives 0x01000010.
    entity.mDataObjects.push_back({"_ps", Data(std::string("\x10\x00\x00\x01", 4))});
    entity.mDataObjects.push_back({"url", Data("x")});
    entity.mDataObjects.push_back({"url", Data("y")});
    const PatchInfo patch = PatchInfo::FromEntity(entity);
    EXPECT_EQ(patch.mFromVersion, "a");
    EXPECT_EQ(patch.mToVersion, "b~c");
    EXPECT_EQ(patch.mDisplayName, L"Patch");
    EXPECT_EQ(patch.mNetAddress, entity.mNetAddress);
    // A checksum of three bytes is no number and is not kept either.
    EXPECT_EQ(patch.mChecksum, 0u);
    EXPECT_EQ(patch.mSize, 0x01000010u);
    // Of the four data objects only "url" is left. It was given twice and the later one wins, so
    // its data is "y".
    ASSERT_EQ(patch.mDataObjects.size(), 1u);
    EXPECT_EQ(patch.mDataObjects.at("url"), entity.mDataObjects.back().mData);
    EXPECT_EQ(Patch(L"1.2").mFromVersion, "");
    EXPECT_EQ(Patch(L"1.2").mToVersion, "1.2");
}

// GetPatchList keeps full patches and the incremental ones that start from the given version.
// GetHighestPatchList narrows this to the highest target version and drops the full patch if an
// incremental one reaches it. From 1.0, the names 1.0~1.2, 1.1~1.2 and 1.2 first give 1.0~1.2 and
// 1.2, then 1.0~1.2 alone.
TEST(PatchOpsTest, TheHighestListKeepsThePatchesToTheHighestVersionPreferringIncrementalOnes)
{
    struct Case
    {
        const char* mName;
        std::vector<std::wstring> mPatches;
        const char* mVersion;
        const char* mFiltered;
        std::vector<std::string> mAll;
        std::vector<std::string> mHighest;
    };
    const Case cases[] = {
        {"incremental beats full of the same version",
         {L"1.0~1.2", L"1.1~1.2", L"1.2"},
         "1.0",
         "",
         {"1.0~1.2", "1.2"},
         {"1.0~1.2"}},
        {"an older version takes only the full patch",
         {L"1.0~1.2", L"1.1~1.2", L"1.2"},
         "0.9",
         "",
         {"1.2"},
         {"1.2"}},
        {"two full patches both come, in order",
         {L"1.2", L"1.2"},
         "1.0",
         "",
         {"1.2", "1.2"},
         {"1.2", "1.2"}},
        {"a higher full patch beats a lower incremental one",
         {L"1.0~1.1", L"1.2"},
         "1.0",
         "",
         {"1.0~1.1", "1.2"},
         {"1.2"}},
        {"a filtered version is never the highest",
         {L"1.0~1.1", L"1.2"},
         "1.0",
         "1.2",
         {"1.0~1.1", "1.2"},
         {"1.0~1.1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mName);
        // The op is never run, so it needs no server context; the selection works on mPatches as
        // filled in below.
        FindPatchOp op(nullptr, "Prod");
        for (const std::wstring& name : c.mPatches)
            op.mPatches.push_back(Patch(name));
        // A filtered version is left out only when the highest is chosen. The plain list still
        // shows it, as the last case expects.
        if (*c.mFiltered != '\0')
            op.mFilteredVersions.insert(c.mFiltered);
        // Starts with an unrelated entry to show that both calls replace the list's content and do
        // not add to it.
        std::list<PatchInfo> out{Patch(L"stale")};
        op.GetPatchList(c.mVersion, out);
        EXPECT_EQ(Names(out), c.mAll);
        op.GetHighestPatchList(c.mVersion, "", out);
        EXPECT_EQ(Names(out), c.mHighest);
    }
}

TEST(PatchOpsTest, ThePatchesOfTheServersVersionDirectoryAreReadWithItsVersions)
{
    ThreadlessCore threadless;
    TestLobby lobby("dir /Prod/Version\n");
    const IPAddr directory = lobby.Address("directory");
    SmartPtr<EntitySetDataObjectsOp> versions(new EntitySetDataObjectsOp(directory));
    versions->mPath = L"/Prod/Version";
    // A valid version is a data object whose name is the version; no data is needed. 1.3 is left
    // out on purpose, although a patch to it is added below.
    for (const char* version : {"1.0", "1.1", "1.2"})
        versions->mDataObjects.push_back({version, nullptr});
    ASSERT_EQ(RunToEnd(threadless.mCore, *versions, RunMode_Blocking), QS_Success);
    for (const wchar_t* name : {L"1.0~1.2", L"1.1~1.2", L"1.2", L"1.3"}) {
        SmartPtr<AddServiceOp> add(new AddServiceOp(directory));
        add->mPath = L"/Prod/Version";
        add->mName = name;
        add->SetNetAddrPort(80);
        add->mDataObjects.push_back({"_cs", Data(std::string("\x04\x03\x02\x01", 4))});
        ASSERT_EQ(RunToEnd(threadless.mCore, *add, RunMode_Blocking), QS_Success);
    }
    for (const AsyncRunMode mode : kBothModes) {
        SCOPED_TRACE(ModeName(mode));
        SmartPtr<FindPatchOp> op(new FindPatchOp(OrderedContext({directory}).get(), "Prod"));
        ASSERT_EQ(RunToEnd(threadless.mCore, *op, mode), QS_Success);
        EXPECT_EQ(op->mValidVersions, (std::set<std::string>{"1.0", "1.1", "1.2"}));
        EXPECT_EQ(op->mLatestVersion, "1.2");
        ASSERT_EQ(Names(op->mPatches),
                  (std::vector<std::string>{"1.0~1.2", "1.1~1.2", "1.2", "1.3"}));
        // The registered bytes 04 03 02 01, read lowest first, give 0x01020304.
        EXPECT_EQ(op->mPatches.front().mChecksum, 0x01020304u);
        EXPECT_EQ(op->mPatches.front().mNetAddress->length(), 6u);
        std::list<PatchInfo> out;
        // 1.3 is missing here because it is not among the valid versions, and 1.1~1.2 because it
        // starts from another version.
        op->GetValidPatchList("1.0", out);
        EXPECT_EQ(Names(out), (std::vector<std::string>{"1.0~1.2", "1.2"}));
        // Beyond the latest valid version only the full 1.3 remains.
        op->GetHighestPatchList("1.0", out);
        EXPECT_EQ(Names(out), (std::vector<std::string>{"1.3"}));
    }
    // From a version query: its versions are kept and the directory itself is not asked again.
    SmartPtr<GetVersionOp> query(new GetVersionOp(OrderedContext({directory}).get(), "Prod"));
    ASSERT_EQ(RunToEnd(threadless.mCore, *query, RunMode_Blocking), QS_Success);
    SmartPtr<FindPatchOp> op(new FindPatchOp(query.get()));
    // The finished query is not copied into the latest version at construction; the op has to run
    // before its results can be used.
    EXPECT_EQ(op->mLatestVersion, "");
    ASSERT_EQ(RunToEnd(threadless.mCore, *op, RunMode_Blocking), QS_Success);
    EXPECT_EQ(op->mValidVersions, query->mValidVersions);
    std::list<PatchInfo> out;
    op->GetHighestPatchList("1.0", out);
    EXPECT_EQ(Names(out), (std::vector<std::string>{"1.3"}));
    // The list is replaced by each call. Neither 1.2 nor 1.1 as the middle argument changes the
    // choice, as 1.3 is higher than both and there is no incremental patch to it.
    op->GetHighestPatchList("1.1", "1.2", out);
    EXPECT_EQ(Names(out), (std::vector<std::string>{"1.3"}));
    op->GetHighestPatchList("1.1", "1.1", out);
    EXPECT_EQ(Names(out), (std::vector<std::string>{"1.3"}));
}
