// The thread that keeps every asynchronous socket operation moving: an op whose Start would block
// is handed to it, and each pass calls the op's Continue once (one non-blocking attempt) until the
// op returns something other than QS_TimedOut. The library core owns one; without the core's own
// threads its Pump runs the passes on the application's pumping thread.
#pragma once

#include <cstdint>
#include <vector>

#include "AsyncSocket.h"
#include "CriticalSection.h"
#include "Thread.h"

namespace QORAPI {

class SocketThread : public Thread
{
public:
    ~SocketThread() override;

    // The base does nothing with ops.
    virtual void AddSocketOp(SocketOp* op);
    virtual void RemoveSocketOp(SocketOp* op);
    virtual void Pump(unsigned long ms);
    virtual void PurgeOps();
    // Whether the core starts the object as a thread.
    virtual bool NeedThread() { return true; }

    void SetPumpedByCore(bool pumped) { mPumpedByCore = pumped; }
    bool IsPumpedByCore() const { return mPumpedByCore; }

    // Continues one op the way a pass does; true when it is no longer pending.
    static bool DoOp(SocketOp* op);

protected:
    void ThreadFunc() override;

    CriticalSection mLock;
    bool mPumpedByCore = false;
};

class SocketThreadSimple : public SocketThread
{
public:
    ~SocketThreadSimple() override;

    void AddSocketOp(SocketOp* op) override;
    void RemoveSocketOp(SocketOp* op) override;
    // One pass over every op, then with ms other than 0 a wait of at most min(ms, 20) ms.
    void Pump(unsigned long ms) override;
    // Kills every op (pending ones finish with QS_Killed) and empties the set.
    void PurgeOps() override;

    size_t GetOpCount();

    // The milliseconds between passes of the thread.
    static constexpr unsigned long kPassInterval = 20;

protected:
    void ThreadFunc() override;

private:
    // Ordered by the ops' addresses, each op at most once; contiguous, so that a pass over many
    // waiting ops walks memory in order.
    std::vector<SmartPtr<SocketOp>> mOps;
};

} // namespace QORAPI
