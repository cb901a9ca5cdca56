#include "UDPManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "QORCommon/QORTestSupport.h"
#include "QORSocketTestSupport.h"

using namespace QORAPI;
using namespace QORTest;

namespace {

// Takes datagrams that begin with its letter; a too-short datagram throws inside the read.
QORStatus TakesLetter(ReadBuffer& reader, void* letter)
{
    if (reader.ReadByte() != *static_cast<const uint8_t*>(letter))
        return QS_None;
    reader.ReadBytes(1);
    return QS_Success;
}

struct ManagerFixture
{
    ManagerFixture()
    {
        EXPECT_EQ(mManager->Bind(0, false), QS_Success);
        mManagerAddress = Loopback(mManager->GetSocket()->GetLocalPort());
        EXPECT_EQ(mPeer->Bind(Loopback(0), false), QS_Success);
        mPeerAddress = Loopback(mPeer->GetLocalPort());
        EXPECT_EQ(mOther->Bind(Loopback(0), false), QS_Success);
    }
    ~ManagerFixture() { mManager->Close(); }

    SmartPtr<UDPManagerRecvOp> Register(const IPAddr* sender, uint8_t* letter)
    {
        SmartPtr<UDPManagerRecvOp> op(sender ? new UDPManagerRecvOp(*sender)
                                             : new UDPManagerRecvOp);
        op->mManager = mManager;
        if (letter != nullptr)
            op->SetMessageVerifier(&TakesLetter, letter);
        op->SetCompletion(SmartPtr<AsyncOpCompletion>(mDone.get()));
        op->RunAsync(kLongWaitMs);
        mThreadless.mCore.Pump(0, 0);
        return op;
    }

    ThreadlessCore mThreadless;
    SmartPtr<UDPManager> mManager{new UDPManager};
    SmartPtr<AsyncSocket> mPeer{new AsyncSocket(SocketType_UDP)};
    SmartPtr<AsyncSocket> mOther{new AsyncSocket(SocketType_UDP)};
    IPAddr mManagerAddress;
    IPAddr mPeerAddress;
    SmartPtr<RecordingCompletion> mDone{new RecordingCompletion};
};

} // namespace

TEST(UDPManagerTest, PerSenderOpsComeFirstInRegistrationOrderThenAnySender)
{
    ManagerFixture f;
    uint8_t a = 'a';
    uint8_t b = 'b';
    const SmartPtr<UDPManagerRecvOp> firstA = f.Register(&f.mPeerAddress, &a);
    const SmartPtr<UDPManagerRecvOp> secondAny = f.Register(&f.mPeerAddress, nullptr);
    const SmartPtr<UDPManagerRecvOp> anyB = f.Register(nullptr, &b);
    EXPECT_EQ(f.mManager->GetPerSenderCount(), 2u);
    EXPECT_EQ(f.mManager->GetAnySenderCount(), 1u);

    // From the peer: "b" is declined by the first, taken by the second per-sender op.
    ASSERT_EQ(f.mPeer->SendTo("bx", 2, f.mManagerAddress), QS_Success);
    EXPECT_TRUE(PumpUntil(f.mThreadless.mCore, [&] { return f.mDone->mStatuses.size() == 1; }));
    EXPECT_EQ(secondAny->GetStatus(), QS_Success);
    EXPECT_EQ(Text(secondAny->GetMessage()), "bx");
    EXPECT_EQ(firstA->GetStatus(), QS_Pending);
    // From another sender: the per-sender ops never see it; the any-sender op takes it and
    // reports its sender. A datagram too short for the check counts as declined.
    ASSERT_EQ(f.mOther->SendTo("b", 1, f.mManagerAddress), QS_Success);
    ASSERT_EQ(f.mOther->SendTo("by", 2, f.mManagerAddress), QS_Success);
    EXPECT_TRUE(PumpUntil(f.mThreadless.mCore, [&] { return f.mDone->mStatuses.size() == 2; }));
    EXPECT_EQ(Text(anyB->GetMessage()), "by");
    EXPECT_EQ(anyB->GetAddress(), Loopback(f.mOther->GetLocalPort()));
    EXPECT_EQ(firstA->GetStatus(), QS_Pending);

    // Closing kills what is still registered.
    f.mManager->Close();
    f.mThreadless.mCore.Pump(0, 0);
    EXPECT_EQ(firstA->GetStatus(), QS_Killed);
    EXPECT_EQ(f.mManager->GetPerSenderCount(), 0u);
}

TEST(UDPManagerTest, UnclaimedDatagramsReachTheDefaultCompletionOnlyWithAutoReceive)
{
    ManagerFixture f;
    SmartPtr<RecordingCompletion> catchAll(new RecordingCompletion);
    std::vector<std::string> caught;
    catchAll->mOnComplete = [&](SmartPtr<AsyncOp> op) {
        const auto* recv = static_cast<UDPManagerRecvOp*>(op.get());
        caught.push_back(Text(recv->GetMessage()) + "@" +
                         std::to_string(recv->GetAddress().GetPort()));
    };
    f.mManager->mDefaultCompletion = catchAll.get();
    ASSERT_EQ(f.mPeer->SendTo("dropped", 7, f.mManagerAddress), QS_Success);
    f.mManager->SetAutoRecv(true);
    // The first datagram arrives before auto-receive only when the socket thread ran; pump it.
    ASSERT_EQ(f.mPeer->SendTo("kept", 4, f.mManagerAddress), QS_Success);
    EXPECT_TRUE(PumpUntil(f.mThreadless.mCore,
                          [&] { return !caught.empty() && caught.back().rfind("kept", 0) == 0; }));
    EXPECT_EQ(caught.back(), "kept@" + std::to_string(f.mPeerAddress.GetPort()));
}

TEST(UDPManagerTest, ARequestWithoutReplyIsSentOncePerTryAndEndsWithNoReply)
{
    for (const bool shared : {true, false}) {
        SCOPED_TRACE(shared);
        ManagerFixture f;
        SmartPtr<UDPManagerSendRecvOp> op(new UDPManagerSendRecvOp);
        if (shared)
            op->mManager = f.mManager;
        op->mRequest = Bytes("ping");
        op->mDestination = f.mPeerAddress;
        op->mMaxRetries = 3;
        op->mTryTimeout = 50;
        op->SetCompletion(SmartPtr<AsyncOpCompletion>(f.mDone.get()));
        op->RunAsync();
        int received = 0;
        EXPECT_TRUE(PumpUntil(f.mThreadless.mCore, [&] {
            char buffer[16];
            int got = 0;
            while (f.mPeer->RecvFrom(buffer, sizeof(buffer), nullptr, &got) == QS_Success)
                ++received;
            return !f.mDone->mStatuses.empty();
        }));
        EXPECT_EQ(f.mDone->mStatuses, std::vector<QORStatus>{QS_NoReply});
        EXPECT_EQ(received, 4);
        EXPECT_EQ(op->GetTries(), 3);
    }
}

TEST(UDPManagerTest, AReplyFromTheDestinationEndsTheRequest)
{
    ManagerFixture f;
    SmartPtr<UDPManagerSendRecvOp> op(new UDPManagerSendRecvOp);
    op->mManager = f.mManager;
    op->mRequest = Bytes("ping");
    op->mDestination = f.mPeerAddress;
    op->SetCompletion(SmartPtr<AsyncOpCompletion>(f.mDone.get()));
    op->RunAsync();
    IPAddr from;
    char buffer[16];
    int got = 0;
    EXPECT_TRUE(PumpUntil(f.mThreadless.mCore, [&] {
        return f.mPeer->RecvFrom(buffer, sizeof(buffer), &from, &got) == QS_Success;
    }));
    EXPECT_EQ(std::string(buffer, got), "ping");
    // A reply from elsewhere does not count.
    ASSERT_EQ(f.mOther->SendTo("pong", 4, f.mManagerAddress), QS_Success);
    ASSERT_EQ(f.mPeer->SendTo("pong", 4, from), QS_Success);
    EXPECT_TRUE(PumpUntil(f.mThreadless.mCore, [&] { return !f.mDone->mStatuses.empty(); }));
    EXPECT_EQ(f.mDone->mStatuses, std::vector<QORStatus>{QS_Success});
}

TEST(UDPManagerTest, BlockingRunsAndUnboundManagersAreRefused)
{
    ThreadlessCore threadless;
    SmartPtr<UDPManagerRecvOp> recv(new UDPManagerRecvOp);
    recv->RunBlock(100);
    EXPECT_EQ(recv->GetStatus(), QS_BlockMode_NotSupported);
    SmartPtr<UDPManagerSendRecvOp> request(new UDPManagerSendRecvOp);
    request->RunBlock(100);
    EXPECT_EQ(request->GetStatus(), QS_BlockMode_NotSupported);
    SmartPtr<UDPManager> unbound(new UDPManager);
    SmartPtr<UDPManagerRecvOp> refused(new UDPManagerRecvOp);
    refused->mManager = unbound;
    refused->RunAsync();
    threadless.mCore.Pump(0, 0);
    EXPECT_EQ(refused->GetStatus(), QS_Killed);
}
