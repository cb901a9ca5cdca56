/*
 * Keeps a numbered log in which each entry has one answered flag per registered slot, and an
 * answer settles its slot's flag until none is outstanding. Slots are registered first, because
 * sending works from the client table and a transfer needs the queue that registration creates.
 * Remote slots get exported bytes through protocol 0, while the host's own copy is handled by a
 * direct call that may log its answer on the spot. One lock guards the log and the client table,
 * another the transfer queues, which a thread of their own works off block by block.
 */
#include "NEMessageManager.h"

#include <cmath>
#include <cstring>

#include "NEEngineMessages.h"
#include "NEProtocol.h"
#include "NESynchronousCommunications.h"
#include "PlatTime.h"
#include "TMTime.h"
#include "TSEvent.h"

namespace {

constexpr unsigned long kMaxFailedStarts = 1000;
constexpr uint32_t kProgressReportMs = 2000;
// Sets the pace of transfers: each time this wait runs out, one step is made for every slot that
// has work.
constexpr unsigned long kXferStepMs = 500;

// Looks the protocol up on every call instead of keeping it, so callers must be ready for null,
// which stands for any result but keseOK.
NEProtocol* Protocol()
{
    NEProtocol* protocol = nullptr;
    return NEProtocol::GetProtocol(0, protocol) == keseOK ? protocol : nullptr;
}

} // namespace

NEMessageManager::NEMessageManager(NEMessageManagerOwner* inOwner)
    : mCurrentMessageNumber(0), mForceTurnOnAnswer(false), mOwner(inOwner), mNextXferId(1),
      mRegisteredSlots(0)
{}

// Gives back the log's reference on each message and deletes unfinished transfers. Neither lock is
// taken, so the transfer thread and all other callers must be done by then.
NEMessageManager::~NEMessageManager()
{
    for (Entry& entry : mLog) {
        if (entry.mMessage != nullptr) {
            entry.mMessage->Dereference();
        }
    }
    for (auto& queue : mXferQueues) {
        for (Xfer* const xfer : queue.second) {
            xfer->mFile.Close();
            delete xfer;
        }
    }
}

// A send time of 0 marks an entry that expects no answer, whatever its count says.
bool NEMessageManager::Awaiting(const Entry& inEntry) const
{
    return inEntry.mSendTime != 0 && inEntry.mOutstanding != 0;
}

// The caller must hold mLogLock and drop the pointer when it lets go, since Store erases entries.
NEMessageManager::Entry* NEMessageManager::Find(uint64_t inNumber)
{
    for (Entry& entry : mLog) {
        if (entry.mNumber == inNumber) {
            return &entry;
        }
    }
    return nullptr;
}

// Entries beyond the newest kLogSize leave the log unless they still await answers, so that a
// wait for a silent machine never counts as answered; kLogLimit bounds them all.
uint64_t NEMessageManager::Store(NEMessage* inMessage, uint8_t inTarget, bool inExpectResponse)
{
    // The number is read and advanced under this one lock, so two senders cannot get the same one.
    // The added reference belongs to the log entry.
    TSCriticalSectionLock lock(mLogLock);
    inMessage->Reference();
    Entry entry;
    entry.mNumber = mCurrentMessageNumber;
    entry.mMessage = inMessage;
    for (const auto& client : mClients) {
        // True means nothing is awaited from that slot. With slots 1, 2 and 254 registered, a
        // message to all that wants answers starts with three false flags, one to slot 2 with only
        // that flag false, and one that wants no answer with all true.
        const bool answered = inTarget == kNESlotNone
                                  ? !inExpectResponse
                                  : !(inExpectResponse && client.first == inTarget);
        entry.mAnswered[client.first] = answered;
    }
    // This count has to match the number of false flags: 3, 1 and 0 in those three cases.
    entry.mOutstanding = !inExpectResponse ? 0 : (inTarget == kNESlotNone ? mRegisteredSlots : 1);
    entry.mSendTime = inExpectResponse ? TMGetTime() : 0;
    // A clock reading of exactly 0 would make the entry look as if it expected nothing.
    if (inExpectResponse && entry.mSendTime == 0) {
        entry.mSendTime = 1;
    }
    mLog.push_back(entry);
    if (mLog.size() > kLogSize) {
        unsigned long candidates = static_cast<unsigned long>(mLog.size()) - kLogSize;
        // Only the entries older than the newest 50 are examined. With 53 logged and the oldest
        // still awaited, i moves on to 1, the next two are erased while candidates falls from 3 to
        // 1, and 51 remain. After an erase i stays, because the following entry has moved into its
        // place.
        for (unsigned long i = 0; i < candidates;) {
            if (Awaiting(mLog[i])) {
                ++i;
                continue;
            }
            mLog[i].mMessage->Dereference();
            mLog.erase(mLog.begin() + static_cast<long>(i));
            --candidates;
        }
        // Above the hard limit the oldest entries go even when answers are pending, and later
        // lookups of their numbers find nothing.
        while (mLog.size() > kLogLimit) {
            mLog.front().mMessage->Dereference();
            mLog.pop_front();
        }
    }
    return mCurrentMessageNumber++;
}

// Without a protocol or a published server nothing is exported and the result is keseBadData. The
// exported array is owned here and freed as soon as SendTo returns.
ESResult NEMessageManager::SendBytes(NEMessage* inMessage, uint8_t inSlot)
{
    NEProtocol* const protocol = Protocol();
    NEServer* const server = mOwner->GetServer();
    if (protocol == nullptr || server == nullptr) {
        return keseBadData;
    }
    unsigned char* bytes = nullptr;
    unsigned long size = 0;
    inMessage->ExportMessage(&bytes, size);
    const ESResult result = protocol->SendTo(server, inSlot, bytes, size);
    delete[] bytes;
    return result;
}

// Plays the client's part for the host. Answers built here go straight to LogResponse, so the
// message must already be logged for them to count. The caller keeps its reference;
// ProcessSystemMessage is given an extra one.
void NEMessageManager::LoopBack(NEMessage* inMessage)
{
    NESynchronousCommunications& communications = mOwner->GetCommunications();
    switch (inMessage->mMessageType) {
    case kNEMPauseGame:
    case kNEMUnPauseGame: {
        // The common base lets one path fill in either answer. LogResponse keeps no pointer to it,
        // so the reference is dropped right afterwards.
        NEMValueMessage* const answer =
            inMessage->mMessageType == kNEMPauseGame
                ? static_cast<NEMValueMessage*>(new NEMPauseGameResponse())
                : static_cast<NEMValueMessage*>(new NEMUnPauseGameResponse());
        answer->mValue = static_cast<NEMPauseOrder*>(inMessage)->mPauseId;
        answer->mSenderSlot = kNESlotHost;
        LogResponse(answer);
        answer->Dereference();
        return;
    }
    case kNEMCommunicationsTick: {
        const uint32_t tick = static_cast<NEMCommunicationsTick*>(inMessage)->mCommunicationsTick;
        // A tick runs only when it is newer than the last one or when the last one still holds -2.
        // If tick 7 comes round again after 7 has run, it is not executed a second time but is
        // still answered below.
        if (communications.mLastCommunicationsTick == -2 ||
            communications.mLastCommunicationsTick < static_cast<int64_t>(tick)) {
            // Reported before the tick is handed over, hence the plus one: with 9 ticks executed
            // the host reports 10.
            LogResponseTime(kNESlotHost,
                            static_cast<uint32_t>(communications.mCommunicationsTicksExecuted + 1),
                            communications.mCpuLoad);
            inMessage->Reference();
            mOwner->ProcessSystemMessage(inMessage);
            communications.mLastCommunicationsTick = tick;
        }
        NEMCommunicationsTickResponse* const answer = new NEMCommunicationsTickResponse();
        answer->mReachedTick = static_cast<uint32_t>(communications.mCommunicationsTicksExecuted);
        answer->mAnsweredTick = tick;
        answer->mCpuLoad = communications.mCpuLoad;
        answer->mSenderSlot = kNESlotHost;
        LogResponse(answer);
        answer->Dereference();
        return;
    }
    case kNEMServerIsAlive: return;
    // Other types are run without an answer being logged here, so an awaited host flag stays open
    // until LogResponse is given one from elsewhere.
    default:
        inMessage->Reference();
        mOwner->ProcessSystemMessage(inMessage);
        return;
    }
}

// Only messages that expect answers are logged. The others return kNEMessageNumberNone although
// they were sent; with no slot registered the same value means that nothing was sent and the
// host's copy did not run.
uint64_t NEMessageManager::Send(NEMessage* inMessage, bool inExpectResponse)
{
    std::map<uint8_t, Client> slots;
    {
        TSCriticalSectionLock lock(mLogLock);
        if (mRegisteredSlots == 0) {
            return kNEMessageNumberNone;
        }
        // Working on a copy keeps the lock free during the protocol and owner calls below.
        slots = mClients;
    }
    // Logged before the first byte leaves, so that even a very quick answer finds its entry.
    const uint64_t number =
        inExpectResponse ? Store(inMessage, kNESlotNone, true) : kNEMessageNumberNone;
    for (const auto& slot : slots) {
        if (slot.first != kNESlotHost) {
            SendBytes(inMessage, slot.first);
        }
    }
    LoopBack(inMessage);
    return number;
}

// Unlike Send, this logs the message even when no answer is expected, so that it has a number. An
// unregistered slot gives kNEMessageNumberNone.
uint64_t NEMessageManager::SendTo(NEMessage* inMessage, uint8_t inSlot, bool inExpectResponse)
{
    {
        TSCriticalSectionLock lock(mLogLock);
        if (mClients.find(inSlot) == mClients.end()) {
            return kNEMessageNumberNone;
        }
    }
    if (inSlot == kNESlotHost) {
        // Stored first, so that the loop-back's own answer finds its entry.
        const uint64_t number = Store(inMessage, inSlot, inExpectResponse);
        LoopBack(inMessage);
        return number;
    }
    const ESResult sent = SendBytes(inMessage, inSlot);
    // A failed send leaves no log entry and uses up no message number.
    if (sent != keseOK) {
        return sent;
    }
    return Store(inMessage, inSlot, inExpectResponse);
}

uint64_t NEMessageManager::SendToAllAndWait(NEMessage* inMessage, unsigned long inResendInterval,
                                            unsigned long inMaxResends)
{
    const uint64_t number = Send(inMessage, true);
    if (number != kNEMessageNumberNone) {
        // The owner gets the number and the resend limits before it is signalled, so whoever wakes
        // on that event finds them in place.
        mOwner->SetWaitedMessage(number, inMessage->mMessageType, inResendInterval, inMaxResends);
        mForceTurnOnAnswer = true;
        mOwner->SignalWaitForResponse();
    }
    return number;
}

// The search does not stop at the first match: one answer settles its slot in every logged message
// it responds to. An answer that matches nothing still gives keseOK.
ESResult NEMessageManager::LogResponse(const NEMessage* inAnswer)
{
    TSCriticalSectionLock lock(mLogLock);
    for (Entry& entry : mLog) {
        if (entry.mMessage == nullptr || !entry.mMessage->IsResponse(inAnswer)) {
            continue;
        }
        const auto slot = entry.mAnswered.find(inAnswer->mSenderSlot);
        // Skips slots the entry does not know and repeated answers, so each slot lowers the count
        // once at most.
        if (slot == entry.mAnswered.end() || slot->second) {
            continue;
        }
        slot->second = true;
        if (entry.mOutstanding > 0) {
            --entry.mOutstanding;
        }
        // With three slots awaited, the third distinct answer brings the count to 0 and triggers
        // the signal. The owner is called with mLogLock held.
        if (mForceTurnOnAnswer && entry.mOutstanding == 0) {
            mOwner->SignalForceTurn();
        }
    }
    return keseOK;
}

void NEMessageManager::LogResponseTime(uint8_t inSlot, uint32_t inReachedTurn, uint16_t inCpuLoad)
{
    // Fetched before the lock is taken, so the owner is not called while the log is held.
    const uint64_t lastTurn = mOwner->GetLastTickMessageNumber();
    TSCriticalSectionLock lock(mLogLock);
    const auto found = mClients.find(inSlot);
    if (found == mClients.end()) {
        return;
    }
    Client& client = found->second;
    // The position starts at the last index, so the first call wraps to 0 and averages an empty
    // ring to 0. After that the average is renewed every tenth call, before the oldest sample is
    // overwritten: ten samples of 40 ms show up as 40 on the eleventh call.
    client.mResponsePosition = (client.mResponsePosition + 1) % kResponseSamples;
    if (client.mResponsePosition == 0) {
        uint64_t sum = 0;
        for (const uint32_t sample : client.mResponseTimes) {
            sum += sample;
        }
        client.mAverageResponseTime = static_cast<uint32_t>(sum / kResponseSamples);
    }
    client.mCpuPosition = (client.mCpuPosition + 1) % kCpuSamples;
    const Entry* const turn = Find(lastTurn);
    // When the newest turn is not in the log there is nothing to measure against, and both rings
    // keep their old values at this position. The reached turn and the latest load are still
    // updated below.
    if (turn != nullptr) {
        client.mResponseTimes[client.mResponsePosition] =
            inSlot == kNESlotHost ? 0 : TMGetTime() - turn->mSendTime;
        client.mCpuLoads[client.mCpuPosition] = inCpuLoad;
    }
    client.mReachedTurn = inReachedTurn;
    client.mLastCpuLoad = inCpuLoad;
}

// Recounts the false flags and writes the result back to the entry. A number that is not in the
// log gives 0, the same as fully answered, which is why Store holds on to awaited entries.
uint8_t NEMessageManager::NumberOfOutstandingResponses(uint64_t inNumber)
{
    TSCriticalSectionLock lock(mLogLock);
    Entry* const entry = Find(inNumber);
    if (entry == nullptr) {
        return 0;
    }
    uint8_t count = 0;
    for (const auto& slot : entry->mAnswered) {
        count = static_cast<uint8_t>(count + (slot.second ? 0 : 1));
    }
    entry->mOutstanding = count;
    return count;
}

uint64_t NEMessageManager::Resend(uint64_t inNumber)
{
    std::deque<uint8_t> silent;
    NEMessage* message = nullptr;
    {
        TSCriticalSectionLock lock(mLogLock);
        Entry* const entry = Find(inNumber);
        if (entry == nullptr) {
            return kNENotInLog;
        }
        for (const auto& slot : entry->mAnswered) {
            if (!slot.second) {
                silent.push_back(slot.first);
            }
        }
        message = entry->mMessage;
        // The lock is released before sending, and the log may drop this entry meanwhile; the
        // extra reference keeps the message alive until the loop is done.
        message->Reference();
    }
    for (const uint8_t slot : silent) {
        // The repeat expects no answer of its own, because the original entry is still waiting and
        // the answer will match it.
        mOwner->SendMessageTo(slot, message, false);
    }
    message->Dereference();
    return keseOK;
}

// Gives the lowest silent slot, as the map is ordered by slot, or kNESlotNone when everyone has
// answered or the number is unknown.
uint8_t NEMessageManager::WhoHasNotResponded(uint64_t inNumber)
{
    TSCriticalSectionLock lock(mLogLock);
    const Entry* const entry = Find(inNumber);
    if (entry != nullptr) {
        for (const auto& slot : entry->mAnswered) {
            if (!slot.second) {
                return slot.first;
            }
        }
    }
    return kNESlotNone;
}

// Continues that search above inSlot. If slots 1 and 4 are silent, the first call gives 1, this
// one gives 4 after 1, and kNESlotNone after 4.
uint8_t NEMessageManager::WhoHasNotRespondedNext(uint8_t inSlot, uint64_t inNumber)
{
    TSCriticalSectionLock lock(mLogLock);
    const Entry* const entry = Find(inNumber);
    if (entry != nullptr) {
        for (auto slot = entry->mAnswered.upper_bound(inSlot); slot != entry->mAnswered.end();
             ++slot) {
            if (!slot->second) {
                return slot->first;
            }
        }
    }
    return kNESlotNone;
}

// The pointer rests on the log's reference alone, so a caller that keeps it past the next Store
// needs a reference of its own.
NEMessage* NEMessageManager::GetSentMessage(uint64_t inNumber)
{
    TSCriticalSectionLock lock(mLogLock);
    const Entry* const entry = Find(inNumber);
    return entry != nullptr ? entry->mMessage : nullptr;
}

// A slot that joins while answers are awaited counts as missing for those messages; messages
// already answered by everyone stay answered.
ESResult NEMessageManager::RegisterSlot(uint8_t inSlot)
{
    {
        TSCriticalSectionLock lock(mLogLock);
        if (mClients.find(inSlot) != mClients.end()) {
            return keseFailed;
        }
        for (Entry& entry : mLog) {
            if (entry.mAnswered.find(inSlot) != entry.mAnswered.end()) {
                continue;
            }
            const bool waited = Awaiting(entry);
            // A message awaited from two slots is now awaited from three. The newcomer is not sent
            // it here; Resend reaches it through this open flag.
            entry.mAnswered[inSlot] = !waited;
            if (waited) {
                ++entry.mOutstanding;
            }
        }
        // Fresh measurements hold kNEReachedTurnNone, so a new slot does not pull GetLowestCT down
        // before its first report.
        mClients[inSlot] = Client();
        ++mRegisteredSlots;
    }
    TSCriticalSectionLock lock(mXferLock);
    // The index operator creates the empty queue that AddXfer looks for, and leaves an existing
    // one as it is. The two locks are taken one after the other, not nested.
    mXferQueues[inSlot];
    return keseOK;
}

void NEMessageManager::UnregisterSlot(uint8_t inSlot)
{
    {
        TSCriticalSectionLock lock(mLogLock);
        if (mClients.find(inSlot) == mClients.end()) {
            return;
        }
        for (Entry& entry : mLog) {
            const auto slot = entry.mAnswered.find(inSlot);
            if (slot == entry.mAnswered.end()) {
                continue;
            }
            // A slot that leaves without having answered is no longer waited for; one that had
            // answered was already taken off the count.
            if (!slot->second && entry.mOutstanding > 0) {
                --entry.mOutstanding;
            }
            entry.mAnswered.erase(slot);
        }
        mClients.erase(inSlot);
        --mRegisteredSlots;
    }
    NEProtocol* const protocol = Protocol();
    NEServer* const server = mOwner->GetServer();
    // The reset is an optional entry of the protocol, so a null function pointer is passed over.
    if (protocol != nullptr && server != nullptr &&
        protocol->mNPIMResetClientConnection != nullptr) {
        protocol->mNPIMResetClientConnection(server, inSlot);
    }
}

uint16_t NEMessageManager::GetHighestCPU()
{
    TSCriticalSectionLock lock(mLogLock);
    uint16_t highest = 0;
    for (const auto& client : mClients) {
        highest = client.second.mLastCpuLoad > highest ? client.second.mLastCpuLoad : highest;
    }
    return highest;
}

uint32_t NEMessageManager::GetHighestResponseTime()
{
    TSCriticalSectionLock lock(mLogLock);
    uint32_t highest = 0;
    for (const auto& client : mClients) {
        const uint32_t average = client.second.mAverageResponseTime;
        highest = average > highest ? average : highest;
    }
    return highest;
}

// Slots that have not reported hold the starting value and do not matter: turns 12, 9 and none
// give 9. With no slots the result is kNEReachedTurnNone.
uint32_t NEMessageManager::GetLowestCT()
{
    TSCriticalSectionLock lock(mLogLock);
    uint32_t lowest = kNEReachedTurnNone;
    for (const auto& client : mClients) {
        lowest = client.second.mReachedTurn < lowest ? client.second.mReachedTurn : lowest;
    }
    return lowest;
}

uint8_t NEMessageManager::GetSlowestClientCPU()
{
    TSCriticalSectionLock lock(mLogLock);
    uint8_t slowest = kNESlotNone;
    for (const auto& [slot, client] : mClients) {
        for (const uint16_t load : client.mCpuLoads) {
            if (load != 0) {
                slowest = slot;
                break;
            }
        }
    }
    return slowest;
}

// The comparison is strict, so a tie goes to the lower slot, and kNESlotNone is returned while all
// averages are 0. The host's samples are stored as 0, so they do not make it the slowest.
uint8_t NEMessageManager::GetSlowestResponder()
{
    TSCriticalSectionLock lock(mLogLock);
    uint8_t slowest = kNESlotNone;
    uint32_t highest = 0;
    for (const auto& client : mClients) {
        if (client.second.mAverageResponseTime > highest) {
            highest = client.second.mAverageResponseTime;
            slowest = client.first;
        }
    }
    return slowest;
}

// Overwrites every slot's reached turn; the value lasts until that slot's next LogResponseTime.
void NEMessageManager::SetLowestCTs(uint32_t inTurn)
{
    TSCriticalSectionLock lock(mLogLock);
    for (auto& client : mClients) {
        client.second.mReachedTurn = inTurn;
    }
}

// The outputs are left untouched when the slot is not registered.
bool NEMessageManager::GetSlotMeasurements(uint8_t inSlot, uint32_t& outAverageResponseTime,
                                           uint32_t& outReachedTurn, uint16_t& outLastCpuLoad)
{
    TSCriticalSectionLock lock(mLogLock);
    const auto found = mClients.find(inSlot);
    if (found == mClients.end()) {
        return false;
    }
    outAverageResponseTime = found->second.mAverageResponseTime;
    outReachedTurn = found->second.mReachedTurn;
    outLastCpuLoad = found->second.mLastCpuLoad;
    return true;
}

// --- File transfer ---------------------------------------------------------------------------

ESResult NEMessageManager::AddXfer(const FSFileSpec& inFile, uint32_t inFileIdentity,
                                   uint8_t inSlot, uint32_t& outId, bool inFlag)
{
    // Transfers for one slot run one at a time in the order they were added, and a slot without a
    // queue is refused with keseNotFound.
    TSCriticalSectionLock lock(mXferLock);
    const auto queue = mXferQueues.find(inSlot);
    if (queue == mXferQueues.end()) {
        return keseNotFound;
    }
    Xfer* const xfer = new Xfer();
    xfer->mFile = inFile;
    xfer->mId = mNextXferId++;
    xfer->mFileIdentity = inFileIdentity;
    xfer->mFlag = inFlag;
    xfer->mSlot = inSlot;
    queue->second.push_back(xfer);
    outId = xfer->mId;
    return keseOK;
}

// Only marks the transfer. StepXfer acts on the mark once the transfer is at the front of its
// queue, so one further back waits its turn. An unknown id is ignored.
void NEMessageManager::AbortXfer(uint32_t inId)
{
    TSCriticalSectionLock lock(mXferLock);
    for (auto& queue : mXferQueues) {
        for (Xfer* const xfer : queue.second) {
            if (xfer->mId == inId) {
                xfer->mAborted = true;
                return;
            }
        }
    }
}

ESResult NEMessageManager::SendXferMessage(uint8_t inSlot, uint8_t inStep,
                                           const unsigned char* inData, unsigned long inUsed)
{
    NEMXferMessage* const message = new NEMXferMessage();
    message->mStep = inStep;
    message->mUsed = static_cast<uint32_t>(inUsed);
    // memcpy must not be given a null pointer even for 0 bytes, and the abort and end steps pass
    // null. Callers keep inUsed within kDataSize.
    if (inUsed != 0) {
        std::memcpy(message->mData, inData, inUsed);
    }
    unsigned char* bytes = nullptr;
    unsigned long size = 0;
    message->ExportMessage(&bytes, size);
    message->Dereference();
    NEProtocol* const protocol = Protocol();
    NEServer* const server = mOwner->GetServer();
    const ESResult result = protocol != nullptr && server != nullptr
                                ? protocol->XferSendTo(server, inSlot, bytes, size)
                                : keseBadData;
    delete[] bytes;
    return result;
}

// Each call does one thing: it ends an aborted transfer, announces a new one or sends a single
// block. The caller holds mXferLock.
bool NEMessageManager::StepXfer(Xfer& ioXfer)
{
    const uint8_t slot = ioXfer.mSlot;
    if (ioXfer.mAborted) {
        SendXferMessage(slot, NEMXferMessage::kAbort, nullptr, 0);
        mOwner->HandleXferStatus(slot, 100, ioXfer.mId, kNEXferAborted);
        return true;
    }
    if (ioXfer.mState == 0) {
        // A start that failed to send left the file open, so it is closed before being opened
        // again.
        ioXfer.mFile.Close();
        if (ioXfer.mFile.Open(kfsaRead) != keseOK) {
            return true;
        }
        ioXfer.mState = 1;
        ioXfer.mBytesSent = 0;
        ioXfer.mFile.GetLength(ioXfer.mLength);
        unsigned char start[NEMXferMessage::kDataSize] = {};
        const UString& name = ioXfer.mFile.GetFile();
        unsigned long nameLength = static_cast<unsigned long>(name.GetLength());
        // The 9 bytes set aside are the two 4-byte numbers and the zero that ends the name; a
        // longer name is cut to fit.
        if (nameLength > NEMXferMessage::kDataSize - 9) {
            nameLength = NEMXferMessage::kDataSize - 9;
        }
        NEWireWriter writer(start);
        writer.U32(ioXfer.mId);
        writer.U32(ioXfer.mFileIdentity);
        writer.Bytes(reinterpret_cast<const unsigned char*>(name.GetText()), nameLength);
        writer.U8(0);
        if (SendXferMessage(slot, NEMXferMessage::kStart, start, writer.Written()) != keseOK) {
            // The old count is compared, so 1000 failures are retried and the 1001st marks the
            // transfer aborted. The next step then sends the abort and drops it.
            if (ioXfer.mFailedSends++ >= kMaxFailedStarts) {
                ioXfer.mAborted = true;
            }
            ioXfer.mState = 0;
            return false;
        }
        ioXfer.mLastReport = TMGetTime();
        mOwner->HandleXferStatus(slot, 0, ioXfer.mId, kNEXferStarted);
        return false;
    }
    unsigned char data[NEMXferMessage::kDataSize];
    unsigned long count = 0;
    const ESResult read = ioXfer.mFile.Read(data, sizeof data, count);
    // The end of a file whose length is a multiple of the block size is a finished transfer.
    if (read == keseEndOfFile && count == 0 && ioXfer.mBytesSent == ioXfer.mLength) {
        SendXferMessage(slot, NEMXferMessage::kEnd, nullptr, 0);
        mOwner->HandleXferStatus(slot, 100, ioXfer.mId, kNEXferDone);
        return true;
    }
    // This includes reaching the end before the length taken at the start has been sent, as when
    // the file has shrunk. The client is still sent an end step.
    if (read != keseOK) {
        SendXferMessage(slot, NEMXferMessage::kEnd, nullptr, 0);
        mOwner->HandleXferStatus(slot, 100, ioXfer.mId, kNEXferFailed);
        return true;
    }
    ioXfer.mBytesSent += count;
    if (SendXferMessage(slot, NEMXferMessage::kData, data, count) != keseOK) {
        SendXferMessage(slot, NEMXferMessage::kEnd, nullptr, 0);
        mOwner->HandleXferStatus(slot, 100, ioXfer.mId, kNEXferFailed);
        return true;
    }
    // A short block is the last one, which relies on Read giving keseOK for it. A file of two and
    // a half blocks ends here on its third block, while one of exactly two blocks needs another
    // step that reads 0 bytes.
    if (count < NEMXferMessage::kDataSize) {
        SendXferMessage(slot, NEMXferMessage::kEnd, nullptr, 0);
        mOwner->HandleXferStatus(slot, 100, ioXfer.mId, kNEXferDone);
        return true;
    }
    const uint32_t now = TMGetTime();
    if (now - ioXfer.mLastReport > kProgressReportMs) {
        ioXfer.mLastReport = now;
        // The length was taken when the transfer started, and the test avoids dividing by 0.
        const double done = ioXfer.mLength != 0 ? static_cast<double>(ioXfer.mBytesSent) /
                                                      static_cast<double>(ioXfer.mLength) * 100.0
                                                : 100.0;
        // Rounding down keeps 100 for a complete count: 1999 of 2000 bytes is 99.95 and is
        // reported as 99.
        const uint8_t percent = static_cast<uint8_t>(done < 100.0 ? std::trunc(done) : 100.0);
        mOwner->HandleXferStatus(slot, percent, ioXfer.mId, kNEXferProgress);
    }
    return false;
}

bool NEMessageManager::ProcessXfers()
{
    // Held during file reads and sends, so AddXfer and AbortXfer wait until the round is over.
    TSCriticalSectionLock lock(mXferLock);
    bool worked = false;
    for (auto& queue : mXferQueues) {
        if (queue.second.empty()) {
            continue;
        }
        // Set even when this step finishes the last transfer, so the thread makes one more, empty
        // round before it goes idle.
        worked = true;
        Xfer* const xfer = queue.second.front();
        if (StepXfer(*xfer)) {
            xfer->mFile.Close();
            queue.second.pop_front();
            delete xfer;
        }
    }
    return worked;
}

void NEMessageManager::RunXferThread(TSEvent* inStarted, TSEvent* inExit, TSEvent* inWaiting,
                                     TSEvent* inFinished)
{
    inStarted->Set();
    TSEvent* const events[2] = {inExit, inWaiting};
    bool active = false;
    for (;;) {
        // Without work the thread sleeps until an event is set, so adding a transfer has to be
        // followed by setting inWaiting.
        const long signalled = TSEvent::WaitAny(events, 2, active ? kXferStepMs : ktsWaitForever);
        if (signalled == 0) {
            inExit->Clear();
            inFinished->Set();
            return;
        }
        if (signalled == 1) {
            inWaiting->Clear();
            // Nothing is sent yet: the first step comes when the next wait runs out without an
            // event.
            active = true;
            continue;
        }
        if (signalled == -1 && active) {
            // Turns false once all queues are empty, which puts the thread back into its endless
            // wait.
            active = ProcessXfers();
        }
        PlatSleep(1);
    }
}
