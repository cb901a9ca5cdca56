/*
 * Creates the two input buffers and the keyboard and mouse that read them, and feeds platform
 * events into the buffers. Events touch only the buffers; the devices pick the input up at their
 * next refresh. The buffers are made before the devices and deleted after them, as the devices use
 * them to the end.
 */
#include "ISStartup.h"

#include <cmath>

#include "GEWindow.h"
#include "ISDeviceInput.h"
#include "ISKeyboard.h"
#include "ISMouse.h"
#include "PlatInput.h"
#include "UShutdown.h"

unsigned long gDoublePressTimeDelta = 250;

namespace {

ISDeviceInput* sKeyboardInput = nullptr;
ISDeviceInput* sMouseInput = nullptr;

constexpr float kWheelUnit = 120.0f;
constexpr double kLargestUnits = 2147483647.0;
constexpr unsigned long kIgnoredButton = 4;

} // namespace

// The buffers come first because the mouse already acquires its own in its constructor.
ESResult ISInitialize(void*, GEWindow* const window, UResourceFile* const texts,
                      const unsigned long firstKeyNameId, const unsigned long doublePressTime)
{
    gDoublePressTimeDelta = doublePressTime;
    URegisterShutdown(ISShutdown);
    sKeyboardInput = new ISDeviceInput();
    sMouseInput = new ISDeviceInput();
    gISKeyboard = new ISKeyboard(sKeyboardInput, UString("System Keyboard"), texts, firstKeyNameId);
    gISMouse = new ISMouse(sMouseInput, window != nullptr ? window->GetNativeHandle() : nullptr,
                           UString("System Mouse"));
    return keseOK;
}

void ISShutdown(bool)
{
    // Each device is suspended while its buffer still exists, which for the mouse also gives the
    // system pointer back.
    if (gISMouse != nullptr) {
        gISMouse->Suspend();
        delete gISMouse;
        gISMouse = nullptr;
    }
    if (gISKeyboard != nullptr) {
        gISKeyboard->Suspend();
        delete gISKeyboard;
        gISKeyboard = nullptr;
    }
    ISDeviceInput* const keyboardInput = sKeyboardInput;
    ISDeviceInput* const mouseInput = sMouseInput;
    // The statics are cleared before the buffers are deleted, so ISHandleEvent finds null and not
    // a dying buffer. A second shutdown finds only nulls.
    sKeyboardInput = nullptr;
    sMouseInput = nullptr;
    delete keyboardInput;
    delete mouseInput;
}

void ISSetDoublePressTimeDelta(const unsigned long milliseconds)
{
    gDoublePressTimeDelta = milliseconds;
}

long ISWheelUnits(const float amount)
{
    // The product is taken in single precision, as the amount comes: 2.5 / 120 gives 2.5.
    const double units = static_cast<double>(amount * kWheelUnit);
    // Only NaN differs from itself; it counts as no wheel motion.
    if (!(units == units))
        return 0;
    // Clamping comes before the conversion, as converting a double outside the range of long is
    // undefined.
    if (units >= kLargestUnits)
        return static_cast<long>(kLargestUnits);
    if (units <= -kLargestUnits)
        return -static_cast<long>(kLargestUnits);
    // Works from the floor, so negative amounts follow the same rule: 2.5 stays at 2, 3.5 goes to
    // 4, and -2.5 has the floor -3, which is odd, and goes to -2.
    const double below = std::floor(units);
    const double fraction = units - below;
    long whole = static_cast<long>(below);
    if (fraction > 0.5 || (fraction == 0.5 && whole % 2 != 0))
        ++whole;
    return whole;
}

unsigned long ISButtonOfPlatform(const unsigned long platformButton)
{
    switch (platformButton) {
    // The platform numbers the middle button 2 and the right one 3, the reverse of the order used
    // here.
    case 1: return 0;
    case 3: return 1;
    case 2: return 2;
    case 4: return 3;
    default: return kIgnoredButton;
    }
}

void ISHandleEvent(const PlatInputEvent& event)
{
    switch (event.type) {
    // The key and button releases may never arrive once the focus is gone, so everything is
    // released now. The mouse's refresh ignores a release of a button it doesn't count as held.
    case kPlatEventFocusLost:
        if (sKeyboardInput != nullptr)
            for (unsigned long code = 1; code < kISKeyCount; ++code)
                sKeyboardInput->Key(code, false);
        if (sMouseInput != nullptr)
            for (unsigned long button = 0; button < kISButtonCount; ++button)
                sMouseInput->MouseButton(button, false);
        break;
    case kPlatEventKeyDown:
    case kPlatEventKeyUp:
        if (sKeyboardInput != nullptr)
            sKeyboardInput->Key(static_cast<unsigned long>(event.data1),
                                event.type == kPlatEventKeyDown);
        break;
    case kPlatEventMouseMotion:
        if (sMouseInput != nullptr)
            sMouseInput->MouseMove(event.data3, event.data4);
        break;
    case kPlatEventMouseDown:
    case kPlatEventMouseUp:
        if (sMouseInput != nullptr)
            sMouseInput->MouseButton(ISButtonOfPlatform(event.button),
                                     event.type == kPlatEventMouseDown);
        break;
    case kPlatEventMouseWheel:
        if (sMouseInput != nullptr)
            sMouseInput->MouseWheel(ISWheelUnits(event.wheel));
        break;
    default: break;
    }
}
