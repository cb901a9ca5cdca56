/*
 * Drives the hole punching from the game's side, by publishing or connecting through the real
 * protocol object, while a script on a second thread plays the rendezvous server on loopback
 * sockets. A test writes its settings, starts the script with Run, makes the call under test on
 * its own thread, and then checks the bytes the script recorded, the port in use and the exact log
 * lines. What a script writes into a test's variables may be read once Finish has joined its
 * thread. Time-dependent steps are moved by the test clock, so bursts and lifetimes need no real
 * waiting.
 */
#include "NEHolePunch.h"

#include <gtest/gtest.h>
#include <sys/socket.h>

#include <functional>

#include "NEEngineMessages.h"
#include "NEHolePunchTestRoot.h"
#include "NEHolePunchTestServer.h"
#include "NETestNetwork.h"
#include "TMTestClock.h"

namespace {

using Bytes = NEHolePunchBytes;

// The key the scripts hand out. The hole punching must send these bytes back unchanged, in its key
// datagrams and in its later messages, so the expected values are built from this constant.
const Bytes kKey = {0x11, 0x22, 0x33, 0x44};
// The registration and join request of the lobby user "Ann".
const Bytes kAnnRegistration = {13, 0, 3, 7, 150, 3, 0, 'A', 0, 'n', 0, 'n', 0};
// The first two bytes are the whole length, low byte first, counting themselves: 2 + 3 + 2 for the
// character count + 6 for three two-byte letters = 13. It differs from the registration in the
// fifth byte alone, 151 instead of 150.
const Bytes kAnnJoinRequest = {13, 0, 3, 7, 151, 3, 0, 'A', 0, 'n', 0, 'n', 0};

// The descriptor of this process's datagram socket bound to a port.
PlatSocket DatagramSocketOn(uint16_t inPort)
{
    // Probes descriptor numbers directly, starting after the three standard streams. Numbers that
    // are closed or are no sockets make getsockopt fail and are passed over. The type check
    // matters because a stream socket may be bound to the same port number.
    for (int descriptor = 3; descriptor < 4096; ++descriptor) {
        int type = 0;
        socklen_t length = sizeof type;
        if (getsockopt(descriptor, SOL_SOCKET, SO_TYPE, &type, &length) == 0 &&
            type == SOCK_DGRAM &&
            NEHolePunchLocalPort(static_cast<PlatSocket>(descriptor)) == inPort) {
            return static_cast<PlatSocket>(descriptor);
        }
    }
    return kPlatInvalidSocket;
}

Bytes Join(Bytes inFirst, const Bytes& inSecond)
{
    // The first argument is taken by value, so it is extended in place and the caller's constant
    // stays as it was; calls can therefore be nested to build longer messages.
    inFirst.insert(inFirst.end(), inSecond.begin(), inSecond.end());
    return inFirst;
}

Bytes Lo16(uint16_t inValue)
{
    // Low byte first, the order these messages use for ports, unlike the network order of a socket
    // address. 40000 is 0x9C40 and becomes {0x40, 0x9C}.
    return {static_cast<uint8_t>(inValue), static_cast<uint8_t>(inValue >> 8)};
}

std::string Text(uint32_t inNumber)
{
    return std::to_string(inNumber);
}

// What the server saw of a registration.
struct Registration
{
    Bytes mRequest;
    std::vector<Bytes> mKeys;          // exchange port first, then the member ports
    std::vector<uint16_t> mKeySenders; // the ports they came from
    Bytes mKeyMessage;
    Bytes mEnd;
    bool mClosed = false;
};

// A host publishing an internet game on loopback with a data root, a driven clock and a
// rendezvous server. The plug-in's own game port is a free port, so that the plug-in asks the
// hole-punch binding first.
class NEHolePunchTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The data root is already in place here, as mRoot is constructed before SetUp runs. Of
        // the two lobby users written below, the requests must carry Ann, although Bob stands
        // first in the file.
        mProtocol = NETestProtocol();
        ChoosePluginPort();
        mRoot.WriteLobbyUsers({{u"Bob", 2, ""}, {u"Ann", 5, "tail"}});
    }
    void ChoosePluginPort()
    {
        // The current ports are read first so that changing the game port leaves the other ports
        // as they are.
        TCPProtocolPorts ports = TCPProtocolGetPorts();
        ports.mGamePort = NEHolePunchFreePort();
        TCPProtocolSetPorts(ports);
        mPluginPort = ports.mGamePort;
    }
    void TearDown() override
    {
        // The order matters: closing the game stops a host thread that still uses its socket,
        // which also ends an exchange the script may be waiting on. Then the script is joined, and
        // last no host thread may remain, since the clock and the data root are destroyed after
        // this. It also runs when an assertion has cut the test short.
        CloseServer();
        mRendezvous.Finish();
        EXPECT_TRUE(NEHolePunch::WaitForHostThreads(kNETestWaitMs));
    }

    void WriteSettings(const std::string& inMore)
    {
        // The caller's lines come last, after the server's own ports. Tests that name
        // HolePunchPortCheckPort or HolePunchMemberPorts again rely on the later line taking
        // effect.
        mRoot.WriteSettings("HolePunching: yes\nHolePunchLog: yes\n" + mRendezvous.SettingsLines() +
                            inMore);
    }
    // The plug-in's own port was free when chosen, but while no game holds it (between the cases
    // of a test) another program on the machine may take it: then the game is published again on
    // a fresh one.
    ESResult Publish(bool inOnline = true)
    {
        // At most 21 attempts. A failure is retried just when the plug-in's port turns out to be
        // taken; if that port is free, the failure has another cause and is returned to the test
        // at once.
        for (int attempt = 0;; ++attempt) {
            // Marks this process as the online host, or not, for the duration of one attempt.
            NEHolePunch::OnlineHost online(inOnline);
            const ESResult result =
                mProtocol->Publish("VHService", "Game", kNEPublishDatagrams, mHostData.Get(),
                                   mXferData.Get(), mXferAccept.Get(), mServer, true, true, 0);
            // Kept apart from GamePort() because ExpectRegistered compares sender ports after a
            // test may have closed the server.
            mHostPort = GamePort();
            if (result == keseOK || attempt == 20 || NEHolePunchPortIsFree(mPluginPort))
                return result;
            ChoosePluginPort();
        }
    }
    void CloseServer()
    {
        if (mServer != nullptr) {
            EXPECT_EQ(mProtocol->Close(mServer), keseOK);
            // Cleared so that the call from TearDown does nothing when the test has closed the
            // game itself.
            mServer = nullptr;
        }
    }
    uint16_t GamePort() const { return TCPProtocolGetServerPort(mServer); }

    // The server's side of a registration of count joiners whose keys it recognises.
    static void Register(NEHolePunchTestServer& ioServer, PlatSocket inExchange, uint8_t inCount,
                         Registration& outSeen)
    {
        // Runs on the script thread. The steps follow the protocol: request, answer with count and
        // key, key datagrams, recognition, key message. inCount may be at most 2, as the test
        // server has two member sockets.
        outSeen.mRequest = NEHolePunchTestServer::ReadMessage(inExchange);
        NEHolePunchTestServer::Answer(inExchange, Join({0, inCount}, kKey));
        // One key more than there are joiners: index -1 stands for the exchange port and 0 upwards
        // for the member ports. A count of 2 gives three keys.
        for (int i = -1; i < inCount; ++i) {
            PlatSockAddrIn sender = {};
            outSeen.mKeys.push_back(i < 0 ? ioServer.ReceiveKey(sender)
                                          : ioServer.ReceiveMemberKey(i, sender));
            outSeen.mKeySenders.push_back(NEHolePunchPortOf(sender));
        }
        NEHolePunchTestServer::Answer(inExchange, {1});
        outSeen.mKeyMessage = NEHolePunchTestServer::ReadMessage(inExchange);
    }
    // Announces a joiner on 127.0.0.1 and sees the host end the exchange.
    static void AnnounceAndEnd(PlatSocket inExchange, uint16_t inJoinerPort, Registration& outSeen)
    {
        // The announcement is six bytes, the address in reading order and then the port with its
        // low byte first. The stream is left open so that it is the host that has to end it.
        NEHolePunchTestServer::Answer(inExchange, Join({127, 0, 0, 1}, Lo16(inJoinerPort)));
        outSeen.mEnd = NEHolePunchTestServer::ReadMessage(inExchange);
        outSeen.mClosed = NEHolePunchTestServer::SeesEnd(inExchange);
    }

    void ExpectRegistered(const Registration& inSeen, size_t inKeys)
    {
        EXPECT_EQ(inSeen.mRequest, kAnnRegistration);
        // Stops here on a wrong count, because the loop indexes both lists up to inKeys. The two
        // lists grow together, one entry for each receive.
        ASSERT_EQ(inSeen.mKeys.size(), inKeys);
        for (size_t i = 0; i < inKeys; ++i) {
            EXPECT_EQ(inSeen.mKeys[i], Join({1}, kKey)) << "key datagram " << i;
            EXPECT_EQ(inSeen.mKeySenders[i], mHostPort) << "key datagram " << i;
        }
        EXPECT_EQ(inSeen.mKeyMessage, Join({9, 0, 3, 7, 152}, kKey));
    }

    // One punch burst: a datagram of the value 1 on every joiner port, with the configured
    // time-to-live, from the host's game socket.
    void ExpectBurst(NEHolePunchTestJoiner& inJoiner, int inPorts, int inTTL)
    {
        for (int i = 0; i < inPorts; ++i) {
            Bytes bytes;
            int ttl = 0;
            PlatSockAddrIn sender = {};
            ASSERT_TRUE(inJoiner.Receive(i, bytes, ttl, sender)) << "joiner port " << i;
            EXPECT_EQ(bytes, Bytes{1});
            EXPECT_EQ(ttl, inTTL);
            EXPECT_EQ(sender.mAddress, NEHolePunchLoopback());
            // Asks for the current port, so the game must still be published when a burst is
            // checked.
            EXPECT_EQ(NEHolePunchPortOf(sender), GamePort());
        }
    }

    // A host registered for count joiners, one of which the server announces at the joiner's
    // first port, after its first burst; the server then waits for the end of the exchange.
    void HostWithAnnouncedJoiner(const std::string& inSettings, NEHolePunchTestJoiner& inJoiner,
                                 uint8_t inCount, int inPorts, int inTTL, Registration& outSeen)
    {
        // With the port check off, the host goes straight to the registration and the script needs
        // no AcceptCheck step.
        WriteSettings("HolePunchPortCheck: no\n" + inSettings);
        // The script keeps references to outSeen and inJoiner, so both must live until it has been
        // joined. Callers read outSeen after Finish.
        mRendezvous.Run([&outSeen, &inJoiner, inCount](NEHolePunchTestServer& server) {
            PlatSocket exchange = server.AcceptExchange();
            Register(server, exchange, inCount, outSeen);
            AnnounceAndEnd(exchange, inJoiner.Port(0), outSeen);
            PlatSocketClose(exchange);
        });
        ASSERT_EQ(Publish(), keseOK);
        // Receiving the first burst proves that the announcement has reached the host, so the
        // awaited count can be checked without a race.
        ExpectBurst(inJoiner, inPorts, inTTL);
        EXPECT_EQ(NEHolePunch::GetAwaitedCount(), 1u);
    }
    // The server saw the registration and the end message, and the log begins with the
    // registration and the joiner's announcement.
    std::vector<std::string> ExpectEndedExchange(const Registration& inSeen, uint8_t inCount,
                                                 uint16_t inJoinerPort)
    {
        // Must be called after Finish. Callers append the lines of their own ending to the
        // returned log.
        ExpectRegistered(inSeen, inCount + 1u);
        EXPECT_EQ(inSeen.mEnd, Join({9, 0, 3, 7, 153}, kKey));
        EXPECT_TRUE(inSeen.mClosed);
        return {"the host is registered: " + Text(inCount) + " joiner(s) will be let through",
                "a joiner at 127.0.0.1:" + Text(inJoinerPort) +
                    ": opening the router towards it until it is heard from"};
    }

    NETestEvent mHostData;
    NETestEvent mXferData;
    NETestEvent mXferAccept;
    // Declared before the clock and the server, so it is destroyed after them: the script thread
    // is gone before the data root is.
    NEHolePunchTestRoot mRoot;
    TMTestClock mClock;
    NEHolePunchTestServer mRendezvous;
    NEProtocol* mProtocol = nullptr;
    // Null while no game is published; Publish fills it and CloseServer clears it.
    NEServer* mServer = nullptr;
    uint16_t mPluginPort = 0;
    uint16_t mHostPort = 0; // the game socket's port of the last publish
};

TEST_F(NEHolePunchTest, WithoutTheSettingsNothingIsAsked)
{
    struct Case
    {
        const char* mName;
        const char* mSettings; // null: no file
        bool mOnline;
    };
    // The case without a file has to come first, because a settings file written by a later case
    // stays in the data root. Logging is switched on in the second and third cases, so that their
    // empty log means something.
    const Case cases[] = {
        {"no settings file", nullptr, true},
        {"hole punching not set", "HolePunchServer: 127.0.0.1\nHolePunchLog: yes\n", true},
        {"no server", "HolePunching: yes\nHolePunchLog: yes\n", true},
        {"not the online host", "HolePunching: yes\nHolePunchServer: 127.0.0.1\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mName);
        if (c.mSettings != nullptr) {
            mRoot.WriteSettings(c.mSettings);
        }
        ASSERT_EQ(Publish(c.mOnline), keseOK);
        EXPECT_EQ(GamePort(), mPluginPort) << "the plug-in binds its own port";
        CloseServer();
        if (c.mOnline) {
            const PlatSocket socket = PlatSocketOpen(kPlatSocketDatagram);
            uint16_t port = 1234;
            // Starts as true to show that JoinPort sets it to false even when it declines, while
            // the port keeps its 1234.
            bool bound = true;
            EXPECT_FALSE(NEHolePunch::JoinPort(socket, port, bound));
            EXPECT_EQ(port, 1234);
            EXPECT_FALSE(bound);
            PlatSocketClose(socket);
        }
        EXPECT_TRUE(mRoot.LogLines().empty());
    }
}

TEST_F(NEHolePunchTest, AReachableGamePortIsKept)
{
    const uint16_t gamePort = NEHolePunchFreePort();
    WriteSettings("HolePunchGamePort: " + Text(gamePort) + "\nHolePunchPortCheckTimeout: 10\n");
    Bytes request;
    mRendezvous.Run([&](NEHolePunchTestServer& server) {
        PlatSocket check = server.AcceptCheck();
        // The check is a stream of its own on another port than the exchange. Its request is nine
        // bytes, the last two being the game port asked about.
        request = NEHolePunchTestServer::ReadExactly(check, 9);
        // A length of 3 and the character '1' for a reachable port; the refusal test answers '0'
        // in the same place. A datagram to the game port itself follows, so the host gets both
        // signs.
        NEHolePunchTestServer::Send(check, {3, 0, '1'});
        server.SendDatagram(gamePort, {0x55});
        PlatSocketClose(check);
    });
    ASSERT_EQ(Publish(), keseOK);
    mRendezvous.Finish();
    EXPECT_EQ(request, Join({9, 0, 5, 3, 0, 3, 0}, Lo16(gamePort)));
    EXPECT_EQ(GamePort(), gamePort);
    const std::vector<std::string> log = {"the game port " + Text(gamePort) +
                                              " is reachable as it is",
                                          "hosting on the game port " + Text(gamePort)};
    EXPECT_EQ(mRoot.LogLines(), log);
    // A wait of zero means that there must be no thread at this moment, not that one ends soon.
    EXPECT_TRUE(NEHolePunch::WaitForHostThreads(0)) << "no host thread without a registration";
}

TEST_F(NEHolePunchTest, ARefusedRegistrationLeavesTheBindingToThePlugin)
{
    const uint16_t gamePort = NEHolePunchFreePort();
    // Nothing listens on this port, so a connection to it is refused.
    const uint16_t closedPort = NEHolePunchFreePort();
    const std::string game = Text(gamePort);
    struct Case
    {
        const char* mName;
        std::string mSettings;
        std::function<void(NEHolePunchTestServer&, Bytes&)> mScript;
        std::vector<std::string> mLog;
    };
    const auto answering = [](Bytes inBody) {
        // The body is captured by value, because the returned script runs after this call has
        // ended.
        return [inBody](NEHolePunchTestServer& server, Bytes& outRequest) {
            PlatSocket exchange = server.AcceptExchange();
            outRequest = NEHolePunchTestServer::ReadMessage(exchange);
            NEHolePunchTestServer::Answer(exchange, inBody);
            EXPECT_TRUE(NEHolePunchTestServer::SeesEnd(exchange));
            PlatSocketClose(exchange);
        };
    };
    // An accepted registration is answered with a body of six bytes, as in Register: two bytes and
    // the four-byte key. The bodies of five and seven bytes lie on either side of it, and a stream
    // closed without an answer counts as 0 bytes.
    const Case cases[] = {
        {"the port is not reachable; five bytes answered",
         "HolePunchGamePort: " + game + "\n",
         [&](NEHolePunchTestServer& server, Bytes& outRequest) {
             PlatSocket check = server.AcceptCheck();
             NEHolePunchTestServer::ReadExactly(check, 9);
             NEHolePunchTestServer::Send(check, {3, 0, '0'});
             PlatSocketClose(check);
             // After the failed check the host still registers, so the same script goes on with
             // the exchange.
             answering({0, 1, 2, 3, 4})(server, outRequest);
         },
         {"the game port " + game + " is not reachable",
          "the server did not take the host's registration (5 bytes answered)"}},
        {"the check port refuses; seven bytes answered",
         "HolePunchGamePort: " + game + "\nHolePunchPortCheckPort: " + Text(closedPort) + "\n",
         answering({0, 1, 2, 3, 4, 5, 6}),
         {"cannot connect to the server's port " + Text(closedPort),
          "the game port " + game + " is not reachable",
          "the server did not take the host's registration (7 bytes answered)"}},
        {"no answer",
         "HolePunchPortCheck: no\n",
         [](NEHolePunchTestServer& server, Bytes& outRequest) {
             PlatSocket exchange = server.AcceptExchange();
             outRequest = NEHolePunchTestServer::ReadMessage(exchange);
             PlatSocketClose(exchange);
         },
         {"the server did not take the host's registration (0 bytes answered)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mName);
        // The log is compared whole, so the lines of the case before must go first.
        mRoot.Remove("HolePunch.log");
        WriteSettings(c.mSettings);
        Bytes request;
        mRendezvous.Run([&](NEHolePunchTestServer& server) { c.mScript(server, request); });
        ASSERT_EQ(Publish(), keseOK);
        EXPECT_EQ(GamePort(), mPluginPort);
        CloseServer();
        mRendezvous.Finish();
        // The registration is the same in every case: a failed port check does not change what the
        // host asks.
        EXPECT_EQ(request, kAnnRegistration);
        EXPECT_EQ(mRoot.LogLines(), c.mLog);
    }

    SCOPED_TRACE("no lobby file");
    mRoot.Remove("HolePunch.log");
    mRoot.Remove("_qorlobbypersistent.dat");
    WriteSettings("HolePunchPortCheck: no\n");
    // No script is started, because without a lobby name there is no registration to answer; the
    // one log line shows that the attempt ended there.
    ASSERT_EQ(Publish(), keseOK);
    EXPECT_EQ(GamePort(), mPluginPort);
    const std::vector<std::string> log = {
        "_qorlobbypersistent.dat cannot be read: no lobby name to register with"};
    EXPECT_EQ(mRoot.LogLines(), log);
}

TEST_F(NEHolePunchTest, KeysTheServerDoesNotRecogniseLeaveTheSocketBound)
{
    const std::pair<const char*, bool> cases[] = {{"the server closes", true},
                                                  {"an empty message", false}};
    for (const auto& [name, closes] : cases) {
        SCOPED_TRACE(name);
        mRoot.Remove("HolePunch.log");
        WriteSettings("HolePunchPortCheck: no\n");
        Registration seen;
        // The name is captured by an explicit initialiser because C++17 does not let a lambda
        // capture a structured binding directly.
        mRendezvous.Run([&, closes = closes](NEHolePunchTestServer& server) {
            PlatSocket exchange = server.AcceptExchange();
            seen.mRequest = NEHolePunchTestServer::ReadMessage(exchange);
            NEHolePunchTestServer::Answer(exchange, Join({0, 2}, kKey));
            for (int i = -1; i < 2; ++i) {
                PlatSockAddrIn sender = {};
                seen.mKeys.push_back(i < 0 ? server.ReceiveKey(sender)
                                           : server.ReceiveMemberKey(i, sender));
                seen.mKeySenders.push_back(NEHolePunchPortOf(sender));
            }
            if (closes) {
                // Only the sending half is closed: the host reads the end of the stream, while the
                // script can still watch for the host closing its own side.
                PlatSocketShutdown(exchange, kPlatShutdownSend);
            } else {
                // A length of 2 covers just the length bytes themselves, so this is a complete
                // message with no body.
                NEHolePunchTestServer::Send(exchange, {2, 0});
            }
            seen.mClosed = NEHolePunchTestServer::SeesEnd(exchange);
            PlatSocketClose(exchange);
        });
        ASSERT_EQ(Publish(), keseOK);
        mRendezvous.Finish();
        EXPECT_NE(GamePort(), mPluginPort) << "bound to any port by the hole punching";
        // The host does not get as far as its key message here, so the expected value is filled in
        // to let ExpectRegistered check the rest.
        seen.mKeyMessage = Join({9, 0, 3, 7, 152}, kKey);
        ExpectRegistered(seen, 3);
        EXPECT_TRUE(seen.mClosed);
        EXPECT_TRUE(NEHolePunch::WaitForHostThreads(0)) << "no host thread";
        const std::vector<std::string> log = {"the server did not recognise the host's keys"};
        EXPECT_EQ(mRoot.LogLines(), log);
        CloseServer();
    }
}

// A key datagram to port 0 cannot go; the failure is logged and the registration goes on.
TEST_F(NEHolePunchTest, AKeyThatCannotBeSentIsLogged)
{
    WriteSettings("HolePunchPortCheck: no\nHolePunchMemberPorts: 0\n");
    Bytes key;
    mRendezvous.Run([&](NEHolePunchTestServer& server) {
        PlatSocket exchange = server.AcceptExchange();
        NEHolePunchTestServer::ReadMessage(exchange);
        NEHolePunchTestServer::Answer(exchange, Join({0, 1}, kKey));
        PlatSockAddrIn sender = {};
        // Of the two keys, the one for the exchange port arrives. The member key goes to port 0,
        // so waiting for it would just run into the time limit.
        key = server.ReceiveKey(sender);
        PlatSocketShutdown(exchange, kPlatShutdownSend);
        NEHolePunchTestServer::SeesEnd(exchange);
        PlatSocketClose(exchange);
    });
    ASSERT_EQ(Publish(), keseOK);
    mRendezvous.Finish();
    EXPECT_EQ(key, Join({1}, kKey));
    const std::vector<std::string> log = {"a key could not be sent (error 10022)",
                                          "the server did not recognise the host's keys"};
    EXPECT_EQ(mRoot.LogLines(), log);
}

TEST_F(NEHolePunchTest, TheHostPunchesTowardsAJoinerUntilItIsHeardFrom)
{
    NEHolePunchTestJoiner joiner(3);
    Registration seen;
    HostWithAnnouncedJoiner("HolePunchPortRange: 3\nHolePunchTTL: 5\n", joiner, 1, 3, 5, seen);
    // The next burst is due half a second after the first. Both bursts are read completely, three
    // datagrams each, which leaves the joiner's ports empty for the check at the end.
    mClock.AdvanceMilliseconds(500);
    ExpectBurst(joiner, 3, 5);

    // The joiner's connection request reaches the host's receive, which tells the hole punching.
    NEMessageReference request(new NEMClientConnectionRequest("Ann", "1.0", 5, false));
    const std::vector<unsigned char> wire = NETestBytes(*request.Get());
    // Leaves from the joiner's first socket, whose port is the one the server announced.
    joiner.SendScrambled(GamePort(), wire);
    std::vector<unsigned char> received;
    unsigned long index = 99;
    // Fills index with the number that stands for the sender, which SendTo needs further down to
    // answer the same joiner.
    ASSERT_EQ(NETestReceiveFrom(mProtocol, mServer, mHostData.Get(), received, index), keseOK);
    EXPECT_TRUE(NETestSameAfterKey(received, wire));
    EXPECT_TRUE(NEHolePunch::WaitForHostThreads(kNETestWaitMs));
    EXPECT_EQ(NEHolePunch::GetAwaitedCount(), 0u);
    mRendezvous.Finish();
    std::vector<std::string> log = ExpectEndedExchange(seen, 1, joiner.Port(0));
    log.push_back("the host's exchange with the server is over");
    log.push_back("the joiner at 127.0.0.1 is heard from: the way is open");
    EXPECT_EQ(mRoot.LogLines(), log);

    // The short time-to-live was the game socket's only for the bursts: the game's own datagrams
    // to the joiner leave with the system's.
    const PlatSocket plain = PlatSocketOpen(kPlatSocketDatagram);
    // Read from a fresh socket rather than written as a number, since the default depends on the
    // system's settings.
    int32_t systemTTL = 0;
    ASSERT_NE(PlatSocketGetTTL(plain, &systemTTL), 0);
    PlatSocketClose(plain);
    EXPECT_EQ(
        mProtocol->SendTo(mServer, index, wire.data(), static_cast<unsigned long>(wire.size())),
        keseOK);
    Bytes bytes;
    int ttl = 0;
    PlatSockAddrIn sender = {};
    ASSERT_TRUE(joiner.Receive(0, bytes, ttl, sender));
    EXPECT_EQ(bytes.size(), wire.size());
    EXPECT_EQ(ttl, systemTTL);
}

TEST_F(NEHolePunchTest, AJoinerNeverHeardFromIsGivenUpAfterItsLifetime)
{
    NEHolePunchTestJoiner joiner(1);
    Registration seen;
    // No HolePunchTTL line is given, and the bursts are then expected with 16. Two joiners are
    // registered but one is announced, and the thread still has to end.
    HostWithAnnouncedJoiner("HolePunchPortRange: 1\n", joiner, 2, 1, 16, seen);
    // One millisecond past the seven seconds that the log line names.
    mClock.AdvanceMilliseconds(7001);
    EXPECT_TRUE(NEHolePunch::WaitForHostThreads(kNETestWaitMs));
    EXPECT_EQ(NEHolePunch::GetAwaitedCount(), 0u);
    mRendezvous.Finish();
    std::vector<std::string> log = ExpectEndedExchange(seen, 2, joiner.Port(0));
    log.push_back("the host's exchange with the server is over");
    log.push_back("the joiner at 127.0.0.1 was not heard from in 7 s");
    EXPECT_EQ(mRoot.LogLines(), log);
}

// The game's server closing its socket stops the host thread before the descriptor is freed, so
// a socket that takes the same descriptor number afterwards never carries a punch.
TEST_F(NEHolePunchTest, TheHostThreadStopsWhenTheGameClosesItsSocket)
{
    NEHolePunchTestJoiner joiner(1);
    Registration seen;
    HostWithAnnouncedJoiner("HolePunchPortRange: 1\n", joiner, 2, 1, 16, seen);
    // The descriptor has to be looked up before the close, as it is found by the port it is bound
    // to.
    const PlatSocket gameSocket = DatagramSocketOn(mHostPort);
    ASSERT_NE(gameSocket, kPlatInvalidSocket);
    CloseServer();
    EXPECT_TRUE(NEHolePunch::WaitForHostThreads(0)) << "the close waited for the thread";
    EXPECT_EQ(NEHolePunch::GetAwaitedCount(), 0u);
    mRendezvous.Finish();
    std::vector<std::string> log = ExpectEndedExchange(seen, 2, joiner.Port(0));
    // This line stands in place of the two that end the log when a lifetime runs out. The end
    // message still reaches the server, as ExpectEndedExchange checks.
    log.push_back("the game closed its server: the host stops opening the way");
    EXPECT_EQ(mRoot.LogLines(), log);

    // A new socket takes the game socket's descriptor number; the next punch time comes and goes,
    // and the first datagram the joiner sees is the new socket's own.
    std::vector<PlatSocket> opened;
    // A new socket gets the lowest free descriptor number. Keeping each one open pushes the next
    // to a higher number until the freed one comes up; the limit of 64 ends the search if it does
    // not.
    while (opened.size() < 64 && (opened.empty() || opened.back() != gameSocket)) {
        opened.push_back(PlatSocketOpen(kPlatSocketDatagram));
    }
    ASSERT_EQ(opened.back(), gameSocket);
    // Twice the 500 ms after which another burst was due in the earlier test, so a thread still
    // running would have punched by now.
    mClock.AdvanceMilliseconds(1000);
    const PlatSockAddrIn target = NEHolePunchLoopbackAddress(joiner.Port(0));
    // Differs from the 1 that a punch carries, so a stray punch queued ahead of it would be
    // noticed.
    const uint8_t marker = 9;
    EXPECT_EQ(PlatSocketSendTo(gameSocket, &marker, 1, &target), 1);
    Bytes bytes;
    int ttl = 0;
    PlatSockAddrIn sender = {};
    ASSERT_TRUE(joiner.Receive(0, bytes, ttl, sender));
    EXPECT_EQ(bytes, Bytes{marker}) << "nothing came before the marker";
    for (const PlatSocket socket : opened) {
        PlatSocketClose(socket);
    }
}

TEST_F(NEHolePunchTest, AJoinerLearnsTheHostsPort)
{
    const uint16_t gamePort = NEHolePunchFreePort();
    const uint16_t hostPort = 40000;
    const Bytes joinKey = {0xA1, 0xB2, 0xC3, 0xD4};
    struct Case
    {
        const char* mName;
        Bytes mAnswer; // empty: the server closes without one
        bool mGiven;
    };
    const Case cases[] = {
        {"a join answer", Join(Join({9, 9, 9, 9}, Lo16(hostPort)), joinKey), true},
        {"an answer of the wrong length", {0, 0, 0, 0, 0, 0}, false},
        {"no answer", {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mName);
        mRoot.Remove("HolePunch.log");
        WriteSettings("HolePunchGamePort: " + Text(gamePort) + "\n");
        Bytes request;
        Bytes key;
        uint16_t keySender = 0;
        bool shut = false;
        mRendezvous.Run([&](NEHolePunchTestServer& server) {
            PlatSocket exchange = server.AcceptExchange();
            request = NEHolePunchTestServer::ReadMessage(exchange);
            if (!c.mAnswer.empty()) {
                NEHolePunchTestServer::Answer(exchange, c.mAnswer);
            } else {
                PlatSocketShutdown(exchange, kPlatShutdownSend);
            }
            if (c.mGiven) {
                PlatSockAddrIn sender = {};
                key = server.ReceiveKey(sender);
                keySender = NEHolePunchPortOf(sender);
                // A bare byte without a length in front, unlike the host's side, where Answer
                // sends the same value as {3, 0, 1}.
                NEHolePunchTestServer::Send(exchange, {1});
            }
            shut = NEHolePunchTestServer::SeesEnd(exchange);
            PlatSocketClose(exchange);
        });
        const PlatSocket socket = PlatSocketOpen(kPlatSocketDatagram);
        uint16_t port = 1234;
        bool bound = false;
        // True in all three cases, since hole punching is configured. Whether the server gave a
        // host shows in bound; without one, port is the configured game port instead of 1234.
        EXPECT_TRUE(NEHolePunch::JoinPort(socket, port, bound));
        mRendezvous.Finish();
        EXPECT_EQ(request, kAnnJoinRequest);
        EXPECT_TRUE(shut);
        EXPECT_EQ(bound, c.mGiven);
        EXPECT_EQ(port, c.mGiven ? hostPort : gamePort);
        std::vector<std::string> log = {"the server gave no host: the game port " + Text(gamePort)};
        if (c.mGiven) {
            // A joiner's key datagram begins with 2 where a host's begins with 1, and it must
            // leave from the very socket passed to JoinPort.
            EXPECT_EQ(key, Join({2}, joinKey));
            EXPECT_EQ(keySender, NEHolePunchLocalPort(socket));
            log = {"the server gave the host's port: " + Text(hostPort)};
        }
        EXPECT_EQ(mRoot.LogLines(), log);
        PlatSocketClose(socket);
    }
}

// The plug-in's connect sends to the host's port the server gave, from the socket the hole
// punching bound.
TEST_F(NEHolePunchTest, AConnectionByAddressGoesToTheHostsPort)
{
    // The joiner class plays the host here: one loopback socket that records who sends to it.
    NEHolePunchTestJoiner host(1);
    WriteSettings("");
    uint16_t keySender = 0;
    mRendezvous.Run([&](NEHolePunchTestServer& server) {
        PlatSocket exchange = server.AcceptExchange();
        NEHolePunchTestServer::ReadMessage(exchange);
        NEHolePunchTestServer::Answer(exchange, Join(Join({0, 0, 0, 0}, Lo16(host.Port(0))), kKey));
        PlatSockAddrIn sender = {};
        server.ReceiveKey(sender);
        keySender = NEHolePunchPortOf(sender);
        NEHolePunchTestServer::Send(exchange, {1});
        NEHolePunchTestServer::SeesEnd(exchange);
        PlatSocketClose(exchange);
    });
    NETestEvent data;
    NEConnection* connection = nullptr;
    // Connect carries out the whole exchange with the script before it returns. The address given
    // holds no port, so reaching the socket above shows that the server's answer was used.
    ASSERT_EQ(mProtocol->Connect("127.0.0.1", "VHService", "Game", kNEKindDatagram, data.Get(),
                                 connection, 0),
              keseOK);
    mRendezvous.Finish();
    const unsigned char bytes[] = {0, 1, 2, 3, 4, 5};
    EXPECT_EQ(mProtocol->Send(connection, bytes, sizeof bytes), keseOK);
    Bytes received;
    int ttl = 0;
    PlatSockAddrIn sender = {};
    ASSERT_TRUE(host.Receive(0, received, ttl, sender));
    EXPECT_EQ(received.size(), sizeof bytes);
    // The same source port as the key datagram's: the connection goes on using the socket that the
    // server has seen.
    EXPECT_EQ(NEHolePunchPortOf(sender), keySender);
    // Closed here because TearDown closes the published game and knows nothing of this connection.
    EXPECT_EQ(mProtocol->Close(connection), keseOK);
}

} // namespace
