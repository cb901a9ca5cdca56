/*
 * Runs the server request op through failover, time-outs, authentication and session reuse, in
 * asynchronous and blocking mode. A scripted subclass stands at the op's extension points: it
 * supplies the request bytes, judges replies, offers and records sessions, and counts the calls.
 * The base op picks a server from the context, authenticates if asked, sends, receives, and moves
 * on to the next server on failure. Tests judge a run by its final status, the call counts and the
 * order left in the context. Fault files make the lobby server answer wrongly or stall.
 */
#include "ServerRequestOp.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "QORServerTestSupport.h"
#include "WriteBuffer.h"

using namespace QORAPI;
using namespace QORTest;

namespace {

// A request whose steps the test decides; by default one ping of the common service.
class ScriptedRequest : public ServerRequestOp
{
public:
    using ServerRequestOp::ServerRequestOp;

    // Puts the length field of the size the base op uses before the body and stores the result as
    // the request to send. A body given as a literal ends at its first zero byte.
    void Frame(const std::string& body)
    {
        WriteBuffer out(mLengthFieldSize);
        out.AppendBytes(body.data(), body.size());
        mRequest = out.ToByteBuffer();
    }

    // An empty function selects the default behaviour. The counters are raised before the function
    // is called, so it sees 1 on its first call.
    std::function<QORStatus(ScriptedRequest&)> mNext;
    std::function<QORStatus(ScriptedRequest&)> mCheck;
    std::function<AsyncOp*()> mPeerAuth;
    int mNextCalls = 0;
    int mCheckCalls = 0;
    int mResets = 0;
    int mCachedAsked = 0;
    SmartPtr<RefCount> mCached;
    // Exists from the start so that tests can compare pointers and tell this very session from
    // another.
    SmartPtr<RefCount> mPeerSession{new RefCount};
    std::vector<std::pair<IPAddr, SmartPtr<RefCount>>> mPut;
    bool mEncrypt = false;

protected:
    // The status steers the base op: QS_ServerReq_Send asks for a further request before anything
    // is received, QS_ServerReq_Recv says that this was the last one and a reply is due.
    QORStatus GetNextRequest() override
    {
        ++mNextCalls;
        if (mNext)
            return mNext(*this);
        Frame("\x03\x01\x05");
        return QS_ServerReq_Recv;
    }
    // By default a reply passes if it starts with 3, 1, 6; bytes after that are not looked at. A
    // script may return QS_ServerReq_Recv to wait for one more reply.
    QORStatus CheckResponse() override
    {
        ++mCheckCalls;
        if (mCheck)
            return mCheck(*this);
        return Text(mReply).rfind("\x03\x01\x06", 0) == 0 ? QS_Success : InvalidReplyHeader();
    }
    void Reset() override { ++mResets; }
    SmartPtr<RefCount> GetCachedSession(const IPAddr&) override
    {
        ++mCachedAsked;
        return mCached;
    }
    // Only records the session and never feeds mCached, so a later run finds a cached session only
    // if the test sets one.
    void PutCachedSession(const IPAddr& server, const SmartPtr<RefCount>& session) override
    {
        mPut.emplace_back(server, session);
    }
    // The transform changes no bytes, so the plain lobby server still understands the messages
    // while the op treats the exchange as encrypted.
    MsgTransform* MakeCryptTransform(const SmartPtr<RefCount>&) override
    {
        return mEncrypt ? new Identity : nullptr;
    }
    AsyncOp* MakePeerAuthOp() override { return mPeerAuth ? mPeerAuth() : nullptr; }
    SmartPtr<RefCount> TakePeerAuthSession(AsyncOp*) override { return mPeerSession; }

private:
    class Identity : public MsgTransform
    {
    public:
        QORStatus Send(ConstSmartPtr<ByteBuffer>&) override { return QS_Success; }
        QORStatus Recv(ConstSmartPtr<ByteBuffer>&) override { return QS_Success; }
    };
};

// A peer authentication that only connects the request's socket.
AsyncOp* ConnectingPeerAuth(ScriptedRequest& request, int& made)
{
    ++made;
    TestOp* const op = new TestOp;
    // The address is read when the op runs, not when it is made, so it is the server then in use.
    // The request is captured by reference and has to outlive this op.
    op->mOnRun = [&request](TestOp& self) {
        self.Finish(request.GetSocket()->Connect(request.GetCurrentAddr(), kLongWaitMs));
    };
    return op;
}

} // namespace

TEST(ServerRequestOpTest, FailsOverPastRefusingServersAndRotatesThemToTheBack)
{
    ThreadlessCore threadless;
    TestLobby lobby;
    for (const AsyncRunMode mode : kBothModes) {
        SCOPED_TRACE(ModeName(mode));
        const IPAddr dead1 = ClosedPort();
        const IPAddr dead2 = ClosedPort();
        const IPAddr live = lobby.Address("common");
        SmartPtr<ServerContext> context = OrderedContext({dead1, dead2, live});
        SmartPtr<ScriptedRequest> request(new ScriptedRequest(context.get()));
        EXPECT_EQ(RunToEnd(threadless.mCore, *request, mode), QS_Success);
        EXPECT_EQ(request->GetCurrentAddr(), live);
        // GetAddr stays at the first server of the run, while GetCurrentAddr follows the failover
        // to the one that answered.
        EXPECT_EQ(request->GetAddr(), dead1);
        // One reset for each server tried: two closed ports and the live one.
        EXPECT_EQ(request->mResets, 3);
        // The refusal stays readable although the run as a whole succeeded.
        EXPECT_EQ(request->GetLastServerError(), 10061);
        // Failing dead1 gives dead2, live, dead1; failing dead2 then gives live, dead1, dead2. The
        // next request would start with the live server.
        EXPECT_EQ(Rotation(*context), (std::vector<IPAddr>{live, dead1, dead2}));
    }
}

TEST(ServerRequestOpTest, EveryServerFailingEndsWithTheirStatusWhenAlikeElseAllServers)
{
    // The third byte is 99 and not 6, so the default check rejects the reply for its header.
    const std::string faults = FaultFile("common 5 answer 030199\n");
    ThreadlessCore threadless;
    TestLobby lobby("", {"--faults", faults});
    for (const AsyncRunMode mode : kBothModes) {
        SCOPED_TRACE(ModeName(mode));
        const std::vector<IPAddr> dead = {ClosedPort(), ClosedPort(), ClosedPort()};
        struct Case
        {
            std::vector<IPAddr> mServers;
            QORStatus mStatus;
        };
        // Three refusals agree and keep their own status. The lobby address given twice is held
        // once, as a context refuses duplicates, and its wrong header is the result. A refusal and
        // a wrong header differ, so the general status replaces them.
        for (const Case& c :
             {Case{dead, 10061},
              Case{{lobby.Address("common"), lobby.Address("common")},
                   QS_ServerReq_InvalidReplyHeader},
              Case{{dead[0], lobby.Address("common")}, QS_ServerReq_FailedAllServers}}) {
            SmartPtr<ServerContext> context = OrderedContext(c.mServers);
            // OrderedContext has switched the shuffle off, so taking this copy does not disturb
            // the order that is compared later.
            const std::vector<IPAddr> before = Rotation(*context);
            SmartPtr<ScriptedRequest> request(new ScriptedRequest(context.get()));
            EXPECT_EQ(RunToEnd(threadless.mCore, *request, mode), c.mStatus);
            // Each was moved to the back in turn: the order it had.
            EXPECT_EQ(Rotation(*context), before);
        }
    }
    std::remove(faults.c_str());
}

TEST(ServerRequestOpTest, RefusedStartsAndUnbuildableRequestsEndAtOnceWithTheirStatus)
{
    ThreadlessCore threadless;
    TestLobby lobby;
    for (const AsyncRunMode mode : kBothModes) {
        SCOPED_TRACE(ModeName(mode));
        SmartPtr<ScriptedRequest> empty(new ScriptedRequest(OrderedContext({}).get()));
        EXPECT_EQ(RunToEnd(threadless.mCore, *empty, mode), QS_ServerReq_NoServersSpecified);
        SmartPtr<ScriptedRequest> noContext(new ScriptedRequest(lobby.Address("common")));
        // Asking for encryption without setting an authentication context has to end the run with
        // a status of its own.
        noContext->SetAuthType(AuthType_Encrypt);
        EXPECT_EQ(RunToEnd(threadless.mCore, *noContext, mode), QS_ServerReq_NeedAuthContext);
        // A request that cannot be built finishes the run with its status, without a time-out
        // to end it and without waiting for a reply.
        SmartPtr<ScriptedRequest> unbuilt(new ScriptedRequest(lobby.Address("common")));
        unbuilt->mNext = [](ScriptedRequest&) { return QORStatus(QS_CommServ_Failure); };
        EXPECT_EQ(RunToEnd(threadless.mCore, *unbuilt, mode), QS_CommServ_Failure);
        EXPECT_EQ(unbuilt->mCheckCalls, 0);
    }
}

TEST(ServerRequestOpTest, SendsEveryRequestBeforeTheReceiveAndWaitsForEveryReplyAsked)
{
    ThreadlessCore threadless;
    TestLobby lobby;
    for (const AsyncRunMode mode : kBothModes) {
        SCOPED_TRACE(ModeName(mode));
        SmartPtr<ScriptedRequest> request(new ScriptedRequest(lobby.Address("common")));
        // A ping and a no-op sent without a receive, then a second ping: two replies.
        request->mNext = [](ScriptedRequest& self) {
            // The second of the three calls sends the no-op, which the service leaves unanswered;
            // calls 1 and 3 are pings. Only the third returns QS_ServerReq_Recv, so all three go
            // out first.
            self.Frame(self.mNextCalls == 2 ? "\x03\x01\x07" : "\x03\x01\x05");
            return QORStatus(self.mNextCalls < 3 ? QS_ServerReq_Send : QS_ServerReq_Recv);
        };
        request->mCheck = [](ScriptedRequest& self) {
            // The first reply asks for another receive and the second ends the run, which accounts
            // for the two checks.
            return QORStatus(self.mCheckCalls == 1 ? QS_ServerReq_Recv : QS_Success);
        };
        EXPECT_EQ(RunToEnd(threadless.mCore, *request, mode), QS_Success);
        EXPECT_EQ(request->mNextCalls, 3);
        EXPECT_EQ(request->mCheckCalls, 2);
        EXPECT_EQ(Text(request->GetReply()), "\x03\x01\x06");
    }
}

TEST(ServerRequestOpTest, AStalledReplyEndsByTheReceiveBudgetOrTheOpsTimeOut)
{
    const std::string faults = FaultFile("common 5 stall\n");
    ThreadlessCore threadless;
    TestLobby lobby("", {"--faults", faults});
    for (const AsyncRunMode mode : kBothModes) {
        SCOPED_TRACE(ModeName(mode));
        const IPAddr stalled = lobby.Address("common");
        // The receive budget gives the server up: its time-out is the failure of every server.
        SmartPtr<ScriptedRequest> budget(new ScriptedRequest(stalled));
        // Only the last limit, the one for receiving, is short. The server accepts the connection
        // and stalls on the ping, so no other limit can be the one that runs out.
        budget->SetMaxTimes(kLongWaitMs, kLongWaitMs, 150);
        EXPECT_EQ(RunToEnd(threadless.mCore, *budget, mode), QS_TimedOut);
        // A single failed server counts as alike, so the run ends with QS_TimedOut itself and not
        // with the status for differing failures.
        EXPECT_TRUE(budget->GetFailuresAlike());
        // The op's own time-out ends the run and reports the server in use.
        const IPAddr other = ClosedPort();
        SmartPtr<ServerContext> context = OrderedContext({stalled, other});
        SmartPtr<ScriptedRequest> timed(new ScriptedRequest(context.get()));
        // Here 150 limits the whole op. The run ends without failing over to the closed port, yet
        // the stalled server still moves to the back.
        EXPECT_EQ(RunToEnd(threadless.mCore, *timed, mode, 150), QS_TimedOut);
        EXPECT_EQ(Rotation(*context), (std::vector<IPAddr>{other, stalled}));
    }
    std::remove(faults.c_str());
}

TEST(ServerRequestOpTest, AKilledChildKillsItsRequest)
{
    ThreadlessCore threadless;
    TestLobby lobby;
    SmartPtr<ScriptedRequest> request(new ScriptedRequest(lobby.Address("common")));
    SmartPtr<TestOp> peerAuth(new TestOp);
    // Both the type and the context are needed to get as far as the authentication; without the
    // context the run would end before the child is made.
    request->SetAuthType(AuthType_Encrypt);
    request->SetAuthContext(new RefCount);
    request->mPeerAuth = [&] { return peerAuth.get(); };
    request->RunAsync();
    // The child has no script and so stays pending; waiting for its first run makes sure that the
    // kill hits a child in progress.
    ASSERT_TRUE(PumpUntil(threadless.mCore, [&] { return peerAuth->mRunCount == 1; }));
    peerAuth->Kill(true);
    ASSERT_TRUE(PumpUntil(threadless.mCore, [&] { return request->GetStatus() != QS_Pending; }));
    EXPECT_EQ(request->GetStatus(), QS_Killed);
}

TEST(ServerRequestOpTest, CachedSessionsAreReusedPutBackAndAnExpiredOneAuthenticatesAfresh)
{
    // Read with the low byte first, 01 00 00 00 is 1 and 0F 00 00 00 is 15.
    const std::string faults = FaultFile("common 5 answer 010000000F0000000000\n");
    ThreadlessCore threadless;
    TestLobby lobby;
    TestLobby expiring("", {"--faults", faults});
    for (const AsyncRunMode mode : kBothModes) {
        SCOPED_TRACE(ModeName(mode));
        int made = 0;
        SmartPtr<ScriptedRequest> request(new ScriptedRequest(lobby.Address("common")));
        request->SetAuthType(AuthType_EncryptCached);
        request->SetAuthContext(new RefCount);
        request->mPeerAuth = [&] { return ConnectingPeerAuth(*request, made); };
        EXPECT_EQ(RunToEnd(threadless.mCore, *request, mode), QS_Success);
        EXPECT_EQ(made, 1);
        ASSERT_EQ(request->mPut.size(), 1u);
        // The session put back must be the very object the authentication produced, not just any
        // session.
        EXPECT_EQ(request->mPut[0].second, request->mPeerSession);
        EXPECT_EQ(request->GetLastSession(), request->mPeerSession);
        // The next run takes the cached session and authenticates nothing.
        request->mCached = request->mPeerSession;
        // The same request object runs a second time; the count of authentications staying at 1
        // shows that the cached session was enough.
        EXPECT_EQ(RunToEnd(threadless.mCore, *request, mode), QS_Success);
        EXPECT_EQ(made, 1);

        // An encrypted reply of 1 and 15: the same server again with a fresh authentication,
        // not reported failed.
        SmartPtr<ServerContext> context = OrderedContext({expiring.Address("common")});
        SmartPtr<ScriptedRequest> expired(new ScriptedRequest(context.get()));
        expired->SetAuthType(AuthType_EncryptCached);
        expired->SetAuthContext(new RefCount);
        expired->mEncrypt = true;
        expired->mCached = new RefCount;
        int fresh = 0;
        expired->mPeerAuth = [&] { return ConnectingPeerAuth(*expired, fresh); };
        // After the fresh authentication the reply is read as the answer it is: a wrong header.
        EXPECT_EQ(RunToEnd(threadless.mCore, *expired, mode), QS_ServerReq_InvalidReplyHeader);
        // The cached session leads to the reply of 1 and 15, which brings on one fresh
        // authentication. The server then answers the same again, and now the first byte, 1
        // instead of 3, fails the header check.
        EXPECT_EQ(fresh, 1);
        // The second attempt does not ask the cache again, as it would only get the expired
        // session back.
        EXPECT_EQ(expired->mCachedAsked, 1);
        // The reply that reported the expiry was handled before CheckResponse, so only the second
        // one was counted.
        EXPECT_EQ(expired->mCheckCalls, 1);
    }
    std::remove(faults.c_str());
}
