/*
 * Keeps one prototype per tag id in a single shared list, made under a lock on first use and
 * deleted by Shutdown.
 */
#include "FSPersistentList.h"

#include "FSPersistent.h"

std::atomic<FSPersistentList*> FSPersistentList::sSingleton{nullptr};

TSLockable& FSPersistentList::CreateSingletonLock()
{
    // Made on first use rather than by static initialisation, whose order across files is unknown.
    static TSLockable lock;
    return lock;
}

FSPersistentList* FSPersistentList::Instance()
{
    // Pairs with the release store below, so a thread that sees the pointer also sees the finished
    // list.
    FSPersistentList* list = sSingleton.load(std::memory_order_acquire);
    if (list != nullptr) {
        return list;
    }
    TSReadWriteLock* const lock = CreateSingletonLock().mLock;
    lock->WriteLock();
    // Looks again, since another thread may have made the list while this one waited for the lock.
    list = sSingleton.load(std::memory_order_acquire);
    if (list == nullptr) {
        list = new FSPersistentList;
        sSingleton.store(list, std::memory_order_release);
    }
    lock->WriteUnlock();
    return list;
}

void FSPersistentList::Shutdown(bool)
{
    TSReadWriteLock* const lock = CreateSingletonLock().mLock;
    lock->WriteLock();
    // The pointer becomes null before the delete, so a later Instance call makes a new, empty
    // list.
    delete sSingleton.exchange(nullptr, std::memory_order_acq_rel);
    lock->WriteUnlock();
}

FSPersistentList::~FSPersistentList()
{
    for (auto& [tag, prototype] : mPrototypes) {
        delete prototype;
    }
    mPrototypes.clear();
}

ESResult FSPersistentList::RegisterPersistent(FSPersistent* prototype)
{
    const std::int64_t tag = prototype->GetTagID();
    mLock->WriteLock();
    // emplace leaves an existing entry alone, so the first prototype for a tag stays.
    const bool added = mPrototypes.emplace(tag, prototype).second;
    mLock->WriteUnlock();
    if (!added) {
        delete prototype;
        return keseAlready;
    }
    return keseOK;
}

FSPersistent* FSPersistentList::CreateDefaultPersistent(long tag) const
{
    const auto found = mPrototypes.find(tag);
    return found == mPrototypes.end() ? nullptr : found->second->CreateDefault();
}
