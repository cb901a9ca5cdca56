#include "PingOp.h"

#include <algorithm>
#include <cstdlib>
#include <ctime>

#include "QORClock.h"
#include "ReadBuffer.h"
#include "SocketOps.h"
#include "WriteBuffer.h"

namespace QORAPI {

namespace {

constexpr uint8_t kCompactHeader = 3;
constexpr uint8_t kCommonService = 1;
constexpr uint8_t kPingRequest = 5;
constexpr uint8_t kPingReply = 6;
constexpr QORStatus kDatagramTooLarge = 10040;

typedef ParamCompletion<SmartPtr<AsyncOp>, SmartPtr<RefCount>> SelfCompletion;

bool IsPingReply(ReadBuffer& reader)
{
    return reader.ReadByte() == kCompactHeader && reader.ReadByte() == kCommonService &&
           reader.ReadByte() == kPingReply;
}

} // namespace

PingOp::PingOp(const IPAddr& server, unsigned char lengthFieldSize, bool extended)
    : ServerRequestOp(server), mExtended(extended)
{
    mLengthFieldSize = lengthFieldSize;
}

QORStatus PingOp::GetNextRequest()
{
    WriteBuffer out(mLengthFieldSize);
    out.AppendByte(kCompactHeader);
    out.AppendByte(kCommonService);
    out.AppendByte(kPingRequest);
    out.AppendLong(QORClockMilliseconds());
    out.AppendByte(mExtended ? 1 : 0);
    mRequest = out.ToByteBuffer();
    return QS_ServerReq_Recv;
}

QORStatus PingOp::CheckResponse()
{
    ReadBuffer reader(*mReply);
    if (!IsPingReply(reader))
        return InvalidReplyHeader();
    mRoundTripTime = static_cast<int32_t>(QORClockMilliseconds() - reader.ReadLong());
    if (reader.BytesLeft() > 0) {
        reader.ReadString(mText1, 2);
        reader.ReadString(mText2, 2);
        mNumber1 = reader.ReadLong();
        reader.ReadString(mText3, 2);
        mNumber2 = reader.ReadLong();
        reader.ReadString(mText4, 2);
        mFlag = reader.ReadByte() != 0;
        if (reader.BytesLeft() > 0) {
            reader.ReadString(mText5, 2);
            reader.ReadString(mText6, 2);
        }
    }
    return QS_Success;
}

void PingOp::Reset()
{
    mText1.clear();
    mText2.clear();
    mText3.clear();
    mText4.clear();
    mText5.clear();
    mText6.clear();
    mNumber1 = mNumber2 = 0;
    mFlag = false;
}

void MultiPingOp::AddServer(const IPAddr& address)
{
    SmartPtr<MultiPingStruct> server(new MultiPingStruct);
    server->mAddress = address;
    mPending.push_back(server);
}

void MultiPingOp::AddServers(const DirEntityList& entities, const wchar_t* name)
{
    const bool filter = name != nullptr && name[0] != L'\0';
    for (const SmartPtr<DirEntity>& entity : entities) {
        if (!entity || entity->mType == kDirEntityDirectory || (filter && entity->mName != name))
            continue;
        const IPAddr address = entity->GetNetAddrAsIP();
        if (!address.IsValid())
            continue;
        SmartPtr<MultiPingStruct> server(new MultiPingStruct);
        server->mAddress = address;
        server->mEntity = entity;
        mPending.push_back(server);
    }
}

SmartPtr<ServerContext> MultiPingOp::GetServerContext(bool answeredOnly) const
{
    SmartPtr<ServerContext> context(new ServerContext);
    context->SetShuffleOnFirstCopy(false);
    for (const SmartPtr<MultiPingStruct>& result : mResults)
        if (!answeredOnly || result->mRoundTripTime != -1)
            context->AddAddress(result->mAddress);
    return context;
}

ConstSmartPtr<ByteBuffer> MultiPingOp::GetRequest(MultiPingStruct* server)
{
    server->mNonce = std::rand();
    server->mSendTime = QORClockMilliseconds();
    WriteBuffer out;
    out.AppendByte(kCompactHeader);
    out.AppendByte(kCommonService);
    out.AppendByte(kPingRequest);
    out.AppendLong(static_cast<uint32_t>(server->mNonce));
    out.AppendByte(0);
    return out.ToByteBuffer();
}

int MultiPingOp::HandleResponse(MultiPingStruct* server, const ByteBuffer* reply)
{
    if (reply == nullptr || reply->length() < 7)
        return 0;
    ReadBuffer reader(*reply);
    if (!IsPingReply(reader) || static_cast<int32_t>(reader.ReadLong()) != server->mNonce)
        return 0;
    server->mRoundTripTime = static_cast<int32_t>(QORClockElapsed(server->mSendTime));
    return 1;
}

void MultiPingOp::RunHook()
{
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    mResults.clear();
    mBatchSizes.clear();
    mSocket = new BlockingSocket(SocketType_UDP);
    const QORStatus status = mSocket->Fn2B0D90(0, false);
    if (status != QS_Success) {
        Finish(status);
        return;
    }
    if (GetMode() == RunMode_Blocking) {
        RunBlocking();
        return;
    }
    AutoCrit lock(mLock);
    mSocket->SetRepeatCompletion(new SelfCompletion(&MultiPingOp::StaticDatagram, this));
    mSocket->SetRepeatOp(new RecvBytesFromOp(mRecvSize));
    if (mPending.empty())
        Finish(QS_Success);
    else
        SendBatchAsync();
}

void MultiPingOp::PrepareBatch()
{
    mBatch.clear();
    size_t count = 0;
    while (count < mBatchSize && !mPending.empty()) {
        const SmartPtr<MultiPingStruct> server = mPending.front();
        mPending.pop_front();
        mBatch[server->mAddress] = server;
        ++count;
    }
    mBatchSizes.push_back(count);
}

bool MultiPingOp::HandleDatagram(QORStatus status, const ByteBuffer* bytes, const IPAddr& sender)
{
    if (status == QS_Success) {
        const auto found = mBatch.find(sender);
        if (found != mBatch.end()) {
            const SmartPtr<MultiPingStruct> server = found->second;
            const int answer = HandleResponse(server.get(), bytes);
            if (answer == 1)
                mResults.push_back(server);
            else if (answer == 2)
                mPending.push_back(server);
            if (answer == 1 || answer == 2)
                mBatch.erase(found);
        }
    }
    return status == QS_Success || status == kDatagramTooLarge;
}

void MultiPingOp::FinishBatch()
{
    for (const auto& entry : mBatch) {
        MultiPingStruct& server = *entry.second;
        ++server.mTries;
        if (server.mTries < mMaxTries)
            mPending.push_back(entry.second);
        else
            mResults.push_back(entry.second);
    }
    mBatch.clear();
}

void MultiPingOp::SendBatchAsync()
{
    if (mBatchTimer)
        mBatchTimer->Kill(true);
    PrepareBatch();
    for (const auto& entry : mBatch) {
        SmartPtr<SendBytesToOp> send(
            new SendBytesToOp(GetRequest(entry.second.get()).get(), entry.first));
        mSocket->QueueOp(send.get(), -1);
    }
    mBatchTimer = new AsyncOp;
    mBatchTimer->SetCompletion(new SelfCompletion(&MultiPingOp::StaticBatchTimer, this));
    mBatchTimer->RunAsTimer(mBatchTimeout);
}

void MultiPingOp::StaticDatagram(SmartPtr<AsyncOp> op, SmartPtr<RefCount> self)
{
    static_cast<MultiPingOp*>(self.get())->OnDatagram(op.get());
}

void MultiPingOp::StaticBatchTimer(SmartPtr<AsyncOp> op, SmartPtr<RefCount> self)
{
    static_cast<MultiPingOp*>(self.get())->OnBatchTimer(op.get());
}

void MultiPingOp::OnDatagram(AsyncOp* op)
{
    AutoCrit lock(mLock);
    const auto* const receive = dynamic_cast<const RecvBytesFromOp*>(op);
    if (GetStatus() != QS_Pending || receive == nullptr || !mSocket ||
        receive->GetSocket().get() != mSocket.get())
        return;
    const size_t before = mBatch.size();
    if (!HandleDatagram(receive->GetStatus(), receive->GetBytes().get(), receive->GetSender())) {
        Finish(receive->GetStatus());
        return;
    }
    if (before == 0 || !mBatch.empty())
        return;
    if (!mPending.empty())
        SendBatchAsync();
    else
        Finish(QS_Success);
}

void MultiPingOp::OnBatchTimer(AsyncOp* op)
{
    AutoCrit lock(mLock);
    if (GetStatus() != QS_Pending || op != mBatchTimer.get() || op->GetStatus() != QS_TimedOut)
        return;
    FinishBatch();
    if (!mPending.empty())
        SendBatchAsync();
    else
        Finish(QS_Success);
}

void MultiPingOp::RunBlocking()
{
    while (TimeLeft() > 0 && !mPending.empty()) {
        PrepareBatch();
        const uint32_t start = QORClockMilliseconds();
        QORStatus batchStatus = QS_Success;
        for (const auto& entry : mBatch) {
            const QORStatus sent = mSocket->SendBytesTo(
                GetRequest(entry.second.get()).get(), entry.first,
                static_cast<unsigned long>(std::min<uint64_t>(mBatchTimeout, TimeLeft())));
            if (sent != QS_Success) {
                batchStatus = sent;
                break;
            }
        }
        while (batchStatus == QS_Success && !mBatch.empty()) {
            const uint32_t elapsed = QORClockElapsed(start);
            if (elapsed >= mBatchTimeout)
                break;
            const uint64_t wait = std::min<uint64_t>(mBatchTimeout - elapsed, TimeLeft());
            if (wait == 0)
                break;
            ConstSmartPtr<ByteBuffer> bytes;
            IPAddr sender;
            const QORStatus received =
                mSocket->RecvBytesFrom(bytes, mRecvSize, sender, static_cast<unsigned long>(wait));
            if (received == QS_TimedOut)
                break;
            if (!HandleDatagram(received, bytes.get(), sender))
                batchStatus = received;
        }
        FinishBatch();
        if (batchStatus != QS_Success && batchStatus != QS_TimedOut) {
            Finish(batchStatus);
            return;
        }
    }
    Finish(QS_Success);
}

void MultiPingOp::CleanupHook()
{
    AutoCrit lock(mLock);
    if (mSocket) {
        const SmartPtr<BlockingSocket> socket = mSocket;
        mSocket = nullptr;
        // The repeat completion holds this op: dropping it first breaks the cycle.
        socket->SetRepeatCompletion(nullptr);
        socket->Close();
    }
    if (mBatchTimer) {
        const SmartPtr<AsyncOp> timer = mBatchTimer;
        mBatchTimer = nullptr;
        timer->Kill(true);
    }
    FinishBatch();
    // Whatever is still pending had no answer.
    for (const SmartPtr<MultiPingStruct>& server : mPending)
        mResults.push_back(server);
    mPending.clear();
    if (mSortResults)
        mResults.sort([](const SmartPtr<MultiPingStruct>& a, const SmartPtr<MultiPingStruct>& b) {
            return static_cast<uint32_t>(a->mRoundTripTime) <
                   static_cast<uint32_t>(b->mRoundTripTime);
        });
}

} // namespace QORAPI
