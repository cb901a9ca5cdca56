#include "MSScrollButtonContainer.h"

#include "ControlScene.h"
#include "ImageComponent.h"
#include "MSArrowButton.h"

#include <gtest/gtest.h>

#include <vector>

namespace QORAPI {
namespace {

TEST(MSScrollButtonContainer, FourArrowsOverAFaceAsLargeAsTheScroller)
{
    ControlScene scene;
    const SmartPtr<ScrollArea> area(new ScrollArea());
    const SmartPtr<MSScrollButtonContainer> scroller(new MSScrollButtonContainer(area.get()));
    EXPECT_EQ(scroller->GetScrollArea(), area.get());
    for (int d = kDirectionLeft; d <= kDirectionDown; ++d) {
        Button* const arrow = scroller->GetButton(static_cast<Direction>(d));
        ASSERT_NE(dynamic_cast<MSArrowButton*>(arrow), nullptr) << d;
        EXPECT_EQ(arrow->GetWidth(), kScrollButtonSide) << d;
        EXPECT_EQ(arrow->GetHeight(), kScrollButtonSide) << d;
    }
    scene.mWindow->AddComponent(scroller.get());
    scroller->SetPosSize(0, 0, 90, 70);
    area->SetPosSize(0, 0, 90, 55);
    area->SetScrollDimension(90, 200);
    scene.Deliver();
    // The face comes first, then the area and the arrows.
    ASSERT_EQ(scroller->GetChildCount(), 6u);
    std::vector<Component*> children;
    for (const SmartPtr<Component>& c : scroller->GetChildren())
        children.push_back(c.get());
    const auto* const face = dynamic_cast<const RectangleComponent*>(children[0]);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->GetRect(), QORRectangle(0, 0, 90, 70));
    EXPECT_EQ(children[1], area.get());
    EXPECT_EQ(area->mScroller, scroller.get());
    // At the top of taller content: only down can move.
    EXPECT_FALSE(scroller->GetButton(kDirectionUp)->IsEnabled());
    EXPECT_TRUE(scroller->GetButton(kDirectionDown)->IsEnabled());
}

} // namespace
} // namespace QORAPI
