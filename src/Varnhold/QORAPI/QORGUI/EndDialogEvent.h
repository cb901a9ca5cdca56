// A window event that ends the modal dialog running in its window when it is delivered on the
// window manager's thread; other threads post it instead of ending the dialog themselves.
#pragma once

#include "Component.h"
#include "Window.h"
#include "WindowEvent.h"

namespace QORAPI {

class EndDialogEvent : public WindowEventBase
{
public:
    EndDialogEvent(int result, Window* w, Component* c);

    void Deliver() override;

    SmartPtr<Window> mDialogWindow;
    SmartPtr<Component> mComponent;
    int mResult;
};

} // namespace QORAPI
