/*
 * Paints simple decorative components from colour-scheme entries, sized afresh from the
 * component's current width and height at each paint. The 3D frame picks one of the shared frame
 * routines by its type, while the others fill or outline themselves directly. Later strokes cover
 * earlier ones, so the order of the drawing calls shapes the edges.
 */
#include "MSFrame.h"

#include "Graphics.h"
#include "MSGraphicsUtil.h"

namespace QORAPI {

void MSScrollThumb::Paint(Graphics& g)
{
    Component::Paint(g);
    g.SetSysColor(kColor3DFace);
    g.FillRect(0, 0, GetWidth(), GetHeight());
    LobbyDrawFrame(g, 0, 0, GetWidth(), GetHeight(), false);
}

MS3DFrame::MS3DFrame(const int frameType, const bool up) : mUp(up), mFrameType(frameType)
{
    SetComponentFlags(kComponentNoInput, true);
}

void MS3DFrame::Paint(Graphics& g)
{
    Component::Paint(g);
    const int w = GetWidth();
    const int h = GetHeight();
    switch (mFrameType) {
    // The routine takes a sunken flag, hence the negation. For the thin frame the same flag
    // selects a flat shadow outline instead of a raised edge, and the field frame ignores mUp.
    case kBevel: LobbyDraw3DFrame(g, 0, 0, w, h, !mUp); break;
    case kThin: LobbyDrawFrame(g, 0, 0, w, h, !mUp); break;
    case kField: MSGraphicsUtil::DrawFrame3(g, 0, 0, w, h, false); break;
    default: break;
    }
}

MSEtchedFrame::MSEtchedFrame()
{
    SetComponentFlags(kComponentNoInput, true);
}

void MSEtchedFrame::Paint(Graphics& g)
{
    Component::Paint(g);
    const int w = GetWidth();
    const int h = GetHeight();
    g.SetSysColor(kColor3DHilight);
    g.DrawRect(0, 0, w, h);
    g.DrawRect(1, 1, w - 1, h - 1);
    // Drawn last, the shadow covers the highlight's top and left edges; what remains of the
    // highlight lies one pixel right of and below it.
    g.SetSysColor(kColor3DShadow);
    g.DrawRect(0, 0, w - 1, h - 1);
}

void MSDlgBack::Paint(Graphics& g)
{
    Component::Paint(g);
    g.SetSysColor(kColor3DFace);
    g.FillRect(0, 0, GetWidth(), GetHeight());
}

void MSPopup::Paint(Graphics& g)
{
    Component::Paint(g);
    const int w = GetWidth();
    const int h = GetHeight();
    g.SetSysColor(kColorMenuBack);
    g.FillRect(0, 0, w, h);
    // The highlight starts one pixel in, so the outermost top and left edges keep the menu colour,
    // while the right and bottom edges get two dark lines.
    g.SetSysColor(kColor3DHilight);
    g.DrawLine(1, 1, w - 2, 1);
    g.DrawLine(1, 1, 1, h - 2);
    g.SetSysColor(kColor3DDarkShadow);
    g.DrawLine(w - 1, 0, w - 1, h - 1);
    g.DrawLine(1, h - 1, w - 1, h - 1);
    g.SetSysColor(kColor3DShadow);
    g.DrawLine(w - 2, 0, w - 2, h - 2);
    g.DrawLine(2, h - 2, w - 2, h - 2);
}

} // namespace QORAPI
