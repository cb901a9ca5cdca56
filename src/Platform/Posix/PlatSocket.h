// IPv4 sockets in the shape of Windows sockets over BSD sockets: handles are descriptors, errors are
// Windows-sockets numbers kept per thread, and event select sets a platform event when a registered
// socket becomes readable (once per receive call), carried out by one poll thread.
#pragma once

#include <cstddef>
#include <cstdint>

struct PlatEvent;

using PlatSocket = uintptr_t;
constexpr PlatSocket kPlatInvalidSocket = ~static_cast<PlatSocket>(0);

// The Windows sockets IPv4 address record (16 bytes); port and address in network byte order.
struct PlatSockAddrIn
{
    uint16_t mFamily;
    uint16_t mPort;
    uint32_t mAddress;
    uint8_t mZero[8];
};
static_assert(sizeof(PlatSockAddrIn) == 16, "PlatSockAddrIn is the 16-byte Windows record");

constexpr uint16_t kPlatAddressFamilyIPv4 = 2;
constexpr uint32_t kPlatAddressBroadcast = 0xFFFFFFFFu;
constexpr uint32_t kPlatAddressNone = 0xFFFFFFFFu;

// A network adapter: name, IPv4 address and net mask (network byte order; mask 0 when none).
struct PlatNetAdapter
{
    char mName[132];
    uint32_t mAddress;
    uint32_t mNetMask;
};

// Socket kinds, wait flags and the Windows-sockets error numbers callers test for.
constexpr int32_t kPlatSocketStream = 1;
constexpr int32_t kPlatSocketDatagram = 2;
constexpr uint32_t kPlatSocketWaitRead = 1;
constexpr uint32_t kPlatSocketWaitWrite = 2;
constexpr uint32_t kPlatSocketWaitExcept = 4;
constexpr uint32_t kPlatSocketWaitForever = 0xFFFFFFFFu;
constexpr int32_t kPlatShutdownReceive = 0;
constexpr int32_t kPlatShutdownSend = 1;
constexpr int32_t kPlatShutdownBoth = 2;

constexpr uint32_t kPlatWSAEINTR = 10004;
constexpr uint32_t kPlatWSAEBADF = 10009;
constexpr uint32_t kPlatWSAEACCES = 10013;
constexpr uint32_t kPlatWSAEFAULT = 10014;
constexpr uint32_t kPlatWSAEINVAL = 10022;
constexpr uint32_t kPlatWSAEMFILE = 10024;
constexpr uint32_t kPlatWSAEWOULDBLOCK = 10035;
constexpr uint32_t kPlatWSAEALREADY = 10037;
constexpr uint32_t kPlatWSAENOTSOCK = 10038;
constexpr uint32_t kPlatWSAEMSGSIZE = 10040;
constexpr uint32_t kPlatWSAEADDRINUSE = 10048;
constexpr uint32_t kPlatWSAEADDRNOTAVAIL = 10049;
constexpr uint32_t kPlatWSAENETUNREACH = 10051;
constexpr uint32_t kPlatWSAECONNABORTED = 10053;
constexpr uint32_t kPlatWSAECONNRESET = 10054;
constexpr uint32_t kPlatWSAENOBUFS = 10055;
constexpr uint32_t kPlatWSAEISCONN = 10056;
constexpr uint32_t kPlatWSAENOTCONN = 10057;
constexpr uint32_t kPlatWSAESHUTDOWN = 10058;
constexpr uint32_t kPlatWSAETIMEDOUT = 10060;
constexpr uint32_t kPlatWSAECONNREFUSED = 10061;
constexpr uint32_t kPlatWSAEHOSTUNREACH = 10065;
constexpr uint32_t kPlatWSAEOTHER = 10100;
constexpr uint32_t kPlatWSAHOST_NOT_FOUND = 11001;

int32_t PlatSocketStartup();
int32_t PlatSocketCleanup();
uint32_t PlatSocketLastError();

// The Windows-sockets number of a system error number (10100 when it has none).
uint32_t PlatSocketErrorFromErrno(int systemError);

PlatSocket PlatSocketOpen(int32_t kind);
int32_t PlatSocketClose(PlatSocket socket);
int32_t PlatSocketBind(PlatSocket socket, const PlatSockAddrIn* address);
int32_t PlatSocketListen(PlatSocket socket, int32_t backlog);
PlatSocket PlatSocketAccept(PlatSocket socket, PlatSockAddrIn* address);
int32_t PlatSocketConnect(PlatSocket socket, const PlatSockAddrIn* address);
int32_t PlatSocketGetName(PlatSocket socket, PlatSockAddrIn* address);

int32_t PlatSocketSetNonBlocking(PlatSocket socket, int32_t on);
int32_t PlatSocketSetBroadcast(PlatSocket socket, int32_t on);
int32_t PlatSocketSetLinger(PlatSocket socket, int32_t on, int32_t seconds);
int32_t PlatSocketSetReuseAddress(PlatSocket socket, int32_t on);
int32_t PlatSocketSetNoDelay(PlatSocket socket, int32_t on);
int32_t PlatSocketGetTTL(PlatSocket socket, int32_t* ttl);
int32_t PlatSocketSetTTL(PlatSocket socket, int32_t ttl);
int32_t PlatSocketIgnoreDatagramErrors(PlatSocket socket);
int32_t PlatSocketShutdown(PlatSocket socket, int32_t how);

// Ready flags (1 readable, 2 writable, 4 exceptional), 0 on timeout, -1 on failure.
int32_t PlatSocketWait(PlatSocket socket, uint32_t flags, uint32_t timeoutMs);
uint32_t PlatSocketGetError(PlatSocket socket);

int32_t PlatSocketSend(PlatSocket socket, const void* bytes, int32_t length);
int32_t PlatSocketRecv(PlatSocket socket, void* buffer, int32_t size);
int32_t PlatSocketPeek(PlatSocket socket, void* buffer, int32_t size);
int32_t PlatSocketSendTo(PlatSocket socket, const void* bytes, int32_t length,
                         const PlatSockAddrIn* address);
int32_t PlatSocketRecvFrom(PlatSocket socket, void* buffer, int32_t size, PlatSockAddrIn* address);

// With an event and a non-zero mask registers the socket (made non-blocking); otherwise unregisters it.
int32_t PlatSocketSelectEvent(PlatSocket socket, PlatEvent* event, uint32_t mask);

int32_t PlatSocketGetHostName(char* buffer, size_t size);
int32_t PlatSocketResolveIPv4(const char* hostName, uint32_t* addresses, int32_t capacity);
int32_t PlatSocketReverseLookup(uint32_t address, char* buffer, size_t size);
uint32_t PlatSocketParseIPv4(const char* text);
void PlatSocketFormatIPv4(uint32_t address, char buffer[16]);
int32_t PlatSocketGetAdapters(PlatNetAdapter* adapters, int32_t capacity);
