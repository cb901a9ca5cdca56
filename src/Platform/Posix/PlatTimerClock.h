// Seams of the timer thread for tests: a replaceable clock and a view of the timer table.
#pragma once

#include <cstdint>

namespace PlatPosix {

typedef uint64_t (*TimerClock)();

// Replaces the monotonic clock the timer thread reads (nanoseconds); null restores it.
void SetTimerClock(TimerClock clock);
// Tells the timer thread that the replaced clock moved.
void TimerClockAdvanced();
// The due time (in the timer clock's nanoseconds) of a timer still in the table.
bool TimerDueTime(uint32_t timerId, uint64_t* due);
// The next id to hand out (0 is never handed out).
void SetNextTimerId(uint32_t id);

} // namespace PlatPosix
