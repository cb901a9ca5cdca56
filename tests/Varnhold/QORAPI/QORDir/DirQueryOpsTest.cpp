#include "DirQueryOps.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "QORCrypt/QORCryptTestSupport.h"
#include "QORServer/QORServerTestSupport.h"

using namespace QORAPI;
using namespace QORTest;
using QORCryptTest::ToHex;

namespace {

const char* const kTree = "dir /G\n"
                          "dir /G/Sub\n"
                          "entry /G s common\n"
                          "entry /G/Sub t common\n";

std::vector<std::wstring> Names(const DirEntityList& entities)
{
    std::vector<std::wstring> names;
    for (const SmartPtr<DirEntity>& entity : entities)
        names.push_back(entity->mName);
    return names;
}

} // namespace

TEST(DirQueryOpsTest, ASearchExpectsTheReplyItsKindAndFlagsAnnounce)
{
    ThreadlessCore threadless;
    TestLobby lobby(kTree, {"--dir-split", "1"});
    struct Case
    {
        const char* mName;
        bool mService;
        uint8_t mFindFlags;
        const wchar_t* mMatch;
        QORStatus mStatus;
        std::vector<std::wstring> mResults;
        const wchar_t* mSingle;
    };
    const Case cases[] = {
        {"one service, single reply", true, 0, L"t", QS_Success, {L"t"}, L"t"},
        {"services in split multiple replies", true, 1, L"", QS_Success, {L"s", L"t"}, L"s"},
        {"directories never set the single result", false, 0, L"", QS_Success, {L"Sub"}, nullptr},
        {"no service of that name", true, 0, L"u", QS_DirServ_ServiceNotFound, {}, nullptr},
    };
    for (const AsyncRunMode mode : kBothModes) {
        SCOPED_TRACE(ModeName(mode));
        for (const Case& c : cases) {
            SCOPED_TRACE(c.mName);
            SmartPtr<FindEntityOp> op(new FindEntityOp(lobby.Address("directory"), c.mService));
            op->mPath = L"/G";
            op->mName = c.mMatch;
            op->mFindFlags = c.mFindFlags;
            EXPECT_EQ(RunToEnd(threadless.mCore, *op, mode), c.mStatus);
            EXPECT_EQ(Names(op->mResults), c.mResults);
            if (c.mSingle == nullptr) {
                EXPECT_EQ(op->mResult, nullptr);
            } else {
                ASSERT_NE(op->mResult, nullptr);
                EXPECT_EQ(op->mResult->mName, c.mSingle);
                EXPECT_EQ(op->mResult->GetNetAddrAsIP(), lobby.Address("common"));
            }
        }
    }
    SmartPtr<FindEntityOp> op(new FindEntityOp(lobby.Address("directory"), true));
    op->mPath = L"/G";
    op->mName = L"s";
    ASSERT_EQ(RunToEnd(threadless.mCore, *op, RunMode_Blocking), QS_Success);
    EXPECT_EQ(ToHex(op->GetRequest()), "22000000"
                                       "0502006d00"
                                       "37080206"
                                       "00"
                                       "00"
                                       "0000"
                                       "02002f004700"
                                       "01007300"
                                       "00"
                                       "0000"
                                       "0000"
                                       "0000");
}

TEST(DirQueryOpsTest, AServiceIsFetchedFromItsOwnDirectory)
{
    ThreadlessCore threadless;
    TestLobby lobby(kTree);
    struct Case
    {
        const wchar_t* mPath;
        const wchar_t* mName;
        QORStatus mStatus;
    };
    for (const Case& c :
         {Case{L"/G", L"s", QS_Success}, Case{L"/G", L"t", QS_DirServ_ServiceNotFound},
          Case{L"/None", L"s", QS_DirServ_DirNotFound}}) {
        SCOPED_TRACE(c.mName);
        SmartPtr<GetServiceOp> op(new GetServiceOp(lobby.Address("directory")));
        op->mPath = c.mPath;
        op->mName = c.mName;
        EXPECT_EQ(RunToEnd(threadless.mCore, *op, RunMode_Blocking), c.mStatus);
        EXPECT_EQ(op->mResult != nullptr, c.mStatus == QS_Success);
        if (op->mResult != nullptr) {
            EXPECT_EQ(op->mResult->GetNetAddrAsIP(), lobby.Address("common"));
        }
    }
    SmartPtr<GetServiceOp> op(new GetServiceOp(lobby.Address("directory")));
    op->mPath = L"/G";
    op->mName = L"s";
    RunToEnd(threadless.mCore, *op, RunMode_Blocking);
    EXPECT_EQ(ToHex(op->GetRequest()), "1a000000"
                                       "0502006900"
                                       "22080006"
                                       "02002f004700"
                                       "01007300"
                                       "00"
                                       "0000");
}

TEST(DirQueryOpsTest, AnAliasedListingCountsFailedRequestsAndRefusesMoreThanItsCountHolds)
{
    ThreadlessCore threadless;
    TestLobby lobby(kTree, {"--dir-split", "1"});
    struct Case
    {
        std::vector<std::wstring> mPaths;
        QORStatus mStatus;
    };
    for (const Case& c : {Case{{L"/G", L"/G/Sub"}, QS_Success},
                          Case{{L"/G", L"/None", L"/G/Sub"}, QS_DirServ_MultiGetPartialFailure},
                          Case{{L"/None", L"/Not"}, QS_DirServ_MultiGetFailedAllRequests}}) {
        SmartPtr<GetAliasDirOp> op(new GetAliasDirOp(lobby.Address("directory")));
        op->mAlias = "al";
        for (const std::wstring& path : c.mPaths)
            op->AddService(path);
        EXPECT_EQ(RunToEnd(threadless.mCore, *op, RunMode_Blocking), c.mStatus);
    }
    SmartPtr<GetAliasDirOp> one(new GetAliasDirOp(lobby.Address("directory")));
    one->mAlias = "al";
    one->AddService(L"/G");
    ASSERT_EQ(RunToEnd(threadless.mCore, *one, RunMode_Blocking), QS_Success);
    EXPECT_EQ(Names(one->GetRequests().front()->mEntities),
              (std::vector<std::wstring>{L"Sub", L"s"}));
    EXPECT_EQ(ToHex(one->GetRequest()), "1d000000"
                                        "0502007200"
                                        "0000"
                                        "0200616c"
                                        "01"
                                        "37080206"
                                        "44"
                                        "02002f004700"
                                        "0000");
    SmartPtr<GetAliasDirOp> many(new GetAliasDirOp(lobby.Address("directory")));
    for (int i = 0; i < 256; ++i)
        many->AddService(L"/G");
    EXPECT_EQ(RunToEnd(threadless.mCore, *many, RunMode_Blocking), QS_InvalidMessage);
    EXPECT_EQ(many->GetRequest(), nullptr);
}
