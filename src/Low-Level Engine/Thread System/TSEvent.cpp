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

TSEvent::TSEvent(PlatEvent* event, bool manualReset) : mEvent(event), mManualReset(manualReset)
{
}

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
    const uint32_t limit = milliseconds >= ktsWaitForever ? kPlatWaitForever : static_cast<uint32_t>(milliseconds);
    const int result = PlatEventWait(mEvent, limit);
    if (result == 0)
        return keseOK;
    if (result == kPlatWaitTimeout)
        return keseTimeout;
    return Failed();
}

long TSEvent::WaitAny(TSEvent* const* events, unsigned long count, unsigned long milliseconds)
{
    if (events == nullptr || count == 0 || count > ktsMaximumWaitEvents)
        return kPlatWaitInvalid;
    PlatEvent* platformEvents[ktsMaximumWaitEvents];
    for (unsigned long i = 0; i < count; ++i) {
        if (events[i] == nullptr)
            return kPlatWaitInvalid;
        platformEvents[i] = events[i]->mEvent;
    }
    const uint32_t limit = milliseconds >= ktsWaitForever ? kPlatWaitForever : static_cast<uint32_t>(milliseconds);
    return PlatEventWaitAny(platformEvents, static_cast<uint32_t>(count), limit);
}
