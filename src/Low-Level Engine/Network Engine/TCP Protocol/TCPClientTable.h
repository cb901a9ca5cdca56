// The host's client addresses on its datagram socket, by client index. A stranger's connection or
// reconnection request makes a pending entry; the client's first other datagram confirms it. The
// table is bounded by the indexes a host can give (254: the host and "nobody" take the last two
// of 256), and a pending entry older than the connection time-out is reclaimed, its index given to
// the next stranger, so that senders who never complete a connection cannot fill it. Confirmed
// entries keep their indexes for the server's life. Lookups go through an ordered index of the
// endpoints, never a scan. Not locked: the server's clients lock guards it.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <vector>

#include "PlatSocket.h"

class TCPClientTable
{
public:
    static constexpr unsigned long kCapacity = 254;

    // The index of the client at this endpoint, or -1.
    long Find(const PlatSockAddrIn& endpoint) const;
    // A datagram from the client at the index: anything but a connection or reconnection request
    // confirms a pending entry.
    void Heard(unsigned long index, bool connectionRequest);
    // A new client at the endpoint, heard at `now` (milliseconds, wrapping): pending entries older
    // than `timeout` are reclaimed first (their indexes added to `reclaimed`), then the lowest
    // reclaimed index or a new one is given; -1 when the table is full.
    long Admit(const PlatSockAddrIn& endpoint, uint32_t now, uint32_t timeout,
               std::vector<unsigned long>& reclaimed);
    // The client's port is forgotten: its next datagram comes from a stranger. Its index is not
    // given again (the session may still name it).
    void Reset(unsigned long index);

    unsigned long Size() const { return static_cast<unsigned long>(mAddresses.size()); }
    // Every index's address; a reset or reclaimed index has port 0, which no sender has.
    const std::vector<PlatSockAddrIn>& Addresses() const { return mAddresses; }
    bool IsPending(unsigned long index) const
    {
        return index < mStates.size() && mStates[index].mPending;
    }

private:
    struct State
    {
        bool mPending = false;
        uint32_t mSince = 0;
    };
    static uint64_t Key(const PlatSockAddrIn& endpoint);
    void Forget(unsigned long index);

    std::vector<PlatSockAddrIn> mAddresses;
    std::vector<State> mStates;
    std::map<uint64_t, unsigned long> mByEndpoint;
    std::set<unsigned long> mFree;
};
