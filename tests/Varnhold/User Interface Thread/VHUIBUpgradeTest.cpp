// The improvement button keeps whole-pixel rectangles and places its count two pixels in; it is
// disabled without a shown unit, for category 12 and while improvements are off in the game, and
// its cost text and looks follow the disabled state.
#include "VHUIBUpgrade.h"

#include <gtest/gtest.h>

#include <memory>

#include "UIForm.h"
#include "UITextLabel.h"
#include "VHOrderTestSupport.h"
#include "VHWorld.h"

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

TEST(VHUIBUpgradeGameTest, DisabledWithoutAUnitForCategoryTwelveAndWhenImprovementsAreOff)
{
    VHOrderTest::OrderWorld world;
    UIForm form(5);
    form.SetControlCount(4);
    VHUIBUpgrade button(3, GE2DPoint(10.0f, 20.0f), 40, 30, &form, 1, false, 1);
    UITextLabel cost(2, GERectangle::FromEdges(0.0f, 0.0f, 30.0f, 10.0f), &form, 2, 0);
    button.SetCostLabel(&cost);
    button.SetCategory(9);
    // No unit shown: disabled, and the looks lose their background.
    EXPECT_TRUE(button.GetDisabled());
    button.UpdateCost(UWideString("5+1"));
    EXPECT_TRUE(cost.GetText() == UWideString("5+1"));
    EXPECT_TRUE(button.GetDisabledShown());
    EXPECT_FLOAT_EQ(button.GetBgOpacity(0), 0.0f);

    VHComplexUnit* const soldier = world.Unit(VHDbDataRoot::kFixtureSoldier, 1, 2, 2);
    world.Player(1)->mSyncedSelection->AddUnit(soldier, false);
    EXPECT_EQ(VHUIBUpgrade::GetShownUnit(), soldier);
    ASSERT_NE(gWorld, nullptr);
    const bool savedAllowed = gWorld->mUnitImprovementsAllowed;
    const struct
    {
        const char* mName;
        long mCategory;
        bool mAllowed;
        bool mDisabled;
    } rows[] = {
        {"category 12 is never bought", 12, true, true},
        {"improvements off in this game", 9, false, true},
    };
    for (const auto& row : rows) {
        button.SetCategory(row.mCategory);
        gWorld->mUnitImprovementsAllowed = row.mAllowed;
        EXPECT_EQ(button.GetDisabled(), row.mDisabled) << row.mName;
        VHUnit* unit = nullptr;
        EXPECT_FALSE(button.GetCanUpgrade(unit, nullptr)) << row.mName;
    }
    gWorld->mUnitImprovementsAllowed = savedAllowed;
    // The same cost text is not written again.
    cost.CopyData();
    button.UpdateCost(UWideString("5+1"));
    EXPECT_FALSE(cost.GetDirty());
    world.Player(1)->mSyncedSelection->Clear();
}

} // namespace
