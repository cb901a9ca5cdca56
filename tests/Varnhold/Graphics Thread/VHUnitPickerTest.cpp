// The unit picker's choice among the candidates of a pick (priorities, the depth tolerance, the
// hidden-units setting, exact and coarse hits with and without a selection) and the fog factor
// effects fade themselves by; then picks over what the render-list fill drew on the fixture
// world: the ray through the middle of the view, drag rectangles, the editor's rectangle, the
// opacity floor, carriers, and the map point under the pointer.
#include <gtest/gtest.h>

#include <algorithm>

#include "GERecordingRasterizer.h"
#include "VHEffectPresentation.h"
#include "VHRenderObject.h"
#include "VHRenderTestWorld.h"
#include "VHUnitPicker.h"

namespace {

// Priorities of the rule: a building 1, a soldier of the local player 4, an enemy soldier 6.
constexpr int64_t kHouse = 1;
constexpr int64_t kOwnSoldier = 4;
constexpr int64_t kEnemySoldier = 6;

// Builds one candidate for VHChoosePickedHit. The defaults describe a plain exact hit, neither
// dropped nor hidden, so a case spells out just the flags it is about. The base priority is set
// equal to the priority, so no case here covers the two differing.
VHUnitPickerHit Hit(float distance, int64_t priority, bool exact = true, bool dropped = false,
                    bool hidden = false)
{
    VHUnitPickerHit hit;
    hit.mHidden = hidden;
    hit.mDistance = distance;
    hit.mPriority = priority;
    hit.mBasePriority = priority;
    hit.mExact = exact;
    hit.mDropped = dropped;
    return hit;
}

// Calls VHChoosePickedHit directly on hand-made candidate lists, with no world and no picker, so a
// failure here points at the choice rule and not at how candidates are gathered.
TEST(VHUnitPickerTest, PicksFollowThePriorityWithinTheDepthToleranceAndTheNearerOtherwise)
{
    // Two hits count as equally deep when their distances differ by less than this. 0.50 and 0.52
    // are 0.02 apart, so priority decides; 0.50 and 0.60 are 0.10 apart, so the nearer one wins.
    const float tolerance = 0.03f;
    struct Case
    {
        const char* name;
        std::vector<VHUnitPickerHit> hits;
        // Passed on as the hidden-units setting. It changes the result only together with a hit's
        // own mHidden flag: a far soldier of higher priority wins when both are set and loses when
        // just this one is.
        bool hiddenShown;
        // Whether something is selected already. At equal distance an exact house beats a coarse
        // enemy soldier without a selection, while with one the coarse soldier's higher priority
        // wins.
        bool selection;
        // Index into hits of the expected winner, or -1 when no candidate may win. It is a
        // position in the list, so swapping two hits in a case changes the expected number as
        // well.
        long chosen;
    };
    const Case cases[] = {
        {"an enemy soldier just behind a house wins",
         {Hit(0.50f, kHouse), Hit(0.52f, kEnemySoldier)},
         false,
         false,
         1},
        {"far behind the house it does not",
         {Hit(0.50f, kHouse), Hit(0.60f, kEnemySoldier)},
         false,
         false,
         0},
        {"unless the hidden units are shown and the house hides it",
         {Hit(0.50f, kHouse), Hit(0.60f, kEnemySoldier, true, false, true)},
         true,
         false,
         1},
        // The own town centre clicked with the other side's units far behind it along the ray:
        // with the hidden units shown (the game's setting) the town centre stays the pick.
        {"with the hidden units shown a unit far behind that nothing hides does not",
         {Hit(0.50f, kHouse), Hit(0.60f, kEnemySoldier)},
         true,
         false,
         0},
        {"nor in the other order", {Hit(0.60f, kEnemySoldier), Hit(0.50f, kHouse)}, true, false, 1},
        {"of equal priorities the nearer",
         {Hit(0.51f, kOwnSoldier), Hit(0.50f, kOwnSoldier)},
         false,
         false,
         1},
        {"of equal priorities the nearer, either order",
         {Hit(0.50f, kOwnSoldier), Hit(0.51f, kOwnSoldier)},
         false,
         false,
         0},
        {"dropped candidates never win",
         {Hit(0.5f, kHouse), Hit(0.4f, kEnemySoldier, false, true)},
         false,
         false,
         0},
        {"every candidate dropped", {Hit(0.5f, kHouse, false, true)}, false, false, -1},
        {"no selection: the exact hit",
         {Hit(0.5f, kHouse), Hit(0.5f, kEnemySoldier, false)},
         false,
         false,
         0},
        {"with a selection a coarse hit of higher priority",
         {Hit(0.5f, kHouse), Hit(0.5f, kEnemySoldier, false)},
         false,
         true,
         1},
        {"with a selection a coarse hit of higher priority far behind loses",
         {Hit(0.5f, kHouse), Hit(0.6f, kEnemySoldier, false)},
         true,
         true,
         0},
        {"with a selection a coarse hit of higher priority hidden far behind wins",
         {Hit(0.5f, kHouse), Hit(0.6f, kEnemySoldier, false, false, true)},
         true,
         true,
         1},
        {"with a selection a coarse hit of lower priority loses",
         {Hit(0.5f, kEnemySoldier), Hit(0.4f, kHouse, false)},
         false,
         true,
         0},
        {"only coarse hits",
         {Hit(0.5f, kHouse, false), Hit(0.52f, kOwnSoldier, false)},
         false,
         true,
         1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VHChoosePickedHit(c.hits, tolerance, c.hiddenShown, c.selection), c.chosen)
            << c.name;
}

// Covers both pick calls on a picker that has been locked and reset but never given a unit: the
// point pick returns null and the drag pick returns an empty list.
TEST(VHUnitPickerTest, AnEmptyPickerFindsNothing)
{
    VHUnitPicker picker(4);
    picker.Lock();
    picker.Reset();
    picker.Unlock();
    EXPECT_EQ(picker.PickUnit(GE2DPoint(10.0f, 10.0f), 0), nullptr);
    // The list starts with a stale id so that the check below proves PickUnits replaces the
    // caller's list even when it finds nothing. An initially empty list would pass without that.
    std::vector<unsigned long> ids{7};
    picker.PickUnits(GERectangle::FromEdges(0.0f, 0.0f, 50.0f, 50.0f), nullptr, 0, ids);
    EXPECT_TRUE(ids.empty());
    EXPECT_EQ(picker.GetCapacity(), 4u) << "an array that had room stays";
}

// Measures the factor before, at, between and beyond the two fog distances, and once with the fog
// flag off, where the factor must stay 1 whatever the depth.
TEST(VHUnitPickerTest, TheFogFactorFallsFromTheFogStartToItsEndAndTurnsTheFogOff)
{
    GERecordingRasterizer rasterizer;
    rasterizer.Activate();
    rasterizer.ActivateRenderingSurface(0, nullptr, nullptr, 64, 48);
    // GetFogFactor takes no rasterizer argument, so the recording one is installed through the
    // global before the first call.
    gRasterizer = &rasterizer;
    // Fog starts at 10 and ends at 20. Depth 15 gives (20 - 15) / (20 - 10) = 0.5, and depths
    // outside the range are clamped, so 5 gives 1 and 25 gives 0.
    rasterizer.SetFogRange(10.0f, 20.0f, 0);
    // A default viewport keeps the depths independent of any view set earlier. The cases put their
    // depth in the y coordinate of the point.
    gU4E8F08 = GEViewport();
    struct Case
    {
        float depth;
        unsigned long fogOn;
        float factor;
    };
    const Case cases[] = {{5.0f, 1, 1.0f},  {10.0f, 1, 1.0f}, {15.0f, 1, 0.5f},
                          {20.0f, 1, 0.0f}, {25.0f, 1, 0.0f}, {15.0f, 0, 1.0f}};
    for (const Case& c : cases) {
        // The recorded calls are dropped for each case, so the count of SetFog below belongs to
        // this case alone.
        rasterizer.ClearCalls();
        // A start value outside the 0 to 1 range shows up if the call leaves the factor unwritten.
        float factor = -1.0f;
        GetFogFactor(GE3DPoint(0.0f, c.depth, 0.0f), c.fogOn, factor);
        EXPECT_FLOAT_EQ(factor, c.factor) << c.depth << " " << c.fogOn;
        // With the flag at 1 the call must reach SetFog exactly once. With the flag at 0 it must
        // not touch the rasterizer's fog at all.
        EXPECT_EQ(rasterizer.Count("SetFog"), c.fogOn == 1 ? 1u : 0u);
    }
    // The rasterizer is a local of this test, so the global has to be cleared before it is
    // destroyed or it would dangle into later tests.
    gRasterizer = nullptr;
}

using VHRenderTest::kFixtureHouse;
using VHRenderTest::kFixtureSwordsman;
using VHRenderTest::RenderWorld;

// The middle of the 640 x 480 view; its ray meets the ground at (16, 16) and passes over
// (16, 15.2) at the height of a box.
const GE2DPoint kMiddle(320.0f, 240.0f);

// Takes the priority and depth rule through the whole path: units are made in a world, Fill draws
// and registers them, and PickUnit casts the ray. Here the distances come from real geometry
// instead of chosen numbers.
TEST(VHUnitPickerTest, TheRayThroughTheViewPicksByPriorityWithinTheDepthTolerance)
{
    struct Placed
    {
        long type;
        long owner;
        // All units stand at x = 16, so y alone decides whether the middle ray meets them and
        // which is nearer. 15.2 is nearer than 16, and 10 is off the ray.
        float y;
    };
    struct Case
    {
        const char* name;
        std::vector<Placed> units;
        long chosen; // index into units, -1 for none
    };
    const Case cases[] = {
        {"an enemy soldier just behind a house wins",
         {{kFixtureHouse, 2, 15.2f}, {kFixtureSwordsman, 2, 16.0f}},
         1},
        {"of two own soldiers the nearer",
         {{kFixtureSwordsman, 1, 16.0f}, {kFixtureSwordsman, 1, 15.2f}},
         1},
        {"of two own soldiers the nearer, made the other way",
         {{kFixtureSwordsman, 1, 15.2f}, {kFixtureSwordsman, 1, 16.0f}},
         0},
        {"a soldier off the ray is not picked", {{kFixtureSwordsman, 2, 10.0f}}, -1},
    };
    // A fresh world for each case keeps the units and registrations of the previous case out of
    // the pick.
    for (const Case& c : cases) {
        RenderWorld w;
        std::vector<VHComplexUnit*> units;
        for (const Placed& p : c.units)
            units.push_back(w.Make(p.type, p.owner, 16.0f, p.y));
        // The fill must come after all the units are made, because the picker knows just the units
        // registered when the frame was drawn.
        w.Fill();
        VHUnit* const picked = w.mPicker.PickUnit(kMiddle, 0);
        EXPECT_EQ(picked, c.chosen >= 0 ? units[static_cast<size_t>(c.chosen)] : nullptr) << c.name;
        // PickUnit hands back a unit with a reference that the caller owns. It is released here,
        // before the world at the top of the loop body goes away.
        if (picked != nullptr)
            picked->Dereference();
    }
}

TEST(VHUnitPickerTest, AUnitDrawnBelowTheOpacityFloorCannotBePicked)
{
    struct Case
    {
        float opacity;
        bool registered;
    };
    // The first two values sit on either side of the floor: 0.34 is refused and 0.35 is accepted,
    // so the limit itself still counts as pickable.
    for (const Case& c : {Case{0.34f, false}, Case{0.35f, true}, Case{1.0f, true}}) {
        RenderWorld w;
        VHComplexUnit* const unit = w.Make(kFixtureSwordsman, 2, 16.0f, 16.0f);
        w.Fill();
        // Fill has already registered the unit with the opacity it was drawn with. The reset
        // removes that entry, so the one AddUnit below is the only registration the checks can
        // see.
        w.mPicker.Lock();
        w.mPicker.Reset();
        w.mPicker.AddUnit(unit, unit->mPhysicalModel.mTransformation, c.opacity);
        w.mPicker.Unlock();
        // The floor acts at registration, not at the pick: a unit that is too faint never enters
        // the list, and PickUnit then finds nothing on the same ray.
        EXPECT_EQ(w.mPicker.Contains(unit), c.registered) << c.opacity;
        VHUnit* const picked = w.mPicker.PickUnit(kMiddle, 0);
        EXPECT_EQ(picked != nullptr, c.registered) << c.opacity;
        if (picked != nullptr)
            picked->Dereference();
    }
}

// A unit killed and removed from the world while the picker still lists it (the pointer hovered
// it in the last frame) lives on in the picker alone; when the picker lets go, the last
// reference hands it back to the units' pool, which made it, and never to the heap.
TEST(VHUnitPickerTest, AUnitRemovedWhileListedGoesBackToItsPoolWhenThePickerLetsGo)
{
    RenderWorld w;
    VHComplexUnit* const unit = w.Make(kFixtureSwordsman, 2, 16.0f, 16.0f);
    w.Fill();
    w.mPicker.Lock();
    w.mPicker.Reset();
    w.mPicker.AddUnit(unit, unit->mPhysicalModel.mTransformation, 1.0f);
    w.mPicker.Unlock();
    ASSERT_TRUE(w.mPicker.Contains(unit));
    UMemoryPool<VHComplexUnit>& pool = VHComplexUnit::GetPool();
    // Both pool counters are read before the kill, since the pool is shared by all complex units
    // and only the change in its counts means anything here.
    const int64_t deletions = pool.GetDeletions();
    const int64_t normalDeletions = pool.GetNormalDeletes();
    unit->mPlayer->KillUnit(unit, false);
    // The reference count is checked after the tick has ended, when the world has let go of the
    // killed unit and the one reference left is the picker's.
    w.mWorld.EndTick();
    EXPECT_EQ(unit->GetReferenceCount(), 1);
    EXPECT_EQ(pool.GetDeletions(), deletions) << "the picker still holds the unit";
    w.mPicker.Lock();
    // Clearing drops the picker's reference, which is the last one. The unit pointer must not be
    // used after this, so the remaining checks look at the pool alone.
    w.mPicker.Clear();
    w.mPicker.Unlock();
    EXPECT_EQ(pool.GetDeletions(), deletions + 1);
    EXPECT_EQ(pool.GetNormalDeletes(), normalDeletions);
}

// Uses one world in two stages: first with only buildings of the player in the rectangle, then
// with two soldiers added, to show that the same drag gives a different kind of answer.
TEST(VHUnitPickerTest, DragRectanglesTakeTheOwnUnitsElseExactlyOneBuilding)
{
    const GERectangle screen = GERectangle::FromEdges(0.0f, 0.0f, 640.0f, 480.0f);
    RenderWorld w;
    VHComplexUnit* const houseA = w.Make(kFixtureHouse, 1, 14.0f, 18.0f);
    VHComplexUnit* const houseB = w.Make(kFixtureHouse, 1, 18.0f, 18.0f);
    // A soldier of another player inside the rectangle. It must neither be picked nor count as a
    // unit that pushes the buildings out.
    w.Make(kFixtureSwordsman, 2, 16.5f, 16.5f);
    w.Fill();
    std::vector<unsigned long> ids;
    w.mPicker.PickUnits(screen, w.mWorld.mPlayers[1], 0, ids);
    ASSERT_EQ(ids.size(), 1u) << "two buildings and no units: one building";
    // Either building is accepted, so the test does not tie the picker to an order among
    // buildings.
    EXPECT_TRUE(ids[0] == houseA->mUnitID || ids[0] == houseB->mUnitID);
    VHComplexUnit* const soldier = w.Make(kFixtureSwordsman, 1, 15.5f, 16.5f);
    VHComplexUnit* const other = w.Make(kFixtureSwordsman, 1, 17.5f, 16.5f);
    // The two new soldiers are not in the picker until another fill draws them. Without it the
    // second drag would still see just the buildings and the enemy.
    w.Fill();
    w.mPicker.PickUnits(screen, w.mWorld.mPlayers[1], 0, ids);
    // Both lists are sorted before they are compared, because the order in which a drag returns
    // ids is not part of what is tested.
    std::sort(ids.begin(), ids.end());
    std::vector<unsigned long> soldiers{static_cast<unsigned long>(soldier->mUnitID),
                                        static_cast<unsigned long>(other->mUnitID)};
    std::sort(soldiers.begin(), soldiers.end());
    EXPECT_EQ(ids, soldiers) << "units leave the buildings out";
    // A rectangle away from everything takes nothing.
    w.mPicker.PickUnits(GERectangle::FromEdges(0.0f, 0.0f, 20.0f, 20.0f), w.mWorld.mPlayers[1], 0,
                        ids);
    EXPECT_TRUE(ids.empty());
}

// A plank lying on the ground across the middle of the view: its bounding sphere reaches far above
// and below it on the screen, its corners do not. A rectangle that overlaps only the sphere leaves
// the plank to its vertices.
TEST(VHUnitPickerTest, ARectangleMeetingOnlyTheBoundingSphereAsksTheModelsVertices)
{
    RenderWorld w;
    // The box is 6 long, 0.2 wide and 0.2 high, so a sphere around it has a radius of about 3
    // while the plank itself covers a thin strip of the screen. The test owns the reference it
    // gets here.
    GEModel* const plank =
        GEMakeBox("plank", GE3DPoint(-3.0f, -0.1f, 0.0f), GE3DPoint(3.0f, 0.1f, 0.2f));
    VHComplexUnit* const unit = w.Make(kFixtureSwordsman, 1, 16.0f, 16.0f);
    // The model is swapped before the fill, so the registration is made with the plank's shape and
    // not with the fixture's box.
    unit->mPhysicalModel.SetModel(plank);
    w.Fill();
    ASSERT_TRUE(w.mPicker.Contains(unit));
    struct Case
    {
        const char* name;
        float top;
        float bottom;
        bool taken;
    };
    // The view's middle row is 240. The band from 230 to 250 crosses the plank there, while the
    // bands from 205 to 220 and from 262 to 275 miss it on either side but still overlap the
    // sphere.
    const Case cases[] = {
        {"across the plank", 230.0f, 250.0f, true},
        {"inside the sphere, above the plank", 205.0f, 220.0f, false},
        {"inside the sphere, below the plank", 262.0f, 275.0f, false},
        {"beyond the sphere", 0.0f, 40.0f, false},
    };
    for (const Case& c : cases) {
        std::vector<unsigned long> ids;
        w.mPicker.PickUnitsInRectangle(GERectangle::FromEdges(0.0f, c.top, 640.0f, c.bottom), 0,
                                       ids);
        EXPECT_EQ(!ids.empty(), c.taken) << c.name;
        // The same list is reused, so this check also relies on PickUnits replacing what the call
        // before it stored. Both rectangle picks must agree on the plank.
        w.mPicker.PickUnits(GERectangle::FromEdges(0.0f, c.top, 640.0f, c.bottom),
                            w.mWorld.mPlayers[1], 0, ids);
        EXPECT_EQ(!ids.empty(), c.taken) << c.name << " (drag selection)";
    }
    // The order of the clean-up matters: the picker lets go of the unit, the unit gets its usual
    // model back, and only then is the test's reference to the plank dropped, when nothing here
    // uses it any longer.
    w.mPicker.Lock();
    w.mPicker.Clear();
    w.mPicker.Unlock();
    unit->mPhysicalModel.SetModel(w.mBox);
    plank->Dereference();
}

// Unlike the drag pick, this one takes no player. It returns units of both owners and buildings
// together with soldiers, and can be narrowed to one unit type.
TEST(VHUnitPickerTest, TheEditorsRectangleTakesEveryOwnerAndTheOutermostCarrier)
{
    const GERectangle screen = GERectangle::FromEdges(0.0f, 0.0f, 640.0f, 480.0f);
    RenderWorld w;
    VHComplexUnit* const house = w.Make(kFixtureHouse, 2, 16.0f, 18.0f);
    VHComplexUnit* const soldier = w.Make(kFixtureSwordsman, 1, 16.5f, 16.5f);
    VHComplexUnit* const rider = w.Make(kFixtureSwordsman, 1, 15.5f, 16.5f);
    // The rider is carried by the soldier.
    rider->mHolder = soldier;
    // The holder link and the cargo entry are set by hand, so the reference that goes with the
    // rider's pointer to its holder is taken by hand too. It is given back at the end of the test.
    soldier->Reference();
    soldier->mCargo.push_back(rider);
    w.Fill();
    std::vector<unsigned long> ids{99};
    w.mPicker.PickUnitsInRectangle(screen, 0, ids);
    std::sort(ids.begin(), ids.end());
    // The soldier's id is expected twice, once for itself and once for the rider it carries. The
    // pick does not merge duplicates, so a caller that needs distinct ids has to do so itself.
    std::vector<unsigned long> expected{static_cast<unsigned long>(house->mUnitID),
                                        static_cast<unsigned long>(soldier->mUnitID),
                                        static_cast<unsigned long>(soldier->mUnitID)};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(ids, expected) << "both owners; the rider answers as its carrier";
    // The second argument filters by unit type, and the 0 used above means no filter. The list
    // still holds three ids from that call and must come back with the house alone.
    w.mPicker.PickUnitsInRectangle(screen, kFixtureHouse, ids);
    EXPECT_EQ(ids, std::vector<unsigned long>{static_cast<unsigned long>(house->mUnitID)});
    w.mPicker.Lock();
    w.mPicker.Clear();
    w.mPicker.Unlock();
    // Both directions of the link are cut before the soldier's extra reference is dropped, so the
    // world is torn down without a half-linked pair.
    soldier->mCargo.clear();
    rider->mHolder = nullptr;
    soldier->Dereference();
}

TEST(VHUnitPickerTest, ThePointerFindsTheGroundUnderItOrTheNearestTile)
{
    RenderWorld w;
    w.Fill();
    VHEffectPresentation presentation;
    GE3DPoint location;
    EXPECT_TRUE(presentation.PointUnitOrTile(kMiddle, false, location));
    EXPECT_NEAR(location.x, 16.0f, 0.05f);
    EXPECT_NEAR(location.y, 16.0f, 0.05f);
    EXPECT_NEAR(location.z, 0.0f, 1e-4f);
    // Above the horizon the ray meets no ground: the nearest tile's centre, and false.
    EXPECT_FALSE(presentation.PointUnitOrTile(GE2DPoint(320.0f, 0.0f), false, location));
    // A tile's centre lies at a half in both axes, so the fraction left after floor must be 0.5:
    // for example 12.5 - 12 = 0.5. This checks that a centre is returned without fixing which tile
    // it is.
    EXPECT_FLOAT_EQ(location.x - std::floor(location.x), 0.5f);
    EXPECT_FLOAT_EQ(location.y - std::floor(location.y), 0.5f);
    // The global is put back at the end, because the fixture world is still alive and is destroyed
    // after this block.
    VHWorld* const saved = gWorld;
    gWorld = nullptr;
    EXPECT_FALSE(presentation.PointUnitOrTile(kMiddle, false, location));
    // The previous call left a coordinate ending in .5 here, so reading 0 shows that the call
    // resets the location even when there is no world to look in.
    EXPECT_EQ(location.x, 0.0f);
    gWorld = saved;
}

} // namespace

// Guards the reference counting behind ResetKeepingUnits, where units of the last frame stay held
// until FinishRegistrations settles the difference. A mistake there leaks a unit or frees it too
// early.
TEST(VHUnitPickerTest, AFramesRegistrationsHoldOneReferencePerEntryWhateverTheLastFrameHeld)
{
    // The first frame registers a, b and c; the second its own list. Once its registrations end
    // every unit holds one reference per entry of the second frame, however the lists differ.
    struct Case
    {
        const char* name;
        std::vector<int> second;
    };
    const Case cases[] = {
        {"the same units in the same order", {0, 1, 2}},
        {"another order", {2, 0, 1}},
        {"one left out", {0, 2}},
        {"one added", {0, 1, 2, 3}},
        {"none", {}},
        {"one twice", {0, 0, 1}},
    };
    for (const Case& c : cases) {
        VHRenderTest::RenderWorld w;
        std::vector<VHUnit*> units;
        for (int i = 0; i < 4; ++i)
            units.push_back(
                w.Make(VHRenderTest::kFixtureSwordsman, 2, 14.5f + static_cast<float>(i), 16.5f));
        // The counts before the picker holds anything. Later checks compare with these, so they
        // don't depend on how many references the world itself keeps.
        std::vector<long> alone;
        for (VHUnit* const unit : units)
            alone.push_back(unit->GetReferenceCount());
        // A picker of the test's own is used and the world is never filled, so the world's picker
        // adds no references that would blur the counts.
        VHUnitPicker picker(8);
        GETransformation at;
        at.MakeIdentity();
        // One frame's sequence: lock, reset while keeping the old units, register the new ones,
        // finish, unlock. FinishRegistrations has to follow the last AddUnit, since units not
        // registered again are let go there.
        const auto frame = [&](const std::vector<int>& order) {
            picker.Lock();
            picker.ResetKeepingUnits();
            for (const int i : order)
                picker.AddUnit(units[static_cast<size_t>(i)], at, 1.0f);
            picker.FinishRegistrations();
            picker.Unlock();
        };
        frame({0, 1, 2});
        frame(c.second);
        ASSERT_EQ(picker.GetCount(), c.second.size()) << c.name;
        for (size_t i = 0; i < units.size(); ++i) {
            // Counts how often the second frame names this unit. For {0, 0, 1} unit 0 must hold
            // two extra references, unit 1 one, and units 2 and 3 none, although unit 2 was held
            // by the first frame.
            const long entries = std::count(c.second.begin(), c.second.end(), static_cast<int>(i));
            EXPECT_EQ(units[i]->GetReferenceCount(), alone[i] + entries)
                << c.name << ", unit " << i;
            EXPECT_EQ(picker.Contains(units[i]), entries > 0) << c.name << ", unit " << i;
        }
        // A frame that never ends its registrations lets the last frame's units go at the next.
        picker.Lock();
        // This frame skips FinishRegistrations on purpose. At this point both the units of the
        // frame before and unit 3 may still be held, and the empty frame that follows has to
        // release them all.
        picker.ResetKeepingUnits();
        picker.AddUnit(units[3], at, 1.0f);
        picker.Unlock();
        frame({});
        picker.Lock();
        picker.Clear();
        picker.Unlock();
        // Back to the starting counts, so nothing was leaked or released twice across the
        // finished, unfinished and empty frames.
        for (size_t i = 0; i < units.size(); ++i)
            EXPECT_EQ(units[i]->GetReferenceCount(), alone[i]) << c.name << ", unit " << i;
    }
}

namespace {
// Also the place of the extra registration: units 0 to 59 take the places of the same numbers, and
// the second entry of unit 5 lands at place 60.
constexpr uint64_t kRearrangedUnits = 60;
} // namespace

TEST(VHUnitPickerTest, ARearrangementKeepsTheNamedRegistrationsInItsOrderAndLetsTheOthersGo)
{
    // Sixty units fill half the table of registered units, so that letting units go takes them
    // out of long runs of neighbouring slots; unit 5 is registered a second time at the end.
    struct Case
    {
        const char* name;
        // Builds the argument for Rearrange. Element i of the result is the old place whose
        // registration moves to new place i, and old places that are not named are let go.
        std::vector<uint64_t> (*from)();
    };
    const Case cases[] = {
        {"every place in order",
         []() {
             std::vector<uint64_t> from;
             for (uint64_t i = 0; i < kRearrangedUnits; ++i)
                 from.push_back(i);
             return from;
         }},
        {"unit 5 from its second place",
         []() {
             std::vector<uint64_t> from;
             // Place 5 is left out and place 60 named instead, so the unit stays registered
             // through its second entry while the reference of its first entry is released.
             for (uint64_t i = 0; i < kRearrangedUnits; ++i)
                 from.push_back(i == 5 ? kRearrangedUnits : i);
             return from;
         }},
        {"every third let go",
         []() {
             std::vector<uint64_t> from;
             for (uint64_t i = 0; i < kRearrangedUnits; ++i)
                 if (i % 3 != 0)
                     from.push_back(i);
             return from;
         }},
        {"reversed, the first half let go",
         []() {
             std::vector<uint64_t> from;
             // Counts down from 59 to 30. The comparison comes before the decrement takes effect
             // in the body, which lets the unsigned counter run downwards without wrapping.
             for (uint64_t i = kRearrangedUnits; i-- > kRearrangedUnits / 2;)
                 from.push_back(i);
             return from;
         }},
    };
    for (const Case& c : cases) {
        VHRenderTest::RenderWorld w;
        std::vector<VHUnit*> units;
        // Spreads the units over three rows of twenty, one to a tile. Unit 45 stands at x = 4.5 +
        // 5 = 9.5 and y = 4.5 + 2 = 6.5.
        for (uint64_t i = 0; i < kRearrangedUnits; ++i)
            units.push_back(w.Make(VHRenderTest::kFixtureSwordsman, 2,
                                   4.5f + static_cast<float>(i % 20),
                                   4.5f + static_cast<float>(i / 20)));
        std::vector<long> alone;
        for (VHUnit* const unit : units)
            alone.push_back(unit->GetReferenceCount());
        // Has room for the 61 registrations made below.
        VHUnitPicker picker(64);
        GETransformation at;
        at.MakeIdentity();
        picker.Lock();
        picker.Reset();
        for (VHUnit* const unit : units)
            picker.AddUnit(unit, at, 1.0f);
        picker.AddUnit(units[5], at, 1.0f);
        const std::vector<uint64_t> from = c.from();
        picker.Rearrange(from);
        picker.Unlock();

        ASSERT_EQ(picker.GetCount(), from.size()) << c.name;
        std::vector<long> entries(kRearrangedUnits, 0);
        for (size_t i = 0; i < from.size(); ++i) {
            // Translates an old place into its unit. Place and unit number are the same except for
            // place 60, which is unit 5 again.
            const VHUnit* const unit = units[from[i] == kRearrangedUnits ? 5 : from[i]];
            EXPECT_EQ(picker.GetEntry(static_cast<unsigned long>(i)).mUnit, unit)
                << c.name << ", place " << i;
            ++entries[from[i] == kRearrangedUnits ? 5 : from[i]];
        }
        for (size_t i = 0; i < kRearrangedUnits; ++i) {
            EXPECT_EQ(picker.Contains(units[i]), entries[i] > 0) << c.name << ", unit " << i;
            // Unit 5 has two registrations before the rearrangement. In the first case place 60 is
            // not named, so one of its two references must be released while the unit itself stays
            // registered.
            EXPECT_EQ(units[i]->GetReferenceCount(), alone[i] + entries[i])
                << c.name << ", unit " << i;
        }
        picker.Lock();
        picker.Clear();
        picker.Unlock();
    }
}

namespace {

// Where taking values out of a list and putting each back before a place puts them: after every
// value kept whose place lies before that place, those put back before the same place in their
// order.
std::vector<int> TakenAndPutBack(const std::vector<int>& values, const std::vector<uint64_t>& taken,
                                 const std::vector<uint64_t>& before)
{
    std::vector<int> result;
    // Runs one place past the last value, so that a value put back before place 10 of ten is
    // appended at the end.
    for (uint64_t place = 0; place <= values.size(); ++place) {
        // Values put back here come out in the order of the taken list, not of their old places.
        // Taking {5, 1} and putting both before 3 gives 100, 102, 105, 101, 103, 104 and so on.
        for (size_t i = 0; i < taken.size(); ++i)
            if (before[i] == place)
                result.push_back(values[taken[i]]);
        if (place < values.size() && std::find(taken.begin(), taken.end(), place) == taken.end())
            result.push_back(values[place]);
    }
    return result;
}

} // namespace

// Compares the planned shifts with TakenAndPutBack, which rebuilds the whole list in the plainest
// way and so serves as an independent answer.
TEST(VHUnitPickerTest, PlannedShiftsPutTheValuesTakenOutBeforeTheirPlacesAndKeepTheOthersInOrder)
{
    constexpr int kValues = 10;
    struct Case
    {
        const char* name;
        std::vector<uint64_t> taken;
        std::vector<uint64_t> before;
    };
    const Case cases[] = {
        {"none", {}, {}},
        {"one back past three", {4}, {1}},
        {"one on past three", {1}, {5}},
        {"the first to the end", {0}, {kValues}},
        {"one before its own place", {3}, {3}},
        {"one before the place after its own", {3}, {4}},
        {"three back, each past the next one's place", {2, 3, 4}, {0, 1, 2}},
        {"three on, each past the last one's place", {0, 1, 2}, {2, 3, 4}},
        {"two before one place, the later first", {5, 1}, {3, 3}},
        {"one back and one on, crossing", {6, 0}, {2, 7}},
        {"before places taken out themselves", {2, 4, 8}, {4, 4, 9}},
        {"every other back by one row of three", {3, 5, 7, 9}, {0, 2, 4, 6}},
    };
    for (const Case& c : cases) {
        std::vector<int> values;
        // The values start at 100, so a value can't be mistaken for a place in a failing
        // comparison.
        for (int i = 0; i < kValues; ++i)
            values.push_back(100 + i);
        VHPlaceShifts shifts;
        ASSERT_TRUE(shifts.Plan(c.taken, c.before)) << c.name;
        // End must stay within the list. It is the bound on the places a plan touches, here at
        // most ten.
        EXPECT_LE(shifts.End(), static_cast<uint64_t>(kValues)) << c.name;
        std::vector<int> shifted = values;
        std::vector<int> scratch;
        shifts.Apply(shifted, scratch);
        EXPECT_EQ(shifted, TakenAndPutBack(values, c.taken, c.before)) << c.name;
        // The places the values taken out went to hold them.
        ASSERT_EQ(shifts.To().size(), c.taken.size()) << c.name;
        // To gives places in the finished list, not the requested ones. Taking 1 and putting it
        // before 5 makes To 4, because the values from 2 to 4 each move down by one.
        for (size_t i = 0; i < c.taken.size(); ++i)
            EXPECT_EQ(shifted[shifts.To()[i]], values[c.taken[i]]) << c.name << ", value " << i;
    }
    VHPlaceShifts twice;
    // A place named twice can't be taken out twice, so Plan refuses the list instead of building
    // shifts from it.
    EXPECT_FALSE(twice.Plan({2, 2}, {0, 1}));
}

// Applies plans to the picker's own entries, where the unit and its transformation have to travel
// together.
TEST(VHUnitPickerTest, ShiftedRegistrationsMoveWithTheirPlacementsAndAPlanBeyondThemChangesNothing)
{
    VHRenderTest::RenderWorld w;
    std::vector<VHUnit*> units;
    for (int i = 0; i < 6; ++i)
        units.push_back(
            w.Make(VHRenderTest::kFixtureSwordsman, 2, 4.5f + static_cast<float>(i), 4.5f));
    VHUnitPicker picker(8);
    picker.Lock();
    picker.Reset();
    for (size_t i = 0; i < units.size(); ++i) {
        GETransformation at;
        at.MakeIdentity();
        // Each entry's x position carries the number of its unit, so a transformation left behind
        // when its unit moves shows up in the check at the end.
        at.SetPosition(GE3DPoint(static_cast<float>(i), 0.0f, 0.0f));
        picker.AddUnit(units[i], at, 1.0f);
    }
    VHPlaceShifts beyond;
    // Plan succeeds because it is not told how many registrations there are. The picker finds out
    // when the plan is applied: with six entries, place 6 is the last one something can be put
    // before, and 7 is out of range.
    ASSERT_TRUE(beyond.Plan({5}, {7}));
    EXPECT_FALSE(picker.ShiftRegistrations(beyond));
    VHPlaceShifts shifts;
    // This plan runs on the list the refused one left. The final order is right only if that
    // refusal changed nothing.
    ASSERT_TRUE(shifts.Plan({4, 5}, {1, 1}));
    EXPECT_TRUE(picker.ShiftRegistrations(shifts));
    picker.Unlock();
    // Entries 4 and 5 go before place 1 in their own order, which pushes 1, 2 and 3 back by two
    // and leaves 0 where it was.
    const size_t order[] = {0, 4, 5, 1, 2, 3};
    for (size_t i = 0; i < units.size(); ++i) {
        const VHUnitPickerEntry& entry = picker.GetEntry(static_cast<unsigned long>(i));
        EXPECT_EQ(entry.mUnit, units[order[i]]) << "place " << i;
        EXPECT_EQ(entry.mTransformation.GetPosition().x, static_cast<float>(order[i]))
            << "place " << i;
    }
    picker.Lock();
    picker.Clear();
    picker.Unlock();
}
