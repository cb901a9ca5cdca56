// The map view's command control: what reaches the mouse-click action for a press off the
// terrain, a click and a facing drag, who takes a facing, and the drag's threshold.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "FSPath.h"
#include "GEModel.h"
#include "GEModelArrays.h"
#include "GEModelManager.h"
#include "GERecordingRasterizer.h"
#include "UIForm.h"
#include "UIManager.h"
#include "VHAMouseClick.h"
#include "VHMapViewTestSupport.h"
#include "VHModOverridables.h"
#include "VHOrderTestSupport.h"
#include "VHUICCommandUnits.h"

namespace {

using VHDbDataRoot::kFixtureAirplane;
using VHDbDataRoot::kFixtureSoldier;

// The fields follow the parameter order of RecordExecute, which fills them by position. A field
// moved here without the same move in its push_back would put a value under the wrong name
// wherever the types convert.
struct ExecuteCall
{
    float mX;
    float mY;
    bool mValid;
    unsigned long mModifiers;
    bool mUseFacing;
    float mFacing;
    bool mDragged;
};

// A global because the replacement is a plain function with no fixture pointer to write through.
// The fixture's constructor empties it, so a test starts without the calls of the one before.
std::vector<ExecuteCall> gCalls;

// Takes the place of VHAMouseClick::Execute, with the action itself as the first argument. It
// records and returns, so the tests see what the control asked for without a real order being
// given.
void RecordExecute(VHAMouseClick*, float x, float y, bool valid, unsigned long modifiers,
                   bool useFacing, float facing, bool dragged)
{
    gCalls.push_back({x, y, valid, modifiers, useFacing, facing, dragged});
}

class VHUICCommandUnitsTest : public testing::Test
{
protected:
    VHUICCommandUnitsTest()
    {
        gCalls.clear();
        // The cast drops the signature, so the compiler can't check RecordExecute against the
        // function it replaces. A change to Execute's parameters has to be repeated there by hand.
        EXPECT_TRUE(gVHModOverridables.Replace("VHAMouseClick::Execute",
                                               reinterpret_cast<VHModFunction>(&RecordExecute)));
        mControl = std::make_unique<VHUICCommandUnits>(8, 4, nullptr, mClick);
        mView.mGround = GE3DPoint(30.5f, 30.5f, 0.0f);
    }
    // The override is process-wide, so it is put back before another test can run into the
    // recorder. The control goes before the action it was given, and the selection is emptied
    // while the world still exists.
    ~VHUICCommandUnitsTest() override
    {
        gVHModOverridables.RestoreDefaults();
        mControl.reset();
        mClick->Dereference();
        mWorld.Player(1)->mSyncedSelection->Clear();
    }
    // Adds two units of player 1, two tiles apart in x, so the group's centre lies between them.
    // It adds to whatever is already selected; a test that calls it more than once has to clear
    // the selection first.
    void SelectUnits(long type)
    {
        VHSelectedGroup* const selection = mWorld.Player(1)->mSyncedSelection;
        selection->AddUnit(mWorld.Unit(type, 1, 0, 0), false);
        selection->AddUnit(mWorld.Unit(type, 1, 2, 0), false);
    }
    // A right press at (100, 100), the moves, the release.
    void Command(const std::vector<GE2DPoint>& moves)
    {
        mControl->StartCommand(GE2DPoint(100, 100));
        for (const GE2DPoint& move : moves)
            mControl->MouseMove(move);
        mControl->MouseRButtonUp();
    }

    VHOrderTest::OrderWorld mWorld;
    VHMapViewTest::FakeMapView mView;
    // The fixture owns the reference that comes with the new object and gives it back with
    // Dereference in the destructor.
    VHAMouseClick* mClick = new VHAMouseClick();
    std::unique_ptr<VHUICCommandUnits> mControl;
};

TEST_F(VHUICCommandUnitsTest, APressOffTheTerrainExecutesAtOnceWithNothing)
{
    SelectUnits(kFixtureSoldier);
    mView.mGroundHit = false;
    mView.mModifiers = 2;
    // There is no release in this test: the call must already be recorded when StartCommand
    // returns.
    mControl->StartCommand(GE2DPoint(100, 100));
    ASSERT_EQ(gCalls.size(), 1u);
    EXPECT_EQ(gCalls[0].mX, 0.0f);
    EXPECT_FALSE(gCalls[0].mValid);
    EXPECT_EQ(gCalls[0].mModifiers, 2u);
    EXPECT_FALSE(gCalls[0].mUseFacing);
    EXPECT_FALSE(gCalls[0].mDragged);
    EXPECT_EQ(mControl->GetDisplayMode(), 0u);
}

TEST_F(VHUICCommandUnitsTest, AClickFacesTheWayFromTheGroupsCentreToThePoint)
{
    SelectUnits(kFixtureSoldier);
    mView.mModifiers = 1;
    // An empty list of moves makes this a press and a release at the same point.
    Command({});
    ASSERT_EQ(gCalls.size(), 1u);
    EXPECT_TRUE(gCalls[0].mValid);
    EXPECT_TRUE(gCalls[0].mUseFacing);
    EXPECT_FALSE(gCalls[0].mDragged);
    EXPECT_EQ(gCalls[0].mModifiers, 1u);
    EXPECT_EQ(gCalls[0].mX, 30.5f);
    // The soldiers stand at (20.5, 20.5) and (22.5, 20.5): centre (21.5, 20.5).
    const float expected = static_cast<float>(std::atan2(-(30.5 - 21.5), 30.5 - 20.5));
    // From the centre to the target is 9 in x and 10 in y, and atan2(-9, 10) is about -0.733, a
    // little under an eighth of a turn clockwise from +y. The negated x is what makes clockwise
    // angles negative.
    EXPECT_NEAR(gCalls[0].mFacing, expected, 1.0e-3f);
}

TEST_F(VHUICCommandUnitsTest, ADragPastTwoPercentOfTheWidthSetsTheFacing)
{
    const struct
    {
        long mType;
        float mDrag;
        bool mDragged;
        bool mUseFacing;
    } rows[] = {
        // 2 % of 640 pixels is 12.8.
        {kFixtureSoldier, 12.0f, false, true},
        {kFixtureSoldier, 13.0f, true, true},
        // Aircraft take no facing, dragged or not.
        {kFixtureAirplane, 50.0f, false, false},
        {kFixtureAirplane, 0.0f, false, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.mDrag);
        gCalls.clear();
        // SelectUnits adds to the selection, so without this the airplane rows would still hold
        // the soldiers of the rows before them.
        mWorld.Player(1)->mSyncedSelection->Clear();
        SelectUnits(row.mType);
        // The move is purely horizontal, so its length is mDrag itself: 12 pixels stay under 12.8
        // and leave a click, 13 pass it. The airplanes' 50 pixels are well past it and still must
        // not count as a drag.
        Command({GE2DPoint(100.0f + row.mDrag, 100.0f)});
        ASSERT_EQ(gCalls.size(), 1u);
        EXPECT_EQ(gCalls[0].mDragged, row.mDragged);
        EXPECT_EQ(gCalls[0].mUseFacing, row.mUseFacing);
        // The target stays where the button went down.
        EXPECT_EQ(gCalls[0].mX, 30.5f);
    }
}

TEST_F(VHUICCommandUnitsTest, TheFacingFollowsThePointerOnceSet)
{
    SelectUnits(kFixtureSoldier);
    mControl->StartCommand(GE2DPoint(100, 100));
    // Up the screen is +y on the ground: facing 0; to the right is +x: a quarter turn clockwise.
    mControl->MouseMove(GE2DPoint(100, 60));
    // The pointer is 40 pixels from the press, past the 12.8 threshold, so the facing is set
    // before the button is released.
    EXPECT_TRUE(mControl->IsFacingSet());
    EXPECT_NEAR(mControl->GetFacingAngle(), 0.0f, 1.0e-4f);
    mControl->MouseMove(GE2DPoint(140, 100));
    EXPECT_NEAR(mControl->GetFacingAngle(), -1.5707964f, 1.0e-3f);
    mControl->MouseRButtonUp();
    ASSERT_EQ(gCalls.size(), 1u);
    EXPECT_TRUE(gCalls[0].mDragged);
    // The release hands on the facing of the last move, not the 0 of the first one.
    EXPECT_NEAR(gCalls[0].mFacing, -1.5707964f, 1.0e-3f);
}

TEST(VHUICCommandUnitsModelTest, TheFacingArrowLiesFlatHalfATileWideAndLong)
{
    FSPath* const path = new FSPath();
    gModelManager = new GEModelManager(path);
    GEModel* const model = VHUICCommandUnits::CreateDirectionModel();
    ASSERT_NE(model, nullptr);
    EXPECT_NE(std::string(model->GetName().GetText()).find("Unit Direction Model"),
              std::string::npos);
    const GEModelVertexList* const vertices = model->GetVertexList(0);
    ASSERT_EQ(vertices->GetSize(), 4u);
    // The origin is the middle of the arrow's rear edge and the arrow points along +y, the
    // direction of facing 0. It spans 0.5 in x, from -0.25 to 0.25, and 0.5 in y.
    const GE3DPoint expected[4] = {
        {-0.25f, 0.5f, 0.0f}, {0.25f, 0.5f, 0.0f}, {0.25f, 0.0f, 0.0f}, {-0.25f, 0.0f, 0.0f}};
    for (unsigned long i = 0; i < 4; ++i) {
        GE3DPoint point;
        vertices->GetPoint(point, i);
        EXPECT_EQ(point.x, expected[i].x) << i;
        EXPECT_EQ(point.y, expected[i].y) << i;
        EXPECT_EQ(point.z, 0.0f) << i;
    }
    const GEModelPolygonList* const polygons = model->GetPolygonList(0);
    ASSERT_EQ(polygons->GetSize(), 2u);
    const std::uint16_t* const first = polygons->GetIndices(0);
    const std::uint16_t* const second = polygons->GetIndices(1);
    // Both triangles share the diagonal from corner 0 to corner 2 and run clockwise seen from +z.
    // Turning one of them round would make the two halves face opposite ways.
    EXPECT_EQ((std::vector<int>{first[0], first[1], first[2]}), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ((std::vector<int>{second[0], second[1], second[2]}), (std::vector<int>{0, 2, 3}));
    // The model is given up while its manager still exists, the global is nulled so nothing later
    // finds the deleted manager, and the path the manager was built with goes last.
    model->Dereference();
    delete gModelManager;
    gModelManager = nullptr;
    path->Dereference();
}

// What the rasterizer held when the arrow was drawn.
struct ArrowDraw
{
    float mMinimumDepth;
    float mMaximumDepth;
    float mFar;
    uint64_t mZBuffer;
    uint64_t mZCompare;
    uint64_t mLighting;
    GEColor mAmbient;
    float mScale;
    bool mOrthographic;
};

class ArrowRasterizer : public GERecordingRasterizer
{
public:
    // Takes its snapshot by value at the moment of the draw, because the control puts the settings
    // back afterwards. The using declaration below keeps the base's other Draw overloads visible,
    // which this override would otherwise hide.
    ESResult Draw(GEModel* model, unsigned long screen, float scale, bool orthographic) override
    {
        const GERScreenState& state = *GetScreenState(screen);
        mDraws.push_back({state.mViewport.mMinimumDepth, state.mViewport.mMaximumDepth,
                          state.mViewport.mFar, state.mZBuffer, state.mZCompare, state.mLighting,
                          mEffectiveAmbientColor, model->mScale, orthographic});
        return GERecordingRasterizer::Draw(model, screen, scale, orthographic);
    }
    using GERecordingRasterizer::Draw;

    std::vector<ArrowDraw> mDraws;
};

// The command control on a form of a manager that draws through the arrow rasterizer.
class VHUICCommandUnitsDrawTest : public VHUICCommandUnitsTest
{
protected:
    VHUICCommandUnitsDrawTest()
    {
        gModelManager = new GEModelManager(mPath);
        mRasterizer.Activate();
        mManager.SetRasterizer(&mRasterizer, 0);
        // Replaces the control the base fixture built without a form; this one reaches the
        // rasterizer through mForm and mManager.
        mControl = std::make_unique<VHUICCommandUnits>(8, 4, &mForm, mClick);
        // The frame's camera as the renderer copied it.
        mView.mFrameViewport.mFar = 77.0f;
        mView.mZoom = 1.5f;
        // The screen's settings before the frame's controls draw.
        mBefore.mFar = 33.0f;
        mRasterizer.SetViewport(mBefore, 0);
        // These settings all differ from the ones the arrow must draw with, so both a setting left
        // unchanged and one not restored would show. The far planes, 33 here and 77 for the frame,
        // tell the two viewports apart.
        mRasterizer.SetZBuffer(1, 0);
        mRasterizer.SetZCompare(4, 0);
        mRasterizer.SetLighting(1, 0);
        mRasterizer.SetAmbientColor(GEColor{0.2f, 0.4f, 0.6f}, 0);
        mRasterizer.SetAmbientIntensity(0.5f, 0);
    }
    ~VHUICCommandUnitsDrawTest() override
    {
        // The control is a member of the base but uses this class's form, which is destroyed
        // before the base destructor runs. It therefore has to go here; the base's own reset then
        // finds an empty pointer.
        mControl.reset();
        delete gModelManager;
        gModelManager = nullptr;
        mPath->Dereference();
    }

    FSPath* mPath = new FSPath();
    ArrowRasterizer mRasterizer;
    UIManager mManager;
    UIForm mForm{1, 1, &mManager, 5, false};
    GEViewport mBefore;
};

TEST_F(VHUICCommandUnitsDrawTest, TheArrowDrawsOverEverythingUnlitAndGivesTheSettingsBack)
{
    SelectUnits(kFixtureSoldier);
    mControl->StartCommand(GE2DPoint(100, 100));
    // No facing yet: nothing is drawn.
    mControl->CopyData();
    mControl->DrawPolygons();
    EXPECT_TRUE(mRasterizer.mDraws.empty());
    // Forty pixels to the right pass the threshold and set the facing, which is what makes the
    // next CopyData and DrawPolygons produce the arrow.
    mControl->MouseMove(GE2DPoint(140, 100));
    mControl->CopyData();
    mControl->DrawPolygons();
    ASSERT_EQ(mRasterizer.mDraws.size(), 1u);
    const ArrowDraw& draw = mRasterizer.mDraws[0];
    // The frame's camera with its depth range collapsed to 0..0.
    EXPECT_EQ(draw.mFar, 77.0f);
    EXPECT_EQ(draw.mMinimumDepth, 0.0f);
    EXPECT_EQ(draw.mMaximumDepth, 0.0f);
    EXPECT_EQ(draw.mZBuffer, 2u);
    EXPECT_EQ(draw.mZCompare, 1u);
    EXPECT_EQ(draw.mLighting, 0u);
    EXPECT_EQ(draw.mAmbient.red, 1.0f);
    EXPECT_EQ(draw.mAmbient.green, 1.0f);
    EXPECT_EQ(draw.mAmbient.blue, 1.0f);
    EXPECT_EQ(draw.mScale, 2.0f);
    EXPECT_TRUE(draw.mOrthographic);
    // Every setting is back as it was.
    const GERScreenState& state = *mRasterizer.GetScreenState(0);
    EXPECT_EQ(state.mViewport.mFar, 33.0f);
    // The fixture never sets this value: 1 is the viewport's default maximum depth, and it must
    // return after the 0 used for the arrow.
    EXPECT_EQ(state.mViewport.mMaximumDepth, 1.0f);
    EXPECT_EQ(state.mZBuffer, 1u);
    EXPECT_EQ(state.mZCompare, 4u);
    EXPECT_EQ(state.mLighting, 1u);
    EXPECT_EQ(mRasterizer.mAmbientColor.green, 0.4f);
    EXPECT_EQ(mRasterizer.mAmbientIntensity, 0.5f);
}

} // namespace
