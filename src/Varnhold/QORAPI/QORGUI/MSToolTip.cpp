/*
 * Prepares a label and fits it to its text; the font is set before measuring, and without a
 * default window manager the label keeps the font it has.
 */
#include "MSToolTip.h"

#include "WindowManager.h"

namespace QORAPI {

MSToolTip::MSToolTip(const GUIString& text)
{
    if (WindowManager* const manager = WindowManager::mDefaultWindowManager)
        SetFont(manager->GetNamedFont("MSButton"));
    SetHorzAlign(kAlignCenter);
    SetVertAlign(kVertAlignCenter);
    SetText(text, false);
    SetBackground(Background(static_cast<int>(kToolTipBackColor), 0));
    SetComponentFlags(kComponentGrabBG, true);
    int w = 0;
    int h = 0;
    GetDesiredSize(w, h);
    SetSize(w + 6, h + 4);
}

} // namespace QORAPI
