#include "Animation.h"

#include "ContextWindow.h"
#include "DisplayContext.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace QORAPI {
namespace {

SmartPtr<RawImage32> Solid(const int w, const int h, const uint32_t word)
{
    SmartPtr<RawImage32> image(new RawImage32(w, h));
    for (int i = 0; i < w * h; ++i)
        image->Words()[i] = word;
    return image;
}

std::vector<SmartPtr<AnimationFrame>> Frames(const std::vector<int>& delays)
{
    std::vector<SmartPtr<AnimationFrame>> frames;
    for (size_t i = 0; i < delays.size(); ++i)
        frames.emplace_back(new AnimationFrame(Solid(4, 3, 0x10 * (i + 1)).get(), delays[i]));
    return frames;
}

// Plays on a virtual clock as a control does: waits each frame's delay, then steps. The result
// notes the clock and the frame shown after each step, and where it stopped.
struct Played
{
    std::vector<std::string> mSteps;
    int mStoppedAtStep = 0;
    uint32_t mClock = 0;
};

Played Play(Animation& a, const int maxSteps)
{
    Played p;
    a.Rewind(true);
    for (int step = 1; step <= maxSteps; ++step) {
        p.mClock += static_cast<uint32_t>(a.GetFrameDelayTime());
        if (!a.NextFrame()) {
            p.mStoppedAtStep = step;
            break;
        }
        p.mSteps.push_back(std::to_string(p.mClock) + ":" + std::to_string(a.GetCurrentIndex()));
    }
    return p;
}

TEST(Animation, LoopCountsStopTheAnimationOnTheVirtualClock)
{
    const struct
    {
        std::vector<int> mDelays;
        int mLoops;
        int mStopsAt; // 0: never within the steps played
        std::vector<std::string> mSteps;
    } kCases[] = {
        {{100, 50}, 3, 6, {"100:1", "150:0", "250:1", "300:0", "400:1"}},
        {{100}, 2, 2, {"100:0"}},
        {{30, 20, 10}, 1, 3, {"30:1", "50:2"}},
        {{10, 20}, 0, 0, {"10:1", "30:0", "40:1", "60:0", "70:1", "90:0", "100:1", "120:0"}},
        {{10, 20}, -1, 0, {"10:1", "30:0", "40:1", "60:0", "70:1", "90:0", "100:1", "120:0"}},
    };
    for (const auto& c : kCases) {
        SmartPtr<Animation> a(new Animation(Frames(c.mDelays), -1, -1));
        a->mLoopCount = c.mLoops;
        const Played p = Play(*a, 8);
        EXPECT_EQ(p.mStoppedAtStep, c.mStopsAt) << c.mLoops;
        EXPECT_EQ(p.mSteps, c.mSteps) << c.mLoops;
        if (c.mStopsAt != 0) {
            EXPECT_FALSE(a->NextFrame());
            // Rewind(true) plays the passes again.
            EXPECT_EQ(Play(*a, 8).mStoppedAtStep, c.mStopsAt);
        }
    }
    SmartPtr<Animation> none(new Animation({}, -1, -1));
    EXPECT_TRUE(none->NextFrame());
    EXPECT_EQ(none->GetWidth(), 0);
    EXPECT_EQ(none->GetFrameDelayTime(), 0);
}

TEST(Animation, SizesComeFromTheFirstFrameUnlessGivenAndDuplicatesShareTheImages)
{
    SmartPtr<Animation> a(new Animation(Frames({10, 20}), -1, 7));
    EXPECT_EQ(a->GetWidth(), 4);
    EXPECT_EQ(a->GetHeight(), 3);
    SmartPtr<Animation> given(new Animation(Frames({10}), 9, 7));
    EXPECT_EQ(given->GetWidth(), 9);
    a->mLoopCount = 2;
    a->GetFrame(1)->mOffsetX = 5;
    a->NextFrame();
    const SmartPtr<Animation> copy = a->Duplicate();
    EXPECT_EQ(copy->mLoopCount, 2);
    EXPECT_EQ(copy->GetCurrentIndex(), 0u);
    EXPECT_NE(copy->GetFrame(1), a->GetFrame(1));
    EXPECT_EQ(copy->GetFrame(1)->mImage.get(), a->GetFrame(1)->mImage.get());
    EXPECT_EQ(copy->GetFrame(1)->mOffsetX, 5);
    EXPECT_EQ(copy->GetFrame(1)->mDelay, 20);
}

TEST(Animation, APartialAnimationDrawsItsFramesOntoAComposite)
{
    ContextTree tree(16, 8);
    DisplayContext* const context = tree.mWindow->mDisplayContext.get();
    // A red 4 x 3 picture, then a blue 1 x 1 dot at (2, 1) over it.
    std::vector<SmartPtr<AnimationFrame>> frames;
    frames.emplace_back(new AnimationFrame(Solid(4, 3, 0xFF0000).get(), 10));
    frames.emplace_back(new AnimationFrame(Solid(1, 1, 0x0000FF).get(), 10));
    frames[1]->mOffsetX = 2;
    frames[1]->mOffsetY = 1;
    SmartPtr<Animation> a(new Animation(frames, -1, -1));
    a->mPartial = true;
    a->RealizeNative(context);
    ASSERT_NE(a->GetComposite(), nullptr);
    EXPECT_NE(dynamic_cast<NativeImage*>(a->GetFrame(1)->mImage.get()), nullptr);
    a->Rewind(true);
    ASSERT_TRUE(a->NextFrame());

    Graphics& g = *tree.mWindow->GetOffscreenImage()->GetGraphics();
    a->Draw(g, 8, 4);
    const std::vector<std::string> golden = {"rrrr", "rrbr", "rrrr"};
    std::vector<std::string> shown;
    for (int y = 0; y < 3; ++y) {
        std::string row;
        for (int x = 0; x < 4; ++x) {
            const uint32_t p = tree.mWindow->At(8 + x, 4 + y);
            row += p == 0xFF0000 ? 'r' : p == 0x0000FF ? 'b' : '?';
        }
        shown.push_back(row);
    }
    EXPECT_EQ(shown, golden);
    // The composite keeps the dot after the next pass starts over the first frame's place only.
    ASSERT_TRUE(a->NextFrame());
    EXPECT_EQ(a->GetCurrentIndex(), 0u);
    // A header that claims a composite past the cap gets none and draws frame by frame.
    SmartPtr<Animation> huge(new Animation(frames, 16384, 8192));
    huge->mPartial = true;
    huge->RealizeNative(context);
    EXPECT_EQ(huge->GetComposite(), nullptr);
}

} // namespace
} // namespace QORAPI
