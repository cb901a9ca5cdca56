// The unit of the page-style rich text (HTML pages, message-of-the-day and help texts): everything
// that sits on a line, the containers holding such units (a line, a flow of lines, a table) and
// zero-size markers that only steer the layout are line segments. Every segment of a tree has a
// selection index, its number in document order; a selection is a range of indices with a
// character position inside the first and the last.
#pragma once

#include "GUIString.h"
#include "Image.h"
#include "RefCount.h"

#include <cstdint>

namespace QORAPI {

class Component;
class Graphics;
class MultiLineBuilder;
class ScrollAreaViewport;

enum SegmentVAlign : int32_t
{
    SegmentVAlign_Baseline = 0,
    SegmentVAlign_Middle = 1,
    SegmentVAlign_Top = 2,
};

// Horizontal alignment codes of the line builder and of AlignLineSegment.
enum SegmentHAlign : int32_t
{
    SegmentHAlign_Left = 0,
    SegmentHAlign_Center = 1,
    SegmentHAlign_Right = 2,
};

// The clip starts as the graphics' "no clip".
struct ElementPaintInfo
{
    int32_t mClipX = -10000000;
    int32_t mClipY = -10000000;
    int32_t mClipWidth = 20000001;
    int32_t mClipHeight = 20000001;
    int32_t mSelTop = 0;
    int32_t mSelHeight = 0;
    int32_t mSelStartIndex = -1;
    int32_t mSelEndIndex = -1;
    int32_t mSelStartChar = 0;
    int32_t mSelEndChar = 0;
};

struct ElementSelectionInfo
{
    int32_t mStartIndex = -1;
    int32_t mEndIndex = -1;
    int32_t mStartChar = 0;
    int32_t mEndChar = 0;
};

struct ElementFindInfo
{
    int32_t mStartIndex = 0;
    int32_t mEndIndex = 0;
    int32_t mStartChar = 0;
    int32_t mEndChar = 0;
    GUIString mFindStr;
    bool mCaseSensitive = false;
    bool mBackwards = false;
    int32_t mMatched = 0;
    int32_t mMatchStartIndex = -1;
    int32_t mMatchEndIndex = -1;
    int32_t mMatchStartChar = 0;
    int32_t mMatchEndChar = 0;
    int32_t mMatchX = 0;
    int32_t mMatchY = 0;
};

// What the component showing a tree offers its anchors: the position of a named place, so that
// links to it can scroll there. The component owning the scroll viewport implements it; without
// it anchors register nowhere.
class SegmentAnchorHost
{
public:
    virtual ~SegmentAnchorHost();
    virtual void AddAnchor(const GUIString& name, int x, int y) = 0;
};

class LineSegment : public RefCount
{
public:
    LineSegment() = default;
    ~LineSegment() override;

    // Slots in this order; no kind adds one.
    virtual int GetWidth();
    virtual int GetMinWidth();
    virtual int GetMaxWidth();
    virtual int GetHeight();
    virtual int GetAscent();
    virtual int GetFirstWrapWidth();
    virtual SegmentVAlign GetVertAlign();
    virtual int GetStartSelIndex();
    virtual int GetEndSelIndex();
    virtual void MouseEnter(int x, int y);
    virtual void MouseExit();
    virtual void MouseDown(int x, int y, int button);
    virtual void MouseUp(int x, int y, int button);
    virtual void MouseMove(int x, int y);
    virtual void MouseDrag(int x, int y);
    virtual void LinkDown();
    virtual void LinkUp();
    virtual bool CanStartSelection();
    virtual int GetSelChar(int x, int y);
    virtual bool GetSelCharPos(int& x, int& y, int selIndex, int charPos);
    virtual void GetSelText(GUIString& out, ElementSelectionInfo& sel);
    virtual bool FindStr(ElementFindInfo& find);
    virtual void SetSelIndex();
    virtual LineSegment* GetSegmentAt(int& x, int& y, bool nearest);
    virtual bool IsInvalid();
    virtual bool AllowModalInput();
    virtual bool PerformInstructions(MultiLineBuilder* builder);
    virtual void Paint(Graphics& g, int x, int y, ElementPaintInfo& info);
    virtual void Wrap(MultiLineBuilder* builder, bool lineEmpty);
    virtual void SetMaxWidth(int width);
    virtual void SetViewport(ScrollAreaViewport* viewport, int x, int y);

    // A segment that is not text counts as one character: selected when its index lies in the
    // range, unless the range starts after it or ends before it.
    bool IsWhollySelected(const ElementPaintInfo& info) const;
    // The highlight behind a wholly selected segment, over the selection row; true when drawn.
    bool DrawSelection1(Graphics& g, int x, int y, ElementPaintInfo& info);
    // The selection stipple over the segment's box.
    void DrawSelection2(Graphics& g, int x, int y);

    int32_t mSelIndex = -1;
    int32_t mX = 0;
    int32_t mY = 0;

    // The next selection index while a tree is numbered.
    static int32_t mCounter;
    // The component laying out or dispatching input into a tree at the moment (not counted).
    static Component* mTableContext;
    // The selection stipple, made on first use.
    static SmartPtr<Image> mSelectImageMask;
};

// Sets the component in charge of a tree for the duration of a call into it and puts the previous
// one back when it goes. Number() gives a tree its selection indices from 0.
class SegmentContextGuard
{
public:
    explicit SegmentContextGuard(Component* table);
    ~SegmentContextGuard();
    SegmentContextGuard(const SegmentContextGuard&) = delete;
    SegmentContextGuard& operator=(const SegmentContextGuard&) = delete;

    static void Number(LineSegment* root);

private:
    Component* mPrevious;
};

// Sets the alignment of the line being built and of later lines.
class AlignLineSegment : public LineSegment
{
public:
    explicit AlignLineSegment(const int align) : mAlign(align) {}
    bool PerformInstructions(MultiLineBuilder* builder) override;

    int32_t mAlign;
};

// Sets the indents of the following lines (left from the flow's left edge, right from its right).
class MarginLineSegment : public LineSegment
{
public:
    MarginLineSegment(const int left, const int right) : mLeftIndent(left), mRightIndent(right) {}
    bool PerformInstructions(MultiLineBuilder* builder) override;

    int32_t mLeftIndent;
    int32_t mRightIndent;
};

// Ends its line; a height above 0 keeps the line at least that high and copies as a blank line.
class LineBreakSegment : public LineSegment
{
public:
    explicit LineBreakSegment(const int height = 0) : mHeight(height) {}
    int GetHeight() override;
    void GetSelText(GUIString& out, ElementSelectionInfo& sel) override;

    int32_t mHeight;
};

// A named place of the page, registered with the showing component when positioned.
class AnchorLineSegment : public LineSegment
{
public:
    explicit AnchorLineSegment(const GUIString& name) : mName(name) {}
    bool PerformInstructions(MultiLineBuilder* builder) override;
    SegmentVAlign GetVertAlign() override;
    void SetViewport(ScrollAreaViewport* viewport, int x, int y) override;

    GUIString mName;
};

} // namespace QORAPI
