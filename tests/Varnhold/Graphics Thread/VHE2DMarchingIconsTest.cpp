// Marching icons: the circle's and the square's icon places, who sees the ring (the owner's
// complete building while units of its type are selected or a unit is being placed), one turn a
// second at any tick length, a ring of no icons living on, icons hidden where another area effect
// of the kind acts, the end with the unit, the queue pass and the draw that skips icons beyond
// the map, and the saved records with their type ids.
#include "VHE2DMarchingIcons.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "GEModel.h"
#include "GEModelManager.h"
#include "GERecordingRasterizer.h"
#include "VHAEManager.h"
#include "VHEffectBatches.h"
#include "VHModOverridables.h"
#include "VHParticleTestSupport.h"
#include "VHSelectedGroup.h"
#include "VHUnitEffectTestSupport.h"

namespace {

using VHDbDataRoot::kCircularMarchingIcons;
using VHDbDataRoot::kFilteredMarchingIcons;
using VHDbDataRoot::kFixtureHouse;
using VHDbDataRoot::kFixtureSwordsman;
using VHDbDataRoot::kSquareMarchingIcons;
using VHParticleTest::QueuedPass;

// The area effects the filter asks about: every point east of sFilterX is covered.
float sFilterX = 0.0f;
// The static list outlives a test, so a test that reads it has to empty it first. One entry is
// added per question, in the order asked.
std::vector<long> sAskedKinds;
VHUnitAreaEffectList* sExcluded = nullptr;
// Takes the place of VHAEManager::HasEffect in the filter test. It is installed through a cast
// that switches off type checking, so its parameters must keep matching the function it replaces.
// It says yes only for player 1 and only strictly beyond sFilterX; a point exactly on the line is
// not covered.
bool CoveredEast(VHAEManager*, long kind, float x, float, unsigned long player, bool,
                 VHUnitAreaEffectList* excluded)
{
    sAskedKinds.push_back(kind);
    // Overwritten by each call, so afterwards it holds what the last question excluded.
    sExcluded = excluded;
    return player == 1 && x > sFilterX;
}

// Gives each test a model manager, a scene, a house of player 1 and a selection of its own. The
// selection takes the place of the player's until the destructor puts the old one back, so a test
// decides alone what counts as selected.
class VHE2DMarchingIconsTest : public ::testing::Test
{
protected:
    // The global model manager is set before the plane models are made, and the destructor
    // releases those models before it clears the global. The player's own selection is kept in
    // mOwnSelection before the pointer is overwritten.
    VHE2DMarchingIconsTest()
    {
        gModelManager = &mModels;
        CreatePlaneModels();
        mSelection = new VHSelectedGroup(Local());
        mOwnSelection = Local()->mSyncedSelection;
        Local()->mSyncedSelection = mSelection;
        mHouse = mScene.mWorld.Make(kFixtureHouse, 1, 12.0f, 12.0f);
    }
    // Undoes the constructor in an order that leaves no dangling pointer: the effects go while the
    // models and the selection still exist, and the player gets the old selection back before the
    // test's group gives up its reference. Restoring the overridables keeps CoveredEast from
    // answering in later tests.
    ~VHE2DMarchingIconsTest() override
    {
        mScene.mManager->ClearEffects();
        Local()->mSyncedSelection = mOwnSelection;
        mSelection->Dereference();
        gWorld->mGhostUnits.clear();
        gVHModOverridables.RestoreDefaults();
        ReleasePlaneModels();
        gModelManager = nullptr;
    }

    VHPlayer* Local() { return mScene.mWorld.mWorld.mPlayers[1]; }
    // Makes a new effect at each call, on mHouse when no unit is given, so two calls with the same
    // row give two independent rings. The tests do not release them; ClearEffects in the
    // destructor does away with them.
    VHE2DMarchingIcons* Icons(long row, VHUnit* unit = nullptr)
    {
        return mScene.OnUnit<VHE2DMarchingIcons>(row, unit != nullptr ? unit : mHouse);
    }
    // Another house selected: the ring of every house shows.
    void SelectHouse()
    {
        // Selects a second house and not mHouse, so a ring on mHouse shows because of the type and
        // not because its own unit is selected.
        mSelection->AddUnit(mScene.mWorld.Make(kFixtureHouse, 1, 10.0f, 10.0f), false);
    }

    GEModelManager mModels;
    VHUnitEffectTest::UnitEffectScene mScene;
    VHSelectedGroup* mSelection = nullptr;
    VHSelectedGroup* mOwnSelection = nullptr;
    VHComplexUnit* mHouse = nullptr;
};

// Checks ComputeOffsets alone, without a Step: four icons a quarter turn apart, at an angle the
// test picks. On the square the angle tells how far along the outline an icon stands.
TEST_F(VHE2DMarchingIconsTest, IconsStandOnTheCircleOrTheSquare)
{
    struct Case
    {
        long row;
        float angle;
        std::vector<GE3DPoint> offsets;
    };
    // An eighth of a turn. On the circle of radius 2 it gives 2 x cos 45 degrees = 1.41421 for
    // both x and y; on the square it leads from the middle of the east side at (2, 0) to the
    // corner (2, 2).
    const float q = 3.1415927f * 0.25f;
    const Case cases[] = {
        {kCircularMarchingIcons, 0.0f, {{2, 0, 0}, {0, 2, 0}, {-2, 0, 0}, {0, -2, 0}}},
        {kCircularMarchingIcons,
         q,
         {{1.41421f, 1.41421f, 0},
          {-1.41421f, 1.41421f, 0},
          {-1.41421f, -1.41421f, 0},
          {1.41421f, -1.41421f, 0}}},
        {kSquareMarchingIcons, 0.0f, {{2, 0, 0}, {0, 2, 0}, {-2, 0, 0}, {0, -2, 0}}},
        // A quarter of an edge on, the first icon stands at the corner.
        {kSquareMarchingIcons, q, {{2, 2, 0}, {-2, 2, 0}, {-2, -2, 0}, {2, -2, 0}}},
        // Angles are placed by their size: -pi/4 and pi/4 share the corner.
        {kSquareMarchingIcons, -q, {{2, 2, 0}, {2, 2, 0}, {-2, 2, 0}, {-2, -2, 0}}},
    };
    for (const Case& c : cases) {
        VHE2DMarchingIcons* const icons = Icons(c.row);
        ASSERT_NE(icons, nullptr);
        std::vector<GE3DPoint> offsets;
        icons->ComputeOffsets(c.angle, offsets);
        ASSERT_EQ(offsets.size(), c.offsets.size()) << c.row << " " << c.angle;
        for (size_t i = 0; i < offsets.size(); ++i) {
            // Compared with a tolerance because the sine and cosine of a rounded pi do not come
            // out as exact zeros.
            EXPECT_NEAR(offsets[i].x, c.offsets[i].x, 2e-3f) << c.row << " " << c.angle << " " << i;
            EXPECT_NEAR(offsets[i].y, c.offsets[i].y, 2e-3f) << c.row << " " << c.angle << " " << i;
        }
    }
    EXPECT_FLOAT_EQ(Icons(kCircularMarchingIcons)->mRadius, 2.0f) << "the circle's radius";
    // The circle's radius is the distance of its icons, but a square's icons swing between 2 at
    // the middle of a side and 2.83 at a corner. The larger value is needed for the radius to
    // cover the ring at any angle.
    EXPECT_FLOAT_EQ(Icons(kSquareMarchingIcons)->mRadius, 2.0f * 1.4142135f) << "half diagonal";
}

// The ring needs a complete building of the right owner and, besides, either a selected unit of
// the same type or a unit being placed. The last two rows each break one of the first two
// conditions while a house is selected, and the soldier's row shows that just any selection is not
// enough.
TEST_F(VHE2DMarchingIconsTest, OnlyTheOwnersCompleteBuildingShowsWhileItsTypeIsSelectedOrPlaced)
{
    struct Case
    {
        const char* name;
        long owner;
        bool complete;
        bool selectHouse;
        bool selectOther;
        bool placing;
        bool shown;
    };
    const Case cases[] = {
        {"nothing selected", 1, true, false, false, false, false},
        {"a house selected", 1, true, true, false, false, true},
        {"a soldier selected", 1, true, false, true, false, false},
        {"a unit being placed", 1, true, false, false, true, true},
        {"unfinished", 1, false, true, false, false, false},
        {"another player's", 2, true, true, false, false, false},
    };
    for (const Case& c : cases) {
        // The selection and the ghost list carry over from row to row. Without this a house
        // selected in an earlier row would still make the ring show in the soldier's row.
        mSelection->Clear();
        gWorld->mGhostUnits.clear();
        VHComplexUnit* const house = mScene.mWorld.Make(kFixtureHouse, c.owner, 13.0f, 13.0f);
        house->mIsComplete = c.complete;
        if (c.selectHouse)
            SelectHouse();
        if (c.selectOther)
            mSelection->AddUnit(mScene.mWorld.Make(kFixtureSwordsman, 1, 10.0f, 10.0f), false);
        // A null entry is enough: what counts is that the list is not empty, not which unit stands
        // in it.
        if (c.placing)
            gWorld->mGhostUnits.push_back(nullptr);
        VHE2DMarchingIcons* const icons = Icons(kCircularMarchingIcons, house);
        ASSERT_NE(icons, nullptr) << c.name;
        // A hidden ring still steps with keseOK. It stays alive and can show later, when the
        // selection changes.
        EXPECT_EQ(icons->Step(), keseOK) << c.name;
        EXPECT_EQ(icons->mShown, c.shown ? 1 : 0) << c.name;
        EXPECT_EQ(icons->mIconOffsets.size(), c.shown ? 4u : 0u) << c.name;
        // Starts as keseOK, so the check for a hidden ring below passes only if QueuedPass really
        // writes the refusal here. The pass number is 6 for a queued effect and 0 for one that was
        // not queued.
        ESResult queued = keseOK;
        EXPECT_EQ(QueuedPass(*icons, &queued), c.shown ? 6u : 0u) << c.name;
        if (!c.shown) {
            EXPECT_EQ(queued, kVHEffectNotQueued) << c.name;
        }
        gWorld->mGhostUnits.clear();
    }
}

// A step lays the icons out at the present angle and then turns the angle on, so mIconOffsets is
// one step behind mAngle. The turn per step depends on the tick length: 10 steps of 100 ms, 4 of
// 250 ms and 25 of 40 ms each make one whole turn.
TEST_F(VHE2DMarchingIconsTest, TheRingTurnsOnceASecondAtAnyTickLengthAndDrawsTheAngleBeforeItsStep)
{
    SelectHouse();
    for (const long tick : {100L, 250L, 40L}) {
        mScene.mWorld.mSimulation.mTickLength = tick;
        VHE2DMarchingIcons* const icons = Icons(kCircularMarchingIcons);
        ASSERT_NE(icons, nullptr);
        EXPECT_EQ(icons->Step(), keseOK);
        EXPECT_NEAR(icons->mIconOffsets[0].x, 2.0f, 1e-3f) << "laid out at angle 0: " << tick;
        // Starts at one tick because the step above already counts. With 250 ms it runs for 250,
        // 500 and 750, which makes four steps together.
        for (long elapsed = tick; elapsed < 1000; elapsed += tick)
            EXPECT_EQ(icons->Step(), keseOK);
        // The size is checked because the ring may turn either way.
        EXPECT_LE(std::fabs(icons->mAngle), 6.2831855f) << "kept within two turns";
        // Laid out afresh from mAngle, since mIconOffsets still shows the angle before the last
        // step, three quarters of a turn with a tick of 250 ms. Following icon 0 matters too: four
        // icons as a set look the same after each quarter turn.
        std::vector<GE3DPoint> next;
        icons->ComputeOffsets(icons->mAngle, next);
        ASSERT_EQ(next.size(), 4u);
        EXPECT_NEAR(next[0].x, 2.0f, 1e-3f) << "one whole turn: " << tick;
        EXPECT_NEAR(next[0].y, 0.0f, 2e-3f) << "one whole turn: " << tick;
    }
}

TEST_F(VHE2DMarchingIconsTest, ARingOfNoIconsShowsNothingButLives)
{
    // With a house selected the ring is allowed to show, so the empty layout below comes from the
    // icon count and not from hiding.
    SelectHouse();
    VHE2DMarchingIcons* const icons = Icons(kCircularMarchingIcons);
    ASSERT_NE(icons, nullptr);
    icons->mIconCount = 0;
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(icons->Step(), keseOK);
    EXPECT_TRUE(icons->mIconOffsets.empty());
}

// Puts a known answer in place of the area effect query and compares a row that does not filter
// with one that does.
TEST_F(VHE2DMarchingIconsTest, IconsWhereAnotherAreaEffectOfTheKindActsAreHidden)
{
    SelectHouse();
    // The replacement is found by this name and stays in force until the destructor restores the
    // defaults.
    ASSERT_TRUE(gVHModOverridables.Replace("VHAEManager::HasEffect",
                                           reinterpret_cast<VHModFunction>(&CoveredEast)));
    GE3DPoint at;
    mHouse->GetPosition(at);
    // The house is a land building 2 tiles wide: the filter asks one tile on from its place.
    sFilterX = at.x + 1.0f + 0.5f;
    sAskedKinds.clear();
    VHE2DMarchingIcons* const plain = Icons(kCircularMarchingIcons);
    EXPECT_EQ(plain->Step(), keseOK);
    EXPECT_EQ(plain->mIconOffsets.size(), 4u) << "kind 0: every icon";
    // Kind 0 means no filter, and the query is not even made.
    EXPECT_TRUE(sAskedKinds.empty());
    VHE2DMarchingIcons* const filtered = Icons(kFilteredMarchingIcons);
    EXPECT_EQ(filtered->Step(), keseOK);
    // The icons stand 2, 0, -2 and 0 east of the centre. Moved on by one tile they are asked for
    // at at.x + 3, + 1, - 1 and + 1, and only the first lies beyond at.x + 1.5.
    ASSERT_EQ(filtered->mIconOffsets.size(), 3u) << "the eastern icon is covered";
    for (const GE3DPoint& offset : filtered->mIconOffsets)
        EXPECT_LT(offset.x, 1.0f);
    // Four entries of kind 2: one question per icon, the hidden one included.
    EXPECT_EQ(sAskedKinds, std::vector<long>(4, 2));
    EXPECT_EQ(sExcluded, &mHouse->mAreaEffectsGenerated) << "its own area effects do not count";
}

// A dead unit ends the ring even though a house is still selected. The step before the death shows
// the ring, so the 0 in mShown afterwards is the ending's own work.
TEST_F(VHE2DMarchingIconsTest, TheIconsEndWithTheirUnit)
{
    SelectHouse();
    VHE2DMarchingIcons* const icons = Icons(kCircularMarchingIcons);
    ASSERT_NE(icons, nullptr);
    EXPECT_EQ(icons->Step(), keseOK);
    mHouse->mHitPoints = 0;
    EXPECT_EQ(icons->Step(), kVHEffectFinished);
    EXPECT_EQ(icons->mShown, 0);
    // A tree is a simple unit. Creation refuses it outright, so no effect has to cope later with a
    // unit lacking what the ring reads.
    VHUnit* const tree = mScene.mWorld.MakeSimple(VHDbDataRoot::kFixtureTree, 0, 3, 3);
    EXPECT_EQ(
        mScene.mManager->CreateUnitEffect(
            tree, VHGraphicEffect::Get(static_cast<unsigned long>(kSquareMarchingIcons)), nullptr),
        kVHEffectNotQueued)
        << "a unit without a complex part is refused";
}

// Counts the models drawn for a ring that hangs over the edge of the map and compares them with
// the places that have a tile.
TEST_F(VHE2DMarchingIconsTest, TheDrawLeavesOutIconsBeyondTheMap)
{
    GERecordingRasterizer rasterizer;
    rasterizer.Activate();
    rasterizer.ActivateRenderingSurface(0, nullptr, nullptr, 64, 48);
    gRasterizer = &rasterizer;
    SelectHouse();
    // A house one tile inside the first tile of the middle row: its western icon lies where the
    // map has no tile.
    const VHMap& map = *gWorld->GetMap();
    // Rows begin at different columns, so the edge is taken from the row itself. The house stands
    // one tile in from the row's first, and x - 2 is then one column before it.
    const long row = static_cast<long>(map.mGridSize / 2);
    const float x = static_cast<float>(map.GetRowFirst(row)) + 1.0f;
    const float y = static_cast<float>(row);
    VHComplexUnit* const corner = mScene.mWorld.Make(kFixtureHouse, 1, x, y);
    const GE3DPoint places[] = {{x + 2, y, 0}, {x, y + 2, 0}, {x - 2, y, 0}, {x, y - 2, 0}};
    // Counted from the map, so the expected number holds whatever the fixture's size. The floor is
    // needed for places below zero: -0.5 belongs to tile -1, while a plain cast would give 0.
    unsigned long onMap = 0;
    for (const GE3DPoint& p : places)
        onMap += map.GetTileAtLocation(static_cast<long>(std::floor(p.x)),
                                       static_cast<long>(std::floor(p.y))) != nullptr
                     ? 1
                     : 0;
    // Both checks guard the setup: without a place off the map nothing would be left out, and
    // without one on the map a draw that does nothing would pass.
    ASSERT_EQ(map.GetTileAtLocation(static_cast<long>(x) - 2, row), nullptr);
    ASSERT_GE(onMap, 1u);
    VHE2DMarchingIcons* const icons = Icons(kSquareMarchingIcons, corner);
    ASSERT_NE(icons, nullptr);
    EXPECT_EQ(icons->Step(), keseOK);
    // What the queue pass copies (the house lies outside the fixture's view).
    corner->GetPosition(icons->mDrawnCenter);
    // The draw reads the drawn copies and not the values the step works on, so both have to be
    // filled before DrawPass6.
    icons->mDrawnIconOffsets = icons->mIconOffsets;
    rasterizer.ClearCalls();
    EXPECT_EQ(icons->DrawPass6(), keseOK);
    EXPECT_EQ(rasterizer.Count("Draw(GEModel)"), onMap) << "icons off the map are left out";
    EXPECT_EQ(rasterizer.Last("SetBlending").mValues[0], 1.0);
    EXPECT_EQ(rasterizer.Last("SetBlending").mValues[1], 0.0) << "opaque";
    // The icons share one model, so scale and placement are read as the last drawn icon left them.
    EXPECT_FLOAT_EQ(gEffect2DModel->mScale, 0.5f);
    EXPECT_NEAR(gEffect2DModel->mPlacementTransformation.GetPosition().z, 0.05f, 1e-4f)
        << "floating above the ground";
    // The rasterizer is a local object; the global must let go of it before it is destroyed.
    gRasterizer = nullptr;
}

// Uses the filtered row for the circle because its area effect kind is 2. With kind 0 a loader
// that skipped the field could pass unnoticed.
TEST_F(VHE2DMarchingIconsTest, SavedRecordsRoundTripWithTheirTypes)
{
    SelectHouse();
    struct Case
    {
        long row;
        long type;
        // Makes an empty effect of the right class to load into. The lambdas capture nothing,
        // which lets them convert to a plain function pointer, and the casts give them the same
        // return type.
        VHEffect* (*bare)();
    };
    const Case cases[] = {
        {kFilteredMarchingIcons, VHE2DCircularMarchingIcons::kEffectType,
         [] { return static_cast<VHEffect*>(new VHE2DCircularMarchingIcons()); }},
        {kSquareMarchingIcons, VHE2DSquareMarchingIcons::kEffectType,
         [] { return static_cast<VHEffect*>(new VHE2DSquareMarchingIcons()); }},
    };
    for (const Case& c : cases) {
        VHE2DMarchingIcons* const icons = Icons(c.row);
        ASSERT_NE(icons, nullptr);
        EXPECT_EQ(icons->mEffectType, c.type);
        // Turns the ring on by one tick, so the saved angle differs from the starting 0.
        EXPECT_EQ(icons->Step(), keseOK);
        VHUnitEffectTest::ExpectRoundTrip(*icons, c.bare);
        VHEffect* const loaded = c.bare();
        ASSERT_EQ(VHParticleTest::LoadInto(*loaded, VHParticleTest::Saved(*icons)), keseOK);
        EXPECT_EQ(loaded->mEffectType, c.type) << "saved again under its own type";
        auto* const read = dynamic_cast<VHE2DMarchingIcons*>(loaded);
        EXPECT_EQ(read->mAngle, icons->mAngle);
        EXPECT_EQ(read->mAreaEffectType, icons->mAreaEffectType);
        EXPECT_EQ(read->mIconCount, 4);
        // Made by hand and not through the manager, so ClearEffects would not free it.
        loaded->Release();
    }
}

} // namespace
