/*
 * Places a live control, a horizontal rule and list markers among the text of a page by giving
 * each the interface of a line segment. The control's segment forwards size queries, mouse events
 * and painting to the component it holds, while the others compute their size from their own
 * fields and draw themselves. A rule gets its final width in SetMaxWidth, which must run before
 * GetWidth and Paint give useful results. Markers that hang in the margin report no width, so they
 * do not push the item's text aside.
 */
#include "ComponentLineSegment.h"

#include "Component.h"
#include "Container.h"
#include "Graphics.h"
#include "ScrollArea.h"

#include <algorithm>

namespace QORAPI {

ComponentLineSegment::ComponentLineSegment(Component* const component) : mComponent(component) {}

ComponentLineSegment::~ComponentLineSegment() = default;

int ComponentLineSegment::GetWidth()
{
    return mComponent->GetWidth();
}

int ComponentLineSegment::GetHeight()
{
    return mComponent->GetHeight();
}

void ComponentLineSegment::MouseEnter(const int x, const int y)
{
    mComponent->MouseEnter(x, y);
}

void ComponentLineSegment::MouseExit()
{
    mComponent->MouseExit();
}

void ComponentLineSegment::MouseDown(const int x, const int y, const int button)
{
    mComponent->MouseDown(x, y, button);
}

void ComponentLineSegment::MouseUp(const int x, const int y, const int button)
{
    mComponent->MouseUp(x, y, button);
}

void ComponentLineSegment::MouseMove(const int x, const int y)
{
    mComponent->MouseMove(x, y);
}

void ComponentLineSegment::MouseDrag(const int x, const int y)
{
    mComponent->MouseDrag(x, y);
}

bool ComponentLineSegment::IsInvalid()
{
    // A control with only a dirty descendant counts as invalid too, not just one that needs a full
    // repaint.
    return mComponent->GetPaintState() != kPaintClean;
}

bool ComponentLineSegment::CanStartSelection()
{
    return false;
}

bool ComponentLineSegment::AllowModalInput()
{
    return mComponent->HasComponentFlags(kComponentModalPath);
}

void ComponentLineSegment::Paint(Graphics& g, const int x, const int y, ElementPaintInfo& info)
{
    const bool selected = DrawSelection1(g, x, y, info);
    // Containers skip clean children when painting, so the control is marked first to be drawn
    // whole over the selection background.
    mComponent->MarkInvalid();
    g.Translate(x, y);
    mComponent->Paint(g);
    g.Translate(-x, -y);
    if (selected)
        DrawSelection2(g, x, y);
}

void ComponentLineSegment::SetViewport(ScrollAreaViewport* const viewport, const int x, const int y)
{
    mX = x;
    mY = y;
    // An embedded control never grabs its background.
    if (mComponent->HasComponentFlags(kComponentGrabBG))
        mComponent->SetComponentFlags(kComponentGrabBG, false);
    // The control gets its parent directly instead of through AddChild, so AddedToParent has to be
    // called by hand below, once the position is set. A null viewport only clears the parent.
    mComponent->SetLayoutParent(viewport);
    if (viewport == nullptr)
        return;
    mComponent->SetPos(x, y);
    mComponent->AddedToParent();
}

void HorizontalRuleSegment::SetMaxWidth(const int width)
{
    // With 600 pixels available, a spec of -50 gives 600 * 50 / 100 = 300; the product is taken in
    // 64 bits so that it cannot overflow. A spec of 800 is cut to 600 by the limit below.
    if (mWidthSpec > 0)
        mWidth = mWidthSpec;
    else if (mWidthSpec < 0)
        mWidth = static_cast<int>(int64_t{width} * -int64_t{mWidthSpec} / 100);
    else
        mWidth = width;
    mWidth = std::min(mWidth, width);
}

int HorizontalRuleSegment::GetWidth()
{
    return mWidth;
}

int HorizontalRuleSegment::GetHeight()
{
    // Seven pixels of space above and below the rule, matching the y + 7 at which Paint starts.
    return mSize + 14;
}

int HorizontalRuleSegment::GetAscent()
{
    return GetHeight() / 2;
}

void HorizontalRuleSegment::Paint(Graphics& g, const int x, const int y, ElementPaintInfo& info)
{
    DrawSelection1(g, x, y, info);
    g.SetColor(0x808080);
    if (mNoShade) {
        g.FillRect(x, y + 7, mWidth, mSize);
        return;
    }
    // The right and bottom edges are inclusive: at x 0 a width of 100 ends at 99.
    const int right = x - 1 + mWidth;
    const int bottom = y + 6 + mSize;
    g.SetColor(0x848484);
    g.DrawLine(x, y + 7, right, y + 7);
    g.DrawLine(x, y + 7, x, bottom);
    g.SetColor(0xD6D6D6);
    g.DrawLine(right, y + 7, right, bottom);
    g.DrawLine(x, bottom, right, bottom);
}

void HorizontalRuleSegment::GetSelText(GUIString& out, ElementSelectionInfo& sel)
{
    if (mSelIndex < sel.mStartIndex || mSelIndex > sel.mEndIndex)
        return;
    out.append(GUIString(std::string(79, '-') + "\r\n"));
}

int BulletElement::GetWidth()
{
    // Only an inline bullet takes up room in the line, 15 pixels at the default size.
    return mStyle < 0 ? mWidth + 10 : 0;
}

int BulletElement::GetHeight()
{
    return mHeight + 2;
}

void BulletElement::Paint(Graphics& g, const int x, const int y, ElementPaintInfo&)
{
    const int kind = mStyle < 0 ? -mStyle : mStyle;
    // A margin bullet at x 100 with the default width starts at 85 and so leaves a gap of 10
    // pixels before the text.
    const int left = mStyle < 0 ? x : x - mWidth - 10;
    const int top = y + 1;
    g.SetColor(mColor);
    switch (kind) {
    case BulletStyle_Disc: g.FillEllipse(left, top, mWidth, mHeight); break;
    case BulletStyle_Circle: g.DrawEllipse(left, top, mWidth + 2, mHeight + 2); break;
    case BulletStyle_Square: g.FillRect(left, top, mWidth, mHeight); break;
    default: break;
    }
}

OrderedListElement::OrderedListElement(Font* const font, const unsigned int color,
                                       const GUIString& label)
    : mFont(font), mColor(color), mLabel(label)
{
    // Without a font the label width stays 0, and height and ascent are reported as 0 too.
    if (mFont)
        mLabelWidth = mFont->GetStringWidth(mLabel, 0, mLabel.length());
}

OrderedListElement::~OrderedListElement() = default;

int OrderedListElement::GetWidth()
{
    return 0;
}

int OrderedListElement::GetHeight()
{
    return mFont ? mFont->GetHeight() : 0;
}

int OrderedListElement::GetAscent()
{
    return mFont ? mFont->GetAscent() : 0;
}

void OrderedListElement::Paint(Graphics& g, const int x, const int y, ElementPaintInfo&)
{
    g.SetColor(mColor);
    g.SetFont(mFont.get());
    // The label ends 10 pixels left of the item's text, but starts at most 40 pixels left of it.
    g.DrawString(mLabel, x - std::min(mLabelWidth + 10, 40), y);
}

} // namespace QORAPI
