// A socket that runs the socket operations given to it one after another, each asynchronously
// with its own time-out, with one completion per operation in order. Beside the queue it can run
// one repeating operation (the receive of the next message, datagram or connection): after each
// success a fresh duplicate starts at once and the result goes to the repeat completion. A TCP
// operation that fails closes the socket; a queued close takes effect once the queue before it
// has drained, or after its time limit. Completions are called with the socket's lock released.
#pragma once

#include <cstdint>
#include <list>
#include <utility>

#include "AsyncSocket.h"

namespace QORAPI {

// Carries the close completion and the status that caused a close; the queue never runs it.
class CloseOp : public SocketOp
{
public:
    explicit CloseOp(AsyncSocket* socket = nullptr) : SocketOp(socket) {}
    QORStatus Continue() override;
};

class QueueSocket : public AsyncSocket
{
public:
    explicit QueueSocket(int type);
    ~QueueSocket() override;

    // Time-outs in milliseconds, -1 none.
    void QueueOp(SocketOp* op, long timeout);
    // Starts the op at once when no queued op runs; otherwise as QueueOp.
    void QueueOpFast(SocketOp* op, unsigned timeout);
    void SetRepeatOp(SocketOp* op);
    void SetRepeatCompletion(AsyncOpCompletion* completion);
    void SetQueueCompletion(AsyncOpCompletion* completion);
    void SetCloseCompletion(AsyncOpCompletion* completion);
    // Closes once the ops queued before have run; with a time-out other than -1 at the latest
    // after it (the close completion then sees QS_Killed).
    void QueueClose(long timeout);
    void StartCloseTimer(long ms);
    void CancelCloseTimer();

    const SmartPtr<SocketOp>& GetRepeatOp() const { return mRepeatOp; }
    bool IsClosing() const { return mClosing; }
    size_t GetQueueLength();

    static void StaticOpCallback(SmartPtr<AsyncOp> op, SmartPtr<RefCount> socket);
    static void StaticCloseTimerCallback(SmartPtr<AsyncOp> op, SmartPtr<RefCount> socket);

protected:
    void OpenHook() override;
    void CloseHook() override;
    void KillHook() override;
    AsyncSocket* Duplicate() override;

private:
    SmartPtr<AsyncOpCompletion> MakeOpCallback();
    void AdvanceQueue();
    void StartRepeatOp();
    void OpCallback(AsyncOp* op);
    void CloseTimerCallback(AsyncOp* op);
    // Closes and reports a CloseOp with the status to the close completion, when there is one.
    void CloseAndReport(const SmartPtr<AsyncOpCompletion>& closeCompletion, QORStatus status);

    SmartPtr<AsyncOpCompletion> mQueueCompletion;
    SmartPtr<AsyncOpCompletion> mCurrentCompletion;
    SmartPtr<AsyncOpCompletion> mRepeatCompletion;
    SmartPtr<AsyncOpCompletion> mCloseCompletion;
    SmartPtr<SocketOp> mRepeatOp;
    SmartPtr<SocketOp> mCurrentOp;
    SmartPtr<AsyncOp> mCloseTimer;
    std::list<std::pair<SmartPtr<SocketOp>, uint64_t>> mQueue;
    bool mClosing = false;
};

} // namespace QORAPI
