#include "QueueSocket.h"

namespace QORAPI {

namespace {

typedef ParamCompletion<SmartPtr<AsyncOp>, SmartPtr<RefCount>> SocketCompletion;

// Marks where a queued close takes effect.
class QueueCloseOp : public SocketOp
{
public:
    QueueCloseOp() { SetRunAsyncImmediately(false); }
    QORStatus Continue() override { return QS_Success; }
};

// The op callback of an op started at once, holding the completion the op had before.
class QueueOpFastCompletion : public SocketCompletion
{
public:
    QueueOpFastCompletion(QueueSocket* socket, const SmartPtr<AsyncOpCompletion>& wrapped)
        : SocketCompletion(&QueueSocket::StaticOpCallback, SmartPtr<RefCount>(socket)),
          mWrapped(wrapped)
    {}
    SmartPtr<AsyncOpCompletion> mWrapped;
};

uint64_t ToTimeout(long timeout)
{
    return timeout < 0 ? kQORNoTimeout : static_cast<uint64_t>(timeout);
}

} // namespace

QORStatus CloseOp::Continue()
{
    mSocket->Close();
    return QS_Success;
}

QueueSocket::QueueSocket(int type) : AsyncSocket(type) {}

QueueSocket::~QueueSocket() = default;

AsyncSocket* QueueSocket::Duplicate()
{
    return new QueueSocket(GetType());
}

SmartPtr<AsyncOpCompletion> QueueSocket::MakeOpCallback()
{
    return SmartPtr<AsyncOpCompletion>(
        new SocketCompletion(&QueueSocket::StaticOpCallback, SmartPtr<RefCount>(this)));
}

size_t QueueSocket::GetQueueLength()
{
    AutoCrit lock(mLock);
    return mQueue.size();
}

void QueueSocket::QueueOp(SocketOp* op, long timeout)
{
    AutoCrit lock(mLock);
    op->SetSocket(this);
    op->SetTimeout(ToTimeout(timeout));
    if (!op->GetCompletion())
        op->SetCompletion(mQueueCompletion);
    mQueue.emplace_back(SmartPtr<SocketOp>(op), ToTimeout(timeout));
    AdvanceQueue();
}

void QueueSocket::QueueOpFast(SocketOp* op, unsigned timeout)
{
    AutoCrit lock(mLock);
    if (mCurrentOp || !mQueue.empty()) {
        QueueOp(op, static_cast<long>(timeout));
        return;
    }
    const SmartPtr<SocketOp> hold(op);
    op->SetSocket(this);
    const SmartPtr<AsyncOpCompletion> own =
        op->GetCompletion() ? op->GetCompletion() : mQueueCompletion;
    op->SetCompletion(SmartPtr<AsyncOpCompletion>(new QueueOpFastCompletion(this, own)));
    op->RunAsync(timeout);
    if (op->GetStatus() == QS_Pending) {
        mCurrentOp = op;
        mCurrentCompletion = own;
    }
}

void QueueSocket::SetRepeatOp(SocketOp* op)
{
    AutoCrit lock(mLock);
    mRepeatOp = op;
    StartRepeatOp();
}

void QueueSocket::SetRepeatCompletion(AsyncOpCompletion* completion)
{
    AutoCrit lock(mLock);
    mRepeatCompletion = completion;
}

void QueueSocket::SetQueueCompletion(AsyncOpCompletion* completion)
{
    AutoCrit lock(mLock);
    mQueueCompletion = completion;
}

void QueueSocket::SetCloseCompletion(AsyncOpCompletion* completion)
{
    AutoCrit lock(mLock);
    mCloseCompletion = completion;
}

void QueueSocket::QueueClose(long timeout)
{
    AutoCrit lock(mLock);
    mClosing = true;
    if (mRepeatOp)
        mRepeatOp->Kill(true);
    // The marker carries no completion of its own: its end is reported as the close.
    mQueue.emplace_back(SmartPtr<SocketOp>(new QueueCloseOp), kQORNoTimeout);
    AdvanceQueue();
    if (timeout != -1)
        StartCloseTimer(timeout);
}

void QueueSocket::StartCloseTimer(long ms)
{
    AutoCrit lock(mLock);
    CancelCloseTimer();
    if (ms == 0)
        return;
    SmartPtr<AsyncOp> timer(new AsyncOp);
    timer->SetCompletion(SmartPtr<AsyncOpCompletion>(
        new SocketCompletion(&QueueSocket::StaticCloseTimerCallback, SmartPtr<RefCount>(this))));
    mCloseTimer = timer;
    timer->RunAsync(ToTimeout(ms));
}

void QueueSocket::CancelCloseTimer()
{
    AutoCrit lock(mLock);
    const SmartPtr<AsyncOp> timer = mCloseTimer;
    mCloseTimer = nullptr;
    if (timer)
        timer->Kill(true);
}

void QueueSocket::AdvanceQueue()
{
    if (mCurrentOp || mQueue.empty())
        return;
    const SmartPtr<SocketOp> op = mQueue.front().first;
    const uint64_t timeout = mQueue.front().second;
    mQueue.pop_front();
    mCurrentOp = op;
    mCurrentCompletion = op->GetCompletion();
    op->SetCompletion(MakeOpCallback());
    op->SetSocket(this);
    // Only queues the start for the thread that pumps the op container.
    op->RunAsync(timeout);
}

void QueueSocket::StartRepeatOp()
{
    if (!mRepeatOp || mRepeatOp->GetStatus() == QS_Pending)
        return;
    mRepeatOp->SetCompletion(MakeOpCallback());
    mRepeatOp->SetSocket(this);
    mRepeatOp->RunAsync(kQORNoTimeout);
}

void QueueSocket::StaticOpCallback(SmartPtr<AsyncOp> op, SmartPtr<RefCount> socket)
{
    static_cast<QueueSocket*>(socket.get())->OpCallback(op.get());
}

void QueueSocket::StaticCloseTimerCallback(SmartPtr<AsyncOp> op, SmartPtr<RefCount> socket)
{
    static_cast<QueueSocket*>(socket.get())->CloseTimerCallback(op.get());
}

void QueueSocket::OpCallback(AsyncOp* op)
{
    const SmartPtr<AsyncOp> holdOp(op);
    AutoCrit lock(mLock);
    const QORStatus status = op->GetStatus();
    const bool mustClose = (status != QS_Success && GetType() != SocketType_UDP) || !IsValid();
    SmartPtr<AsyncOpCompletion> completion;
    bool willClose = false;
    if (op == mCurrentOp.get()) {
        completion = mCurrentCompletion;
        mCurrentOp = nullptr;
        mCurrentCompletion = nullptr;
        // The op gets its own completion back, so it can be queued again.
        op->SetCompletion(completion);
        if (mustClose || (mClosing && mQueue.empty()))
            willClose = true;
        else
            AdvanceQueue();
    } else if (op == mRepeatOp.get()) {
        completion = mRepeatCompletion;
        if (!mustClose && !op->IsKilled()) {
            mRepeatOp = mRepeatOp->Duplicate();
            StartRepeatOp();
        } else {
            mRepeatOp = nullptr;
            if (op->IsKilled() && mClosing)
                completion = nullptr;
            else
                willClose = true;
        }
    } else {
        if (const auto* fast =
                dynamic_cast<const QueueOpFastCompletion*>(op->GetCompletion().get()))
            completion = fast->mWrapped;
        willClose = mustClose;
    }
    const SmartPtr<AsyncOpCompletion> closeCompletion = willClose ? mCloseCompletion : nullptr;
    // The socket may lose its last other holder in a completion.
    const SmartPtr<QueueSocket> self(this);
    lock.Leave();
    if (completion)
        completion->Complete(holdOp);
    if (willClose)
        CloseAndReport(closeCompletion, status);
}

void QueueSocket::CloseTimerCallback(AsyncOp* op)
{
    AutoCrit lock(mLock);
    if (op != mCloseTimer.get() || op->GetStatus() != QS_TimedOut)
        return;
    mCloseTimer = nullptr;
    const SmartPtr<AsyncOpCompletion> closeCompletion = mCloseCompletion;
    const SmartPtr<QueueSocket> self(this);
    lock.Leave();
    CloseAndReport(closeCompletion, QS_Killed);
}

void QueueSocket::CloseAndReport(const SmartPtr<AsyncOpCompletion>& closeCompletion,
                                 QORStatus status)
{
    Close();
    if (!closeCompletion)
        return;
    SmartPtr<CloseOp> closeOp(new CloseOp(this));
    closeOp->SetCompletion(closeCompletion);
    closeOp->ForceFinish(status);
}

void QueueSocket::OpenHook()
{
    mClosing = false;
}

void QueueSocket::CloseHook()
{
    mClosing = false;
    if (mRepeatOp) {
        const SmartPtr<SocketOp> repeat = mRepeatOp;
        mRepeatOp = nullptr;
        repeat->SetCompletion(mRepeatCompletion);
        repeat->Kill(true);
    }
    if (mCurrentOp) {
        const SmartPtr<SocketOp> current = mCurrentOp;
        mCurrentOp = nullptr;
        current->SetCompletion(mCurrentCompletion);
        mCurrentCompletion = nullptr;
        current->Kill(true);
    }
    for (auto& entry : mQueue)
        entry.first->Kill(false);
    mQueue.clear();
    CancelCloseTimer();
}

void QueueSocket::KillHook()
{
    mQueueCompletion = nullptr;
    mCurrentCompletion = nullptr;
    mRepeatCompletion = nullptr;
    mCloseCompletion = nullptr;
}

} // namespace QORAPI
