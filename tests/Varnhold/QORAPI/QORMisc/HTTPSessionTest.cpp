/*
 * Checks how a session queues GET operations on one connection per host and pipelines them. Each
 * op gets a completion that writes its name and status to a shared log, and the tests pump the
 * core until the log is long enough, then compare order and count. The cases go from an
 * undisturbed pipeline to one closed by the server, to pipelining being given up after repeated
 * losses, and to killing the whole session.
 */
#include "HTTPSession.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "HTTPTestServer.h"
#include "QORCommon/QORTestSupport.h"
#include "QORSocket/QORSocketTestSupport.h"

using QORAPI::HTTPGetOp;
using QORAPI::HTTPSession;
using QORAPI::SmartPtr;

namespace {

class HTTPSessionTest : public ::testing::Test
{
protected:
    // An op of the session's host whose completion logs its name and status.
    SmartPtr<HTTPGetOp> Op(const std::string& path, const std::string& name)
    {
        const SmartPtr<HTTPGetOp> op(new HTTPGetOp(mHost, path));
        op->SetCompletion(
            SmartPtr<QORAPI::AsyncOpCompletion>(new QORTest::OrderCompletion(mLog, name)));
        return op;
    }
    // Returns once there are at least this many entries. Surplus entries do not fail here, which
    // is why the tests also compare the log itself or its size.
    bool PumpUntilLogged(size_t count)
    {
        return QORTest::PumpUntil(mThreadless.mCore, [&] { return mLog.size() >= count; });
    }

    QORTest::ThreadlessCore mThreadless;
    std::vector<std::string> mLog;
    const std::string mHost = QORTest::HTTPTestHost();
};

// A log entry is the op's name, a colon and the status as a number, so "first" + kOk stands for a
// successful first op.
const std::string kOk = ":" + std::to_string(QORAPI::QS_Success);

TEST_F(HTTPSessionTest, PipelinedOpsCompleteInRequestOrder)
{
    const SmartPtr<HTTPSession> session(new HTTPSession);
    EXPECT_EQ(session->GetNumOps(), 0);
    const SmartPtr<HTTPGetOp> first = Op("/test/length/3", "first");
    const SmartPtr<HTTPGetOp> second = Op("/test/chunked", "second");
    const SmartPtr<HTTPGetOp> third = Op("/test/echo", "third");
    session->AddOp(first.get());
    session->AddOp(second.get());
    session->AddOp(third.get());
    // The count includes the op already started as well as those waiting. It drops to 0 once all
    // three have completed.
    EXPECT_EQ(session->GetNumOps(), 3);
    ASSERT_TRUE(PumpUntilLogged(3));
    EXPECT_EQ(mLog, (std::vector<std::string>{"first" + kOk, "second" + kOk, "third" + kOk}));
    EXPECT_EQ(QORTest::Text(first->mBody), "abc");
    EXPECT_EQ(QORTest::Text(second->mBody), "hello");
    EXPECT_NE(QORTest::Text(third->mBody).find("Connection: Keep-Alive\r\n"), std::string::npos);
    EXPECT_EQ(session->GetNumOps(), 0);
    EXPECT_TRUE(session->GetConnection(mHost)->IsPipelining());
}

// No op is added, so nothing is sent to these names. The host text with its port is the key:
// "docs.example" and "docs.example:80" get separate connections even though 80 is the usual HTTP
// port.
TEST_F(HTTPSessionTest, HostsShareAConnectionWithoutRegardToCase)
{
    const SmartPtr<HTTPSession> session(new HTTPSession);
    EXPECT_EQ(session->GetConnection("Docs.Example:80").get(),
              session->GetConnection("docs.example:80").get());
    EXPECT_NE(session->GetConnection("docs.example").get(),
              session->GetConnection("docs.example:80").get());
}

TEST_F(HTTPSessionTest, ACloseMidPipelineSendsTheRestAgain)
{
    const SmartPtr<HTTPSession> session(new HTTPSession);
    const SmartPtr<HTTPGetOp> dropped = Op("/test/drop/mid-pipeline", "drop");
    const SmartPtr<HTTPGetOp> a = Op("/test/length/4", "a");
    const SmartPtr<HTTPGetOp> b = Op("/test/length/5", "b");
    session->AddOp(dropped.get());
    session->AddOp(a.get());
    session->AddOp(b.get());
    ASSERT_TRUE(PumpUntilLogged(3));
    // The dropped op still has its full answer and succeeds; the two behind it are sent again and
    // keep their order. One loss is not enough to switch pipelining off.
    EXPECT_EQ(mLog, (std::vector<std::string>{"drop" + kOk, "a" + kOk, "b" + kOk}));
    EXPECT_EQ(QORTest::Text(a->mBody), "abcd");
    EXPECT_EQ(QORTest::Text(b->mBody), "abcde");
    EXPECT_TRUE(session->GetConnection(mHost)->IsPipelining());
}

TEST_F(HTTPSessionTest, ThreeLostPipelinesSwitchPipeliningOff)
{
    const SmartPtr<HTTPSession> session(new HTTPSession);
    const SmartPtr<HTTPGetOp> hangup = Op("/test/hangup", "hangup");
    const SmartPtr<HTTPGetOp> after = Op("/test/length/2", "after");
    session->AddOp(hangup.get());
    session->AddOp(after.get());
    ASSERT_TRUE(PumpUntilLogged(2));
    // The request without an answer is tried again with each rebuilt pipeline, then alone.
    const SmartPtr<QORAPI::HTTPConnection> connection = session->GetConnection(mHost);
    EXPECT_FALSE(connection->IsPipelining());
    EXPECT_EQ(mLog.size(), 2u);
    // The op behind the failing one may be sent several times, but its completion must run only
    // once. The order of the two entries is left open.
    EXPECT_EQ(std::count(mLog.begin(), mLog.end(), "after" + kOk), 1);
    EXPECT_NE(hangup->GetStatus(), QORAPI::QS_Success);
    EXPECT_EQ(QORTest::Text(after->mBody), "ab");

    // Without pipelining, ops still run, one after another.
    const SmartPtr<HTTPGetOp> later = Op("/test/length/1", "later");
    session->AddOp(later.get());
    ASSERT_TRUE(PumpUntilLogged(3));
    EXPECT_EQ(mLog.back(), "later" + kOk);

    // Killing the connection also forgets the lost pipelines, so it starts with pipelining on
    // again.
    connection->Kill();
    EXPECT_TRUE(connection->IsPipelining());
}

TEST_F(HTTPSessionTest, KillAllEndsQueuedOpsOnce)
{
    const SmartPtr<HTTPSession> session(new HTTPSession);
    std::vector<SmartPtr<HTTPGetOp>> ops;
    // The core is not pumped between adding and killing, so op0 is the running op and the other
    // three are still queued.
    for (int i = 0; i < 4; ++i) {
        ops.push_back(Op("/test/length/10", "op" + std::to_string(i)));
        session->AddOp(ops.back().get());
    }
    session->KillAll();
    EXPECT_EQ(session->GetNumOps(), 0);
    // The completions arrive through the core, after KillAll has returned and the count is already
    // 0. Pumping well beyond the three expected ones would also bring out a second completion of
    // the same op.
    for (int i = 0; i < 20; ++i)
        mThreadless.mCore.Pump(0, 0);
    // The running op is ended without a completion; each queued op completes once, killed.
    const std::string killed = ":" + std::to_string(QORAPI::QS_Killed);
    EXPECT_EQ(mLog, (std::vector<std::string>{"op1" + killed, "op2" + killed, "op3" + killed}));
    for (const SmartPtr<HTTPGetOp>& op : ops)
        EXPECT_EQ(op->GetStatus(), QORAPI::QS_Killed);
    // The session can be used again.
    const SmartPtr<HTTPGetOp> again = Op("/test/length/1", "again");
    session->AddOp(again.get());
    ASSERT_TRUE(PumpUntilLogged(4));
    EXPECT_EQ(mLog.back(), "again" + kOk);
}

} // namespace
