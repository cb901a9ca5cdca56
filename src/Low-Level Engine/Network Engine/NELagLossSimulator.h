// A bad network between a client and its host, for trying the lock-step engine: it drops a chosen
// share of the messages in either direction and holds received ones back for a random delay
// between two bounds, delivering them later from its own thread "CommLagLoss" in the order of
// their due times. Made with everything off, it passes every message straight on.
#pragma once

#include <atomic>
#include <cstdint>
#include <list>

#include "ESResult.h"
#include "URandom.h"

class NEMessage;
class NETimestampedMessage;
class TSCriticalSection;
class TSEvent;
class TSThread;

// Each callback takes over one reference of the message it is given.
typedef void (*NELagReceiveCallback)(NEMessage* message, void* userData);
typedef long (*NELagSendCallback)(NEMessage* message, void* userData);

class NELagLossSimulator
{
public:
    NELagLossSimulator(NELagReceiveCallback receiveCallback, NELagSendCallback sendCallback,
                       void* userData);
    ~NELagLossSimulator();
    NELagLossSimulator(const NELagLossSimulator&) = delete;
    NELagLossSimulator& operator=(const NELagLossSimulator&) = delete;

    // Holds every received message back for minimum to maximum milliseconds. Only while lag is off.
    void EnableLag(unsigned long minimumLag, unsigned long maximumLag);
    // Stops the lag thread; with deliverPending it first delivers every message still held back,
    // else they stay held (delivered when lag is switched on again, released at destruction).
    void DisableLag(bool deliverPending);
    bool IsLagging() const { return mLagOn; }

    // The receive path: takes over the caller's reference; 0.
    long Process(NEMessage* message);
    // The send path: takes over the caller's reference; the send callback's answer, or 0 when the
    // message is dropped.
    long Send(NEMessage* message);

    // Messages held back and not yet delivered.
    unsigned long GetLaggedCount();

    // Set by the owner, also while messages flow through the engine's threads: percentages from
    // 0 to 100.
    std::atomic<bool> mReceiveLossOn = false;
    std::atomic<bool> mSendLossOn = false;
    std::atomic<float> mReceiveLossPercent = 0.0f;
    std::atomic<float> mSendLossPercent = 0.0f;

private:
    static unsigned long LagThreadMain(void* argument);
    bool IsLost(float percent);
    void DeliverFirst();

    std::list<NETimestampedMessage*> mLaggedMessages;
    URandom mRandom;
    NELagReceiveCallback mReceiveCallback;
    NELagSendCallback mSendCallback;
    TSThread* mLagThread = nullptr;
    TSEvent* mLagQueueChanged = nullptr;
    TSEvent* mLagThreadExit = nullptr;
    TSEvent* mLagThreadStarted = nullptr;
    TSEvent* mLagThreadFinished = nullptr;
    TSCriticalSection* mLaggedMessageListLock = nullptr;
    void* mUserData;
    unsigned long mMinimumLag = 0;
    unsigned long mMaximumLag = 0;
    // Set last when the lag starts (its bounds, events and thread made before), so that the
    // receiving and sending threads that see it on find all of them.
    std::atomic<bool> mLagOn = false;
    bool mDeliverPendingOnStop = false;
};
