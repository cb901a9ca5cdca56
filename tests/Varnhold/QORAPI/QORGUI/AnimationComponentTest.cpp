#include "AnimationComponent.h"

#include "ControlScene.h"

#include <gtest/gtest.h>

#include <vector>

namespace QORAPI {
namespace {

SmartPtr<Animation> Frames(const std::vector<int>& delays, const int loops)
{
    std::vector<SmartPtr<AnimationFrame>> frames;
    for (const int delay : delays) {
        SmartPtr<RawImage32> image(new RawImage32(6, 4));
        frames.emplace_back(new AnimationFrame(image.get(), delay));
    }
    SmartPtr<Animation> a(new Animation(frames, -1, -1));
    a->mLoopCount = loops;
    return a;
}

struct AnimationScene : ControlScene
{
    explicit AnimationScene(Animation* a, const bool start)
        : mComponent(new AnimationComponent(a, start))
    {
        mWindow->AddComponent(mComponent.get());
        Deliver();
    }
    // The frame index after each 50 ms tick.
    std::vector<size_t> Ticks(const int n)
    {
        std::vector<size_t> out;
        for (int i = 0; i < n; ++i) {
            Run(50);
            out.push_back(mComponent->GetAnimation()->GetCurrentIndex());
        }
        return out;
    }
    SmartPtr<AnimationComponent> mComponent;
};

TEST(AnimationComponent, FramesAdvanceOnTheDrivenClockOnceTheirDelayIsExceeded)
{
    const SmartPtr<Animation> a = Frames({100, 100, 100}, 0);
    AnimationScene s(a.get(), true);
    EXPECT_EQ(s.mComponent->GetWidth(), 6);
    EXPECT_EQ(s.mComponent->GetHeight(), 4);
    EXPECT_TRUE(s.mComponent->IsRunning());
    // 100 ms is not more than the delay: the third tick advances, the overshoot is dropped.
    EXPECT_EQ(s.Ticks(6), (std::vector<size_t>{0, 0, 1, 1, 1, 2}));
}

TEST(AnimationComponent, AnIdleComponentWaitsForStartAndAFinishedOneStopsItsTimer)
{
    const SmartPtr<Animation> a = Frames({50, 50}, 1);
    AnimationScene s(a.get(), false);
    EXPECT_FALSE(s.mComponent->IsRunning());
    EXPECT_EQ(s.Ticks(3), (std::vector<size_t>{0, 0, 0}));

    s.mComponent->Start(true);
    // One pass of two frames: the frame after the last ends the animation and the timer.
    EXPECT_EQ(s.Ticks(2), (std::vector<size_t>{0, 1}));
    s.Ticks(2);
    EXPECT_EQ(s.mComponent->GetTimerByte(), 0);
    EXPECT_TRUE(s.mComponent->IsRunning());

    // A new parent starts the timer again; the next tick stops it again.
    SmartPtr<Container> other(new Container());
    s.mWindow->AddComponent(other.get());
    other->AddChild(s.mComponent.get());
    EXPECT_NE(s.mComponent->GetTimerByte(), 0);
    s.Ticks(2);
    EXPECT_EQ(s.mComponent->GetTimerByte(), 0);
}

TEST(AnimationComponent, SetAnimationReplacesOnlyTheReference)
{
    const SmartPtr<Animation> a = Frames({100}, 0);
    SmartPtr<AnimationComponent> c(new AnimationComponent(nullptr, true));
    EXPECT_FALSE(c->IsRunning());
    EXPECT_EQ(c->GetWidth(), 0);
    c->SetAnimation(a.get());
    EXPECT_EQ(c->GetWidth(), 0);
    EXPECT_FALSE(c->IsRunning());
    EXPECT_EQ(c->GetAnimation(), a.get());
}

} // namespace
} // namespace QORAPI
