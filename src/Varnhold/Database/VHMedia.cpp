/*
 * Looks up media by table position and keeps the use count that makes one thread load an object
 * while later users wait. AddUser and EndLoading change the state under the lock, but the waiting
 * is done after it is released, because the loader needs that lock to end the load.
 */
#include "VHMedia.h"

#include "ESVerify.h"
#include "PlatThread.h"
#include "PlatTime.h"
#include "VHDatabaseLock.h"

namespace {

constexpr uint32_t kLoadWaitLimit = 10000;

} // namespace

std::vector<VHMedia*> gMediaTable;

VHMedia::~VHMedia() = default;

VHMedia* VHMedia::Get(unsigned long index)
{
    return index < gMediaTable.size() ? gMediaTable[index] : nullptr;
}

unsigned long VHMedia::GetCount()
{
    return static_cast<unsigned long>(gMediaTable.size());
}

bool VHMediaUse::AddUser(VHDatabaseLock& lock)
{
    lock.Lock();
    if (mCount.load() != 0) {
        mCount.fetch_add(1);
        lock.Unlock();
        WaitWhileLoading();
        return false;
    }
    mCount.store(1);
    // Stored before the flag, so a thread that sees the flag set also sees whose load it is.
    mLoader.store(PlatCurrentThreadId());
    mLoading.store(true);
    lock.Unlock();
    return true;
}

bool VHMediaUse::IsFirstUser(VHDatabaseLock& lock)
{
    lock.Lock();
    if (mCount.load() != 0) {
        mCount.fetch_add(1);
        lock.Unlock();
        WaitWhileLoading();
        return false;
    }
    lock.Unlock();
    return true;
}

bool VHMediaUse::ClaimFirstUser(VHDatabaseLock& lock)
{
    // The count is tested again here, since the lock was free after IsFirstUser.
    return AddUser(lock);
}

void VHMediaUse::EndLoading(VHDatabaseLock& lock, bool keepUser)
{
    lock.Lock();
    // With two waiters the count goes from 3 to 2.
    if (!keepUser && mCount.load() > 0)
        mCount.fetch_sub(1);
    mLoader.store(0);
    mLoading.store(false);
    lock.Unlock();
}

// A load that never ends (its thread was stopped, or waits on this one) would otherwise hold a
// release or a teardown for ever.
void VHMediaUse::WaitWhileLoading() const
{
    if (!mLoading.load())
        return;
    const uint32_t self = PlatCurrentThreadId();
    const uint32_t start = PlatTimeMilliseconds();
    while (mLoading.load() && mLoader.load() != self) {
        // The unsigned difference survives a counter wrap: from 4294967290 to 10 is 16 ms.
        if (PlatTimeMilliseconds() - start >= kLoadWaitLimit) {
            ESReportMessage("A media load on thread %u did not end within %u ms: going on without "
                            "waiting for it\n",
                            static_cast<unsigned>(mLoader.load()),
                            static_cast<unsigned>(kLoadWaitLimit));
            return;
        }
        PlatSleep(1);
    }
}

bool VHMediaUse::DropUser()
{
    // A separate load and store lose no update only because the caller holds the lock.
    const int64_t count = mCount.load();
    if (count == 0)
        return false;
    if (count > 1) {
        mCount.store(count - 1);
        return false;
    }
    mCount.store(0);
    return true;
}

void VHMediaUse::ForceSingleUser()
{
    if (mCount.load() > 1)
        mCount.store(1);
}
