// A manual-reset or auto-reset event on the platform event layer.
#pragma once

#include <cstdint>

#include "ESResult.h"

struct PlatEvent;

constexpr unsigned long ktsWaitForever = 0xFFFFFFFF;
constexpr unsigned long ktsMaximumWaitEvents = 64;

// The platform's form of a time limit in milliseconds: ktsWaitForever and above wait without limit.
uint32_t TSWaitLimit(unsigned long milliseconds);
// The engine's result of a platform wait that answered 0 when signalled: keseOK, keseTimeout, or
// keseFailed with the platform's error number recorded.
ESResult TSWaitResult(int platformResult);

class TSEvent
{
public:
    // Made by TSScheduler::CreateEvent.
    TSEvent(PlatEvent* event, bool manualReset);
    ~TSEvent();
    TSEvent(const TSEvent&) = delete;
    TSEvent& operator=(const TSEvent&) = delete;

    // keseOK, or keseFailed.
    ESResult Set();
    ESResult Clear();
    // keseOK when signalled, keseTimeout, keseFailed; waiting on an auto-reset event resets it.
    ESResult Wait(unsigned long milliseconds);

    // The index of the first signalled event (lowest first), -1 on time-out, -2 on failure or
    // with more than 64 events.
    static long WaitAny(TSEvent* const* events, unsigned long count, unsigned long milliseconds);

    PlatEvent* GetPlatformEvent() const { return mEvent; }
    bool IsManualReset() const { return mManualReset; }

private:
    PlatEvent* mEvent;
    const bool mManualReset;
};
