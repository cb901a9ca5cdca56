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
    Stop(true);
    PurgeOps();
}

void SocketThreadSimple::AddSocketOp(SocketOp* op)
{
    AutoCrit lock(mLock);
    mOps.insert(SmartPtr<SocketOp>(op));
    op->SetInSocketThread(true);
}

void SocketThreadSimple::RemoveSocketOp(SocketOp* op)
{
    AutoCrit lock(mLock);
    const auto found = mOps.find(SmartPtr<SocketOp>(op));
    if (found == mOps.end())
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
        for (auto entry = mOps.begin(); entry != mOps.end();) {
            SocketOp* const op = entry->get();
            if (DoOp(op)) {
                op->SetInSocketThread(false);
                const SmartPtr<SocketOp> hold = *entry;
                entry = mOps.erase(entry);
            } else {
                ++entry;
            }
        }
    }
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
