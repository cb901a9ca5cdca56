// The media base of the database: every loadable media item (graphic object, graphic effect, sound,
// music) is made from its table row at start and loads its heavy media (models, textures, samples,
// scores) only when its first user asks, releasing them when the last user lets go.
//
// The use-count protocol, under the media class's VHDatabaseLock:
//   LoadMedia: a held (or loading) media gains a user and waits until the loading has ended; the
//   first user sets the count to 1 and the loading flag, loads outside the lock, then clears the flag.
//   UnloadMedia: waits while loading; count 0 nothing, above 1 one less, 1: 0 and the media released.
#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "VHDatabaseLock.h"

class VHMedia
{
public:
    virtual ~VHMedia();
    // 0 on success, else the class's failure code (9 for a missing model or sample).
    virtual long LoadMedia() = 0;
    virtual long UnloadMedia() = 0;

    // The media-table entry (graphic objects by dbgraphics row), null past the end or for an empty row.
    static VHMedia* Get(unsigned long index);
    static unsigned long GetCount();
};

// One entry per dbgraphics row, empty rows null; filled by VHGraphicObject::LoadTable, emptied by
// VHDeleteMediaTable.
extern std::vector<VHMedia*> gMediaTable;

// The use count and loading flag of one media object, with the steps of the use-count protocol.
// The count is only read and written under the class's lock; the flag is also read outside it
// while a user waits for a load to end.
class VHMediaUse
{
public:
    // Under the lock: when the media is held or loading, one more user, then (outside the lock) the
    // wait for the loading to end, and false. Otherwise the caller is the first user: count 1,
    // loading flag set, true; the caller loads and then calls EndLoading.
    bool AddUser(VHDatabaseLock& lock);

    // The two-step form for classes that prepare outside the lock before they commit to loading.
    // First step, under the lock: like AddUser when the media is held (false); true when it is not,
    // changing nothing.
    bool IsFirstUser(VHDatabaseLock& lock);
    // Second step, under the lock again: when another thread became the first user meanwhile, one
    // more user, the wait, false; otherwise count 1 and the loading flag, true.
    bool ClaimFirstUser(VHDatabaseLock& lock);

    // Under the lock: clears the loading flag. With `keepUser` false the first user is taken off
    // again (a failed load that does not count its user); users that came while it loaded take
    // themselves off through KeepWaitedUser.
    void EndLoading(VHDatabaseLock& lock, bool keepUser);

    // After AddUser answered false: under the lock, whether the media is held (`held()`). A user
    // whose wait ended on a failed first load is taken off again and false answered, so that such
    // a load counts none of its users and a later first user tries again.
    template <typename Held>
    bool KeepWaitedUser(VHDatabaseLock& lock, Held held)
    {
        VHDatabaseLockHold hold(lock);
        if (held())
            return true;
        DropUser();
        return false;
    }

    // Sleeps 1 ms at a time while a load runs on another thread, for at most 10 s (a load still
    // running then is logged and the caller goes on). The loading thread itself never waits: a load
    // that reaches back to its own media counts its user and goes on instead of waiting for itself.
    void WaitWhileLoading() const;

    // Called with the lock held: count 0 nothing and false; above 1 one less and false; 1: 0 and
    // true (the caller releases the media before it lets the lock go).
    bool DropUser();

    // Sets a count above 1 back to 1 (an object being destroyed releases whatever the users).
    void ForceSingleUser();

    int64_t GetCount() const { return mCount.load(); }
    bool IsLoading() const { return mLoading.load(); }

private:
    std::atomic<int64_t> mCount{0};
    std::atomic<bool> mLoading{false};
    std::atomic<uint32_t> mLoader{0}; // the loading thread's id while a load runs
};
