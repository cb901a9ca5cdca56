// A handler that acts at most once per interval: ProcessEvent runs ProcessPolledEvent only when an
// interval of its poll (started at construction) has ended since it last acted.
#pragma once

#include "UIEvent.h"

class TMPoll;

class UIEPolledEvent : public UIEvent
{
public:
    explicit UIEPolledEvent(unsigned long intervalMs);
    ~UIEPolledEvent() override;
    UIEPolledEvent(const UIEPolledEvent&) = delete;
    UIEPolledEvent& operator=(const UIEPolledEvent&) = delete;

    ESResult ProcessEvent(UIForm* form, UIEntity* entity) override;
    virtual ESResult ProcessPolledEvent(UIForm* form, UIEntity* entity) = 0;

private:
    TMPoll* mPoll;
};
