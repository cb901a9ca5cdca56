// The input system's start-up and the translation of platform events into the two buffers, seen
// through the devices.
#include "ISStartup.h"

#include <gtest/gtest.h>

#include "ISKeyboard.h"
#include "ISMouse.h"
#include "ISEntity.h"
#include "PlatInput.h"

namespace {

// Both devices come up suspended after ISInitialize, so the constructor resumes them. An event
// sent by a test waits in a buffer until the device is refreshed, so each check of an entity's
// value needs a Refresh before it.
class ISStartupTest : public testing::Test
{
protected:
    ISStartupTest()
    {
        ISInitialize(nullptr, nullptr, nullptr, 100, 250);
        gISKeyboard->Resume();
        gISMouse->Resume();
    }
    ~ISStartupTest() override { ISShutdown(true); }

    static void Send(uint32_t type, int32_t code = 0, uint32_t button = 0, float wheel = 0.0f)
    {
        PlatInputEvent event = {};
        event.type = type;
        event.data1 = code;
        event.button = button;
        event.wheel = wheel;
        ISHandleEvent(event);
    }
    // The pointer starts as null and the tests dereference the result at once, so pass only codes
    // the keyboard has an entity for.
    static ISEntity* Key(unsigned long code)
    {
        ISEntity* entity = nullptr;
        gISKeyboard->GetEntity(code, entity);
        return entity;
    }
    // Index 2 is the wheel and the buttons start at 3: platform button 1 is read at index 3,
    // platform button 3 at index 4.
    static ISEntity* MouseEntity(unsigned long index)
    {
        ISEntity* entity = nullptr;
        gISMouse->GetEntity(index, entity);
        return entity;
    }
};

TEST_F(ISStartupTest, MakesBothDevicesSuspendedAndShutsThemDown)
{
    ISShutdown(true);
    ASSERT_EQ(ISInitialize(nullptr, nullptr, nullptr, 100, 300), keseOK);
    ASSERT_NE(gISKeyboard, nullptr);
    ASSERT_NE(gISMouse, nullptr);
    EXPECT_TRUE(gISKeyboard->IsSuspended());
    EXPECT_TRUE(gISMouse->IsSuspended());
    EXPECT_EQ(gDoublePressTimeDelta, 300u);
    ISDevice* device = nullptr;
    ASSERT_EQ(ISDevice::GetDevice(0, device), keseOK);
    EXPECT_EQ(device, gISKeyboard);
    ASSERT_EQ(ISDevice::GetDevice(1, device), keseOK);
    EXPECT_EQ(device, gISMouse);
    EXPECT_STREQ(gISMouse->GetName().GetText(), "System Mouse");
    // A failed lookup leaves the caller's pointer as it was, so device still holds the mouse.
    EXPECT_EQ(ISDevice::GetDevice(2, device), keseOutOfRange);
    EXPECT_EQ(device, gISMouse);
    ISShutdown(true);
    EXPECT_EQ(gISKeyboard, nullptr);
    EXPECT_EQ(gISMouse, nullptr);
    Send(kPlatEventKeyDown, 30); // ignored without buffers
    // The fixture's destructor shuts the system down again, so the test hands it back initialised.
    ISInitialize(nullptr, nullptr, nullptr, 100, 250);
}

TEST_F(ISStartupTest, KeyAndButtonEventsReachTheirDevices)
{
    Send(kPlatEventKeyDown, 30);
    Send(kPlatEventMouseDown, 0, 3); // right
    Send(kPlatEventMouseDown, 0, 5); // ignored
    // Code 31 goes out as text alone; were it taken for a key press, Key(31) would read 1 below.
    Send(kPlatEventTextInput, 31);   // not an input-system event
    gISKeyboard->Refresh();
    gISMouse->Refresh();
    EXPECT_EQ(Key(30)->GetValue(), 1);
    EXPECT_EQ(Key(31)->GetValue(), 0);
    EXPECT_EQ(MouseEntity(4)->GetValue(), 1);
    for (const unsigned long other : {3ul, 5ul, 6ul})
        EXPECT_EQ(MouseEntity(other)->GetValue(), 0) << other;
}

TEST_F(ISStartupTest, FocusLossReleasesEveryKeyAndButtonInCodeOrder)
{
    Send(kPlatEventKeyDown, 42);
    Send(kPlatEventKeyDown, 30);
    Send(kPlatEventMouseDown, 0, 1);
    // The presses must be taken in by a refresh of their own, or JustUnpressed would have no
    // pressed state to compare with.
    gISKeyboard->Refresh();
    gISMouse->Refresh();
    // No key-up or button-up event is sent, so the releases seen below come from the focus loss
    // alone.
    Send(kPlatEventFocusLost);
    gISKeyboard->Refresh();
    gISMouse->Refresh();
    EXPECT_EQ(Key(30)->GetValue(), 0);
    EXPECT_EQ(Key(42)->GetValue(), 0);
    EXPECT_TRUE(Key(30)->JustUnpressed());
    EXPECT_EQ(gISKeyboard->GetModifiers(), 0u);
    EXPECT_EQ(gISKeyboard->GetPressedCount(), 0);
    EXPECT_EQ(MouseEntity(3)->GetValue(), 0);
    EXPECT_TRUE(MouseEntity(3)->JustUnpressed());
}

TEST_F(ISStartupTest, WheelEventsQueueWheelUnits)
{
    Send(kPlatEventMouseWheel, 0, 0, 1.0f);
    gISMouse->Refresh();
    EXPECT_EQ(MouseEntity(2)->GetValue(), 120);
    EXPECT_EQ(MouseEntity(2)->GetNormalizedValue(), 1);
    // 120 / 480 is 0.25 units, which rounds to 0. The 120 of the refresh before must not linger
    // either.
    Send(kPlatEventMouseWheel, 0, 0, 1.0f / 480.0f); // below 1/240: nothing
    gISMouse->Refresh();
    EXPECT_EQ(MouseEntity(2)->GetValue(), 0);
}

TEST(ISWheelUnitsTest, RoundsHalvesToEven)
{
    // Amounts are multiplied by 120 and rounded: 2.5 goes to 2 but 3.5 to 4, and 120 / 241 lies
    // just under a half and goes to 0. An amount too large for a 32-bit signed number stops at its
    // maximum.
    const std::pair<float, long> cases[] = {
        {1.0f, 120},          {-0.5f, -60},       {2.5f / 120.0f, 2},  {3.5f / 120.0f, 4},
        {-2.5f / 120.0f, -2}, {1.0f / 241.0f, 0}, {-1.0f / 241.0f, 0}, {0.0f, 0},
        {1.0e30f, 2147483647}};
    for (const auto& [amount, units] : cases)
        EXPECT_EQ(ISWheelUnits(amount), units) << amount;
}

TEST(ISButtonOfPlatformTest, MapsThePlatformButtons)
{
    // Platform buttons 2 and 3 do not keep their order: 3 becomes 1 and 2 stays 2. The result 4
    // stands for a number that is no known button, 0 included.
    const std::pair<unsigned long, unsigned long> cases[] = {{1, 0}, {3, 1}, {2, 2}, {4, 3},
                                                             {0, 4}, {5, 4}, {9, 4}};
    for (const auto& [platform, button] : cases)
        EXPECT_EQ(ISButtonOfPlatform(platform), button) << platform;
}

} // namespace
