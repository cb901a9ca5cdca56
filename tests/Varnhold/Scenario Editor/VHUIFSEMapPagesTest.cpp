// The editor's map, elevation and terrain pages on the form: the Map tab's modes and the new-map
// action each posts, the elevation levels the sliders show, the brush's footprint and the paint
// surface's strokes (every tile on the line between two pointer samples), and the terrain page's
// choice of paint action.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "UIComboBox.h"
#include "UIEditBox.h"
#include "UILBString.h"
#include "UIRadioButton.h"
#include "UITextLabel.h"
#include "VHAScroll.h"
#include "VHMapView.h"
#include "VHOrderTestSupport.h"
#include "VHSEANewMap.h"
#include "VHSEAPaint.h"
#include "VHSEPlayerControls.h"
#include "VHSETestServices.h"
#include "VHTerrainTable.h"
#include "VHUIFSEBrushGroup.h"
#include "VHUIFSEElevation.h"
#include "VHUIFSEMap.h"
#include "VHUIFSEMapValues.h"
#include "VHUIFSEPaint.h"
#include "VHUIFSETerrain.h"
#include "VHUIFScenarioEditor.h"

namespace {

using VHOrderTest::OrderWorld;

// The ground under the pointer is the pointer's point divided by 10 (one tile per 10 pixels).
class GroundView : public VHMapView
{
public:
    // The view registers itself as the global map view for as long as it lives. It cannot be
    // copied, since the destructor of a copy would clear the registration while the first view is
    // still in use.
    GroundView() { VHSetMapView(this); }
    ~GroundView() override { VHSetMapView(nullptr); }
    GroundView(const GroundView&) = delete;
    GroundView& operator=(const GroundView&) = delete;

    GE2DPoint GetPointer() override { return mPointer; }
    // Every point hits the ground, even outside the view: pixel (35, 20) gives the world point
    // (3.5, 2).
    bool PointUnitOrTile(const GE2DPoint& point, bool, GE3DPoint& world) override
    {
        world = GE3DPoint(point.x / 10.0f, point.y / 10.0f, 0.0f);
        return true;
    }
    // The game view ends at row 437 while the window has 600 rows. The tests tell a pointer held
    // in the view from a free one by these two bottoms, 437 and 599.
    GERectangle GetViewRectangle() override { return GERectangle::FromEdges(0, 0, 799, 437); }
    GE2DPoint GetWindowSize() override { return GE2DPoint(800.0f, 600.0f); }
    // The clip is recorded and not applied to a real pointer, so the last entry shows what is in
    // force.
    void SetPointerClip(const GERectangle& clip) override { mClips.push_back(clip); }

    GE2DPoint mPointer{0.0f, 0.0f};
    std::vector<GERectangle> mClips;
};

// A paint action that keeps the rectangles it is given.
class RecordingPaint : public VHSEAPaint
{
public:
    RecordingPaint() : VHSEAPaint(nullptr) {}
    // The arguments come as left, bottom, right, top by their names, with yMax before yMin, and
    // the rectangle is stored in that same order.
    bool SetArea(long xMin, long yMax, long xMax, long yMin) override
    {
        mAreas.push_back({xMin, yMax, xMax, yMin});
        return true;
    }
    void Virtual4() override {}
    std::vector<VHSEAPaintRect> mAreas;
};

// A surface whose strokes can be looked at: each paint action it creates is a RecordingPaint.
// mMade points at the latest one and holds no reference of its own.
class RecordingSurface : public VHUIFSEPaint
{
public:
    explicit RecordingSurface(VHUIFSEBrushGroup* group, UIForm* form = nullptr)
        : VHUIFSEPaint(group, 99, GERectangle::FromEdges(0, 0, 799, 437), form, 0)
    {}
    VHSEAPaint* CreatePaintAction() override
    {
        mMade = new RecordingPaint();
        return mMade;
    }
    RecordingPaint* mMade = nullptr;
};

// A control that does not exist counts as not shown, so the callers need no null test of their
// own.
bool Shown(const UIControl* control)
{
    return control != nullptr && control->GetDisplayMode() == 1;
}

// Builds the complete editor form over a small world and a pretend view. Nothing here runs the
// posted actions, so they pile up in mServices and the counts in a test are totals since it began.
class VHUIFSEMapPagesTest : public testing::Test
{
protected:
    VHUIFSEMapPagesTest()
    {
        // The fixture's meadow and sea are offered to the editor; the rock is not.
        for (VHTerrainTable* const terrain : VHTerrainTable::sTable)
            if (terrain != nullptr)
                terrain->mIsInEditor = terrain->mID == 0 || terrain->mID == 1 ? 1 : 0;
        mEditor = std::make_unique<VHUIFScenarioEditor>(nullptr);
        // A page of another class would give null here, so the tests that rely on a page check its
        // pointer first.
        mMap = dynamic_cast<VHUIFSEMap*>(mEditor->GetPage(0));
        mElevation = dynamic_cast<VHUIFSEElevation*>(mEditor->GetPage(1));
        mTerrain = dynamic_cast<VHUIFSETerrain*>(mEditor->GetPage(2));
    }
    UIControl* Control(unsigned long id) const { return mEditor->GetControlById(id); }
    void CheckMode(unsigned long index) const { mMap->GetMode(index)->Check(); }
    // The actions posted, of one kind.
    template <class T>
    std::vector<T*> Posted() const
    {
        std::vector<T*> found;
        for (VHAction* const action : mServices.mActions)
            if (T* const kind = dynamic_cast<T*>(action))
                found.push_back(kind);
        return found;
    }

    // The form is destroyed before the view, the world and the services, since members go in
    // reverse order. The page pointers below it are borrowed from the form.
    VHSETest::RecordingServices mServices;
    OrderWorld mWorld;
    GroundView mView;
    std::unique_ptr<VHUIFScenarioEditor> mEditor;
    VHUIFSEMap* mMap = nullptr;
    VHUIFSEElevation* mElevation = nullptr;
    VHUIFSETerrain* mTerrain = nullptr;
};

TEST_F(VHUIFSEMapPagesTest, TheMapTabsModesShowTheirOwnControlsAndTheElevationRowsFollowTheFile)
{
    ASSERT_NE(mMap, nullptr);
    ASSERT_EQ(VHSEComboCount(mMap->GetWidthBox()), 25u);
    EXPECT_EQ(VHSETextOf(mMap->GetWidthBox()->GetListBox()->GetData(0)), "15");
    EXPECT_EQ(VHSETextOf(mMap->GetHeightBox()->GetListBox()->GetData(24)), "400");
    EXPECT_EQ(VHSEComboCount(mMap->GetRandomSizeBox()), 6u);
    EXPECT_EQ(mMap->GetTerrains().size(), 2u) << "the rock is hidden from the editor";
    // Modes 1 and 2 share 104, 106, 114 and 115 and differ in one control: mode 1 shows 113 and
    // mode 2 shows 112. What mode 0 shows disappears in both, as far as it is listed.
    const struct
    {
        unsigned long mMode;
        std::vector<unsigned long> mShown;
        std::vector<unsigned long> mHidden;
    } modes[] = {
        {0, {100, 102, 103, 105, 107, 108, 116, 117}, {104, 106, 112, 113, 114, 115, 124}},
        {1, {104, 106, 113, 114, 115}, {100, 105, 107, 108, 112, 117}},
        {2, {104, 106, 112, 114, 115}, {100, 105, 107, 113, 117}},
    };
    for (const auto& m : modes) {
        CheckMode(m.mMode);
        for (const unsigned long id : m.mShown)
            EXPECT_TRUE(Shown(Control(id))) << "mode " << m.mMode << " control " << id;
        for (const unsigned long id : m.mHidden)
            EXPECT_FALSE(Shown(Control(id))) << "mode " << m.mMode << " control " << id;
    }
    // A chosen elevation file hides the height (the file gives it) and shows the four rows.
    CheckMode(0);
    mMap->ShowElevationControls(true);
    for (const unsigned long id : {118ul, 119ul, 120ul, 121ul, 122ul, 123ul, 124ul, 125ul})
        EXPECT_TRUE(Shown(Control(id))) << id;
    EXPECT_FALSE(Shown(Control(108)));
    EXPECT_FALSE(Shown(Control(103)));
    mMap->ShowElevationControls(false);
    EXPECT_TRUE(Shown(Control(108)));
    EXPECT_FALSE(Shown(Control(124)));
    // In a random mode the rows stay hidden whatever the file.
    CheckMode(1);
    mMap->ShowElevationControls(true);
    EXPECT_FALSE(Shown(Control(124)));
    EXPECT_FALSE(Shown(Control(108)));
}

TEST_F(VHUIFSEMapPagesTest, CreateMapPostsTheActionOfItsModeWithTheChosenValues)
{
    // A pinned seed makes the renewed seed repeatable, so the Blank check below can compare the
    // map's seed with a fresh call of VHSERenewRandomSeed.
    VHSESetEditorSeed(true, 77);
    // Blank: 25 x 350 of the second terrain.
    VHSESelectQuietly(mMap->GetWidthBox(), 1);
    VHSESelectQuietly(mMap->GetHeightBox(), 23);
    VHSESelectQuietly(mMap->GetTerrainBox(), 1);
    mMap->CreateMap();
    const std::vector<VHSEACreateBlankMap*> blank = Posted<VHSEACreateBlankMap>();
    ASSERT_EQ(blank.size(), 1u);
    EXPECT_EQ(blank[0]->GetHeight(), 350);
    EXPECT_EQ(mMap->GetSeed(), VHSERenewRandomSeed()) << "Blank renews the seed too";
    // Random: a new seed shown in the label, within 0 to 1000000.
    CheckMode(1);
    VHSESetEditorSeed(true, 123456);
    mMap->CreateMap();
    // The seed is unsigned, so the upper bound is the only one that needs a check.
    EXPECT_LE(mMap->GetSeed(), kVHSELargestSeed);
    EXPECT_EQ(VHSETextOf(mMap->GetSeedLabel()->GetText()), std::to_string(mMap->GetSeed()));
    // Seed: the typed number; the first text "HE0" reads as 0.
    CheckMode(2);
    mMap->CreateMap();
    EXPECT_EQ(mMap->GetSeed(), 0u);
    mMap->GetSeedBox()->SetText(UWideString("4711"));
    mMap->CreateMap();
    EXPECT_EQ(mMap->GetSeed(), 4711u);
    // One action comes from the Random mode and two from the Seed mode. All three still wait,
    // since nothing has run them.
    EXPECT_EQ(Posted<VHSEACreateRandomMap>().size(), 3u);
    // The pinned seed is state outside the fixture, so it is released for the tests that follow.
    VHSESetEditorSeed(false);
}

TEST_F(VHUIFSEMapPagesTest, TheElevationLabelShowsTheLevelOfTheToolsSlider)
{
    ASSERT_NE(mElevation, nullptr);
    UITextLabel* const label = mElevation->GetLevelLabel();
    EXPECT_EQ(VHSETextOf(label->GetText()), "0") << "hill slider at 40";
    // The hill level is 40 minus the slider's position: 0 gives 40, 64 gives -24 and 30 gives 10.
    // The slider is left at 30 for the checks after the loop.
    for (const auto& [position, shown] :
         {std::pair<unsigned long, const char*>{0, "40"}, {64, "-24"}, {30, "10"}}) {
        mElevation->GetHillSlider()->ChangeRange(position);
        EXPECT_EQ(VHSETextOf(label->GetText()), shown) << position;
    }
    EXPECT_EQ(VHUIFSEPaintElevation::HillLevel(*mElevation->GetHillSlider()), 10);
    mElevation->ChooseTool(kVHSEPaintCliffsID);
    EXPECT_TRUE(Shown(mElevation->GetCliffSlider()));
    EXPECT_FALSE(Shown(mElevation->GetHillSlider()));
    EXPECT_EQ(VHSETextOf(label->GetText()), "0") << "cliff slider at 10";
    // A cliff step counts four on the label, 40 - 4 * position, so 16 gives 40 - 64 = -24.
    for (const auto& [position, shown] : {std::pair<long, long>{0, 40}, {16, -24}, {10, 0}}) {
        // The value is written straight into the slider, so the text is taken from VHSECliffLabel
        // and not from the label control.
        mElevation->GetCliffSlider()->mCurrentValue = static_cast<uint64_t>(position);
        EXPECT_EQ(VHSECliffLabel(*mElevation->GetCliffSlider()), shown) << position;
    }
    mElevation->GetCliffSlider()->mCurrentValue = 8;
    // The level used for painting is in whole cliff steps, 10 - position. At position 8 it is 2,
    // where the label's formula would give 8.
    EXPECT_EQ(VHUIFSEPaintElevation::CliffLevel(*mElevation->GetCliffSlider()), 2);
    mElevation->ChooseTool(kVHSEPaintPathsID);
    EXPECT_FALSE(Shown(mElevation->GetCliffSlider()));
    EXPECT_FALSE(Shown(mElevation->GetHillSlider()));
    EXPECT_FALSE(Shown(label));
    mElevation->ChooseTool(kVHSEPaintHillsID);
    EXPECT_TRUE(Shown(mElevation->GetHillSlider()));
    // The hill slider kept its position of 30 while the other tools were chosen, so the label
    // returns to 10.
    EXPECT_EQ(VHSETextOf(label->GetText()), "10");
}

TEST_F(VHUIFSEMapPagesTest, TheBrushCoversItsRadiusAroundThePointInBothModes)
{
    VHUIFSEBrushGroup& brush = *mEditor->GetBrushGroup();
    // The point is (10.2, 20.3). Without the tile mode its whole part is widened by the radius, so
    // radius 4 gives 10 - 4 = 6 to 14. In tile mode radius 2 gives trunc(7.7) = 7 to trunc(12.7) =
    // 12 across and 17 to 22 down.
    const struct
    {
        unsigned long mRadius;
        bool mTileMode;
        float mLeft, mTop, mRight, mBottom;
    } cases[] = {
        {0, false, 10, 20, 10, 20},
        {4, false, 6, 16, 14, 24},
        // The tile mode: from trunc(x + 0.5 - r - 1) to trunc(x + 0.5 + r).
        {0, true, 9, 19, 10, 20},
        {2, true, 7, 17, 12, 22},
    };
    for (const auto& c : cases) {
        brush.GetButton(c.mRadius)->Check();
        EXPECT_EQ(brush.GetRadius(), c.mRadius);
        brush.SetHighlight(10.2f, 20.3f, c.mTileMode);
        const GERectangle& r = brush.GetHighlightRectangle();
        EXPECT_EQ(r.left, c.mLeft) << c.mRadius << c.mTileMode;
        EXPECT_EQ(r.top, c.mTop) << c.mRadius << c.mTileMode;
        EXPECT_EQ(r.right, c.mRight) << c.mRadius << c.mTileMode;
        EXPECT_EQ(r.bottom, c.mBottom) << c.mRadius << c.mTileMode;
    }
    float shown[4] = {};
    brush.SetActive(false);
    // An inactive brush reports no highlight, though its rectangle is kept: once active again it
    // gives back the last case's edges.
    EXPECT_FALSE(brush.GetHighlight(shown));
    brush.SetActive(true);
    ASSERT_TRUE(brush.GetHighlight(shown));
    EXPECT_EQ(shown[0], 17.0f) << "the renderer's order: top, left, right, bottom";
    EXPECT_EQ(shown[1], 7.0f);
    brush.GetButton(0)->Check();
}

// The pointer is sampled only now and then, so a quick move would leave gaps if just the samples
// were painted. The test presses at one tile, jumps six columns and three rows, and checks the
// chain of rectangles between them.
TEST_F(VHUIFSEMapPagesTest, AStrokePaintsEveryTileOnTheLineBetweenTwoPointerSamples)
{
    VHUIFSEBrushGroup& brush = *mEditor->GetBrushGroup();
    brush.GetButton(1)->Check();
    RecordingSurface surface(&brush);
    // The map's tiles fill a diamond of its grid: the stroke lies around its middle tile o.
    const int64_t o = OrderWorld::Tile(0);
    // Gives the pixel in the middle of a tile: tile 3 becomes 35, which GroundView turns back into
    // 3.5, well away from a tile border.
    const auto at = [](int64_t x, int64_t y) {
        return GE2DPoint(static_cast<float>(x * 10 + 5), static_cast<float>(y * 10 + 5));
    };
    mView.mPointer = at(o, o);
    surface.MouseLButtonDown();
    ASSERT_NE(surface.mMade, nullptr);
    ASSERT_EQ(surface.mMade->mAreas.size(), 1u);
    const VHSEAPaintRect& first = surface.mMade->mAreas[0];
    EXPECT_EQ(std::vector<int64_t>({first.mXMin, first.mYMax, first.mXMax, first.mYMin}),
              (std::vector<int64_t>{o - 1, o + 1, o + 1, o - 1}))
        << "radius 1 around tile (o, o)";
    ASSERT_FALSE(mView.mClips.empty());
    EXPECT_EQ(mView.mClips.back().bottom, 437.0f) << "the pointer kept in the game view";
    // A fast move to tile (o + 6, o + 3): every whole position after the first on the way.
    mView.mPointer = at(o + 6, o + 3);
    surface.MouseMove(mView.mPointer);
    // This is a reference to the action's own list, so it also shows rectangles added later in the
    // same stroke.
    const std::vector<VHSEAPaintRect>& areas = surface.mMade->mAreas;
    ASSERT_GE(areas.size(), 7u);
    // Consecutive brush centres are neighbours (no tile of the line is skipped), every column
    // from o to o + 6 is painted and the stroke ends at the new position.
    std::vector<bool> columns(7, false);
    for (size_t i = 0; i < areas.size(); ++i) {
        // With radius 1 the left edge is one less than the brush's centre, so adding 1 gives the
        // column of the centre.
        const int64_t x = areas[i].mXMin + 1;
        ASSERT_GE(x, o);
        // Together with the lower bound this keeps x - o within 0 to 6, the valid indexes of
        // columns.
        ASSERT_LE(x, o + 6);
        columns[static_cast<size_t>(x - o)] = true;
        if (i > 0) {
            // The previous centre is its mXMin + 1, hence the extra 1 taken away. The rows below
            // compare two top edges, where the offset cancels out.
            EXPECT_LE(std::abs(x - areas[i - 1].mXMin - 1), 1) << i;
            EXPECT_LE(std::abs(areas[i].mYMin - areas[i - 1].mYMin), 1) << i;
        }
    }
    EXPECT_EQ(std::count(columns.begin(), columns.end(), true), 7);
    EXPECT_EQ(areas.back().mXMin + 1, o + 6);
    EXPECT_EQ(areas.back().mYMin + 1, o + 3);
    // The count is copied because areas follows the live list; comparing the list with itself
    // would prove nothing.
    const size_t painted = areas.size();
    // The move added several rectangles but posted the action once, and it is the same action
    // object both times.
    EXPECT_EQ(Posted<RecordingPaint>().size(), 2u) << "posted at the press and once for the move";
    // No move, no painting.
    surface.MouseMove(mView.mPointer);
    EXPECT_EQ(areas.size(), painted);
    surface.MouseLButtonUp();
    EXPECT_FALSE(surface.HasAction());
    EXPECT_EQ(mView.mClips.back().bottom, 599.0f) << "the pointer free again";
    brush.GetButton(0)->Check();
}

TEST_F(VHUIFSEMapPagesTest, AStrokeNarrowsTheEdgeScrollingToTheGameViewUntilItEnds)
{
    // The edges are read afresh at each call, so the same lambda shows them before, during and
    // after the stroke.
    const auto edges = [this] {
        const VHAScroll& scroll = mEditor->GetScroll();
        return std::vector<float>{scroll.mLeftEdge, scroll.mTopEdge, scroll.mRightEdge,
                                  scroll.mBottomEdge};
    };
    EXPECT_EQ(edges(), (std::vector<float>{0.0f, 0.0f, 799.0f, 599.0f})) << "the whole window";
    // The surface is given the editor as its form here, and the edges compared are those of that
    // editor's scroll.
    RecordingSurface surface(mEditor->GetBrushGroup(), mEditor.get());
    mView.mPointer = GE2DPoint(5.0f, 5.0f);
    surface.MouseLButtonDown();
    // The pointer is held in the view (0 to 799, 0 to 437): its last row and column scroll.
    EXPECT_EQ(edges(), (std::vector<float>{0.0f, 0.0f, 798.0f, 436.0f}));
    surface.MouseLButtonUp();
    EXPECT_EQ(edges(), (std::vector<float>{0.0f, 0.0f, 799.0f, 599.0f}));
}

// The page decides on the action when CreatePaintAction is called, from the paint type and the
// list entry chosen at that moment. The actions are made directly and never posted, so the test
// gives up each reference itself.
TEST_F(VHUIFSEMapPagesTest, TheTerrainPagePaintsTheChosenTerrainOrBulldozes)
{
    ASSERT_NE(mTerrain, nullptr);
    ASSERT_EQ(mTerrain->GetTerrains().size(), 2u);
    EXPECT_EQ(VHSETextOf(mTerrain->GetTerrainList()->GetData(0)),
              VHSETextOf(VHSETerrainName(*mTerrain->GetTerrains()[0])));
    mTerrain->GetTerrainList()->ChangeSelectionIndex(1, false, false);
    VHSEAPaint* const paint = mTerrain->GetPaint()->CreatePaintAction();
    const auto* const terrain = dynamic_cast<VHSEAPaintTerrain*>(paint);
    ASSERT_NE(terrain, nullptr);
    // The action carries the terrain's ID, not its place in the list. The list and GetTerrains
    // share one order, so entry 1 of both is the same terrain.
    EXPECT_EQ(terrain->mTerrain, mTerrain->GetTerrains()[1]->mID);
    EXPECT_TRUE(mTerrain->GetPaint()->GetTileMode());
    paint->Dereference();
    // The bulldozer hides the lists and paints with the mountain action, tiles not offset.
    mTerrain->GetPaintType(1)->Check();
    EXPECT_FALSE(Shown(mTerrain->GetTerrainList()));
    EXPECT_FALSE(Shown(mTerrain->GetColorList()));
    VHSEAPaint* const bulldozer = mTerrain->GetPaint()->CreatePaintAction();
    EXPECT_NE(dynamic_cast<VHSEAPaintMoutains*>(bulldozer), nullptr);
    EXPECT_FALSE(mTerrain->GetPaint()->GetTileMode());
    bulldozer->Dereference();
    // Going back to the first paint type must bring the terrain list back, so hiding it is not
    // permanent.
    mTerrain->GetPaintType(0)->Check();
    EXPECT_TRUE(Shown(mTerrain->GetTerrainList()));
}

} // namespace
