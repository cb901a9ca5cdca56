// The attribute button shows its queued count only while it is above 0, and under the free camera
// answers the pointer only on its left strip.
#include "VHUIFMGAttribute.h"

#include <gtest/gtest.h>

#include <memory>

#include "UIForm.h"
#include "VHRenderObjects.h"

namespace {

TEST(VHUIFMGAttributeTest, TheQueuedCountShowsOnlyAboveZero)
{
    std::unique_ptr<UIForm> form = std::make_unique<UIForm>(5);
    form->SetControlCount(4);
    VHUIFMGAttribute button(3, GERectangle::FromEdges(10.0f, 20.0f, 49.0f, 49.0f), form.get(), 1,
                            0);
    const struct
    {
        int64_t mQueued;
        bool mShown;
        const char* mText;
    } cases[] = {{2, true, "2"}, {0, false, "2"}, {12, true, "12"}, {-1, false, "12"}};
    for (const auto& c : cases) {
        button.SetQueuedCount(c.mQueued);
        button.CopyData();
        EXPECT_EQ(button.GetShowCount(), c.mShown) << c.mQueued;
        EXPECT_STREQ(button.GetCountText().GetText(), c.mText) << c.mQueued;
    }
    button.SetLocation(GE2DPoint(100.0f, 200.0f));
    EXPECT_FLOAT_EQ(button.GetCountLocation().x, 102.0f);
    EXPECT_FLOAT_EQ(button.GetCountLocation().y, 202.0f);
}

TEST(VHUIFMGAttributeTest, TheFreeCameraLeavesOnlyTheLeftStrip)
{
    std::unique_ptr<UIForm> form = std::make_unique<UIForm>(5);
    form->SetControlCount(4);
    VHUIFMGAttribute button(3, GERectangle::FromEdges(10.0f, 20.0f, 49.0f, 49.0f), form.get(), 1,
                            0);
    const bool saved = gFreeCamera;
    gFreeCamera = false;
    EXPECT_EQ(button.GetIconRectangle(), button.GetRectangle());
    gFreeCamera = true;
    EXPECT_EQ(button.GetIconRectangle(), GERectangle::FromEdges(10.0f, 20.0f, 26.0f, 48.0f));
    gFreeCamera = saved;
}

} // namespace
