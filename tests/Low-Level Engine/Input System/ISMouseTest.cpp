// The mouse device: scripted buffer changes, refreshes and the driven clock, and the system
// pointer through recording platform calls.
#include "ISMouse.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ISEntity.h"
#include "ISPointerPlatform.h"
#include "ISStartup.h"
#include "TMTestClock.h"

namespace {

// The recording platform: the pointer at (sX, sY) in a window whose picture area is given.
struct FakePointer
{
    // The platform calls are plain functions without an object, so what they record and return has
    // to be static. It outlives each test: the fixture resets the call list and the fullscreen
    // flag, while tests that depend on the position or the area set them first.
    static inline std::vector<std::string> sCalls;
    static inline int32_t sX = 0;
    static inline int32_t sY = 0;
    static inline int32_t sArea[4] = {0, 0, 640, 480};
    static inline int sFullscreen = 0;

    static void ShowCursor(int show) { sCalls.push_back(show ? "show" : "hide"); }
    static void Confine(PlatWindow*, int on) { sCalls.push_back(on ? "confine" : "free"); }
    static int IsFullscreen(PlatWindow*) { return sFullscreen; }
    static void SetRelative(PlatWindow*, int on) { sCalls.push_back(on ? "relative" : "absolute"); }
    static void Warp(PlatWindow*, int32_t x, int32_t y)
    {
        sCalls.push_back("warp " + std::to_string(x) + " " + std::to_string(y));
    }
    // Either destination may be null, in which case that coordinate is skipped.
    static uint32_t GetState(PlatWindow*, int32_t* x, int32_t* y)
    {
        if (x != nullptr)
            *x = sX;
        if (y != nullptr)
            *y = sY;
        return 0;
    }
    static void GetPictureArea(PlatWindow*, int32_t* left, int32_t* top, int32_t* width,
                               int32_t* height)
    {
        *left = sArea[0];
        *top = sArea[1];
        *width = sArea[2];
        *height = sArea[3];
    }
    // The functions are matched to the platform's members by position, so their order must follow
    // that of ISPointerPlatform. As a static object it stays valid for as long as the platform
    // pointer refers to it.
    static constexpr ISPointerPlatform kCalls = {ShowCursor, Confine,  IsFullscreen,  SetRelative,
                                                 Warp,       GetState, GetPictureArea};
};

// Not a real window: the recording calls ignore it, and all that counts is that it is not null.
PlatWindow* const kWindow = reinterpret_cast<PlatWindow*>(0x1000);

// The mouse here has no window and so makes no pointer calls. The recording platform is installed
// before Resume, and resetting it to null in the destructor keeps it from leaking into other
// tests.
class ISMouseTest : public testing::Test
{
protected:
    ISMouseTest()
    {
        FakePointer::sCalls.clear();
        FakePointer::sFullscreen = 0;
        ISSetPointerPlatform(&FakePointer::kCalls);
        mMouse.Resume();
    }
    ~ISMouseTest() override { ISSetPointerPlatform(nullptr); }

    // Entities 0 to 2 are the x, y and wheel axes, and 3 to 6 are the buttons, so button n is
    // entity 3 + n.
    ISEntity* Entity(unsigned long index) const
    {
        ISEntity* entity = nullptr;
        EXPECT_EQ(mMouse.GetEntity(index, entity), keseOK);
        return entity;
    }

    TMTestClock mClock;
    ISDeviceInput mInput;
    ISMouse mMouse{&mInput, nullptr, UString("System Mouse")};
};

TEST_F(ISMouseTest, HasItsAxesAndButtons)
{
    const char* const names[] = {"X Axis",       "Y Axis",        "Z Axis",      "Left button",
                                 "Right button", "Middle button", "Other button"};
    for (unsigned long i = 0; i < kISMouseEntityCount; ++i) {
        EXPECT_STREQ(Entity(i)->GetName().GetText(), names[i]);
        EXPECT_EQ(Entity(i)->IsAnalog(), i < kISMouseFirstButton);
    }
    ISEntity* entity = Entity(0);
    // 7 is one past the last entity; the failing call also clears the pointer it was given.
    EXPECT_EQ(mMouse.GetEntity(7, entity), keseOutOfRange);
    EXPECT_EQ(entity, nullptr);
    EXPECT_EQ(mMouse.SetMode(1), keseOK);
    EXPECT_EQ(mMouse.SetMode(2), kISNotSupported);
}

TEST_F(ISMouseTest, MotionComesFromTheSnapshotAndTheWheelFromTheRecords)
{
    mInput.MouseMove(5, -3);
    mInput.MouseWheel(120);
    mInput.MouseWheel(-240);
    mMouse.Refresh();
    EXPECT_EQ(Entity(0)->GetValue(), 5);
    EXPECT_EQ(Entity(1)->GetValue(), -3);
    // Wheel steps in one pass add up: 120 - 240 = -120, which is one notch back and normalizes to
    // -1.
    EXPECT_EQ(Entity(2)->GetValue(), -120);
    EXPECT_EQ(Entity(2)->GetNormalizedValue(), -1);
    mMouse.Refresh();
    // Motion belongs to one refresh and falls back to zero when nothing new has arrived.
    EXPECT_EQ(Entity(0)->GetValue(), 0);
    EXPECT_EQ(Entity(2)->GetValue(), 0);
    // Between refreshes the pointer threads take the motion of the snapshot in its place.
    mInput.MouseMove(2, 2);
    mInput.MouseMove(1, 0);
    EXPECT_EQ(mMouse.RefreshXY(), 0);
    // RefreshXY reads the x and y sums without a full Refresh: 2 + 1 = 3 and 2 + 0 = 2.
    EXPECT_EQ(Entity(0)->GetValue(), 3);
    EXPECT_EQ(Entity(1)->GetValue(), 2);
}

// Turning tracking off discards the wheel as well as x and y, but buttons are still followed.
TEST_F(ISMouseTest, MotionIsDroppedWhileNotTracked)
{
    mMouse.SetTrackMotion(false);
    mInput.MouseMove(5, 5);
    mInput.MouseWheel(120);
    mInput.MouseButton(0, true);
    mMouse.Refresh();
    EXPECT_EQ(Entity(0)->GetValue(), 0);
    EXPECT_EQ(Entity(2)->GetValue(), 0);
    EXPECT_EQ(Entity(3)->GetValue(), 1);
}

TEST_F(ISMouseTest, ButtonPressesAndReleasesWithinOnePass)
{
    mInput.MouseButton(1, true);
    mInput.MouseButton(1, false);
    mInput.MouseButton(1, true);
    mMouse.Refresh();
    ISEntity* right = Entity(4);
    // Both presses are counted although they fall into one refresh; the value ends at 2 - 1 = 1,
    // still held.
    EXPECT_EQ(right->JustPressedAmount(), 2);
    EXPECT_EQ(right->JustUnpressedAmount(), 1);
    EXPECT_EQ(right->GetValue(), 1);
}

struct ButtonGap
{
    uint64_t gap;
    bool doubled;
};

class ISMouseDoublePressTest : public ISMouseTest, public testing::WithParamInterface<ButtonGap>
{};

// A first click has no earlier press to pair with. The second counts as double if it comes less
// than 250 ms later: 249 does and 250 does not, a shorter limit than for keys.
TEST_P(ISMouseDoublePressTest, TwoClicksInSeparateRefreshes)
{
    mInput.MouseButton(0, true);
    mInput.MouseButton(0, false);
    mMouse.Refresh();
    EXPECT_FALSE(Entity(3)->JustDoublePressed());
    mClock.AdvanceMilliseconds(GetParam().gap);
    mInput.MouseButton(0, true);
    mMouse.Refresh();
    EXPECT_EQ(Entity(3)->JustDoublePressed(), GetParam().doubled);
    mMouse.Refresh();
    EXPECT_FALSE(Entity(3)->JustDoublePressed());
}

// Mouse buttons take the double-press interval alone (250 ms).
INSTANTIATE_TEST_SUITE_P(Gaps, ISMouseDoublePressTest,
                         testing::Values(ButtonGap{100, true}, ButtonGap{249, true},
                                         ButtonGap{250, false}, ButtonGap{300, false}));

TEST_F(ISMouseTest, LostRecordsRebuildTheButtons)
{
    mInput.MouseButton(2, true);
    // Each move changes both axes and makes two records, so 600 of them overflow the queue.
    for (int i = 0; i < 300; ++i)
        mInput.MouseMove(1, 1);
    EXPECT_EQ(mMouse.Refresh(), 1);
    EXPECT_EQ(Entity(5)->GetValue(), 1);
    // The press was queued before the overflow, yet it is not reported: after a loss the buttons
    // are taken from the state alone.
    EXPECT_FALSE(Entity(5)->JustPressed());
}

// With a null window, holding, suspending and resuming must leave the system cursor alone, since
// the pointer calls act on a window.
TEST_F(ISMouseTest, WithoutAWindowThePointerCallsDoNothing)
{
    FakePointer::sCalls.clear();
    float x = 0.0f;
    float y = 0.0f;
    EXPECT_FALSE(mMouse.GetPointer(x, y));
    mMouse.HoldPointer(true);
    EXPECT_FALSE(mMouse.IsPointerHeld());
    mMouse.Suspend();
    mMouse.Resume();
    EXPECT_TRUE(FakePointer::sCalls.empty());
}

// Adds a second mouse that has a window. It is built after the base fixture has installed the
// recording platform and destroyed before the base removes it. The area starts at (10, 20) and is
// 101 by 51 pixels, so its last pixel is (110, 70) and the spans are a round 100 and 50.
class ISMouseWindowTest : public ISMouseTest
{
protected:
    ISMouseWindowTest()
    {
        FakePointer::sCalls.clear();
        FakePointer::sArea[0] = 10;
        FakePointer::sArea[1] = 20;
        FakePointer::sArea[2] = 101;
        FakePointer::sArea[3] = 51;
        mWindowed.Resume();
    }
    ISDeviceInput mWindowInput;
    ISMouse mWindowed{&mWindowInput, kWindow, UString("System Mouse")};
};

TEST_F(ISMouseWindowTest, ResumeHidesTheCursorAndSuspendShowsIt)
{
    // In a window the cursor is hidden but free to leave; in fullscreen it is confined instead.
    EXPECT_EQ(FakePointer::sCalls, (std::vector<std::string>{"hide", "free"}));
    FakePointer::sCalls.clear();
    mWindowed.Suspend();
    FakePointer::sFullscreen = 1;
    mWindowed.Resume();
    // Suspend undoes Resume in reverse order, and the fullscreen state is asked again at each
    // Resume.
    EXPECT_EQ(FakePointer::sCalls, (std::vector<std::string>{"free", "show", "hide", "confine"}));
}

TEST_F(ISMouseWindowTest, GetPointerAtThePicturesEdges)
{
    struct Case
    {
        int32_t x;
        int32_t y;
        bool inside;
        float fx;
        float fy;
    };
    // The fraction is (x - left) / (width - 1), so first and last pixels give exactly 0 and 1: (60
    // - 10) / 100 = 0.5 and (45 - 20) / 50 = 0.5. One pixel beyond either edge is outside.
    const Case cases[] = {{10, 20, true, 0.0f, 0.0f}, {110, 70, true, 1.0f, 1.0f},
                          {60, 45, true, 0.5f, 0.5f}, {111, 20, false, 0, 0},
                          {10, 71, false, 0, 0},      {9, 30, false, 0, 0}};
    for (const Case& c : cases) {
        FakePointer::sX = c.x;
        FakePointer::sY = c.y;
        float x = -1.0f;
        float y = -1.0f;
        EXPECT_EQ(mWindowed.GetPointer(x, y), c.inside) << c.x << "," << c.y;
        if (c.inside) {
            EXPECT_FLOAT_EQ(x, c.fx);
            EXPECT_FLOAT_EQ(y, c.fy);
        }
    }
    FakePointer::sArea[2] = 1; // a picture of one column has no fractions
    float x = 0.0f;
    float y = 0.0f;
    // The pointer is on the single column, and y is still 30 from the last case, so it is inside
    // the area; the call fails because width - 1 is zero.
    FakePointer::sX = 10;
    EXPECT_FALSE(mWindowed.GetPointer(x, y));
}

TEST_F(ISMouseWindowTest, HoldingThePointerAndSuspendingWhileHeld)
{
    FakePointer::sX = 33;
    FakePointer::sY = 44;
    FakePointer::sCalls.clear();
    // Taking hold remembers the pointer's position, here (33, 44), and switches to relative
    // motion. While held there is no position to report.
    mWindowed.HoldPointer(true);
    EXPECT_TRUE(mWindowed.IsPointerHeld());
    float x = 0.0f;
    float y = 0.0f;
    EXPECT_FALSE(mWindowed.GetPointer(x, y));
    mWindowed.HoldPointer(true); // already held
    EXPECT_EQ(FakePointer::sCalls, (std::vector<std::string>{"relative"}));
    FakePointer::sCalls.clear();
    mWindowed.Suspend();
    EXPECT_FALSE(mWindowed.IsPointerHeld());
    // Suspend first ends the hold and then does its usual work. Relative mode is left before the
    // warp puts the pointer back where it was taken.
    EXPECT_EQ(FakePointer::sCalls,
              (std::vector<std::string>{"absolute", "warp 33 44", "free", "show"}));
    // A suspended mouse does not take hold.
    FakePointer::sCalls.clear();
    mWindowed.HoldPointer(true);
    EXPECT_FALSE(mWindowed.IsPointerHeld());
    EXPECT_TRUE(FakePointer::sCalls.empty());
    mWindowed.Resume();
    mWindowed.HoldPointer(true);
    FakePointer::sCalls.clear();
    mWindowed.HoldPointer(false);
    // Letting go without suspending restores the position but neither frees nor shows the cursor,
    // since the mouse is still active.
    EXPECT_EQ(FakePointer::sCalls, (std::vector<std::string>{"absolute", "warp 33 44"}));
}

} // namespace
