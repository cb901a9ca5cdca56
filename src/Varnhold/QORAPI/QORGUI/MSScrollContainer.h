// The plain look's scroll container: a scroll area with a vertical and a horizontal plain-look bar
// inside a sunken bevel (or a flat dark outline), the corner between the bars filled.
#pragma once

#include "ScrollArea.h"

namespace QORAPI {

class MSScrollContainer : public ScrollbarScroller
{
public:
    // The area may be null and be given later with SetScrollArea.
    explicit MSScrollContainer(ScrollArea* area = nullptr);

    void Virtual08() override;
    void Paint(Graphics& g) override;

    // The layout keys "DRAW3DFRAME", "DRAWFRAME" and "TRANSPARENT"; the frame setters re-lay out
    // on a change.
    void SetDraw3DFrame(bool on);
    void SetDrawFrame(bool on);
    void SetTransparent(const bool on) { mTransparent = on; }
    void SetHeaderHeight(const int h) { mHeaderHeight = h; }
    int GetHeaderHeight() const { return mHeaderHeight; }

protected:
    int mHeaderHeight = 0;
    bool mDraw3DFrame = true;
    bool mDrawFrame = true;
    bool mTransparent = false;
};

} // namespace QORAPI
