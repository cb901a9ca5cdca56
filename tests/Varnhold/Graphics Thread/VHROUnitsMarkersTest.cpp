// The units layer's markers: selection ring segments by detail, the ring gauge lit from the
// middle (a count above 8 lights all eight), bars scaled with the window and split into their
// sections, bar rows on the screen, label fonts and clip areas, labels by state kind and drawn
// twice across the panel line, the outline of blocked placement tiles, and the collision-sphere
// rings.
#include <gtest/gtest.h>

#include "GEModelArrays.h"
#include "GEVertexArray.h"
#include "VHLayerTestSupport.h"
#include "VHROUnits.h"
#include "VHRenderLists.h"
#include "VHRendererHost.h"
#include "VHUnitClass.h"
#include "VHWorld.h"

namespace {

using namespace VHLayerTest;

// Stands in for the window's text output: every label handed to it is kept with its position and
// clip rectangle, so a test can read back what was drawn. Font, colour and the last flag are
// dropped.
class LabelHost : public VHRendererHost
{
public:
    void DrawLabel(const UWideString& text, int, const GEColor&, const GE2DPoint& at,
                   const GERectangle& clip, bool) override
    {
        mLabels.push_back({text.GetText(), at, clip});
    }
    // A fixed height of 10 keeps label placement independent of real font metrics.
    float LabelHeight(const UWideString&, int) override { return 10.0f; }
    struct Label
    {
        std::string text;
        GE2DPoint at;
        GERectangle clip;
    };
    std::vector<Label> mLabels;
};

class VHROUnitsMarkersTest : public ::testing::Test
{
protected:
    // Members are built before this body runs, so the scene already exists when the ring models
    // are loaded. In the destructor the order is reversed: lists and media go while the scene is
    // still alive.
    VHROUnitsMarkersTest() { VHROUnits::LoadMedia(); }
    ~VHROUnitsMarkersTest() override
    {
        VHRenderLists::sInstance.Recycle();
        VHROUnits::ReleaseMedia();
    }
    Scene mScene;
};

TEST_F(VHROUnitsMarkersTest, SelectionRingsHaveTheirSegmentsByModelDetail)
{
    const struct
    {
        long detail;
        unsigned long segments;
    } cases[] = {{0, 6}, {1, 8}, {2, 10}, {5, 10}};
    // The models take their segment count from the detail setting at load time, so each case has
    // to release and reload them. Detail 1 gives 8 segments, hence 16 vertices and a polygon list
    // of size 16. A detail above 2 behaves like 2.
    for (const auto& c : cases) {
        EXPECT_EQ(VHSelectionRingSegments(c.detail), c.segments);
        *gModelDetail = c.detail;
        VHROUnits::ReleaseMedia();
        VHROUnits::LoadMedia();
        for (GEModel* const ring : sSelectionModels) {
            ASSERT_NE(ring, nullptr);
            EXPECT_EQ(ring->GetVertexCount(), 2 * c.segments);
            EXPECT_EQ(ring->GetPolygonList(0)->GetSize(), 2 * c.segments);
        }
    }
    const struct
    {
        float size;
        // The upper limits belong to the smaller ring: 0.75 still takes ring 0 while 0.76 takes
        // ring 1, and 1.5 still takes ring 1.
        int ring;
    } sizes[] = {{0.5f, 0}, {0.75f, 0}, {0.76f, 1}, {1.5f, 1}, {3.0f, 2}};
    for (const auto& s : sizes)
        EXPECT_EQ(VHSelectionRingFor(s.size), s.ring) << s.size;
}

TEST_F(VHROUnitsMarkersTest, TheRingGaugeLightsFromTheMiddleAndACountAboveEightLightsAll)
{
    const struct
    {
        long count;
        long lit;
    } cases[] = {{1, 1}, {3, 3}, {7, 7}, {8, 8}, {12, 8}};
    for (const auto& c : cases) {
        // Without emptying the lists, units of earlier cases would be drawn too and the count of
        // exactly one draw below would fail.
        VHRenderLists::sInstance.Recycle();
        VHRenderUnit* const r = FreshUnit();
        r->mRingCount = c.count;
        r->mSelectionSize = 2.0f;
        VHRenderLists::sInstance.mOpaqueUnits.Add(nullptr, r);
        mScene.mRasterizer.ClearCalls();
        VHROUnits::DrawRings();
        ASSERT_EQ(mScene.mRasterizer.Count("Draw(GEModel)"), 1u);
        // The gauge is one shared model that DrawRings recolours for the unit, so its colours are
        // read after the draw. Segment n is checked at colour 3 * n, so the eight segments start
        // at 0, 3 and so on up to 21, inside the 26 colours.
        const GEModelVertexList& v = *sRingModel->GetVertexList(0);
        ASSERT_EQ(v.mColors.size(), 26u) << "nothing written past the gauge";
        for (long segment = 0; segment < 8; ++segment) {
            // With a count of 3, segments 0 to 2 are lit and 3 to 6 must show the highlight
            // colour. Only green is compared.
            const bool lit = segment < c.lit;
            // Segment 7 has no area: it keeps its colour unless every segment is lit.
            if (segment == 7 && c.lit != 8)
                continue;
            EXPECT_EQ(v.mColors[3 * segment].green, lit ? 1.0f : gRingHighlightColor.green)
                << c.count << " segment " << segment;
        }
        // The unit's selection size becomes the scale of the gauge.
        EXPECT_EQ(sRingModel->mScale, 2.0f);
    }
}

TEST_F(VHROUnitsMarkersTest, BarsFollowTheWindowSizeButNeverFallBelowTheirFloor)
{
    // The sizes grow in proportion to the window: 1536 lines give a height of 4 and a step of 10,
    // so 1200 lines give 3.125 and 7.8125. A width of 1600 would give 37.5, which is cut to 37. At
    // 800 by 600 the proportional values, 18.75, 1.5625 and about 3.9, fall below the floors 24, 2
    // and 5.
    const struct
    {
        unsigned long width, height;
        uint64_t barWidth;
        float barHeight, barStep;
    } cases[] = {{640, 480, 24, 2, 5},
                 {800, 600, 24, 2, 5},
                 {1600, 1200, 37, 3.125f, 7.8125f},
                 {2048, 1536, 48, 4, 10}};
    for (const auto& c : cases) {
        uint64_t w = 0;
        float h = 0;
        float step = 0;
        VHBarSizes(c.width, c.height, w, h, step);
        EXPECT_EQ(w, c.barWidth) << c.width;
        EXPECT_FLOAT_EQ(h, c.barHeight) << c.width;
        EXPECT_FLOAT_EQ(step, c.barStep) << c.width;
    }
}

TEST_F(VHROUnitsMarkersTest, ABarsFilledAndEmptyPartsEachSplitThreeQuartersAndTheRest)
{
    const GEColor full{0, 1, 0};
    const GEColor empty{1, 0, 0};
    // Half of 24 pixels is 12 filled, split into 9 and 3, so the edges are 109 and 112; the empty
    // half repeats this to 121 and 124. A full or an empty bar has a single part, split into 18
    // and 6. Fractions above 1 count as 1. For 0.001 the two filled sections take 1 pixel each,
    // and the next edge is 102 plus three quarters of 23.976, which is 119.982.
    const struct
    {
        float fraction;
        std::vector<float> edges; // the sections' right edges from x0 = 100
        size_t filledSections;
    } cases[] = {
        {0.5f, {109, 112, 121, 124}, 2},
        {1.0f, {118, 124}, 2},
        {1.5f, {118, 124}, 2},
        {0.0f, {118, 124}, 0},
        {0.001f, {101, 102, 119.982f, 124}, 2}, // still at least 2 pixels filled
    };
    for (const auto& c : cases) {
        const auto sections = VHBarSections(100.0f, 24.0f, c.fraction, full, empty);
        ASSERT_EQ(sections.size(), c.edges.size()) << c.fraction;
        float left = 100.0f;
        size_t filled = 0;
        for (size_t i = 0; i < sections.size(); ++i) {
            // Each section must begin exactly where the previous one ended, so the bar has neither
            // gaps nor overlaps.
            EXPECT_FLOAT_EQ(sections[i].mLeft, left) << c.fraction;
            EXPECT_NEAR(sections[i].mRight, c.edges[i], 1e-3f) << c.fraction << " " << i;
            EXPECT_EQ(sections[i].mFirst, i % 2 == 0);
            // Sections hold a pointer to the colour passed in, not a copy, so both colours must
            // outlive them. Comparing addresses tells filled sections from empty ones.
            filled += sections[i].mColor == &full;
            left = sections[i].mRight;
        }
        EXPECT_EQ(filled, c.filledSections) << c.fraction;
    }
}

// With the world's collision-sphere display on, each solid drawn unit whose class has an inner
// collision sphere gets the smallest selection ring at that radius.
TEST_F(VHROUnitsMarkersTest, TheCollisionSphereDisplayRingsEachSolidUnitAtItsInnerSphere)
{
    // Each case after the first changes one condition that alone must suppress the ring. Category
    // 2 is the lowest that qualifies, variants 4 and 5 are excluded even at category 3, and a
    // radius of 0 means there is nothing to ring.
    const struct
    {
        const char* name;
        bool shown;
        int64_t category;
        int64_t variant;
        float sphere;
        bool ring;
    } cases[] = {
        {"shown", true, 2, 0, 1.75f, true},
        {"display off", false, 2, 0, 1.75f, false},
        {"category below 2", true, 1, 0, 1.75f, false},
        {"variant 4", true, 3, 4, 1.75f, false},
        {"variant 5", true, 3, 5, 1.75f, false},
        {"no sphere", true, 2, 0, 0.0f, false},
    };
    // Declared outside the loop because the listed records point to it.
    VHUnitClass unitClass;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        VHRenderLists::sInstance.Recycle();
        gWorld->mShowCollisionSpheres = c.shown;
        unitClass.mInnerCollisionSphere = c.sphere;
        VHRenderUnit* const r = FreshUnit();
        r->mUnitClass = &unitClass;
        r->mCategory = c.category;
        r->mModelVariant = c.variant;
        VHRenderLists::sInstance.mOpaqueUnits.Add(nullptr, r);
        mScene.mRasterizer.ClearCalls();
        VHROUnits::DrawSelection();
        ASSERT_EQ(mScene.mRasterizer.Count("Draw(GEModel)"), c.ring ? 1u : 0u);
        if (c.ring) {
            EXPECT_EQ(sSelectionModels[0]->mScale, c.sphere);
        }
    }
    // The world is global, so the display is switched off again for the tests that follow.
    gWorld->mShowCollisionSpheres = false;
}

TEST_F(VHROUnitsMarkersTest, TwoHealthFractionsWithoutProgressAreTwoBarsInRowsZeroAndOne)
{
    VHRenderUnit* const r = FreshUnit();
    // A negative progress stands for no progress bar, which leaves row 0 to the first health
    // fraction.
    r->mProgress = -1.0f;
    r->mHealthFractions = {0.5f, 1.0f};
    VHRenderLists::sInstance.mUnitsWithBars.push_back(r);
    mScene.mRasterizer.ClearCalls();
    VHROUnits::DrawBars();
    const auto quads = mScene.mRasterizer.Calls("Draw(GERhombus)");
    // Four sections for the half-full bar, two for the full one.
    ASSERT_EQ(quads.size(), 6u);
    const float row0 = quads[0]->mVertices[0].mPoint.y;
    // Quads 0 to 3 belong to the half-full bar, so quad 4 is the first of the second bar. Its y is
    // smaller by one bar step.
    const float row1 = quads[4]->mVertices[0].mPoint.y;
    EXPECT_FLOAT_EQ(row0 - row1, sBarStep);
    EXPECT_EQ(quads[0]->mVertices[0].mColor.green, 1.0f) << "green on red";
    EXPECT_EQ(quads[2]->mVertices[0].mColor.red, 1.0f);
    EXPECT_FLOAT_EQ(quads[0]->mVertices[1].mColor.red, 0.9f) << "the shading corner";
    // The second section starts with the shade the first one ended on, so the shading runs on
    // across their common edge.
    EXPECT_FLOAT_EQ(quads[1]->mVertices[0].mColor.red, 0.9f);
    EXPECT_FLOAT_EQ(quads[0]->mVertices[2].mPoint.y - row0, sBarHeight);
}

TEST_F(VHROUnitsMarkersTest, LabelFontsFollowTheWindowWidth)
{
    const struct
    {
        unsigned long width;
        // The limits are inclusive from below: 1279 still gives 0 and 1280 already gives 12.
        int size;
    } cases[] = {{640, 0}, {1279, 0}, {1280, 12}, {1599, 12}, {1600, 16}, {2560, 16}};
    for (const auto& c : cases)
        EXPECT_EQ(VHLabelFontSize(c.width), c.size) << c.width;
}

TEST_F(VHROUnitsMarkersTest, LabelsAreCutAtThePanelLineAndDrawnTwiceWhenStraddlingIt)
{
    const struct
    {
        float y;
        // The result is a set of bits: 1 for the upper area, 2 for the lower, 3 for both. With a
        // height of 10 and the cut at about 342.5, a label at 330 reaches 340 and stays above, one
        // at 335 reaches 345 and straddles. At 350 it still reaches up to 340, while at 353 it
        // ends at 343 and is wholly below.
        int clips;
    } cases[] = {{100.0f, 1}, {330.0f, 1}, {335.0f, 3}, {342.5f, 3}, {350.0f, 3}, {353.0f, 2}};
    GERectangle upper;
    GERectangle lower;
    float cut = 0.0f;
    const GERectangle view = GERectangle::FromEdges(0, 0, 640, 480);
    VHLabelAreas(640, 480, view, false, false, upper, lower, cut);
    EXPECT_FLOAT_EQ(cut, 480.0f * 0.7135417f);
    EXPECT_EQ(upper.bottom, cut);
    EXPECT_EQ(lower.top, cut);
    EXPECT_EQ(lower.left, 0.0f);
    for (const auto& c : cases)
        EXPECT_EQ(VHLabelClips(c.y, 10.0f, cut), c.clips) << c.y;
    VHLabelAreas(640, 480, view, false, true, upper, lower, cut);
    EXPECT_GT(lower.left, 0.0f) << "the unit panel keeps the lower left";
    VHLabelAreas(640, 480, view, true, false, upper, lower, cut);
    EXPECT_EQ(upper.bottom, 480.0f) << "the free camera has no panels";
}

TEST_F(VHROUnitsMarkersTest, AStateKindLabelIsDrawnOnlyWhenItBeginsWithABlank)
{
    LabelHost host;
    VHSetRendererHost(&host);
    // Only the first record meets both conditions: the second has the state kind without the
    // blank, the third the blank without the state kind.
    VHRenderUnit records[3];
    records[0].mStateKind = 1;
    records[0].mLabel = " Building";
    records[1].mStateKind = 1;
    records[1].mLabel = "Building";
    records[2].mStateKind = 0;
    records[2].mLabel = " Plain";
    VHROUnits::DrawLabels(records, 3);
    // The host is a local object, so it is unregistered before the assertions; a failing ASSERT
    // returns early and would otherwise leave a pointer to a dead host.
    VHSetRendererHost(nullptr);
    // A label may be drawn once per clip area, so the number of calls is only bounded from below.
    // The text is passed on with its leading blank.
    ASSERT_GE(host.mLabels.size(), 1u);
    for (const auto& label : host.mLabels)
        EXPECT_EQ(label.text, " Building");
}

TEST_F(VHROUnitsMarkersTest, AdjacentBlockedTilesAreOutlinedAsTheirUnion)
{
    uint8_t flags[kVHPlacementGrid][kVHPlacementGrid];
    for (auto& row : flags)
        for (uint8_t& f : row)
            f = 1;
    // A flag of 0 marks a blocked tile. The two tiles are neighbours along the first index and
    // together cover 1 to 3 by 1 to 2. Two separate squares would have 8 edges; leaving out the
    // shared one, from 2,1 to 2,2, on both sides gives 6.
    flags[1][1] = 0;
    flags[2][1] = 0;
    const auto edges = VHPlacementEdges(4, flags);
    size_t outer = 0;
    std::vector<std::vector<int>> blocked;
    for (const VHGridEdge& e : edges) {
        if (!e.mBlocked)
            ++outer;
        else
            blocked.push_back({e.mI0, e.mJ0, e.mI1, e.mJ1});
    }
    EXPECT_EQ(outer, 16u) << "the outer square of a 4-tile footprint";
    // Sorting makes the comparison independent of the order in which the edges are produced. The
    // end points within an edge must still come lower one first.
    std::sort(blocked.begin(), blocked.end());
    EXPECT_EQ(
        blocked,
        (std::vector<std::vector<int>>{
            {1, 1, 1, 2}, {1, 1, 2, 1}, {1, 2, 2, 2}, {2, 1, 3, 1}, {2, 2, 3, 2}, {3, 1, 3, 2}}))
        << "no shared edge between the two tiles";
    // The outer square is cut to 11 tiles a side, so 4 * 11 = 44 edges, and the same 6 blocked
    // edges remain.
    EXPECT_EQ(VHPlacementEdges(40, flags).size(), 44u + 6u)
        << "a footprint beyond the tables is cut";
}

} // namespace
