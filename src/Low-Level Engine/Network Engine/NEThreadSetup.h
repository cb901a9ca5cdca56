// What every network thread does with the floating-point unit (precision mode 0x10000 at its
// start, and again with rounding to nearest before each wait, in case a callee changed them), and
// the events and locks the network objects make.
#pragma once

class TSCriticalSection;
class TSEvent;

void NEKeepThreadFloatingPointModes();

// A manual-reset event or a lock for a network object; a failure stops the program through the
// verification text, which names the field.
void NEMakeEvent(TSEvent*& event, const char* verification);
void NEMakeLock(TSCriticalSection*& lock, const char* verification);
