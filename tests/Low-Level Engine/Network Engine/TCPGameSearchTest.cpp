/*
 * Checks that published games are found by query, listed, and dropped again once they stop
 * answering. Each test publishes through AnsweringHost, whose thread keeps calling ReceiveFrom,
 * because queries are answered inside that call. TCPQueryGames then renews the list that
 * mNPIMGetDetectedGameCount and mNPIMGetDetectedGame read. Most tests direct the query at their
 * host with NETestAimAt; the last one uses the default ports and a broadcast between two network
 * namespaces.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "NETestNamespaces.h"
#include "NETestNetwork.h"
#include "TCPProtocolInternal.h"

namespace {

// A published game whose receive loop runs on a thread of its own, answering queries, until the
// test ends it.
class AnsweringHost
{
public:
    AnsweringHost(NEProtocol* inProtocol, const char* inName) : mProtocol(inProtocol)
    {
        mResult = mProtocol->Publish("VHService", inName, kNEPublishDatagrams, mData.Get(),
                                     mXferData.Get(), mXferAccept.Get(), mServer, false, true, 0);
        // The thread receives on mServer, so it starts only once publishing has succeeded;
        // otherwise the destructor finds nothing to join.
        if (mResult == keseOK) {
            mThread = std::thread([this] { Run(); });
        }
    }
    // The thread is stopped and joined before the server is closed, since Run uses mServer until
    // it returns.
    ~AnsweringHost()
    {
        if (mThread.joinable()) {
            mStop.Get()->Set();
            mThread.join();
        }
        if (mServer != nullptr) {
            mProtocol->Close(mServer);
        }
    }

    ESResult mResult;
    NEServer* mServer = nullptr;

private:
    void Run()
    {
        TSEvent* const events[2] = {mStop.Get(), mData.Get()};
        // WaitAny gives the index of the event that was set: 0 is mStop and ends the loop, 1 is
        // mData.
        while (TSEvent::WaitAny(events, 2, ktsWaitForever) != 0) {
            // Cleared before the receives, so a datagram that arrives while they run sets the
            // event again; clearing afterwards could lose that signal.
            mData.Get()->Clear();
            unsigned char buffer[512];
            unsigned long bytes = 0;
            unsigned long index = 0;
            // The body is empty because the received bytes do not matter here: the call itself
            // answers queries, and the loop goes on until nothing more is delivered.
            while (mProtocol->ReceiveFrom(mServer, sizeof buffer, buffer, bytes, index) == keseOK) {
            }
        }
    }

    NEProtocol* const mProtocol;
    NETestEvent mData;
    NETestEvent mXferData;
    NETestEvent mXferAccept;
    NETestEvent mStop;
    std::thread mThread;
};

} // namespace

TEST(TCPGameSearchTest, AHostIsFoundItsNameIsKeptAndASilentHostDropsOut)
{
    NEProtocol* const protocol = NETestProtocol();
    AnsweringHost host(protocol, "Hall");
    ASSERT_EQ(host.mResult, keseOK);
    NETestAimAt(host.mServer);

    ASSERT_EQ(TCPQueryGames("VHService"), keseOK);
    ASSERT_EQ(protocol->mNPIMGetDetectedGameCount(), 1u);
    UString address;
    UString service;
    UWideString name;
    EXPECT_EQ(protocol->mNPIMGetDetectedGame(0, address, service, name), keseOK);
    EXPECT_STREQ(address.GetText(), "127.0.0.1");
    EXPECT_STREQ(service.GetText(), "VHService");
    EXPECT_STREQ(name.GetText(), "Hall");
    EXPECT_EQ(protocol->mNPIMGetDetectedGame(1, address, service, name), keseOutOfRange);
    // A refused index leaves the caller's strings as they were.
    EXPECT_STREQ(name.GetText(), "Hall");

    // With games found, a connect goes to the one of that address, service and name.
    NETestEvent clientData;
    // Starts as a non-null dummy, so the check below proves that a failed connect writes null.
    NEConnection* client = reinterpret_cast<NEConnection*>(0x1);
    // Only the name differs from the published game, so the name alone decides the refusal.
    EXPECT_EQ(protocol->Connect("127.0.0.1", "VHService", "Other", kNEKindDatagram,
                                clientData.Get(), client, 0),
              keseNotFound);
    EXPECT_EQ(client, nullptr);
    ASSERT_EQ(protocol->Connect("127.0.0.1", "VHService", "Hall", kNEKindDatagram, clientData.Get(),
                                client, 0),
              keseOK);
    EXPECT_EQ(protocol->Close(client), keseOK);

    // Another service finds nothing.
    ASSERT_EQ(TCPQueryGames("OtherService"), keseOK);
    // A query replaces the list instead of adding to it: the game found before is gone.
    EXPECT_EQ(protocol->mNPIMGetDetectedGameCount(), 0u);

    // A second game of the same name is refused before it is published.
    NETestEvent data;
    NEServer* second = reinterpret_cast<NEServer*>(0x1);
    // The list is empty after the query for the other service, so the refusal does not rest on an
    // entry found earlier.
    EXPECT_EQ(protocol->Publish("VHService", "Hall", kNEPublishDatagrams, data.Get(), data.Get(),
                                data.Get(), second, false, true, 0),
              keseFailed);
    EXPECT_EQ(second, nullptr);

    // A host that stops taking players stops answering, and the next query forgets it.
    ASSERT_EQ(TCPQueryGames("VHService"), keseOK);
    EXPECT_EQ(protocol->mNPIMGetDetectedGameCount(), 1u);
    // The host's thread keeps receiving; only the admission of players is switched off, and that
    // alone ends the answers.
    EXPECT_EQ(protocol->AllowNewConnections(host.mServer, false), keseOK);
    ASSERT_EQ(TCPQueryGames("VHService"), keseOK);
    EXPECT_EQ(protocol->mNPIMGetDetectedGameCount(), 0u);
}

TEST(TCPGameSearchTest, ANameLongerThanItsFieldIsFoundCut)
{
    NEProtocol* const protocol = NETestProtocol();
    const std::string longName(75, 'n');
    AnsweringHost host(protocol, longName.c_str());
    ASSERT_EQ(host.mResult, keseOK);
    NETestAimAt(host.mServer);
    ASSERT_EQ(TCPQueryGames("VHService"), keseOK);
    UString address;
    UString service;
    UWideString name;
    ASSERT_EQ(protocol->mNPIMGetDetectedGame(0, address, service, name), keseOK);
    // Of the 75 characters published, the first 68 come back.
    EXPECT_EQ(std::string(name.GetText()), std::string(68, 'n'));
}

TEST(TCPGameSearchTest, TheSearchThreadRunsOnceAndItsStopEmptiesTheList)
{
    NEProtocol* const protocol = NETestProtocol();
    AnsweringHost host(protocol, "Hall");
    ASSERT_EQ(host.mResult, keseOK);
    NETestAimAt(host.mServer);
    EXPECT_EQ(protocol->mNPIMSearchForGame("Anything", "VHService", true), keseOK);
    // Asking again while the search is on succeeds too.
    EXPECT_EQ(protocol->mNPIMSearchForGame("Anything", "VHService", true), keseOK);
    EXPECT_EQ(protocol->mNPIMSearchForGame("Anything", "VHService", false), keseOK);
    EXPECT_EQ(protocol->mNPIMGetDetectedGameCount(), 0u);
    // Stopping a search that is already stopped is no error.
    EXPECT_EQ(protocol->mNPIMSearchForGame("Anything", "VHService", false), keseOK);
}

// The search as the game runs it: a query broadcast on the game port from one namespace, answered
// by a host in the other.
TEST(TCPGameSearchTest, AHostInAnotherNamespaceIsFoundByBroadcast)
{
    NEProtocol* const protocol = NETestProtocol();
    // Puts the default ports back in place of any that earlier tests aimed at, as the broadcast
    // goes to the game port.
    TCPProtocolSetPorts(TCPProtocolPorts());
    NETestNamespaces namespaces;
    if (!namespaces.Failure().empty()) {
        GTEST_SKIP() << namespaces.Failure();
    }
    NETestEvent published;
    NETestEvent stop;
    NEServer* server = nullptr;
    // On Linux a thread can change its network namespace by itself, so the host moves on its own
    // thread and the test's thread stays where it is.
    std::thread hostThread([&] {
        if (!namespaces.Enter(true)) {
            // Signalled on failure as well, so the test does not sit out its wait; server is still
            // null then.
            published.Get()->Set();
            return;
        }
        AnsweringHost host(protocol, "Hall");
        // Written before the event is set, so the test's thread may read it after the wait.
        server = host.mServer;
        published.Get()->Set();
        // Keeps the host alive and answering; leaving the lambda destroys it, which closes the
        // server.
        stop.Get()->Wait(ktsWaitForever);
    });
    ASSERT_EQ(published.Get()->Wait(kNETestWaitMs), keseOK);
    // Runs the work on a fresh thread in the other namespace and joins it, so its effects are
    // complete when the call returns.
    const auto inSecond = [&](auto inWork) {
        std::thread searcher([&] {
            // A failed assertion returns from this lambda only, skipping the work but not the rest
            // of the test.
            ASSERT_TRUE(namespaces.Enter(false));
            inWork();
        });
        searcher.join();
    };
    // Without a server the checks are passed over, but the host thread is still stopped and
    // joined, and the last line reports the failure.
    if (server != nullptr) {
        inSecond([&] { EXPECT_EQ(TCPQueryGames("VHService"), keseOK); });
        ASSERT_EQ(protocol->mNPIMGetDetectedGameCount(), 1u);
        UString address;
        UString service;
        UWideString name;
        EXPECT_EQ(protocol->mNPIMGetDetectedGame(0, address, service, name), keseOK);
        EXPECT_STREQ(address.GetText(), "10.201.0.1");
        EXPECT_STREQ(name.GetText(), "Hall");

        inSecond([&] {
            NETestEvent data;
            NEServer* second = nullptr;
            EXPECT_EQ(protocol->Publish("VHService", "Hall", kNEPublishDatagrams, data.Get(),
                                        data.Get(), data.Get(), second, false, true, 0),
                      keseFailed);
        });

        EXPECT_EQ(protocol->AllowNewConnections(server, false), keseOK);
        inSecond([&] { EXPECT_EQ(TCPQueryGames("VHService"), keseOK); });
        EXPECT_EQ(protocol->mNPIMGetDetectedGameCount(), 0u);
    }
    // Has to come before the join, as the host thread waits on this event without a time limit.
    stop.Get()->Set();
    hostThread.join();
    EXPECT_NE(server, nullptr) << "the host could not enter its namespace or publish";
}
