#include "WindowEvent.h"

#include "Component.h"
#include "Window.h"
#include "WindowManager.h"

namespace QORAPI {

const char* InputEventTypeName(const int64_t type)
{
    static const char* const kNames[] = {
        "Size",
        "MouseMove",
        "MouseDown",
        "MouseDoubleClick",
        "MouseDownCheckDouble",
        "MouseUp",
        "MouseWheel",
        "KeyDown",
        "KeyUp",
        "KeyChar",
        "GotFocus",
        "LostFocus",
        "MouseExit",
        "Close",
    };
    if (!IsInputEventType(type))
        return nullptr;
    return kNames[type - 1];
}

int32_t KeyModFromPlatform(const uint32_t platformBits)
{
    int32_t mod = 0;
    if ((platformBits & 1) != 0)
        mod |= KeyMod_Shift;
    if ((platformBits & 2) != 0)
        mod |= KeyMod_Control;
    if ((platformBits & 4) != 0)
        mod |= KeyMod_Alt;
    return mod;
}

uint32_t KeyModToPlatform(const int32_t keyMod)
{
    uint32_t bits = 0;
    if ((keyMod & KeyMod_Shift) != 0)
        bits |= 1;
    if ((keyMod & KeyMod_Control) != 0)
        bits |= 2;
    if ((keyMod & KeyMod_Alt) != 0)
        bits |= 4;
    return bits;
}

const char* ComponentEventTypeName(const int32_t type)
{
    switch (type) {
    case ComponentEvent_ButtonPressed: return "ButtonPressed";
    case ComponentEvent_ScrollbarScrolled: return "ScrollbarScrolled";
    case ComponentEvent_TextLinkActivated: return "TextLinkActivated";
    case ComponentEvent_HyperLinkActivated: return "HyperLinkActivated";
    case ComponentEvent_HyperLinkHover: return "HyperLinkHover";
    case ComponentEvent_InputReturn: return "InputReturn";
    case ComponentEvent_InputTextChanged: return "InputTextChanged";
    case ComponentEvent_ListSelChanged: return "ListSelChanged";
    case ComponentEvent_ListItemDown: return "ListItemDown";
    case ComponentEvent_ListItemUp: return "ListItemUp";
    case ComponentEvent_MenuItemSelected: return "MenuItemSelected";
    case ComponentEvent_TreeItemOpened: return "TreeItemOpened";
    case ComponentEvent_ComboSelChanged: return "ComboSelChanged";
    case ComponentEvent_TabChanged: return "TabChanged";
    case ComponentEvent_PopupClosed: return "PopupClosed";
    case ComponentEvent_BrowserStatus: return "BrowserStatus";
    case ComponentEvent_BrowserDocument: return "BrowserDocument";
    case ComponentEvent_BrowserBusy: return "BrowserBusy";
    case ComponentEvent_SpinnerChanged: return "SpinnerChanged";
    default: return nullptr;
    }
}

void InputEvent::Deliver()
{
    if (mWindow != nullptr)
        mWindow->HandleInputEvent(this);
}

void MouseEvent::Deliver()
{
    if (mWindow != nullptr)
        mWindow->HandleMouseEvent(this);
}

void KeyEvent::Deliver()
{
    if (mWindow != nullptr)
        mWindow->HandleKeyEvent(this);
}

ComponentEvent::ComponentEvent(Component* const component, const int type)
    : mComponent(component), mEventType(type), mControl(component)
{}

ComponentEvent::~ComponentEvent() = default;

void ComponentEvent::SetComponent(Component* const component)
{
    mControl = component;
    if (mComponent.get() != component)
        mComponent = component;
}

int ComponentEvent::GetControlId() const
{
    return mControl->GetControlId();
}

void ComponentEvent::Deliver()
{
    if (mIsBroadcast) {
        if (mWindow != nullptr && mWindow->mWindowManager != nullptr)
            mWindow->mWindowManager->BroadcastEvent(this);
        return;
    }
    if (mControl != nullptr)
        mControl->BubbleEvent(this);
}

} // namespace QORAPI
