// One queued firing of a control trigger, and the queue controls append it to: the UI manager's
// trigger queue, which runs each record's handler later in the same user-interface pass and then
// releases the reference the firing took.
#pragma once

class UIEntity;
class UIEvent;
class UIForm;

struct UIEventTrigger
{
    UIEvent* mEvent = nullptr;
    UIForm* mForm = nullptr;
    UIEntity* mEntity = nullptr;
};

class UITriggerQueue
{
public:
    virtual ~UITriggerQueue() = default;
    // Takes over the record's reference on its handler.
    virtual void AddTrigger(const UIEventTrigger& trigger) = 0;
};
