/*
 * Delays and drops messages on their way to two callbacks. Process drops a received message, hands
 * it straight to the receive callback or, while lag is on, files it in a list ordered by due time,
 * from which the thread running LagThreadMain delivers it. Send drops or passes on, but does not
 * delay. Both sides share the list under mLaggedMessageListLock, and mLagQueueChanged tells the
 * thread to look at it again or to stop.
 */
#include "NELagLossSimulator.h"

#include "ESVerify.h"
#include "NEMessage.h"
#include "NEThreadSetup.h"
#include "NETimestampedMessage.h"
#include "TMTime.h"
#include "TSCriticalSection.h"
#include "TSEvent.h"
#include "TSScheduler.h"
#include "TSThread.h"

namespace {

// Due times are on the wrapping 32-bit millisecond clock: compare them by their difference.
bool IsLaterThan(const uint32_t a, const uint32_t b)
{
    // The unsigned difference wraps, so the order survives the clock's rollover: a = 5 and b =
    // 0xFFFFFFFB give 10, so a is later. This holds while the two times are less than 2^31 ms
    // (about 24 days) apart.
    return static_cast<int32_t>(a - b) > 0;
}

} // namespace

NELagLossSimulator::NELagLossSimulator(const NELagReceiveCallback receiveCallback,
                                       const NELagSendCallback sendCallback, void* const userData)
    : mRandom{TMGetTime(), 0x343FD, 0x80000000u, 0x269EC3}, mReceiveCallback(receiveCallback),
      mSendCallback(sendCallback), mUserData(userData)
{
    if (receiveCallback == nullptr || sendCallback == nullptr)
        ESVerify(__FILE__, __LINE__,
                 "inReceiveCallbackFunction != NULL && inSendCallbackFunction != NULL");
    if (TSScheduler::CreateCriticalSection(mLaggedMessageListLock) != keseOK)
        ESVerify(__FILE__, __LINE__,
                 "TSScheduler::CreateCriticalSection(this->mLaggedMessageListLock) == keseOK");
}

NELagLossSimulator::~NELagLossSimulator()
{
    // Stopping joins the lag thread, which must be gone before the entries and the lock it uses
    // are destroyed.
    if (mLagOn)
        DisableLag(false);
    for (NETimestampedMessage* entry : mLaggedMessages)
        delete entry;
    mLaggedMessages.clear();
    TSScheduler::DestroyCriticalSection(mLaggedMessageListLock);
}

void NELagLossSimulator::EnableLag(const unsigned long minimumLag, const unsigned long maximumLag)
{
    if (mLagOn)
        return;
    mMinimumLag = minimumLag;
    mMaximumLag = maximumLag;
    // The thread uses these events as soon as it runs, so they have to exist before it is created.
    NEMakeEvent(mLagQueueChanged, "TSScheduler::CreateEvent(this->mLagQueueChanged) == keseOK");
    NEMakeEvent(mLagThreadExit, "TSScheduler::CreateEvent(this->mLagThreadExit) == keseOK");
    NEMakeEvent(mLagThreadStarted, "TSScheduler::CreateEvent(this->mLagThreadStarted) == keseOK");
    NEMakeEvent(mLagThreadFinished, "TSScheduler::CreateEvent(this->mLagThreadFinished) == keseOK");
    if (TSScheduler::CreateThread(mLagThread, LagThreadMain, this, 0, false) != keseOK)
        ESVerify(__FILE__, __LINE__, "TSScheduler::CreateThread(this->mLagThread) == keseOK");
    mLagThreadStarted->Wait(ktsWaitForever);
    mLagThread->SetName(UString("CommLagLoss"));
    mLagOn = true;
}

void NELagLossSimulator::DisableLag(const bool deliverPending)
{
    if (!mLagOn)
        return;
    mDeliverPendingOnStop = deliverPending;
    // Exit is set before the wake-up: a thread woken first could find no exit request, go back to
    // sleep and leave the wait below hanging.
    mLagThreadExit->Set();
    mLagQueueChanged->Set();
    mLagThreadFinished->Wait(ktsWaitForever);
    mLagThread->WaitForExit(ktsWaitForever);
    TSScheduler::DestroyThread(mLagThread);
    mLagThread = nullptr;
    TSScheduler::DestroyEvent(mLagQueueChanged);
    TSScheduler::DestroyEvent(mLagThreadExit);
    TSScheduler::DestroyEvent(mLagThreadStarted);
    TSScheduler::DestroyEvent(mLagThreadFinished);
    mLagQueueChanged = mLagThreadExit = mLagThreadStarted = mLagThreadFinished = nullptr;
    mLagOn = false;
}

bool NELagLossSimulator::IsLost(const float percent)
{
    const float draw = static_cast<float>(mRandom.Generate());
    // A draw of 0.5 gives 50.5, so the message is lost at 60 percent and kept at 50.
    return 1.0f + 99.0f * draw < percent;
}

long NELagLossSimulator::Process(NEMessage* const message)
{
    if (message == nullptr)
        return 0;
    if (mReceiveLossOn && IsLost(mReceiveLossPercent)) {
        // A dropped message reaches no callback, so the reference taken over from the caller is
        // released here.
        message->Dereference();
        return 0;
    }
    if (!mLagOn) {
        mReceiveCallback(message, mUserData);
        return 0;
    }
    uint32_t due = TMGetTime();
    if (mMinimumLag == mMaximumLag) {
        due += static_cast<uint32_t>(mMinimumLag);
    } else {
        const float span = static_cast<float>(mMaximumLag) - static_cast<float>(mMinimumLag);
        // With bounds of 100 and 300 ms, a draw of 0.25 gives a lag of 150 ms.
        const float lag =
            span * static_cast<float>(mRandom.Generate()) + static_cast<float>(mMinimumLag);
        due += static_cast<uint32_t>(lag);
    }
    {
        const TSCriticalSectionLock hold(*mLaggedMessageListLock);
        // Searches from the back and stops at the first entry that is not later, so equal due
        // times keep their arrival order: a new 150 among 100, 150, 200 goes right before the 200.
        auto position = mLaggedMessages.end();
        while (position != mLaggedMessages.begin()) {
            auto before = std::prev(position);
            if (!IsLaterThan((*before)->mTime, due))
                break;
            position = before;
        }
        mLaggedMessages.insert(position, new NETimestampedMessage(message, due));
    }
    // The new entry may be due before the one the thread is sleeping for, so its wait must be
    // worked out again.
    mLagQueueChanged->Set();
    return 0;
}

long NELagLossSimulator::Send(NEMessage* const message)
{
    if (message == nullptr)
        return 0;
    if (mSendLossOn && IsLost(mSendLossPercent)) {
        message->Dereference();
        return 0;
    }
    return mSendCallback(message, mUserData);
}

unsigned long NELagLossSimulator::GetLaggedCount()
{
    const TSCriticalSectionLock hold(*mLaggedMessageListLock);
    return static_cast<unsigned long>(mLaggedMessages.size());
}

// The caller holds the list lock and has checked that the list is not empty.
void NELagLossSimulator::DeliverFirst()
{
    NETimestampedMessage* const entry = mLaggedMessages.front();
    mLaggedMessages.pop_front();
    NEMessage* const message = entry->TakeMessage();
    delete entry;
    if (message != nullptr)
        mReceiveCallback(message, mUserData);
}

unsigned long NELagLossSimulator::LagThreadMain(void* const argument)
{
    NELagLossSimulator* const self = static_cast<NELagLossSimulator*>(argument);
    self->mLagThreadStarted->Set();
    NEKeepThreadFloatingPointModes();
    unsigned long wait = ktsWaitForever;
    bool exiting = false;
    for (;;) {
        NEKeepThreadFloatingPointModes();
        const ESResult result = self->mLagQueueChanged->Wait(wait);
        // A timeout means the first entry has come due; one entry is delivered per round, and the
        // next wait is computed below.
        if (result == keseTimeout) {
            // Delivered under the list lock, so that a receive from another thread waits for it.
            const TSCriticalSectionLock hold(*self->mLaggedMessageListLock);
            if (!self->mLaggedMessages.empty())
                self->DeliverFirst();
        } else if (result == keseOK) {
            // Cleared before the list is read below, so that a message added after that reading
            // sets it again and is not missed.
            self->mLagQueueChanged->Clear();
            if (self->mLagThreadExit->Wait(0) == keseOK) {
                self->mLagThreadExit->Clear();
                exiting = true;
                break;
            }
        } else {
            break;
        }
        const TSCriticalSectionLock hold(*self->mLaggedMessageListLock);
        if (self->mLaggedMessages.empty()) {
            wait = ktsWaitForever;
        } else {
            const uint32_t now = TMGetTime();
            const uint32_t due = self->mLaggedMessages.front()->mTime;
            // Due at 1000 with the clock at 960 waits 40 ms; an overdue entry gives 0, not a huge
            // wrapped wait.
            wait = IsLaterThan(due, now) ? static_cast<unsigned long>(due - now) : 0;
        }
    }
    // Whatever is left goes out at once in list order, without regard to due times.
    if (exiting && self->mDeliverPendingOnStop) {
        const TSCriticalSectionLock hold(*self->mLaggedMessageListLock);
        while (!self->mLaggedMessages.empty())
            self->DeliverFirst();
    }
    // Set on each way out of the loop, a failed wait included, because DisableLag waits for it
    // without limit.
    self->mLagThreadFinished->Set();
    return 0;
}
