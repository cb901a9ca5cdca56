/*
 * Keeps addresses and states in two vectors that grow together, a map from packed endpoint to
 * index, and a set of indexes to give out again. Admit first sweeps stale pending entries through
 * Forget, then fills a slot and its map entry. Find asks the map alone, so both sides must change
 * together.
 */
#include "TCPClientTable.h"

uint64_t TCPClientTable::Key(const PlatSockAddrIn& endpoint)
{
    // Address, port and family take separate bits, so different endpoints cannot share a key.
    return (static_cast<uint64_t>(endpoint.mAddress) << 32) |
           (static_cast<uint64_t>(endpoint.mPort) << 16) | (endpoint.mFamily & 0xFFFFu);
}

long TCPClientTable::Find(const PlatSockAddrIn& endpoint) const
{
    if (endpoint.mPort == 0) {
        return -1;
    }
    const auto found = mByEndpoint.find(Key(endpoint));
    return found != mByEndpoint.end() ? static_cast<long>(found->second) : -1;
}

void TCPClientTable::Heard(const unsigned long index, const bool connectionRequest)
{
    if (index < mStates.size() && !connectionRequest) {
        mStates[index].mPending = false;
    }
}

long TCPClientTable::Admit(const PlatSockAddrIn& endpoint, const uint32_t now,
                           const uint32_t timeout, std::vector<unsigned long>& reclaimed)
{
    for (unsigned long index = 0; index < mStates.size(); ++index) {
        State& state = mStates[index];
        // Unsigned subtraction survives the clock's wrap: from 0xFFFFFF00 to 0x100 is 512 ms.
        if (state.mPending && static_cast<uint32_t>(now - state.mSince) >= timeout) {
            Forget(index);
            state.mPending = false;
            mFree.insert(index);
            reclaimed.push_back(index);
        }
    }
    unsigned long index = 0;
    if (!mFree.empty()) {
        index = *mFree.begin();
        mFree.erase(mFree.begin());
        mAddresses[index] = endpoint;
    } else if (mAddresses.size() < kCapacity) {
        index = static_cast<unsigned long>(mAddresses.size());
        mAddresses.push_back(endpoint);
        mStates.emplace_back();
    } else {
        return -1;
    }
    mStates[index].mPending = true;
    mStates[index].mSince = now;
    mByEndpoint[Key(endpoint)] = index;
    return static_cast<long>(index);
}

void TCPClientTable::Reset(const unsigned long index)
{
    if (index >= mAddresses.size()) {
        return;
    }
    Forget(index);
    // No longer pending, the index is skipped by Admit's sweep and so never reaches the free set.
    mStates[index].mPending = false;
}

void TCPClientTable::Forget(const unsigned long index)
{
    PlatSockAddrIn& address = mAddresses[index];
    const auto found = address.mPort != 0 ? mByEndpoint.find(Key(address)) : mByEndpoint.end();
    if (found != mByEndpoint.end() && found->second == index) {
        mByEndpoint.erase(found);
    }
    // Cleared last, because the key above is built from the port.
    address.mPort = 0;
}
