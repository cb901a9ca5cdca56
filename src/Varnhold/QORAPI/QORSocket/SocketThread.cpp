/*
 * Drives pending socket ops from a set shared under mLock. AddSocketOp enters an op and marks it
 * as in the thread, Pump continues the ops through DoOp and then drops those no longer pending,
 * and RemoveSocketOp and PurgeOps take ops out early. The mark is cleared whenever an op leaves
 * the set, so mark and membership have to change together.
 */
#include "SocketThread.h"

#include <algorithm>
#include <vector>

namespace QORAPI {

SocketThread::~SocketThread() = default;

void SocketThread::AddSocketOp(SocketOp*) {}

void SocketThread::RemoveSocketOp(SocketOp*) {}

void SocketThread::Pump(unsigned long) {}

void SocketThread::PurgeOps() {}

void SocketThread::ThreadFunc()
{
    while (!mStopped)
        Pump(1000);
}

// QS_TimedOut from Continue leaves the op pending for a later pass. The mark is cleared before
// Finish, so a completion already sees the op as released.
bool SocketThread::DoOp(SocketOp* op)
{
    if (op->GetStatus() == QS_Pending) {
        const QORStatus status = op->Continue();
        if (status != QS_TimedOut) {
            op->SetInSocketThread(false);
            op->Finish(status);
        }
    }
    return op->GetStatus() != QS_Pending;
}

SocketThreadSimple::~SocketThreadSimple()
{
    // Stop comes first, while mOps still exists, since the thread's passes use the set.
    Stop(true);
    PurgeOps();
}

namespace {

bool ByAddress(const SmartPtr<SocketOp>& entry, const SocketOp* op)
{
    return entry.get() < op;
}

} // namespace

void SocketThreadSimple::AddSocketOp(SocketOp* op)
{
    AutoCrit lock(mLock);
    const auto place = std::lower_bound(mOps.begin(), mOps.end(), op, &ByAddress);
    if (place == mOps.end() || place->get() != op)
        mOps.insert(place, SmartPtr<SocketOp>(op));
    op->SetInSocketThread(true);
}

void SocketThreadSimple::RemoveSocketOp(SocketOp* op)
{
    AutoCrit lock(mLock);
    const auto found = std::lower_bound(mOps.begin(), mOps.end(), op, &ByAddress);
    if (found == mOps.end() || found->get() != op)
        return;
    op->SetInSocketThread(false);
    // The set's reference may be the op's last; it goes after the erase.
    const SmartPtr<SocketOp> hold = *found;
    mOps.erase(found);
}

void SocketThreadSimple::Pump(unsigned long ms)
{
    {
        AutoCrit lock(mLock);
        // Ops that are no longer pending leave the set after the walk, in one compaction.
        bool anyDone = false;
        // An index survives an insertion made during a finish, where an iterator would not. DoOp
        // stands left of || so that one finished op does not short-circuit the rest.
        for (size_t i = 0; i < mOps.size(); ++i)
            anyDone = DoOp(mOps[i].get()) || anyDone;
        if (anyDone) {
            // Survivors keep their order, which the binary searches by address rely on.
            auto keep = mOps.begin();
            for (auto entry = mOps.begin(); entry != mOps.end(); ++entry) {
                if ((*entry)->GetStatus() == QS_Pending) {
                    *keep++ = std::move(*entry);
                } else {
                    (*entry)->SetInSocketThread(false);
                    *entry = nullptr;
                }
            }
            mOps.erase(keep, mOps.end());
        }
    }
    // Waiting outside the lock lets other threads change the set meanwhile. Pump(1000) waits at
    // most 20 ms, Pump(5) at most 5.
    if (ms != 0)
        mSignal.Wait(static_cast<uint32_t>(std::min(ms, kPassInterval)));
}

void SocketThreadSimple::PurgeOps()
{
    std::vector<SmartPtr<SocketOp>> ops;
    {
        AutoCrit lock(mLock);
        ops.assign(mOps.begin(), mOps.end());
        for (const SmartPtr<SocketOp>& op : ops)
            op->SetInSocketThread(false);
        mOps.clear();
    }
    // Killing outside the lock: an op's finish may reach back into the set.
    for (const SmartPtr<SocketOp>& op : ops)
        op->Kill(true);
}

size_t SocketThreadSimple::GetOpCount()
{
    AutoCrit lock(mLock);
    return mOps.size();
}

void SocketThreadSimple::ThreadFunc()
{
    while (!mStopped)
        Pump(kPassInterval);
}

} // namespace QORAPI
