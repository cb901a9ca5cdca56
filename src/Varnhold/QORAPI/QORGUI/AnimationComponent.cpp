/*
 * Adds up timer ticks in mElapsed until the current frame's delay has passed, then advances the
 * animation and asks for a repaint, which draws it at the component's origin.
 */
#include "AnimationComponent.h"

namespace QORAPI {

AnimationComponent::AnimationComponent(Animation* const animation, const bool start)
    : mAnimation(animation)
{
    if (animation == nullptr)
        return;
    SetSize(animation->GetWidth(), animation->GetHeight());
    if (start)
        Start(true);
}

void AnimationComponent::Virtual08()
{
    Component::Virtual08();
}

void AnimationComponent::Start(const bool rewind)
{
    if (rewind) {
        if (mAnimation != nullptr)
            mAnimation->Rewind(true);
        mElapsed = 0;
    }
    mRunning = true;
    RequestTimer(true);
}

void AnimationComponent::AddedToParent()
{
    Component::AddedToParent();
    // Start may have run before there was a parent, as it does from the constructor, so the timer
    // is requested again.
    if (mRunning)
        RequestTimer(true);
}

bool AnimationComponent::TimerEvent(const int tick)
{
    if (mAnimation == nullptr)
        return false;
    mElapsed += tick;
    // The delay must be exceeded, not just met: with a delay of 100 and ticks of 50, the third
    // tick steps.
    if (mElapsed <= mAnimation->GetFrameDelayTime())
        return true;
    if (!mAnimation->NextFrame())
        return false;
    mElapsed = 0;
    Invalidate();
    return true;
}

void AnimationComponent::Paint(Graphics& g)
{
    Component::Paint(g);
    if (mAnimation != nullptr)
        mAnimation->Draw(g, 0, 0);
}

} // namespace QORAPI
