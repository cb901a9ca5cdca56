// The user-action queues of VHUserInterface: the waiting actions, the undo stack (at most 100,
// newest at the back) and the redo stack, each under its own lock held for one step only, so that
// an action may queue another while it runs.
#include <vector>

#include "TSCriticalSection.h"
#include "VHAction.h"
#include "VHUserInterface.h"
#include "VHUserInterfaceServices.h"

void VHUserInterface::PostAction(VHAction* action)
{
    if (action == nullptr)
        return;
    action->Reference();
    PushBack(mActions, *mActionLock, action);
}

void VHUserInterface::ProcessActions()
{
    if (SizeOf(mActions, *mActionLock) == 0)
        return;
    const VHInterfaceHold interfaceHold;
    const VHWorldWriteHold worldHold;
    // Noted once: the same object posted again runs again without a second undo entry.
    const VHAction* const newest = PeekBack(mUndoActions, *mUndoLock);
    // Actions whose time has not come wait for a later pass, in their order.
    const uint64_t now = VHUIServices().GetTime();
    std::vector<VHAction*> waiting;
    while (SizeOf(mActions, *mActionLock) != 0) {
        VHAction* const action = TakeFront(mActions, *mActionLock);
        if (action == nullptr)
            break;
        if (action->mNotBefore > now) {
            waiting.push_back(action);
            continue;
        }
        action->Virtual4();
        if (!action->mUndoable) {
            action->Dereference();
            continue;
        }
        ClearQueue(mRedoActions, *mRedoLock);
        if (action == newest) {
            action->Dereference();
            continue;
        }
        PushBack(mUndoActions, *mUndoLock, action);
        if (SizeOf(mUndoActions, *mUndoLock) > kVHUndoLimit) {
            if (VHAction* const oldest = TakeFront(mUndoActions, *mUndoLock))
                oldest->Dereference();
        }
    }
    for (VHAction* const action : waiting)
        PushBack(mActions, *mActionLock, action);
}

long VHUserInterface::Undo()
{
    VHAction* const action = TakeBack(mUndoActions, *mUndoLock);
    if (action == nullptr)
        return kVHNothingToUndo;
    action->Virtual8();
    PushBack(mRedoActions, *mRedoLock, action);
    return 0;
}

long VHUserInterface::Redo()
{
    VHAction* const action = TakeBack(mRedoActions, *mRedoLock);
    if (action == nullptr)
        return kVHNothingToUndo;
    action->Virtual4();
    PushBack(mUndoActions, *mUndoLock, action);
    return 0;
}

size_t VHUserInterface::GetActionCount() const
{
    return SizeOf(mActions, *mActionLock);
}

const VHAction* VHUserInterface::GetNewestAction() const
{
    return PeekBack(mActions, *mActionLock);
}

size_t VHUserInterface::GetUndoCount() const
{
    return SizeOf(mUndoActions, *mUndoLock);
}

size_t VHUserInterface::GetRedoCount() const
{
    return SizeOf(mRedoActions, *mRedoLock);
}

void VHUserInterface::ClearActionQueues()
{
    ClearQueue(mActions, *mActionLock);
    ClearQueue(mUndoActions, *mUndoLock);
    ClearQueue(mRedoActions, *mRedoLock);
}

VHAction* VHUserInterface::TakeFront(std::deque<VHAction*>& queue, TSCriticalSection& lock)
{
    const TSCriticalSectionLock hold(lock);
    if (queue.empty())
        return nullptr;
    VHAction* const action = queue.front();
    queue.pop_front();
    return action;
}

VHAction* VHUserInterface::TakeBack(std::deque<VHAction*>& queue, TSCriticalSection& lock)
{
    const TSCriticalSectionLock hold(lock);
    if (queue.empty())
        return nullptr;
    VHAction* const action = queue.back();
    queue.pop_back();
    return action;
}

VHAction* VHUserInterface::PeekBack(const std::deque<VHAction*>& queue,
                                    TSCriticalSection& lock) const
{
    const TSCriticalSectionLock hold(lock);
    return queue.empty() ? nullptr : queue.back();
}

void VHUserInterface::PushBack(std::deque<VHAction*>& queue, TSCriticalSection& lock,
                               VHAction* action)
{
    const TSCriticalSectionLock hold(lock);
    queue.push_back(action);
}

size_t VHUserInterface::SizeOf(const std::deque<VHAction*>& queue, TSCriticalSection& lock) const
{
    const TSCriticalSectionLock hold(lock);
    return queue.size();
}

void VHUserInterface::ClearQueue(std::deque<VHAction*>& queue, TSCriticalSection& lock)
{
    std::deque<VHAction*> taken;
    {
        const TSCriticalSectionLock hold(lock);
        taken.swap(queue);
    }
    // Released outside the lock: a destructor may queue or look at the queues.
    for (VHAction* const action : taken)
        action->Dereference();
}
