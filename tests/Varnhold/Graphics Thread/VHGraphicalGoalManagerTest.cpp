// Goal markers: the markers each kind of selected unit shows for its goal queues (shift mode, the
// airport's epoch rule for its fourth queue, a building's line once two rally icons stand), the
// line from the unit itself and lifted goal points, auto waypoints left out, buildings attacked
// marked at their footprint's corner, markers of other players and of an empty selection removed
// with their effects, the first markers trimmed, the effects private and never saved; and the
// order markers the presentation makes at points and on units.
#include "VHGraphicalGoalManager.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "VHE3DCommandConfirmation.h"
#include "VHE3DIcon.h"
#include "VHDemoRoot.h"
#include "VHE3DMarchingLine.h"
#include "VHEffectPresentation.h"
#include "VHSelectedGroup.h"
#include "VHTechTree.h"
#include "VHUGAttackUnit.h"
#include "VHUGLocation.h"
#include "VHUnitClass.h"
#include "VHUnitEffectTestSupport.h"

namespace {

using VHDbDataRoot::kFixtureAirport;
using VHDbDataRoot::kFixtureHouse;
using VHDbDataRoot::kFixtureSwordsman;

// One count for each of the six marker types a rebuild makes, indexed by type: 0 the lines, 1 the
// goal icons, 2 a building's rally icons, 3 to 5 the command icons of queues 1 to 3.
typedef std::array<unsigned long, kVHGoalMarkerRebuiltTypes> Counts;

// Runs the goal markers of a scene's effect manager for player 1, whose selection and tech tree
// are swapped for the test's own and put back afterwards. A test selects units, queues goals and
// then calls Rebuild for the marker lists alone, or ticks the scene when the effects have to
// follow as well.
class VHGraphicalGoalManagerTest : public ::testing::Test
{
protected:
    VHGraphicalGoalManagerTest()
    {
        mSelection = new VHSelectedGroup(Local());
        mOwnSelection = Local()->mSyncedSelection;
        Local()->mSyncedSelection = mSelection;
        mEpochs = gTechTree.mReachedEpochCount;
        mOwnTechTree = Local()->mTechTree;
    }
    // The player gets its own pointers back before the test's selection is released and its tree
    // deleted, so it never points at freed memory. The tree is still null in a test that never set
    // an epoch, and deleting null does nothing.
    ~VHGraphicalGoalManagerTest() override
    {
        Local()->mSyncedSelection = mOwnSelection;
        mSelection->Dereference();
        Local()->mTechTree = mOwnTechTree;
        delete mTechTree;
        gTechTree.mReachedEpochCount = mEpochs;
    }

    VHPlayer* Local() { return mScene.mWorld.mWorld.mPlayers[1]; }
    VHGraphicalGoalManager& Markers() { return mScene.mManager->GetGoalMarkers(); }

    // A selected unit of the local player at a place, with its goal queues.
    VHComplexUnit* Select(long type, float x, float y, unsigned long queues = 1)
    {
        // The unit is made with its number of queues, so a test that queues into queue k has to
        // ask for at least k + 1.
        VHComplexUnit* const unit = mScene.mWorld.mWorld.Make(type, 1, x, y, true, queues);
        unit->mPhysicalModel.SetModel(mScene.mWorld.mBox);
        unit->mIsComplete = true;
        mSelection->AddUnit(unit, false);
        return unit;
    }
    static VHUGLocation* MoveTo(float x, float y, bool autoWaypoint = false)
    {
        return new VHUGLocation(x, y, 0.0f, true, false, false, 0.0f, autoWaypoint, 0);
    }
    // The local player's epoch, with a master tree of 15 epochs (epoch 10 is the tenth).
    void SetEpoch(long epoch)
    {
        // The count is global and outlives the scene, which is why the constructor saves it and
        // the destructor restores it. The tree is made at the first call and reused, so a table of
        // cases can change the epoch again and again.
        gTechTree.mReachedEpochCount = 15;
        if (mTechTree == nullptr)
            mTechTree = new VHTechTree();
        mTechTree->mCurrentEpoch = epoch;
        Local()->mTechTree = mTechTree;
    }
    Counts CountsOf(long player)
    {
        Counts counts{};
        for (long t = 0; t < kVHGoalMarkerRebuiltTypes; ++t)
            counts[static_cast<size_t>(t)] = Markers().GetGoalCount(player, t);
        return counts;
    }
    // The index is not checked here, so tests assert the counts before they reach for a marker.
    VHGraphicalGoal& Marker(long type, size_t index)
    {
        return Markers().GetGoals(1, static_cast<unsigned long>(type))[index];
    }

    // Declared first, so the scene exists before the constructor body looks up the local player
    // and is still alive while the destructor body puts the player's pointers back.
    VHUnitEffectTest::UnitEffectScene mScene;
    VHSelectedGroup* mSelection = nullptr;
    VHSelectedGroup* mOwnSelection = nullptr;
    VHTechTree* mTechTree = nullptr;
    VHTechTree* mOwnTechTree = nullptr;
    uint64_t mEpochs = 0;
};

// Every case is rebuilt twice with nothing changed in between. That shows the building's line,
// which depends on the icons of the rebuild before, and it also shows that a repeated rebuild adds
// no duplicates.
TEST_F(VHGraphicalGoalManagerTest, EachKindOfUnitShowsTheMarkersOfItsQueues)
{
    struct Case
    {
        const char* name;
        long type;
        bool flying;
        std::vector<int> goals; // per queue
        bool shift;
        long epoch;
        // An empty initialiser means six zeros: no marker of any type.
        Counts first;
        Counts second; // after a second rebuild
    };
    // The building has two goals in queue 1. Its first rebuild finds no earlier rally icons and
    // makes just the two icons; the second finds two and adds two lines. At epoch 9 the airport
    // draws queues 1 and 2, giving two lines and one icon each of types 3 and 4; epoch 10 adds a
    // third line and the icon of type 5. Its goal in queue 0 shows nothing.
    const Case cases[] = {
        // Regular units: queue 0 as a line and icons, only in shift mode.
        {"regular", kFixtureSwordsman, false, {2}, true, 0, {2, 2, 0, 0, 0, 0}, {2, 2, 0, 0, 0, 0}},
        {"regular unshifted", kFixtureSwordsman, false, {2}, false, 0, {}, {}},
        // Flying units: every queue as a line and icons, queue 1 also as a command icon.
        {"flying",
         kFixtureSwordsman,
         true,
         {1, 1},
         true,
         0,
         {2, 2, 0, 1, 0, 0},
         {2, 2, 0, 1, 0, 0}},
        {"flying unshifted", kFixtureSwordsman, true, {1, 1}, false, 0, {}, {}},
        // A building's rally points: icons at once, the line once two icons stood before.
        {"building",
         kFixtureHouse,
         false,
         {0, 2},
         false,
         0,
         {0, 0, 2, 0, 0, 0},
         {2, 0, 2, 0, 0, 0}},
        // The airport: lines of queues 1 and 2 and their icons; queue 3 from epoch 10 on.
        {"airport",
         kFixtureAirport,
         false,
         {1, 1, 1, 1},
         false,
         9,
         {2, 0, 0, 1, 1, 0},
         {2, 0, 0, 1, 1, 0}},
        {"late airport",
         kFixtureAirport,
         false,
         {1, 1, 1, 1},
         false,
         10,
         {3, 0, 0, 1, 1, 1},
         {3, 0, 0, 1, 1, 1}},
    };
    for (const Case& c : cases) {
        mSelection->Clear();
        // Rebuilding with nothing selected drops the markers of the case before. Rally icons left
        // standing would otherwise count as earlier ones and give a building its line too soon.
        Markers().Rebuild(1);
        // The flag belongs to the unit class, which several cases share, so it is set for this
        // case and cleared at the end of the loop.
        VHUnitTest::FixtureClasses::Get(c.type)->mCanFly = c.flying;
        VHComplexUnit* const unit = Select(c.type, 8.0f, 8.0f, c.goals.size());
        // Goals are spread so that no two share a point: n moves x and k moves y. The building's
        // second rally point, with k = 1 and n = 1, lies at (3.5, 4.5).
        for (size_t k = 0; k < c.goals.size(); ++k)
            for (int n = 0; n < c.goals[k]; ++n)
                unit->QueueGoal(MoveTo(2.5f + static_cast<float>(n), 3.5f + static_cast<float>(k)),
                                static_cast<long>(k));
        Local()->mShiftMode = c.shift;
        SetEpoch(c.epoch);
        Markers().Rebuild(1);
        EXPECT_EQ(CountsOf(1), c.first) << c.name;
        Markers().Rebuild(1);
        EXPECT_EQ(CountsOf(1), c.second) << c.name;
        VHUnitTest::FixtureClasses::Get(c.type)->mCanFly = false;
    }
}

TEST_F(VHGraphicalGoalManagerTest, ASingleGoalDrawsItsLineFromTheUnitAndTheEffectsFollow)
{
    VHComplexUnit* const unit = Select(kFixtureSwordsman, 8.0f, 8.0f);
    GE3DPoint own;
    unit->GetPosition(own);
    unit->QueueGoal(MoveTo(12.5f, 10.5f), 0);
    Local()->mShiftMode = true;
    // A full tick instead of a bare Rebuild, because the checks below also need the effects
    // created and moved to their markers.
    mScene.Tick();
    ASSERT_EQ(CountsOf(1), (Counts{1, 1, 0, 0, 0, 0}));
    // This reference is read only up to the next tick, which rebuilds the list; later checks fetch
    // their markers afresh.
    VHGraphicalGoal& line = Marker(0, 0);
    EXPECT_EQ(line.mFrom, own) << "the start is the unit itself, not lifted";
    EXPECT_EQ(line.mTo, GE3DPoint(12.5f, 10.5f, 0.02f)) << "the goal on the ground, lifted";
    EXPECT_FALSE(line.mMoved) << "moved in the same update";
    // The cast gives null for a missing effect as well as for one of another kind, so the
    // assertion covers both.
    auto* const drawn = dynamic_cast<VHE3DMarchingLine*>(mScene.mManager->GetEffect(line.mEffect));
    ASSERT_NE(drawn, nullptr);
    EXPECT_EQ(drawn->mFrom, line.mFrom);
    EXPECT_EQ(drawn->mTo, line.mTo);
    EXPECT_EQ(drawn->mTransformation.GetPosition(), own);
    auto* const icon = dynamic_cast<VHE3DIcon*>(mScene.mManager->GetEffect(Marker(1, 0).mEffect));
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->mPlacedLocation, line.mTo);
    EXPECT_EQ(icon->mTransformation.GetPosition(), line.mTo) << "moved at its step of the tick";
    for (VHEffect* const effect : {static_cast<VHEffect*>(drawn), static_cast<VHEffect*>(icon)}) {
        EXPECT_TRUE(effect->IsPlayerOnly());
        EXPECT_EQ(effect->mPlayer, 1);
        EXPECT_FALSE(effect->mSaved) << "markers are rebuilt, never saved";
    }

    // A second goal: its line starts at the first goal, lifted; the unit moves, the line follows.
    unit->QueueGoal(MoveTo(14.5f, 4.5f), 0);
    mScene.Tick();
    ASSERT_EQ(CountsOf(1), (Counts{2, 2, 0, 0, 0, 0}));
    EXPECT_EQ(Marker(0, 1).mFrom, GE3DPoint(12.5f, 10.5f, 0.02f));
    EXPECT_EQ(Marker(0, 1).mTo, GE3DPoint(14.5f, 4.5f, 0.02f));
}

TEST_F(VHGraphicalGoalManagerTest, AutoWaypointsAreLeftOutAndBuildingsAreMarkedAtTheirCorner)
{
    VHComplexUnit* const house = mScene.mWorld.Make(kFixtureHouse, 2, 4.0f, 12.0f);
    GE3DPoint at;
    // The position is read back instead of taken from the arguments of Make, so the expected
    // corner follows wherever the house really stands.
    house->GetPosition(at);
    VHComplexUnit* const unit = Select(kFixtureSwordsman, 8.0f, 8.0f);
    GE3DPoint own;
    unit->GetPosition(own);
    // The auto waypoint comes first on purpose: if it counted, the attack's line would start at
    // (6.5, 6.5) and not at the unit.
    unit->QueueGoal(MoveTo(6.5f, 6.5f, true), 0);
    unit->QueueGoal(new VHUGAttackUnit(unit, house, true, false), 0);
    Local()->mShiftMode = true;
    Markers().Rebuild(1);
    ASSERT_EQ(CountsOf(1), (Counts{1, 1, 0, 0, 0, 0})) << "the auto waypoint makes no marker";
    EXPECT_EQ(Marker(0, 0).mFrom, own) << "nor does it become the previous goal";
    // The house is 2 tiles wide: half its side less a quarter.
    EXPECT_EQ(Marker(0, 0).mTo, GE3DPoint(at.x + 0.75f, at.y - 0.75f, 0.02f));
}

TEST_F(VHGraphicalGoalManagerTest, TheAirportsCommandPointsStandApart)
{
    VHComplexUnit* const airport = Select(kFixtureAirport, 8.0f, 8.0f, 4);
    // All four goals share one point, so any difference in x below comes from the markers' own
    // offsets: 4.5 - 0.4 = 4.1 and 4.5 + 0.4 = 4.9.
    for (unsigned long k = 0; k < 4; ++k)
        airport->QueueGoal(MoveTo(4.5f, 4.5f), static_cast<long>(k));
    SetEpoch(10);
    Markers().Rebuild(1);
    ASSERT_EQ(CountsOf(1), (Counts{3, 0, 0, 1, 1, 1}));
    // The lines of queues 1, 2 and 3 end 0.4 apart; the icons of queues 1 to 3 left, at, right.
    const float lineX[] = {4.1f, 4.5f, 4.9f};
    for (size_t i = 0; i < 3; ++i)
        EXPECT_FLOAT_EQ(Marker(0, i).mTo.x, lineX[i]) << i;
    EXPECT_FLOAT_EQ(Marker(3, 0).mTo.x, 4.1f);
    EXPECT_FLOAT_EQ(Marker(4, 0).mTo.x, 4.5f);
    EXPECT_FLOAT_EQ(Marker(5, 0).mTo.x, 4.9f);
}

TEST_F(VHGraphicalGoalManagerTest, OtherPlayersAndAnEmptySelectionKeepNoMarkers)
{
    // The arguments are player, index and type. Player 1 gets a marker too, though nothing is
    // selected, so the tick has to clear both players.
    Markers().AddGoal(2, 0, 0);
    Markers().AddGoal(2, 0, 3);
    Markers().AddGoal(1, 0, 1);
    // The ids are copied now because the tick empties the lists, and the effects must still be
    // looked up afterwards.
    const VHEffectID foreign = Markers().GetGoals(2, 0)[0].mEffect;
    const VHEffectID own = Markers().GetGoals(1, 1)[0].mEffect;
    ASSERT_NE(mScene.mManager->GetEffect(foreign), nullptr);
    ASSERT_NE(mScene.mManager->GetEffect(own), nullptr);
    mScene.Tick();
    EXPECT_EQ(CountsOf(1), Counts{});
    EXPECT_EQ(CountsOf(2), Counts{});
    EXPECT_EQ(mScene.mManager->GetEffect(foreign), nullptr) << "its effect went with it";
    EXPECT_EQ(mScene.mManager->GetEffect(own), nullptr);
}

TEST_F(VHGraphicalGoalManagerTest, TrimmingDropsTheFirstMarkers)
{
    for (unsigned long i = 0; i < 3; ++i)
        Markers().AddGoal(1, i, 1);
    Markers().AddGoal(1, 1, 1);
    ASSERT_EQ(Markers().GetGoalCount(1, 1), 3u) << "an index already held adds none";
    // Trimming shifts the indexes, so the ids are noted first; the marker at index 2 is then found
    // again at index 0.
    const VHEffectID first = Marker(1, 0).mEffect;
    const VHEffectID last = Marker(1, 2).mEffect;
    EXPECT_EQ(Markers().TrimGoals(1, 1, 1), 1u);
    EXPECT_EQ(Marker(1, 0).mEffect, last);
    // No tick has run, so the effects of the two dropped markers still wait in the destroy queue,
    // the first marker's in front.
    const std::vector<VHEffectID>& queued = mScene.mManager->GetDestroyQueue();
    EXPECT_EQ(queued.size(), 2u);
    EXPECT_EQ(queued.front(), first);
}

TEST_F(VHGraphicalGoalManagerTest, TheEffectManagerLetsItsMarkersGoWithIt)
{
    Markers().AddGoal(1, 0, 0);
    mScene.mManager->ClearEffects();
    EXPECT_EQ(Markers().GetGoalCount(1, 0), 0u) << "cleared effects leave no marker behind";
    // Index 0 can be used again. Had the old marker survived the clearing, this call would add
    // nothing and the effect count would stay at 0.
    Markers().AddGoal(1, 0, 0);
    EXPECT_EQ(mScene.mManager->GetEffectCount(), 1u);
}

// The demo root's effect table: every marker type has its record, and a selected unit's goals
// show a marching line and icons of the demo's arrow model (media index 3).
TEST_F(VHGraphicalGoalManagerTest, TheDemoRecordsShowEveryMarker)
{
    // The demo rows refer to media index 3, so the table needs at least four entries before they
    // are loaded.
    while (gMediaTable.size() < 4)
        gMediaTable.push_back(new VHGraphicObject());
    // The records loaded before are dropped, so what Get finds below comes from the demo's rows.
    VHGraphicEffect::UnloadTable();
    auto table =
        VHDbFake::File(VHDbFake::Compile("dbgfxeffects", VHDemoRoot::DemoEffectRows()));
    ASSERT_EQ(VHGraphicEffect::LoadTable(table.get()), keseOK);
    // This runs over all marker types, not just the rebuilt ones counted elsewhere. The line has
    // no model of its own, hence its null media.
    for (long t = 0; t < kVHGoalMarkerTypes; ++t) {
        const VHGraphicEffect* const record =
            VHGraphicEffect::Get(static_cast<unsigned long>(kVHGoalMarkerEffects[t]));
        ASSERT_NE(record, nullptr) << "type " << t;
        EXPECT_EQ(record->mKind, t == kVHGoalMarkerLine ? 45 : 60) << "type " << t;
        EXPECT_EQ(record->mMedia, t == kVHGoalMarkerLine ? nullptr : gMediaTable[3]) << t;
    }
    VHComplexUnit* const unit = Select(kFixtureSwordsman, 8.0f, 8.0f);
    unit->QueueGoal(MoveTo(12.5f, 10.5f), 0);
    unit->QueueGoal(MoveTo(14.5f, 4.5f), 0);
    Local()->mShiftMode = true;
    mScene.Tick();
    ASSERT_EQ(CountsOf(1), (Counts{2, 2, 0, 0, 0, 0}));
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_NE(dynamic_cast<VHE3DMarchingLine*>(
                      mScene.mManager->GetEffect(Marker(kVHGoalMarkerLine, i).mEffect)),
                  nullptr)
            << i;
        const VHEffect* const icon = mScene.mManager->GetEffect(Marker(1, i).mEffect);
        ASSERT_NE(dynamic_cast<const VHE3DIcon*>(icon), nullptr) << i;
        EXPECT_EQ(icon->GetGraphicObject(), gMediaTable[3]) << i;
    }
}

// No tick or rebuild runs here, so the selected unit adds no goal markers and the effect count
// grows by the order marker alone.
TEST_F(VHGraphicalGoalManagerTest, OrderMarkersArePrivateUnsavedAndInTheirQueue)
{
    VHComplexUnit* const unit = Select(kFixtureSwordsman, 8.0f, 8.0f);
    VHEffectPresentation presentation;
    struct Case
    {
        const char* name;
        bool onUnit;
        long queue;
        unsigned long owner;
    };
    const Case cases[] = {
        {"at a point", false, 0, 1}, {"on a unit", true, 2, 1}, {"another player's", false, 1, 2}};
    for (const Case& c : cases) {
        // Markers of earlier cases stay in the manager, so the count is compared with the one just
        // before.
        const unsigned long before = mScene.mManager->GetEffectCount();
        // The unit is passed either as the one ordered to a point or as the target marked; the
        // marker's mUnit is the same unit in both cases.
        ASSERT_TRUE(presentation.CreateOrderMarker(
            VHDbDataRoot::kConfirmation1, GE3DPoint(10.5f, 10.5f, 0.0f), c.onUnit ? nullptr : unit,
            c.onUnit ? unit : nullptr, c.queue, c.owner))
            << c.name;
        ASSERT_EQ(mScene.mManager->GetEffectCount(), before + 1) << c.name;
        // The newest effect is expected at the front of the list; the different queues of the
        // cases, 0, 2 and 1, would reveal an older marker.
        auto* const marker =
            dynamic_cast<VHE3DCommandConfirmation*>(mScene.mManager->GetFirstEffect());
        ASSERT_NE(marker, nullptr) << c.name;
        EXPECT_EQ(marker->mUnit, unit) << c.name;
        EXPECT_EQ(marker->mGoalQueue, static_cast<uint64_t>(c.queue)) << c.name;
        EXPECT_TRUE(marker->IsPlayerOnly()) << c.name;
        EXPECT_EQ(marker->mPlayer, static_cast<int64_t>(c.owner)) << c.name;
        EXPECT_FALSE(marker->mSaved) << c.name;
        // Player 1 is the local player, so the marker owned by player 2 exists like the others but
        // queues nothing to draw.
        const bool shown = VHParticleTest::QueuedPass(*marker) != 0;
        EXPECT_EQ(shown, c.owner == 1) << c.name << ": only its owner sees it";
    }
    EXPECT_FALSE(presentation.CreateOrderMarker(9999, GE3DPoint(), unit, nullptr, 0, 1))
        << "an unknown effect makes none";
}

} // namespace
