/*
 * Runs the base painting first and draws the frame last, so the frame ends on top.
 */
#include "MSInputBox.h"

#include "MSGraphicsUtil.h"

namespace QORAPI {

void MSInputBox::GetDesiredSize(int& w, int& h)
{
    w = 100;
    h = 22;
}

void MSInputBox::Paint(Graphics& g)
{
    InputBox::Paint(g);
    MSGraphicsUtil::DrawFrame3(g, 0, 0, GetWidth(), GetHeight(), false);
}

} // namespace QORAPI
