// The shared list of the servers of one service, in the order requests try them. Requests copy
// the rotation when they start and report every server they gave up on, which moves it to the
// back. The first list copy after a fill is shuffled once, spreading clients over the servers.
#pragma once

#include <list>
#include <map>
#include <set>
#include <string>

#include "CriticalSection.h"
#include "IPAddr.h"
#include "RefCount.h"

namespace QORAPI {

class DirEntity;

class ServerContext : public RefCount
{
public:
    typedef std::list<SmartPtr<DirEntity>> EntityList;
    typedef std::map<std::wstring, EntityList> DirMap;

    ServerContext() = default;
    ~ServerContext() override;
    ServerContext(const ServerContext&) = delete;
    ServerContext& operator=(const ServerContext&) = delete;

    // False without change for an invalid address or one already held.
    bool AddAddress(const IPAddr& address);
    // The addresses of the services (never directories) of the list, only those called name when
    // name is neither null nor empty; true when one was added.
    bool AddAddressesFromDir(const EntityList& entities, const wchar_t* name);
    // The same on the entry of path; false without change when path is not in the map.
    bool AddAddressesFromDir(const DirMap& dirs, const std::wstring& path, const wchar_t* name);
    // Clear and fill within one hold of the lock.
    bool AtomicClearAndAddAddressesFromDir(const EntityList& entities, const wchar_t* name);
    bool AtomicClearAndAddAddressesFromDir(const DirMap& dirs, const std::wstring& path,
                                           const wchar_t* name);
    // Empties the context and arms the shuffle of the next list copy.
    void Clear();
    void RemoveAllAddresses() { Clear(); }
    bool RemoveAddress(const IPAddr& address);
    // Moves a held address to the back of the rotation.
    void NotifyFailed(const IPAddr& address);
    // The rotation in order, after the shuffle when it is due.
    void CopyAddresses(std::list<IPAddr>& out);
    // The held addresses in address order; never shuffles.
    void CopyAddresses(std::set<IPAddr>& out);

    void SetShuffleOnFirstCopy(bool shuffle);
    bool GetShuffleOnFirstCopy() const { return mShuffleOnFirstCopy; }
    bool IsShuffled() const { return mShuffled; }
    size_t GetCount();

    // Test seam: the generator of the shuffle (null: the C library's, seeded from the calendar).
    typedef unsigned (*RandomFunction)();
    static void SetRandomFunction(RandomFunction random);

private:
    void ShuffleIfDue();

    CriticalSection mLock;
    std::list<IPAddr> mRotation;
    std::map<IPAddr, std::list<IPAddr>::iterator> mIndex;
    bool mShuffleOnFirstCopy = true;
    bool mShuffled = false;

    static RandomFunction mRandom;
};

} // namespace QORAPI
