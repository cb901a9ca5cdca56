// The waits of the lock-step host and client in one record, so that tests can shorten them. The
// values below are the ones the game plays with.
#pragma once

struct NETimingRecord
{
    // Client: the first wait for the host's answer to a connection request, and the wait after a
    // request sent again.
    unsigned long mConnectFirstWait = 10000;
    unsigned long mConnectRetryWait = 5000;
    // Client: one silent period of the connection, the silence (counted before the period that
    // is added) from which the connection is lost, and the lead from which the remaining time of
    // a warning is counted down.
    unsigned long mSilencePeriod = 10000;
    unsigned long mSilenceLossLimit = 75000;
    unsigned long mSilenceWarningLead = 65000;
    // Host: the resend interval and limit of pauses and unpauses, and the turn interval of a
    // multiplayer game while a send-to-all-and-wait is outstanding.
    unsigned long mResendInterval = 3000;
    unsigned long mMaxResends = 40;
    unsigned long mWaitingSendInterval = 3000;
    // Host: the time between connection checks, the reconnect wait after a host change and its
    // poll.
    unsigned long mConnectionCheckInterval = 3000;
    unsigned long mReconnectWait = 20000;
    unsigned long mReconnectPoll = 1000;
};

// The record every host and client reads when it needs a wait.
extern NETimingRecord gNETiming;
