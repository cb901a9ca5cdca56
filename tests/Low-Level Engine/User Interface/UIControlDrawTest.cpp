// The control base's drawing through the recording rasterizer: the background quad from the
// drawn copy, the bevelled border's strips for raised and sunken borders of widths 1 and 2, and
// the border of a form drawn through a scale-and-offset mapping.
#include "UIControl.h"

#include <gtest/gtest.h>

#include <vector>

#include "GERecordingRasterizer.h"
#include "UIAnchor.h"
#include "UIManager.h"
#include "UITestControls.h"

namespace {

// One strip as the border drew it: from (x1, y1) to (x2, y2), black (0) or white (1).
struct Strip
{
    // Whole pixel positions, after Strips has taken away the half pixel by which a drawn quad
    // reaches past them.
    float x1, y1, x2, y2;
    int white;
    // Exact comparison is fine for these values, as whole and half numbers of this size are exact
    // in a float.
    bool operator==(const Strip& other) const
    {
        return x1 == other.x1 && y1 == other.y1 && x2 == other.x2 && y2 == other.y2 &&
               white == other.white;
    }
};

// Lets the test library print readable strips when two lists differ.
std::ostream& operator<<(std::ostream& out, const Strip& s)
{
    return out << "(" << s.x1 << ", " << s.y1 << ")-(" << s.x2 << ", " << s.y2 << ") "
               << (s.white != 0 ? "white" : "black");
}

class UIControlDrawTest : public testing::Test
{
protected:
    UIControlDrawTest()
    {
        mRasterizer.Activate();
        mManager.SetRasterizer(&mRasterizer, 0);
        mManager.Push(&mForm);
        mForm.SetControlCount(2);
    }
    // The draw mapping is static and outlives the test; setting it back to scale 1 and offset 0
    // keeps a mapped test from shifting the next one.
    ~UIControlDrawTest() override { UIAnchor::SetDrawMapping(1.0f, 0.0f, 0.0f); }

    // The strips of the rhombus draws since the last clear.
    std::vector<Strip> Strips() const
    {
        std::vector<Strip> strips;
        for (const GERecordedCall* const call : mRasterizer.Calls("Draw(GERhombus)")) {
            EXPECT_EQ(call->mScreen, 0u);
            // Vertex 0 is the top left corner and vertex 3 the bottom right. A strip over pixels
            // 10 to 20 is drawn from 9.5 to 20.5, so adding and subtracting 0.5 gives 10 and 20
            // back.
            const auto& first = call->mVertices.at(0);
            const auto& last = call->mVertices.at(3);
            // Ties this helper to its callers: a test that uses Strips must set the border opacity
            // to 0.75.
            EXPECT_FLOAT_EQ(first.mOpacity, 0.75f);
            strips.push_back(Strip{first.mPoint.x + 0.5f, first.mPoint.y + 0.5f,
                                   last.mPoint.x - 0.5f, last.mPoint.y - 0.5f,
                                   first.mColor.red == 1.0f ? 1 : 0});
        }
        return strips;
    }

    // Declared first and so destroyed last: the manager that draws through it is gone by then.
    GERecordingRasterizer mRasterizer;
    UIManager mManager;
    UIForm mForm{2};
};

struct BorderCase
{
    const char* name;
    unsigned long thickness;
    bool raised;
    // Compared as a list, so the order of drawing counts as well as the places.
    std::vector<Strip> strips;
};

class UIControlBorderTest : public UIControlDrawTest, public testing::WithParamInterface<BorderCase>
{};

TEST_P(UIControlBorderTest, DrawsTheStripsOfItsBorder)
{
    const BorderCase& c = GetParam();
    UITestControl control(1, GERectangle::FromEdges(10.0f, 10.0f, 20.0f, 15.0f), &mForm, 0,
                          c.thickness);
    control.SetRaised(c.raised);
    control.SetBorderOpacity(0.75f);
    // Drawing reads the copied state, so raised and opacity must be set before this copy.
    control.CopyData();
    mRasterizer.ClearCalls();
    control.DrawPolygons();
    EXPECT_EQ(Strips(), c.strips);
}

// The strips come as top, bottom, left, right. A sunken border is dark at the top and left and
// light at the bottom and right; a raised one swaps the two. With width 2 the inner strip is a
// pixel shorter at one end: the top ones run from 10 to 20 and then, a row lower, from 10 to 19.
// Width 0 draws nothing despite its opacity.
INSTANTIATE_TEST_SUITE_P(
    Borders, UIControlBorderTest,
    testing::Values(
        BorderCase{"SunkenOfTwo",
                   2,
                   false,
                   {{10, 10, 20, 10, 0},
                    {10, 11, 19, 11, 0},
                    {10, 15, 20, 15, 1},
                    {11, 14, 20, 14, 1},
                    {10, 10, 10, 15, 0},
                    {11, 10, 11, 14, 0},
                    {20, 10, 20, 15, 1},
                    {19, 11, 19, 15, 1}}},
        BorderCase{"RaisedOfTwo",
                   2,
                   true,
                   {{10, 10, 20, 10, 1},
                    {10, 11, 19, 11, 1},
                    {10, 15, 20, 15, 0},
                    {11, 14, 20, 14, 0},
                    {10, 10, 10, 15, 1},
                    {11, 10, 11, 14, 1},
                    {20, 10, 20, 15, 0},
                    {19, 11, 19, 15, 0}}},
        BorderCase{
            "SunkenOfOne",
            1,
            false,
            {{10, 10, 20, 10, 0}, {10, 15, 20, 15, 1}, {10, 10, 10, 15, 0}, {20, 10, 20, 15, 1}}},
        BorderCase{
            "RaisedOfOne",
            1,
            true,
            {{10, 10, 20, 10, 1}, {10, 15, 20, 15, 0}, {10, 10, 10, 15, 1}, {20, 10, 20, 15, 0}}},
        BorderCase{"None", 0, false, {}}),
    [](const testing::TestParamInfo<BorderCase>& info) { return info.param.name; });

TEST_F(UIControlDrawTest, TheBackgroundQuadComesFromTheDrawnCopy)
{
    UITestControl control(1, GERectangle::FromEdges(10.0f, 10.0f, 20.0f, 15.0f), &mForm, 0);
    // Without opacity there is no quad.
    control.CopyData();
    control.DrawPolygons();
    EXPECT_EQ(mRasterizer.Count("Draw(GERhombus)"), 0u);
    control.SetBgColor(GEColor{0.25f, 0.5f, 0.75f});
    control.SetBgOpacity(0.5f);
    // The change is drawn only after the next copy.
    control.DrawPolygons();
    EXPECT_EQ(mRasterizer.Count("Draw(GERhombus)"), 0u);
    control.CopyData();
    // Set after the copy, so this red must not reach the quad; its green of 0 would fail the check
    // for 0.5 below.
    control.SetBgColor(GEColor{1.0f, 0.0f, 0.0f});
    control.DrawPolygons();
    // The calls were never cleared, so one quad is the total of the three draws.
    ASSERT_EQ(mRasterizer.Count("Draw(GERhombus)"), 1u);
    const GERecordedCall& quad = mRasterizer.Last("Draw(GERhombus)");
    ASSERT_EQ(quad.mVertices.size(), 4u);
    // The rectangle grown by half a pixel on each side, in the order top left, top right, bottom
    // left, bottom right.
    const float corners[4][2] = {{9.5f, 9.5f}, {20.5f, 9.5f}, {9.5f, 15.5f}, {20.5f, 15.5f}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(quad.mVertices[i].mPoint.x, corners[i][0]) << i;
        EXPECT_FLOAT_EQ(quad.mVertices[i].mPoint.y, corners[i][1]) << i;
        EXPECT_FLOAT_EQ(quad.mVertices[i].mColor.green, 0.5f) << i;
        EXPECT_FLOAT_EQ(quad.mVertices[i].mOpacity, 0.5f) << i;
    }
}

TEST_F(UIControlDrawTest, AMappedBorderIsDrawnInWindowPixels)
{
    UITestControl control(1, GERectangle::FromEdges(10.0f, 10.0f, 20.0f, 15.0f), &mForm, 0, 1);
    control.SetBorderOpacity(0.75f);
    control.CopyData();
    // Set after the copy and still effective, because the mapping is applied while drawing.
    UIAnchor::SetDrawMapping(2.0f, 5.0f, 7.0f);
    control.DrawPolygons();
    // A position maps to x * 2 + 5 and y * 2 + 7, so 10, 10 becomes 25, 27. The far edge takes in
    // the whole last pixel: pixel 20 covers 45 and 46, and row 15 covers 37 and 38. The strips
    // themselves stay one window pixel thick.
    EXPECT_EQ(
        Strips(),
        (std::vector<Strip>{
            {25, 27, 46, 27, 0}, {25, 38, 46, 38, 1}, {25, 27, 25, 38, 0}, {46, 27, 46, 38, 1}}));
    float scale = 0.0f, x = 0.0f, y = 0.0f;
    // Drawing must leave the mapping as it was set.
    UIAnchor::GetDrawMapping(scale, x, y);
    EXPECT_EQ(scale, 2.0f);
    EXPECT_EQ(x, 5.0f);
    EXPECT_EQ(y, 7.0f);
}

} // namespace
