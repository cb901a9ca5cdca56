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
#include "VHAMouseClick.h"
#include "VHMapViewTestSupport.h"
#include "VHModOverridables.h"
#include "VHOrderTestSupport.h"
#include "VHUICCommandUnits.h"

namespace {

using VHDbDataRoot::kFixtureAirplane;
using VHDbDataRoot::kFixtureSoldier;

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

std::vector<ExecuteCall> gCalls;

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
        EXPECT_TRUE(gVHModOverridables.Replace("VHAMouseClick::Execute",
                                               reinterpret_cast<VHModFunction>(&RecordExecute)));
        mControl = std::make_unique<VHUICCommandUnits>(8, 4, nullptr, mClick);
        mView.mGround = GE3DPoint(30.5f, 30.5f, 0.0f);
    }
    ~VHUICCommandUnitsTest() override
    {
        gVHModOverridables.RestoreDefaults();
        mControl.reset();
        mClick->Dereference();
        mWorld.Player(1)->mSyncedSelection->Clear();
    }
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
    VHAMouseClick* mClick = new VHAMouseClick();
    std::unique_ptr<VHUICCommandUnits> mControl;
};

TEST_F(VHUICCommandUnitsTest, APressOffTheTerrainExecutesAtOnceWithNothing)
{
    SelectUnits(kFixtureSoldier);
    mView.mGroundHit = false;
    mView.mModifiers = 2;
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
    Command({});
    ASSERT_EQ(gCalls.size(), 1u);
    EXPECT_TRUE(gCalls[0].mValid);
    EXPECT_TRUE(gCalls[0].mUseFacing);
    EXPECT_FALSE(gCalls[0].mDragged);
    EXPECT_EQ(gCalls[0].mModifiers, 1u);
    EXPECT_EQ(gCalls[0].mX, 30.5f);
    // The soldiers stand at (20.5, 20.5) and (22.5, 20.5): centre (21.5, 20.5).
    const float expected = static_cast<float>(std::atan2(-(30.5 - 21.5), 30.5 - 20.5));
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
        mWorld.Player(1)->mSyncedSelection->Clear();
        SelectUnits(row.mType);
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
    EXPECT_TRUE(mControl->IsFacingSet());
    EXPECT_NEAR(mControl->GetFacingAngle(), 0.0f, 1.0e-4f);
    mControl->MouseMove(GE2DPoint(140, 100));
    EXPECT_NEAR(mControl->GetFacingAngle(), -1.5707964f, 1.0e-3f);
    mControl->MouseRButtonUp();
    ASSERT_EQ(gCalls.size(), 1u);
    EXPECT_TRUE(gCalls[0].mDragged);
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
    EXPECT_EQ((std::vector<int>{first[0], first[1], first[2]}), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ((std::vector<int>{second[0], second[1], second[2]}), (std::vector<int>{0, 2, 3}));
    model->Dereference();
    delete gModelManager;
    gModelManager = nullptr;
    path->Dereference();
}

} // namespace
