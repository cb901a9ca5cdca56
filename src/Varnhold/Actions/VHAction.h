// The base of every user action: whatever the user does to the game or to the scenario being
// edited. Forms, controls, events and other threads make one and queue it with
// VHUserInterface::PostAction; the interface loop performs it with the form manager's lock and the
// world's write lock held. An action whose constructor sets mUndoable goes onto the undo stack
// after its first run; undoing takes it back, redoing performs it again.
#pragma once

#include <cstdint>

#include "UReferenceCounter.h"

class VHAction : public UReferenceCounter
{
public:
    VHAction() = default;
    ~VHAction() override = default;

    // Performs the action: the first run and every redo.
    virtual void Virtual4() = 0;
    // Takes the action back (an undo).
    virtual void Virtual8() = 0;
    // The interface could not pause the graphics thread that the action's run needs (a relayed
    // quick load). True queues the action anyway, for a run that only reports the failure and
    // tidies up after it; false (the default) drops it.
    virtual bool PauseRefused() { return false; }

    // Read once, right after the first run.
    bool mUndoable = false;
    // The interface clock's time (milliseconds) before which the action pass leaves the action
    // queued for a later pass instead of running it: an action that must wait posts itself
    // again with a time, and the interface goes on meanwhile.
    uint64_t mNotBefore = 0;
};

// The undo and redo actions: they run inside the action queue's run, so both locks are held.
class VHAUndo : public VHAction
{
public:
    void Virtual4() override;
    void Virtual8() override {}
};

class VHARedo : public VHAction
{
public:
    void Virtual4() override;
    void Virtual8() override {}
};
