#include "DirEntityOps.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "GetDirOp.h"
#include "QORCrypt/QORCryptTestSupport.h"
#include "QORServer/QORServerTestSupport.h"

using namespace QORAPI;
using namespace QORTest;
using QORCryptTest::ToHex;

namespace {

const char* const kTree = "dir /G\n";

} // namespace

TEST(DirEntityOpsTest, EveryRequestSendsItsBytesAndTheServerAcceptsIt)
{
    ThreadlessCore threadless;
    struct Case
    {
        const char* mName;
        std::function<SmartPtr<DirEntityOp>(const IPAddr&)> mMake;
        const char* mBytes;
        QORStatus mStatus;
    };
    // Run in order against one tree: each case may build on the ones before.
    const std::vector<Case> cases = {
        {"add a directory (its name goes, no address)",
         [](const IPAddr& at) {
             SmartPtr<AddEntityOp> op(new AddEntityOp(at, false));
             op->mPath = L"/G";
             op->mName = L"Sub";
             return SmartPtr<DirEntityOp>(op.get());
         },
         "22000000"
         "050200d600"
         "01"
         "02002f004700"
         "0300530075006200"
         "0000"
         "00000000"
         "0000"
         "0000",
         QS_Success},
        {"add a service by its port",
         [](const IPAddr& at) {
             SmartPtr<AddServiceOp> op(new AddServiceOp(at));
             op->mEntityFlags = 0x11;
             op->mPath = L"/G";
             op->mName = L"s";
             op->SetNetAddrPort(300);
             return SmartPtr<DirEntityOp>(op.get());
         },
         "21000000"
         "050200d700"
         "11"
         "02002f004700"
         "01007300"
         "02012c"
         "0000"
         "00000000"
         "0000"
         "0000",
         QS_Success},
        {"set a service's data objects",
         [](const IPAddr& at) {
             SmartPtr<EntitySetDataObjectsOp> op(new EntitySetDataObjectsOp(at, true));
             op->mPath = L"/G";
             op->mName = L"s";
             op->mDataObjects.push_back({"t", Bytes("ab")});
             op->mDataObjects.push_back({"b", Bytes("q")});
             op->mDataObjects.push_back({"a", Bytes("r")});
             return SmartPtr<DirEntityOp>(op.get());
         },
         "27000000"
         "0502002d01"
         "00"
         "02002f004700"
         "01007300"
         "00"
         "0300"
         "0174"
         "02006162"
         "0162"
         "010071"
         "0161"
         "010072",
         QS_Success},
        {"change a data object from an offset",
         [](const IPAddr& at) {
             SmartPtr<EntityModifyDataObjectsOp> op(new EntityModifyDataObjectsOp(at, true));
             op->mPath = L"/G";
             op->mName = L"s";
             op->mMods.push_back({"t", Bytes("z"), false, 1});
             return SmartPtr<DirEntityOp>(op.get());
         },
         "1e000000"
         "0502003101"
         "02002f004700"
         "01007300"
         "00"
         "0100"
         "0100"
         "00"
         "0174"
         "01007a",
         QS_Success},
        {"renew a directory",
         [](const IPAddr& at) {
             SmartPtr<RenewEntityOp> op(new RenewEntityOp(at, false));
             op->mPath = L"/G";
             op->mNewLifespan = 60;
             return SmartPtr<DirEntityOp>(op.get());
         },
         "13000000"
         "050200cc00"
         "02002f004700"
         "3c000000",
         QS_Success},
        {"modify a directory's display name",
         [](const IPAddr& at) {
             SmartPtr<ModifyEntityOp> op(new ModifyEntityOp(at, false));
             op->mPath = L"/G/Sub";
             op->mNewDisplayName = L"D";
             return SmartPtr<DirEntityOp>(op.get());
         },
         "26000000"
         "050200d800"
         "01"
         "06002f0047002f00530075006200"
         "0000"
         "01004400"
         "00000000"
         "0000"
         "0000",
         QS_Success},
        {"clear data types b, a, b: each once, in byte order",
         [](const IPAddr& at) {
             SmartPtr<EntityClearDataObjectsOp> op(new EntityClearDataObjectsOp(at, true));
             op->mPath = L"/G";
             op->mName = L"s";
             for (const char* type : {"b", "a", "b"})
                 op->mDataTypes.insert(type);
             return SmartPtr<DirEntityOp>(op.get());
         },
         "1a000000"
         "0502002f01"
         "02002f004700"
         "01007300"
         "00"
         "0200"
         "0161"
         "0162",
         QS_Success},
        {"rename a directory",
         [](const IPAddr& at) {
             SmartPtr<RenameEntityOp> op(new RenameEntityOp(at, false));
             op->mPath = L"/G/Sub";
             op->mNewName = L"H";
             return SmartPtr<DirEntityOp>(op.get());
         },
         "1c000000"
         "050200ce00"
         "01"
         "06002f0047002f00530075006200"
         "01004800",
         QS_Success},
        {"a directory's removal sends its path alone",
         [](const IPAddr& at) {
             SmartPtr<RemoveEntityOp> op(new RemoveEntityOp(at, false));
             op->mPath = L"/G/H";
             return SmartPtr<DirEntityOp>(op.get());
         },
         "13000000"
         "050200d000"
         "04002f0047002f004800",
         QS_Success},
        {"removing it again is the server's not-found",
         [](const IPAddr& at) {
             SmartPtr<RemoveEntityOp> op(new RemoveEntityOp(at, false));
             op->mPath = L"/G/H";
             return SmartPtr<DirEntityOp>(op.get());
         },
         "13000000"
         "050200d000"
         "04002f0047002f004800",
         QS_DirServ_DirNotFound},
    };
    for (const AsyncRunMode mode : kBothModes) {
        SCOPED_TRACE(ModeName(mode));
        TestLobby lobby(kTree);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.mName);
            SmartPtr<DirEntityOp> op = c.mMake(lobby.Address("directory"));
            EXPECT_EQ(RunToEnd(threadless.mCore, *op, mode), c.mStatus);
            EXPECT_EQ(ToHex(op->GetRequest()), c.mBytes);
        }
        // The edits show in a listing: the service's completed address and its changed data.
        SmartPtr<GetDirOp> list(new GetDirOp(OrderedContext({lobby.Address("directory")}).get()));
        list->GetRequestData()->mPath = L"/G";
        list->GetRequestData()->mGetFlags |= DirGet_DataType | DirGet_DataData;
        ASSERT_EQ(RunToEnd(threadless.mCore, *list, mode), QS_Success);
        ASSERT_EQ(list->GetRequestData()->mEntities.size(), 1u);
        const SmartPtr<DirEntity>& service = list->GetRequestData()->mEntities.front();
        EXPECT_EQ(service->mName, L"s");
        EXPECT_EQ(ToHex(service->mNetAddress), "012c7f000001");
        ASSERT_EQ(service->mDataObjects.size(), 1u);
        EXPECT_EQ(service->mDataObjects.front().mDataType, "t");
        EXPECT_EQ(ToHex(service->mDataObjects.front().mData), "617a");
    }
}

TEST(DirEntityOpsTest, AReturnedAddressReplacesTheOpsOnlyWhenAskedForAndOnSuccess)
{
    ThreadlessCore threadless;
    TestLobby lobby(kTree);
    struct Case
    {
        uint8_t mFlags;
        const char* mPath;
        QORStatus mStatus;
        const char* mAddress;
    };
    for (const Case& c : {Case{0x11, "/G", QS_Success, "01f47f000001"},
                          Case{0x01, "/G", QS_DirServ_ServiceExists, "01f4"},
                          Case{0x11, "/Nowhere", QS_DirServ_DirNotFound, "01f4"}}) {
        SCOPED_TRACE(c.mPath);
        SmartPtr<AddServiceOp> op(new AddServiceOp(lobby.Address("directory")));
        op->mEntityFlags = c.mFlags;
        op->mPath = std::wstring(c.mPath, c.mPath + std::string(c.mPath).size());
        op->mName = L"x";
        op->SetNetAddrPort(500);
        EXPECT_EQ(RunToEnd(threadless.mCore, *op, RunMode_Blocking), c.mStatus);
        EXPECT_EQ(ToHex(op->mNetAddress), c.mAddress);
    }
}

TEST(DirEntityOpsTest, AWrongOrShortReplyFallsOverAndAServerStatusEndsTheRun)
{
    ThreadlessCore threadless;
    struct Case
    {
        const char* mFault;
        QORStatus mLastError;
    };
    for (const Case& c :
         {Case{"directory 209 answer 050200020000000000", QS_ServerReq_InvalidReplyHeader},
          Case{"directory 209 answer 050200", QS_ServerReq_UnpackFailure}}) {
        SCOPED_TRACE(c.mFault);
        const std::string faults = FaultFile(c.mFault);
        for (const AsyncRunMode mode : kBothModes) {
            SCOPED_TRACE(ModeName(mode));
            TestLobby first("dir /G\nentry /G s common\n", {"--faults", faults});
            TestLobby second("dir /G\nentry /G s common\n");
            SmartPtr<RemoveEntityOp> op(new RemoveEntityOp(
                OrderedContext({first.Address("directory"), second.Address("directory")}).get(),
                true));
            op->mPath = L"/G";
            op->mName = L"s";
            EXPECT_EQ(RunToEnd(threadless.mCore, *op, mode), QS_Success);
            EXPECT_EQ(op->GetCurrentAddr(), second.Address("directory"));
            EXPECT_EQ(op->GetLastServerError(), c.mLastError);
        }
        std::remove(faults.c_str());
    }
    // A negative status is the answer: the second server, which has the entry, is not asked.
    TestLobby empty(kTree);
    TestLobby full("dir /G\nentry /G s common\n");
    SmartPtr<RemoveEntityOp> op(new RemoveEntityOp(
        OrderedContext({empty.Address("directory"), full.Address("directory")}).get(), true));
    op->mPath = L"/G";
    op->mName = L"s";
    EXPECT_EQ(RunToEnd(threadless.mCore, *op, RunMode_Blocking), QS_DirServ_ServiceNotFound);
    EXPECT_EQ(op->GetCurrentAddr(), empty.Address("directory"));
}

TEST(DirEntityOpsTest, AFieldWiderThanTheMessageCarriesIsRefusedBeforeSending)
{
    ThreadlessCore threadless;
    TestLobby lobby(kTree);
    const IPAddr at = lobby.Address("directory");
    const std::wstring longText(65536, L'a');
    const std::string longType(256, 't');
    const std::string longData(65536, 'd');
    struct Case
    {
        const char* mName;
        std::function<SmartPtr<DirEntityOp>()> mMake;
    };
    const std::vector<Case> cases = {
        {"path",
         [&] {
             SmartPtr<RemoveEntityOp> op(new RemoveEntityOp(at, false));
             op->mPath = longText;
             return SmartPtr<DirEntityOp>(op.get());
         }},
        {"service address of 256 bytes",
         [&] {
             SmartPtr<RenewEntityOp> op(new RenewEntityOp(at, true));
             op->mPath = L"/G";
             op->mNetAddress = Bytes(std::string(256, 'x'));
             return SmartPtr<DirEntityOp>(op.get());
         }},
        {"display name",
         [&] {
             SmartPtr<AddEntityOp> op(new AddEntityOp(at, false));
             op->mPath = L"/G";
             op->mName = L"n";
             op->mDisplayName = longText;
             return SmartPtr<DirEntityOp>(op.get());
         }},
        {"new name",
         [&] {
             SmartPtr<RenameEntityOp> op(new RenameEntityOp(at, false));
             op->mPath = L"/G";
             op->mNewName = longText;
             return SmartPtr<DirEntityOp>(op.get());
         }},
        {"data type",
         [&] {
             SmartPtr<EntitySetDataObjectsOp> op(new EntitySetDataObjectsOp(at, false));
             op->mPath = L"/G";
             op->mDataObjects.push_back({longType, nullptr});
             return SmartPtr<DirEntityOp>(op.get());
         }},
        {"data block",
         [&] {
             SmartPtr<ModifyEntityOp> op(new ModifyEntityOp(at, false));
             op->mPath = L"/G";
             op->mDataObjects.push_back({"t", Bytes(longData)});
             return SmartPtr<DirEntityOp>(op.get());
         }},
        {"modification's data",
         [&] {
             SmartPtr<EntityModifyDataObjectsOp> op(new EntityModifyDataObjectsOp(at, false));
             op->mPath = L"/G";
             op->mMods.push_back({"t", Bytes(longData), false, 0});
             return SmartPtr<DirEntityOp>(op.get());
         }},
        {"cleared type",
         [&] {
             SmartPtr<EntityClearDataObjectsOp> op(new EntityClearDataObjectsOp(at, false));
             op->mPath = L"/G";
             op->mDataTypes.insert(longType);
             return SmartPtr<DirEntityOp>(op.get());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mName);
        SmartPtr<DirEntityOp> op = c.mMake();
        EXPECT_EQ(RunToEnd(threadless.mCore, *op, RunMode_Blocking), QS_InvalidMessage);
        EXPECT_EQ(op->GetRequest(), nullptr);
    }
    // At the limit the same request goes.
    SmartPtr<EntitySetDataObjectsOp> op(new EntitySetDataObjectsOp(at, false));
    op->mPath = L"/G";
    op->mDataObjects.push_back({std::string(255, 't'), Bytes(std::string(65535, 'd'))});
    EXPECT_EQ(RunToEnd(threadless.mCore, *op, RunMode_Blocking), QS_Success);
}
