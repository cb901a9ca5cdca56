// The events that reach the toolkit's windows: the counted base that the window manager queues and
// performs on its thread, the platform input records with their kind numbers, and the component
// event that controls fire and that bubbles up the tree or goes to the broadcast subscribers.
#pragma once

#include "RefCount.h"

#include <cstdint>

namespace QORAPI {

class Component;
class Window;

class WindowEventBase : public RefCount
{
public:
    // Performs the event on the window manager's thread.
    virtual void Deliver() = 0;

    // The input kind for input records, 0 for every other event.
    int64_t mType = 0;
    // Filled in by Window::QueueEvent just before the event is posted.
    Window* mWindow = nullptr;
};

enum InputEventType : int64_t
{
    kInputSize = 1,
    kInputMouseMove = 2,
    kInputMouseDown = 3,
    kInputMouseDoubleClick = 4,
    kInputMouseDownCheckDouble = 5,
    kInputMouseUp = 6,
    kInputMouseWheel = 7,
    kInputKeyDown = 8,
    kInputKeyUp = 9,
    kInputKeyChar = 10,
    kInputGotFocus = 11,
    kInputLostFocus = 12,
    kInputMouseExit = 13,
    kInputClose = 14,
};

// Whether the number is one of the input kinds 1 to 14.
constexpr bool IsInputEventType(const int64_t type)
{
    return type >= kInputSize && type <= kInputClose;
}

// The kind's name, or null for a number that is not one.
const char* InputEventTypeName(int64_t type);

enum KeyMod : int32_t
{
    KeyMod_Shift = 1,
    KeyMod_Alt = 2,
    KeyMod_Control = 4,
};

// The platform's modifier bits (1 shift, 2 control, 4 alt) as the toolkit's; other bits drop.
int32_t KeyModFromPlatform(uint32_t platformBits);
// The toolkit's modifier bits as the platform's.
uint32_t KeyModToPlatform(int32_t keyMod);

class InputEvent : public WindowEventBase
{
public:
    void Deliver() override;
};

class MouseEvent : public InputEvent
{
public:
    void Deliver() override;

    int32_t mX = 0;
    int32_t mY = 0;
    int32_t mModifiers = 0;
    // The button (0 left, 1 middle, 2 right), the wheel amount (120 a notch), or 0 for a move.
    int32_t mButton = 0;
};

class KeyEvent : public InputEvent
{
public:
    void Deliver() override;

    int32_t mKey = 0;
    int32_t mModifiers = 0;
};

class SizeEvent : public InputEvent
{
public:
    SizeEvent() { mType = kInputSize; }

    // -1 each where the position or the size did not change.
    int32_t mX = -1;
    int32_t mY = -1;
    int32_t mWidth = -1;
    int32_t mHeight = -1;
};

enum ComponentEventType : int32_t
{
    ComponentEvent_ButtonPressed = 15,
    ComponentEvent_ScrollbarScrolled = 16,
    ComponentEvent_TextLinkActivated = 17,
    ComponentEvent_HyperLinkActivated = 18,
    ComponentEvent_HyperLinkHover = 19,
    ComponentEvent_InputReturn = 20,
    ComponentEvent_InputTextChanged = 21,
    ComponentEvent_ListSelChanged = 22,
    ComponentEvent_ListItemDown = 23,
    ComponentEvent_ListItemUp = 24,
    ComponentEvent_MenuItemSelected = 25,
    ComponentEvent_TreeItemOpened = 26,
    ComponentEvent_ComboSelChanged = 27,
    ComponentEvent_TabChanged = 29,
    ComponentEvent_PopupClosed = 30,
    ComponentEvent_BrowserStatus = 31,
    ComponentEvent_BrowserDocument = 32,
    ComponentEvent_BrowserBusy = 33,
    ComponentEvent_SpinnerChanged = 34,
};

// The type's name, or null for a number the toolkit's controls do not fire (1 to 14, 28, others).
const char* ComponentEventTypeName(int32_t type);

class ComponentEvent : public WindowEventBase
{
public:
    // A null source is allowed (the lobby's broadcasts have none).
    ComponentEvent(Component* component, int type);
    ~ComponentEvent() override;

    void SetComponent(Component* component);
    // The control id of the source; the source must not be null.
    int GetControlId() const;
    void Deliver() override;

    SmartPtr<Component> mComponent;
    int32_t mEventType;
    bool mIsBroadcast = false;
    Component* mControl;
};

} // namespace QORAPI
