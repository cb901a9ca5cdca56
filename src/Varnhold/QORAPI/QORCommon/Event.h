// An automatic-reset event, not signalled at first: Set signals it, a wait consumes it.
#pragma once

#include <cstdint>

struct PlatEvent;

namespace QORAPI {

class Event
{
public:
    Event();
    ~Event();
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    void Set();
    // True when the event was signalled within the time (4294967295 waits without limit, 0 only
    // tests); the wait that sees the signal resets it.
    bool Wait(uint32_t milliseconds);

private:
    PlatEvent* mEvent;
};

} // namespace QORAPI
