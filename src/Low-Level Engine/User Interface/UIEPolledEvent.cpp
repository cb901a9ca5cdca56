/*
 * Owns a poll that gates its handler: calls made before an interval ends return keseOK and do
 * nothing.
 */
#include "UIEPolledEvent.h"

#include "TMPoll.h"

UIEPolledEvent::UIEPolledEvent(const unsigned long intervalMs)
    : mPoll(new TMPoll(intervalMs, false, true))
{}

UIEPolledEvent::~UIEPolledEvent()
{
    delete mPoll;
}

ESResult UIEPolledEvent::ProcessEvent(UIForm* const form, UIEntity* const entity)
{
    if (mPoll->Poll() == 0)
        return keseOK;
    return ProcessPolledEvent(form, entity);
}
