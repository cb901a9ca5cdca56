// One laid-out line of segments on a common baseline, and the builder that fills and measures a
// line. The page generator also uses a builder alone to glue segments that must stay together (the
// parts of one word in several fonts, a list marker and the first word) into one line that the
// flow then places as a single unbreakable segment.
#pragma once

#include "LineSegment.h"

#include <vector>

namespace QORAPI {

class LineElement : public LineSegment
{
public:
    LineElement() = default;
    ~LineElement() override;

    int GetWidth() override;
    int GetHeight() override;
    int GetAscent() override;
    int GetEndSelIndex() override;
    void SetSelIndex() override;
    void GetSelText(GUIString& out, ElementSelectionInfo& sel) override;
    bool FindStr(ElementFindInfo& find) override;
    bool GetSelCharPos(int& x, int& y, int selIndex, int charPos) override;
    LineSegment* GetSegmentAt(int& x, int& y, bool nearest) override;
    void SetViewport(ScrollAreaViewport* viewport, int x, int y) override;
    void Paint(Graphics& g, int x, int y, ElementPaintInfo& info) override;

    // The top of a segment of this line relative to the line's top.
    int TopOf(LineSegment* segment) const;

    std::vector<SmartPtr<LineSegment>> mSegments;
    // A glued group leaves the selection row to the line that holds it.
    bool mGlued = false;
    int32_t mXOffset = 0;
    int32_t mAscent = 0;
    int32_t mWidth = 0;
    int32_t mHeight = 0;
    int32_t mTop = 0;
};

class LineBuilder
{
public:
    void StartBuild(LineElement* line);
    void AddSegment(LineSegment* segment);
    void FinishBuild();
    // The height the line has now.
    int CurrentHeight() const;

    int32_t mAscent = 0;
    int32_t mDescent = 0;
    int32_t mTopHeight = 0;
    int32_t mWidth = 0;
    SmartPtr<LineElement> mLine;
};

} // namespace QORAPI
