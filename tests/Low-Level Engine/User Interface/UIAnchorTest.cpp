// Anchoring rules, shares and scales of forms, the main game form's rectangles, the draw mapping,
// the renderer's points and the scaled-font cache.
#include "UIAnchor.h"

#include <gtest/gtest.h>

#include "UIFontTable.h"
#include "UILayoutUtility.h"
#include "UIManager.h"

namespace {

// An arbitrary id: it only has to match the one given to SetRules and differ from 2 and 9, which
// stand for other forms here.
constexpr unsigned long kMainForm = 7;

// Rules, scales and the current draw mapping are static state of UIAnchor, shared by all tests of
// the process. The constructor therefore puts back a known start (main form 7 with a 768 design,
// no rules, both scales 0, no mapping), and a test sets only what it needs on top.
class UIAnchorTest : public testing::Test
{
protected:
    UIAnchorTest()
    {
        UIAnchor::SetRules(kMainForm, 768, 0, nullptr, 0, nullptr, 0);
        UIAnchor::SetFormControlRules(nullptr, 0);
        UIAnchor::SetFormBackgroundRules(nullptr, 0);
        UIAnchor::SetScale(0.0f, 0.0f);
        UIAnchor::EndMapping();
    }
    ~UIAnchorTest() override
    {
        UIAnchor::SetRules(0, 0, 0, nullptr, 0, nullptr, 0);
        UIAnchor::SetScale(0.0f, 0.0f);
    }

    // Sets the horizontal offsets only; the vertical ones keep their defaults, so a test that
    // looks at heights must fill them in itself.
    static UILayoutUtility Fractions(float left, float right)
    {
        UILayoutUtility layout;
        layout.mLeftOffset = left;
        layout.mRightOffset = right;
        layout.mLeftOffsetType = kUIOffsetFraction;
        layout.mRightOffsetType = kUIOffsetFraction;
        return layout;
    }
    static UIForm Form(long id, unsigned long designed, unsigned long width, unsigned long height)
    {
        UIForm form(id);
        form.SetDesignedHeight(designed);
        form.SetScreenSize(width, height);
        return form;
    }
};

// One control and the offset types expected after anchoring. As types, 6 measures from the left
// edge, 7 from the centred 4:3 area and 8 from the right edge.
struct AnchorCase
{
    float left;
    float right;
    unsigned long form;
    uint64_t leftType;
    uint64_t rightType;
};

TEST_F(UIAnchorTest, MainFormControlsTakeTheirAreaFromTheirPlace)
{
    const AnchorCase cases[] = {
        {0.05f, 0.2f, kMainForm, 6, 6}, // centre 0.125: the left area
        {0.0f, 0.95f, kMainForm, 6, 8}, // wide: stretched
        {0.8f, 0.9f, kMainForm, 8, 8},  // centre 0.85: the right area
        {0.4f, 0.6f, kMainForm, 7, 7},  // the centre keeps the given anchor
        {0.05f, 0.2f, 9, 7, 7},         // another form keeps the given anchor
    };
    for (const AnchorCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.left << " " << c.right << " " << c.form);
        UILayoutUtility layout = Fractions(c.left, c.right);
        // No rule holds control 3, so the given anchor is the centre one, and only the main form
        // may replace it by looking at the control's place.
        UIAnchor::AnchorControl(layout, c.form, 3);
        EXPECT_EQ(layout.mLeftOffsetType, c.leftType);
        EXPECT_EQ(layout.mRightOffsetType, c.rightType);
    }
}

TEST_F(UIAnchorTest, RulesChooseTheAnchor)
{
    const UIAnchorRule controlRules[] = {{10, 19, kUIAnchorRight}, {15, 30, kUIAnchorLeft}};
    const UIFormAnchorRule formRules[] = {{9, 1, 5, kUIAnchorStretch}};
    UIAnchor::SetRules(kMainForm, 768, 0, controlRules, 2, nullptr, 0);
    UIAnchor::SetFormControlRules(formRules, 1);
    UILayoutUtility layout = Fractions(0.05f, 0.2f);
    // Its place (centre 0.125) would give the left area and the second rule holds 15 as well, so 8
    // shows both that a rule beats the place and that the earlier rule wins.
    UIAnchor::AnchorControl(layout, kMainForm, 15); // the first rule holding 15
    EXPECT_EQ(layout.mLeftOffsetType, 8u);
    layout = Fractions(0.05f, 0.2f);
    // Form 9 is not the main form; its rule comes from the list that names a form and then a range
    // of controls, here 1 to 5. Stretching gives each side its own type, 6 on the left and 8 on
    // the right.
    UIAnchor::AnchorControl(layout, 9, 2);
    EXPECT_EQ(layout.mLeftOffsetType, 6u);
    EXPECT_EQ(layout.mRightOffsetType, 8u);
    // Only fractions are anchored.
    UILayoutUtility pixels;
    UIAnchor::AnchorControl(pixels, kMainForm, 15);
    EXPECT_TRUE(pixels.IsDefault());
}

TEST_F(UIAnchorTest, StretchingToTheEndGrowsTheTiles)
{
    UILayoutUtility layout = Fractions(0.5f, 0.75f);
    // The right edge moves from 0.75 to 1, so the width grows from 0.25 to 0.5. The returned
    // factor 2 is what a tile size has to be multiplied by to keep the number of tiles.
    EXPECT_FLOAT_EQ(UIAnchor::Anchor(layout, 9, 1, nullptr, 0, kUIAnchorStretchToEnd), 2.0f);
    EXPECT_FLOAT_EQ(layout.mRightOffset, 1.0f);
    EXPECT_EQ(layout.mLeftOffsetType, 6u);
    EXPECT_EQ(layout.mRightOffsetType, 8u);
    UILayoutUtility backwards = Fractions(0.75f, 0.5f);
    // With the right edge before the left there is no width to grow from: the factor stays 1 and
    // the layout is left as it was.
    EXPECT_FLOAT_EQ(UIAnchor::Anchor(backwards, 9, 1, nullptr, 0, kUIAnchorStretchToEnd), 1.0f);
    EXPECT_EQ(backwards.mLeftOffsetType, kUIOffsetFraction);

    const UIFormAnchorRule held[] = {{9, 2, 4, 0}};
    const UIAnchorRule stretch[] = {{0, 100, kUIAnchorStretchToEnd}};
    UIAnchor::SetFormBackgroundRules(held, 1);
    UIAnchor::SetRules(kMainForm, 768, 0, nullptr, 0, stretch, 1);
    // The range 2 to 4 includes 3 and excludes 5.
    EXPECT_TRUE(UIAnchor::GetIsHeldBackground(9, 3));
    EXPECT_FALSE(UIAnchor::GetIsHeldBackground(9, 5));
    UILayoutUtility background;
    float tile = 10.0f;
    UIAnchor::AnchorBackground(background, tile, 9, 3); // held: the whole reference, centred
    EXPECT_EQ(background.mLeftOffsetType, 7u);
    EXPECT_EQ(background.mTopOffsetType, kUIOffsetFraction);
    EXPECT_FLOAT_EQ(background.mBottomOffset, 1.0f);
    EXPECT_FLOAT_EQ(tile, 10.0f);
    UILayoutUtility hud = Fractions(0.5f, 0.75f);
    // The main form takes the stretch rule, which holds 3, so the tile is multiplied by the same
    // factor 2 as above. The tile is an in-out argument and still holds 10 from the held
    // background.
    UIAnchor::AnchorBackground(hud, tile, kMainForm, 3);
    EXPECT_FLOAT_EQ(tile, 20.0f);
}

TEST_F(UIAnchorTest, FormsNotSpanningTheDesignStayCentred)
{
    UILayoutUtility dialog = Fractions(0.25f, 0.75f);
    UIAnchor::AnchorForm(dialog);
    EXPECT_EQ(dialog.mLeftOffsetType, 7u);
    EXPECT_EQ(dialog.mRightOffsetType, 7u);
    UILayoutUtility full = Fractions(0.0f, 1.0f);
    // A form from 0 to 1 spans the design, so it keeps its plain fractions and goes on covering
    // the whole width.
    UIAnchor::AnchorForm(full);
    EXPECT_EQ(full.mLeftOffsetType, kUIOffsetFraction);
}

TEST_F(UIAnchorTest, SharesAndScalesOfForms)
{
    UIAnchor::SetScale(1.0f, 0.0f);
    const UIForm menu = Form(2, 600, 1600, 1200);
    // The share is the part of the screen height the form takes: 600 designed pixels at scale 1 on
    // a height of 1200 give 0.5.
    EXPECT_FLOAT_EQ(UIAnchor::GetShare(&menu), 0.5f);
    EXPECT_TRUE(UIAnchor::GetHasMargins(&menu));
    GERectangle screen = GERectangle::FromEdges(0.0f, 0.0f, 1600.0f, 1200.0f);
    UIAnchor::GetScreen(&menu, screen);
    // Half of 1600 x 1200 is 800 x 600, centred, which leaves margins of 400 and 300. The scale is
    // then 1200 * 0.5 / 600 = 1.
    EXPECT_EQ(screen, GERectangle::FromEdges(400.0f, 300.0f, 1200.0f, 900.0f));
    EXPECT_FLOAT_EQ(UIAnchor::GetScale(&menu), 1.0f);
    EXPECT_EQ(UIAnchor::GetDesign(&menu), GERectangle::FromEdges(400.0f, 300.0f, 1200.0f, 900.0f));

    // A designed height of 0 cannot be divided by; such a form, like a null one, counts as share 1
    // and scale 1.
    const UIForm undesigned = Form(2, 0, 1600, 1200);
    EXPECT_FLOAT_EQ(UIAnchor::GetScale(&undesigned), 1.0f);
    EXPECT_FLOAT_EQ(UIAnchor::GetShare(&undesigned), 1.0f);
    EXPECT_FLOAT_EQ(UIAnchor::GetShare(nullptr), 1.0f);
    EXPECT_FLOAT_EQ(UIAnchor::GetScale(nullptr), 1.0f);

    // A wide screen's design is its widest 4:3 area, centred.
    const UIForm wide = Form(2, 0, 1600, 600);
    // 4:3 of the height 600 is 800 wide, so (1600 - 800) / 2 = 400 stay free on either side.
    EXPECT_EQ(UIAnchor::GetDesign(&wide), GERectangle::FromEdges(400.0f, 0.0f, 1200.0f, 600.0f));
    // Without a scale a form takes the whole screen.
    UIAnchor::SetScale(0.0f, 0.0f);
    EXPECT_FLOAT_EQ(UIAnchor::GetShare(&menu), 1.0f);
    EXPECT_FALSE(UIAnchor::GetHasMargins(&menu));
    // With the full share the design is enlarged to the screen: 1200 / 600 = 2.
    EXPECT_FLOAT_EQ(UIAnchor::GetScale(&menu), 2.0f);
}

TEST_F(UIAnchorTest, TheMainFormTakesItsOwnScale)
{
    // Rules scale 0.5 of a 768 design on 1024 x 768: share min(1, 0.5) = 0.5.
    UIAnchor::SetScale(1.0f, 0.5f);
    EXPECT_FLOAT_EQ(UIAnchor::GetRulesShare(1024, 768), 0.5f);
    // The aspect bound: 4:3 at most on a very wide screen, 1 at least on a narrow one.
    UIAnchor::SetScale(1.0f, 2.0f);
    EXPECT_FLOAT_EQ(UIAnchor::GetRulesShare(4000, 768), 4.0f / 3.0f);
    EXPECT_FLOAT_EQ(UIAnchor::GetRulesShare(500, 768), 1.0f);
    UIAnchor::SetScale(1.0f, 0.5f);
    const UIForm hud = Form(kMainForm, 768, 1024, 768);
    EXPECT_FLOAT_EQ(UIAnchor::GetShare(&hud), 0.5f);
    // Unlike the menu above, the main form has no margins even at a share of 0.5: its elements
    // keep to the screen's edges and only shrink.
    EXPECT_FALSE(UIAnchor::GetHasMargins(&hud));
    EXPECT_FLOAT_EQ(UIAnchor::GetScale(&hud), 0.5f);
    UIAnchor::SetRules(kMainForm, 768, 384, nullptr, 0, nullptr, 0);
    // The third argument of SetRules replaces the height that the scale is measured against: 768 *
    // 0.5 / 384 = 1, where 768 gave 0.5.
    EXPECT_FLOAT_EQ(UIAnchor::GetScale(&hud), 1.0f);

    // Elements hang from the top or stand on the bottom, at the display's scale.
    const GERectangle screen = GERectangle::FromEdges(0.0f, 0.0f, 1024.0f, 768.0f);
    UILayoutUtility top;
    top.mTopOffset = 0.0f;
    top.mBottomOffset = 0.25f;
    top.mTopOffsetType = kUIOffsetFraction;
    top.mBottomOffsetType = kUIOffsetFraction;
    GERectangle out;
    UIAnchor::CalculateRectangle(top, &hud, screen, out, false);
    EXPECT_FLOAT_EQ(out.top, 0.0f);
    // A quarter of 768 at the share 0.5 is 96, measured down from the top edge.
    EXPECT_FLOAT_EQ(out.bottom, 96.0f);
    UILayoutUtility bottom = top;
    bottom.mTopOffset = 0.75f;
    bottom.mBottomOffset = 1.0f;
    UIAnchor::CalculateRectangle(bottom, &hud, screen, out, false);
    // The lower quarter shrinks towards the bottom edge: 768 - 0.25 * 768 * 0.5 = 672.
    EXPECT_FLOAT_EQ(out.top, 672.0f);
    EXPECT_FLOAT_EQ(out.bottom, 768.0f);
    UILayoutUtility sized = bottom;
    sized.mBottomOffset = 40.0f;
    sized.mBottomOffsetType = kUIOffsetSize;
    UIAnchor::CalculateRectangle(sized, &hud, screen, out, false);
    EXPECT_FLOAT_EQ(out.top, 672.0f);
    // A bottom offset of the size type is a height counted from the computed top, 672 + 40, and
    // not a place on the screen.
    EXPECT_FLOAT_EQ(out.bottom, 712.0f);
}

TEST_F(UIAnchorTest, FormRectanglesStayFullScreenOrTakeTheirShare)
{
    UIAnchor::SetScale(1.0f, 0.0f);
    const UIForm form = Form(2, 600, 1600, 1200);
    const GERectangle screen = GERectangle::FromEdges(0.0f, 0.0f, 1600.0f, 1200.0f);
    GERectangle out;
    // The default layout stands for the full screen and ignores the share of 0.5 that the form
    // would otherwise get.
    UIAnchor::CalculateFormRectangle(UILayoutUtility(), &form, screen, out);
    EXPECT_EQ(out, screen);
    UILayoutUtility dialog = Fractions(0.25f, 0.75f);
    dialog.mTopOffsetType = kUIOffsetFraction;
    dialog.mBottomOffsetType = kUIOffsetFraction;
    dialog.mTopOffset = 0.25f;
    dialog.mBottomOffset = 0.75f;
    UIAnchor::CalculateFormRectangle(dialog, &form, screen, out);
    // The fractions apply inside the centred 800 x 600 area that starts at 400, 300: 400 + 0.25 *
    // 800 = 600 and 300 + 0.25 * 600 = 450.
    EXPECT_EQ(out, GERectangle::FromEdges(600.0f, 450.0f, 1000.0f, 750.0f));
}

// Alignment flags and the mapping they should give: a scale, then the window position of the map's
// top-left corner.
struct MappingCase
{
    unsigned long flags;
    float scale;
    float x;
    float y;
};

TEST_F(UIAnchorTest, TheDrawMappingOfAMappedForm)
{
    UIForm form = Form(2, 600, 1600, 900);
    form.SetMappedSize(800, 600);
    // Scale 0: the height fits (1.5), the width then allows it; 400 pixels of slack across.
    const MappingCase cases[] = {
        {1, 1.5f, 200.0f, 0.0f},        {0, 1.5f, 0.0f, 0.0f}, {2, 1.5f, 400.0f, 0.0f},
        {0x20 | 2, 1.5f, 400.0f, 0.0f}, {5, 1.0f, 0.0f, 0.0f},
    };
    for (const MappingCase& c : cases) {
        float scale = 0.0f;
        float x = -1.0f;
        float y = -1.0f;
        UIAnchor::GetMapping(&form, c.flags, scale, x, y);
        EXPECT_FLOAT_EQ(scale, c.scale) << c.flags;
        EXPECT_FLOAT_EQ(x, c.x) << c.flags;
        EXPECT_FLOAT_EQ(y, c.y) << c.flags;
    }
    UIAnchor::SetScale(1.0f, 0.0f);
    float scale = 0.0f;
    float x = 0.0f;
    float y = 0.0f;
    // At scale 1 the 800 x 600 map leaves 800 across and 300 down. 0x20 stands it on the bottom,
    // 0x10 keeps it at the top, and with neither it is centred down at 150.
    UIAnchor::GetMapping(&form, 0x20, scale, x, y);
    EXPECT_FLOAT_EQ(scale, 1.0f);
    EXPECT_FLOAT_EQ(y, 300.0f);
    UIAnchor::GetMapping(&form, 0x11, scale, x, y);
    EXPECT_FLOAT_EQ(x, 400.0f);
    EXPECT_FLOAT_EQ(y, 0.0f);
    UIAnchor::GetMapping(&form, 1, scale, x, y);
    EXPECT_FLOAT_EQ(y, 150.0f);
    // The identity without a form or a map size.
    UIAnchor::GetMapping(nullptr, 1, scale, x, y);
    EXPECT_FLOAT_EQ(scale, 1.0f);
    // SetMappedSize is not called, so there is no map to fit and flag 1 has nothing to centre.
    const UIForm unmapped = Form(2, 600, 1600, 900);
    UIAnchor::GetMapping(&unmapped, 1, scale, x, y);
    EXPECT_FLOAT_EQ(scale, 1.0f);
    EXPECT_FLOAT_EQ(x, 0.0f);

    // Flag 1 places the map at 400, 150 with scale 1, so the window point 500, 250 lies at 100,
    // 100 in the design. MapToWindow is the inverse and leads back to 500, 250.
    const GE2DPoint design = UIAnchor::MapToDesign(&form, 1, GE2DPoint{500.0f, 250.0f});
    EXPECT_FLOAT_EQ(design.x, 100.0f);
    EXPECT_FLOAT_EQ(design.y, 100.0f);
    const GERectangle window =
        UIAnchor::MapToWindow(&form, 1, GERectangle::FromEdges(100.0f, 100.0f, 200.0f, 150.0f));
    EXPECT_EQ(window, GERectangle::FromEdges(500.0f, 250.0f, 600.0f, 300.0f));
    // The mapping stays current for drawing until EndMapping, which puts the identity back; the
    // two calls belong in pairs.
    UIAnchor::BeginMapping(&form, 1);
    UIAnchor::GetDrawMapping(scale, x, y);
    EXPECT_FLOAT_EQ(x, 400.0f);
    EXPECT_FLOAT_EQ(y, 150.0f);
    UIAnchor::EndMapping();
    UIAnchor::GetDrawMapping(scale, x, y);
    EXPECT_FLOAT_EQ(scale, 1.0f);
    EXPECT_FLOAT_EQ(x, 0.0f);
}

TEST_F(UIAnchorTest, PointsOfTheRenderer)
{
    EXPECT_FLOAT_EQ(UIAnchor::GetPoint(7, 0.25f, 800, 600), 200.0f);
    // The fraction is taken of the 4:3 width, 800 for a height of 600, and not of 1600. The type
    // then adds the start of its area: 0 for the left, 400 for the centre, 800 for the right.
    EXPECT_FLOAT_EQ(UIAnchor::GetPoint(6, 0.25f, 1600, 600), 200.0f);
    EXPECT_FLOAT_EQ(UIAnchor::GetPoint(7, 0.25f, 1600, 600), 600.0f);
    EXPECT_FLOAT_EQ(UIAnchor::GetPoint(8, 0.25f, 1600, 600), 1000.0f);
    EXPECT_FLOAT_EQ(UIAnchor::GetVerticalPoint(0.25f, 800, 600), 150.0f);
    EXPECT_FLOAT_EQ(UIAnchor::GetVerticalPoint(0.75f, 800, 600), 450.0f);
    UIAnchor::SetScale(1.0f, 0.5f);
    EXPECT_FLOAT_EQ(UIAnchor::GetVerticalPoint(0.25f, 1024, 768), 96.0f);
    // The second scale, 0.5, shrinks distances from the nearer edge, as for the main form's
    // elements: 768 - 0.25 * 768 * 0.5 = 672.
    EXPECT_FLOAT_EQ(UIAnchor::GetVerticalPoint(0.75f, 1024, 768), 672.0f);
}

TEST(UIFloor32Test, RoundsDownAndMarksValuesOutOfRange)
{
    EXPECT_EQ(UIFloor32(2.5), 2);
    // Rounding goes towards minus infinity, where a plain cast would give -2.
    EXPECT_EQ(UIFloor32(-2.5), -3);
    EXPECT_EQ(UIFloor32(3.0e9), INT32_MIN);
    // Too large and too small values share one mark, so the result does not tell on which side the
    // value lay.
    EXPECT_EQ(UIFloor32(-3.0e9), INT32_MIN);
}

// Uses no fixture, so it has to empty the scaled-font cache and the font table itself.
TEST(UIScaledFontTest, CachesOneFontPerSize)
{
    UIFont* const font = UIFontTable::FindOrCreateFont(UWideString("Arial"), 0, 2, 16);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(UIAnchor::GetScaledFont(font, 1.0f), font);
    // 16 * 0.01 = 0.16 would be a font of size 0, so the original is returned instead.
    EXPECT_EQ(UIAnchor::GetScaledFont(font, 0.01f), font); // rounds to 0
    UIFont* const larger = UIAnchor::GetScaledFont(font, 1.5f);
    ASSERT_NE(larger, nullptr);
    EXPECT_NE(larger, font);
    EXPECT_EQ(larger->GetSize(), 24);
    EXPECT_EQ(UIAnchor::GetScaledFont(font, 1.5f), larger);
    // The cache goes by the rounded size and not by the scale: 16 * 1.52 = 24.32 is again 24.
    EXPECT_EQ(UIAnchor::GetScaledFont(font, 1.52f), larger);
    // The scaled fonts are given up first, while the table that fonts come from still exists.
    UIAnchor::ReleaseScaledFonts();
    font->Dereference();
    UIFontTable::DeleteAll();
}

} // namespace
