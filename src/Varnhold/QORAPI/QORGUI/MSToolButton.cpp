/*
 * Sizes the button from its caption once, in the constructor, and paints face, edge and caption
 * from the pressed and mouse-over state.
 */
#include "MSToolButton.h"

#include "Graphics.h"

namespace QORAPI {

MSToolButton::MSToolButton(const GUIString& text)
{
    SetHorzAlign(0);
    SetFocusRectStyle(0);
    mLeftPad = 3;
    SetText(text, false);
    int w = 0;
    int h = 0;
    GetDesiredSize(w, h);
    SetSize(w + 10, h + 4);
    // The edge depends on the mouse being over the button, so entering and leaving have to cause a
    // repaint.
    SetButtonFlags(kButtonInvalidateOnMouseOver, true);
}

void MSToolButton::Paint(Graphics& g)
{
    Component::Paint(g);
    const int w = GetWidth();
    const int h = GetHeight();
    g.SetColor(kToolButtonFace);
    g.FillRect(0, 0, w, h);
    const bool pressed = HasButtonFlags(kButtonPressed);
    // Pressed wins over mouse-over. An empty button skips the edge, whose end points would be at
    // -1.
    if ((pressed || IsMouseOver()) && w > 0 && h > 0) {
        g.SetColor(pressed ? kToolButtonShadow : kToolButtonLight);
        g.DrawLine(0, 0, w - 1, 0);
        g.DrawLine(0, 0, 0, h - 1);
        g.SetColor(pressed ? kToolButtonLight : kToolButtonShadow);
        g.DrawLine(0, h - 1, w - 1, h - 1);
        g.DrawLine(w - 1, 0, w - 1, h - 1);
    }
    const int shift = pressed ? 1 : 0;
    DrawButtonText(g, shift, shift);
}

} // namespace QORAPI
