/*
 * Routes the datagrams of one repeating receive to registered receive ops, and builds a request
 * with retries on top of that. Bind sets up the receive, QueueOp registers ops by sender, and
 * StaticRecvCallback passes each successful datagram to Dispatch, which finishes the first op that
 * takes it. A receive op without a manager reads from a socket of its own through the same check.
 * The send-receive op starts one receive op per try and reacts to how that one finishes.
 * Completions may call back into these objects, so state is detached or updated before an op is
 * finished or killed.
 */
#include "UDPManager.h"

#include "SocketOps.h"

namespace QORAPI {

namespace {

typedef ParamCompletion<SmartPtr<AsyncOp>, SmartPtr<RefCount>> RefCompletion;

SmartPtr<AsyncOpCompletion> Callback(RefCompletion::Function function, RefCount* parameter)
{
    return SmartPtr<AsyncOpCompletion>(new RefCompletion(function, SmartPtr<RefCount>(parameter)));
}

// A check's result, with a read past the datagram's end meaning "not mine".
QORStatus Check(UDPManagerRecvOp& op, ReadBuffer& reader)
{
    // One reader serves all candidates of a datagram, so each check has to start again at the
    // first byte.
    reader.Rewind();
    try {
        return op.CheckMessage(reader);
    } catch (const ReadBufferException&) {
        return QS_None;
    }
}

// Whether the datagram goes on to the next candidate. A check that asks for more of the same
// sender (QS_ServerReq_Recv) keeps its op registered and pending, like one that declines.
bool PassesOn(QORStatus result)
{
    return result == QS_None || result == QS_ServerReq_Recv;
}

constexpr int kCleanStepEntries = 10;
constexpr unsigned short kOwnDatagramSize = 1024;

} // namespace

UDPManager::UDPManager()
{
    // The cursors are declared before the containers they point into, so they can only be set
    // here, once both containers are constructed.
    mListCursor = mAnySenderOps.end();
    mMapCursor = mPerSenderOps.end();
}

UDPManager::~UDPManager() = default;

QORStatus UDPManager::Bind(int port, bool broadcast)
{
    // Rebinding an open manager ends its registrations and drops the catch-all op. On a manager
    // without a socket Close returns at once, so a catch-all set beforehand stays.
    Close();
    mSocket = new QueueSocket(SocketType_UDP);
    if (broadcast)
        mSocket->SetBroadcast(true);
    const QORStatus status = mSocket->Fn2B0D90(static_cast<unsigned short>(port), false);
    if (status != QS_Success)
        return status;
    mSocket->SetRepeatCompletion(Callback(&UDPManager::StaticRecvCallback, this).get());
    // mDatagramSize is read only here, so a change takes effect with the next Bind; the value has
    // to fit 16 bits.
    mSocket->SetRepeatOp(new RecvBytesFromOp(static_cast<unsigned short>(mDatagramSize)));
    return QS_Success;
}

void UDPManager::Close()
{
    if (!mSocket)
        return;
    // A completion run by the kills below may release the last outside reference to the manager.
    const SmartPtr<UDPManager> self(this);
    const SmartPtr<QueueSocket> socket = mSocket;
    // Cleared before anything is killed, so an op that a completion queues during the close is
    // killed by QueueOp instead of being registered.
    mSocket = nullptr;
    socket->Kill();
    if (mAutoRecvOp) {
        mAutoRecvOp->Kill(true);
        mAutoRecvOp = nullptr;
    }
    AnySenderList anySender;
    // The registrations move to locals first, so completions that reach the manager find it empty
    // and cannot disturb the loops below. The cursors may still point into the moved elements and
    // have to be reset.
    anySender.swap(mAnySenderOps);
    PerSenderMap perSender;
    perSender.swap(mPerSenderOps);
    mListCursor = mAnySenderOps.end();
    mMapCursor = mPerSenderOps.end();
    for (const SmartPtr<UDPManagerRecvOp>& op : anySender) {
        op->mRegistered = false;
        op->Kill(true);
    }
    for (const auto& entry : perSender) {
        entry.second->mRegistered = false;
        entry.second->Kill(true);
    }
}

void UDPManager::SetAutoRecv(bool on)
{
    // The catch-all op is neither run nor registered; it only waits for Dispatch to fill it.
    // Switching on twice keeps the same op.
    if (on && !mAutoRecvOp)
        mAutoRecvOp = new UDPManagerRecvOp;
    else if (!on)
        mAutoRecvOp = nullptr;
}

// An op arrives here directly or from its own RunHook. mRegistered keeps it from being entered
// twice, and the status check from being started again while it is pending.
void UDPManager::QueueOp(UDPManagerRecvOp* op, unsigned long timeout)
{
    const SmartPtr<UDPManagerRecvOp> hold(op);
    if (!op->GetCompletion())
        op->SetCompletion(mDefaultCompletion);
    if (!mSocket) {
        // The op is started before the kill because a kill finishes pending ops; this way the
        // caller still gets its completion.
        if (op->GetStatus() != QS_Pending)
            op->RunAsync(timeout);
        op->Kill(true);
        return;
    }
    CleanStep();
    if (!op->mRegistered) {
        op->mRegistered = true;
        // The address is read at registration. An op that took a datagram as an any-sender op
        // carries that sender's address afterwards, so queueing it again registers it for that
        // sender alone.
        if (op->mAddress.IsValid())
            mPerSenderOps.emplace(op->mAddress, hold);
        else
            mAnySenderOps.push_back(hold);
    }
    if (op->GetStatus() != QS_Pending)
        op->RunAsync(timeout);
}

void UDPManager::Send(const ByteBuffer* bytes, const IPAddr& to)
{
    if (mSocket)
        mSocket->QueueOp(new SendBytesToOp(bytes, to), -1);
}

void UDPManager::Erase(AnySenderList::iterator entry)
{
    // Moves the cursor off the entry, whose iterator the erase invalidates. The extra reference
    // delays a possible destruction of the op until the container is consistent again.
    if (mListCursor == entry)
        ++mListCursor;
    (*entry)->mRegistered = false;
    const SmartPtr<UDPManagerRecvOp> hold = *entry;
    mAnySenderOps.erase(entry);
}

void UDPManager::Erase(PerSenderMap::iterator entry)
{
    if (mMapCursor == entry)
        ++mMapCursor;
    entry->second->mRegistered = false;
    const SmartPtr<UDPManagerRecvOp> hold = entry->second;
    mPerSenderOps.erase(entry);
}

// Ops that time out or are killed do not unregister themselves, so each QueueOp on an open manager
// sweeps up to 10 entries per container, resuming at the cursor. With 25 pending any-sender ops
// and each call adding one, three calls visit 10, 10 and 7 entries, and the cursor returns to the
// start.
void UDPManager::CleanStep()
{
    if (mListCursor == mAnySenderOps.end())
        mListCursor = mAnySenderOps.begin();
    for (int i = 0; i < kCleanStepEntries && mListCursor != mAnySenderOps.end(); ++i) {
        const AnySenderList::iterator entry = mListCursor++;
        if ((*entry)->GetStatus() != QS_Pending)
            Erase(entry);
    }
    if (mListCursor == mAnySenderOps.end())
        mListCursor = mAnySenderOps.begin();

    if (mMapCursor == mPerSenderOps.end())
        mMapCursor = mPerSenderOps.begin();
    for (int i = 0; i < kCleanStepEntries && mMapCursor != mPerSenderOps.end(); ++i) {
        const PerSenderMap::iterator entry = mMapCursor++;
        if (entry->second->GetStatus() != QS_Pending)
            Erase(entry);
    }
    if (mMapCursor == mPerSenderOps.end())
        mMapCursor = mPerSenderOps.begin();
}

void UDPManager::StaticRecvCallback(SmartPtr<AsyncOp> op, SmartPtr<RefCount> manager)
{
    if (op->GetStatus() != QS_Success || op->IsKilled())
        return;
    // The cast relies on Bind installing this callback together with a RecvBytesFromOp.
    const auto* const recv = static_cast<const RecvBytesFromOp*>(op.get());
    static_cast<UDPManager*>(manager.get())->Dispatch(recv->GetBytes(), recv->GetSender());
}

void UDPManager::Dispatch(const ConstSmartPtr<ByteBuffer>& datagram, const IPAddr& sender)
{
    const SmartPtr<UDPManager> self(this);
    ReadBuffer reader;
    if (datagram)
        reader.SetData(datagram->data(), datagram->length());

    // Offers the datagram to the registrations from first to last; true once one took it.
    const auto offer = [&](auto first, auto last, auto opOf, bool setSender) {
        for (auto entry = first; entry != last;) {
            const SmartPtr<UDPManagerRecvOp> op = opOf(entry);
            // The iterator advances before the entry can be erased.
            const auto current = entry++;
            if (op->GetStatus() != QS_Pending) {
                Erase(current);
                continue;
            }
            const QORStatus result = Check(*op, reader);
            if (PassesOn(result))
                continue;
            if (setSender)
                op->mAddress = sender;
            op->mMessage = datagram;
            // Unregistered before Finish, so the completion may queue the same op again or close
            // the manager; no iterator is used after it.
            Erase(current);
            op->Finish(result);
            return true;
        }
        return false;
    };
    const auto range = mPerSenderOps.equal_range(sender);
    if (offer(
            range.first, range.second, [](PerSenderMap::iterator entry) { return entry->second; },
            false))
        return;
    if (offer(
            mAnySenderOps.begin(), mAnySenderOps.end(),
            [](AnySenderList::iterator entry) { return *entry; }, true))
        return;

    if (mAutoRecvOp) {
        const SmartPtr<UDPManagerRecvOp> op = mAutoRecvOp;
        // The successor is in place before the completion runs, so a SetAutoRecv(false) made there
        // takes effect. ForceFinish is used because this op was never started.
        mAutoRecvOp = new UDPManagerRecvOp;
        op->mMessage = datagram;
        op->mAddress = sender;
        op->SetCompletion(mDefaultCompletion);
        op->ForceFinish(QS_Success);
    }
}

UDPManagerRecvOp::UDPManagerRecvOp() = default;

UDPManagerRecvOp::UDPManagerRecvOp(const IPAddr& sender) : mAddress(sender) {}

UDPManagerRecvOp::~UDPManagerRecvOp() = default;

void UDPManagerRecvOp::SetMessageVerifier(UDPMessageVerifier verifier, void* data)
{
    mVerifier = verifier;
    mVerifierData = data;
}

QORStatus UDPManagerRecvOp::CheckMessage(ReadBuffer& reader)
{
    return mVerifier != nullptr ? mVerifier(reader, mVerifierData) : QS_Success;
}

// A manager takes precedence over an own socket. A socket supplied from outside is used as it is
// and, with mOwnsSocket false, outlives the op's cleanup.
void UDPManagerRecvOp::RunHook()
{
    if (GetMode() == RunMode_Blocking) {
        Finish(QS_BlockMode_NotSupported);
        return;
    }
    if (mManager) {
        mManager->QueueOp(this, static_cast<unsigned long>(GetTimeout()));
        return;
    }
    if (!mOwnSocket) {
        mOwnSocket = new QueueSocket(SocketType_UDP);
        mOwnSocket->Fn2B0D90(0, false);
        mOwnsSocket = true;
    }
    QueueOwnRecv();
}

void UDPManagerRecvOp::QueueOwnRecv()
{
    SmartPtr<SocketOp> recv(new RecvBytesFromOp(kOwnDatagramSize));
    recv->SetCompletion(Callback(&UDPManagerRecvOp::StaticRecvCallback, this));
    // Stored before queueing, so that a receive finishing at once is recognised and cleared by
    // OwnRecvCallback.
    mPendingRecv = recv;
    mOwnSocket->QueueOp(recv.get(), -1);
}

void UDPManagerRecvOp::StaticRecvCallback(SmartPtr<AsyncOp> op, SmartPtr<RefCount> recvOp)
{
    static_cast<UDPManagerRecvOp*>(recvOp.get())->OwnRecvCallback(op.get());
}

void UDPManagerRecvOp::OwnRecvCallback(AsyncOp* recv)
{
    if (recv == mPendingRecv.get())
        mPendingRecv = nullptr;
    // Without the pending test, a datagram arriving after the op ended would queue another
    // receive.
    if (recv->GetStatus() != QS_Success || recv->IsKilled() || GetStatus() != QS_Pending)
        return;
    const auto* const datagram = static_cast<const RecvBytesFromOp*>(recv);
    if (mAddress.IsValid() && datagram->GetSender() != mAddress) {
        QueueOwnRecv();
        return;
    }
    ReadBuffer reader;
    if (datagram->GetBytes())
        reader.SetData(datagram->GetBytes()->data(), datagram->GetBytes()->length());
    const QORStatus result = Check(*this, reader);
    if (PassesOn(result))
        QueueOwnRecv();
    else
        Finish(result);
}

void UDPManagerRecvOp::CleanupHook()
{
    // A receive still queued on a shared socket would hold up the ops queued behind it.
    if (mPendingRecv) {
        const SmartPtr<SocketOp> recv = mPendingRecv;
        // Cleared before the kill, whose callback may come straight back into OwnRecvCallback.
        mPendingRecv = nullptr;
        recv->Kill(true);
    }
    if (mOwnsSocket && mOwnSocket) {
        mOwnSocket->Kill();
        mOwnSocket = nullptr;
        mOwnsSocket = false;
    }
}

UDPManagerSendRecvOp::UDPManagerSendRecvOp() = default;

UDPManagerSendRecvOp::~UDPManagerSendRecvOp() = default;

QORStatus UDPManagerSendRecvOp::CheckResponse(ReadBuffer&)
{
    return QS_Success;
}

// The data pointer is the send-receive op itself. A CheckResponse that returns QS_None leaves the
// current try waiting for another datagram.
QORStatus UDPManagerSendRecvOp::VerifyResponse(ReadBuffer& reader, void* op)
{
    return static_cast<UDPManagerSendRecvOp*>(op)->CheckResponse(reader);
}

void UDPManagerSendRecvOp::RunHook()
{
    if (GetMode() == RunMode_Blocking) {
        Finish(QS_BlockMode_NotSupported);
        return;
    }
    mTries = 0;
    if (!mManager) {
        // All tries share this socket, so a late reply to an earlier request can still be taken by
        // a later try.
        mOwnSocket = new QueueSocket(SocketType_UDP);
        mOwnSocket->Fn2B0D90(0, false);
    }
    SendTry();
}

void UDPManagerSendRecvOp::SendTry()
{
    SmartPtr<UDPManagerRecvOp> recv(new UDPManagerRecvOp(mDestination));
    recv->SetCompletion(Callback(&UDPManagerSendRecvOp::StaticRecvCallback, this));
    recv->SetMessageVerifier(&UDPManagerSendRecvOp::VerifyResponse, this);
    // Set before RunAsync, since RecvCallback ignores any receive that is not the current one,
    // even one that finishes at once.
    mCurrentRecvOp = recv;
    if (mManager) {
        if (mManager->GetSocket())
            mManager->GetSocket()->QueueOp(new SendBytesToOp(mRequest.get(), mDestination), -1);
        recv->mManager = mManager;
    } else {
        mOwnSocket->QueueOp(new SendBytesToOp(mRequest.get(), mDestination), -1);
        recv->mOwnSocket = mOwnSocket;
        // The receive must not close the socket in its cleanup, because the next try uses it
        // again.
        recv->mOwnsSocket = false;
    }
    recv->RunAsync(mTryTimeout);
}

void UDPManagerSendRecvOp::StaticRecvCallback(SmartPtr<AsyncOp> op, SmartPtr<RefCount> sendRecvOp)
{
    static_cast<UDPManagerSendRecvOp*>(sendRecvOp.get())->RecvCallback(op.get());
}

// Only a timeout leads to another try; any other status ends the op. With mMaxRetries 2, timeouts
// at mTries 0 and 1 send again and the one at 2 gives QS_NoReply, after three requests in all.
void UDPManagerSendRecvOp::RecvCallback(AsyncOp* recv)
{
    if (GetStatus() != QS_Pending || recv != mCurrentRecvOp.get())
        return;
    const QORStatus status = recv->GetStatus();
    if (status != QS_TimedOut)
        Finish(status);
    else if (mTries >= mMaxRetries)
        Finish(QS_NoReply);
    else {
        ++mTries;
        SendTry();
    }
}

void UDPManagerSendRecvOp::CleanupHook()
{
    if (mCurrentRecvOp) {
        const SmartPtr<UDPManagerRecvOp> recv = mCurrentRecvOp;
        // With the current receive cleared, the callback of the killed one no longer matches and
        // is ignored.
        mCurrentRecvOp = nullptr;
        recv->Kill(true);
    }
    if (mOwnSocket) {
        mOwnSocket->Kill();
        mOwnSocket = nullptr;
    }
}

} // namespace QORAPI
