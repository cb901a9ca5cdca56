#include "HTTPSession.h"

#include <algorithm>
#include <vector>

namespace QORAPI {

HTTPConnection::HTTPConnection(HTTPSession* /*session*/) {}

HTTPConnection::~HTTPConnection() = default;

void HTTPConnection::QueueOp(HTTPGetOp* op)
{
    AutoCrit hold(mLock);
    if (mSequence.find(op) == mSequence.end())
        mSequence[op] = mNextSequence++;
    op->mSendOnly = mPipelining;
    op->mReceiveOnly = false;
    QueueOp(op, mPipelining ? Queue_Send : Queue_Response);
}

void HTTPConnection::QueueOp(HTTPGetOp* op, int queue)
{
    AutoCrit hold(mLock);
    mQueues[queue].emplace_back(op);
    if (mQueues[queue].size() == 1)
        RunOp(queue);
}

void HTTPConnection::RunOp(int queue)
{
    AutoCrit hold(mLock);
    if (mRecovering || mQueues[queue].empty() || mSlots[queue].mOp)
        return;
    const SmartPtr<HTTPGetOp> op = mQueues[queue].front();
    mQueues[queue].pop_front();
    mSlots[queue].mOp = op;
    mSlots[queue].mSaved = op->GetCompletion();
    op->SetCompletion(SmartPtr<AsyncOpCompletion>(
        new ParamCompletion<SmartPtr<AsyncOp>, SmartPtr<HTTPConnection>>(
            &HTTPConnection::StaticOpCallback, SmartPtr<HTTPConnection>(this))));
    op->mCloseRequested = false;
    op->mResume = false;
    op->SetSocket(mSocket.get());
    op->RunAsync(op->GetTimeout());
}

void HTTPConnection::StaticOpCallback(SmartPtr<AsyncOp> op, SmartPtr<HTTPConnection> connection)
{
    connection->OpCallback(static_cast<HTTPGetOp*>(op.get()));
}

void HTTPConnection::OpCallback(HTTPGetOp* op)
{
    const SmartPtr<HTTPGetOp> hold(op);
    // Completions of ops handed back to their owners, called once the lock is let go.
    std::vector<std::pair<SmartPtr<HTTPGetOp>, SmartPtr<AsyncOpCompletion>>> done;
    {
        AutoCrit lock(mLock);
        int queue = -1;
        for (int i = 0; i < 2; ++i)
            if (mSlots[i].mOp.get() == op)
                queue = i;
        if (queue < 0)
            return;
        const SmartPtr<AsyncOpCompletion> saved = mSlots[queue].mSaved;
        mSlots[queue].mOp = nullptr;
        mSlots[queue].mSaved = nullptr;
        op->SetCompletion(saved);
        const QORStatus status = op->GetStatus();

        if (!mRecovering) {
            mSocket = op->GetSocket();
            if (queue == Queue_Response && mSocket && ++mResponses >= 3)
                mPipelineFailures = 0;
            const bool busy = !mQueues[Queue_Response].empty() || mSlots[Queue_Send].mOp ||
                              mSlots[Queue_Response].mOp;
            if (!mSocket && mPipelining && busy) {
                // The pipeline is lost: what was sent on the old socket is sent again.
                mRecovering = true;
                for (Slot& slot : mSlots)
                    if (slot.mOp)
                        slot.mOp->Kill(true);
            }
        }

        if (mRecovering) {
            const bool sent = queue == Queue_Send && status == QS_HTTP_SendSuccess;
            if (queue == Queue_Send || (status != QS_Success && !sent)) {
                mQueues[Queue_Send].emplace_back(op);
            } else {
                mSequence.erase(op);
                done.emplace_back(hold, saved);
            }
            if (!mSlots[Queue_Send].mOp && !mSlots[Queue_Response].mOp) {
                if (mPipelining && ++mPipelineFailures >= kMaxPipelineFailures)
                    mPipelining = false;
                std::vector<SmartPtr<HTTPGetOp>> again;
                for (std::deque<SmartPtr<HTTPGetOp>>& waiting : mQueues) {
                    again.insert(again.end(), waiting.begin(), waiting.end());
                    waiting.clear();
                }
                // Sequence numbers are unique, so the order is the one the ops were added in.
                std::sort(again.begin(), again.end(),
                          [this](const SmartPtr<HTTPGetOp>& a, const SmartPtr<HTTPGetOp>& b) {
                              return mSequence[a.get()] < mSequence[b.get()];
                          });
                mRecovering = false;
                mSocket = nullptr;
                for (const SmartPtr<HTTPGetOp>& again_op : again) {
                    again_op->mSendOnly = mPipelining;
                    again_op->mReceiveOnly = false;
                    mQueues[mPipelining ? Queue_Send : Queue_Response].push_back(again_op);
                }
                RunOp(mPipelining ? Queue_Send : Queue_Response);
            }
        } else {
            if (queue == Queue_Send && status == QS_HTTP_SendSuccess && mSocket) {
                op->mSendOnly = false;
                op->mReceiveOnly = true;
                QueueOp(op, Queue_Response);
            } else {
                mSequence.erase(op);
                done.emplace_back(hold, saved);
            }
            RunOp(queue);
        }
    }
    for (const auto& [finished, completion] : done)
        if (completion)
            completion->Complete(SmartPtr<AsyncOp>(finished.get()));
}

void HTTPConnection::Kill()
{
    std::vector<SmartPtr<HTTPGetOp>> queued;
    {
        AutoCrit hold(mLock);
        mRecovering = false;
        mPipelineFailures = 0;
        mResponses = 0;
        mPipelining = true;
        for (Slot& slot : mSlots) {
            const SmartPtr<HTTPGetOp> op = slot.mOp;
            slot.mOp = nullptr;
            slot.mSaved = nullptr;
            if (op) {
                mSequence.erase(op.get());
                op->Kill(true);
            }
        }
        for (std::deque<SmartPtr<HTTPGetOp>>& waiting : mQueues) {
            queued.insert(queued.end(), waiting.begin(), waiting.end());
            waiting.clear();
        }
        for (const SmartPtr<HTTPGetOp>& op : queued)
            mSequence.erase(op.get());
        if (mSocket) {
            mSocket->Kill();
            mSocket = nullptr;
        }
    }
    for (const SmartPtr<HTTPGetOp>& op : queued) {
        const bool pending = op->GetStatus() == QS_Pending;
        op->Kill(true);
        if (!pending)
            op->ForceFinish(QS_Killed);
    }
}

int32_t HTTPConnection::GetNumOps()
{
    AutoCrit hold(mLock);
    int32_t count = 0;
    for (int i = 0; i < 2; ++i)
        count += (mSlots[i].mOp ? 1 : 0) + static_cast<int32_t>(mQueues[i].size());
    return count;
}

bool HTTPConnection::IsPipelining()
{
    AutoCrit hold(mLock);
    return mPipelining;
}

int32_t HTTPConnection::GetWaitingForResponse()
{
    AutoCrit hold(mLock);
    return static_cast<int32_t>(mQueues[Queue_Response].size());
}

int32_t HTTPConnection::GetPipelineFailures()
{
    AutoCrit hold(mLock);
    return mPipelineFailures;
}

HTTPSession::~HTTPSession() = default;

SmartPtr<HTTPConnection> HTTPSession::GetConnection(const std::string& host)
{
    AutoCrit hold(mLock);
    SmartPtr<HTTPConnection>& connection = mConnections[host];
    if (!connection)
        connection = new HTTPConnection(this);
    return connection;
}

void HTTPSession::AddOp(HTTPGetOp* op)
{
    AutoCrit hold(mLock);
    GetConnection(op->mHost)->QueueOp(op);
}

void HTTPSession::KillAll()
{
    AutoCrit hold(mLock);
    for (auto& [host, connection] : mConnections)
        connection->Kill();
}

int32_t HTTPSession::GetNumOps()
{
    AutoCrit hold(mLock);
    int32_t count = 0;
    for (auto& [host, connection] : mConnections)
        count += connection->GetNumOps();
    return count;
}

} // namespace QORAPI
