// A flow: segments appended in document order with layout flags, wrapped for a given width into
// lines and floats beside them. It is the root of a page and the contents of every table cell.
// Each layout pass runs one MultiLineBuilder, which breaks lines and keeps margins, indents,
// alignment and floats.
#pragma once

#include "LineElement.h"

#include <list>
#include <vector>

namespace QORAPI {

enum SegmentFlag : uint16_t
{
    SegmentFlag_FloatLeft = 0x01,
    SegmentFlag_FloatRight = 0x02,
    SegmentFlag_BreakBefore = 0x04,
    SegmentFlag_BreakAfter = 0x08,
    SegmentFlag_ClearLeft = 0x10,
    SegmentFlag_ClearRight = 0x20,
};

struct SegmentInfo
{
    SmartPtr<LineSegment> mSegment;
    uint16_t mFlags = 0;
};

class FloatingSegment
{
public:
    FloatingSegment(LineSegment* segment, const int x, const int y)
        : mSegment(segment), mX(x), mY(y)
    {}
    virtual ~FloatingSegment() = default;
    FloatingSegment(const FloatingSegment&) = default;
    FloatingSegment& operator=(const FloatingSegment&) = default;
    virtual int GetWidth() const { return mSegment->GetWidth(); }
    virtual int GetHeight() const { return mSegment->GetHeight(); }

    SmartPtr<LineSegment> mSegment;
    int32_t mX;
    int32_t mY;
};

class MultiLineBuilder
{
public:
    void AddSegments(std::list<SegmentInfo>* list, std::vector<SmartPtr<LineElement>>* lines,
                     std::vector<FloatingSegment>* leftFloats,
                     std::vector<FloatingSegment>* rightFloats, int width);
    void SetIndentSize(int left, int right);
    void CalcMargins();
    void AlignCurLine();
    void AddLine(bool clearLeft, bool clearRight);
    void AddSegmentToCurLine(LineSegment* segment);
    void AddFloatingSegment(LineSegment* segment, bool left);
    void FlushDeferredItems();
    // The width already placed on the current line.
    int CurLineWidth() const { return mBuilder.mWidth; }
    bool CurLineEmpty() const { return !mBuilder.mLine || mBuilder.mLine->mSegments.empty(); }

    std::vector<SmartPtr<LineElement>>* mLines = nullptr;
    std::list<SegmentInfo>* mSegmentList = nullptr;
    int32_t mMaxRight = 0;
    int32_t mCurY = 0;
    int32_t mLayoutWidth = 0;
    int32_t mLeftMargin = 0;
    int32_t mRightMargin = 0;
    int32_t mLeftFloatBottom = 0;
    int32_t mRightFloatBottom = 0;
    int32_t mLeftIndent = 0;
    int32_t mRightIndent = 0;
    int32_t mAlign = 0;
    LineBuilder mBuilder;
    std::vector<FloatingSegment>* mLeftFloats = nullptr;
    std::vector<FloatingSegment>* mRightFloats = nullptr;
    bool mHaveDeferred = false;
    std::list<LineSegment*> mDeferredLeft;
    std::list<LineSegment*> mDeferredRight;
    std::list<FloatingSegment> mActiveLeft;
    std::list<FloatingSegment> mActiveRight;

private:
    void BreakLine(uint16_t flags);
};

class MultiLineElement : public LineSegment
{
public:
    MultiLineElement();
    ~MultiLineElement() override;

    void AddSegment(LineSegment* segment, uint16_t flags = 0);
    void CalcMinMaxWidths() {}
    bool IsLastLineEmpty() const;

    int GetWidth() override;
    int GetMinWidth() override;
    int GetMaxWidth() override;
    int GetHeight() override;
    int GetEndSelIndex() override;
    void SetSelIndex() override;
    bool GetSelCharPos(int& x, int& y, int selIndex, int charPos) override;
    void GetSelText(GUIString& out, ElementSelectionInfo& sel) override;
    bool FindStr(ElementFindInfo& find) override;
    LineSegment* GetSegmentAt(int& x, int& y, bool nearest) override;
    void Paint(Graphics& g, int x, int y, ElementPaintInfo& info) override;
    void SetMaxWidth(int width) override;
    void SetViewport(ScrollAreaViewport* viewport, int x, int y) override;

    // The last line starting at or above y; the first when y is above it; end() without lines.
    std::vector<SmartPtr<LineElement>>::iterator FindLineAt(int y);
    FloatingSegment* FindFloatingSegmentAt(int x, int y, bool left);

    std::vector<FloatingSegment> mLeftFloats;
    std::vector<FloatingSegment> mRightFloats;
    std::vector<SmartPtr<LineElement>> mLines;
    std::list<SegmentInfo> mSegmentList;
    SmartPtr<LineElement> mProbeLine;
    int32_t mWidth = 0;
    int32_t mHeight = 0;
    int32_t mMinWidth = 0;
    int32_t mMaxLineWidth = 0;
    int32_t mMaxWidth = 0;
};

} // namespace QORAPI
