/*
 * Puts a turn into the simulation's queue as one block, marker first, and supplies the one-by-one
 * fallback for queues without a bulk insert.
 */
#include "VHServerMessageQueue.h"

#include "NEMessage.h"

VHServerMessageQueue* gServerMessageQueue = nullptr;

void VHServerMessageQueue::QueueServerMessages(NEMessage* const* const messages,
                                               const unsigned long count)
{
    for (unsigned long i = 0; i < count; ++i) {
        QueueServerMessage(messages[i]);
    }
}

void VHQueueTurn(VHServerMessageQueue* const queue, NEMessage* const marker,
                 NEMessage* const* const inputs, const unsigned long count)
{
    if (queue == nullptr) {
        // The inputs are left alone, since they have not yet gained the queue's reference; only
        // the marker was handed over.
        marker->Dereference();
        return;
    }
    for (unsigned long i = 0; i < count; ++i) {
        inputs[i]->Reference();
    }
    const TSCriticalSectionLock hold(queue->GetServerMessageQueueLock());
    queue->QueueServerMessage(marker);
    queue->QueueServerMessages(inputs, count);
}
