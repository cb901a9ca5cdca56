#include "RoutingRequests.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "RoutingTestSupport.h"

using namespace QORAPI;
using namespace QORTest;

namespace {

typedef RoutingWireTest RoutingRequestsTest;

struct FrameCase
{
    const char* mName;
    std::function<void(RoutingConnection&)> mCall;
    Wire mBody;
};

ConstSmartPtr<ByteBuffer> Data(const Wire& bytes)
{
    return new ByteBuffer(bytes.data(), bytes.size());
}

// One row per request call: what it sends, written from the request's field table.
std::vector<FrameCase> RequestCases()
{
    const ConstSmartPtr<ByteBuffer> data = Data({0xAA, 0xBB, 0xCC});
    return {
        {"AbortServerShutdown", [](RoutingConnection& c) { c.AbortServerShutdown(nullptr); },
         Body(1, {})},
        {"AcceptClient",
         [](RoutingConnection& c) { c.AcceptClient(12, 0x0103, true, L"ok", nullptr); },
         Body(2, {U16(12), U16(0x0103), U8(1), W2(L"ok")})},
        {"BanClient",
         [](RoutingConnection& c) { c.BanClient(12, true, 3600, L"x", 0x4005, nullptr); },
         FromHex("03 07 03 0C 00 01 10 0E 00 00 01 00 78 00 01 05 40")},
        {"BanClientByQORId",
         [](RoutingConnection& c) {
             c.BanClientByQORId(0xFFFF, false, 0, L"", 0x01020304, nullptr);
         },
         Body(3, {U16(0xFFFF), U8(0), U32(0), W2(L""), U8(2), U32(0x01020304)})},
        {"BecomeModerator", [](RoutingConnection& c) { c.BecomeModerator(true, nullptr); },
         Body(4, {U8(1)})},
        {"CancelJoinGroup", [](RoutingConnection& c) { c.CancelJoinGroup(7, true, nullptr); },
         Body(5, {U16(7), U8(1)})},
        {"CreateDataObject",
         [data](RoutingConnection& c) {
             c.CreateDataObject(1, 7, "game", L"Ad", data.get(), nullptr);
         },
         Body(11, {U8(1), U16(7), N1("game"), W1(L"Ad"), B2({0xAA, 0xBB, 0xCC})})},
        {"ReplaceDataObject",
         [](RoutingConnection& c) { c.ReplaceDataObject(7, "game", L"Ad", nullptr); },
         Body(17, {U16(7), N1("game"), W1(L"Ad")})},
        {"InviteClient",
         [](RoutingConnection& c) { c.InviteClient(7, 0x0104, false, L"come", nullptr); },
         Body(40, {U16(7), U16(0x0104), U8(0), W2(L"come")})},
        {"LeaveGroup", [](RoutingConnection& c) { c.LeaveGroup(0x0203, nullptr); },
         Body(43, {U16(0x0203)})},
        {"ModifyDataObject",
         [data](RoutingConnection& c) {
             c.ModifyDataObject(7, "game", L"Ad", 0x1234, true, data.get(), nullptr);
         },
         Body(45, {U16(7), N1("game"), W1(L"Ad"), U16(0x1234), U8(1), B2({0xAA, 0xBB, 0xCC})})},
        {"ReadDataObject",
         [](RoutingConnection& c) { c.ReadDataObject(7, "game", 0x1FF, nullptr); },
         Body(50, {U16(7), N1("game"), U8(0xFF)})},
        {"SubscribeDataObject",
         [](RoutingConnection& c) { c.SubscribeDataObject(7, "game", 2, nullptr); },
         Body(67, {U16(7), N1("game"), U8(2)})},
        {"SendChat", [](RoutingConnection& c) { c.SendChat(L"hello", 0x10002, 7, nullptr); },
         Body(54, {U16(2), W2(L"hello"), U16(1), U16(7)})},
        {"SendChatTo empty list",
         [](RoutingConnection& c) { c.SendChatTo(L"x", 0x100, {}, nullptr); },
         Body(54, {U16(0x100), W2(L"x"), U16(0)})},
        {"SendData",
         [data](RoutingConnection& c) {
             c.SendData(data.get(), 0, {3, 4}, nullptr);
         },
         Body(55, {U8(0), B2({0xAA, 0xBB, 0xCC}), U16(2), U16(3), U16(4)})},
        {"SendServerAlert", [](RoutingConnection& c) { c.SendServerAlert(L"down", nullptr); },
         Body(56, {W2(L"down"), U16(0)})},
        {"SendServerAlertWithRecipientList",
         [](RoutingConnection& c) { c.SendServerAlertWithRecipientList(L"a", {9}, nullptr); },
         Body(56, {W2(L"a"), U16(1), U16(9)})},
        {"SetClientFlags",
         [](RoutingConnection& c) {
             c.SetClientFlags(0x10004, 4, 0xFFFFFFFF, 0xFFFBFFFF, nullptr);
         },
         Body(60, {U32(0xFFFFFFFF), U32(0xFFFBFFFF), U32(4), U32(4)})},
        {"SetGroupFlags", [](RoutingConnection& c) { c.SetGroupFlags(7, 2, 2, 0, 0, nullptr); },
         Body(61, {U16(7), U32(2), U32(2), U32(0), U32(0)})},
        {"StartServerShutdown",
         [](RoutingConnection& c) { c.StartServerShutdown(L"bye", 60, nullptr); },
         Body(65, {W2(L"bye"), U32(60)})},
        {"UnsubscribeDataObject",
         [](RoutingConnection& c) { c.UnsubscribeDataObject(7, "game", 1, nullptr); },
         Body(68, {U16(7), N1("game"), U8(1)})},
    };
}

} // namespace

TEST_F(RoutingRequestsTest, EveryRequestSendsItsFieldsInOneFrame)
{
    for (const FrameCase& row : RequestCases()) {
        SCOPED_TRACE(row.mName);
        row.mCall(*mConnection);
        EXPECT_EQ(ToHex(Framed(row.mBody)), ToHex(NextFrame()));
    }
}

TEST_F(RoutingRequestsTest, TheBanExampleFrameAndItsStatusReply)
{
    SmartPtr<RoutingBanClientOp> op(new RoutingBanClientOp(mConnection.get()));
    op->mGroupId = 12;
    op->mSeconds = 3600;
    op->mReason = L"x";
    op->mByUserId = false;
    op->mClientId = 0x4005;
    op->SetCompletion(mDone.get());
    op->RunAsync();
    EXPECT_EQ(ToHex(FromHex("13 00 03 07 03 0C 00 01 10 0E 00 00 01 00 78 00 01 05 40")),
              ToHex(NextFrame()));
    Answer(FromHex("03 07 42 00 00"));
    ASSERT_TRUE(PumpUntil(mThreadless.mCore, [&] { return !mDone->mOps.empty(); }));
    EXPECT_EQ(QS_Success, op->GetStatus());
}

TEST_F(RoutingRequestsTest, ChatWithoutBitZeroIsNeverCompletedWithItWaitsForTheStatus)
{
    mConnection->SendChat(L"a", 0, 7, mDone.get());
    NextFrame();
    EXPECT_EQ(0u, mConnection->GetPendingCount());
    mConnection->SendChat(L"b", 1, 7, mDone.get());
    NextFrame();
    EXPECT_EQ(1u, mConnection->GetPendingCount());
    Answer(Body(66, {U16(static_cast<uint16_t>(-2513))}));
    ASSERT_TRUE(PumpUntil(mThreadless.mCore, [&] { return !mDone->mOps.empty(); }));
    ASSERT_EQ(1u, mDone->mOps.size());
    EXPECT_EQ(QS_RoutingServG2_ClientNotPermitted, mDone->mOps[0]->GetStatus());
}

TEST_F(RoutingRequestsTest, AReadStartsEveryRunWithAnEmptyResultAndANonZeroStatusLeavesItEmpty)
{
    SmartPtr<RoutingReadDataObjectOp> read(new RoutingReadDataObjectOp(mConnection.get()));
    read->mLinkId = 7;
    read->mDataType = "game";
    for (const Wire& reply : {Body(49, {U16(0), U16(2), U16(7), N1("game"), W1(L"a"), B2({1}),
                                        U16(7), N1("game"), W1(L"b"), B2({})}),
                              Body(49, {U16(static_cast<uint16_t>(-2538))})}) {
        mDone->mOps.clear();
        read->SetCompletion(mDone.get());
        read->RunAsync();
        NextFrame();
        Answer(reply);
        ASSERT_TRUE(PumpUntil(mThreadless.mCore, [&] { return !mDone->mOps.empty(); }));
    }
    EXPECT_EQ(QS_RoutingServG2_ObjectDoesNotExist, read->GetStatus());
    EXPECT_TRUE(read->mDataObjects.empty());
}
