/*
 * Gets a game's datagram socket through a router with the help of a server, reached over a
 * separate stream. HostBind either binds the game port after a reachability check or registers,
 * and Register hands the stream, the key and the socket to a host thread in a HostRecord. That
 * thread reads announcements, puts joiners in sAwaited and punches towards them until Arrived
 * moves their address to sArrived and sets the shared event. JoinPort is the joiner's one-shot
 * side and starts no thread. sHostsLock guards the records and sAwaitedLock the address lists; the
 * host thread never takes sHostsLock, so its end can be waited for with that lock held.
 * ServerClosing has to come before the game socket is closed.
 */
#include "NEHolePunch.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <vector>

#include "NEHolePunchSettings.h"
#include "NEThreadSetup.h"
#include "PlatFile.h"
#include "PlatPath.h"
#include "PlatText.h"
#include "PlatThread.h"
#include "TCPProtocolInternal.h"
#include "TMTime.h"
#include "TSEvent.h"

namespace {

// Exchange message types and key datagram kinds.
constexpr uint8_t kRegistration = 150;
constexpr uint8_t kJoinRequest = 151;
constexpr uint8_t kKeyMessage = 152;
constexpr uint8_t kEndMessage = 153;
constexpr uint8_t kHostKey = 1;
constexpr uint8_t kJoinerKey = 2;
constexpr uint8_t kPunch = 1;
// The three sizes count what NEHolePunchReadMessage hands back, without the two length bytes: a
// registration answer of 6 is 8 bytes on the wire.
constexpr size_t kRegistrationAnswerSize = 6;
constexpr size_t kJoinAnswerSize = 10;
constexpr size_t kAnnouncementSize = 6;
constexpr int64_t kPunchIntervalMs = 500;
// The longest pause between two passes of the host thread. It also bounds how late a punch, an
// announcement or a stop is noticed when the event does not wake the thread.
constexpr unsigned long kArrivalWaitMs = 100;
// Waits on the server are cut into slices of this length, so that a stop is seen promptly.
constexpr uint32_t kWaitSliceMs = 100;

using Key = std::array<uint8_t, 4>;
using Bytes = std::vector<uint8_t>;

std::atomic<bool> sIsOnlineHost{false};
// Follows the settings last read by ReadSettings; lines logged before the first read are dropped.
std::atomic<bool> sLog{false};
std::mutex sLogLock;

// The joiners announced and not heard from, those heard from, and the event that wakes the host
// threads; the count is also read without the lock as a fast test on every received datagram.
std::mutex sAwaitedLock;
// One entry stands for one joiner, so an address occurs twice when two joiners share it. Entries
// are therefore added and removed singly.
std::vector<uint32_t> sAwaited;
std::vector<uint32_t> sArrived;
// Stored only with sAwaitedLock held, right after a change of sAwaited, so that it matches the
// list's size whenever the lock is free.
std::atomic<unsigned long> sAwaitedCount{0};
std::once_flag sArrivalMade;
// Null until the first StartHostThread, and shared by all host threads. Arrived may use it
// unchecked because only a host thread fills sAwaited.
TSEvent* sArrival = nullptr;

// One joiner a host thread works on.
struct NEHolePunchJoiner
{
    uint32_t mJoinerAddress = 0; // network order
    uint16_t mJoinerPort = 0;    // host order
    int64_t mGiveUpTime = 0;     // ms
    int64_t mNextPunchTime = 0;  // ms
};

// What a host thread works with. The thread owns the exchange stream; the record is freed when
// the thread has been waited for.
struct HostRecord
{
    // Borrowed from the game, which closes it; the thread only sends on it.
    PlatSocket mGameSocket = kPlatInvalidSocket;
    PlatSocket mExchange = kPlatInvalidSocket;
    Key mKey = {};
    // How many announcements to take before the exchange is ended.
    uint32_t mExpected = 0;
    NEHolePunchSettings mSettings;
    // Set by ServerClosing and read by the thread, also in the middle of a message through
    // WaitReady.
    std::atomic<bool> mStop{false};
    PlatThread* mThread = nullptr;
};

// The host threads started and not yet waited for.
std::mutex sHostsLock;
std::vector<HostRecord*> sHosts;

void NEHolePunchLog(const char* inFormat, ...) __attribute__((format(printf, 1, 2)));
void NEHolePunchLog(const char* inFormat, ...)
{
    if (!sLog.load()) {
        return;
    }
    char text[512];
    va_list arguments;
    va_start(arguments, inFormat);
    // Longer text is cut to 511 characters and its terminator.
    std::vsnprintf(text, sizeof text, inFormat, arguments);
    va_end(arguments);
    char root[kPlatMaxPath + 1] = {};
    if (PlatPathGetDataRoot(root, sizeof root) == 0) {
        return;
    }
    // The file is opened, appended to and closed under the lock for each line, so that lines of
    // different threads do not mix.
    std::lock_guard<std::mutex> lock(sLogLock);
    FILE* const file = PlatFOpen((std::string(root) + kNEHolePunchLogFile).c_str(), "ab");
    if (file == nullptr) {
        return;
    }
    std::fputs(text, file);
    std::fputs("\r\n", file);
    std::fclose(file);
}

NEHolePunchSettings ReadSettings()
{
    const NEHolePunchSettings settings = NEHolePunchReadSettings();
    sLog.store(settings.mLog);
    return settings;
}

// Milliseconds of the engine's clock (which tests drive).
int64_t NowMs()
{
    // With 10,000,000 ticks a second perMs is 10,000, and 50,000,000 ticks give 5000 ms. A
    // frequency below 1000 makes perMs 0, and the divisor 1 then avoids a division by zero.
    const uint64_t perMs = TMGetCounterFrequency() / 1000;
    return static_cast<int64_t>(TMGetCounterTicks() / (perMs != 0 ? perMs : 1));
}

std::string FormatAddress(uint32_t inAddress)
{
    char text[16];
    PlatSocketFormatIPv4(inAddress, text);
    return text;
}

bool Stopped(const std::atomic<bool>* inStop)
{
    // Callers without a host record pass null, and their waits cannot be stopped.
    return inStop != nullptr && inStop->load();
}

// Waits up to the seconds for the socket to become ready; the ready flags, 0 when the time (or a
// stop) came first, -1 on failure.
int32_t WaitReady(PlatSocket inSocket, uint32_t inFlags, int32_t inSeconds,
                  const std::atomic<bool>* inStop)
{
    // Zero or negative seconds still make one pass with a slice of 0, which merely polls the
    // socket.
    int64_t left = inSeconds > 0 ? static_cast<int64_t>(inSeconds) * 1000 : 0;
    for (;;) {
        const uint32_t slice = static_cast<uint32_t>(std::min<int64_t>(left, kWaitSliceMs));
        const int32_t ready = PlatSocketWait(inSocket, inFlags, slice);
        left -= slice;
        // Readiness is looked at before the stop, so a socket that became ready in the last slice
        // is still reported. One second takes at most ten slices of 100 ms.
        if (ready != 0 || left <= 0 || Stopped(inStop)) {
            return ready;
        }
    }
}

bool UnknownSocket(uint32_t inError)
{
    // Both codes say that the descriptor is no open socket, unlike a send that failed for a
    // passing reason.
    return inError == kPlatWSAENOTSOCK || inError == kPlatWSAEBADF;
}

// A stream to the server's port, connected without blocking within the seconds and then put back
// into blocking mode; kPlatInvalidSocket on failure.
PlatSocket NEHolePunchConnect(uint32_t inAddress, uint16_t inPort, int32_t inSeconds,
                              const std::atomic<bool>* inStop = nullptr)
{
    PlatSocket stream = PlatSocketOpen(kPlatSocketStream);
    bool connected = false;
    if (stream != kPlatInvalidSocket && PlatSocketSetNonBlocking(stream, 1) != 0) {
        const PlatSockAddrIn server = TCPAddress(inAddress, inPort);
        if (PlatSocketConnect(stream, &server) != 0) {
            connected = true;
        } else if (PlatSocketLastError() == kPlatWSAEWOULDBLOCK) {
            // A socket also becomes writable when its connection attempt has failed, so only a
            // pending error of 0 proves the connection.
            connected = WaitReady(stream, kPlatSocketWaitWrite, inSeconds, inStop) > 0 &&
                        PlatSocketGetError(stream) == 0;
        }
        // NEHolePunchSendAll takes a send of 0 or less as a failure and does not wait for room, so
        // the stream has to block again.
        connected = connected && PlatSocketSetNonBlocking(stream, 0) != 0;
    }
    if (!connected) {
        // Also reached when the stream could not be opened. The return below counts on the
        // variable holding kPlatInvalidSocket after this call.
        TCPCloseSocket(stream);
        NEHolePunchLog("cannot connect to the server's port %u", static_cast<unsigned>(inPort));
    }
    return stream;
}

bool NEHolePunchSendAll(PlatSocket inStream, const Bytes& inBytes)
{
    size_t sent = 0;
    while (sent < inBytes.size()) {
        // A stream may take only part of the bytes: if 4 of 9 are taken, the next round sends 5
        // from offset 4. A result of 0 ends the loop too, or it could spin without progress.
        const int32_t once = PlatSocketSend(inStream, inBytes.data() + sent,
                                            static_cast<int32_t>(inBytes.size() - sent));
        if (once <= 0) {
            return false;
        }
        sent += static_cast<size_t>(once);
    }
    return true;
}

// Exactly the count of bytes, waiting up to the seconds before each receive.
bool ReceiveExactly(PlatSocket inStream, size_t inCount, int32_t inSeconds, Bytes& outBytes,
                    const std::atomic<bool>* inStop)
{
    // The buffer has its full size from the start, so after a failure it still holds inCount
    // bytes, the unreceived ones zero. Callers go by the result, not by the size.
    outBytes.assign(inCount, 0);
    size_t got = 0;
    while (got < inCount) {
        if (WaitReady(inStream, kPlatSocketWaitRead, inSeconds, inStop) <= 0) {
            return false;
        }
        const int32_t once =
            PlatSocketRecv(inStream, outBytes.data() + got, static_cast<int32_t>(inCount - got));
        // A receive of 0 means that the server closed the stream before the count was complete.
        if (once <= 0) {
            return false;
        }
        got += static_cast<size_t>(once);
    }
    return true;
}

// One message from the server: its length (u16, itself counted) and the bytes after it, which are
// handed back; a length below 3 is an empty message. False when no whole message came.
bool NEHolePunchReadMessage(PlatSocket inStream, int32_t inSeconds, Bytes& outMessage,
                            const std::atomic<bool>* inStop = nullptr)
{
    outMessage.clear();
    Bytes length;
    if (!ReceiveExactly(inStream, 2, inSeconds, length, inStop)) {
        return false;
    }
    // The low byte comes first: 8, 0 gives a total of 8, so 6 more bytes are read.
    const size_t total = static_cast<size_t>(length[0] | (length[1] << 8));
    // An empty message counts as a success here, so callers that need content test the size
    // themselves.
    if (total < 3) {
        return true;
    }
    return ReceiveExactly(inStream, total - 2, inSeconds, outMessage, inStop);
}

// A registration or join request: length, 3, 7, type, the unit count and the name's UTF-16 units.
Bytes NEHolePunchNameMessage(uint8_t inType, const std::u16string& inName)
{
    // Seven bytes are the length (2), the constants 3 and 7, the type (1) and the unit count (2).
    // A name of 2 units makes 11 bytes. NEHolePunchLobbyName refuses names for which this would
    // pass 0xFFFF, so the two length bytes suffice.
    const size_t length = 7 + 2 * inName.size();
    Bytes message = {
        static_cast<uint8_t>(length),        static_cast<uint8_t>(length >> 8),       3, 7, inType,
        static_cast<uint8_t>(inName.size()), static_cast<uint8_t>(inName.size() >> 8)};
    for (const char16_t unit : inName) {
        message.push_back(static_cast<uint8_t>(unit));
        message.push_back(static_cast<uint8_t>(unit >> 8));
    }
    return message;
}

// The key or end message: 9, 0, 3, 7, type and the key.
Bytes NEHolePunchKeyMessage(uint8_t inType, const Key& inKey)
{
    // The 9 and 0 are the whole message's length, low byte first, as in the name messages.
    return {9, 0, 3, 7, inType, inKey[0], inKey[1], inKey[2], inKey[3]};
}

// A key datagram (kind and key), unscrambled, from the game socket to a port of the server.
void NEHolePunchSendKey(PlatSocket inGameSocket, uint8_t inKind, const Key& inKey,
                        uint32_t inAddress, uint32_t inPort)
{
    // The port comes in 32 bits because Register adds an index to a base port. A sum past 65535 is
    // dropped here instead of wrapping round to an unrelated port.
    if (inPort > 0xFFFF) {
        return;
    }
    const uint8_t datagram[5] = {inKind, inKey[0], inKey[1], inKey[2], inKey[3]};
    const PlatSockAddrIn target = TCPAddress(inAddress, static_cast<uint16_t>(inPort));
    if (PlatSocketSendTo(inGameSocket, datagram, sizeof datagram, &target) < 0) {
        const uint32_t error = PlatSocketLastError();
        // A full send buffer is passed over in silence: the datagram is lost and is not sent again
        // here.
        if (error != kPlatWSAEWOULDBLOCK) {
            NEHolePunchLog("a key could not be sent (error %lu)",
                           static_cast<unsigned long>(error));
        }
    }
}

// The lobby name of the persistent file in the data root; false without a readable file.
bool NEHolePunchLobbyName(std::u16string& outName)
{
    std::string bytes;
    if (!NEHolePunchReadRootFile(kNEHolePunchLobbyFile, bytes)) {
        NEHolePunchLog("%s cannot be read: no lobby name to register with", kNEHolePunchLobbyFile);
        return false;
    }
    // The name travels in a message whose 16-bit length counts it twice over.
    return NEHolePunchParseLobbyName(reinterpret_cast<const unsigned char*>(bytes.data()),
                                     bytes.size(), outName) &&
           7 + 2 * outName.size() <= 0xFFFF;
}

uint32_t ResolveServer(const std::string& inName)
{
    // Room for one address, so a server name with several is used with the first one handed back.
    uint32_t addresses[1] = {};
    if (PlatSocketResolveIPv4(inName.c_str(), addresses, 1) > 0) {
        return addresses[0];
    }
    NEHolePunchLog("the server %s cannot be found", inName.c_str());
    return kPlatAddressNone;
}

bool BindAny(PlatSocket inSocket, uint16_t inPort)
{
    // Address 0 stands for all local interfaces, and port 0 lets the system choose a free port.
    const PlatSockAddrIn any = TCPAddress(0, inPort);
    return PlatSocketBind(inSocket, &any) != 0;
}

// The reachability check: the server is asked to send a datagram to the game port, and the port
// is reachable when it comes.
bool GamePortReachable(const NEHolePunchSettings& inSettings, uint32_t inServer)
{
    PlatSocket probe = PlatSocketOpen(kPlatSocketDatagram);
    // The probe is bound before the server is asked, so that the datagram finds a socket however
    // soon it comes. If binding fails the exchange still runs, but the port counts as not
    // reachable.
    const bool probing = probe != kPlatInvalidSocket && BindAny(probe, inSettings.mGamePort);
    PlatSocket stream =
        NEHolePunchConnect(inServer, inSettings.mCheckPort, inSettings.mCheckTimeout);
    bool reachable = false;
    if (stream != kPlatInvalidSocket) {
        const uint16_t port = inSettings.mGamePort;
        // The port ends the request with its low byte first: 5000 (0x1388) goes out as 0x88, 0x13.
        const Bytes request = {
            9, 0, 5, 3, 0, 3, 0, static_cast<uint8_t>(port), static_cast<uint8_t>(port >> 8)};
        Bytes answer;
        if (NEHolePunchSendAll(stream, request) &&
            ReceiveExactly(stream, 3, inSettings.mCheckTimeout, answer, nullptr) &&
            answer[2] == '1' && probing &&
            WaitReady(probe, kPlatSocketWaitRead, inSettings.mCheckTimeout, nullptr) > 0) {
            uint8_t datagram[64];
            reachable = PlatSocketRecvFrom(probe, datagram, sizeof datagram, nullptr) >= 0;
        }
    }
    TCPCloseSocket(stream);
    // HostBind binds the game socket to this same port next, so the probe has to give it up first.
    TCPCloseSocket(probe);
    if (reachable) {
        NEHolePunchLog("the game port %u is reachable as it is",
                       static_cast<unsigned>(inSettings.mGamePort));
    } else {
        NEHolePunchLog("the game port %u is not reachable",
                       static_cast<unsigned>(inSettings.mGamePort));
    }
    return reachable;
}

void RemoveOne(std::vector<uint32_t>& ioList, uint32_t inAddress)
{
    // Takes out one entry at most; a second joiner at the same address keeps its own. An absent
    // address changes nothing.
    const auto found = std::find(ioList.begin(), ioList.end(), inAddress);
    if (found != ioList.end()) {
        ioList.erase(found);
    }
}

// Takes an arrival of the address out of the list of those heard from.
bool TakeArrived(uint32_t inAddress)
{
    std::lock_guard<std::mutex> lock(sAwaitedLock);
    const auto found = std::find(sArrived.begin(), sArrived.end(), inAddress);
    if (found == sArrived.end()) {
        return false;
    }
    // One arrival is used up by one joiner, so two joiners at one address need two arrivals.
    sArrived.erase(found);
    return true;
}

void AddAwaited(uint32_t inAddress)
{
    std::lock_guard<std::mutex> lock(sAwaitedLock);
    sAwaited.push_back(inAddress);
    sAwaitedCount.store(sAwaited.size());
}

// The joiner is no longer waited for: it leaves both lists, so that a late arrival of it never
// counts for a later joiner of the same address.
void ForgetJoiner(uint32_t inAddress)
{
    std::lock_guard<std::mutex> lock(sAwaitedLock);
    RemoveOne(sAwaited, inAddress);
    RemoveOne(sArrived, inAddress);
    sAwaitedCount.store(sAwaited.size());
}

// One burst of punch datagrams towards a joiner with the shortened time-to-live; false when the
// game socket no longer exists.
bool PunchBurst(const HostRecord& inRecord, const NEHolePunchJoiner& inJoiner)
{
    const PlatSocket socket = inRecord.mGameSocket;
    int32_t ttl = 0;
    // The socket is the game's own, so its time-to-live is remembered and put back after the
    // burst. If it cannot be read it is not changed either, and the burst goes out with the usual
    // one.
    const bool ttlRead = PlatSocketGetTTL(socket, &ttl) != 0;
    if (ttlRead) {
        // The punch only has to leave through the host's router, which then lets answers from that
        // address in; it need not reach the joiner.
        PlatSocketSetTTL(socket, inRecord.mSettings.mTTL);
    }
    bool exists = true;
    for (int32_t j = 1; j <= inRecord.mSettings.mPortRange; ++j) {
        // Ports are tried upwards from the announced one: 6000 with a range of 3 gives 6000, 6001
        // and 6002. The sum is made in 32 bits so that passing 65535 is seen and ends the burst.
        const uint32_t port = static_cast<uint32_t>(inJoiner.mJoinerPort) + j - 1;
        if (port > 0xFFFF) {
            break;
        }
        const PlatSockAddrIn target =
            TCPAddress(inJoiner.mJoinerAddress, static_cast<uint16_t>(port));
        const uint8_t punch = kPunch;
        // Other send errors are passed over, since a later burst tries again; only a vanished
        // socket stops the thread.
        if (PlatSocketSendTo(socket, &punch, 1, &target) < 0 &&
            UnknownSocket(PlatSocketLastError())) {
            exists = false;
            break;
        }
    }
    if (ttlRead && exists) {
        PlatSocketSetTTL(socket, ttl);
    }
    return exists;
}

uint32_t NEHolePunchHostThread(void* inRecord)
{
    // Each pass takes at most one announcement, goes through the joiners and then sleeps until the
    // event or the time limit. The loop ends on a stop, on a vanished game socket, or once the
    // exchange is closed and no joiner is left.
    NEKeepThreadFloatingPointModes();
    HostRecord& record = *static_cast<HostRecord*>(inRecord);
    const int32_t seconds = record.mSettings.mDataTimeout;
    const int64_t lifetime = static_cast<int64_t>(seconds) * 1000;
    std::vector<NEHolePunchJoiner> joiners;
    uint32_t announced = 0;
    // The time allowed for the next announcement; each one that comes starts it afresh.
    int64_t deadline = NowMs() + lifetime;
    bool socketGone = false;
    // The closed mExchange is also the mark that no more announcements are read, which the loop
    // tests as kPlatInvalidSocket.
    const auto endExchange = [&] {
        NEHolePunchSendAll(record.mExchange, NEHolePunchKeyMessage(kEndMessage, record.mKey));
        TCPCloseSocket(record.mExchange);
    };
    for (;;) {
        // Cleared before the stop flag and the lists are looked at: what was signalled earlier is
        // found by those checks, and what comes later ends the wait below. Another host thread may
        // clear a signal meant for this one, and then the limited wait brings the next pass.
        sArrival->Clear();
        if (record.mStop.load()) {
            break;
        }
        if (record.mExchange != kPlatInvalidSocket) {
            bool keepOpen = false;
            if (announced < record.mExpected && NowMs() <= deadline) {
                // Only a poll, so that a silent server does not hold up the punching of joiners
                // already announced.
                const int32_t ready = PlatSocketWait(record.mExchange, kPlatSocketWaitRead, 0);
                // Nothing to read leaves the exchange open. A failed wait, a broken stream or a
                // message that is too short leaves keepOpen false and ends it.
                keepOpen = ready == 0;
                Bytes message;
                if (ready > 0 &&
                    NEHolePunchReadMessage(record.mExchange, seconds, message, &record.mStop) &&
                    message.size() >= kAnnouncementSize) {
                    NEHolePunchJoiner joiner;
                    // The four address bytes are copied as they came, in network order, which is
                    // the form Arrived compares; the port is put together from low and high byte.
                    std::memcpy(&joiner.mJoinerAddress, message.data(), 4);
                    joiner.mJoinerPort = static_cast<uint16_t>(message[4] | (message[5] << 8));
                    const int64_t now = NowMs();
                    joiner.mGiveUpTime = now + lifetime;
                    // Due at once, so the first burst goes out in this same pass.
                    joiner.mNextPunchTime = now;
                    // Listed before the first punch, so that even a very quick answer finds its
                    // entry.
                    AddAwaited(joiner.mJoinerAddress);
                    joiners.push_back(joiner);
                    ++announced;
                    deadline = now + lifetime;
                    keepOpen = true;
                    NEHolePunchLog("a joiner at %s:%u: opening the router towards it until it is "
                                   "heard from",
                                   FormatAddress(joiner.mJoinerAddress).c_str(),
                                   static_cast<unsigned>(joiner.mJoinerPort));
                }
            }
            // A stop may have cut the read short. Leaving here lets the code after the loop end
            // the exchange and log the stop, not an ordinary end.
            if (record.mStop.load()) {
                break;
            }
            if (!keepOpen) {
                endExchange();
                NEHolePunchLog("the host's exchange with the server is over");
            }
        }
        const int64_t now = NowMs();
        // The index moves on only when the joiner stays, since an erase brings the next one to the
        // same place.
        for (size_t index = 0; index < joiners.size() && !socketGone;) {
            NEHolePunchJoiner& joiner = joiners[index];
            // Asked before the time is checked, so a joiner heard from just before its time ran
            // out still counts as arrived.
            if (TakeArrived(joiner.mJoinerAddress)) {
                NEHolePunchLog("the joiner at %s is heard from: the way is open",
                               FormatAddress(joiner.mJoinerAddress).c_str());
                joiners.erase(joiners.begin() + static_cast<long>(index));
                continue;
            }
            if (now < joiner.mGiveUpTime) {
                if (now >= joiner.mNextPunchTime) {
                    socketGone = !PunchBurst(record, joiner);
                    // Counted from this pass, not from the planned time, so a delayed thread does
                    // not send several bursts to catch up.
                    joiner.mNextPunchTime = now + kPunchIntervalMs;
                }
                ++index;
                continue;
            }
            ForgetJoiner(joiner.mJoinerAddress);
            NEHolePunchLog("the joiner at %s was not heard from in %d s",
                           FormatAddress(joiner.mJoinerAddress).c_str(), seconds);
            joiners.erase(joiners.begin() + static_cast<long>(index));
        }
        if (socketGone || (record.mExchange == kPlatInvalidSocket && joiners.empty())) {
            break;
        }
        NEKeepThreadFloatingPointModes();
        sArrival->Wait(kArrivalWaitMs);
    }
    // Joiners left over from a stop or a vanished socket leave the shared lists, or the awaited
    // count would stay above zero after the thread has ended.
    for (const NEHolePunchJoiner& joiner : joiners) {
        ForgetJoiner(joiner.mJoinerAddress);
    }
    if (socketGone || record.mStop.load()) {
        NEHolePunchLog("the game closed its server: the host stops opening the way");
        if (record.mExchange != kPlatInvalidSocket) {
            endExchange();
        }
    }
    return 0;
}

// Waits for a host thread and frees its record.
void FinishHost(HostRecord* inRecord)
{
    // The thread uses the record until it returns, so nothing in it may be closed or freed before
    // this wait is over.
    PlatThreadWait(inRecord->mThread, kPlatWaitForever);
    PlatThreadClose(inRecord->mThread);
    TCPCloseSocket(inRecord->mExchange);
    delete inRecord;
}

// Frees the records of the host threads that have ended; sHostsLock is held.
void ReapEndedHosts()
{
    for (size_t index = 0; index < sHosts.size();) {
        // A wait of 0 ms only asks whether the thread has ended, so threads still at work do not
        // hold up the caller.
        if (PlatThreadWait(sHosts[index]->mThread, 0) == 0) {
            FinishHost(sHosts[index]);
            sHosts.erase(sHosts.begin() + static_cast<long>(index));
        } else {
            ++index;
        }
    }
}

// Starts the host thread of a registration; without it the exchange is closed.
void StartHostThread(HostRecord* inRecord)
{
    // The event has to exist before the thread runs, as the thread clears it first of all.
    std::call_once(sArrivalMade, [] { NEMakeEvent(sArrival, "sArrival != NULL"); });
    std::lock_guard<std::mutex> lock(sHostsLock);
    ReapEndedHosts();
    // Created under sHostsLock, so ServerClosing cannot see a record whose mThread is not yet set.
    // From here on the record belongs to sHosts, or is freed below when no thread came about.
    inRecord->mThread = PlatThreadCreate(NEHolePunchHostThread, inRecord, 0, 0, nullptr);
    if (inRecord->mThread == nullptr) {
        TCPCloseSocket(inRecord->mExchange);
        delete inRecord;
        return;
    }
    sHosts.push_back(inRecord);
}

// The registration of a host whose game port is not reachable: the game socket is bound to any
// port, the keys go to the server, and the host thread lets the announced joiners through.
bool Register(PlatSocket inGameSocket, const NEHolePunchSettings& inSettings, uint32_t inServer)
{
    std::u16string name;
    if (!NEHolePunchLobbyName(name)) {
        return false;
    }
    PlatSocket exchange = NEHolePunchConnect(inServer, inSettings.mPort, inSettings.mDataTimeout);
    if (exchange == kPlatInvalidSocket) {
        return false;
    }
    Bytes answer;
    const bool answered =
        NEHolePunchSendAll(exchange, NEHolePunchNameMessage(kRegistration, name)) &&
        NEHolePunchReadMessage(exchange, inSettings.mDataTimeout, answer);
    if (!answered || answer.size() != kRegistrationAnswerSize) {
        NEHolePunchLog("the server did not take the host's registration (%lu bytes answered)",
                       static_cast<unsigned long>(answer.size()));
        TCPCloseSocket(exchange);
        return false;
    }
    // The answer holds the number of joiners in byte 1, so at most 255, and the key in bytes 2 to
    // 5.
    const uint32_t expected = answer[1];
    const Key key = {answer[2], answer[3], answer[4], answer[5]};
    // Up to here false tells the caller to bind the socket itself. Once this has succeeded the
    // socket is bound, so the later ways out return true even when the server refuses.
    if (!BindAny(inGameSocket, 0)) {
        TCPCloseSocket(exchange);
        return false;
    }
    PlatSocketIgnoreDatagramErrors(inGameSocket);
    // Sent from the game socket itself, because the server can learn the port the router gives
    // that socket only from a datagram it sent.
    NEHolePunchSendKey(inGameSocket, kHostKey, key, inServer, inSettings.mPort);
    // One more key goes to a port of its own for each expected joiner: with 3 expected, to
    // mMemberPorts, mMemberPorts + 1 and mMemberPorts + 2.
    for (uint32_t i = 0; i < expected; ++i) {
        NEHolePunchSendKey(inGameSocket, kHostKey, key, inServer, inSettings.mMemberPorts + i);
    }
    Bytes confirmation;
    if (!NEHolePunchReadMessage(exchange, inSettings.mDataTimeout, confirmation) ||
        confirmation.empty() ||
        !NEHolePunchSendAll(exchange, NEHolePunchKeyMessage(kKeyMessage, key))) {
        NEHolePunchLog("the server did not recognise the host's keys");
        TCPCloseSocket(exchange);
        return true;
    }
    // Takes over the stream and a copy of the settings; StartHostThread then owns the record,
    // which must not be touched after that call.
    HostRecord* const record = new HostRecord();
    record->mGameSocket = inGameSocket;
    record->mExchange = exchange;
    record->mKey = key;
    record->mExpected = expected;
    record->mSettings = inSettings;
    // Logged before the thread starts, so that the thread's lines always follow it.
    NEHolePunchLog("the host is registered: %d joiner(s) will be let through",
                   static_cast<int>(expected));
    StartHostThread(record);
    return true;
}

} // namespace

NEHolePunch::OnlineHost::OnlineHost(bool inOnline)
{
    sIsOnlineHost.store(inOnline);
}

NEHolePunch::OnlineHost::~OnlineHost()
{
    // Stores false whatever the flag was before, so guards must not be nested.
    sIsOnlineHost.store(false);
}

bool NEHolePunch::HostBind(PlatSocket inGameSocket)
{
    if (!sIsOnlineHost.load()) {
        return false;
    }
    const NEHolePunchSettings settings = ReadSettings();
    if (!settings.mHolePunching) {
        return false;
    }
    const uint32_t server = ResolveServer(settings.mServer);
    if (server == kPlatAddressNone) {
        return false;
    }
    // The checks run from left to right: the probe is skipped when the port check is off, and a
    // game port that is reachable but cannot be bound falls through to the registration.
    if (settings.mPortCheck && GamePortReachable(settings, server) &&
        BindAny(inGameSocket, settings.mGamePort)) {
        NEHolePunchLog("hosting on the game port %u", static_cast<unsigned>(settings.mGamePort));
        return true;
    }
    return Register(inGameSocket, settings, server);
}

bool NEHolePunch::JoinPort(PlatSocket inGameSocket, uint16_t& ioPort, bool& outBound)
{
    outBound = false;
    const NEHolePunchSettings settings = ReadSettings();
    if (!settings.mHolePunching) {
        return false;
    }
    // The fallback for the failures below: without a server, a name or a usable answer the joiner
    // goes on with the game port.
    ioPort = settings.mGamePort;
    std::u16string name;
    const uint32_t server = ResolveServer(settings.mServer);
    if (server == kPlatAddressNone || !NEHolePunchLobbyName(name)) {
        return true;
    }
    PlatSocket exchange = NEHolePunchConnect(server, settings.mPort, settings.mDataTimeout);
    if (exchange == kPlatInvalidSocket) {
        return true;
    }
    Bytes answer;
    if (NEHolePunchSendAll(exchange, NEHolePunchNameMessage(kJoinRequest, name)) &&
        NEHolePunchReadMessage(exchange, settings.mDataTimeout, answer) &&
        answer.size() == kJoinAnswerSize) {
        // Bytes 4 and 5 are the host's port, low byte first, and bytes 6 to 9 the key. The port is
        // kept even if binding fails, and outBound then leaves the binding to the caller.
        ioPort = static_cast<uint16_t>(answer[4] | (answer[5] << 8));
        if (BindAny(inGameSocket, 0)) {
            outBound = true;
            const Key key = {answer[6], answer[7], answer[8], answer[9]};
            NEHolePunchSendKey(inGameSocket, kJoinerKey, key, server, settings.mPort);
            Bytes confirmation;
            // Gives the server time to take the key before the exchange is closed. The result is
            // not used: the joiner goes on after a byte, a failure or the time limit.
            ReceiveExactly(exchange, 1, settings.mConfirmationTimeout, confirmation, nullptr);
        }
        NEHolePunchLog("the server gave the host's port: %u", static_cast<unsigned>(ioPort));
    } else {
        NEHolePunchLog("the server gave no host: the game port %u", static_cast<unsigned>(ioPort));
    }
    PlatSocketShutdown(exchange, kPlatShutdownBoth);
    TCPCloseSocket(exchange);
    return true;
}

void NEHolePunch::Arrived(uint32_t inAddress)
{
    // Keeps the lock out of the usual case, a datagram received while no joiner is awaited.
    if (sAwaitedCount.load() == 0) {
        return;
    }
    std::lock_guard<std::mutex> lock(sAwaitedLock);
    // Looked up again under the lock, as the count may have changed since. A joiner's first
    // datagram moves its entry, and its later ones find nothing and change nothing.
    const auto found = std::find(sAwaited.begin(), sAwaited.end(), inAddress);
    if (found == sAwaited.end()) {
        return;
    }
    sAwaited.erase(found);
    sAwaitedCount.store(sAwaited.size());
    sArrived.push_back(inAddress);
    sArrival->Set();
}

bool NEHolePunch::StripSettings(std::string& ioText)
{
    std::string kept;
    bool removed = false;
    size_t start = 0;
    while (start < ioText.size()) {
        size_t end = ioText.find('\n', start);
        // The end lies just past the line feed, so a line is kept or dropped together with its
        // line end; a last line without one reaches to the end of the text.
        end = end == std::string::npos ? ioText.size() : end + 1;
        const std::string line = ioText.substr(start, end - start);
        std::string key;
        std::string value;
        // Nine is the length of "HolePunch", so longer keys that begin with it match too. Lines
        // that NEHolePunchLine does not take as a key and value are kept as they are.
        if (NEHolePunchLine(line, key, value) && PlatStrNICmp(key.c_str(), "HolePunch", 9) == 0) {
            removed = true;
        } else {
            kept += line;
        }
        start = end;
    }
    if (removed) {
        ioText = kept;
    }
    return removed;
}

void NEHolePunch::ServerClosing(PlatSocket inGameSocket)
{
    std::lock_guard<std::mutex> lock(sHostsLock);
    for (size_t index = 0; index < sHosts.size();) {
        HostRecord* const record = sHosts[index];
        if (record->mGameSocket != inGameSocket) {
            ++index;
            continue;
        }
        // The flag is set before the event, so that a thread woken by it already sees the stop.
        record->mStop.store(true);
        sArrival->Set();
        // Blocks until the thread has sent its end message and returned; after this nothing here
        // uses the game socket.
        FinishHost(record);
        sHosts.erase(sHosts.begin() + static_cast<long>(index));
    }
    ReapEndedHosts();
}

bool NEHolePunch::WaitForHostThreads(uint32_t inMilliseconds)
{
    // The lock is held through the waits, so no record can be freed under the loop; ServerClosing
    // and new registrations wait meanwhile.
    std::lock_guard<std::mutex> lock(sHostsLock);
    for (HostRecord* const record : sHosts) {
        if (PlatThreadWait(record->mThread, inMilliseconds) != 0) {
            return false;
        }
    }
    ReapEndedHosts();
    return true;
}

unsigned long NEHolePunch::GetAwaitedCount()
{
    // A momentary value taken without the lock; it may change as soon as it is returned.
    return sAwaitedCount.load();
}
