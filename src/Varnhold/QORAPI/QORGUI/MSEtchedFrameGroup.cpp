/*
 * Draws a two-tone etched frame with a gap in its top line for a title label, and keeps one
 * optional component laid out inside it. The label and the component become children when the
 * group first joins a parent; a component given later is placed at once. The label's size drives
 * both the layout and the painting.
 */
#include "MSEtchedFrameGroup.h"

#include "ChildLayout.h"
#include "Graphics.h"

namespace QORAPI {

MSEtchedFrameGroup::MSEtchedFrameGroup() : mTitleLabel(new Label())
{
    mTitleLabel->SetHorzAlign(kAlignCenter);
}

MSEtchedFrameGroup::~MSEtchedFrameGroup() = default;

void MSEtchedFrameGroup::SetLabelText(const GUIString& text)
{
    mTitleLabel->SetText(text, true);
    int w = 0, h = 0;
    mTitleLabel->GetDesiredSize(w, h);
    // Paint breaks the top line at the label's edges, so the extra 10 leaves space between the
    // text and the line.
    mTitleLabel->SetSize(w + 10, h);
}

void MSEtchedFrameGroup::GetDesiredSize(int& w, int& h)
{
    if (!mContainedComponent) {
        w = 20;
        h = 20;
        return;
    }
    w = mContainedComponent->GetWidth() + 20;
    h = mContainedComponent->GetHeight() + mTitleLabel->GetHeight() + 20;
}

void MSEtchedFrameGroup::AddedToParent()
{
    // The label's parent doubles as the mark that the children are in place, so joining a parent
    // again adds no second set of layout instructions.
    if (mTitleLabel->GetParent() != this) {
        AddChild(mTitleLabel.get());
        Fn2F6140(mTitleLabel.get(), kLayoutSameLeft, this, 5, 0, 0, 0, 0);
        PlaceContainedComponent();
    }
    Container::AddedToParent();
}

void MSEtchedFrameGroup::AddContainedComponent(Component* const c)
{
    mContainedComponent = c;
    // A group that has joined its parent already (a layout gives the key after that) places the
    // component now.
    if (mTitleLabel->GetParent() == this) {
        PlaceContainedComponent();
    }
}

void MSEtchedFrameGroup::PlaceContainedComponent()
{
    if (!mContainedComponent) {
        return;
    }
    Component* const c = mContainedComponent.get();
    AddChild(c);
    // The insets match GetDesiredSize: 10 at either side makes 20 in width, and 10 below the label
    // plus 10 at the bottom makes 20 in height.
    Fn2F6140(c, kLayoutSameLeft | kLayoutSameWidth, this, 10, 0, -20, 0, 0);
    Fn2F6140(c, kLayoutBelow, mTitleLabel.get(), 0, 10, 0, 0, 0);
    Fn2F6140(c, kLayoutGrowToBottom, this, 0, 0, 0, -10, 0);
}

void MSEtchedFrameGroup::Paint(Graphics& g)
{
    Container::Paint(g);
    // Half the label's height puts the top line behind the middle of the title. A label 16 high
    // moves the origin down by 8, which is why the lower ends subtract t.
    const int t = mTitleLabel->GetHeight() / 2;
    const int w = GetWidth();
    const int h = GetHeight();
    const int lx = mTitleLabel->GetX();
    const int lr = lx + mTitleLabel->GetWidth();
    g.Translate(0, t);
    g.SetSysColor(kColor3DHilight);
    g.DrawLine(0, 1, lx, 1);
    g.DrawLine(lr, 1, w - 1, 1);
    g.DrawLine(w - 1, 0, w - 1, h - 1 - t);
    g.DrawLine(0, h - 1 - t, w - 1, h - 1 - t);
    g.DrawLine(1, 1, 1, h - 1 - t);
    // The shadow repeats the frame one pixel up and to the left of the highlight, and that offset
    // makes the line look etched.
    g.SetSysColor(kColor3DShadow);
    g.DrawLine(0, 0, lx, 0);
    g.DrawLine(lr, 0, w - 2, 0);
    g.DrawLine(w - 2, 0, w - 2, h - 2 - t);
    g.DrawLine(0, h - 2 - t, w - 2, h - 2 - t);
    g.DrawLine(0, 0, 0, h - 2 - t);
    g.Translate(0, -t);
}

} // namespace QORAPI
