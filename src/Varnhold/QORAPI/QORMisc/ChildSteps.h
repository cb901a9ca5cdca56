// The child operations of an operation that runs either way, one step after another: in a
// blocking run each child runs at once and waits with its result, which the run's loop hands back
// in order (so no reply, however many come, deepens the stack); in an asynchronous run the child
// is tracked and its completion calls the owner back (CallbackHook).
#pragma once

#include <algorithm>
#include <cstdint>
#include <deque>
#include <utility>

#include "AsyncOpTracker.h"

namespace QORAPI {

class ChildSteps
{
public:
    void Clear() { mDone.clear(); }

    // Blocking runs wait at most the smaller of the timeout and the owner's time left.
    void Launch(AsyncOpWithTracker& owner, AsyncOp* op, int32_t kind, uint64_t timeout)
    {
        const SmartPtr<AsyncOp> hold(op);
        if (owner.GetMode() == RunMode_Blocking) {
            op->Run(RunMode_Blocking, std::min<uint64_t>(timeout, owner.TimeLeft()));
            mDone.emplace_back(hold, kind);
            return;
        }
        owner.Track(op, kind);
        op->Run(RunMode_Async, timeout);
    }

    // A blocking run's loop: each finished child to handle(op, kind) while the owner is pending.
    // An owner still pending when no child is left has nothing more to wait for: QS_TimedOut.
    template <class Handle>
    void Drain(AsyncOp& owner, Handle handle)
    {
        while (!mDone.empty() && owner.GetStatus() == QS_Pending) {
            const std::pair<SmartPtr<AsyncOp>, int32_t> done = mDone.front();
            mDone.pop_front();
            handle(done.first.get(), done.second);
        }
        if (owner.GetStatus() == QS_Pending)
            owner.Finish(QS_TimedOut);
    }

    // A finished child that ends the owner: killed (the owner is killed too) or failed (the owner
    // finishes with its status). True when it did.
    static bool EndsOwner(AsyncOp& owner, AsyncOp& child)
    {
        if (child.IsKilled() || child.GetStatus() == QS_Killed) {
            owner.Kill(true);
            return true;
        }
        if (child.GetStatus() != QS_Success) {
            owner.Finish(child.GetStatus());
            return true;
        }
        return false;
    }

private:
    std::deque<std::pair<SmartPtr<AsyncOp>, int32_t>> mDone;
};

} // namespace QORAPI
