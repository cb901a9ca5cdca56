// The map view's selection control: the click or rubber band by the drag's length, the band's
// rectangle whatever the drag's direction, the modifiers passed on, the pointer kept in the view,
// the double-click that selects a type in view, and the band's eight lines.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "GEVertexArray.h"
#include "VHALasso.h"
#include "VHAMouseClick.h"
#include "VHMSelectionMessages.h"
#include "VHMapViewTestSupport.h"
#include "VHOrderTestSupport.h"
#include "VHUICSelectUnits.h"
#include "VHUnitClassTable.h"

namespace {

using VHDbDataRoot::kFixtureSoldier;

// The rectangles and pick modes the selection messages ask the picker for.
class PickingPresentation : public VHOrderTest::MarkerPresentation
{
public:
    // Keeps what was asked and answers with no units, so the tests check the request and not a
    // pick's result. Emptying ids matters because the vector belongs to the caller.
    void PickUnits(const GERectangle& rectangle, int64_t mode, std::vector<uint32_t>& ids) override
    {
        mRectangles.push_back(rectangle);
        mModes.push_back(mode);
        ids.clear();
    }
    std::vector<GERectangle> mRectangles;
    std::vector<int64_t> mModes;
};

class VHUICSelectUnitsTest : public testing::Test
{
protected:
    VHUICSelectUnitsTest()
    {
        VHSetPresentationHost(&mPresentation);
        mControl = std::make_unique<VHUICSelectUnits>(7, 3, nullptr, mClick, mLasso);
    }
    // The control goes before the two actions it was given. The presentation host is a global
    // pointer to a member of this fixture, so it is cleared before that member is destroyed.
    ~VHUICSelectUnitsTest() override
    {
        mControl.reset();
        mClick->Dereference();
        mLasso->Dereference();
        mComms.Clear();
        VHSetPresentationHost(nullptr);
    }
    // A press at one point, moves through the others, the release; then both actions run.
    void Drag(const std::vector<GE2DPoint>& points)
    {
        // The list must hold at least one point, since front and back are both read. With a single
        // point the drag is a press and a release in place.
        mControl->StartSelection(points.front());
        for (size_t i = 1; i < points.size(); ++i)
            mControl->MouseMove(points[i]);
        // The pointer is put at the last point before the release, so that the view reports the
        // place where the drag ended.
        mView.mPointer = points.back();
        mControl->MouseLButtonUp();
        // Both actions are run whichever one the release prepared. A test that expects one message
        // thereby also shows that the other action sent nothing.
        mClick->Virtual4();
        mLasso->Virtual4();
    }
    std::vector<uint8_t> Types() const
    {
        std::vector<uint8_t> types;
        for (NEMessage* const message : mComms.mMessages)
            types.push_back(message->mMessageType);
        return types;
    }

    VHOrderTest::OrderWorld mWorld;
    PickingPresentation mPresentation;
    VHMapViewTest::FakeMapView mView;
    VHMapViewTest::RecordingCommunications mComms;
    VHAMouseClick* mClick = new VHAMouseClick();
    VHALasso* mLasso = new VHALasso();
    std::unique_ptr<VHUICSelectUnits> mControl;
};

TEST_F(VHUICSelectUnitsTest, NinePixelsAreAClickAndTenARubberBand)
{
    // The length is measured in a straight line: 6 across and 8 down make exactly 10, a band,
    // though neither side reaches 10 alone. The last row goes out 12 pixels and returns to its
    // start, and stays a band because the threshold was passed once.
    const struct
    {
        std::vector<GE2DPoint> mPath;
        std::vector<uint8_t> mSent;
    } rows[] = {
        {{{100, 100}, {109, 100}}, {kVHMUnselectAllUnits}},
        {{{100, 100}, {100, 110}}, {kVHMSelectUnits}},
        {{{100, 100}, {106, 108}}, {kVHMSelectUnits}},
        {{{100, 100}, {112, 100}, {100, 100}}, {kVHMSelectUnits}},
    };
    for (const auto& row : rows) {
        mComms.Clear();
        Drag(row.mPath);
        EXPECT_EQ(Types(), row.mSent);
        EXPECT_FALSE(mControl->IsDragging());
        EXPECT_EQ(mControl->GetDisplayMode(), 0u);
    }
    // Every type, no filter.
    EXPECT_EQ(mPresentation.mModes, (std::vector<int64_t>{0, 0, 0}));
}

TEST_F(VHUICSelectUnitsTest, ABandDraggedUpAndLeftIsTheSameRectangle)
{
    Drag({{50.5f, 60.0f}, {130.0f, 140.25f}});
    Drag({{130.0f, 140.25f}, {50.5f, 60.0f}});
    ASSERT_EQ(mPresentation.mRectangles.size(), 2u);
    // The band's edges reach the picker with their fractions, not cut to whole pixels as the drawn
    // box is.
    EXPECT_EQ(mPresentation.mRectangles[0], GERectangle::FromEdges(50.5f, 60.0f, 130.0f, 140.25f));
    EXPECT_EQ(mPresentation.mRectangles[1], mPresentation.mRectangles[0]);
}

TEST_F(VHUICSelectUnitsTest, TheModifiersReachTheActionsUnchanged)
{
    const struct
    {
        unsigned long mModifiers;
        bool mBand;
        uint8_t mSent;
    } rows[] = {
        {1, true, kVHMAddUnitsToSelectedGroup},
        {2, true, kVHMAddAndRemoveUnitsFromSelectedGroup},
        {0, true, kVHMSelectUnits},
    };
    for (const auto& row : rows) {
        mComms.Clear();
        mView.mModifiers = row.mModifiers;
        // The 50 pixels of a band row are well past the ten that make a band.
        Drag({{100.0f, 100.0f}, {100.0f, row.mBand ? 150.0f : 101.0f}});
        EXPECT_EQ(Types(), std::vector<uint8_t>{row.mSent});
    }
    // A Shift click on a unit adds it; a modified click on empty ground keeps the selection.
    VHComplexUnit* const soldier = mWorld.Unit(kFixtureSoldier, 1, 0, 0);
    mComms.Clear();
    mView.mModifiers = 1;
    mView.mPicked = soldier;
    // One pixel each way is a length of about 1.4, so this is a click and the picked unit decides
    // what is sent.
    Drag({{100, 100}, {101, 101}});
    EXPECT_EQ(Types(), std::vector<uint8_t>{kVHMAlwaysAddUnitToSelectedGroup});
    mComms.Clear();
    mView.mPicked = nullptr;
    // The modifier is still 1 from the step before. Without one, a click on empty ground sends
    // kVHMUnselectAllUnits, as in the first row of the click and band test.
    Drag({{100, 100}, {101, 101}});
    EXPECT_TRUE(Types().empty());
}

TEST_F(VHUICSelectUnitsTest, ThePointerStaysInTheViewDuringAPress)
{
    mControl->StartSelection(GE2DPoint(600, 300));
    ASSERT_EQ(mView.mClips.size(), 1u);
    EXPECT_EQ(mView.mClips[0], mView.mView);
    mControl->MouseMove(GE2DPoint(900, 700));
    // The point is held at the edge on each axis by itself: 900 becomes 640 and 700 becomes 399,
    // while the negative values below become 0.
    EXPECT_FLOAT_EQ(mControl->GetCurrentPoint().x, 640.0f);
    EXPECT_FLOAT_EQ(mControl->GetCurrentPoint().y, 399.0f);
    mControl->MouseMove(GE2DPoint(-5, -5));
    EXPECT_FLOAT_EQ(mControl->GetCurrentPoint().x, 0.0f);
    EXPECT_FLOAT_EQ(mControl->GetCurrentPoint().y, 0.0f);
    mControl->MouseLButtonUp();
    // The release sets a second clip, which gives the pointer the whole 640 by 480 screen again.
    ASSERT_EQ(mView.mClips.size(), 2u);
    EXPECT_EQ(mView.mClips[1], GERectangle::FromEdges(0, 0, 640, 480));
}

TEST_F(VHUICSelectUnitsTest, ADoubleClickOnAnOwnLivingUnitSelectsItsTypeInView)
{
    VHComplexUnit* const own = mWorld.Unit(kFixtureSoldier, 1, 0, 0);
    VHComplexUnit* const enemy = mWorld.Unit(kFixtureSoldier, 2, 3, 3);
    // Chosen to differ from the press point and from whole-screen edges, so the check below shows
    // that the pick covers the frame's view and not a dragged band.
    mView.mFrameView = GERectangle::FromEdges(8, 16, 600, 380);
    mView.mPicked = own;
    mControl->StartSelection(GE2DPoint(100, 100));
    mControl->MouseLButtonDoublePressed();
    // The lasso runs here without a button release: the double press alone has prepared the
    // selection.
    mLasso->Virtual4();
    ASSERT_EQ(mPresentation.mRectangles.size(), 1u);
    EXPECT_EQ(mPresentation.mRectangles[0], mView.mFrameView);
    // The picker gets the unit's type as its mode, where a rubber band passes 0 for every type.
    EXPECT_EQ(mPresentation.mModes[0], kFixtureSoldier);
    EXPECT_EQ(mControl->GetDisplayMode(), 0u);

    // An enemy, a dead own unit or empty ground make the release a click.
    own->mHitPoints = 0;
    for (VHUnit* const picked : std::vector<VHUnit*>{enemy, own, nullptr}) {
        mComms.Clear();
        mView.mPicked = picked;
        mControl->StartSelection(GE2DPoint(100, 100));
        mControl->MouseLButtonDoublePressed();
        mControl->MouseLButtonUp();
        mClick->Virtual4();
        mLasso->Virtual4();
        // The exact message depends on what was picked; what matters is that there is one, and
        // that it is not the band's.
        EXPECT_EQ(Types().size(), 1u);
        EXPECT_NE(Types(), std::vector<uint8_t>{kVHMSelectUnits});
    }
    // Still the one rectangle from the first half, so none of the three cases reached the picker.
    EXPECT_EQ(mPresentation.mRectangles.size(), 1u);
}

TEST_F(VHUICSelectUnitsTest, TheBandIsCutToTheViewAndDrawnAsEightLines)
{
    mControl->StartSelection(GE2DPoint(600.7f, 300.2f));
    mControl->MouseMove(GE2DPoint(500.0f, 350.9f));
    mControl->CopyData();
    ASSERT_TRUE(mControl->IsBoxShown());
    // The corners are sorted and then cut to whole pixels: x runs from 500 to 600.7, cut to 600,
    // and y from 300.2 to 350.9, cut to 300 and 350.
    EXPECT_EQ(mControl->GetBoxRectangle(), GERectangle::FromEdges(500, 300, 600, 350));
    mControl->PlaceBoxLines();
    // Reads one end of a band line, with index 0 or 1 choosing the end. The lines hold their
    // positions once PlaceBoxLines has run.
    const auto end = [&](unsigned long line, unsigned long index) {
        GE3DPoint point;
        mControl->GetBoxLine(line).mVertices->GetPoint(point, index);
        return GE2DPoint(point.x, point.y);
    };
    // The shadow one pixel down and right, the box's bottom line one pixel up.
    EXPECT_EQ(end(0, 0).x, 501.0f);
    EXPECT_EQ(end(0, 1).x, 601.0f);
    EXPECT_EQ(end(2, 0).y, 350.0f);
    EXPECT_EQ(end(4, 1).x, 601.0f);
    EXPECT_EQ(end(6, 0).y, 349.0f);
    EXPECT_EQ(end(7, 1).y, 350.0f);
    GEColor colour;
    mControl->GetBoxLine(1).mVertices->GetColor(colour, 0);
    EXPECT_EQ(colour.red, 0.0f);
    mControl->GetBoxLine(5).mVertices->GetColor(colour, 1);
    EXPECT_EQ(colour.red, 1.0f);
    mControl->MouseLButtonUp();
    // The shown state belongs to the copied data, so it is read after another CopyData following
    // the release.
    mControl->CopyData();
    EXPECT_FALSE(mControl->IsBoxShown());
}

} // namespace
