// The count of changes of the owners' unit lists: every insertion into and removal from an owner's
// list raises it, so that a copy of the lists can tell whether it still holds.
#pragma once

#include <cstdint>

extern uint64_t gRTSOwnerListChanges;
