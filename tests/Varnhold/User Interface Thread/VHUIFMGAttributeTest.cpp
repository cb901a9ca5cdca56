// The attribute button shows its queued count only while it is above 0, drawn in its corner on
// the recording rasterizer, and under the free camera answers the pointer only on its left strip.
#include "VHUIFMGAttribute.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "GERecordingRasterizer.h"
#include "UIForm.h"
#include "UIManager.h"
#include "VHMainGameTestSupport.h"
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

// The count in the row's colour from two pixels in, clipped to the control's size from there;
// nothing for none queued.
TEST(VHUIFMGAttributeTest, TheQueuedCountIsDrawnInTheCornerInTheRowsColour)
{
    GERecordingRasterizer rasterizer;
    rasterizer.Activate();
    UIManager manager;
    manager.SetRasterizer(&rasterizer, 0);
    std::unique_ptr<UIForm> form = std::make_unique<UIForm>(5);
    form->SetControlCount(4);
    form->SetManager(&manager);
    const GEColor teal{0.0f, 0.5f, 0.5f};
    VHUIFMGAttribute button(3, GERectangle::FromEdges(10.0f, 20.0f, 49.0f, 49.0f), form.get(), 1,
                            0, nullptr, teal);
    button.SetLocation(GE2DPoint(100.0f, 200.0f));
    for (const int64_t queued : {int64_t{12}, int64_t{0}}) {
        button.SetQueuedCount(queued);
        button.CopyData();
        rasterizer.ClearCalls();
        button.DrawTextA();
        const std::vector<const GERecordedCall*> texts = rasterizer.Calls("Draw(GEText, clip)");
        if (queued == 0) {
            EXPECT_TRUE(texts.empty());
            continue;
        }
        ASSERT_EQ(texts.size(), 1u);
        // 40 x 30 pixels from where the count starts.
        VHMainGameTest::ExpectClippedText(*texts[0], "12", GE2DPoint(102.0f, 202.0f),
                                          GERectangle::FromEdges(102.0f, 202.0f, 142.0f, 232.0f));
        EXPECT_EQ(texts[0]->mColor.green, 0.5f);
        EXPECT_EQ(texts[0]->mColor.red, 0.0f);
    }
    form->SetManager(nullptr);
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
