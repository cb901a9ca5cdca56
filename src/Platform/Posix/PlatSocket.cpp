// Windows-shaped IPv4 sockets over BSD sockets.

#include "PlatSocket.h"

#include "PlatSocketPoll.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <unistd.h>

namespace {

// Wraps BSD socket calls so that callers get Windows-style results: 1 or 0 from setup calls, a
// byte count or -1 from transfers, and a Windows error number on failure. Failing calls translate
// errno through one table and store the number in this per-thread variable, which
// PlatSocketLastError reads back; success leaves the old number in place. Accepting and receiving
// also re-arm the socket in PlatSocketPoll, so its event can be set again, and closing removes it
// there first. Ports and addresses stay in network byte order throughout.
thread_local uint32_t sLastSocketError = 0;

#ifdef MSG_NOSIGNAL
// Without this flag, sending to a peer that has closed raises SIGPIPE, which ends the process by
// default. With it the send fails with EPIPE, reported as 10054.
constexpr int kSendFlags = MSG_NOSIGNAL;
#else
// Systems without the send flag depend on the socket option set in PrepareDescriptor.
constexpr int kSendFlags = 0;
#endif

constexpr int32_t kWindowsMaximumBacklog = 0x7FFFFFFF;
// Stands in for the Windows maximum in PlatSocketListen.
constexpr int kMaximumBacklog = 128;

struct ErrorPair
{
    int mSystem;
    uint32_t mWindows;
};

// Searched from the top, first match wins. EAGAIN and EWOULDBLOCK may be the same number on a
// system, which does no harm because both give 10035. Several errors share one Windows number, so
// the mapping can't be reversed.
const ErrorPair kErrorTable[] = {
    {EPERM, 10013},        {EINTR, 10004},           {EBADF, 10009},
    {ENOMEM, 10055},       {EACCES, 10013},          {EFAULT, 10014},
    {EINVAL, 10022},       {ENFILE, 10024},          {EMFILE, 10024},
    {EPIPE, 10054},        {EAGAIN, 10035},          {EWOULDBLOCK, 10035},
    {EINPROGRESS, 10035},  {EALREADY, 10037},        {ENOTSOCK, 10038},
    {EDESTADDRREQ, 10039}, {EMSGSIZE, 10040},        {EPROTOTYPE, 10041},
    {ENOPROTOOPT, 10042},  {EPROTONOSUPPORT, 10043}, {ESOCKTNOSUPPORT, 10044},
    {EOPNOTSUPP, 10045},   {EPFNOSUPPORT, 10046},    {EAFNOSUPPORT, 10047},
    {EADDRINUSE, 10048},   {EADDRNOTAVAIL, 10049},   {ENETDOWN, 10050},
    {ENETUNREACH, 10051},  {ENETRESET, 10052},       {ECONNABORTED, 10053},
    {ECONNRESET, 10054},   {ENOBUFS, 10055},         {EISCONN, 10056},
    {ENOTCONN, 10057},     {ESHUTDOWN, 10058},       {ETOOMANYREFS, 10059},
    {ETIMEDOUT, 10060},    {ECONNREFUSED, 10061},    {ELOOP, 10062},
    {ENAMETOOLONG, 10063}, {EHOSTDOWN, 10064},       {EHOSTUNREACH, 10065},
    {ENOTEMPTY, 10066},    {EUSERS, 10068},          {EDQUOT, 10069},
    {ESTALE, 10070},       {EREMOTE, 10071},
};

// Narrows the handle to a descriptor. kPlatInvalidSocket, all bits set, becomes -1, which calls
// such as bind or send refuse with EBADF, reported as 10009.
int Fd(PlatSocket socket)
{
    return static_cast<int>(socket);
}

// For functions that report failure as 0. Call it straight after the failing system call, before
// anything else can change errno.
int32_t FailErrno()
{
    PlatSocketError::SetFromErrno(errno);
    return 0;
}

// Copies port and address without swapping bytes, since both records hold network order. The
// caller's mFamily is ignored and AF_INET is used.
sockaddr_in ToSystem(const PlatSockAddrIn& address)
{
    sockaddr_in system = {};
    system.sin_family = AF_INET;
    system.sin_port = address.mPort;
    system.sin_addr.s_addr = address.mAddress;
    return system;
}

void FromSystem(const sockaddr_in& system, PlatSockAddrIn* address)
{
    // Accept, get-name and receive-from pass their caller's pointer straight through, so null
    // means the address isn't wanted.
    if (address == nullptr) {
        return;
    }
    std::memset(address, 0, sizeof(*address));
    address->mFamily = kPlatAddressFamilyIPv4;
    address->mPort = system.sin_port;
    address->mAddress = system.sin_addr.s_addr;
}

// Close on exec, and on systems that have it, no broken-pipe signal from this socket.
void PrepareDescriptor(int descriptor)
{
    ::fcntl(descriptor, F_SETFD, FD_CLOEXEC);
#ifdef SO_NOSIGPIPE
    const int on = 1;
    ::setsockopt(descriptor, SOL_SOCKET, SO_NOSIGPIPE, &on, sizeof(on));
#endif
}

// Serves the options whose value is a plain int; linger needs a struct and makes its own call.
int32_t SetOption(PlatSocket socket, int level, int name, int value)
{
    if (::setsockopt(Fd(socket), level, name, &value, sizeof(value)) != 0) {
        return FailErrno();
    }
    return 1;
}

// Shared by receive and peek. A signal restarts the call, and a negative size is treated as 0 so
// that it can't turn into a huge size_t.
int32_t Receive(PlatSocket socket, void* buffer, int32_t size, int flags)
{
    ssize_t received = 0;
    do {
        received = ::recv(Fd(socket), buffer, size > 0 ? static_cast<size_t>(size) : 0, flags);
    } while (received < 0 && errno == EINTR);
    // Saved first because Rearm takes a lock and may write to the wake pipe, either of which can
    // change errno. Re-arming happens on failure too: a reader that drains the socket until 10035
    // leaves it armed for the next data.
    const int error = errno;
    PlatSocketPoll::Rearm(Fd(socket));
    if (received < 0) {
        PlatSocketError::SetFromErrno(error);
        return -1;
    }
    return static_cast<int32_t>(received);
}

// Returns the raw result and leaves errno for the caller, so SendBroadcast can go on to the next
// interface before deciding whether the whole send failed.
ssize_t SendOneTo(int descriptor, const void* bytes, int32_t length, const sockaddr_in& target)
{
    ssize_t sent = 0;
    do {
        sent = ::sendto(descriptor, bytes, length > 0 ? static_cast<size_t>(length) : 0, kSendFlags,
                        reinterpret_cast<const sockaddr*>(&target), sizeof(target));
    } while (sent < 0 && errno == EINTR);
    return sent;
}

// A datagram to the limited broadcast address goes to every broadcast-capable, non-loopback
// IPv4 interface that is up.
int32_t SendBroadcast(int descriptor, const void* bytes, int32_t length, uint16_t port)
{
    ifaddrs* interfaces = nullptr;
    if (::getifaddrs(&interfaces) != 0) {
        sockaddr_in target = {};
        target.sin_family = AF_INET;
        target.sin_port = port;
        target.sin_addr.s_addr = kPlatAddressBroadcast;
        const ssize_t sent = SendOneTo(descriptor, bytes, length, target);
        if (sent < 0) {
            PlatSocketError::SetFromErrno(errno);
            return -1;
        }
        return static_cast<int32_t>(sent);
    }
    // Stays -1 until one interface accepts the datagram, so one success is enough and failures on
    // others go unreported. If no interface qualifies, the initial EHOSTUNREACH is reported as
    // 10065.
    int32_t result = -1;
    int lastError = EHOSTUNREACH;
    for (const ifaddrs* entry = interfaces; entry != nullptr; entry = entry->ifa_next) {
        const unsigned flags = entry->ifa_flags;
        if (entry->ifa_addr == nullptr || entry->ifa_addr->sa_family != AF_INET ||
            (flags & IFF_UP) == 0 || (flags & IFF_BROADCAST) == 0 || (flags & IFF_LOOPBACK) != 0 ||
            entry->ifa_broadaddr == nullptr) {
            continue;
        }
        sockaddr_in target = *reinterpret_cast<const sockaddr_in*>(entry->ifa_broadaddr);
        target.sin_family = AF_INET;
        target.sin_port = port;
        const ssize_t sent = SendOneTo(descriptor, bytes, length, target);
        if (sent >= 0) {
            result = static_cast<int32_t>(sent);
        } else {
            lastError = errno;
        }
    }
    ::freeifaddrs(interfaces);
    if (result < 0) {
        PlatSocketError::SetFromErrno(lastError);
    }
    return result;
}

} // namespace

namespace PlatSocketError {

void Set(uint32_t number)
{
    sLastSocketError = number;
}

// PlatSocketPoll also reports its failures through here, on the thread that called it.
void SetFromErrno(int systemError)
{
    sLastSocketError = PlatSocketErrorFromErrno(systemError);
}

} // namespace PlatSocketError

// Zero isn't in the table and would come out as 10100, so callers must rule out "no error" first.
uint32_t PlatSocketErrorFromErrno(int systemError)
{
    for (const ErrorPair& pair : kErrorTable) {
        if (pair.mSystem == systemError) {
            return pair.mWindows;
        }
    }
    return kPlatWSAEOTHER;
}

// BSD sockets need no process-wide start, so this and the cleanup hold no state and can be called
// in any number or order.
int32_t PlatSocketStartup()
{
    return 1;
}

int32_t PlatSocketCleanup()
{
    return 1;
}

// Meaningful only right after a failed call on the same thread, as successful calls don't reset
// it.
uint32_t PlatSocketLastError()
{
    return sLastSocketError;
}

PlatSocket PlatSocketOpen(int32_t kind)
{
    // Any kind other than kPlatSocketStream gives a datagram socket.
    const int type = kind == kPlatSocketStream ? SOCK_STREAM : SOCK_DGRAM;
#ifdef SOCK_CLOEXEC
    // Setting close-on-exec at creation leaves no gap in which another thread could fork and exec
    // with the descriptor open. PrepareDescriptor covers systems without the flag.
    const int descriptor = ::socket(AF_INET, type | SOCK_CLOEXEC, 0);
#else
    const int descriptor = ::socket(AF_INET, type, 0);
#endif
    if (descriptor < 0) {
        PlatSocketError::SetFromErrno(errno);
        return kPlatInvalidSocket;
    }
    PrepareDescriptor(descriptor);
    return static_cast<PlatSocket>(descriptor);
}

int32_t PlatSocketClose(PlatSocket socket)
{
    // Must come before close. The system can hand the same descriptor number to the next socket
    // opened, which would then inherit this one's registration and event.
    PlatSocketPoll::Forget(Fd(socket));
    if (::close(Fd(socket)) != 0) {
        return FailErrno();
    }
    return 1;
}

int32_t PlatSocketBind(PlatSocket socket, const PlatSockAddrIn* address)
{
    if (address == nullptr) {
        PlatSocketError::Set(kPlatWSAEFAULT);
        return 0;
    }
    const sockaddr_in system = ToSystem(*address);
    if (::bind(Fd(socket), reinterpret_cast<const sockaddr*>(&system), sizeof(system)) != 0) {
        return FailErrno();
    }
    return 1;
}

int32_t PlatSocketListen(PlatSocket socket, int32_t backlog)
{
    // Only the exact value 0x7FFFFFFF is replaced, by 128; a backlog of 5 is passed on as 5.
    const int systemBacklog = backlog == kWindowsMaximumBacklog ? kMaximumBacklog : backlog;
    if (::listen(Fd(socket), systemBacklog) != 0) {
        return FailErrno();
    }
    return 1;
}

PlatSocket PlatSocketAccept(PlatSocket socket, PlatSockAddrIn* address)
{
    sockaddr_in peer = {};
    socklen_t length = sizeof(peer);
#ifdef __linux__
    const int descriptor =
        ::accept4(Fd(socket), reinterpret_cast<sockaddr*>(&peer), &length, SOCK_CLOEXEC);
#else
    const int descriptor = ::accept(Fd(socket), reinterpret_cast<sockaddr*>(&peer), &length);
#endif
    // Kept before Rearm can change errno. A listener reads as readable when a connection is
    // pending, so accept counts as its receive call and re-arms it even on failure.
    const int error = errno;
    PlatSocketPoll::Rearm(Fd(socket));
    if (descriptor < 0) {
        PlatSocketError::SetFromErrno(error);
        return kPlatInvalidSocket;
    }
    PrepareDescriptor(descriptor);
    // Windows sockets inherit the listener's non-blocking mode; BSD sockets do not everywhere.
    const int listenerFlags = ::fcntl(Fd(socket), F_GETFL);
    if (listenerFlags >= 0 && (listenerFlags & O_NONBLOCK) != 0) {
        // If the flags can't be read they count as 0, and non-blocking mode is still requested.
        const int flags = ::fcntl(descriptor, F_GETFL);
        ::fcntl(descriptor, F_SETFL, (flags >= 0 ? flags : 0) | O_NONBLOCK);
    }
    FromSystem(peer, address);
    return static_cast<PlatSocket>(descriptor);
}

// On a non-blocking socket a connection under way returns 0 with error 10035. The caller can then
// wait for the socket with PlatSocketWait and read the outcome with PlatSocketGetError.
int32_t PlatSocketConnect(PlatSocket socket, const PlatSockAddrIn* address)
{
    if (address == nullptr) {
        PlatSocketError::Set(kPlatWSAEFAULT);
        return 0;
    }
    const sockaddr_in system = ToSystem(*address);
    int result = 0;
    do {
        result = ::connect(Fd(socket), reinterpret_cast<const sockaddr*>(&system), sizeof(system));
    } while (result != 0 && errno == EINTR);
    if (result != 0) {
        return FailErrno();
    }
    return 1;
}

// After a bind to port 0 this tells which port the system chose.
int32_t PlatSocketGetName(PlatSocket socket, PlatSockAddrIn* address)
{
    sockaddr_in system = {};
    socklen_t length = sizeof(system);
    if (::getsockname(Fd(socket), reinterpret_cast<sockaddr*>(&system), &length) != 0) {
        return FailErrno();
    }
    FromSystem(system, address);
    return 1;
}

int32_t PlatSocketSetNonBlocking(PlatSocket socket, int32_t on)
{
    const int flags = ::fcntl(Fd(socket), F_GETFL);
    if (flags < 0) {
        return FailErrno();
    }
    // Changes only the non-blocking bit and keeps the other status flags as read.
    const int wanted = on != 0 ? (flags | O_NONBLOCK) : (flags & ~O_NONBLOCK);
    if (::fcntl(Fd(socket), F_SETFL, wanted) != 0) {
        return FailErrno();
    }
    return 1;
}

int32_t PlatSocketSetBroadcast(PlatSocket socket, int32_t on)
{
    return SetOption(socket, SOL_SOCKET, SO_BROADCAST, on != 0 ? 1 : 0);
}

// Turned on with 0 seconds, closing a TCP connection drops unsent data and resets it instead of
// ending it normally.
int32_t PlatSocketSetLinger(PlatSocket socket, int32_t on, int32_t seconds)
{
    linger value = {};
    value.l_onoff = on != 0 ? 1 : 0;
    value.l_linger = seconds;
    if (::setsockopt(Fd(socket), SOL_SOCKET, SO_LINGER, &value, sizeof(value)) != 0) {
        return FailErrno();
    }
    return 1;
}

int32_t PlatSocketSetReuseAddress(PlatSocket socket, int32_t on)
{
    return SetOption(socket, SOL_SOCKET, SO_REUSEADDR, on != 0 ? 1 : 0);
}

int32_t PlatSocketSetNoDelay(PlatSocket socket, int32_t on)
{
    return SetOption(socket, IPPROTO_TCP, TCP_NODELAY, on != 0 ? 1 : 0);
}

int32_t PlatSocketGetTTL(PlatSocket socket, int32_t* ttl)
{
    int value = 0;
    socklen_t length = sizeof(value);
    // Checked before the system call; on failure the caller's variable is left untouched.
    if (ttl == nullptr) {
        PlatSocketError::Set(kPlatWSAEFAULT);
        return 0;
    }
    if (::getsockopt(Fd(socket), IPPROTO_IP, IP_TTL, &value, &length) != 0) {
        return FailErrno();
    }
    *ttl = value;
    return 1;
}

int32_t PlatSocketSetTTL(PlatSocket socket, int32_t ttl)
{
    return SetOption(socket, IPPROTO_IP, IP_TTL, ttl);
}

// Sets no option and reports success for any handle.
int32_t PlatSocketIgnoreDatagramErrors(PlatSocket)
{
    return 1;
}

int32_t PlatSocketShutdown(PlatSocket socket, int32_t how)
{
    // Any value other than receive or send shuts down both directions.
    const int systemHow =
        how == kPlatShutdownReceive ? SHUT_RD : (how == kPlatShutdownSend ? SHUT_WR : SHUT_RDWR);
    if (::shutdown(Fd(socket), systemHow) == 0) {
        return 1;
    }
    // When shutting down both directions reports ENOTCONN, the sending side is tried alone, and
    // its success counts as success. If that fails too, the errno reported is from this second
    // attempt.
    if (systemHow == SHUT_RDWR && errno == ENOTCONN && ::shutdown(Fd(socket), SHUT_WR) == 0) {
        return 1;
    }
    return FailErrno();
}

int32_t PlatSocketWait(PlatSocket socket, uint32_t flags, uint32_t timeoutMs)
{
    using Clock = std::chrono::steady_clock;
    const bool forever = timeoutMs == kPlatSocketWaitForever;
    // Fixed once, on a clock that ignores changes to the system time, so signals don't lengthen
    // the wait: 1000 ms interrupted after 300 goes on with 700. When waiting forever the deadline
    // is never read.
    const Clock::time_point deadline =
        Clock::now() + std::chrono::milliseconds(forever ? 0 : timeoutMs);
    pollfd watched = {};
    watched.fd = Fd(socket);
    watched.events = static_cast<short>(((flags & kPlatSocketWaitRead) != 0 ? POLLIN : 0) |
                                        ((flags & kPlatSocketWaitWrite) != 0 ? POLLOUT : 0));
    int result = 0;
    for (;;) {
        int wait = -1;
        if (!forever) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now())
                    .count();
            // A negative value would make poll wait without end, so a deadline already passed
            // becomes 0. Larger waits are cut to what an int holds.
            wait = left < 0 ? 0 : (left > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int>(left));
        }
        watched.revents = 0;
        result = ::poll(&watched, 1, wait);
        if (result >= 0 || errno != EINTR) {
            break;
        }
    }
    if (result < 0) {
        PlatSocketError::SetFromErrno(errno);
        return -1;
    }
    if (result == 0) {
        return 0;
    }
    // For a closed descriptor poll itself succeeds and only sets this bit, so it needs its own
    // check.
    if ((watched.revents & POLLNVAL) != 0) {
        PlatSocketError::Set(kPlatWSAENOTSOCK);
        return -1;
    }
    // An error or hang-up is reported through the flags the caller asked for. With 7 the result is
    // 5, readable and exceptional but not writable, so a failed connect isn't taken for a finished
    // one. With 3 it is 3, and the next read or write shows the error.
    if ((watched.revents & (POLLERR | POLLHUP)) != 0) {
        return static_cast<int32_t>(flags & ((flags & kPlatSocketWaitExcept) != 0 ? 5u : 3u));
    }
    uint32_t ready = 0;
    if ((watched.revents & POLLIN) != 0) {
        ready |= kPlatSocketWaitRead;
    }
    if ((watched.revents & POLLOUT) != 0) {
        ready |= kPlatSocketWaitWrite;
    }
    return static_cast<int32_t>(ready & flags);
}

// Returns the number directly and doesn't store it for PlatSocketLastError. Reading SO_ERROR also
// clears it, so a second call normally gives 0.
uint32_t PlatSocketGetError(PlatSocket socket)
{
    int error = 0;
    socklen_t length = sizeof(error);
    if (::getsockopt(Fd(socket), SOL_SOCKET, SO_ERROR, &error, &length) != 0) {
        return PlatSocketErrorFromErrno(errno);
    }
    return error == 0 ? 0 : PlatSocketErrorFromErrno(error);
}

// May send less than asked on a stream socket; the caller must send the rest. Sending doesn't
// re-arm the event, which concerns reading only.
int32_t PlatSocketSend(PlatSocket socket, const void* bytes, int32_t length)
{
    ssize_t sent = 0;
    do {
        sent = ::send(Fd(socket), bytes, length > 0 ? static_cast<size_t>(length) : 0, kSendFlags);
    } while (sent < 0 && errno == EINTR);
    if (sent < 0) {
        PlatSocketError::SetFromErrno(errno);
        return -1;
    }
    return static_cast<int32_t>(sent);
}

// On a stream, 0 for a non-zero size means the peer has finished sending.
int32_t PlatSocketRecv(PlatSocket socket, void* buffer, int32_t size)
{
    return Receive(socket, buffer, size, 0);
}

// Leaves the data queued but still re-arms, so a registered event is set again for the same data.
int32_t PlatSocketPeek(PlatSocket socket, void* buffer, int32_t size)
{
    return Receive(socket, buffer, size, MSG_PEEK);
}

int32_t PlatSocketSendTo(PlatSocket socket, const void* bytes, int32_t length,
                         const PlatSockAddrIn* address)
{
    if (address == nullptr) {
        PlatSocketError::Set(kPlatWSAEFAULT);
        return -1;
    }
    // The limited broadcast address is all ones, so the comparison holds in either byte order.
    if (address->mAddress == kPlatAddressBroadcast) {
        return SendBroadcast(Fd(socket), bytes, length, address->mPort);
    }
    const ssize_t sent = SendOneTo(Fd(socket), bytes, length, ToSystem(*address));
    if (sent < 0) {
        PlatSocketError::SetFromErrno(errno);
        return -1;
    }
    return static_cast<int32_t>(sent);
}

// Reads one datagram and detects whether it was cut, by a different route on each system, then
// shares the rest of the path.
int32_t PlatSocketRecvFrom(PlatSocket socket, void* buffer, int32_t size, PlatSockAddrIn* address)
{
    sockaddr_in peer = {};
    ssize_t received = 0;
    bool cut = false;
#ifdef __APPLE__
    // macOS has no MSG_TRUNC for recvfrom: recvmsg reports a cut datagram in its flags.
    iovec area = {buffer, size > 0 ? static_cast<size_t>(size) : 0};
    msghdr message = {};
    message.msg_name = &peer;
    message.msg_namelen = sizeof(peer);
    message.msg_iov = &area;
    message.msg_iovlen = 1;
    do {
        received = ::recvmsg(Fd(socket), &message, 0);
    } while (received < 0 && errno == EINTR);
    cut = received >= 0 && (message.msg_flags & MSG_TRUNC) != 0;
#else
    // With MSG_TRUNC Linux returns the datagram's whole length, so a cut one shows.
    socklen_t length = sizeof(peer);
    do {
        received = ::recvfrom(Fd(socket), buffer, size > 0 ? static_cast<size_t>(size) : 0,
                              MSG_TRUNC, reinterpret_cast<sockaddr*>(&peer), &length);
    } while (received < 0 && errno == EINTR);
    // With a 512-byte buffer and an 800-byte datagram, received is 800 and the datagram counts as
    // cut.
    cut = received > static_cast<ssize_t>(size > 0 ? size : 0);
#endif
    // Kept for the failure path, since Rearm may change errno.
    const int error = errno;
    PlatSocketPoll::Rearm(Fd(socket));
    if (received < 0) {
        PlatSocketError::SetFromErrno(error);
        return -1;
    }
    // Done before the check for a cut datagram, so the caller learns the sender in that case as
    // well.
    FromSystem(peer, address);
    if (cut) {
        // The datagram did not fit: its first size bytes are in the buffer, as Windows sockets
        // leave them, and the call fails with WSAEMSGSIZE.
        PlatSocketError::Set(kPlatWSAEMSGSIZE);
        return -1;
    }
    return static_cast<int32_t>(received);
}

int32_t PlatSocketSelectEvent(PlatSocket socket, PlatEvent* event, uint32_t mask)
{
    return PlatSocketPoll::Select(Fd(socket), event, mask) ? 1 : 0;
}

int32_t PlatSocketGetHostName(char* buffer, size_t size)
{
    if (buffer == nullptr || size == 0) {
        PlatSocketError::Set(kPlatWSAEFAULT);
        return 0;
    }
    // One byte is held back from gethostname, so the zeroed array ends in a null even if the name
    // fills it.
    char name[256] = {};
    if (::gethostname(name, sizeof(name) - 1) != 0) {
        return FailErrno();
    }
    const size_t length = std::strlen(name);
    // A name that doesn't fit is refused, not shortened: "host1" needs a size of 6. The buffer is
    // left unwritten.
    if (length + 1 > size) {
        PlatSocketError::Set(kPlatWSAEFAULT);
        return 0;
    }
    std::memcpy(buffer, name, length + 1);
    return 1;
}

int32_t PlatSocketResolveIPv4(const char* hostName, uint32_t* addresses, int32_t capacity)
{
    if (hostName == nullptr || addresses == nullptr || capacity <= 0) {
        PlatSocketError::Set(kPlatWSAHOST_NOT_FOUND);
        return 0;
    }
    addrinfo hints = {};
    hints.ai_family = AF_INET;
    // Without a socket type, getaddrinfo can list each address once per type.
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* results = nullptr;
    if (::getaddrinfo(hostName, nullptr, &hints, &results) != 0) {
        PlatSocketError::Set(kPlatWSAHOST_NOT_FOUND);
        return 0;
    }
    int32_t count = 0;
    for (const addrinfo* entry = results; entry != nullptr && count < capacity;
         entry = entry->ai_next) {
        if (entry->ai_family != AF_INET || entry->ai_addr == nullptr) {
            continue;
        }
        const uint32_t address =
            reinterpret_cast<const sockaddr_in*>(entry->ai_addr)->sin_addr.s_addr;
        // Compares with the addresses kept so far, so repeats use no capacity and the resolver's
        // order is preserved: A, B, A gives A, B and a count of 2.
        bool known = false;
        for (int32_t index = 0; index < count; ++index) {
            known = known || addresses[index] == address;
        }
        if (!known) {
            addresses[count++] = address;
        }
    }
    ::freeaddrinfo(results);
    if (count == 0) {
        PlatSocketError::Set(kPlatWSAHOST_NOT_FOUND);
    }
    return count;
}

int32_t PlatSocketReverseLookup(uint32_t address, char* buffer, size_t size)
{
    sockaddr_in system = {};
    system.sin_family = AF_INET;
    system.sin_addr.s_addr = address;
    char name[NI_MAXHOST] = {};
    // NI_NAMEREQD makes an address without a name fail; otherwise its numeric text would come back
    // as if it were a name.
    if (::getnameinfo(reinterpret_cast<const sockaddr*>(&system), sizeof(system), name,
                      sizeof(name), nullptr, 0, NI_NAMEREQD) != 0) {
        PlatSocketError::Set(kPlatWSAHOST_NOT_FOUND);
        return 0;
    }
    const size_t length = std::strlen(name);
    if (buffer == nullptr || length + 1 > size) {
        PlatSocketError::Set(kPlatWSAEFAULT);
        return 0;
    }
    std::memcpy(buffer, name, length + 1);
    return 1;
}

uint32_t PlatSocketParseIPv4(const char* text)
{
    in_addr address = {};
    if (text == nullptr || ::inet_aton(text, &address) == 0) {
        return kPlatAddressNone;
    }
    return address.s_addr;
}

void PlatSocketFormatIPv4(uint32_t address, char buffer[16])
{
    unsigned char bytes[4];
    // Network order puts the first octet first in memory, so reading bytes instead of shifting
    // works on any processor. The longest text, 15 characters and a null, exactly fills the 16
    // bytes.
    std::memcpy(bytes, &address, sizeof(bytes));
    std::snprintf(buffer, 16, "%u.%u.%u.%u", bytes[0], bytes[1], bytes[2], bytes[3]);
}

// Gives one entry per IPv4 address, so an interface with two addresses appears twice. A result of
// 0 can mean failure, no match, or no room given; only failure sets the last error.
int32_t PlatSocketGetAdapters(PlatNetAdapter* adapters, int32_t capacity)
{
    ifaddrs* interfaces = nullptr;
    if (::getifaddrs(&interfaces) != 0) {
        return FailErrno();
    }
    int32_t count = 0;
    for (const ifaddrs* entry = interfaces;
         entry != nullptr && adapters != nullptr && count < capacity; entry = entry->ifa_next) {
        const unsigned flags = entry->ifa_flags;
        if (entry->ifa_addr == nullptr || entry->ifa_addr->sa_family != AF_INET ||
            (flags & IFF_UP) == 0 || (flags & IFF_LOOPBACK) != 0) {
            continue;
        }
        PlatNetAdapter& adapter = adapters[count++];
        std::memset(&adapter, 0, sizeof(adapter));
        // The cleared record and the byte held back keep the name null-terminated; names over 131
        // characters are cut.
        std::strncpy(adapter.mName, entry->ifa_name != nullptr ? entry->ifa_name : "",
                     sizeof(adapter.mName) - 1);
        adapter.mAddress = reinterpret_cast<const sockaddr_in*>(entry->ifa_addr)->sin_addr.s_addr;
        adapter.mNetMask =
            entry->ifa_netmask != nullptr
                ? reinterpret_cast<const sockaddr_in*>(entry->ifa_netmask)->sin_addr.s_addr
                : 0;
    }
    ::freeifaddrs(interfaces);
    return count;
}
