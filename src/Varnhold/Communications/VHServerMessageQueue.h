// Where the communications object hands the turns of a running game: the simulation's queue of
// server messages, guarded by mServerMessageQueueLock. A turn goes in whole under the lock, its
// marker (an NEMPhysicsTick) first and then its inputs in order, so that the simulation never sees
// half a turn.
//
// The simulation object (gPhysics) takes this role when it is installed; while none is,
// gServerMessageQueue is null (turns are dropped). Tests install a recording queue.
#pragma once

#include <cstdint>

#include "TSCriticalSection.h"

class NEMessage;

class VHServerMessageQueue
{
public:
    virtual ~VHServerMessageQueue() = default;

    // Takes over one reference of the message; called with the queue's lock held.
    virtual void QueueServerMessage(NEMessage* message) = 0;
    // The same for `count` messages in order; a queue that can take them at once overrides it.
    virtual void QueueServerMessages(NEMessage* const* messages, unsigned long count);
    // Runs every turn already queued to its end (before a host migration takes over).
    virtual void RunOwedTicks() = 0;
    // Drops every queued message (a migrated host starts from the turns it sends itself).
    virtual void ClearServerMessages() = 0;
    // The simulation ticks run so far.
    virtual uint64_t GetPhysicsTickTotal() = 0;
    // The lock that guards the queue (mServerMessageQueueLock); the simulation answers its own.
    virtual TSCriticalSection& GetServerMessageQueueLock() { return mOwnLock; }

private:
    TSCriticalSection mOwnLock;
};

extern VHServerMessageQueue* gServerMessageQueue;

// Queues one turn under the queue's lock: the marker, then `count` inputs. Each input gains the
// reference the queue takes before the lock is taken, so that the lock covers the queueing alone.
// The marker's reference passes to the queue. Without a queue the marker is released and nothing
// is queued.
void VHQueueTurn(VHServerMessageQueue* queue, NEMessage* marker, NEMessage* const* inputs,
                 unsigned long count);
