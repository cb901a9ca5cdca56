// The farm field: made only on complex units, its ground and crop grids for farms of 1 and 3
// tiles laid on the terrain, the crops built once the farm is, the sway by the driven clock, the
// ground handed to the farm as its shape, its end with the farm, the pass-2 queue and draw on the
// recording rasterizer, the rebuild after a move under the free camera or a change of the
// terrain, and its saved record with cut and damaged records refused.
#include "VHE3DFarm.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "GEModel.h"
#include "GEModelArrays.h"
#include "GEModelManager.h"
#include "GERecordingRasterizer.h"
#include "VHDoppelgangerManager.h"
#include "VHTile.h"
#include "VHUnitEffectTestSupport.h"

namespace {

using VHDbDataRoot::kBareFarmField;
using VHDbDataRoot::kFarmField;
using VHDbDataRoot::kFixtureFarm;
using VHParticleTest::LoadInto;
using VHParticleTest::QueuedPass;
using VHParticleTest::Saved;

class VHE3DFarmTest : public ::testing::Test
{
protected:
    VHE3DFarmTest()
    {
        gModelManager = &mModels;
        mRasterizer.Activate();
        mRasterizer.ActivateRenderingSurface(0, nullptr, nullptr, 64, 48);
        gRasterizer = &mRasterizer;
        VHE3DFarm::sCircleBuilt = false;
        mFarmClass = VHUnitTest::FixtureClasses::Get(kFixtureFarm);
        mTileSize = mFarmClass->mTileSize;
        mScale = mFarmClass->mScale;
        // Fog memories are kept of drawn classes only.
        mFarmClass->mScale = 1.0f;
    }
    ~VHE3DFarmTest() override
    {
        mScene.mManager->ClearEffects();
        mFarmClass->mTileSize = mTileSize;
        mFarmClass->mScale = mScale;
        VHE3DFarm::sCircleBuilt = false;
        gFreeCamera = false;
        gRasterizer = nullptr;
        gModelManager = nullptr;
    }

    // A farm unit of the footprint at tile (x, y), built or not, with its field of a row.
    VHE3DFarm* Farm(long size, long row, bool built = true, long x = 8, long y = 8, long player = 1)
    {
        mFarmClass->mTileSize = size;
        mFarm = mScene.mWorld.Make(kFixtureFarm, player, static_cast<float>(x) + 0.5f,
                                   static_cast<float>(y) + 0.5f);
        mFarm->mTileX = x;
        mFarm->mTileY = y;
        mFarm->mIsComplete = built;
        return mScene.OnUnit<VHE3DFarm>(row, mFarm);
    }
    void SetHeight(long x, long y, float height)
    {
        float* const stored = mScene.mWorld.mWorld.mWorld.GetMap()->GetVertexHeight(x, y);
        ASSERT_NE(stored, nullptr) << x << ", " << y;
        *stored = height;
    }
    static GEModel* Crops(const VHE3DFarm& farm)
    {
        return farm.mGroundModel->GetSubModelCount() > 0 ? farm.mGroundModel->GetSubModel(0)
                                                         : nullptr;
    }
    static GE3DPoint Point(const GEModel* model, unsigned long v)
    {
        GE3DPoint point;
        model->GetVertexList(0)->GetPoint(point, v);
        return point;
    }
    static unsigned long Polygons(const GEModel* model)
    {
        return model->GetPolygonList(0) != nullptr ? model->GetPolygonList(0)->GetSize() : 0;
    }
    static unsigned long Vertices(const GEModel* model)
    {
        return model->GetVertexList(0) != nullptr ? model->GetVertexList(0)->GetSize() : 0;
    }

    GEModelManager mModels;
    GERecordingRasterizer mRasterizer;
    VHUnitEffectTest::UnitEffectScene mScene;
    VHUnitClass* mFarmClass = nullptr;
    int64_t mTileSize = 0;
    float mScale = 0.0f;
    VHComplexUnit* mFarm = nullptr;
};

// A field that a draw queue still holds when the world clears its effects lets go of its farm at
// once (on the clearing thread), and is then destroyed without touching the farm.
TEST_F(VHE3DFarmTest, ClearedFieldsLetGoOfTheirFarmsEvenWhileADrawQueueHoldsThem)
{
    VHE3DFarm* const farm = Farm(3, kFarmField);
    ASSERT_NE(farm, nullptr);
    farm->Reference(); // the draw queue's reference
    const int64_t held = mFarm->GetReferenceCount();
    mScene.mManager->ClearEffects();
    EXPECT_EQ(mFarm->GetReferenceCount(), held - 1);
    EXPECT_EQ(farm->mUnit, nullptr);
    EXPECT_EQ(farm->DrawPass2(), keseOK); // a frame that still draws it draws nothing
    farm->Release();
    EXPECT_EQ(mFarm->GetReferenceCount(), held - 1);
}

TEST_F(VHE3DFarmTest, StandsOnlyOnComplexUnits)
{
    VHUnit* const tree = mScene.mWorld.MakeSimple(VHDbDataRoot::kFixtureTree, 0, 3, 3);
    EXPECT_EQ(mScene.OnUnit<VHE3DFarm>(kFarmField, tree, nullptr, kVHEffectNotQueued), nullptr);
    EXPECT_NE(Farm(3, kFarmField), nullptr);
}

TEST_F(VHE3DFarmTest, LaysItsGroundAndCropGridsOverTheFootprint)
{
    // Ground: 2 polygons a tile over (size + 1)^2 points; crops: n lines a tile row, 2 polygons
    // a tile and line, each line the tops and the feet of its size + 1 points.
    struct Case
    {
        long size;
        long row;
        unsigned long groundPolygons, groundVertices, cropPolygons, cropVertices;
    };
    const Case cases[] = {
        {1, kFarmField, 2, 4, 4, 8},
        {3, kFarmField, 18, 16, 36, 48},
        {3, kBareFarmField, 18, 16, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "size " << c.size << " row " << c.row);
        // The base height is the one at (column, row + size - 1); the corner (column + size,
        // row) is 0.3 above it.
        SetHeight(8, 8 + c.size - 1, 1.0f);
        SetHeight(8 + c.size, 8, 1.3f);
        VHE3DFarm* const farm = Farm(c.size, c.row);
        ASSERT_NE(farm, nullptr);
        EXPECT_EQ(farm->mGridSize, c.size + 1);
        EXPECT_EQ(farm->mFarmRectangle.left, 8.0f);
        EXPECT_EQ(farm->mFarmRectangle.right, static_cast<float>(8 + c.size - 1));
        EXPECT_EQ(farm->mFarmRectangle.bottom, 8.0f);
        EXPECT_EQ(farm->mFarmRectangle.top, static_cast<float>(8 + c.size - 1));
        ASSERT_NE(farm->mGroundModel, nullptr);
        EXPECT_EQ(Polygons(farm->mGroundModel), c.groundPolygons);
        EXPECT_EQ(Vertices(farm->mGroundModel), c.groundVertices);
        EXPECT_EQ(Polygons(farm->mDisplayGroundModel), c.groundPolygons);
        EXPECT_EQ(Polygons(farm->mDisplayCropModel), c.cropPolygons);
        EXPECT_EQ(Vertices(farm->mDisplayCropModel), c.cropVertices);
        const float s = static_cast<float>(c.size);
        EXPECT_EQ(farm->mTransformation.GetPosition(),
                  GE3DPoint(8.0f + s / 2.0f, 8.0f + s / 2.0f, 1.0f));
        EXPECT_EQ(farm->mDisplayGroundModel->mScale, s);
        // The corner (column + size, row) is grid point size x (size + 1) + size, at the
        // model's (0.5, -0.5).
        const unsigned long corner = static_cast<unsigned long>(c.size * (c.size + 2));
        const GE3DPoint at = Point(farm->mGroundModel, corner);
        EXPECT_FLOAT_EQ(at.x, 0.5f);
        EXPECT_FLOAT_EQ(at.y, -0.5f);
        EXPECT_NEAR(at.z, (0.3f + 0.001f) / s, 1e-6f);
        EXPECT_EQ(Point(farm->mDisplayGroundModel, corner), at);
        // Built: the first step writes the crops into the source child.
        ASSERT_EQ(farm->Step(), keseOK);
        EXPECT_FALSE(farm->mCropsPending);
        ASSERT_NE(Crops(*farm), nullptr);
        EXPECT_EQ(Polygons(Crops(*farm)), c.cropPolygons);
        EXPECT_EQ(Vertices(Crops(*farm)), c.cropVertices);
        if (c.cropVertices > 0) {
            // Line 0 stands at y = row + size - 1/n, its top 0.5 over its foot.
            const GE3DPoint foot = Point(Crops(*farm), static_cast<unsigned long>(c.size + 1));
            const GE3DPoint top = Point(Crops(*farm), 0);
            EXPECT_FLOAT_EQ(foot.y, (s - 0.5f) / s - 0.5f);
            EXPECT_NEAR(top.z - foot.z, 0.5f / s, 1e-6f);
        }
        // The farm's shape is the source ground at its tile size.
        EXPECT_EQ(mFarm->mPhysicalModel.mModel, farm->mGroundModel);
        EXPECT_EQ(mFarm->mPhysicalModel.mScale, s);
        mScene.mManager->ClearEffects();
    }
}

TEST_F(VHE3DFarmTest, BuildsItsCropsOnceTheFarmIsBuilt)
{
    VHE3DFarm* const farm = Farm(3, kFarmField, false);
    ASSERT_NE(farm, nullptr);
    ASSERT_EQ(farm->Step(), keseOK);
    EXPECT_TRUE(farm->mCropsPending);
    EXPECT_EQ(Vertices(Crops(*farm)), 3u) << "the stand-in";
    mFarm->mIsComplete = true;
    ASSERT_EQ(farm->Step(), keseOK);
    EXPECT_FALSE(farm->mCropsPending);
    EXPECT_TRUE(farm->mIsBuilt);
    EXPECT_EQ(Vertices(Crops(*farm)), 48u);
}

TEST_F(VHE3DFarmTest, SwaysItsCropTopsAtMostOnePlaceATick)
{
    // Ticks of 250 ms over 100 ms a place: the phases move one place a tick while the sway time
    // keeps growing by 1.5.
    mScene.mWorld.mSimulation.mTickLength = 250;
    VHE3DFarm* const farm = Farm(1, kFarmField);
    ASSERT_NE(farm, nullptr);
    struct Case
    {
        float swayTime;
        int64_t down, up;
    };
    const Case cases[] = {{1.5f, 63, 1}, {3.0f, 62, 2}, {4.5f, 61, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.swayTime);
        ASSERT_EQ(farm->Step(), keseOK);
        EXPECT_FLOAT_EQ(farm->mSwayTime, c.swayTime);
        EXPECT_EQ(farm->mSwayPhaseDown, c.down);
        EXPECT_EQ(farm->mSwayPhaseUp, c.up);
        // Tops 0 (even) and 1 (odd) of line 0 stand over their feet (slots 2 and 3) by the
        // table's points, the radius 0.3 over the tile size 1.
        ASSERT_EQ(VHE3DFarm::sCircle.size(), 65u);
        for (const unsigned long top : {0ul, 1ul}) {
            const VHE3DFarm::SwayOffset& offset =
                VHE3DFarm::sCircle[static_cast<size_t>(top == 1 ? c.down : c.up)];
            const GE3DPoint foot = Point(Crops(*farm), top + 2);
            const GE3DPoint at = Point(Crops(*farm), top);
            EXPECT_FLOAT_EQ(at.x, foot.x + offset.x) << top;
            EXPECT_FLOAT_EQ(at.y, foot.y + offset.y) << top;
            EXPECT_NEAR(std::hypot(offset.x, offset.y), 0.3f, 1e-3f);
        }
    }
    // A farm of another size sways with the table of the first.
    const VHE3DFarm::SwayOffset first = VHE3DFarm::sCircle[1];
    VHE3DFarm* const large = Farm(3, kFarmField, true, 10, 10);
    ASSERT_NE(large, nullptr);
    ASSERT_EQ(large->Step(), keseOK);
    EXPECT_EQ(VHE3DFarm::sCircle[1].x, first.x);
}

TEST_F(VHE3DFarmTest, EndsWithItsFarm)
{
    VHE3DFarm* const farm = Farm(3, kFarmField);
    ASSERT_NE(farm, nullptr);
    ASSERT_EQ(farm->Step(), keseOK);
    mFarm->mHitPoints = 0;
    EXPECT_EQ(farm->Step(), kVHEffectFinished);
}

TEST_F(VHE3DFarmTest, QueuesInPassTwoAndDrawsTheCropsOnlyWhenBuilt)
{
    struct Case
    {
        bool built;
        size_t draws;
    };
    for (const Case c : {Case{false, 1}, Case{true, 2}}) {
        SCOPED_TRACE(c.built);
        VHE3DFarm* const farm = Farm(3, kFarmField, c.built, 16, 16);
        ASSERT_NE(farm, nullptr);
        ASSERT_EQ(farm->Step(), keseOK);
        ASSERT_EQ(QueuedPass(*farm), 2u);
        EXPECT_EQ(farm->mShowCrops, c.built);
        EXPECT_FALSE(farm->mShowFogMemory);
        if (c.built) {
            EXPECT_EQ(Point(farm->mDisplayCropModel, 0), Point(Crops(*farm), 0));
        }
        mRasterizer.ClearCalls();
        ASSERT_EQ(farm->DrawPass2(), keseOK);
        EXPECT_EQ(mRasterizer.Count("Draw(GEModel)"), c.draws);
        // Alpha blending with depth test and writes and the material's colour while drawing; the
        // screen's blending before and the vertex colour afterwards.
        const std::vector<const GERecordedCall*> blending = mRasterizer.Calls("SetBlending");
        ASSERT_EQ(blending.size(), 2u);
        EXPECT_EQ(blending.front()->mValues, (std::vector<double>{4.0, 5.0}));
        EXPECT_EQ(blending.back()->mValues, (std::vector<double>{0.0, 0.0}));
        EXPECT_EQ(mRasterizer.Calls("SetZBuffer").front()->mValues.front(), 3.0);
        EXPECT_EQ(mRasterizer.Calls("SetShadingColorSource").front()->mValues.front(), 0.0);
        EXPECT_EQ(mRasterizer.Last("SetShadingColorSource").mValues.front(), 1.0);
        mScene.mManager->ClearEffects();
    }
}

TEST_F(VHE3DFarmTest, ShowsTheFogMemoryOfTheFarmAndLastsWhileOneIsLeft)
{
    VHDoppelgangerManager manager;
    VHDoppelgangerManager* const saved = gDoppelgangerManager;
    gDoppelgangerManager = &manager;
    // An enemy farm, built when the local player last saw its tiles.
    VHE3DFarm* const farm = Farm(3, kFarmField, true, 8, 8, 2);
    ASSERT_NE(farm, nullptr);
    ASSERT_EQ(farm->Step(), keseOK);
    VHPlayer* const local = mScene.mWorld.mWorld.mPlayers[1];
    local->mWorldVisible = false;
    VHMap* const map = mScene.mWorld.mWorld.mWorld.GetMap();
    for (long dy = 0; dy < 3; ++dy)
        for (long dx = 0; dx < 3; ++dx) {
            VHTile* const tile = map->GetTileAtLocation(8 + dx, 8 + dy);
            ASSERT_NE(tile, nullptr);
            tile->SetSightCount(static_cast<unsigned long>(local->mPlayerNumber),
                                kRTSSightExplored);
        }
    VHTile* const home = map->GetTileAtLocation(8, 8);
    manager.TileHidden(home, 8, 8, local);
    ASSERT_FALSE(home->mDoppelgangers.empty());
    // Since then the farm is no longer built, and one corner of it is in sight again: the memory
    // on its home tile shows it with its crops, dimmed.
    map->GetTileAtLocation(10, 10)->SetSightCount(static_cast<unsigned long>(local->mPlayerNumber),
                                                  kRTSSightSeen);
    mFarm->mIsComplete = false;
    ASSERT_EQ(farm->Step(), keseOK);
    ASSERT_EQ(QueuedPass(*farm), 2u);
    EXPECT_TRUE(farm->mShowFogMemory);
    EXPECT_TRUE(farm->mShowCrops);
    // The player who sees everything, and the free camera, see the farm as it is.
    for (bool* const flag : {&local->mWorldVisible, &gFreeCamera}) {
        *flag = true;
        ASSERT_EQ(QueuedPass(*farm), 2u);
        EXPECT_FALSE(farm->mShowFogMemory);
        EXPECT_FALSE(farm->mShowCrops);
        *flag = false;
    }
    // Destroyed, the field lasts while the memory does and shows on its tile only.
    mFarm->mHitPoints = 0;
    EXPECT_EQ(farm->Step(), keseOK);
    EXPECT_TRUE(farm->IsTileVisible(home));
    EXPECT_FALSE(farm->IsTileVisible(map->GetTileAtLocation(2, 2)));
    manager.TileShown(home, 8, 8, local);
    EXPECT_FALSE(farm->IsTileVisible(home));
    EXPECT_EQ(farm->Step(), kVHEffectFinished);
    local->mWorldVisible = true;
    mScene.mManager->ClearEffects();
    gDoppelgangerManager = saved;
}

TEST_F(VHE3DFarmTest, RebuildsAtTheNewPlaceOnTheStepAfterAMoveOrATerrainChange)
{
    VHE3DFarm* const farm = Farm(3, kFarmField);
    ASSERT_NE(farm, nullptr);
    ASSERT_EQ(farm->Step(), keseOK);
    // Under the free camera the draw notes the move; the step rebuilds on its own thread.
    gFreeCamera = true;
    mFarm->mTileX = 9;
    mFarm->mTileY = 8;
    ASSERT_TRUE(farm->HasMoved());
    ASSERT_EQ(farm->DrawPass2(), keseOK);
    EXPECT_TRUE(farm->mMovePending);
    EXPECT_EQ(farm->mFarmRectangle.left, 8.0f) << "the draw leaves the models alone";
    ASSERT_EQ(farm->Step(), keseOK);
    EXPECT_FALSE(farm->mMovePending);
    EXPECT_FALSE(farm->HasMoved());
    EXPECT_EQ(farm->mFarmRectangle.left, 9.0f);
    EXPECT_EQ(farm->mFarmRectangle.bottom, 8.0f);
    EXPECT_EQ(farm->mTransformation.GetPosition().x, 10.5f);
    EXPECT_EQ(Vertices(Crops(*farm)), 48u);
    gFreeCamera = false;
    // A change of the terrain under the field lays it again; one beside it does not.
    SetHeight(9, 10, 2.0f);
    ASSERT_EQ(farm->ElevationChanged(0, 2, 2, 0), keseOK);
    EXPECT_EQ(farm->mTransformation.GetPosition().z, 0.0f);
    ASSERT_EQ(farm->ElevationChanged(9, 10, 9, 10), keseOK);
    EXPECT_EQ(farm->mTransformation.GetPosition().z, 2.0f);
}

// A player's farm is made off the map and set down later: its field stays put while the farm is
// off the map and is laid at the farm's tile on the first step after it was placed, the crops
// once the farm is built.
TEST_F(VHE3DFarmTest, AFarmMadeOffTheMapGetsItsFieldAtItsTileOnceItIsPlaced)
{
    SetHeight(8, 10, 1.0f);
    SetHeight(11, 8, 1.3f);
    VHE3DFarm* const farm = Farm(3, kFarmField, false, kRTSOffMap, kRTSOffMap);
    ASSERT_NE(farm, nullptr);
    ASSERT_EQ(farm->Step(), keseOK);
    EXPECT_EQ(farm->mFarmRectangle.left, static_cast<float>(kRTSOffMap));
    mRasterizer.ClearCalls();
    EXPECT_EQ(farm->DrawPass2(), keseOK);
    EXPECT_EQ(mRasterizer.Count("Draw(GEModel)"), 0u) << "nothing is drawn off the map";
    mFarm->mTileX = 8;
    mFarm->mTileY = 8;
    ASSERT_TRUE(farm->HasMoved());
    ASSERT_EQ(farm->Step(), keseOK);
    EXPECT_FALSE(farm->HasMoved());
    EXPECT_EQ(farm->mFarmRectangle.left, 8.0f);
    EXPECT_EQ(farm->mFarmRectangle.bottom, 8.0f);
    EXPECT_EQ(farm->mTransformation.GetPosition(), GE3DPoint(9.5f, 9.5f, 1.0f));
    const GE3DPoint corner = Point(farm->mGroundModel, 15);
    EXPECT_NEAR(corner.z, (0.3f + 0.001f) / 3.0f, 1e-6f);
    EXPECT_EQ(Point(farm->mDisplayGroundModel, 15), corner);
    EXPECT_EQ(mFarm->mPhysicalModel.mModel, farm->mGroundModel);
    EXPECT_TRUE(farm->mCropsPending);
    const GEModel* const laid = farm->mGroundModel;
    mFarm->mIsComplete = true;
    ASSERT_EQ(farm->Step(), keseOK);
    EXPECT_EQ(Vertices(Crops(*farm)), 48u);
    EXPECT_EQ(farm->mGroundModel, laid) << "a farm that stays is not laid again";
}

TEST_F(VHE3DFarmTest, SavedRecordRoundTripsAndALargerRectangleIsCutToTheClass)
{
    VHE3DFarm* const farm = Farm(3, kFarmField);
    ASSERT_NE(farm, nullptr);
    ASSERT_EQ(farm->Step(), keseOK);
    VHUnitEffectTest::ExpectRoundTrip(*farm,
                                      [] { return static_cast<VHEffect*>(new VHE3DFarm()); });
    // A rectangle larger than the class in both directions is cut down when pointers are
    // repaired; the spare flag reads back clear.
    farm->mFarmRectangle = GERectangle::FromEdges(8.0f, 14.0f, 14.0f, 7.0f);
    std::vector<uint8_t> bytes = Saved(*farm);
    bytes.back() = 1;
    VHE3DFarm* const loaded = new VHE3DFarm();
    ASSERT_EQ(LoadInto(*loaded, bytes), keseOK);
    EXPECT_FALSE(loaded->mSpareFlag);
    EXPECT_EQ(loaded->mFarmRectangle.right, 14.0f);
    ASSERT_EQ(loaded->RepairPointers(), keseOK);
    EXPECT_EQ(loaded->mFarmRectangle.left, 8.0f);
    EXPECT_EQ(loaded->mFarmRectangle.right, 10.0f);
    EXPECT_EQ(loaded->mFarmRectangle.top, 14.0f);
    EXPECT_EQ(loaded->mFarmRectangle.bottom, 12.0f);
    EXPECT_FALSE(loaded->mCropsPending);
    EXPECT_EQ(Vertices(Crops(*loaded)), 48u);
    loaded->Release();
    // Values that are no finite number or beyond any map are damaged data.
    for (const float bad : {std::numeric_limits<float>::quiet_NaN(), 1.0e6f}) {
        SCOPED_TRACE(bad);
        farm->mFarmCenter.x = bad;
        VHE3DFarm damaged;
        EXPECT_EQ(LoadInto(damaged, Saved(*farm)), keseBadData);
    }
}

} // namespace
