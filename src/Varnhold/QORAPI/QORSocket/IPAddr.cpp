#include "IPAddr.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "PlatMutex.h"

namespace QORAPI {

long IPAddr::mLocalHost = 0;

namespace {

uint16_t Swap16(uint16_t value)
{
    return static_cast<uint16_t>((value >> 8) | (value << 8));
}

uint32_t Swap32(uint32_t value)
{
    return ((value & 0xFF) << 24) | ((value & 0xFF00) << 8) | ((value >> 8) & 0xFF00) |
           (value >> 24);
}

// Network byte order of the platform's records, on this little-endian machine.
uint32_t ToNetwork32(uint32_t host)
{
    return Swap32(host);
}

// Leading white space, an optional sign, digits; anything else ends the number.
unsigned short ParsePort(const std::string& text)
{
    return static_cast<unsigned short>(std::strtol(text.c_str(), nullptr, 10));
}

} // namespace

IPAddr::IPAddr()
{
    Clear();
}

IPAddr::IPAddr(long host, unsigned short port)
{
    Fn2B2C20(host, port);
}

IPAddr::IPAddr(const PlatSockAddrIn& address)
{
    Fn2B2B00(address);
}

IPAddr::IPAddr(const std::string& host, unsigned short port)
{
    Clear();
    Fn2B2660(host, port);
}

IPAddr::IPAddr(const std::string& hostAndPort)
{
    Clear();
    Fn2B2890(hostAndPort);
}

void IPAddr::Clear()
{
    std::memset(&mAddress, 0, sizeof(mAddress));
    mValid = false;
}

bool IPAddr::Fn2B2660(const std::string& host, unsigned short port)
{
    Clear();
    uint32_t address = PlatSocketParseIPv4(host.c_str());
    if (address == 0xFFFFFFFFu) {
        uint32_t found = 0;
        if (PlatSocketResolveIPv4(host.c_str(), &found, 1) < 1)
            return false;
        address = found;
    }
    if (mKeepHostName)
        mHostName = host;
    else
        mHostName.clear();
    mAddress.mFamily = kPlatAddressFamilyIPv4;
    mAddress.mAddress = address;
    mAddress.mPort = Swap16(port);
    mValid = true;
    return true;
}

bool IPAddr::Fn2B2890(const std::string& hostAndPort)
{
    const size_t colon = hostAndPort.find(':');
    if (colon == std::string::npos) {
        Clear();
        return false;
    }
    return Fn2B2660(hostAndPort.substr(0, colon), ParsePort(hostAndPort.substr(colon + 1)));
}

bool IPAddr::SetWithDefaultPort(const std::string& text, unsigned short port)
{
    if (text.find(':') != std::string::npos)
        return Fn2B2890(text);
    return Fn2B2660(text, port);
}

bool IPAddr::SetWithDefaultPortNoDNS(const std::string& text, unsigned short port)
{
    mValid = false;
    std::string host = text;
    const size_t colon = text.find(':');
    if (colon != std::string::npos) {
        host = text.substr(0, colon);
        port = ParsePort(text.substr(colon + 1));
    }
    const uint32_t address = PlatSocketParseIPv4(host.c_str());
    if (address == 0xFFFFFFFFu)
        return false;
    mAddress.mFamily = kPlatAddressFamilyIPv4;
    mAddress.mAddress = address;
    mAddress.mPort = Swap16(port);
    mHostName.clear();
    mValid = true;
    return true;
}

void IPAddr::Fn2B2B00(const PlatSockAddrIn& address)
{
    mAddress = address;
    mHostName.clear();
    mValid = true;
}

void IPAddr::Fn2B2C20(long host, unsigned short port)
{
    std::memset(&mAddress, 0, sizeof(mAddress));
    mAddress.mFamily = kPlatAddressFamilyIPv4;
    mAddress.mAddress = ToNetwork32(static_cast<uint32_t>(host));
    mAddress.mPort = Swap16(port);
    mHostName.clear();
    mValid = true;
}

void IPAddr::SetSixByte(const void* sixBytes)
{
    std::memset(&mAddress, 0, sizeof(mAddress));
    mAddress.mFamily = kPlatAddressFamilyIPv4;
    std::memcpy(&mAddress.mPort, sixBytes, 2);
    std::memcpy(&mAddress.mAddress, static_cast<const uint8_t*>(sixBytes) + 2, 4);
    mHostName.clear();
    mValid = true;
}

void IPAddr::SetPort(unsigned short port)
{
    mAddress.mPort = Swap16(port);
}

unsigned short IPAddr::GetPort() const
{
    return Swap16(mAddress.mPort);
}

unsigned long IPAddr::GetHost() const
{
    return Swap32(mAddress.mAddress);
}

std::string IPAddr::GetHostString(bool useName) const
{
    if (useName && !mHostName.empty())
        return mHostName;
    char buffer[16];
    PlatSocketFormatIPv4(mAddress.mAddress, buffer);
    return buffer;
}

std::string IPAddr::GetHostAndPortString(bool useName) const
{
    char buffer[50];
    std::snprintf(buffer, sizeof(buffer), "%s:%d", GetHostString(useName).c_str(),
                  static_cast<int>(GetPort()));
    return buffer;
}

bool IPAddr::operator==(const IPAddr& other) const
{
    return mAddress.mPort == other.mAddress.mPort && mAddress.mAddress == other.mAddress.mAddress;
}

bool IPAddr::operator<(const IPAddr& other) const
{
    return std::memcmp(GetSixByte(), other.GetSixByte(), 6) < 0;
}

int IPAddr::StringCompare(const IPAddr& other) const
{
    if (GetHost() != other.GetHost())
        return GetHost() < other.GetHost() ? -1 : 1;
    if (GetPort() != other.GetPort())
        return GetPort() < other.GetPort() ? -1 : 1;
    return 0;
}

IPAddr IPAddr::GetBroadcastAddr(int port)
{
    return IPAddr(static_cast<long>(0xFFFFFFFFu), static_cast<unsigned short>(port));
}

bool IPAddr::SetLocalHost(long host, bool check)
{
    if (check && host != 0) {
        std::list<LobbyNetAddress> addresses;
        LobbyGetNetAddresses(addresses, false);
        bool found = false;
        for (const LobbyNetAddress& address : addresses)
            found = found || address.mAddress == host;
        if (!found)
            return false;
    }
    mLocalHost = host;
    return true;
}

IPAddr IPAddr::GetLocalAddr()
{
    if (mLocalHost != 0)
        return IPAddr(mLocalHost, 0);
    const PlatSocket probe = PlatSocketOpen(0);
    if (probe != kPlatInvalidSocket) {
        const IPAddr outside(static_cast<long>(0x807F7E7Du), 7);
        PlatSockAddrIn local{};
        bool ok = PlatSocketConnect(probe, &outside.GetSockAddrIn()) != 0 &&
                  PlatSocketGetName(probe, &local) != 0;
        PlatSocketClose(probe);
        const IPAddr found(local);
        if (ok && found.GetHost() != 0 && (found.GetHost() >> 24) != 127)
            return IPAddr(static_cast<long>(found.GetHost()), 0);
    }
    char name[1024];
    if (PlatSocketGetHostName(name, sizeof(name)) != 0) {
        IPAddr byName;
        byName.Fn2B2660(name, 0);
        return byName;
    }
    return IPAddr();
}

void LobbyGetNetAddresses(std::list<LobbyNetAddress>& out, bool useAdapters)
{
    out.clear();
    constexpr int32_t kMaxAddresses = 64;
    if (useAdapters) {
        PlatNetAdapter adapters[kMaxAddresses];
        const int32_t count = PlatSocketGetAdapters(adapters, kMaxAddresses);
        for (int32_t i = 0; i < count; ++i)
            out.push_back({adapters[i].mName, static_cast<long>(Swap32(adapters[i].mAddress))});
        if (!out.empty())
            return;
    }
    char name[1024];
    if (PlatSocketGetHostName(name, sizeof(name)) == 0)
        return;
    uint32_t addresses[kMaxAddresses];
    const int32_t count = PlatSocketResolveIPv4(name, addresses, kMaxAddresses);
    for (int32_t i = 0; i < count; ++i)
        out.push_back({std::string(), static_cast<long>(Swap32(addresses[i]))});
}

bool NetStats::mEnabled = false;
PlatMutex* NetStats::mDataCrit = nullptr;
int32_t NetStats::mNumConstructedSockets = 0;
int32_t NetStats::mNumOpenSockets = 0;
int64_t NetStats::mNumBytesSent = 0;
int64_t NetStats::mNumBytesReceived = 0;
int64_t NetStats::mNumMessagesSent = 0;
int64_t NetStats::mNumMessagesReceived = 0;

namespace {

// The counters' lock lives for the whole program.
PlatMutex* StatsLock()
{
    static PlatMutex* const lock = [] {
        NetStats::mDataCrit = PlatMutexCreate();
        return NetStats::mDataCrit;
    }();
    return lock;
}

template <class T>
void AddUnderLock(T& counter, T amount)
{
    if (!NetStats::mEnabled)
        return;
    PlatMutex* const lock = StatsLock();
    PlatMutexLock(lock);
    counter += amount;
    PlatMutexUnlock(lock);
}

} // namespace

void NetStats::Add(int32_t& counter, int32_t amount)
{
    AddUnderLock(counter, amount);
}

void NetStats::Add(int64_t& counter, int64_t amount)
{
    AddUnderLock(counter, amount);
}

} // namespace QORAPI
