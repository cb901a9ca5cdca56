// The event-select registrations of sockets and the poll thread that serves them.
#pragma once

#include <cstdint>

struct PlatEvent;

namespace PlatSocketPoll {

// Registers (event and mask non-zero) or unregisters a socket; false with the last socket error set.
bool Select(int descriptor, PlatEvent* event, uint32_t mask);

// Arms a registered socket again after a receive call, so that its event can be set once more.
void Rearm(int descriptor);

// Drops a socket's registration before its descriptor is closed; returns once no poll call holds
// the descriptor, so that the close releases the socket at once. Never called on the poll thread.
void Forget(int descriptor);

// For tests: whether a socket is registered, and whether it is armed.
bool IsRegistered(int descriptor);
bool IsArmed(int descriptor);

} // namespace PlatSocketPoll

namespace PlatSocketError {

// Stores a Windows-sockets number as the calling thread's last socket error.
void Set(uint32_t number);
// Stores the mapping of a system error number.
void SetFromErrno(int systemError);

} // namespace PlatSocketError
