// The IPv4 endpoint of the online-service library: an address and a port, set from text (dotted
// numbers, or a host name through the platform's resolver), from a socket address, from numbers or
// from the six-byte form in which the services' messages carry endpoints (port big-endian, then
// the four octets). Also the choice of the local address that sockets bind to, the list of the
// machine's addresses and the socket statistics counters.
#pragma once

#include <cstdint>
#include <list>
#include <string>

#include "PlatSocket.h"

struct PlatMutex;

namespace QORAPI {

class IPAddr
{
public:
    IPAddr();
    // Host in host byte order (first octet in the most significant byte).
    IPAddr(long host, unsigned short port);
    explicit IPAddr(const PlatSockAddrIn& address);
    IPAddr(const std::string& host, unsigned short port);
    explicit IPAddr(const std::string& hostAndPort);

    // Host text (dotted numbers, else resolved) and port; returns validity.
    bool Fn2B2660(const std::string& host, unsigned short port);
    // "host:port"; without a colon the address is invalid.
    bool Fn2B2890(const std::string& hostAndPort);
    bool SetWithDefaultPort(const std::string& text, unsigned short port);
    // As SetWithDefaultPort, dotted numbers only: the resolver is never asked.
    bool SetWithDefaultPortNoDNS(const std::string& text, unsigned short port);
    void Fn2B2B00(const PlatSockAddrIn& address);
    void Fn2B2C20(long host, unsigned short port);
    void SetSixByte(const void* sixBytes);
    void SetPort(unsigned short port);
    void SetKeepHostName(bool keep) { mKeepHostName = keep; }

    // The port and address as stored: the six-byte form.
    const void* GetSixByte() const { return &mAddress.mPort; }
    unsigned short GetPort() const;
    unsigned long GetHost() const;
    const PlatSockAddrIn& GetSockAddrIn() const { return mAddress; }
    bool IsValid() const { return mValid; }
    const std::string& GetHostName() const { return mHostName; }
    std::string GetHostString(bool useName) const;
    // "host:port", cut to 49 characters.
    std::string GetHostAndPortString(bool useName) const;

    // Equal port and address; the valid flag and host name are not compared.
    bool operator==(const IPAddr& other) const;
    bool operator!=(const IPAddr& other) const { return !(*this == other); }
    // Port first, then address (the six bytes in order): the order of the maps keyed by address.
    bool operator<(const IPAddr& other) const;
    // Address first (host byte order), then port: the order of the lobby's address column.
    int StringCompare(const IPAddr& other) const;

    static IPAddr GetBroadcastAddr(int port);
    // With check, the host must be one of the machine's resolver addresses; 0 is always taken.
    static bool SetLocalHost(long host, bool check);
    static long GetLocalHost() { return mLocalHost; }
    static IPAddr GetLocalAddr();

    // The chosen local address in host byte order; 0: bind to any address.
    static long mLocalHost;

private:
    void Clear();

    bool mKeepHostName = false;
    std::string mHostName;
    PlatSockAddrIn mAddress;
    bool mValid = false;
};

struct LobbyNetAddress
{
    std::string mName;
    long mAddress = 0;
};

// The machine's addresses: with useAdapters the adapters that are up and not the loopback; when
// that gives none (or without it), the host name's resolver addresses with empty names.
void LobbyGetNetAddresses(std::list<LobbyNetAddress>& out, bool useAdapters);

// Socket statistics, updated only while mEnabled is true (nothing in the library turns it on).
struct NetStats
{
    static bool mEnabled;
    static PlatMutex* mDataCrit;
    static int32_t mNumConstructedSockets;
    static int32_t mNumOpenSockets;
    static int64_t mNumBytesSent;
    static int64_t mNumBytesReceived;
    static int64_t mNumMessagesSent;
    static int64_t mNumMessagesReceived;

    // Adds to a counter under the lock while enabled.
    static void Add(int32_t& counter, int32_t amount);
    static void Add(int64_t& counter, int64_t amount);
};

} // namespace QORAPI
