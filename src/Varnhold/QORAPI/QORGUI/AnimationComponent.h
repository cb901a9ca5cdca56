// Plays an animation frame by frame on the component's timer ticks.
#pragma once

#include "Animation.h"
#include "Component.h"

#include <cstdint>

namespace QORAPI {

class AnimationComponent : public Component
{
public:
    explicit AnimationComponent(Animation* animation = nullptr, bool start = false);

    void Virtual08() override;
    void Paint(Graphics& g) override;
    bool TimerEvent(int tick) override;
    void AddedToParent() override;

    // Replaces the animation only: no resize, no rewind, no timer change.
    void SetAnimation(Animation* animation) { mAnimation = animation; }
    void Start(bool rewind);
    Animation* GetAnimation() const { return mAnimation.get(); }
    bool IsRunning() const { return mRunning; }
    int GetElapsed() const { return mElapsed; }

protected:
    int32_t mElapsed = 0;
    bool mRunning = false;
    SmartPtr<Animation> mAnimation;
};

} // namespace QORAPI
