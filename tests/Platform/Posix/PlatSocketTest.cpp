/*
 * Runs the PlatSocket calls on real loopback sockets and checks their results, their Windows-style
 * error numbers and the kernel state they leave behind. Listener and StreamPair build their
 * sockets with the calls under test and use EXPECT, so a broken setup marks the test as failed
 * without ending it. Failure cases read PlatSocketLastError right after the failing call and on
 * the same thread. The PlatSocketEventSelect tests also involve a poll thread that sets a
 * PlatEvent when a registered socket becomes ready; there the order of registering, sending,
 * waiting and receiving decides the result. Waits that should succeed are bounded by kLongWaitMs,
 * while a timeout of 0 shows that nothing is pending.
 */
#include "PlatSocket.h"

#include "PlatEvent.h"
#include "PlatSocketPoll.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

constexpr uint32_t kLongWaitMs = 10000; // only reached when a test fails

// The port goes in without a byte-order conversion: callers pass 0, which lets the system choose,
// or an mPort value that PlatSocketGetName returned. The address is converted to network order
// here.
PlatSockAddrIn Loopback(uint16_t port = 0)
{
    PlatSockAddrIn address = {};
    address.mFamily = kPlatAddressFamilyIPv4;
    address.mPort = port;
    address.mAddress = htonl(INADDR_LOOPBACK);
    return address;
}

// A listening loopback stream socket on a port of the system's choice.
struct Listener
{
    Listener()
    {
        mSocket = PlatSocketOpen(kPlatSocketStream);
        const PlatSockAddrIn address = Loopback();
        EXPECT_EQ(1, PlatSocketBind(mSocket, &address));
        EXPECT_EQ(1, PlatSocketListen(mSocket, 8));
        // Has to follow the bind, which is when port 0 turns into a real port. Clients connect to
        // mAddress, so it must hold that port.
        EXPECT_EQ(1, PlatSocketGetName(mSocket, &mAddress));
    }
    ~Listener() { PlatSocketClose(mSocket); }

    PlatSocket mSocket = kPlatInvalidSocket;
    PlatSockAddrIn mAddress = {};
};

// A connected loopback pair: mClient connected to mServer.
struct StreamPair
{
    StreamPair()
    {
        mClient = PlatSocketOpen(kPlatSocketStream);
        // Connecting before accepting works on one thread because the kernel completes the
        // connection into the listener's backlog; the accept below then picks it up.
        EXPECT_EQ(1, PlatSocketConnect(mClient, &mListener.mAddress));
        mServer = PlatSocketAccept(mListener.mSocket, nullptr);
        EXPECT_NE(kPlatInvalidSocket, mServer);
    }
    // A test that closes one end itself must set that member to kPlatInvalidSocket. Otherwise the
    // number is closed twice, and by then it may belong to another socket.
    ~StreamPair()
    {
        if (mClient != kPlatInvalidSocket) {
            PlatSocketClose(mClient);
        }
        if (mServer != kPlatInvalidSocket) {
            PlatSocketClose(mServer);
        }
    }

    // Declared first so that it is listening before the constructor body connects, and is closed
    // after both ends.
    Listener mListener;
    PlatSocket mClient = kPlatInvalidSocket;
    PlatSocket mServer = kPlatInvalidSocket;
};

// The tests rely on a successful wait using up the signal: a second wait with timeout 0 returns -1
// unless the event has been set again.
struct AutoEvent
{
    AutoEvent() : mEvent(PlatEventCreate(0, 0)) {}
    ~AutoEvent() { PlatEventDestroy(mEvent); }
    PlatEvent* mEvent;
};

// Asks the kernel directly, so the library's own view of the mode plays no part. Pass open sockets
// only: a failed F_GETFL gives -1, which has the O_NONBLOCK bit set and would read as true.
bool IsNonBlocking(PlatSocket socket)
{
    return (::fcntl(static_cast<int>(socket), F_GETFL) & O_NONBLOCK) != 0;
}

// Returns nothing because ASSERT needs a void function. A failure ends this helper, not the test
// that called it.
void Send(PlatSocket socket, const char* text)
{
    const int32_t length = static_cast<int32_t>(std::strlen(text));
    ASSERT_EQ(length, PlatSocketSend(socket, text, length));
}

} // namespace

TEST(PlatSocketErrors, SystemErrorsMapToWindowsSocketsNumbers)
{
    // Several system errors may share one number. EINPROGRESS gives 10035 just like EAGAIN, so a
    // connect still under way looks like any other call that would block.
    const struct
    {
        int mSystem;
        uint32_t mWindows;
    } cases[] = {
        {EPERM, 10013},        {EACCES, 10013},  {EINTR, 10004},
        {EPIPE, 10054},        {EAGAIN, 10035},  {EINPROGRESS, 10035},
        {ENOMEM, 10055},       {ENOBUFS, 10055}, {ECONNREFUSED, 10061},
        {EHOSTUNREACH, 10065}, {EREMOTE, 10071}, {EMFILE, 10024},
        {ENOENT, 10100},       {0, 10100},
    };
    for (const auto& testCase : cases) {
        EXPECT_EQ(testCase.mWindows, PlatSocketErrorFromErrno(testCase.mSystem))
            << testCase.mSystem;
    }
}

TEST(PlatSocket, StartupAndCleanupDoNothing)
{
    EXPECT_EQ(1, PlatSocketStartup());
    EXPECT_EQ(1, PlatSocketCleanup());
}

TEST(PlatSocket, StreamRoundTripPeekAndEndOfStream)
{
    StreamPair pair;
    Send(pair.mClient, "hello");
    char buffer[16] = {};
    // The peek must leave the five bytes queued. If it took them, the receive below would find
    // nothing on this blocking socket and hang.
    EXPECT_EQ(5, PlatSocketPeek(pair.mServer, buffer, sizeof(buffer)));
    EXPECT_EQ(5, PlatSocketRecv(pair.mServer, buffer, sizeof(buffer)));
    EXPECT_EQ(0, std::memcmp(buffer, "hello", 5));
    // Closes only the sending direction. The server then reads 0, the end of the stream, rather
    // than an error.
    EXPECT_EQ(1, PlatSocketShutdown(pair.mClient, kPlatShutdownSend));
    EXPECT_EQ(0, PlatSocketRecv(pair.mServer, buffer, sizeof(buffer)));
}

TEST(PlatSocket, ReceiveOnAnEmptyNonBlockingSocketFailsWith10035)
{
    StreamPair pair;
    // Without this the receive below would block for good, since the client sends nothing.
    ASSERT_EQ(1, PlatSocketSetNonBlocking(pair.mServer, 1));
    char buffer[4];
    EXPECT_EQ(-1, PlatSocketRecv(pair.mServer, buffer, sizeof(buffer)));
    EXPECT_EQ(kPlatWSAEWOULDBLOCK, PlatSocketLastError());
    ASSERT_EQ(1, PlatSocketSetNonBlocking(pair.mServer, 0));
    EXPECT_FALSE(IsNonBlocking(pair.mServer));
}

TEST(PlatSocket, AcceptCopiesTheListenersNonBlockingMode)
{
    {
        // The control case: a blocking listener gives a blocking socket. Linux does not hand
        // O_NONBLOCK on from a listener to the sockets it accepts, so the non-blocking result
        // further down needs the library to copy the mode.
        StreamPair blocking;
        EXPECT_FALSE(IsNonBlocking(blocking.mServer));
    }
    Listener listener;
    ASSERT_EQ(1, PlatSocketSetNonBlocking(listener.mSocket, 1));
    EXPECT_EQ(kPlatInvalidSocket, PlatSocketAccept(listener.mSocket, nullptr));
    EXPECT_EQ(kPlatWSAEWOULDBLOCK, PlatSocketLastError());

    const PlatSocket client = PlatSocketOpen(kPlatSocketStream);
    ASSERT_EQ(1, PlatSocketConnect(client, &listener.mAddress));
    // The listener no longer blocks, so an accept made too early would fail with 10035, as it did
    // above. The wait makes sure the connection is queued.
    ASSERT_EQ(1, PlatSocketWait(listener.mSocket, kPlatSocketWaitRead, kLongWaitMs));
    PlatSockAddrIn peer = {};
    const PlatSocket server = PlatSocketAccept(listener.mSocket, &peer);
    ASSERT_NE(kPlatInvalidSocket, server);
    EXPECT_TRUE(IsNonBlocking(server));
    EXPECT_EQ(kPlatAddressFamilyIPv4, peer.mFamily);
    EXPECT_EQ(htonl(INADDR_LOOPBACK), peer.mAddress);
    // With this flag the descriptor is closed on exec and does not leak into child programs.
    EXPECT_EQ(FD_CLOEXEC, ::fcntl(static_cast<int>(server), F_GETFD) & FD_CLOEXEC);
    PlatSocketClose(server);
    PlatSocketClose(client);
}

TEST(PlatSocket, ConnectFailuresReportWindowsNumbers)
{
    PlatSockAddrIn unused = {};
    {
        // Borrows a port that was just in use. The listener closes at the end of the block, so
        // nobody listens there and the connect is refused.
        Listener listener;
        unused = listener.mAddress;
    }
    const PlatSocket refused = PlatSocketOpen(kPlatSocketStream);
    EXPECT_EQ(0, PlatSocketConnect(refused, &unused));
    EXPECT_EQ(kPlatWSAECONNREFUSED, PlatSocketLastError());
    PlatSocketClose(refused);

    Listener listener;
    const PlatSocket client = PlatSocketOpen(kPlatSocketStream);
    ASSERT_EQ(1, PlatSocketSetNonBlocking(client, 1));
    // A non-blocking loopback connect may finish at once or still be under way; both are accepted,
    // but a failure must carry the would-block number.
    if (PlatSocketConnect(client, &listener.mAddress) == 0) {
        EXPECT_EQ(kPlatWSAEWOULDBLOCK, PlatSocketLastError());
    }
    // Writable (2) means that the connect has ended, not that it succeeded. The pending socket
    // error tells the two apart, and 0 means connected.
    EXPECT_EQ(2, PlatSocketWait(client, kPlatSocketWaitWrite, kLongWaitMs));
    EXPECT_EQ(0u, PlatSocketGetError(client));
    PlatSocketClose(client);
}

TEST(PlatSocket, ShutdownBothOnAnUnconnectedSocketFails)
{
    const PlatSocket socket = PlatSocketOpen(kPlatSocketStream);
    EXPECT_EQ(0, PlatSocketShutdown(socket, kPlatShutdownBoth));
    EXPECT_EQ(kPlatWSAENOTCONN, PlatSocketLastError());
    PlatSocketClose(socket);
}

TEST(PlatSocket, SendingToAClosedPeerFailsWithoutASignal)
{
    StreamPair pair;
    // Linger switched on with 0 seconds makes the close send a reset instead of an orderly end of
    // stream.
    ASSERT_EQ(1, PlatSocketSetLinger(pair.mServer, 1, 0));
    PlatSocketClose(pair.mServer);
    pair.mServer = kPlatInvalidSocket;
    const char chunk[1024] = {};
    int32_t result = 0;
    // The first sends can succeed because the reset may not have been seen yet, so the loop goes
    // on until one fails. A SIGPIPE here would by default kill the whole test program.
    for (int attempt = 0; attempt < 1000 && result >= 0; ++attempt) {
        result = PlatSocketSend(pair.mClient, chunk, sizeof(chunk));
    }
    EXPECT_EQ(-1, result);
    // Holds whether the system reports ECONNRESET or EPIPE, as EPIPE maps to 10054 too.
    EXPECT_EQ(kPlatWSAECONNRESET, PlatSocketLastError());
}

TEST(PlatSocket, WaitReportsReadinessTimeoutsAndResets)
{
    StreamPair pair;
    EXPECT_EQ(0, PlatSocketWait(pair.mServer, kPlatSocketWaitRead, 0));
    // The result holds just the conditions that are met: nothing has arrived, but the send buffer
    // has room, so asking for read and write gives write alone, 2.
    EXPECT_EQ(2, PlatSocketWait(pair.mServer, kPlatSocketWaitRead | kPlatSocketWaitWrite, 0));
    Send(pair.mClient, "x");
    EXPECT_EQ(1, PlatSocketWait(pair.mServer, kPlatSocketWaitRead, kLongWaitMs));
    // Waiting takes no data, so "x" is still queued. Of the mask 7 = 1 + 2 + 4, read and write are
    // met and the exceptional bit is not: 1 + 2 = 3.
    EXPECT_EQ(3, PlatSocketWait(pair.mServer, 7, kPlatSocketWaitForever));

    // A reset by the peer reads as readable, or as readable and exceptional.
    ASSERT_EQ(1, PlatSocketSetLinger(pair.mClient, 1, 0));
    PlatSocketClose(pair.mClient);
    pair.mClient = kPlatInvalidSocket;
    EXPECT_EQ(1, PlatSocketWait(pair.mServer, kPlatSocketWaitRead, kLongWaitMs));
    // After the reset the answer is 1 + 4 = 5: the write bit is left out although the mask asks
    // for it.
    EXPECT_EQ(5, PlatSocketWait(pair.mServer, 7, kLongWaitMs));
}

TEST(PlatSocket, WaitOnAClosedDescriptorFailsWith10038)
{
    const PlatSocket socket = PlatSocketOpen(kPlatSocketStream);
    PlatSocketClose(socket);
    // Nothing may be opened between the close and this wait, or the new socket could take over the
    // freed number. A closed socket gives 10038 here, while the option calls report kPlatWSAEBADF
    // for one.
    EXPECT_EQ(-1, PlatSocketWait(socket, kPlatSocketWaitRead, 0));
    EXPECT_EQ(kPlatWSAENOTSOCK, PlatSocketLastError());
}

TEST(PlatSocket, DatagramsCarryTheSendersAddress)
{
    const PlatSocket receiver = PlatSocketOpen(kPlatSocketDatagram);
    const PlatSocket sender = PlatSocketOpen(kPlatSocketDatagram);
    const PlatSockAddrIn any = Loopback();
    ASSERT_EQ(1, PlatSocketBind(receiver, &any));
    // The sender is bound as well so that its port is known before it sends and can be compared
    // with the one the receiver reports.
    ASSERT_EQ(1, PlatSocketBind(sender, &any));
    PlatSockAddrIn target = {};
    PlatSockAddrIn senderName = {};
    ASSERT_EQ(1, PlatSocketGetName(receiver, &target));
    ASSERT_EQ(1, PlatSocketGetName(sender, &senderName));
    EXPECT_NE(0, target.mPort);
    EXPECT_EQ(1, PlatSocketIgnoreDatagramErrors(receiver));

    ASSERT_EQ(4, PlatSocketSendTo(sender, "ping", 4, &target));
    char buffer[8] = {};
    PlatSockAddrIn from;
    // Filled with a nonzero pattern so that the check of mZero proves the call wrote those bytes,
    // and did not just find them zero already.
    std::memset(&from, 0xAB, sizeof(from));
    ASSERT_EQ(4, PlatSocketRecvFrom(receiver, buffer, sizeof(buffer), &from));
    EXPECT_EQ(0, std::memcmp(buffer, "ping", 4));
    EXPECT_EQ(kPlatAddressFamilyIPv4, from.mFamily);
    EXPECT_EQ(senderName.mPort, from.mPort);
    EXPECT_EQ(htonl(INADDR_LOOPBACK), from.mAddress);
    for (const uint8_t zero : from.mZero) {
        EXPECT_EQ(0, zero);
    }
    PlatSocketClose(receiver);
    PlatSocketClose(sender);
}

TEST(PlatSocket, ADatagramCutByASmallBufferFailsWith10040)
{
    const PlatSocket receiver = PlatSocketOpen(kPlatSocketDatagram);
    const PlatSocket sender = PlatSocketOpen(kPlatSocketDatagram);
    const PlatSockAddrIn any = Loopback();
    ASSERT_EQ(1, PlatSocketBind(receiver, &any));
    PlatSockAddrIn target = {};
    ASSERT_EQ(1, PlatSocketGetName(receiver, &target));
    ASSERT_EQ(10, PlatSocketSendTo(sender, "0123456789", 10, &target));
    ASSERT_EQ(3, PlatSocketSendTo(sender, "abc", 3, &target));
    ASSERT_EQ(kPlatSocketWaitRead, PlatSocketWait(receiver, kPlatSocketWaitRead, kLongWaitMs));
    char buffer[4] = {};
    PlatSockAddrIn from = {};
    // Ten bytes meet a buffer of four. A plain recvfrom would return 4 and drop the other six
    // without a word; this call has to report the loss.
    EXPECT_EQ(-1, PlatSocketRecvFrom(receiver, buffer, sizeof(buffer), &from));
    EXPECT_EQ(kPlatWSAEMSGSIZE, PlatSocketLastError());
    // The cut datagram's first bytes are there and it is gone; the next one passes whole.
    EXPECT_EQ(0, std::memcmp(buffer, "0123", 4));
    ASSERT_EQ(kPlatSocketWaitRead, PlatSocketWait(receiver, kPlatSocketWaitRead, kLongWaitMs));
    EXPECT_EQ(3, PlatSocketRecvFrom(receiver, buffer, sizeof(buffer), &from));
    EXPECT_EQ(0, std::memcmp(buffer, "abc", 3));
    PlatSocketClose(receiver);
    PlatSocketClose(sender);
}

TEST(PlatSocket, OptionsCanBeSetAndRead)
{
    const PlatSocket socket = PlatSocketOpen(kPlatSocketStream);
    EXPECT_EQ(1, PlatSocketSetTTL(socket, 42));
    int32_t ttl = 0;
    EXPECT_EQ(1, PlatSocketGetTTL(socket, &ttl));
    EXPECT_EQ(42, ttl);
    EXPECT_EQ(1, PlatSocketSetNoDelay(socket, 1));
    EXPECT_EQ(1, PlatSocketSetReuseAddress(socket, 1));
    EXPECT_EQ(1, PlatSocketSetBroadcast(socket, 1));
    EXPECT_EQ(1, PlatSocketSetLinger(socket, 1, 5));
    const PlatSockAddrIn address = Loopback();
    EXPECT_EQ(1, PlatSocketBind(socket, &address));
    // A huge backlog must be accepted as it is; the kernel cuts it down to its own limit.
    EXPECT_EQ(1, PlatSocketListen(socket, 0x7FFFFFFF));
    EXPECT_EQ(FD_CLOEXEC, ::fcntl(static_cast<int>(socket), F_GETFD) & FD_CLOEXEC);
    PlatSocketClose(socket);
    // Uses the closed number on purpose: a setter on it returns 0 and leaves the bad-descriptor
    // error.
    EXPECT_EQ(0, PlatSocketSetTTL(socket, 42));
    EXPECT_EQ(kPlatWSAEBADF, PlatSocketLastError());
}

TEST(PlatSocket, TheLastErrorBelongsToTheThread)
{
    StreamPair pair;
    ASSERT_EQ(1, PlatSocketSetNonBlocking(pair.mServer, 1));
    char buffer[4];
    EXPECT_EQ(-1, PlatSocketRecv(pair.mServer, buffer, sizeof(buffer)));
    // The main thread holds a would-block error at this point. The new thread must start at 0, and
    // its own failure must not reach the main thread; join() makes sure that failure has happened
    // before the last check.
    std::thread([] {
        EXPECT_EQ(0u, PlatSocketLastError());
        EXPECT_EQ(0, PlatSocketClose(kPlatInvalidSocket));
        EXPECT_EQ(kPlatWSAEBADF, PlatSocketLastError());
    }).join();
    EXPECT_EQ(kPlatWSAEWOULDBLOCK, PlatSocketLastError());
}

TEST(PlatSocketEventSelect, FiresOncePerArrivalUntilAReceiveRearms)
{
    StreamPair pair;
    AutoEvent event;
    // Registering also switches the socket to non-blocking, which the later receive on the empty
    // socket needs in order to return at all.
    ASSERT_EQ(1, PlatSocketSelectEvent(pair.mServer, event.mEvent, 1));
    EXPECT_TRUE(IsNonBlocking(pair.mServer));
    EXPECT_EQ(-1, PlatEventWait(event.mEvent, 0));

    Send(pair.mClient, "a");
    ASSERT_EQ(0, PlatEventWait(event.mEvent, kLongWaitMs));
    // Fired and disarmed: more data sets nothing until a receive call.
    EXPECT_FALSE(PlatSocketPoll::IsArmed(static_cast<int>(pair.mServer)));
    Send(pair.mClient, "b");
    EXPECT_EQ(-1, PlatEventWait(event.mEvent, 0));

    // A receive that leaves data queued re-arms the socket, and the event is set again at once.
    char buffer[4] = {};
    // The length of 1 is what leaves "b" queued: both bytes are waiting, and a larger read could
    // take them together.
    ASSERT_EQ(1, PlatSocketRecv(pair.mServer, buffer, 1));
    EXPECT_EQ('a', buffer[0]);
    ASSERT_EQ(0, PlatEventWait(event.mEvent, kLongWaitMs));
    ASSERT_EQ(1, PlatSocketRecv(pair.mServer, buffer, sizeof(buffer)));
    EXPECT_EQ('b', buffer[0]);

    // A receive on the empty socket re-arms it too; the next arrival fires once more.
    EXPECT_EQ(-1, PlatSocketRecv(pair.mServer, buffer, sizeof(buffer)));
    EXPECT_EQ(kPlatWSAEWOULDBLOCK, PlatSocketLastError());
    Send(pair.mClient, "c");
    ASSERT_EQ(0, PlatEventWait(event.mEvent, kLongWaitMs));
}

TEST(PlatSocketEventSelect, ReregisteringReplacesTheEventAndMaskZeroRemoves)
{
    StreamPair pair;
    AutoEvent first;
    AutoEvent second;
    ASSERT_EQ(1, PlatSocketSelectEvent(pair.mServer, first.mEvent, 1));
    ASSERT_EQ(1, PlatSocketSelectEvent(pair.mServer, second.mEvent, 3));
    Send(pair.mClient, "a");
    ASSERT_EQ(0, PlatEventWait(second.mEvent, kLongWaitMs));
    // Checked after the second event has fired, when the arrival has been handled. Looking earlier
    // could pass just because the poll thread had not run yet.
    EXPECT_EQ(-1, PlatEventWait(first.mEvent, 0));

    // Mask 0 removes the registration even though an event is passed along with it.
    ASSERT_EQ(1, PlatSocketSelectEvent(pair.mServer, second.mEvent, 0));
    EXPECT_FALSE(PlatSocketPoll::IsRegistered(static_cast<int>(pair.mServer)));
    ASSERT_EQ(1, PlatSocketSelectEvent(pair.mServer, nullptr, 1));
}

TEST(PlatSocketEventSelect, ClosingASocketDropsItsRegistration)
{
    AutoEvent event;
    const PlatSocket socket = PlatSocketOpen(kPlatSocketDatagram);
    ASSERT_EQ(1, PlatSocketSelectEvent(socket, event.mEvent, 1));
    EXPECT_TRUE(PlatSocketPoll::IsRegistered(static_cast<int>(socket)));
    EXPECT_EQ(1, PlatSocketClose(socket));
    // A registration that outlived its socket would apply to whichever descriptor gets the same
    // number next.
    EXPECT_FALSE(PlatSocketPoll::IsRegistered(static_cast<int>(socket)));
    EXPECT_EQ(0, PlatSocketSelectEvent(socket, event.mEvent, 1));
    EXPECT_EQ(kPlatWSAEBADF, PlatSocketLastError());
}

// Whether a thread of this process sleeps in a poll call (the kernel's wait channel).
bool AThreadSleepsInPoll()
{
    // Each thread has a folder here, and its wchan file names the kernel function the thread
    // sleeps in. A running thread shows no such name, and an entry whose file cannot be opened is
    // passed over. Without /proc the answer is false.
    DIR* const tasks = ::opendir("/proc/self/task");
    if (tasks == nullptr)
        return false;
    bool found = false;
    while (const dirent* const entry = ::readdir(tasks)) {
        std::ifstream channel(std::string("/proc/self/task/") + entry->d_name + "/wchan");
        std::string name;
        if (channel >> name && name == "do_sys_poll")
            found = true;
    }
    ::closedir(tasks);
    return found;
}

// A descriptor in a poll call stays open in the kernel until the call returns: a port closed
// while the poll thread watched it must be free once the close has returned, so that a session
// closed and hosted again at once binds the same datagram port (which takes no reuse).
TEST(PlatSocketEventSelect, APolledSocketsPortIsFreeOnceItIsClosed)
{
    const PlatSocket probe = PlatSocketOpen(kPlatSocketDatagram);
    const PlatSocket sender = PlatSocketOpen(kPlatSocketDatagram);
    const PlatSockAddrIn any = Loopback();
    ASSERT_EQ(1, PlatSocketBind(probe, &any));
    PlatSockAddrIn probeAddress = {};
    ASSERT_EQ(1, PlatSocketGetName(probe, &probeAddress));
    AutoEvent event;
    AutoEvent probeEvent;
    uint16_t port = 0;
    for (int round = 0; round < 20; ++round) {
        const PlatSocket socket = PlatSocketOpen(kPlatSocketDatagram);
        ASSERT_NE(kPlatInvalidSocket, socket);
        // The first round binds port 0 and keeps the port it gets. The other 19 rounds bind that
        // same port, which works only if the previous close has really released it.
        const PlatSockAddrIn address = Loopback(port);
        ASSERT_EQ(1, PlatSocketBind(socket, &address))
            << "round " << round << ": the closed socket still holds its port, error "
            << PlatSocketLastError();
        if (port == 0) {
            PlatSockAddrIn bound = {};
            ASSERT_EQ(1, PlatSocketGetName(socket, &bound));
            port = bound.mPort;
        }
        ASSERT_EQ(1, PlatSocketSelectEvent(socket, event.mEvent, 1));
        // The probe's arrival is seen by a poll call made after the registration; the next call
        // watches the socket, and the poll thread is asleep in it before the close.
        ASSERT_EQ(1, PlatSocketSelectEvent(probe, probeEvent.mEvent, 1));
        ASSERT_EQ(1, PlatSocketSendTo(sender, "p", 1, &probeAddress));
        ASSERT_EQ(0, PlatEventWait(probeEvent.mEvent, kLongWaitMs));
        char buffer[4];
        // Empties the probe so that the datagram of the next round counts as a new arrival and no
        // old one sets the event early.
        ASSERT_EQ(1, PlatSocketRecvFrom(probe, buffer, sizeof(buffer), nullptr));
        bool asleep = false;
        // The signal shows that the poll thread woke, not that it has gone back to sleep, so its
        // state is read again and again. The upper bound turns an endless wait into the failure
        // reported below.
        for (long tries = 0; tries < 1000000 && !asleep; ++tries) {
            asleep = AThreadSleepsInPoll();
            if (!asleep)
                std::this_thread::yield();
        }
        ASSERT_TRUE(asleep) << "the poll thread never slept in its poll call";
        // Closes the socket while the poll thread sleeps on it, the very moment at which the port
        // could stay taken.
        ASSERT_EQ(1, PlatSocketClose(socket));
    }
    PlatSocketClose(probe);
    PlatSocketClose(sender);
}

TEST(PlatSocketEventSelect, ADescriptorClosedElsewhereIsDisarmedNotPolledForever)
{
    AutoEvent event;
    AutoEvent otherEvent;
    const PlatSocket socket = PlatSocketOpen(kPlatSocketDatagram);
    const PlatSocket other =
        PlatSocketOpen(kPlatSocketDatagram); // opened first: takes no freed number
    ASSERT_EQ(1, PlatSocketSelectEvent(socket, event.mEvent, 1));
    const int descriptor = static_cast<int>(socket);
    // Goes past PlatSocketClose, so the library is not told and its registration stays behind.
    ASSERT_EQ(0, ::close(descriptor));
    // The next registration wakes the poll thread, which then meets the closed descriptor.
    ASSERT_EQ(1, PlatSocketSelectEvent(other, otherEvent.mEvent, 1));
    // The event is set even though no data came, so a waiting thread wakes up instead of sleeping
    // on a dead socket.
    ASSERT_EQ(0, PlatEventWait(event.mEvent, kLongWaitMs));
    // poll() returns at once for a closed descriptor. If this one stayed armed, the poll thread
    // would spin without ever sleeping.
    EXPECT_FALSE(PlatSocketPoll::IsArmed(descriptor));
    EXPECT_EQ(1, PlatSocketSelectEvent(socket, nullptr, 0));
    // The other socket received nothing, so handling the dead descriptor must not set its event.
    EXPECT_EQ(-1, PlatEventWait(otherEvent.mEvent, 0));
    PlatSocketClose(other);
}

TEST(PlatSocketEventSelect, AcceptRearmsTheListener)
{
    Listener listener;
    AutoEvent event;
    ASSERT_EQ(1, PlatSocketSelectEvent(listener.mSocket, event.mEvent, 8));
    // The second round is the real check: if the accept did not arm the listener again, the wait
    // would run into its timeout.
    for (int round = 0; round < 2; ++round) {
        const PlatSocket client = PlatSocketOpen(kPlatSocketStream);
        ASSERT_EQ(1, PlatSocketConnect(client, &listener.mAddress));
        ASSERT_EQ(0, PlatEventWait(event.mEvent, kLongWaitMs)) << round;
        const PlatSocket server = PlatSocketAccept(listener.mSocket, nullptr);
        ASSERT_NE(kPlatInvalidSocket, server);
        EXPECT_TRUE(IsNonBlocking(server)); // registration made the listener non-blocking
        PlatSocketClose(server);
        PlatSocketClose(client);
    }
}

TEST(PlatSocketEventSelect, DatagramArrivalsSetTheEvent)
{
    const PlatSocket receiver = PlatSocketOpen(kPlatSocketDatagram);
    const PlatSocket sender = PlatSocketOpen(kPlatSocketDatagram);
    const PlatSockAddrIn any = Loopback();
    ASSERT_EQ(1, PlatSocketBind(receiver, &any));
    PlatSockAddrIn target = {};
    ASSERT_EQ(1, PlatSocketGetName(receiver, &target));
    AutoEvent event;
    ASSERT_EQ(1, PlatSocketSelectEvent(receiver, event.mEvent, 1));
    for (int round = 0; round < 3; ++round) {
        ASSERT_EQ(1, PlatSocketSendTo(sender, "d", 1, &target));
        ASSERT_EQ(0, PlatEventWait(event.mEvent, kLongWaitMs)) << round;
        char buffer[4];
        // Takes the datagram and arms the socket again, so each of the three arrivals gives its
        // own signal.
        ASSERT_EQ(1, PlatSocketRecvFrom(receiver, buffer, sizeof(buffer), nullptr));
    }
    PlatSocketClose(receiver);
    PlatSocketClose(sender);
}

TEST(PlatSocketAddresses, ParseFollowsTheClassicRules)
{
    const struct
    {
        const char* mText;
        uint32_t mHostOrder;
    } cases[] = {
        {"10.0.0.7", 0x0A000007},  {"127.1", 0x7F000001},    {"0x7f.0.0.1", 0x7F000001},
        {"1.2.3", 0x01020003},     {"16909060", 0x01020304}, {"010.0.0.1", 0x08000001},
        {"1.2.3.256", 0xFFFFFFFF}, {"abc", 0xFFFFFFFF},      {"", 0xFFFFFFFF},
        {"1.2.3.4.5", 0xFFFFFFFF},
    };
    for (const auto& testCase : cases) {
        EXPECT_EQ(htonl(testCase.mHostOrder), PlatSocketParseIPv4(testCase.mText))
            << testCase.mText;
    }
    EXPECT_EQ(0xFFFFFFFFu, PlatSocketParseIPv4(nullptr));
}

TEST(PlatSocketAddresses, FormatWritesTheBytesInMemoryOrder)
{
    const uint8_t bytes[4] = {10, 0, 0, 7};
    uint32_t address = 0;
    // Copying bytes keeps the test independent of byte order: on a little-endian machine the
    // number is 0x0700000A, yet the text must still read 10.0.0.7.
    std::memcpy(&address, bytes, sizeof(address));
    char text[16];
    PlatSocketFormatIPv4(address, text);
    EXPECT_STREQ("10.0.0.7", text);
    PlatSocketFormatIPv4(0xFFFFFFFF, text);
    EXPECT_STREQ("255.255.255.255", text);
}

TEST(PlatSocketAddresses, NameLookups)
{
    uint32_t addresses[8] = {};
    const int32_t count = PlatSocketResolveIPv4("localhost", addresses, 8);
    ASSERT_GE(count, 1);
    bool loopback = false;
    for (int32_t index = 0; index < count; ++index) {
        loopback = loopback || addresses[index] == htonl(INADDR_LOOPBACK);
        // Compares each address with those before it. System lookups can list one address several
        // times, for example once per socket type, and the result must not repeat it.
        for (int32_t other = 0; other < index; ++other) {
            EXPECT_NE(addresses[other], addresses[index]);
        }
    }
    EXPECT_TRUE(loopback);
    EXPECT_EQ(1, PlatSocketResolveIPv4("127.0.0.1", addresses, 1));
    EXPECT_EQ(0, PlatSocketResolveIPv4("", addresses, 8));
    EXPECT_EQ(kPlatWSAHOST_NOT_FOUND, PlatSocketLastError());

    char name[256] = {};
    EXPECT_EQ(1, PlatSocketGetHostName(name, sizeof(name)));
    EXPECT_NE(0u, std::strlen(name));
    char tiny[1];
    // One byte has room for the terminator only, so the call must fail instead of returning a cut
    // name.
    EXPECT_EQ(0, PlatSocketGetHostName(tiny, sizeof(tiny)));
}

TEST(PlatSocketAddresses, AdaptersLeaveOutTheLoopback)
{
    PlatNetAdapter adapters[16];
    const int32_t count = PlatSocketGetAdapters(adapters, 16);
    // No adapters is a valid answer, as a machine may have nothing but its loopback.
    ASSERT_GE(count, 0);
    for (int32_t index = 0; index < count; ++index) {
        EXPECT_NE(htonl(INADDR_LOOPBACK), adapters[index].mAddress);
        // A length below the array size shows that the name ends inside its field.
        EXPECT_LT(std::strlen(adapters[index].mName), sizeof(adapters[index].mName));
    }
    EXPECT_EQ(0, PlatSocketGetAdapters(adapters, 0));
}
