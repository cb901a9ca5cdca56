/*
 * Drives single and multiple server pings against a real lobby server on loopback, in asynchronous
 * and in blocking mode. The multi-ping tests follow a list of servers through batches, repeated
 * tries and the final ranking, then read the outcome back as results and as server contexts. One
 * test fills the list from directory entries instead and also runs an op with an empty list. Ops
 * are pumped on a core without threads of its own, so that core has to outlive them.
 */
#include "PingOp.h"

#include <gtest/gtest.h>

#include <list>
#include <vector>

#include "QORServerTestSupport.h"

using namespace QORAPI;
using namespace QORTest;

namespace {

std::vector<size_t> Sizes(const std::list<size_t>& sizes)
{
    return std::vector<size_t>(sizes.begin(), sizes.end());
}

} // namespace

TEST(PingOpTest, APingMeasuresTheRoundTripAndReadsTheServersInformation)
{
    ThreadlessCore threadless;
    TestLobby lobby;
    for (const AsyncRunMode mode : kBothModes) {
        for (const bool extended : {false, true}) {
            SCOPED_TRACE(std::string(ModeName(mode)) + (extended ? " extended" : ""));
            SmartPtr<PingOp> ping(new PingOp(lobby.Address("common"), 4, extended));
            EXPECT_EQ(RunToEnd(threadless.mCore, *ping, mode), QS_Success);
            EXPECT_GE(ping->mRoundTripTime, 0);
            EXPECT_LT(ping->mRoundTripTime, static_cast<int32_t>(kLongWaitMs));
            // Only the extended form fills the text fields and sets the flag; the plain one must
            // leave them empty and clear, which is why both forms run through the same checks.
            EXPECT_EQ(ping->mText1, extended ? "vhlobbyserver" : "");
            EXPECT_EQ(ping->mText3, extended ? "common" : "");
            EXPECT_EQ(ping->mText6, extended ? "test" : "");
            EXPECT_EQ(ping->mFlag, extended);
        }
    }
}

TEST(MultiPingOpTest, FortyFiveServersGoInBatchesAndTheSilentOnesRankLast)
{
    ThreadlessCore threadless;
    // The last two never answer, the one before them answers with a wrong nonce.
    TestLobby lobby("", {"--ping-sockets", "45", "--ping-silent", "2", "--ping-wrong-nonce", "1"});
    const std::vector<IPAddr> servers = lobby.All("ping");
    ASSERT_EQ(servers.size(), 45u);
    for (const AsyncRunMode mode : kBothModes) {
        SCOPED_TRACE(ModeName(mode));
        SmartPtr<MultiPingOp> op(new MultiPingOp);
        op->mBatchTimeout = 200;
        for (const IPAddr& server : servers)
            op->AddServer(server);
        EXPECT_EQ(RunToEnd(threadless.mCore, *op, mode), QS_Success);
        // 45 in batches of 20; the three unanswered ones are asked twice more.
        EXPECT_EQ(Sizes(op->GetBatchSizes()), (std::vector<size_t>{20, 20, 5, 3, 3}));
        ASSERT_EQ(op->GetResults().size(), 45u);
        size_t answered = 0;
        std::set<IPAddr> unanswered;
        // The set doubles as a marker: once it holds an address, an answered result further down
        // the list fails the test.
        for (const SmartPtr<MultiPingStruct>& result : op->GetResults()) {
            if (result->mRoundTripTime == -1) {
                // Three tries are the first batch plus the two rounds of 3 that close the batch
                // sizes.
                EXPECT_EQ(result->mTries, 3u);
                unanswered.insert(result->mAddress);
            } else {
                // Every unanswered one comes after every answered one.
                EXPECT_TRUE(unanswered.empty());
                ++answered;
            }
        }
        EXPECT_EQ(answered, 42u);
        // The sockets are listed in the order the server printed them, so of indexes 0 to 44 the
        // wrong nonce is 42 and the silent two are 43 and 44.
        EXPECT_EQ(unanswered, (std::set<IPAddr>{servers[42], servers[43], servers[44]}));
        // With true the context holds just the servers that answered, 45 - 3 = 42; with false it
        // holds all 45 in ranked order.
        EXPECT_EQ(op->GetServerContext(true)->GetCount(), 42u);
        SmartPtr<ServerContext> all = op->GetServerContext(false);
        const std::vector<IPAddr> ranked = Rotation(*all);
        ASSERT_EQ(ranked.size(), 45u);
        EXPECT_EQ(ranked.front(), op->GetResults().front()->mAddress);
        // The order among the three unanswered servers is left open, so the last one need only be
        // one of them.
        EXPECT_EQ(unanswered.count(ranked.back()), 1u);
    }
}

TEST(MultiPingOpTest, ServersFromADirectoryKeepTheirEntityAndNothingToPingEndsAtOnce)
{
    ThreadlessCore threadless;
    SmartPtr<DirEntity> service(new DirEntity);
    service->mType = kDirEntityService;
    service->mName = L"Ping";
    // The port comes first, high byte leading: 0 * 256 + 9 = 9, followed by the address 127.0.0.1.
    const uint8_t six[6] = {0, 9, 127, 0, 0, 1};
    service->mNetAddress = new ByteBuffer(six, 6);
    SmartPtr<DirEntity> directory(new DirEntity);
    directory->mType = kDirEntityDirectory;
    directory->mNetAddress = service->mNetAddress;
    SmartPtr<DirEntity> other(new DirEntity);
    other->mName = L"Other";
    other->mNetAddress = service->mNetAddress;
    SmartPtr<MultiPingOp> op(new MultiPingOp);
    // All three entries share one address, so the address cannot tell which was taken; the entity
    // pointer can. Only service has both the service type and the name asked for.
    op->AddServers({directory, service, other}, L"Ping");
    ASSERT_EQ(op->GetPending().size(), 1u);
    EXPECT_EQ(op->GetPending().front()->mEntity, service);
    op->ClearServers();
    for (const AsyncRunMode mode : kBothModes)
        EXPECT_EQ(RunToEnd(threadless.mCore, *op, mode), QS_Success);
    EXPECT_TRUE(op->GetResults().empty());
}
