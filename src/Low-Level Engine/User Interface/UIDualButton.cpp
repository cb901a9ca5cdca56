/*
 * Captures the mouse on a right press; the release counts as a click when the pointer is inside
 * the rectangle.
 */
#include "UIDualButton.h"

void UIDualButton::MouseRButtonDown()
{
    CaptureMouse();
    ButtonDown();
    FireTriggerEvent(kUITriggerRightPressed);
}

void UIDualButton::MouseRButtonUp()
{
    MouseMove(GetMouseLocation());
    ReleaseCapturedMouse();
    if (mRectangle.Contains(GetMouseLocation())) {
        ButtonUp();
        FireTriggerEvent(kUITriggerRightClicked);
    }
}
