// Scrolling views: a ScrollArea shows a window onto a larger content area and moves the content
// by two offsets; its viewport holds the scrolled child components. A Scroller drives an area
// from user controls; ScrollbarScroller drives it from a vertical and a horizontal Scrollbar and
// shows each bar always, never or while the content overflows.
#pragma once

#include "Background.h"
#include "Container.h"
#include "Scrollbar.h"

#include <cstdint>
#include <string>

#include "Direction.h"

namespace QORAPI {

class Button;
class ScrollArea;
class Scroller;


class ScrollAreaViewport : public Container
{
public:
    explicit ScrollAreaViewport(ScrollArea* owner) : mOwner(owner) {}

    void SetCursor(Cursor* cursor) override;
    bool ChildInvalidated(Component* c) override;
    void ChildStateChanged(Component* c) override;

    void InvalidateIfRectVisible(const QORRectangle& r);
    // Drops every child at once, without per-child removal calls.
    void Reset();

    ScrollArea* mOwner;
};

class ScrollArea : public Container
{
public:
    ScrollArea();
    ~ScrollArea() override;

    // Slots added after Container's, in this order.
    virtual void AdjustPosition(bool userScrolled);
    virtual void ScrollSizeChanged();
    virtual void ScrollPaint(Graphics& g);

    void Virtual08() override;
    void GetDesiredSize(int& w, int& h) override;
    void Paint(Graphics& g) override;
    bool MouseWheel(int amount) override;

    void SetScrollDimension(int width, int height);
    void SetOffsets(int horz, int vert);
    void SetVertOffset(int vert);
    bool OnBottom() const;
    // The layout key "BORDERPADDING".
    void SetBorderPadding(int left, int top, int right, int bottom);
    void ScrollTranslate(int& x, int& y) const;
    void ScrollUntranslate(int& x, int& y) const;
    // r in content coordinates.
    bool IsRectVisible(const QORRectangle& r) const;
    void SetSizeEqualToTotal(int minWidth, int minHeight);
    void SetDelegatePos();
    // Moves the offsets for a scroll key (page up and down, the arrows) without adjusting them;
    // false for other keys.
    bool MoveOffsetsForKey(int key);
    // The layout key "BACKGROUND".
    void SetBackground(const Background& background) { mBackground = background; }
    void SetScroller(Scroller* scroller);
    void SetScrollbar(Scrollbar* bar);
    // Creates a ButtonScroller when the area has no such scroller, then installs the button.
    void SetScrollButton(Button* button, Direction direction);
    void SetExtraScrollHeight(const int extra) { mExtraScrollHeight = extra; }
    int VisibleWidth() const { return mViewRect.width; }
    int VisibleHeight() const { return mViewRect.height; }

    SmartPtr<ScrollAreaViewport> mViewport;
    int32_t mVertOffset = 0;
    int32_t mHorzOffset = 0;
    int32_t mScrollHeight = 0;
    int32_t mScrollWidth = 0;
    int32_t mBorderLeft = 0;
    int32_t mBorderRight = 0;
    int32_t mBorderTop = 0;
    int32_t mBorderBottom = 0;
    bool mUserScrolled = false;
    Scroller* mScroller = nullptr;
    QORRectangle mViewRect;
    Background mBackground;
    int32_t mExtraScrollHeight = 0;
    int32_t mLineUpAmount = 10;
    int32_t mLineDownAmount = 10;
    int32_t mLineLeftAmount = 10;
    int32_t mLineRightAmount = 10;

private:
    void RecomputeViewRect();
};

class Scroller : public Container
{
public:
    Scroller();
    ~Scroller() override;

    // The slot added after Container's.
    virtual void NotifyScrollChange(bool userScrolled);

    void MouseDown(int x, int y, int button) override;
    bool MouseWheel(int amount) override;

    // The layout key "SCROLLAREA".
    void SetScrollArea(ScrollArea* area) { mScrollArea = area; }
    ScrollArea* GetScrollArea() const { return mScrollArea.get(); }
    void SetOffsets(int horz, int vert);
    void SetHorzOffset(int horz);
    void SetVertOffset(int vert);

protected:
    SmartPtr<ScrollArea> mScrollArea;
};

enum ScrollbarCondition : int32_t
{
    kScrollbarDisable = 0,
    kScrollbarEnable = 1,
    kScrollbarConditional = 2,
};

// The words of the layout key "SCROLLBARCONDITIONS"; false for an unknown word.
bool ScrollbarConditionFromName(const std::string& name, ScrollbarCondition& condition);
extern const char* const kUnknownScrollbarConditionText;

class ScrollbarScroller : public Scroller
{
public:
    ScrollbarScroller();
    ~ScrollbarScroller() override;

    void AddedToParent() override;
    void HandleComponentEvent(ComponentEvent* event) override;
    void NotifyScrollChange(bool userScrolled) override;

    // The bar's own orientation picks its place; the scroller becomes its listener.
    void SetScrollbar(Scrollbar* bar);
    void SetScrollbarConditions(ScrollbarCondition horz, ScrollbarCondition vert);
    bool EnableScrollbar(Scrollbar* bar, ScrollbarCondition condition);
    void AddControls();

    SmartPtr<Scrollbar> mHorzScrollbar;
    SmartPtr<Scrollbar> mVertScrollbar;
    ScrollbarCondition mVertCondition = kScrollbarEnable;
    ScrollbarCondition mHorzCondition = kScrollbarEnable;
    bool mInConditionUpdate = false;
    bool mConditionChangedInUpdate = false;
};

// When a pair of arrow buttons (left/right or up/down) shows: never, always, unless both are
// disabled, or each only while it is enabled. The words are those of the layout language.
enum ScrollButtonCondition : int32_t
{
    kScrollButtonDisable = 0,
    kScrollButtonEnable = 1,
    kScrollButtonConditional = 2,
    kScrollButtonPartialConditional = 3,
};

// "DISABLE", "ENABLE", "CONDITIONAL", "PARTIALCONDITIONAL" (exact); false for another word.
bool ScrollButtonConditionFromName(const std::string& name, ScrollButtonCondition& condition);

// A scroller worked by up to four arrow buttons: an activation of the button of a direction moves
// the area by its step amount for that direction (a RepeatFire button keeps moving it while held).
// A button is enabled only while the area can still move its way.
class ButtonScroller : public Scroller
{
public:
    ButtonScroller();
    ~ButtonScroller() override;

    void AddedToParent() override;
    void HandleComponentEvent(ComponentEvent* event) override;
    void NotifyScrollChange(bool userScrolled) override;

    // Installs the button that scrolls towards direction; the scroller becomes its listener.
    void SetButton(Button* button, Direction direction);
    Button* GetButton(const Direction direction) const { return mButtons[direction].get(); }
    // Makes itself the area's scroller and adds the area and the buttons as its children.
    void AddControls();
    // Stores both conditions and shows or hides each complete pair by its condition; a change of
    // visibility lays the scroller out again, during which buttons may appear but not disappear.
    void SetScrollButtonConditions(ScrollButtonCondition horizontal,
                                   ScrollButtonCondition vertical);
    // One pair by one condition; whether a visibility changed. A pair missing a button is left.
    bool EnableScrollButtons(Button* a, Button* b, ScrollButtonCondition condition);

    SmartPtr<Button> mButtons[4];
    ScrollButtonCondition mVertCondition = kScrollButtonEnable;
    ScrollButtonCondition mHorzCondition = kScrollButtonEnable;
    bool mInButtonUpdate = false;
};

} // namespace QORAPI
