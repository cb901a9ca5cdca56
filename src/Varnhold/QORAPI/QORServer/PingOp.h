// The common service's ping (compact header 3, 1, 5; reply 3, 1, 6). PingOp measures the round
// trip to one server over a TCP request exchange and can ask for the server's information.
// MultiPingOp pings many servers over one UDP socket, in batches with retries, and ranks them by
// their answer time; GetServerContext turns the ranking into a context that lists the fastest
// servers first.
#pragma once

#include <cstdint>
#include <list>
#include <map>
#include <string>

#include "AsyncOp.h"
#include "BlockingSocket.h"
#include "DirEntity.h"
#include "ServerRequestOp.h"

namespace QORAPI {

class PingOp : public ServerRequestOp
{
public:
    PingOp(const IPAddr& server, unsigned char lengthFieldSize, bool extended);

    bool mExtended;
    int32_t mRoundTripTime = -1;
    std::string mText1, mText2, mText3, mText4, mText5, mText6;
    uint32_t mNumber1 = 0;
    uint32_t mNumber2 = 0;
    bool mFlag = false;

protected:
    QORStatus GetNextRequest() override;
    QORStatus CheckResponse() override;
    void Reset() override;
};

struct MultiPingStruct : public RefCount
{
    IPAddr mAddress;
    // -1 while no answer came.
    int32_t mRoundTripTime = -1;
    // Batches in which the server stayed unanswered.
    uint32_t mTries = 0;
    uint32_t mSendTime = 0;
    int32_t mNonce = 0;
    SmartPtr<DirEntity> mEntity;
};

class MultiPingOp : public AsyncOp
{
public:
    typedef std::list<SmartPtr<MultiPingStruct>> PingList;

    MultiPingOp() = default;

    void AddServer(const IPAddr& address);
    // The services of the list (never directories), only those called name when name is neither
    // null nor empty, with a valid address; each keeps its entity.
    void AddServers(const DirEntityList& entities, const wchar_t* name);
    void ClearServers() { mPending.clear(); }
    // A context of the results in result order (only answered ones with answeredOnly), which
    // tries them in that order: no shuffle.
    SmartPtr<ServerContext> GetServerContext(bool answeredOnly) const;

    const PingList& GetResults() const { return mResults; }
    const PingList& GetPending() const { return mPending; }
    // Batches sent in the last run (a test reads how the servers were split).
    const std::list<size_t>& GetBatchSizes() const { return mBatchSizes; }

    uint16_t mBatchSize = 20;
    uint8_t mMaxTries = 3;
    uint32_t mBatchTimeout = 3000;
    uint16_t mRecvSize = 2048;
    bool mSortResults = true;

protected:
    void RunHook() override;
    void CleanupHook() override;
    // The request datagram, with a new nonce and the send time recorded.
    virtual ConstSmartPtr<ByteBuffer> GetRequest(MultiPingStruct* server);
    // 0 not an answer for this server; 1 answered; 2 ask again.
    virtual int HandleResponse(MultiPingStruct* server, const ByteBuffer* reply);

private:
    static void StaticDatagram(SmartPtr<AsyncOp> op, SmartPtr<RefCount> self);
    static void StaticBatchTimer(SmartPtr<AsyncOp> op, SmartPtr<RefCount> self);
    void OnDatagram(AsyncOp* op);
    void OnBatchTimer(AsyncOp* op);
    void PrepareBatch();
    // False for a status that a datagram receive may not end with.
    bool HandleDatagram(QORStatus status, const ByteBuffer* bytes, const IPAddr& sender);
    void FinishBatch();
    void SendBatchAsync();
    void RunBlocking();

    PingList mPending;
    std::map<IPAddr, SmartPtr<MultiPingStruct>> mBatch;
    PingList mResults;
    std::list<size_t> mBatchSizes;
    SmartPtr<BlockingSocket> mSocket;
    SmartPtr<AsyncOp> mBatchTimer;
};

} // namespace QORAPI
