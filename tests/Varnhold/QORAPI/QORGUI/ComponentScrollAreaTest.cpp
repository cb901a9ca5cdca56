/*
 * Checks where a ComponentScrollArea puts the single component it wraps and which scroll extent it
 * reports. The content becomes a child of the viewport, is centred per axis in whatever space is
 * left over, and its size becomes the scroll size. Placement is worked out again when the area or
 * the content changes size.
 */
#include "ComponentScrollArea.h"

#include <gtest/gtest.h>

namespace QORAPI {
namespace {

SmartPtr<Component> Content(const int w, const int h)
{
    SmartPtr<Component> c(new Component());
    c->SetSize(w, h);
    return c;
}

TEST(ComponentScrollArea, ContentIsCentredWhileSmallerThanTheView)
{
    const struct
    {
        const char* name;
        int contentW, contentH;
        bool centreH, centreV;
        int x, y;
    } cases[] = {
        {"narrower and lower", 30, 20, true, true, 35, 15},
        {"odd slack truncates", 31, 21, true, true, 34, 14},
        {"wider than the view", 150, 20, true, true, 0, 15},
        {"as large as the view", 100, 50, true, true, 0, 0},
        {"centring off", 30, 20, false, false, 0, 0},
        {"only vertically", 30, 20, false, true, 0, 15},
    };
    // In a view of 100 by 50, content of 30 by 20 lands at (100 - 30) / 2 = 35 and (50 - 20) / 2 =
    // 15. Content 150 wide would give -25 but stays at 0, so its left edge can still be reached.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const SmartPtr<Component> content = Content(c.contentW, c.contentH);
        SmartPtr<ComponentScrollArea> area(new ComponentScrollArea(content.get()));
        EXPECT_EQ(content->GetParent(), area->mViewport.get());
        area->SetCenter(c.centreH, c.centreV);
        area->SetSize(100, 50);
        EXPECT_EQ(content->GetX(), c.x);
        EXPECT_EQ(content->GetY(), c.y);
        EXPECT_EQ(area->mScrollWidth, c.contentW);
        EXPECT_EQ(area->mScrollHeight, c.contentH);
    }
}

TEST(ComponentScrollArea, ResizingTheContentOrTheAreaPlacesItAgain)
{
    const SmartPtr<Component> content = Content(30, 20);
    SmartPtr<ComponentScrollArea> area(new ComponentScrollArea(content.get()));
    area->SetSize(100, 50);
    // SetCenter was not called, yet the content is centred: (100 - 60) / 2 = 20 and (50 - 10) / 2
    // = 20.
    area->SetComponentSize(60, 10);
    EXPECT_EQ(content->GetWidth(), 60);
    EXPECT_EQ(content->GetX(), 20);
    EXPECT_EQ(content->GetY(), 20);
    EXPECT_EQ(area->mScrollWidth, 60);

    // Borders narrow the view that the centring uses.
    area->SetBorderPadding(10, 0, 10, 0);
    // The area was already 100 wide, so 101 makes this a real size change. The borders leave 81,
    // and (81 - 60) / 2 truncates to 10.
    area->SetSize(101, 50);
    EXPECT_EQ(content->GetX(), 10);

    content->SetSize(20, 10);
    // Picks up a size that was set directly on the content: (81 - 20) / 2 truncates to 30.
    area->UpdateComponentSize();
    EXPECT_EQ(area->mScrollWidth, 20);
    EXPECT_EQ(content->GetX(), 30);
}

} // namespace
} // namespace QORAPI
