// The improvement button keeps whole-pixel rectangles and places its count two pixels in.
#include "VHUIBUpgrade.h"

#include <gtest/gtest.h>

#include <memory>

#include "UIForm.h"

namespace {

TEST(VHUIBUpgradeTest, RectanglesKeepWholePixelsAndTheCountFollows)
{
    std::unique_ptr<UIForm> form = std::make_unique<UIForm>(5);
    form->SetControlCount(4);
    VHUIBUpgrade button(3, GE2DPoint(10.0f, 20.0f), 40, 30, form.get(), 1, false, 1);
    EXPECT_EQ(button.GetRectangle(), GERectangle::FromEdges(10.0f, 20.0f, 49.0f, 49.0f));
    EXPECT_FLOAT_EQ(button.GetBgOpacity(0), 0.15f);
    EXPECT_TRUE(button.GetDirty());
    EXPECT_FALSE(button.GetEditorMode());
    const struct
    {
        GERectangle mGiven;
        GERectangle mKept;
    } cases[] = {
        // Inclusive edges: 40.6 x 30.9 pixels keep 40 x 30.
        {GERectangle::FromEdges(5.0f, 6.0f, 44.6f, 35.9f),
         GERectangle::FromEdges(5.0f, 6.0f, 44.0f, 35.0f)},
        {GERectangle::FromEdges(100.0f, 50.0f, 131.0f, 81.0f),
         GERectangle::FromEdges(100.0f, 50.0f, 131.0f, 81.0f)},
    };
    for (const auto& c : cases) {
        button.SetRectangle(c.mGiven);
        EXPECT_EQ(button.GetRectangle(), c.mKept);
        EXPECT_FLOAT_EQ(button.PlaceCount().x, c.mKept.left + 2.0f);
        EXPECT_FLOAT_EQ(button.PlaceCount().y, c.mKept.top + 2.0f);
    }
}

} // namespace
