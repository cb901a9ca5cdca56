// Segments the page generator places among text: a live control shown inline, a horizontal rule
// and the markers of list items (a bullet or a number label, normally hanging in the left margin
// in front of the item's first line).
#pragma once

#include "Font.h"
#include "LineSegment.h"

namespace QORAPI {

class ComponentLineSegment : public LineSegment
{
public:
    explicit ComponentLineSegment(Component* component);
    ~ComponentLineSegment() override;

    int GetWidth() override;
    int GetHeight() override;
    void MouseEnter(int x, int y) override;
    void MouseExit() override;
    void MouseDown(int x, int y, int button) override;
    void MouseUp(int x, int y, int button) override;
    void MouseMove(int x, int y) override;
    void MouseDrag(int x, int y) override;
    bool IsInvalid() override;
    bool CanStartSelection() override;
    bool AllowModalInput() override;
    void Paint(Graphics& g, int x, int y, ElementPaintInfo& info) override;
    void SetViewport(ScrollAreaViewport* viewport, int x, int y) override;

    SmartPtr<Component> mComponent;
};

class HorizontalRuleSegment : public LineSegment
{
public:
    void SetMaxWidth(int width) override;
    int GetWidth() override;
    int GetHeight() override;
    int GetAscent() override;
    void Paint(Graphics& g, int x, int y, ElementPaintInfo& info) override;
    void GetSelText(GUIString& out, ElementSelectionInfo& sel) override;

    // Above 0 pixels, below 0 minus a percentage of the width available, 0 all of it.
    int32_t mWidthSpec = 0;
    int32_t mWidth = 0;
    int32_t mSize = 1;
    bool mNoShade = false;
};

enum BulletStyle : int32_t
{
    BulletStyle_Disc = 1,
    BulletStyle_Circle = 2,
    BulletStyle_Square = 3,
};

// A negative style -k draws kind k inline instead of in the margin.
class BulletElement : public LineSegment
{
public:
    BulletElement(unsigned int color, int style) : mColor(color), mStyle(style) {}

    int GetWidth() override;
    int GetHeight() override;
    void Paint(Graphics& g, int x, int y, ElementPaintInfo& info) override;

    int32_t mWidth = 5;
    int32_t mHeight = 5;
    unsigned int mColor;
    int32_t mStyle;
};

class OrderedListElement : public LineSegment
{
public:
    OrderedListElement(Font* font, unsigned int color, const GUIString& label);
    ~OrderedListElement() override;

    int GetWidth() override;
    int GetHeight() override;
    int GetAscent() override;
    void Paint(Graphics& g, int x, int y, ElementPaintInfo& info) override;

    SmartPtr<Font> mFont;
    unsigned int mColor;
    int32_t mLabelWidth = 0;
    GUIString mLabel;
};

} // namespace QORAPI
