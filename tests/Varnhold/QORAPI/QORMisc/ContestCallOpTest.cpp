#include "ContestCallOp.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "GetCertOp.h"
#include "QORAuth/QORAuthTestSupport.h"
#include "WriteBuffer.h"

using namespace QORAPI;
using namespace QORTest;
using QORCryptTest::ToHex;

namespace {

class ContestCallOpTest : public testing::Test
{
protected:
    void SetUp() override { UseVerifierKeySetting(mFolder); }
    void TearDown() override { DropVerifierKeySetting(); }

    // Alice logged in at the lobby's authentication service.
    SmartPtr<AuthContext> LoggedIn(const TestLobby& lobby)
    {
        SmartPtr<AuthContext> context = AliceContext(mFolder, lobby, L"wonderland");
        SmartPtr<GetCertOp> login(new GetCertOp(context.get()));
        EXPECT_EQ(RunToEnd(mThreadless.mCore, *login, RunMode_Blocking), QS_Success);
        return context;
    }
    SmartPtr<ContestCallOp> Call(const std::vector<IPAddr>& servers, AuthContext* context,
                                 AuthType type)
    {
        SmartPtr<ContestCallOp> op(new ContestCallOp(OrderedContext(servers).get()));
        op->SetAuthContext(context);
        op->SetAuthType(type);
        op->mCallType = 0x0102;
        op->mCallData = new ByteBuffer("xyz", 3);
        return op;
    }
    static std::string UserIdHex(AuthContext& context)
    {
        WriteBuffer id;
        id.AppendLong(static_cast<uint32_t>(context.GetPeerData()->GetCertificate()->GetUserId()));
        return ToHex(id.data(), id.length());
    }

    TestFolder mFolder;
    ThreadlessCore mThreadless;
};

const std::string kContestConfig = CommittedConfig();

TEST_F(ContestCallOpTest, ACallCarriesTheUsersIdAndTheServiceAnswersWithItsData)
{
    TestLobby lobby(kContestConfig, {"--contest", "0"});
    const SmartPtr<AuthContext> alice = LoggedIn(lobby);
    for (const AsyncRunMode mode : kBothModes) {
        for (const AuthType type : {AuthType_Encrypt, AuthType_AuthOnly}) {
            SCOPED_TRACE(std::string(ModeName(mode)) + " auth type " + std::to_string(type));
            SmartPtr<ContestCallOp> op = Call({lobby.Address("contest")}, alice.get(), type);
            ASSERT_EQ(RunToEnd(mThreadless.mCore, *op, mode), QS_Success);
            EXPECT_EQ(ToHex(op->GetRequest()), "1e00"
                                               "030401" +
                                                   UserIdHex(*alice) + "0201" +
                                                   std::string(32, '0') + "78797a");
            ASSERT_TRUE(op->mReplyData);
            EXPECT_EQ(ToHex(op->mReplyData), "78797a");
        }
    }
}

TEST_F(ContestCallOpTest, ACallWithoutAuthenticationOrTooMuchDataIsNeverSent)
{
    TestLobby lobby(kContestConfig, {"--contest", "0"});
    const SmartPtr<AuthContext> alice = LoggedIn(lobby);
    SmartPtr<ContestCallOp> none = Call({lobby.Address("contest")}, alice.get(), AuthType_None);
    EXPECT_EQ(RunToEnd(mThreadless.mCore, *none, RunMode_Blocking), QS_ServerReq_NeedAuthContext);
    EXPECT_EQ(none->GetRequest(), nullptr);
    SmartPtr<ContestCallOp> large = Call({lobby.Address("contest")}, alice.get(), AuthType_Encrypt);
    const std::string bytes(0xFFFF - 2 - 25 + 1, 'd');
    large->mCallData = new ByteBuffer(bytes.data(), bytes.size());
    EXPECT_EQ(RunToEnd(mThreadless.mCore, *large, RunMode_Blocking), QS_InvalidMessage);
    EXPECT_EQ(large->GetRequest(), nullptr);
    // The largest call that fits goes and comes back whole.
    SmartPtr<ContestCallOp> largest =
        Call({lobby.Address("contest")}, alice.get(), AuthType_AuthOnly);
    largest->mCallData = new ByteBuffer(bytes.data(), bytes.size() - 1);
    EXPECT_EQ(RunToEnd(mThreadless.mCore, *largest, RunMode_Blocking), QS_Success);
    ASSERT_TRUE(largest->mReplyData);
    EXPECT_EQ(largest->mReplyData->length(), bytes.size() - 1);
}

TEST_F(ContestCallOpTest, BadRepliesFallOverAndANegativeStatusKeepsTheReplyData)
{
    struct Case
    {
        const char* mName;
        const char* mAnswer;
        QORStatus mStatus;
        QORStatus mLastError;
        const char* mReplyData;
    };
    const Case cases[] = {
        {"status -5 and 12 bytes",
         "030402"
         "fbff"
         "000102030405060708090a0b",
         static_cast<QORStatus>(-5), QS_None, "000102030405060708090a0b"},
        {"another service",
         "030502"
         "0000",
         QS_Success, QS_ServerReq_InvalidReplyHeader, "78797a"},
        {"another message",
         "030401"
         "0000",
         QS_Success, QS_ServerReq_InvalidReplyHeader, "78797a"},
        {"cut before the status",
         "030402"
         "00",
         QS_Success, QS_ServerReq_UnpackFailure, "78797a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mName);
        const std::string faults = FaultFile(std::string("contest 1 answer ") + c.mAnswer);
        TestLobby first(kContestConfig, {"--contest", "0", "--faults", faults});
        TestLobby second(kContestConfig, {"--contest", "0"});
        const SmartPtr<AuthContext> alice = LoggedIn(first);
        SmartPtr<ContestCallOp> op = Call({first.Address("contest"), second.Address("contest")},
                                          alice.get(), AuthType_AuthOnly);
        EXPECT_EQ(RunToEnd(mThreadless.mCore, *op, RunMode_Blocking), c.mStatus);
        EXPECT_EQ(op->GetCurrentAddr(),
                  c.mLastError == QS_None ? first.Address("contest") : second.Address("contest"));
        if (c.mLastError != QS_None) {
            EXPECT_EQ(op->GetLastServerError(), c.mLastError);
        }
        ASSERT_TRUE(op->mReplyData);
        EXPECT_EQ(ToHex(op->mReplyData), c.mReplyData);
        std::remove(faults.c_str());
    }
}

} // namespace
