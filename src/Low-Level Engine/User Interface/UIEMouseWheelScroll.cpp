/*
 * Passes the wheel amount to the control under the mouse, and answers keseOK when there is none
 * too.
 */
#include "UIEMouseWheelScroll.h"

#include "UIControl.h"
#include "UIManager.h"

ESResult UIEMouseWheelScroll::ProcessEvent(UIForm* const form, UIEntity* const entity)
{
    (void)entity;
    UIControl* const control = form != nullptr ? form->GetMouseOverControl() : nullptr;
    if (control != nullptr)
        control->MouseWheelTurned(UIManager::GetMouseWheelScrollAmount());
    return keseOK;
}
