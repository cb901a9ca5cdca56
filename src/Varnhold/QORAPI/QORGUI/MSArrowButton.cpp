/*
 * Draws two small buttons from system colours and line work, each with a face, a frame that
 * follows the pressed state and a mark on top.
 */
#include "MSArrowButton.h"

#include "Graphics.h"

namespace QORAPI {

namespace {

constexpr int kCloseWidth = 16;
constexpr int kCloseHeight = 14;

} // namespace

MSArrowButton::MSArrowButton(const Direction direction) : mDirection(direction)
{
    SetButtonFlags(kButtonRepeatFire, true);
}

void MSArrowButton::Paint(Graphics& g)
{
    Component::Paint(g);
    const int w = GetWidth();
    const int h = GetHeight();
    g.SetSysColor(kColor3DFace);
    g.FillRect(0, 0, w, h);
    LobbyDrawFrame(g, 0, 0, w, h, IsPressed());
    // The arrow stays put while pressed.
    MSGraphicsUtil::DrawArrow(g, mDirection, 0, 0, w, h, !IsEnabled());
}

MSCloseButton::MSCloseButton()
{
    SetSize(kCloseWidth, kCloseHeight);
}

// The size is fixed, so caption and pads play no part and a layout gets the same size the
// constructor set.
void MSCloseButton::GetDesiredSize(int& w, int& h)
{
    w = kCloseWidth;
    h = kCloseHeight;
}

void MSCloseButton::Paint(Graphics& g)
{
    Component::Paint(g);
    const int w = GetWidth();
    const int h = GetHeight();
    g.SetSysColor(kColor3DFace);
    g.FillRect(0, 0, w, h);
    const bool pressed = IsPressed();
    LobbyDraw3DFrame(g, 0, 0, w, h, pressed);
    // The cross moves one pixel right and down with the press.
    const int offset = pressed ? 1 : 0;
    MSGraphicsUtil::DrawCloseX(g, offset, offset, w, h);
}

} // namespace QORAPI
