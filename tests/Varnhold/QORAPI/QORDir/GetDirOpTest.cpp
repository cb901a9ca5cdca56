#include "GetDirOp.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "QORServer/QORServerTestSupport.h"

using namespace QORAPI;
using namespace QORTest;

namespace {

const char* const kTree = "dir /Game\n"
                          "dir /Game/Services\n"
                          "entry /Game/Services Firewall firewall\n"
                          "entry /Game/Services Directory directory\n"
                          "entry /Game/Services Authentication authentication\n"
                          "dir /Game/Rooms\n"
                          "entry /Game/Rooms Ping common\n";

} // namespace

TEST(GetDirOpTest, AWalkOfTheCommittedTreeFillsContextsWithTheServersOwnListeners)
{
    ThreadlessCore threadless;
    // The committed configuration's tree, its ports replaced by the system's choice.
    TestLobby lobby(CommittedConfig());
    for (const AsyncRunMode mode : kBothModes) {
        SCOPED_TRACE(ModeName(mode));
        SmartPtr<GetDirOp> op(new GetDirOp(OrderedContext({lobby.Address("directory")}).get()));
        op->GetRequestData()->mPath = L"/Varnhold";
        op->GetRequestData()->mGetFlags |= DirGet_Recursive;
        ASSERT_EQ(RunToEnd(threadless.mCore, *op, mode), QS_Success);
        const DirEntityMap& dirs = op->GetRequestData()->GetDirEntityMap();
        SmartPtr<ServerContext> firewall(new ServerContext);
        EXPECT_TRUE(firewall->AddAddressesFromDir(dirs, L"/Varnhold/Services", L"Firewall"));
        EXPECT_EQ(Rotation(*firewall), (std::vector<IPAddr>{lobby.Address("firewall")}));
        // Entries of listeners this server does not run are not listed.
        SmartPtr<ServerContext> every(new ServerContext);
        every->AddAddressesFromDir(dirs, L"/Varnhold/Services", nullptr);
        std::set<IPAddr> served;
        every->CopyAddresses(served);
        EXPECT_EQ(served, (std::set<IPAddr>{lobby.Address("directory"), lobby.Address("firewall"),
                                            lobby.Address("authentication"), lobby.Address("http"),
                                            lobby.Address("routing"), lobby.Address("dbproxy")}));
    }
}

TEST(GetDirOpTest, SplitRepliesAndDirectoryStatusesEndTheRunAsTheServerSays)
{
    ThreadlessCore threadless;
    TestLobby lobby(kTree, {"--dir-split", "1"});
    for (const AsyncRunMode mode : kBothModes) {
        SCOPED_TRACE(ModeName(mode));
        SmartPtr<GetDirOp> op(new GetDirOp(OrderedContext({lobby.Address("directory")}).get()));
        op->GetRequestData()->mPath = L"/Game/Services";
        EXPECT_EQ(RunToEnd(threadless.mCore, *op, mode), QS_Success);
        ASSERT_EQ(op->GetRequestData()->mEntities.size(), 2u);
        EXPECT_EQ(op->GetRequestData()->mEntities.front()->mName, L"Firewall");
        EXPECT_EQ(op->GetRequestData()->mEntities.front()->mType, kDirEntityService);
        op->GetRequestData()->mPath = L"/Nowhere";
        EXPECT_EQ(RunToEnd(threadless.mCore, *op, mode), QS_DirServ_DirNotFound);
    }
}

TEST(GetDirOpTest, AMultiDirectoryRequestReportsPartialAndTotalFailure)
{
    ThreadlessCore threadless;
    TestLobby lobby(kTree);
    struct Case
    {
        std::vector<std::wstring> mPaths;
        QORStatus mStatus;
        std::vector<size_t> mCounts;
    };
    for (const AsyncRunMode mode : kBothModes) {
        SCOPED_TRACE(ModeName(mode));
        for (const Case& c :
             {Case{{L"/Game/Services", L"/Game/Rooms"}, QS_Success, {2, 1}},
              Case{{L"/Game/Services", L"/No", L"/Game/Rooms"},
                   QS_DirServ_MultiGetPartialFailure,
                   {2, 0, 1}},
              Case{{L"/No", L"/Not"}, QS_DirServ_MultiGetFailedAllRequests, {0, 0}}}) {
            SmartPtr<GetMultiDirOp> op(
                new GetMultiDirOp(OrderedContext({lobby.Address("directory")}).get()));
            op->mDefaultGetFlags = DirGet_Services | DirGet_ServiceName | DirGet_ServiceNetAddr;
            for (const std::wstring& path : c.mPaths)
                op->AddPath(path);
            EXPECT_EQ(RunToEnd(threadless.mCore, *op, mode), c.mStatus);
            size_t i = 0;
            for (const SmartPtr<GetEntityRequest>& request : op->GetRequests()) {
                EXPECT_EQ(request->mEntities.size(), c.mCounts[i]);
                EXPECT_EQ(request->mStatus, c.mCounts[i] == 0 ? QS_DirServ_DirNotFound : 0);
                ++i;
            }
        }
    }
}

TEST(GetDirOpTest, ARetryOnTheNextServerCountsOnlyItsOwnFailedQueries)
{
    // The first server knows no tree: its answer to the first query (-1200, an 11-byte frame)
    // comes, then the connection closes. The second answers everything.
    const std::string faults = FaultFile("directory 113 close-after 11\n");
    ThreadlessCore threadless;
    TestLobby broken("", {"--faults", faults});
    TestLobby healthy(kTree);
    for (const AsyncRunMode mode : kBothModes) {
        SCOPED_TRACE(ModeName(mode));
        SmartPtr<GetMultiDirOp> op(new GetMultiDirOp(
            OrderedContext({broken.Address("directory"), healthy.Address("directory")}).get()));
        op->AddPath(L"/Game/Services");
        op->AddPath(L"/Game/Rooms");
        EXPECT_EQ(RunToEnd(threadless.mCore, *op, mode), QS_Success);
        EXPECT_EQ(op->GetFailedCount(), 0);
        EXPECT_EQ(op->GetCurrentAddr(), healthy.Address("directory"));
    }
    std::remove(faults.c_str());
}
