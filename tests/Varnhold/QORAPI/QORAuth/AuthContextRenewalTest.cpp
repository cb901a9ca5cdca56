// The authentication context's renewal against the built lobby server, on a driven clock.
#include "AuthContext.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "GetCertOp.h"
#include "QORAuthTestSupport.h"

using namespace QORAPI;
using namespace QORTest;

namespace {

int64_t gSkew = 0;
int64_t SkewedNow()
{
    return static_cast<int64_t>(std::time(nullptr)) + gSkew;
}

class AuthContextRenewalTest : public testing::Test
{
protected:
    void SetUp() override
    {
        UseVerifierKeySetting(mFolder);
        gSkew = 0;
        AuthBase::SetTimeFunction(&SkewedNow);
    }
    void TearDown() override
    {
        AuthBase::SetTimeFunction(nullptr);
        DropVerifierKeySetting();
    }
    SmartPtr<AuthContext> Context(const TestLobby& lobby, const wchar_t* password)
    {
        return AliceContext(mFolder, lobby, password);
    }
    uint64_t ArmedSeconds(AuthContext& context)
    {
        const SmartPtr<AsyncOp> timer = context.GetRefreshTimer();
        return timer ? timer->GetTimeout() / 1000 : 0;
    }
    TestFolder mFolder;
    DrivenClock mClock;
    ThreadlessCore mThreadless;
};

} // namespace

TEST_F(AuthContextRenewalTest, RenewalIsArmedBeforeExpiryAndNeverSoonerThanTwoMinutes)
{
    TestLobby lobby(CommittedConfig());
    SmartPtr<AuthContext> context = Context(lobby, L"wonderland");
    // Without valid peer data nothing is armed.
    context->SetDoAutoRefresh(true);
    EXPECT_FALSE(context->GetRefreshTimer());
    ASSERT_EQ(context->RefreshBlock(kLongWaitMs), QS_Success);
    // A certificate of an hour: renewal two minutes before it ends.
    const uint64_t armed = ArmedSeconds(*context);
    EXPECT_LE(armed, 3600u - 120u);
    EXPECT_GE(armed, 3600u - 120u - 60u);
    // Ten seconds before expiry: two minutes from now.
    gSkew = 3590;
    context->StartAutoRefresh(false);
    EXPECT_EQ(ArmedSeconds(*context), 120u);
    context->Kill();
    EXPECT_FALSE(context->GetRefreshTimer());
}

TEST_F(AuthContextRenewalTest, TheTimerRenewsAndAFailedRenewalReArms)
{
    TestLobby lobby(CommittedConfig());
    SmartPtr<AuthContext> context = Context(lobby, L"wonderland");
    ASSERT_EQ(context->RefreshBlock(kLongWaitMs), QS_Success);
    const ConstSmartPtr<AuthPeerData> first = context->GetPeerData();
    context->SetDoAutoRefresh(true);
    // The driven clock reaches the timer: a renewal runs and replaces the peer data.
    mClock.Advance(ArmedSeconds(*context) * 1000);
    ASSERT_TRUE(PumpUntil(
        mThreadless.mCore, [&] { return context->GetPeerData() != first; }, 0));
    EXPECT_EQ(context->GetLastRefreshStatus(), QS_Success);
    EXPECT_TRUE(context->GetRefreshTimer());

    // A renewal that fails without valid peer data retries in five minutes; a waiting caller
    // learns the status and gets no peer data.
    context->SetPeerData(nullptr);
    context->SetPassword(L"wrong");
    SmartPtr<LightGetCertOp> waiting(new LightGetCertOp);
    context->RefreshAsync(waiting.get(), 0xFFFFFFFFu);
    ASSERT_TRUE(PumpUntil(
        mThreadless.mCore, [&] { return waiting->GetStatus() != QS_Pending; }, 0));
    EXPECT_EQ(waiting->GetStatus(), QS_AuthServ_BadPassword);
    EXPECT_FALSE(waiting->mPeerData);
    EXPECT_EQ(ArmedSeconds(*context), 300u);
    context->Kill();
}

TEST_F(AuthContextRenewalTest, KillEndsTheRenewalUnderWayAndTheTimer)
{
    const std::string faults = FaultFile("authentication * stall\n");
    TestLobby lobby(CommittedConfig(), {"--faults", faults});
    SmartPtr<AuthContext> context = Context(lobby, L"wonderland");
    context->SetDoAutoRefresh(true);
    SmartPtr<LightGetCertOp> waiting(new LightGetCertOp);
    context->RefreshAsync(waiting.get(), 0xFFFFFFFFu);
    ASSERT_TRUE(PumpUntil(
        mThreadless.mCore,
        [&] {
            return context->GetCurrentLogin() &&
                   context->GetCurrentLogin()->GetStatus() == QS_Pending;
        },
        0));
    context->Kill();
    ASSERT_TRUE(PumpUntil(
        mThreadless.mCore, [&] { return waiting->GetStatus() != QS_Pending; }, 0));
    EXPECT_EQ(waiting->GetStatus(), QS_Killed);
    EXPECT_FALSE(context->GetCurrentLogin());
    EXPECT_FALSE(context->GetRefreshTimer());
    std::remove(faults.c_str());
}
