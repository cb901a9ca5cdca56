#include "Event.h"

#include "PlatEvent.h"

namespace QORAPI {

Event::Event() : mEvent(PlatEventCreate(0, 0)) {}

Event::~Event()
{
    PlatEventDestroy(mEvent);
}

void Event::Set()
{
    PlatEventSet(mEvent);
}

bool Event::Wait(uint32_t milliseconds)
{
    return PlatEventWait(mEvent, milliseconds) == 0;
}

} // namespace QORAPI
