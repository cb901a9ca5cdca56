// Kept-alive HTTP/1.1 connections shared by many GET operations, one connection per host text
// (port included, compared without case). A connection pipelines its ops: while one op waits for
// its response, the next op's request is already sent on the same socket. A connection that
// loses its socket in the middle of a pipeline sends the affected requests again, in request
// order, on a new connection; after three such losses it runs its ops one at a time until it is
// killed.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <string>

#include "AsyncOp.h"
#include "BlockingSocket.h"
#include "CriticalSection.h"
#include "HTTPGetOp.h"
#include "RefCount.h"
#include "StringUtil.h"

namespace QORAPI {

class HTTPSession;

class HTTPConnection : public RefCount
{
public:
    explicit HTTPConnection(HTTPSession* session = nullptr);
    ~HTTPConnection() override;

    // The op is sent with the others of this connection; its own completion runs once it ended.
    void QueueOp(HTTPGetOp* op);
    // Ends every op: a queued one completes with QS_Killed, a running one without a completion.
    void Kill();
    int32_t GetNumOps();
    bool IsPipelining();
    int32_t GetPipelineFailures();
    // Ops whose request is sent and that wait for an earlier op's response.
    int32_t GetWaitingForResponse();

    static constexpr int32_t kMaxPipelineFailures = 3;

private:
    enum Queue
    {
        Queue_Send = 0,
        Queue_Response = 1,
    };
    struct Slot
    {
        SmartPtr<HTTPGetOp> mOp;
        SmartPtr<AsyncOpCompletion> mSaved;
    };

    void QueueOp(HTTPGetOp* op, int queue);
    void RunOp(int queue);
    void OpCallback(HTTPGetOp* op);
    static void StaticOpCallback(SmartPtr<AsyncOp> op, SmartPtr<HTTPConnection> connection);

    CriticalSection mLock;
    SmartPtr<BlockingSocket> mSocket;
    int32_t mPipelineFailures = 0;
    int32_t mResponses = 0;
    bool mPipelining = true;
    std::deque<SmartPtr<HTTPGetOp>> mQueues[2];
    bool mRecovering = false;
    Slot mSlots[2];
    // The order in which ops were added, kept until each is handed back to its owner, so that a
    // rebuilt pipeline sends its requests in their first order.
    std::map<const HTTPGetOp*, uint64_t> mSequence;
    uint64_t mNextSequence = 0;
};

class HTTPSession : public RefCount
{
public:
    HTTPSession() = default;
    ~HTTPSession() override;

    void AddOp(HTTPGetOp* op);
    void KillAll();
    int32_t GetNumOps();
    // The connection of a host text, made on first use (tests look at its state).
    SmartPtr<HTTPConnection> GetConnection(const std::string& host);

private:
    struct HostLess
    {
        bool operator()(const std::string& a, const std::string& b) const
        {
            return StringCompareNoCase(a, b) < 0;
        }
    };

    CriticalSection mLock;
    std::map<std::string, SmartPtr<HTTPConnection>, HostLess> mConnections;
};

} // namespace QORAPI
