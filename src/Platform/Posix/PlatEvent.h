// Manual-reset and auto-reset events with a wait on any of up to 64 of them.
#pragma once

#include <cstdint>

struct PlatEvent;

constexpr uint32_t kPlatMaximumWaitEvents = 64;

// Null on failure (last error 8).
PlatEvent* PlatEventCreate(int manualReset, int initiallySignalled);
// Null allowed; must not be called while a thread waits on the event.
void PlatEventDestroy(PlatEvent* event);
// 1; 0 with last error 6 for null.
int PlatEventSet(PlatEvent* event);
int PlatEventReset(PlatEvent* event);
// Index of the signalled event taken (lowest index wins; an auto-reset event is cleared);
// -1 on time-out; -2 on bad arguments. Milliseconds 0xFFFFFFFF waits forever.
int PlatEventWaitAny(PlatEvent* const* events, uint32_t count, uint32_t milliseconds);
int PlatEventWait(PlatEvent* event, uint32_t milliseconds);
