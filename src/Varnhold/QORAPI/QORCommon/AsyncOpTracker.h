// AsyncOpTracker keeps running operations under numeric identifiers, so that an owner can tell
// whether an op is still its own and kill all of them at once. AsyncOpWithTracker is an operation
// made of tracked child operations: it is called back as each child completes while it is itself
// still running, and kills the remaining children when it completes.
#pragma once

#include <cstdint>
#include <map>

#include "AsyncOp.h"
#include "CriticalSection.h"

namespace QORAPI {

struct AsyncOpTrackerEntry;

// The two maps kept in step: by identifier (entries) and by op (positions in the first map).
struct AsyncOpTrackerMaps
{
    typedef std::multimap<uint64_t, AsyncOpTrackerEntry*> ByIdentifier;
    typedef std::multimap<SmartPtr<AsyncOp>, ByIdentifier::iterator> ByOp;

    AsyncOpTrackerMaps() = default;
    ~AsyncOpTrackerMaps();
    AsyncOpTrackerMaps(const AsyncOpTrackerMaps&) = delete;
    AsyncOpTrackerMaps& operator=(const AsyncOpTrackerMaps&) = delete;

    // Erases both records of an entry and releases its reference.
    void Erase(ByIdentifier::iterator entry);

    ByIdentifier mByIdentifier;
    ByOp mByOp;
};

struct AsyncOpTrackerEntry
{
    SmartPtr<AsyncOp> mOp;
    AsyncOpTrackerMaps::ByOp::iterator mByOpRecord;
};

class AsyncOpTracker
{
public:
    AsyncOpTracker() = default;
    AsyncOpTracker(const AsyncOpTracker&) = delete;
    AsyncOpTracker& operator=(const AsyncOpTracker&) = delete;

    // Records the op (unless its identifier or the op itself is already there and duplicates of
    // that kind are not allowed); returns the op.
    AsyncOp* AddOp(AsyncOp* op, uint64_t identifier);
    // True when anything was forgotten.
    bool RemoveOp(AsyncOp* op);
    // Forgets every op, in identifier order, and kills each (its completion is queued).
    void KillAll();

    bool HasOp(AsyncOp* op);
    size_t GetCount();
    void SetAllowDuplicateIdentifiers(bool allow) { mAllowDuplicateIdentifiers = allow; }
    void SetAllowDuplicateOps(bool allow) { mAllowDuplicateOps = allow; }

private:
    CriticalSection mLock;
    AsyncOpTrackerMaps mMaps;
    bool mAllowDuplicateIdentifiers = true;
    bool mAllowDuplicateOps = false;
};

class AsyncOpWithTracker : public AsyncOp
{
public:
    // The completion a tracked child gets: calls the owner back while the owner is pending and the
    // child was still tracked.
    class TrackerCompletion : public AsyncOpCompletion
    {
    public:
        TrackerCompletion(AsyncOpWithTracker* owner, int32_t identifier)
            : mOwner(owner), mIdentifier(identifier)
        {}
        void Complete(SmartPtr<AsyncOp> child) override;

    private:
        SmartPtr<AsyncOpWithTracker> mOwner;
        int32_t mIdentifier;
    };

    // Gives the child a tracker completion (replacing its own) and tracks it; the caller runs it.
    AsyncOp* Track(AsyncOp* child, int32_t identifier);
    // The tracker completion's test and call, for a child whose completion the owner routes itself.
    void Callback(AsyncOp* child, int32_t identifier);

    AsyncOpTracker& GetTracker() { return mTracker; }

protected:
    virtual void CallbackHook(AsyncOp* /*child*/, int32_t /*identifier*/) {}
    // Kills the children still running.
    void CleanupHook() override;

private:
    AsyncOpTracker mTracker;
};

} // namespace QORAPI
