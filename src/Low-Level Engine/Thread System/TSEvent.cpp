/*
 * Maps event calls onto the platform layer and its answers onto engine results. Set and Clear
 * succeed on a nonzero answer, whereas waits succeed on 0. Failures there go through Failed, which
 * records the platform's error number.
 */
#include "TSEvent.h"

#include "ESVerify.h"
#include "PlatError.h"
#include "PlatEvent.h"
#include "PlatThread.h"

namespace {

ESResult Failed()
{
    ESRecordNativeError(PlatGetLastError());
    return keseFailed;
}

} // namespace

uint32_t TSWaitLimit(unsigned long milliseconds)
{
    // Limits are capped before the cast: where unsigned long has 64 bits, 0x100000000 would
    // otherwise become 0, a wait of no time.
    return milliseconds >= ktsWaitForever ? kPlatWaitForever : static_cast<uint32_t>(milliseconds);
}

ESResult TSWaitResult(int platformResult)
{
    if (platformResult == 0)
        return keseOK;
    if (platformResult == kPlatWaitTimeout)
        return keseTimeout;
    return Failed();
}

TSEvent::TSEvent(PlatEvent* event, bool manualReset) : mEvent(event), mManualReset(manualReset) {}

TSEvent::~TSEvent()
{
    PlatEventDestroy(mEvent);
}

ESResult TSEvent::Set()
{
    return PlatEventSet(mEvent) != 0 ? keseOK : Failed();
}

ESResult TSEvent::Clear()
{
    return PlatEventReset(mEvent) != 0 ? keseOK : Failed();
}

ESResult TSEvent::Wait(unsigned long milliseconds)
{
    return TSWaitResult(PlatEventWait(mEvent, TSWaitLimit(milliseconds)));
}

long TSEvent::WaitAny(TSEvent* const* events, unsigned long count, unsigned long milliseconds)
{
    // Checked before the fixed array is filled: 64 events fit, 65 are refused. These refusals
    // record no platform error.
    if (events == nullptr || count == 0 || count > ktsMaximumWaitEvents)
        return kPlatWaitInvalid;
    PlatEvent* platformEvents[ktsMaximumWaitEvents];
    for (unsigned long i = 0; i < count; ++i) {
        if (events[i] == nullptr)
            return kPlatWaitInvalid;
        platformEvents[i] = events[i]->mEvent;
    }
    return PlatEventWaitAny(platformEvents, static_cast<uint32_t>(count),
                            TSWaitLimit(milliseconds));
}
