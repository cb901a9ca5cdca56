// The LAN game search: a background thread sends a query for a service about once a second and
// keeps the answers of the last completed query as the list of games found.

#include <cstring>
#include <vector>

#include "ESVerify.h"
#include "PlatSocket.h"
#include "PlatThread.h"
#include "TCPProtocolInternal.h"
#include "TCPScrambler.h"
#include "TMTime.h"
#include "TSEvent.h"
#include "TSScheduler.h"
#include "TSThread.h"

namespace {

// One answering machine; the address text is what TakeAnswer tells machines apart by.
struct DetectedGame
{
    PlatSockAddrIn mStreamAddress = {};
    PlatSockAddrIn mDatagramAddress = {};
    UString mAddressText{64};
    UString mService{64};
    UWideString mGameName{64};
};

// This list is read and replaced under TCPDetectedGamesLock; the one below is guarded by
// TCPSocketLock, which a query holds from start to end.
std::vector<DetectedGame> sDetectedGames;  // what the engine reads
std::vector<DetectedGame> sDetectedGames2; // what one query fills

// The searcher's state changes only in NPIMSearchForGame and TCPStopSearch and has no lock, so
// those two must not run at the same time.
bool sSearcherRunning = false;
TSThread* sSearcherThread = nullptr;
TSEvent* sSearcherExitEvent = nullptr;
TSEvent* sSearcherFinishedEvent = nullptr;

constexpr uint32_t kQueryListenMs = 1000;
constexpr unsigned long kSearchPauseMs = 50;

void WriteField(unsigned char* outField, unsigned long inSize, const char* inText)
{
    std::memset(outField, 0, inSize);
    // At most inSize - 1 bytes are copied, so the zeroed field keeps a terminator: a field of 16
    // takes 15 characters. The size must be at least 1.
    const size_t length = std::strlen(inText);
    std::memcpy(outField, inText, length < inSize - 1 ? length : inSize - 1);
}

// Takes one answer into the query's list, one game per machine.
void TakeAnswer(const unsigned char* inBytes, const PlatSockAddrIn& inSender)
{
    char text[16];
    PlatSocketFormatIPv4(inSender.mAddress, text);
    // A further answer from the same address is dropped whatever its port, service or game name;
    // the first one stays.
    for (const DetectedGame& game : sDetectedGames2) {
        if (game.mAddressText == text) {
            return;
        }
    }
    DetectedGame game;
    game.mDatagramAddress = inSender;
    game.mAddressText = text;
    game.mService = TCPReadField(inBytes + 2, kTCPSearchServiceField);
    game.mGameName =
        TCPReadField(inBytes + 2 + kTCPSearchServiceField, kTCPSearchNameField).GetText();
    sDetectedGames2.push_back(game);
}

unsigned long Searcher(void* inService)
{
    UString* const handed = static_cast<UString*>(inService);
    ES_VERIFY(handed != NULL);
    // The thread owns the string it was handed: it copies it and deletes it before the loop.
    const UString service(*handed);
    delete handed;
    for (;;) {
        TSEvent* const events[1] = {sSearcherExitEvent};
        // The wait is also the pause between queries: 0 means the exit event, -1 the time-out that
        // starts the next query. The event is looked at only between queries, so a stop may have
        // to wait for a running one.
        const long signalled = TSEvent::WaitAny(events, 1, kSearchPauseMs);
        if (signalled == 0) {
            break;
        }
        if (signalled == -1) {
            TCPQueryGames(service);
        }
    }
    sSearcherExitEvent->Clear();
    // TCPStopSearch waits for this and then for the thread's exit before it destroys the events.
    sSearcherFinishedEvent->Set();
    return 0;
}

void EmptyList()
{
    TSCriticalSectionLock lock(TCPDetectedGamesLock());
    sDetectedGames.clear();
}

} // namespace

PlatSockAddrIn TCPAddress(uint32_t inAddress, uint16_t inPort)
{
    PlatSockAddrIn address = {};
    address.mFamily = kPlatAddressFamilyIPv4;
    // Swaps the port's two bytes into network order: 33334 (0x8236) is stored as 0x3682. The
    // address is taken as it is and must already be in network order.
    address.mPort = static_cast<uint16_t>((inPort >> 8) | (inPort << 8));
    address.mAddress = inAddress;
    return address;
}

uint16_t TCPHostPort(const PlatSockAddrIn& inAddress)
{
    return static_cast<uint16_t>((inAddress.mPort >> 8) | (inAddress.mPort << 8));
}

TSCriticalSection& TCPSocketLock()
{
    // Built on first use, so callers do not depend on the order in which the files' statics are
    // set up.
    static TSCriticalSection lock;
    return lock;
}

TSCriticalSection& TCPDetectedGamesLock()
{
    static TSCriticalSection lock;
    return lock;
}

bool TCPIsSearchDatagram(const unsigned char* inBytes, unsigned long inLength)
{
    // The length is tested first, so byte 1 is read only from a datagram of full size. The bytes
    // must be unscrambled by then.
    return (inLength == kTCPSearchQuerySize && inBytes[1] == kTCPSearchQuery) ||
           (inLength == kTCPSearchAnswerSize && inBytes[1] == kTCPSearchAnswer);
}

UString TCPReadField(const unsigned char* inField, unsigned long inSize)
{
    // The extra zero byte ends a field that arrives filled to its last byte without a terminator.
    char text[kTCPSearchNameField + 1] = {};
    const unsigned long size = inSize < kTCPSearchNameField ? inSize : kTCPSearchNameField;
    std::memcpy(text, inField, size);
    return UString(text);
}

void TCPAnswerSearch(uint32_t inAddress, const UString& inService, const UWideString& inGameName)
{
    unsigned char answer[kTCPSearchAnswerSize] = {};
    answer[1] = kTCPSearchAnswer;
    WriteField(answer + 2, kTCPSearchServiceField, inService.GetText());
    WriteField(answer + 2 + kTCPSearchServiceField, kTCPSearchNameField, inGameName.GetText());
    PlatSocket socket = PlatSocketOpen(kPlatSocketDatagram);
    if (socket == kPlatInvalidSocket) {
        return;
    }
    // Goes to the answer port, not to the port the query came from, because TCPQueryGames sends on
    // one socket and listens on another.
    TCPSendScrambled(socket, answer, sizeof answer,
                     TCPAddress(inAddress, TCPProtocolGetPorts().mAnswerPort));
    PlatSocketClose(socket);
}

ESResult TCPQueryGames(const UString& inService)
{
    if (inService.IsEmpty()) {
        return keseOK;
    }
    // Held for the whole listening second: a second query waits instead of competing for the
    // answer port and the list being filled.
    TSCriticalSectionLock lock(TCPSocketLock());
    TCPProtocolPorts ports = TCPProtocolGetPorts();
    PlatSocket sender = PlatSocketOpen(kPlatSocketDatagram);
    PlatSocket receiver = PlatSocketOpen(kPlatSocketDatagram);
    const auto finish = [&](ESResult result) {
        // The error is recorded before the sockets close, since closing could replace the last
        // error.
        if (result != keseOK) {
            ESRecordNativeError(PlatSocketLastError());
        }
        if (sender != kPlatInvalidSocket) {
            PlatSocketClose(sender);
        }
        if (receiver != kPlatInvalidSocket) {
            PlatSocketClose(receiver);
        }
        return result;
    };
    const PlatSockAddrIn listen = TCPAddress(0, ports.mAnswerPort);
    PlatSockAddrIn bound = {};
    // The receiver is bound before the query goes out, so that a quick answer is not lost, and
    // non-blocking, so that a receive with nothing to read cannot outlast the time limit.
    if (sender == kPlatInvalidSocket || receiver == kPlatInvalidSocket ||
        PlatSocketSetBroadcast(sender, 1) == 0 || PlatSocketBind(receiver, &listen) == 0 ||
        PlatSocketSetNonBlocking(receiver, 1) == 0 || PlatSocketGetName(receiver, &bound) == 0) {
        return finish(keseFailed);
    }
    // Port 0 let the system pick one; storing it back lets later queries and TCPAnswerSearch in
    // this process use the same port.
    if (ports.mAnswerPort == 0) {
        ports.mAnswerPort = TCPHostPort(bound);
        TCPProtocolSetPorts(ports);
    }
    sDetectedGames2.clear();
    unsigned char query[kTCPSearchQuerySize] = {};
    query[1] = kTCPSearchQuery;
    WriteField(query + 2, kTCPSearchServiceField, inService.GetText());
    if (TCPSendScrambled(sender, query, sizeof query,
                         TCPAddress(ports.mSearchAddress, ports.mSearchPort)) == keseFailed) {
        return finish(keseFailed);
    }
    const uint32_t start = TMGetTime();
    for (;;) {
        const uint32_t spent = TMGetTime() - start;
        if (spent >= kQueryListenMs) {
            break;
        }
        if (PlatSocketWait(receiver, kPlatSocketWaitRead, kQueryListenMs - spent) <= 0) {
            // A time-out or a failed wait only goes round again; the check of the time spent ends
            // the loop.
            continue;
        }
        unsigned char answer[512];
        PlatSockAddrIn from = {};
        const int32_t received = PlatSocketRecvFrom(receiver, answer, sizeof answer, &from);
        if (received <= 0) {
            continue;
        }
        const unsigned long length = static_cast<unsigned long>(received);
        TCPUnscrambleDatagram(answer, length);
        // The service is not compared here; TCPFindDetectedGame does that when a game is looked
        // up.
        if (length == kTCPSearchAnswerSize && answer[1] == kTCPSearchAnswer) {
            TakeAnswer(answer, from);
        }
    }
    {
        // Taken only for the copy, so readers do not wait out a query. The list lock nests inside
        // the socket lock, so never take the socket lock while holding it. A query that failed
        // earlier leaves the old list in place.
        TSCriticalSectionLock listLock(TCPDetectedGamesLock());
        sDetectedGames = sDetectedGames2;
    }
    return finish(keseOK);
}

bool TCPDetectedGameNamed(const UWideString& inGameName)
{
    TSCriticalSectionLock lock(TCPDetectedGamesLock());
    for (const DetectedGame& game : sDetectedGames) {
        if (game.mGameName == inGameName) {
            return true;
        }
    }
    return false;
}

bool TCPFindDetectedGame(const UString& inAddress, const UString& inService,
                         const UWideString& inGameName, PlatSockAddrIn& outDatagramAddress)
{
    TSCriticalSectionLock lock(TCPDetectedGamesLock());
    for (const DetectedGame& game : sDetectedGames) {
        if (game.mAddressText == inAddress && game.mService == inService &&
            game.mGameName == inGameName) {
            // The port in it is that of the short-lived socket the answer came from; NPIMConnect
            // puts the game port in its place.
            outDatagramAddress = game.mDatagramAddress;
            return true;
        }
    }
    return false;
}

void TCPStopSearch()
{
    if (sSearcherRunning) {
        // The order matters: signal, wait for the loop to end, wait for the thread, and only then
        // destroy what it used. This can block for about a second while a query finishes.
        sSearcherExitEvent->Set();
        sSearcherFinishedEvent->Wait(ktsWaitForever);
        sSearcherThread->WaitForExit(ktsWaitForever);
        TSScheduler::DestroyThread(sSearcherThread);
        TSScheduler::DestroyEvent(sSearcherExitEvent);
        TSScheduler::DestroyEvent(sSearcherFinishedEvent);
        sSearcherThread = nullptr;
        sSearcherExitEvent = nullptr;
        sSearcherFinishedEvent = nullptr;
        sSearcherRunning = false;
    }
    // Emptied after the thread is gone, or its last query could fill the list again.
    EmptyList();
}

ESResult NPIMSearchForGame(const UString& /*inFilter*/, const UString& inService, bool inStart)
{
    if (inService.IsEmpty()) {
        return keseOK;
    }
    if (!inStart) {
        TCPStopSearch();
        return keseOK;
    }
    // A running search keeps its service; a call with another one changes nothing until the search
    // is stopped.
    if (sSearcherRunning) {
        return keseOK;
    }
    EmptyList();
    // Both events must exist before the thread starts, as its loop waits on one at once and sets
    // the other at its end.
    const ESResult finished = TSScheduler::CreateEvent(sSearcherFinishedEvent, true);
    ES_VERIFY(finished == keseOK);
    const ESResult exit = TSScheduler::CreateEvent(sSearcherExitEvent, true);
    ES_VERIFY(exit == keseOK);
    const ESResult started =
        TSScheduler::CreateThread(sSearcherThread, Searcher, new UString(inService), 0, false);
    ES_VERIFY(started == keseOK);
    sSearcherRunning = true;
    return keseOK;
}

unsigned long NPIMGetDetectedGameCount()
{
    // NPIMConnect calls this with the lock already held, so the lock has to let the same thread in
    // twice.
    TSCriticalSectionLock lock(TCPDetectedGamesLock());
    return static_cast<unsigned long>(sDetectedGames.size());
}

ESResult NPIMGetDetectedGame(unsigned long inIndex, UString& outAddress, UString& outService,
                             UWideString& outGameName)
{
    TSCriticalSectionLock lock(TCPDetectedGamesLock());
    // A query may have replaced the list since the caller asked for the count, so the index is
    // checked again.
    if (inIndex >= sDetectedGames.size()) {
        return keseOutOfRange;
    }
    const DetectedGame& game = sDetectedGames[inIndex];
    outAddress = game.mAddressText;
    outService = game.mService;
    outGameName = game.mGameName;
    return keseOK;
}
