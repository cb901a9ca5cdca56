/*
 * Sets up a list with white text and no background, and changes its left click. The base handles
 * the click first; a capture this list then holds without its scroll bar is given back.
 */
#include "VHUIFMGErrorLog.h"

#include "GEColor.h"
#include "UIForm.h"

VHUIFMGErrorLog::VHUIFMGErrorLog(const unsigned long id, GEFont* font, const GERectangle& rectangle,
                                 UIForm* form, const unsigned long formIndex,
                                 const unsigned long borderThickness)
    : UILBString(id, {}, font, false, rectangle, form, formIndex, borderThickness)
{
    SetTextColor(GEColor{1.0f, 1.0f, 1.0f});
    SetBgOpacity(0.0f);
}

void VHUIFMGErrorLog::MouseLButtonDown()
{
    UILBString::MouseLButtonDown();
    if (!GetScrollBarCaptured() && mForm != nullptr && mForm->GetMouseCaptured() == this)
        ReleaseCapturedMouse();
}
