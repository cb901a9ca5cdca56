// The render-list fill on the units' fixture world: a 16 x 16 map of two players at war (player 1
// local), seen from above through a perspective view, every class drawn with a small box. What
// each unit becomes (which list, how often, how opaque, with which shadow), which units the
// picker holds afterwards, the remembered buildings of unseen tiles, placement previews, range
// rings, pools that run out, and the tree cache's tiles.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "VHDoppelgangerManager.h"
#include "GERecordingRasterizer.h"
#include "TMTestClock.h"
#include "TSReadWriteLock.h"
#include "VHGhostUnit.h"
#include "VHLighting.h"
#include "VHModOverridables.h"
#include "VHModHost.h"
#include "VHMouse.h"
#include "VHRenderTestWorld.h"
#include "VHRendererHost.h"
#include "VHUnitRenderState.h"

namespace {

using VHRenderTest::kFixtureHouse;
using VHRenderTest::kFixtureSwordsman;
using VHRenderTest::kFixtureTree;
using VHRenderTest::kFixtureWaypointMarker;
using FillWorld = VHRenderTest::RenderWorld;

// Three units in sight of the local player. The house covers two tiles a side, so a walk over the
// tiles can meet it more than once; the fill has to keep it to one record, one picker entry and
// one ground shadow like the soldiers.
TEST(VHRenderListsFillTest, EveryVisibleUnitIsDrawnOnceAndRegisteredWithThePicker)
{
    FillWorld w;
    VHComplexUnit* const own = w.Make(kFixtureSwordsman, 1, 15.5f, 15.5f);
    VHComplexUnit* const enemy = w.Make(kFixtureSwordsman, 2, 17.5f, 15.5f);
    VHComplexUnit* const house = w.Make(kFixtureHouse, 2, 16.0f, 18.0f);
    w.Fill();
    for (const VHUnit* unit :
         {static_cast<VHUnit*>(own), static_cast<VHUnit*>(enemy), static_cast<VHUnit*>(house)})
        EXPECT_EQ(FillWorld::UnitRecords(unit), 1u) << unit->mUnitClass->mUnitType;
    EXPECT_TRUE(w.mPicker.Contains(own));
    EXPECT_TRUE(w.mPicker.Contains(enemy));
    EXPECT_TRUE(w.mPicker.Contains(house)) << "a two-tile building is registered once";
    EXPECT_EQ(w.mPicker.GetCount(), 3u);
    EXPECT_EQ(VHRenderLists::sInstance.mUnitShadows.Size(), 3u);
    const VHRenderUnit* const record = FillWorld::Record(enemy);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->mOwner, 2);
    EXPECT_FALSE(record->mDimmed);
    EXPECT_FLOAT_EQ(record->mOpacity, 1.0f);

    // A second fill in the same frame does nothing; the next frame fills anew.
    VHRenderObject::FillRenderLists();
    EXPECT_EQ(FillWorld::UnitRecords(own), 1u);
    // The counts stay at 1 and 3 because a new frame replaces what the last one listed and
    // registered; if it added to them they would be 2 and 6.
    w.Fill();
    EXPECT_EQ(FillWorld::UnitRecords(own), 1u);
    EXPECT_EQ(w.mPicker.GetCount(), 3u);
}

// A unit can be missing for two separate reasons, and the test takes them apart: first the tile is
// not seen, then the whole world is seen and the place behind the camera alone keeps a unit out.
TEST(VHRenderListsFillTest, UnitsOutsideTheViewOrOnUnseenTilesAreNotDrawn)
{
    FillWorld w;
    VHComplexUnit* const inView = w.Make(kFixtureSwordsman, 2, 16.5f, 16.5f);
    // Behind the camera.
    VHComplexUnit* const behind = w.Make(kFixtureSwordsman, 2, 16.5f, 0.5f);
    // With the flag off the local player sees by its tiles' sight counts, and this test gives it
    // none.
    w.mWorld.mPlayers[1]->mWorldVisible = false;
    w.Fill();
    EXPECT_EQ(FillWorld::UnitRecords(inView), 0u) << "the tile is not seen";
    w.mWorld.mPlayers[1]->mWorldVisible = true;
    w.Fill();
    EXPECT_EQ(FillWorld::UnitRecords(inView), 1u);
    // The world is visible at this point, so it is the view that rejects this unit, both for the
    // lists and for the picker.
    EXPECT_EQ(FillWorld::UnitRecords(behind), 0u);
    EXPECT_FALSE(w.mPicker.Contains(behind));
}

// The two markers are of the same class and lie in the same row, both near the middle of the view;
// the owner is what decides between them.
TEST(VHRenderListsFillTest, AnotherPlayersWaypointMarkerIsNeverDrawn)
{
    FillWorld w;
    VHUnit* const own = w.MakeSimple(kFixtureWaypointMarker, 1, 15, 16);
    VHUnit* const other = w.MakeSimple(kFixtureWaypointMarker, 2, 17, 16);
    w.Fill();
    EXPECT_EQ(FillWorld::UnitRecords(own), 1u);
    EXPECT_EQ(FillWorld::UnitRecords(other), 0u);
}

// GetUnitOpacity gives two answers, the opacity through its second argument and whether the unit
// is translucent as its result. The fill must file the unit by the second and offer it to the
// picker by the first, which is why the table holds both.
TEST(VHRenderListsFillTest, HiddenUnitsModeAndCloakSetTheOpacity)
{
    struct Case
    {
        const char* name;
        long mode;
        long owner;
        bool cloaked;
        long type;
        float opacity;
        // Both the expected result of GetUnitOpacity and the choice of list: true means
        // mTranslucentUnits, false mOpaqueUnits.
        bool translucent;
    };
    const Case cases[] = {
        {"mode 2: a building is see-through", 2, 2, false, kFixtureHouse, 0.35f, true},
        {"mode 0: a building stays opaque", 0, 2, false, kFixtureHouse, 1.0f, false},
        {"mode 2 leaves soldiers alone", 2, 2, false, kFixtureSwordsman, 1.0f, false},
        {"an own cloaked soldier is faint", 1, 1, true, kFixtureSwordsman, 0.6f, true},
        {"an enemy's cloaked soldier is invisible", 1, 2, true, kFixtureSwordsman, 0.0f, true},
    };
    for (const Case& c : cases) {
        FillWorld w;
        // The mode must be set before the opacity is asked for: mode 2 turns the house to 0.35 but
        // leaves the soldier at 1, and mode 0 leaves the house at 1.
        w.mHiddenMode = c.mode;
        VHComplexUnit* const unit = w.Make(c.type, c.owner, 16.0f, 16.0f);
        unit->mIsCloaked = c.cloaked;
        // A value no case expects, so an opacity left unwritten fails the comparison.
        float opacity = -1.0f;
        EXPECT_EQ(VHRenderObject::GetUnitOpacity(unit, opacity), c.translucent) << c.name;
        EXPECT_FLOAT_EQ(opacity, c.opacity) << c.name;
        w.Fill();
        VHRenderLists& lists = VHRenderLists::sInstance;
        // This holds for the enemy's cloaked soldier too: at opacity 0 it still gets its one
        // record in the translucent list, so being invisible is not the same as being left out of
        // the lists.
        EXPECT_EQ(
            FillWorld::CountIn(c.translucent ? lists.mTranslucentUnits : lists.mOpaqueUnits, unit),
            1u)
            << c.name;
        // An opacity equal to the floor is still pickable. The invisible soldier at 0 has a record
        // but no picker entry.
        EXPECT_EQ(w.mPicker.Contains(unit), c.opacity >= kVHPickOpacityFloor)
            << c.name << ": fainter than the floor is not pickable";
    }
}

// The mod's answer is applied last and decides the translucency as well: a plain soldier starts at
// 1.0, the handler makes it 1.0 * 0.5 = 0.5, and the result turns from false to true with it.
TEST(VHRenderListsFillTest, AModsOpacityAnswerHasTheLastWord)
{
    FillWorld w;
    VHComplexUnit* const unit = w.Make(kFixtureSwordsman, 2, 16.0f, 16.0f);
    // A mod host whose unit_opacity handlers halve the renderer's answer.
    class HalfOpacity : public VHModHost
    {
    public:
        // The host names the events it handles, and the opacity event is the one it says yes to
        // here.
        bool HandlesEvent(const long event) override { return event == kVHModEventUnitOpacity; }
        float AskUnitOpacity(const VHUnit*, const float opacity) override { return opacity * 0.5f; }
    };
    HalfOpacity host;
    VHSetModHost(&host);
    float opacity = 0.0f;
    EXPECT_TRUE(VHRenderObject::GetUnitOpacity(unit, opacity));
    EXPECT_FLOAT_EQ(opacity, 0.5f);
    // The host is a local, so the global must let go of it before the test ends. The same question
    // asked again then gives 1.0 and false, which shows that the mod's answer was not kept.
    VHSetModHost(nullptr);
    EXPECT_FALSE(VHRenderObject::GetUnitOpacity(unit, opacity));
    EXPECT_FLOAT_EQ(opacity, 1.0f);
}

// Trees on (15, 15), (16, 16) and (17, 17) form a diagonal, so the middle one has a neighbour at
// two opposite corners and the outer two have one each within the row of three. The tree on (12,
// 18) stands alone.
TEST(VHRenderListsFillTest, TreesAreJitteredScaledAndLoseTheirShadowBetweenDiagonalNeighbours)
{
    FillWorld w;
    VHUnit* const middle = w.MakeSimple(kFixtureTree, 0, 16, 16);
    w.MakeSimple(kFixtureTree, 0, 15, 15);
    w.MakeSimple(kFixtureTree, 0, 17, 17);
    VHUnit* const lone = w.MakeSimple(kFixtureTree, 0, 12, 18);
    w.Fill();
    VHRenderLists& lists = VHRenderLists::sInstance;
    EXPECT_EQ(lists.mOpaqueObjects.Size(), 4u);
    // Four shadow records for four trees: the middle tree keeps its record and loses the shadow
    // through a width of 0, so the count alone would not show it.
    EXPECT_EQ(lists.mObjectShadows.Size(), 4u);
    EXPECT_EQ(lists.mOpaqueUnits.Size(), 0u) << "trees are objects, not units";
    for (const auto& entry : lists.mOpaqueObjects.Get()) {
        const VHRenderShadow& r = *entry.second;
        // The tile is found again by rounding the drawn place down, so a tree moved to 16.3 still
        // counts as the one on tile 16. This relies on the offset leaving a tree inside its own
        // tile.
        const long tileX = static_cast<long>(std::floor(r.mPosition.x));
        const long tileY = static_cast<long>(std::floor(r.mPosition.y));
        const VHUnit* const unit = tileX == 16 && tileY == 16   ? middle
                                   : tileX == 12 && tileY == 18 ? lone
                                                                : nullptr;
        // The two outer trees of the diagonal are passed over; the checks below are for the middle
        // and the lone tree.
        if (unit == nullptr)
            continue;
        float x = 0.0f;
        float y = 0.0f;
        // The expected place and scale are worked out from the tile and the unit's id, so what is
        // checked is that the record agrees with these functions, not how large the offsets are.
        VHTreePosition(tileX, tileY, 1, unit->mUnitID, x, y);
        EXPECT_FLOAT_EQ(r.mPosition.x, x);
        EXPECT_FLOAT_EQ(r.mPosition.y, y);
        EXPECT_FLOAT_EQ(r.mModelScale, VHTreeScale(1.0f, unit->mUnitID));
        EXPECT_FLOAT_EQ(r.mShadowWidth, unit == middle ? 0.0f : 0.8f)
            << "only the tree between two diagonal neighbours loses its shadow";
    }
}

// The tile's tree record keeps the tree's place and scale between frames; a tree whose id or whose
// class's scale changed between two frames is drawn at its new place and scale.
TEST(VHRenderListsFillTest, ATreesKeptPlaceAndScaleFollowItsIdAndItsClassScale)
{
    // What is changed between the two frames: a step added to the tree's id, and the scale its
    // class gets. The last case changes neither and checks that the kept values are still right.
    struct Case
    {
        const char* mName;
        uint64_t mIdStep;
        float mClassScale;
    };
    const Case cases[] = {
        {"another id", 7, 1.0f},
        {"another class scale", 0, 1.5f},
        {"unchanged", 0, 1.0f},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.mName);
        FillWorld w;
        VHUnit* const tree = w.MakeSimple(kFixtureTree, 0, 13, 17);
        w.Fill();
        ASSERT_EQ(VHRenderLists::sInstance.mOpaqueObjects.Size(), 1u);
        // The tree stays on its tile and remains the same object, so a record checked by tile and
        // unit alone would still look valid. The new id changes place and scale, since both
        // functions take it; the class's scale changes the scale alone.
        tree->mUnitID += test.mIdStep;
        tree->mUnitClass->mScale = test.mClassScale;
        w.Fill();
        const auto& drawn = VHRenderLists::sInstance.mOpaqueObjects.Get();
        ASSERT_EQ(drawn.size(), 1u);
        const VHRenderShadow& r = *drawn.front().second;
        float x = 0.0f;
        float y = 0.0f;
        VHTreePosition(13, 17, 1, tree->mUnitID, x, y);
        EXPECT_FLOAT_EQ(r.mPosition.x, x);
        EXPECT_FLOAT_EQ(r.mPosition.y, y);
        EXPECT_FLOAT_EQ(r.mModelScale, VHTreeScale(test.mClassScale, tree->mUnitID));
    }
}

// A fill that runs out of records leaves the rest undrawn for that frame, and the pool is larger
// for the next one. With a capacity of N, the N + 1 markers give N records, then N + 1 records
// from a pool of 2N.
TEST(VHRenderListsFillTest, AFullPoolDrawsWhatFitsAndTheNextFrameDrawsEverything)
{
    FillWorld w;
    VHRenderLists& lists = VHRenderLists::sInstance;
    // Read rather than assumed, because the lists are a single shared instance and the pool's size
    // can change from one fill to the next.
    const uint64_t capacity = lists.UnitCapacity();
    // One more marker than the pool holds, on tiles near the middle.
    const unsigned long count = static_cast<unsigned long>(capacity) + 1;
    // The markers go row by row over tiles 10 to 21 in both directions: marker 13 lands on (11,
    // 11), and marker 144 starts again at (10, 10), so tiles may hold several.
    for (unsigned long i = 0; i < count; ++i)
        w.MakeSimple(kFixtureWaypointMarker, 1, 10 + static_cast<long>(i % 12),
                     10 + static_cast<long>((i / 12) % 12));
    w.Fill();
    EXPECT_EQ(lists.mOpaqueUnits.Size(), capacity);
    // Nothing was added or removed in between; the frame that ran out is what makes this one
    // larger.
    w.Fill();
    EXPECT_EQ(lists.mOpaqueUnits.Size(), count);
    EXPECT_EQ(lists.UnitCapacity(), capacity * 2);
}

// The memory is handled by the test itself: the tiles are marked as explored but not seen, the
// manager is told that the home tile was hidden, and later that it is shown. The fill has to draw
// either the memory or the live house, but not both.
TEST(VHRenderListsFillTest, ARememberedBuildingIsDrawnDimmedUntilItsTileIsSeenAgain)
{
    FillWorld w;
    VHDoppelgangerManager manager;
    // The manager is a local, so the global pointer is kept here and put back at the end.
    VHDoppelgangerManager* const saved = gDoppelgangerManager;
    gDoppelgangerManager = &manager;
    VHComplexUnit* const house = w.Make(kFixtureHouse, 2, 16.0f, 18.0f);
    VHPlayer* const local = w.mWorld.mPlayers[1];
    // The local player saw the house and sees its tiles no more: it keeps a memory on each.
    local->mWorldVisible = false;
    VHMap* const map = w.mWorld.mWorld.GetMap();
    // The house stands on two by two tiles starting at its mTileX and mTileY, and the local
    // player's count on those four is set to explored.
    for (long dy = 0; dy < 2; ++dy)
        for (long dx = 0; dx < 2; ++dx) {
            VHTile* const tile = map->GetTileAtLocation(house->mTileX + dx, house->mTileY + dy);
            ASSERT_NE(tile, nullptr);
            tile->SetSightCount(static_cast<unsigned long>(local->mPlayerNumber),
                                kRTSSightExplored);
        }
    VHTile* const home = map->GetTileAtLocation(house->mTileX, house->mTileY);
    manager.TileHidden(home, house->mTileX, house->mTileY, local);
    // The drawing below depends on this memory, so the test stops if the manager did not make one.
    ASSERT_FALSE(home->mDoppelgangers.empty());
    w.Fill();
    const VHRenderUnit* record = FillWorld::Record(house);
    ASSERT_NE(record, nullptr) << "the memory is drawn";
    EXPECT_TRUE(record->mDimmed);
    EXPECT_EQ(FillWorld::UnitRecords(house), 1u) << "one record for a memory on two tiles";
    EXPECT_EQ(FillWorld::CountIn(VHRenderLists::sInstance.mTranslucentUnits, house), 1u)
        << "a remembered building may hide units";

    // Seen again: the memory goes and the live house takes its place.
    manager.TileShown(home, house->mTileX, house->mTileY, local);
    // With the whole world visible the explored counts set above no longer matter, so the live
    // house can be drawn without giving sight back tile by tile.
    local->mWorldVisible = true;
    w.Fill();
    // Looked up again after the fill, as the record of the earlier frame must not be used for this
    // one.
    record = FillWorld::Record(house);
    ASSERT_NE(record, nullptr);
    EXPECT_FALSE(record->mDimmed);
    EXPECT_EQ(FillWorld::UnitRecords(house), 1u);
    gDoppelgangerManager = saved;
}

// Three fills with the same ghost in the world's list: the flag gGhostUnitsChanged alone decides
// whether it is copied, so the first and the last frame hold no ghost records although the ghost
// is there throughout.
TEST(VHRenderListsFillTest, PlacementPreviewsAreCopiedUnderTheGhostLockWhileMarkedPresent)
{
    FillWorld w;
    VHGhostUnit* const ghost = new VHGhostUnit(kFixtureHouse, w.mWorld.mPlayers[1], true);
    ghost->mTransformation.SetPosition(GE3DPoint(16.0f, 16.0f, 0.5f));
    ghost->mTileX = 16;
    ghost->mTileY = 16;
    // A single cell away from the diagonal is set in both grids, so a copy with its two indices
    // swapped would miss it.
    ghost->mHeights[3][4] = 0.25f;
    ghost->mSquares[3][4] = 1;
    ghost->mCanPlace = true;
    w.mWorld.mWorld.mGhostUnits.push_back(ghost);
    gGhostUnitsChanged = false;
    w.Fill();
    EXPECT_TRUE(VHRenderLists::sInstance.mGhostRecords.empty()) << "not marked present";
    gGhostUnitsChanged = true;
    w.Fill();
    ASSERT_EQ(VHRenderLists::sInstance.mGhostRecords.size(), 1u);
    const VHRenderUnitRecord& record = VHRenderLists::sInstance.mGhostRecords[0];
    // The copy lies slightly higher than the ghost itself: 0.5 becomes 0.501.
    EXPECT_FLOAT_EQ(record.mTransformation.GetPosition().z, 0.501f);
    EXPECT_EQ(record.mGhostTileX, 16);
    EXPECT_FLOAT_EQ(record.mGhostHeights[3][4], 0.25f);
    EXPECT_EQ(record.mGhostSquares[3][4], 1);
    EXPECT_TRUE(record.mGhostCanPlace);
    // The footprint comes from the house's class, two tiles a side; it was not set on the ghost
    // above.
    EXPECT_EQ(record.mFootprint, 2);
    gGhostUnitsChanged = false;
    w.Fill();
    EXPECT_TRUE(VHRenderLists::sInstance.mGhostRecords.empty()) << "each frame starts empty";
}

// The interface's selection control drags over the whole view.
class DraggingHost : public VHRendererHost
{
public:
    // The host installs itself and takes itself out again, so its scope is the time during which
    // the interface seems to drag. Another host must not be installed in between, since the
    // destructor leaves none.
    DraggingHost() { VHSetRendererHost(this); }
    ~DraggingHost() override { VHSetRendererHost(nullptr); }
    bool GetSelectionDragRectangle(GERectangle& rectangle) override
    {
        // The rectangle is written whether or not there is a drag; the result says whether it
        // counts.
        rectangle = GERectangle::FromEdges(0.0f, 0.0f, 640.0f, 480.0f);
        return mDragging;
    }
    bool mDragging = true;
};

// Being inside the rectangle is not enough for a bar. Both soldiers are inside it, but the enemy
// is drawn without one because it is not the local player's.
TEST(VHRenderListsFillTest, TheLocalPlayersUnitsInsideADragRectangleGetBars)
{
    FillWorld w;
    DraggingHost host;
    VHComplexUnit* const own = w.Make(kFixtureSwordsman, 1, 15.5f, 15.5f);
    VHComplexUnit* const enemy = w.Make(kFixtureSwordsman, 2, 17.5f, 15.5f);
    // Half the hit points, so the bar's fraction must be 0.5 and cannot be mistaken for the 1.0 of
    // an unhurt unit.
    own->mHitPoints = own->GetMaxHitPoints() / 2;
    w.Fill();
    EXPECT_TRUE(gU4E9230.empty()) << "the rectangle picks from the last frame's units";
    w.Fill();
    // The second frame finds the soldier that the first one registered with the picker, so a new
    // drag shows its bars one frame late.
    EXPECT_EQ(gU4E9230, std::vector<unsigned long>{static_cast<unsigned long>(own->mUnitID)});
    const auto& bars = VHRenderLists::sInstance.mUnitsWithBars;
    ASSERT_EQ(bars.size(), 1u);
    EXPECT_EQ(bars[0]->mUnitID, static_cast<int64_t>(own->mUnitID));
    EXPECT_FLOAT_EQ(bars[0]->mHealthFractions[0], 0.5f);
    EXPECT_EQ(FillWorld::UnitRecords(enemy), 1u);
    host.mDragging = false;
    // The end of the drag has no such delay: one fill empties both the list of ids and the bars.
    w.Fill();
    EXPECT_TRUE(gU4E9230.empty());
    EXPECT_TRUE(VHRenderLists::sInstance.mUnitsWithBars.empty());
}

// The scenario editor over the whole view: its selection rectangle while it drags, the units it
// has selected, and the game's selection control dragging too (which the free camera ignores).
class EditorHost : public VHRendererHost
{
public:
    EditorHost() { VHSetRendererHost(this); }
    ~EditorHost() override { VHSetRendererHost(nullptr); }
    bool GetEditorDragRectangle(GERectangle& rectangle) override
    {
        rectangle = GERectangle::FromEdges(0.0f, 0.0f, 640.0f, 480.0f);
        return mDragging;
    }
    bool GetSelectionDragRectangle(GERectangle& rectangle) override
    {
        rectangle = GERectangle::FromEdges(0.0f, 0.0f, 640.0f, 480.0f);
        // Dragging throughout, so if the free camera's frames asked this control too, its units
        // would appear even after the editor's own drag has ended.
        return true;
    }
    bool IsSelectedInEditor(const VHUnit* unit) override
    {
        // Units are matched by address, so the list has to be emptied or replaced before any of
        // them goes away.
        return std::find(mSelected.begin(), mSelected.end(), unit) != mSelected.end();
    }
    bool mDragging = true;
    std::vector<const VHUnit*> mSelected;
};

// Three stages: the editor's rectangle, then the editor's selection without a rectangle, then the
// normal camera, where neither of them counts and the game's own rectangle takes over. The tree
// shows that the editor reaches objects as well, which the game's rectangle does not.
TEST(VHRenderListsFillTest, WithTheFreeCameraTheEditorsRectangleAndSelectionGiveBars)
{
    FillWorld w;
    EditorHost host;
    gFreeCamera = true;
    VHComplexUnit* const own = w.Make(kFixtureSwordsman, 1, 15.5f, 15.5f);
    VHComplexUnit* const enemy = w.Make(kFixtureSwordsman, 2, 17.5f, 15.5f);
    VHUnit* const tree = w.MakeSimple(kFixtureTree, 0, 16, 18);
    // Sorted, because which units have bars is the question here and not the order in which they
    // were listed.
    const auto barIds = []() {
        std::vector<int64_t> ids;
        for (const VHRenderUnit* record : VHRenderLists::sInstance.mUnitsWithBars)
            ids.push_back(record->mUnitID);
        std::sort(ids.begin(), ids.end());
        return ids;
    };
    w.Fill();
    EXPECT_TRUE(gU4E9230.empty()) << "the rectangle picks from the last frame's units";
    w.Fill();
    std::vector<unsigned long> inside(gU4E9230);
    std::sort(inside.begin(), inside.end());
    std::vector<unsigned long> expected{static_cast<unsigned long>(own->mUnitID),
                                        static_cast<unsigned long>(enemy->mUnitID),
                                        static_cast<unsigned long>(tree->mUnitID)};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(inside, expected) << "every owner's units and the tree";
    // The tree's id is in the rectangle's list but not here: units and objects have separate lists
    // of bars, and the tree's entry is counted in the line below.
    EXPECT_EQ(barIds(), (std::vector<int64_t>{static_cast<int64_t>(own->mUnitID),
                                              static_cast<int64_t>(enemy->mUnitID)}));
    EXPECT_EQ(VHRenderLists::sInstance.mObjectsWithBars.size(), 1u);
    // Not dragging: the editor's selection alone, a unit's and a tree's.
    host.mDragging = false;
    // One fill is enough for the selection, as the host is asked about the units of the frame
    // being made, while a rectangle works on those of the frame before.
    host.mSelected = {enemy, tree};
    w.Fill();
    EXPECT_TRUE(gU4E9230.empty()) << "the game's selection control is not asked";
    EXPECT_EQ(barIds(), std::vector<int64_t>{static_cast<int64_t>(enemy->mUnitID)});
    ASSERT_EQ(VHRenderLists::sInstance.mObjectsWithBars.size(), 1u);
    EXPECT_FLOAT_EQ(VHRenderLists::sInstance.mObjectsWithBars[0]->mSelectionSize, 0.5f);
    // Without the free camera the editor's selection counts for nothing.
    gFreeCamera = false;
    // The own soldier is chosen both by the editor and by the game's rectangle, the enemy and the
    // tree by the editor alone. Their missing bars therefore show that the editor's selection is
    // ignored.
    host.mSelected = {own, enemy, tree};
    w.Fill();
    // The second fill works from a frame that was itself made without the free camera.
    w.Fill();
    EXPECT_EQ(barIds(), std::vector<int64_t>{static_cast<int64_t>(own->mUnitID)})
        << "the game's rectangle takes the local player's units only";
    EXPECT_TRUE(VHRenderLists::sInstance.mObjectsWithBars.empty());
}

// Fifty steps round the circle need fifty-one points, the last one lying on the first again so
// that the strip has no gap.
TEST(VHRenderListsFillTest, ARangeRingIsAClosedStripOfFiftyOnePointsAroundTheUnit)
{
    FillWorld w;
    // Rings are added to a shared list, so it is emptied before the count and again at the end.
    gU529050.clear();
    GETransformation at;
    at.SetPosition(GE3DPoint(16.0f, 16.0f, 0.0f));
    VHRenderObject::DrawGroundCircle(at, 3.0f, 1);
    EXPECT_TRUE(gU529050.empty()) << "only kind 2 draws";
    VHRenderObject::DrawGroundCircle(at, 3.0f, 2);
    ASSERT_EQ(gU529050.size(), 1u);
    const auto& points = gU529050[0].mPoints;
    ASSERT_EQ(points.size(), 51u);
    // At the angle -pi the place is 16 + 3 * cos(-pi) = 13 across and 16 + 3 * sin(-pi) = 16
    // along, up to rounding.
    EXPECT_FLOAT_EQ(points[0].first.x, 13.0f) << "the ring starts at the angle -pi";
    EXPECT_NEAR(points[0].first.y, 16.0f, 1e-5);
    EXPECT_EQ(points[50].first.x, points[0].first.x);
    // The first point's second value is 3 * sin(2 pi / 50), about 0.37600. The length of the arc
    // would be about 0.37699 and that of the chord about 0.37674, both outside the tolerance of
    // 1e-5.
    EXPECT_NEAR(points[0].second, 3.0f * std::sin(6.2831855f / 50.0f), 1e-5);
    // No point may leave the circle: the distance from the centre (16, 16) is the radius 3 for the
    // whole strip.
    for (const auto& point : points)
        EXPECT_NEAR(std::hypot(point.first.x - 16.0f, point.first.y - 16.0f), 3.0f, 1e-4);
    gU529050.clear();
}

// Two cases that differ in the owner alone: either soldier under the pointer becomes the hovered
// record, but the name is offered just for the one that is not the local player's.
TEST(VHRenderListsFillTest, TheUnitUnderThePointerGetsItsBarsAndAnotherPlayersItsOwnersName)
{
    struct Case
    {
        const char* name;
        long owner;
        bool named;
    };
    for (const Case& c : {Case{"an enemy's soldier", 2, true}, Case{"an own soldier", 1, false}}) {
        FillWorld w;
        VHMouse mouse;
        mouse.SetBounds(0, 0, 640, 480);
        // The middle of the 640 x 480 view, where the soldier placed at (16, 16) is found.
        mouse.SetPosition(320, 240);
        VHMouse* const saved = gMouse;
        // The mouse lives for one case, so the saved pointer has to be put back before the case
        // ends.
        gMouse = &mouse;
        w.mWorld.mPlayers[2]->SetName(UWideString("Rival"));
        VHComplexUnit* const unit = w.Make(kFixtureSwordsman, c.owner, 16.0f, 16.0f);
        // The hover test looks among the units already registered with the picker, so this frame
        // registers the soldier and the next one finds it.
        w.Fill();
        EXPECT_EQ(VHRenderLists::sInstance.mHoveredUnit, nullptr)
            << c.name << ": the first frame has nothing registered to hover";
        w.Fill();
        const VHRenderUnit* const hovered = VHRenderLists::sInstance.mHoveredUnit;
        ASSERT_NE(hovered, nullptr) << c.name;
        EXPECT_EQ(hovered->mUnitID, static_cast<int64_t>(unit->mUnitID)) << c.name;
        EXPECT_FLOAT_EQ(hovered->mHealthFractions[0], 1.0f) << c.name;
        // For a foreign unit gU529044 is the hovered record itself, not a copy; for an own unit it
        // must be something else.
        EXPECT_EQ(gU529044 == hovered, c.named) << c.name;
        if (c.named) {
            EXPECT_TRUE(gU529030 == UWideString("Rival"));
        }
        gMouse = saved;
    }
}

// A rasterizer that draws sun shadows.
class ShadowRasterizer : public GERecordingRasterizer
{
public:
    // Says yes to capability 259 and no to any other, which is what lets the fill look for shadow
    // casters.
    bool GetCaps(unsigned long capability, unsigned long) override { return capability == 259; }
};

// The soldiers are placed in one row, at 8.5, 16.5 and 24.5, so the light's direction is what sets
// the outer two apart: they are equally far from the middle one, and the one the light comes from
// is taken as a caster.
TEST(VHRenderListsFillTest, UnitsJustOutsideTheViewOnTheSunsSideCastShadowsIntoIt)
{
    FillWorld w;
    ShadowRasterizer rasterizer;
    rasterizer.Activate();
    rasterizer.ActivateRenderingSurface(0, nullptr, nullptr, 640, 480);
    GERasterizer* const savedRasterizer = gRasterizer;
    gRasterizer = &rasterizer;
    // gShadowQuality is a pointer, so from here on it reads this local. Setting quality to 1
    // further down takes effect with no second assignment, and the pointer must be put back before
    // the local dies.
    long quality = 2;
    long* const savedQuality = gShadowQuality;
    gShadowQuality = &quality;
    // The view covers tiles 14 to 18 of rows 14 to 18; the light falls towards -x, so shadows
    // reach in from the tiles on the +x side.
    VHMap* const map = w.mWorld.mWorld.GetMap();
    const GEVector savedLight = gU4E9210;
    VHComplexUnit* const inside = w.Make(kFixtureSwordsman, 2, 16.5f, 16.5f);
    VHComplexUnit* const sunSide = w.Make(kFixtureSwordsman, 2, 24.5f, 16.5f);
    VHComplexUnit* const farSide = w.Make(kFixtureSwordsman, 2, 8.5f, 16.5f);
    VHUnit* const tree = w.MakeSimple(kFixtureTree, 0, 25, 15);
    // Run before both fills, because a fill may replace the light and the rows; without it the
    // second result could come from another sun or another view instead of the lower quality.
    const auto fill = [&]() {
        // The frame's lighting step takes the sun from the world whenever the time of day moved.
        gU4E9210 = GEVector(-0.6f, 0.0f, -0.8f);
        // Both of the world's directions get the same value, so the lighting step arrives at this
        // sun whichever of the two it takes. For a height of 1 the light moves 0.6 / 0.8 = 0.75
        // towards -x.
        w.mWorld.mWorld.mDaylightDirection = GE3DPoint(-0.6f, 0.0f, -0.8f);
        w.mWorld.mWorld.mDaylightOpposite = GE3DPoint(-0.6f, 0.0f, -0.8f);
        // The visible tiles are given by hand: five rows, with columns 14 to 18 in each, so 24 and
        // 25 lie beyond them on the +x side and 8 on the other.
        map->mTerrainMesh.mVisibleRows.clear();
        for (long y = 14; y <= 18; ++y)
            map->mTerrainMesh.mVisibleRows.emplace_back(y, std::make_pair(14L, 18L));
        w.Fill();
    };
    fill();
    VHRenderLists& lists = VHRenderLists::sInstance;
    EXPECT_EQ(FillWorld::UnitRecords(inside), 1u);
    EXPECT_EQ(FillWorld::CountIn(lists.mShadowCasterUnits, sunSide), 1u);
    EXPECT_EQ(FillWorld::CountIn(lists.mShadowCasterUnits, inside), 0u) << "drawn already";
    EXPECT_EQ(FillWorld::CountIn(lists.mShadowCasterUnits, farSide), 0u);
    // Trees have a caster list of their own, so the one on (25, 15) does not appear among the
    // units.
    EXPECT_EQ(lists.mShadowCasterObjects.Size(), 1u) << "the tree on the sun's side";
    EXPECT_FALSE(w.mPicker.Contains(sunSide)) << "shadow casters are not picked";
    EXPECT_FALSE(w.mPicker.Contains(tree));
    // The one entry is the soldier inside the view; a caster takes part in the sun's shadows and
    // in nothing else.
    EXPECT_EQ(lists.mUnitShadows.Size(), 1u) << "nor do they get ground shadows";
    quality = 1;
    fill();
    EXPECT_EQ(lists.mShadowCasterUnits.Size(), 0u) << "no sun shadows at quality 1";
    // The rasterizer and the quality are locals of this test, so these globals have to be restored
    // before it returns.
    gU4E9210 = savedLight;
    gShadowQuality = savedQuality;
    gRasterizer = savedRasterizer;
}

// A release has to undo what a fill holds on to, the picker's references included, or units would
// outlive the scene. What the players themselves hold must stay.
TEST(VHRenderListsFillTest, SceneReleaseEmptiesTheListsAndLetsThePickersUnitsGo)
{
    FillWorld w;
    VHComplexUnit* const unit = w.Make(kFixtureSwordsman, 2, 16.0f, 16.0f);
    // The count before any fill. The later checks are made against it, so they do not depend on
    // how many references the world itself holds.
    const long alone = unit->GetReferenceCount();
    GETransformation at;
    at.SetPosition(GE3DPoint(16.0f, 16.0f, 0.0f));
    w.Fill();
    // Adds a ring, so that the emptiness checked after the release is not there from the start.
    VHRenderObject::DrawGroundCircle(at, 2.0f, 2);
    EXPECT_EQ(unit->GetReferenceCount(), alone + 1) << "the picker holds the drawn unit";
    VHUnloadRenderLists();
    VHRenderLists& lists = VHRenderLists::sInstance;
    EXPECT_EQ(lists.mOpaqueUnits.Size() + lists.mUnitShadows.Size(), 0u);
    EXPECT_EQ(lists.mUsedUnits, 0u);
    EXPECT_TRUE(gU529050.empty());
    EXPECT_EQ(w.mPicker.GetCount(), 0u);
    EXPECT_EQ(unit->GetReferenceCount(), alone);
    EXPECT_EQ(w.mGraphic.mModels[0], w.mBox) << "the players' own use of the media stays";
}

TEST(VHTreeCacheTest, EveryTileOfTheMapHasItsOwnSlotAndTilesBeyondItHaveNone)
{
    // A 16 x 16 map's tiles reach 32 in both directions: a cache of width x width slots would
    // let (16, 0) and (0, 1) share a slot and (20, 20) fall outside it.
    VHTreeCache cache;
    // The addresses of these three numbers serve as the identities of three trees.
    const int a = 1;
    const int b = 2;
    const int c = 3;
    // With 32 slots a side the three tiles are apart. With 16 a side, (16, 0) and (0, 1) would
    // both come to slot 16 and (20, 20) to slot 340, past the 256 there are.
    const long side = 32;
    VHTreeRecord* const first = cache.GetRecord(nullptr, 0, side, &a, 16, 0, 1.0f);
    VHTreeRecord* const second = cache.GetRecord(nullptr, 0, side, &b, 0, 1, 2.0f);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    VHTreeRecord* const far = cache.GetRecord(nullptr, 0, side, &c, 20, 20, 3.0f);
    ASSERT_NE(far, nullptr);
    EXPECT_EQ(cache.GetSlotCount(), 32u * 32u);
    // The height 9 is ignored for a tree that already has its record. Getting back 1, and 2 in the
    // next check, shows that neither request started a record again or met the other's.
    EXPECT_EQ(cache.GetRecord(nullptr, 0, side, &a, 16, 0, 9.0f)->mHeight, 1.0f)
        << "the first tile's record is its own";
    EXPECT_EQ(cache.GetRecord(nullptr, 0, side, &b, 0, 1, 9.0f)->mHeight, 2.0f);
    struct Case
    {
        long x;
        long y;
    };
    // Each axis has to be checked by itself: counted row by row, (32, 0) would be slot 32, the one
    // of (0, 1), and (-1, 4) would be slot 127, the one of (31, 3). Both numbers are inside the
    // cache but belong to other tiles.
    for (const Case& off : {Case{32, 0}, Case{0, 32}, Case{-1, 4}, Case{4, -1}})
        EXPECT_EQ(cache.GetRecord(nullptr, 0, side, &a, off.x, off.y, 0.0f), nullptr)
            << off.x << ", " << off.y;
}

// A record belongs to a unit on a tile for one state of the mesh. The height passed in is taken
// when the record is started, so it tells, together with the flags, whether that happened.
TEST(VHTreeCacheTest, AnotherUnitOrAChangedMeshStartsTheRecordAgain)
{
    VHTreeCache cache;
    const int a = 1;
    const int b = 2;
    VHTreeRecord* record = cache.GetRecord(nullptr, 0, 8, &a, 3, 3, 1.0f);
    record->mSphereValid = true;
    record->mTransformationValid = true;
    // The same unit and mesh, so the flags survive and the height stays 1 although 5 is passed.
    record = cache.GetRecord(nullptr, 0, 8, &a, 3, 3, 5.0f);
    EXPECT_TRUE(record->mSphereValid) << "the same tree keeps its sphere";
    EXPECT_FLOAT_EQ(record->mHeight, 1.0f);
    // Another unit on the same tile: what was worked out for the old tree would be wrong for it,
    // so both flags fall and the height becomes 5.
    record = cache.GetRecord(nullptr, 0, 8, &b, 3, 3, 5.0f);
    EXPECT_FALSE(record->mSphereValid);
    EXPECT_FALSE(record->mTransformationValid);
    EXPECT_FLOAT_EQ(record->mHeight, 5.0f);
    // Set again, so that its loss after the next call can be seen.
    record->mSphereValid = true;
    // Unit and tile are as before and the second argument alone goes from 0 to 1, which is enough
    // to drop what was kept.
    record = cache.GetRecord(nullptr, 1, 8, &b, 3, 3, 7.0f);
    EXPECT_FALSE(record->mSphereValid) << "a changed mesh empties the cache";
    EXPECT_FLOAT_EQ(record->mHeight, 7.0f);
}

} // namespace

namespace {

// What a fill made of the units, field by field (floats by bit pattern), in list order, and what
// the picker registered.
std::vector<std::vector<uint8_t>> FilledUnits(const FillWorld& w)
{
    std::vector<std::vector<uint8_t>> filled;
    // Copies a value byte by byte, which makes the comparison stricter than == (0 and -0 differ).
    // It suits flat values alone: a vector would be stored as its pointers, which is why the
    // turret angles further down are put in one at a time.
    const auto put = [](std::vector<uint8_t>& bytes, const auto& value) {
        const uint8_t* const first = reinterpret_cast<const uint8_t*>(&value);
        bytes.insert(bytes.end(), first, first + sizeof(value));
    };
    VHRenderLists& lists = VHRenderLists::sInstance;
    // The lists are walked in a fixed order and the order within them is kept, so two fills are
    // equal only if they also file and sort the units alike.
    for (VHRenderList<VHRenderUnit>* list :
         {&lists.mOpaqueUnits, &lists.mTranslucentUnits, &lists.mUnitShadows})
        for (const auto& entry : list->Get()) {
            const VHRenderUnit& r = *entry.second;
            std::vector<uint8_t> bytes;
            put(bytes, r.mUnitID);
            put(bytes, r.mTransformation);
            put(bytes, r.mTintColor);
            put(bytes, r.mTintAmount);
            put(bytes, r.mTinted);
            put(bytes, r.mOpacity);
            put(bytes, r.mModelScale);
            put(bytes, r.mModelVariant);
            put(bytes, r.mGraphicObject);
            put(bytes, r.mStateKind);
            put(bytes, r.mCurrentFrame);
            put(bytes, r.mNextFrame);
            put(bytes, r.mGroundHeight);
            put(bytes, r.mShadowWidth);
            // The number of angles goes in before the angles, so a missing angle cannot pass for
            // part of another field.
            put(bytes, r.mTurretYaws.size());
            for (const float yaw : r.mTurretYaws)
                put(bytes, yaw);
            filled.push_back(bytes);
        }
    for (unsigned long i = 0; i < w.mPicker.GetCount(); ++i) {
        const VHUnitPickerEntry& e = w.mPicker.GetEntry(i);
        std::vector<uint8_t> bytes;
        // Units, models and graphic objects are compared by address, so results can be compared
        // between fills of one world but not between two worlds.
        put(bytes, e.mUnit);
        put(bytes, e.mTransformation);
        put(bytes, e.mModel);
        put(bytes, e.mScale);
        put(bytes, e.mFrame);
        filled.push_back(bytes);
    }
    return filled;
}

} // namespace

// The fill can read a unit from its fields or from the render state written for it at the end of a
// tick, and both ways must give the same bytes. The last part shows when it chooses which: the
// states count until the write lock is taken again without writing them anew.
TEST(VHRenderListsFillTest, RenderStatesWrittenAtTheEndOfATickGiveTheRecordsOfTheUnitsFields)
{
    FillWorld w;
    VHComplexUnit* const own = w.Make(kFixtureSwordsman, 1, 15.5f, 15.5f);
    VHComplexUnit* const lit = w.Make(kFixtureSwordsman, 2, 17.5f, 15.5f);
    VHComplexUnit* const cloaked = w.Make(kFixtureSwordsman, 1, 16.5f, 17.5f);
    VHComplexUnit* const house = w.Make(kFixtureHouse, 2, 16.0f, 19.0f);
    // Outside the view, so it adds nothing to the frame; it is there to show that the states are
    // written for units that are not drawn too.
    VHComplexUnit* const outside = w.Make(kFixtureSwordsman, 2, 16.5f, 0.5f);
    w.MakeSimple(kFixtureTree, 0, 14, 17);
    // From here on the units get values that differ from the defaults: animation frames, scale,
    // turn, highlight, cloak and turret angles. A field that the render state failed to carry
    // would then change the bytes.
    own->mAnimation = 3;
    own->mPhysicalModel.mFrame = 0;
    own->mNextFrame = 1;
    own->mPhysicalModel.mScale = 1.25f;
    own->mPhysicalModel.mTransformation.Revolve(0.7f, 0.0f, 0.0f);
    lit->mHighlighted = true;
    lit->mColor = GEColor{0.2f, 0.4f, 0.8f};
    cloaked->mIsCloaked = true;
    // The angles must be given their number before they are set by index.
    house->ResizeTurretAngles(2);
    house->mTurretAngles[0] = 0.5f;
    house->mTurretAngles[1] = -1.5f;
    house->mPhysicalModel.mTransformation.SetPosition(GE3DPoint(16.0f, 19.0f, 0.25f));

    w.Fill();
    // Taken before any state was written in this test, so this is the result of reading the
    // fields.
    const std::vector<std::vector<uint8_t>> fromFields = FilledUnits(w);
    ASSERT_EQ(w.mPicker.GetCount(), 5u) << "four units and the tree; the one behind is culled";

    VHWorld& world = w.mWorld.mWorld;
    // The states are written under the write lock, as at the end of a tick, so no change can come
    // between the fields and their copies.
    world.mLock->WriteLock();
    VHCaptureRenderStates(world);
    world.mLock->WriteUnlock();
    EXPECT_NE(own->mRenderState.mStamp, kVHRenderStateNever);
    // The same stamp on the drawn and the undrawn unit: one capture marks the units as belonging
    // together.
    EXPECT_EQ(outside->mRenderState.mStamp, own->mRenderState.mStamp);
    w.Fill();
    EXPECT_EQ(FilledUnits(w), fromFields);

    // While nothing takes the write lock the frames read the states: a field changed behind the
    // lock's back is not seen...
    own->mPhysicalModel.mScale = 2.0f;
    w.Fill();
    EXPECT_EQ(FilledUnits(w), fromFields);
    // ...and a change under the write lock is seen at once, before the states are written again.
    world.mLock->WriteLock();
    lit->mHighlighted = false;
    // The lock was taken but no states were written, so the ones from before are out of date for
    // the whole world, not just for the unit that changed.
    world.mLock->WriteUnlock();
    w.Fill();
    const VHRenderUnit* const record = FillWorld::Record(lit);
    ASSERT_NE(record, nullptr);
    EXPECT_FALSE(record->mTinted);
    // The scale of 2 set earlier without the lock appears now as well, since this frame went back
    // to reading the fields of all units.
    EXPECT_FLOAT_EQ(FillWorld::Record(own)->mModelScale, 2.0f);
}

namespace {

// FilledUnits, and the trees' records, the units with bars, the hovered record and the range
// rings.
std::vector<std::vector<uint8_t>> FilledFrame(const FillWorld& w)
{
    // Starts from the units' and picker's entries, adds one for each tree record, and ends with a
    // single one for bars, hover and rings. A difference in the last entry therefore means one of
    // those three.
    std::vector<std::vector<uint8_t>> filled = FilledUnits(w);
    const auto put = [](std::vector<uint8_t>& bytes, const auto& value) {
        const uint8_t* const first = reinterpret_cast<const uint8_t*>(&value);
        bytes.insert(bytes.end(), first, first + sizeof(value));
    };
    VHRenderLists& lists = VHRenderLists::sInstance;
    for (VHRenderList<VHRenderShadow>* list :
         {&lists.mOpaqueObjects, &lists.mTranslucentObjects, &lists.mObjectShadows})
        for (const auto& entry : list->Get()) {
            const VHRenderShadow& r = *entry.second;
            std::vector<uint8_t> bytes;
            put(bytes, r.mPosition);
            put(bytes, r.mGraphicObject);
            put(bytes, r.mModelScale);
            put(bytes, r.mShadowWidth);
            put(bytes, r.mHealthFraction);
            put(bytes, r.mOpacity);
            put(bytes, r.mFramePosition);
            put(bytes, r.mCurrentFrame);
            put(bytes, r.mNextFrame);
            filled.push_back(bytes);
        }
    std::vector<uint8_t> rest;
    for (const VHRenderUnit* const r : lists.mUnitsWithBars) {
        put(rest, r->mUnitID);
        // For the bars it is the id and the number of fractions that count here, not the fractions
        // themselves.
        put(rest, r->mHealthFractions.size());
    }
    // An id of -1 stands for no hovered unit, so the entry keeps its length whether or not there
    // is one.
    put(rest, lists.mHoveredUnit != nullptr ? lists.mHoveredUnit->mUnitID : -1);
    // Whether there is a record, not its address: a fresh fill may use another record for the same
    // unit.
    put(rest, gU529044 != nullptr);
    for (const VHRenderLine& line : gU529050) {
        put(rest, line.mScroll);
        // A ring is represented by its scroll and its first point, which is enough to notice a
        // ring that moved, changed its radius or is missing.
        put(rest, line.mPoints.front());
    }
    filled.push_back(rest);
    return filled;
}

// A fresh fill of the world (its pools given back first, so that nothing is kept) makes the frame.
void ExpectAFreshFillsFrame(FillWorld& w, const std::vector<std::vector<uint8_t>>& frame,
                            const char* name)
{
    // Without giving the pools back the next fill could keep the very records that are to be
    // checked, and the comparison would prove nothing. The frame must have been turned into bytes
    // before this call, since the lists are filled again here.
    VHRenderLists::sInstance.Recycle();
    w.Fill();
    const std::vector<std::vector<uint8_t>> fresh = FilledFrame(w);
    EXPECT_EQ(frame.size(), fresh.size()) << name;
    // Stops at the shorter of the two, so the entries are still compared one by one when the sizes
    // differ.
    for (size_t i = 0; i < std::min(frame.size(), fresh.size()); ++i)
        EXPECT_EQ(frame[i], fresh[i]) << name << ", entry " << i;
}

} // namespace

// The picker's generation is the witness: a fill that registers the units anew changes it, and a
// fill that keeps the last frame's records does not. The comparison with a fresh fill then shows
// that keeping them was right.
TEST(VHRenderListsFillTest, AFrameKeepsTheLastFramesRecordsOnlyWhileNothingTheyAreMadeFromChanged)
{
    // Each case starts from a kept frame (the world unwritten since its render states were
    // written), changes one input and fills: the frame must be what a fresh fill makes, and only
    // the clocks' cases and a tick that changed no more than a unit's look may keep the records.
    struct Case
    {
        const char* name;
        bool kept;
    };
    // The names also choose the change further down. A name altered here but not there would leave
    // its case without any change.
    const Case cases[] = {
        {"nothing", true},
        {"time passes", true},
        {"a tick that hurts a soldier", true},
        {"the camera moves", false},
        {"fewer visible rows", false},
        {"the hidden units shown", false},
        {"the pointer over a unit", false},
        {"a drag rectangle", false},
        {"another local player", false},
        {"the picker reset", false},
        {"the lists recycled", false},
    };
    for (const Case& c : cases) {
        // Time moves only when a case moves it, so the trees' sway and the rings' scroll are the
        // same in the frame and in the fresh fill it is compared with.
        TMTestClock clock;
        FillWorld w;
        VHMouse mouse;
        mouse.SetBounds(0, 0, 640, 480);
        mouse.SetPosition(320, 240);
        VHMouse* const savedMouse = gMouse;
        w.Make(kFixtureSwordsman, 1, 15.5f, 15.5f);
        VHComplexUnit* const enemy = w.Make(kFixtureSwordsman, 2, 16.0f, 16.0f);
        VHComplexUnit* const house = w.Make(kFixtureHouse, 1, 17.0f, 18.0f);
        w.MakeSimple(kFixtureTree, 0, 14, 17);
        w.MakeSimple(kFixtureTree, 0, 15, 18);
        // The trees sway; the house is selected and shows its range ring.
        w.mGraphic.mFrameCount[0] = 2;
        VHUnitClass* const houseClass = house->mUnitClass;
        // The class is changed for this scene, so its values are kept here and put back at the end
        // of the case for whatever uses the class next.
        const float savedRange = houseClass->mRange;
        const float savedVelocity = houseClass->mMaxVelocity;
        houseClass->mRange = 2.0f;
        houseClass->mMaxVelocity = 0.0f;
        w.mWorld.mPlayers[1]->mSelected = house;
        VHWorld& world = w.mWorld.mWorld;
        // The change and the writing of the states share one hold of the write lock. Were the lock
        // let go between them, a second hold would follow and the states would no longer describe
        // a single tick.
        const auto tick = [&world](const auto& change) {
            world.mLock->WriteLock();
            change();
            VHCaptureRenderStates(world);
            world.mLock->WriteUnlock();
        };
        tick([]() {});
        w.Fill();
        // The test clock's start moved the rings' scroll far; it starts again from 0.
        gU4E9330 = 0.0f;
        w.Fill();
        // Read after two fills so that nothing is left to settle. The fill that follows must leave
        // it alone; otherwise the cases that expect a new generation would pass without their
        // change being noticed.
        const uint64_t generation = w.mPicker.GetGeneration();
        w.Fill();
        ASSERT_EQ(w.mPicker.GetGeneration(), generation) << "the scene's frames are kept";
        ASSERT_EQ(gU529050.size(), 1u);
        ASSERT_EQ(VHRenderLists::sInstance.mOpaqueObjects.Size(), 2u);

        // Lives until the end of the case, so the drag is still going on during the fresh fill
        // that the frame is compared with.
        std::unique_ptr<DraggingHost> host;
        // A string, so that == compares the text and not two addresses.
        const std::string name = c.name;
        if (name == "time passes")
            clock.AdvanceMilliseconds(40);
        else if (name == "a tick that hurts a soldier")
            tick([enemy]() { enemy->mHitPoints = enemy->GetMaxHitPoints() / 2; });
        else if (name == "the camera moves") {
            // The camera is moved without the write lock, so it is the camera itself that has to
            // be noticed and not a write to the world. The cases after this one leave the lock
            // alone as well.
            GE3DPoint eye = world.mCameraTransformation.GetPosition();
            eye.x += 0.25f;
            world.mCameraTransformation.SetPosition(eye);
        } else if (name == "fewer visible rows")
            world.GetMap()->mTerrainMesh.mVisibleRows.pop_back();
        else if (name == "the hidden units shown")
            w.mHiddenMode = 2;
        else if (name == "the pointer over a unit")
            gMouse = &mouse;
        else if (name == "a drag rectangle")
            host = std::make_unique<DraggingHost>();
        else if (name == "another local player")
            world.mLocalPlayer = 2;
        else if (name == "the picker reset") {
            // The picker's units are let go under its own lock.
            w.mPicker.Lock();
            w.mPicker.Reset();
            w.mPicker.Unlock();
        } else if (name == "the lists recycled")
            VHRenderLists::sInstance.Recycle();

        // Read after the change and not before it, so a generation raised by the change itself,
        // such as a reset of the picker, is not taken for the work of the fill.
        const uint64_t before = w.mPicker.GetGeneration();
        w.Fill();
        EXPECT_EQ(w.mPicker.GetGeneration() == before, c.kept) << c.name;
        const std::vector<std::vector<uint8_t>> frame = FilledFrame(w);
        ExpectAFreshFillsFrame(w, frame, c.name);

        // The mouse is a local of the case and the class outlives it, so both are put right before
        // the next one starts.
        gMouse = savedMouse;
        houseClass->mRange = savedRange;
        houseClass->mMaxVelocity = savedVelocity;
    }
}

// As above, an unchanged picker generation means that the records were patched in place, and a new
// one that the lists were made from the start. The patching has to cope with units changing tiles,
// because the picker lists them in the order of the tiles and of the units on each.
TEST(VHRenderListsFillTest, AFrameAfterATickShowsEveryChangeOfTheTickAsAFreshFillDoes)
{
    // Each case starts from a kept frame on a world whose tiles the local player sees through its
    // sight counts, changes the world in one tick and fills: the frame must equal a fresh fill of
    // the same world, show the change itself, and be kept (its records made again in their
    // places) only when no more than complex units' looks changed and they file as before.
    struct Case
    {
        const char* name;
        // True when the fill is to mend the last frame, false when it has to start over. Changes
        // to trees, to the list a unit belongs to, to the view's contents by a step or to the
        // whole world's visibility start over, as does a frame that is not exactly one written
        // tick after the last.
        bool patched;
    };
    // The names are compared as text in two chains below, once to make the change and once to
    // check it. A renamed case has to be renamed in both, or it would change nothing and check
    // little.
    const Case cases[] = {
        {"nothing", true},
        {"a soldier steps on its tile", true},
        {"a soldier's animation runs on", true},
        {"the viewed soldier is hurt", true},
        {"a soldier steps out of the view", false},
        {"an enemy cloaks", false},
        {"a soldier walks to the next tile", true},
        {"a soldier walks onto a tree's tile", true},
        {"a soldier walks onto another soldier's tile", true},
        {"a soldier walks onto another soldier's tile, listed after it", true},
        {"a soldier walks onto a tile of two soldiers, listed before them", true},
        {"a soldier walks onto a tile of two soldiers, listed after them", true},
        {"a soldier walks onto a tile of two soldiers, listed between them", true},
        {"two soldiers walk onto one tile", true},
        {"two soldiers walk past the next two, onto a tile each", true},
        {"two soldiers, sharing a tile, walk back onto tiles before and between two others", true},
        {"a soldier walks onto a tile another soldier leaves", true},
        {"a soldier walks onto another soldier's tile and back, a frame each", true},
        {"three soldiers crowd north-east onto soldiers' tiles, one of them left", true},
        {"three soldiers crowd south-west onto soldiers' tiles, one of them left", true},
        {"a soldier walks onto another soldier's tile as a tile falls out of sight", true},
        {"a soldier walks onto another soldier's tile as a tile comes into sight", true},
        {"a soldier walks onto a tile another soldier leaves for an unseen tile", true},
        {"a soldier walks to the tile west of it", true},
        {"a soldier walks next to a tree", true},
        {"the viewed soldier walks onto a tree's tile", true},
        {"the viewed soldier walks onto a tree's tile as it is hurt", true},
        {"two soldiers walk onto each other's tiles", true},
        {"a soldier walks onto a tree's tile as another steps", true},
        {"a soldier walks onto a tree's tile that lists the tree first", true},
        {"a soldier walks out of sight", true},
        {"an enemy walks into sight", true},
        {"an enemy walks onto an unseen tile", true},
        {"a soldier is taken off the map", true},
        {"a tree is cut", false},
        {"a cut tree is taken away", false},
        {"a tile falls out of sight", true},
        {"a tile comes into sight", true},
        {"the local player sees the whole world", false},
        {"two ticks before the frame", false},
        {"a write without the states", false},
    };
    for (const Case& c : cases) {
        FillWorld w;
        VHWorld& world = w.mWorld.mWorld;
        VHMap* const map = world.GetMap();
        VHPlayer* const local = w.mWorld.mPlayers[1];
        // Sight is given tile by tile from here on, so that a single tile can be shown or hidden
        // by a case.
        local->mWorldVisible = false;
        // Row 14 is left without sight. It lies just beside the soldiers' row 15, so one step
        // takes a unit out of sight or into it while it stays in the view.
        for (long y = 0; y < static_cast<long>(map->mGridSize); ++y)
            for (long x = 0; x < static_cast<long>(map->mGridSize); ++x)
                if (VHTile* const tile = map->GetTileAtLocation(x, y); tile != nullptr && y != 14)
                    tile->AddSight(local);
        // The ground rises to the east of the first soldier's tile.
        for (long y = 15; y <= 16; ++y) {
            // The corners at (16, 15) and (16, 16) are the eastern edge of tile (15, 15), so a
            // step of 0.25 to the east also changes the height of the ground under the soldier.
            float* const height = map->GetVertexHeight(16, y);
            ASSERT_NE(height, nullptr);
            *height = 0.5f;
        }
        // The start for the cases below: the own soldier on (15, 15), the viewed one on (14, 16),
        // the enemy on (17, 15), the hidden one on the unseen (16, 14), and trees on (14, 17) and
        // (13, 18).
        VHComplexUnit* const own = w.Make(kFixtureSwordsman, 1, 15.5f, 15.5f);
        VHComplexUnit* const viewed = w.Make(kFixtureSwordsman, 1, 14.5f, 16.5f);
        VHComplexUnit* const enemy = w.Make(kFixtureSwordsman, 2, 17.5f, 15.5f);
        VHComplexUnit* const hidden = w.Make(kFixtureSwordsman, 2, 16.5f, 14.5f);
        w.Make(kFixtureHouse, 2, 16.0f, 18.0f);
        VHUnit* const tree = w.MakeSimple(kFixtureTree, 0, 14, 17);
        w.MakeSimple(kFixtureTree, 0, 13, 18);
        // Parts of the name choose extra soldiers too. The comma in "two soldiers," matters: "two
        // soldiers walk onto one tile" does not get a second soldier on the viewed one's tile.
        const std::string name = c.name;
        // The viewed soldier's tile holds a second soldier for the cases of two.
        VHComplexUnit* const partner = name.find("two soldiers,") != std::string::npos
                                           ? w.Make(kFixtureSwordsman, 2, 14.25f, 16.75f)
                                           : nullptr;
        // The soldiers east of the viewed one and south-west of it for the crowding cases.
        const bool crowding = name.find("crowd") != std::string::npos;
        VHComplexUnit* const east = crowding ? w.Make(kFixtureSwordsman, 2, 16.5f, 16.5f) : nullptr;
        VHComplexUnit* const southWest =
            crowding ? w.Make(kFixtureSwordsman, 1, 13.5f, 17.5f) : nullptr;
        // The player's viewed unit holds a reference.
        viewed->Reference();
        // The viewed unit is drawn with its bar, which lets the cases check that the bar follows a
        // record that is made again or moved.
        local->mSelectedViewedUnit = viewed;
        const auto tick = [&world](const auto& change) {
            world.mLock->WriteLock();
            change();
            VHCaptureRenderStates(world);
            world.mLock->WriteUnlock();
        };
        // Moves the drawn place but not the tile the unit is listed on. A step of 0.25 from 15.5
        // stays within tile 15, while one of -40 gives -24.5 and leaves the unit out of the view
        // though still listed on its old tile.
        const auto step = [](VHComplexUnit* unit, const float dx) {
            GETransformation& placement = unit->mPhysicalModel.mTransformation;
            GE3DPoint p = placement.GetPosition();
            p.x += dx;
            placement.SetPosition(p);
        };
        // The unit placed in the middle of a tile and listed on it.
        const auto walkTo = [](VHComplexUnit* unit, const long x, const long y) {
            GETransformation& placement = unit->mPhysicalModel.mTransformation;
            GE3DPoint p = placement.GetPosition();
            p.x = static_cast<float>(x) + 0.5f;
            p.y = static_cast<float>(y) + 0.5f;
            placement.SetPosition(p);
            unit->MoveTo(x, y, true);
        };
        // The unit listed on its tile after `places` other units (all of them for -1).
        const auto listAfter = [map](VHUnit* unit, const long places) {
            VHTile* const tile = map->GetTileAtLocation(static_cast<long>(unit->mTileX),
                                                        static_cast<long>(unit->mTileY));
            // An extra reference for as long as the unit is in no list, so that taking it off the
            // tile cannot be what destroys it.
            unit->Reference();
            tile->RemoveUnit(unit);
            // Walks over the links rather than the entries, so the head needs no special case.
            // With 0 places the head itself is replaced, with 1 the link after the first unit, and
            // with -1 the walk runs to the empty link at the end.
            RTSTUnitList** at = &tile->mUnitList;
            for (long i = 0; *at != nullptr && (places < 0 || i < places); ++i)
                at = &(*at)->mNext;
            *at = tile->AddUnit(unit, *at);
            unit->Dereference();
        };
        // Two rounds of tick and frame, so the case starts from a frame that itself came exactly
        // one tick after another, just as the frame under test will.
        tick([]() {});
        w.Fill();
        tick([]() {});
        w.Fill();
        ASSERT_NE(FillWorld::Record(own), nullptr) << c.name;
        if (partner != nullptr) {
            ASSERT_NE(FillWorld::Record(partner), nullptr) << c.name;
        }
        // The cases that bring this soldier into sight prove something only if it was not drawn
        // before; likewise the checks above make a later absence meaningful.
        ASSERT_EQ(FillWorld::Record(hidden), nullptr) << c.name << ": its row is not seen";
        ASSERT_EQ(VHRenderLists::sInstance.mOpaqueObjects.Size(), 2u) << c.name;

        if (name == "nothing")
            tick([]() {});
        else if (name == "a soldier steps on its tile")
            tick([&]() { step(own, 0.25f); });
        else if (name == "a soldier's animation runs on")
            tick([&]() {
                // These two come out as the record's current and next frame; nothing else about
                // the soldier changes.
                own->mPhysicalModel.mFrame = 1;
                own->mNextFrame = 2;
            });
        else if (name == "the viewed soldier is hurt")
            tick([&]() { viewed->mHitPoints = viewed->GetMaxHitPoints() / 2; });
        else if (name == "a soldier steps out of the view")
            tick([&]() { step(own, -40.0f); });
        else if (name == "an enemy cloaks")
            tick([&]() { enemy->mIsCloaked = true; });
        else if (name == "a soldier walks to the next tile")
            tick([&]() {
                // A whole tile to the east, from 15.5 to 16.5, with the listing moved along to
                // (16, 15).
                step(own, 1.0f);
                own->MoveTo(16, 15, true);
            });
        else if (name == "a soldier walks onto a tree's tile")
            tick([&]() { walkTo(own, 14, 17); });
        else if (name == "a soldier walks onto another soldier's tile")
            tick([&]() { walkTo(own, 14, 16); });
        else if (name == "a soldier walks onto another soldier's tile, listed after it" ||
                 name == "a soldier walks onto a tile of two soldiers, listed after them")
            tick([&]() {
                // The soldier arrives through MoveTo and is then put at the end of the tile's
                // units, so its place on the list does not depend on where MoveTo puts a newcomer.
                walkTo(own, 14, 16);
                listAfter(own, -1);
            });
        else if (name == "a soldier walks onto a tile of two soldiers, listed before them")
            tick([&]() {
                // Zero units before it: the soldier becomes the head of the tile's list.
                walkTo(own, 14, 16);
                listAfter(own, 0);
            });
        else if (name == "a soldier walks onto a tile of two soldiers, listed between them")
            tick([&]() {
                // One unit before it, which on a tile of two others means between them.
                walkTo(own, 14, 16);
                listAfter(own, 1);
            });
        else if (name == "two soldiers walk onto one tile")
            tick([&]() {
                // The tile between the two soldiers, empty until now. Both end at the same point,
                // so their records differ by unit and not by place.
                walkTo(own, 16, 15);
                walkTo(enemy, 16, 15);
            });
        else if (name == "two soldiers walk past the next two, onto a tile each")
            // Both soldiers' registrations move on, past the viewed soldier's and the tree's, so
            // those move back by two and by one.
            tick([&]() {
                // The own soldier goes one row on and the enemy two. Of the first three
                // registrations (own, enemy, viewed) the viewed soldier's was the third and
                // becomes the first.
                walkTo(own, 15, 16);
                walkTo(enemy, 14, 17);
            });
        else if (name ==
                 "two soldiers, sharing a tile, walk back onto tiles before and between two others")
            // Both registrations move back, before and between those of the two soldiers of the
            // row before, so those move on by one and by two.
            tick([&]() {
                // The pair leaves (14, 16) for both sides of the own soldier. In the order of the
                // tiles, own, enemy, pair becomes viewed, own, partner, enemy.
                walkTo(viewed, 14, 15);
                walkTo(partner, 16, 15);
            });
        else if (name == "three soldiers crowd north-east onto soldiers' tiles, one of them left")
            // Each registration moves back past those of the soldiers between the two rows, those
            // passed by two walkers moving on by two.
            tick([&]() {
                // All three go one tile east and one row back: onto the own soldier's tile, onto
                // the enemy's, and onto the tile that the viewed soldier leaves in the same tick.
                walkTo(viewed, 15, 15);
                walkTo(east, 17, 15);
                walkTo(southWest, 14, 16);
            });
        else if (name == "three soldiers crowd south-west onto soldiers' tiles, one of them left")
            tick([&]() {
                // The way back of the case above: the own soldier takes the tile the viewed one
                // leaves, the enemy joins the soldier on (16, 16), and the viewed one joins the
                // soldier on (13, 17).
                walkTo(own, 14, 16);
                walkTo(enemy, 16, 16);
                walkTo(viewed, 13, 17);
            });
        else if (name == "a soldier walks onto another soldier's tile as a tile falls out of sight")
            // The tile filled again loses its registration before the walker's is moved.
            tick([&]() {
                // The tile that goes dark is the enemy's, so one registration is removed while
                // another changes its place.
                walkTo(own, 14, 16);
                map->GetTileAtLocation(17, 15)->RemoveSight(local);
            });
        else if (name == "a soldier walks onto another soldier's tile as a tile comes into sight")
            tick([&]() {
                // The opposite of the case before: the soldier on (16, 14) gets a registration in
                // the frame in which the viewed soldier's moves.
                walkTo(viewed, 15, 15);
                map->GetTileAtLocation(16, 14)->AddSight(local);
            });
        else if (name == "a soldier walks onto a tile another soldier leaves")
            tick([&]() {
                // For a moment both soldiers are listed on (14, 16). The frame sees the world
                // after the tick, with one soldier on each tile.
                walkTo(own, 14, 16);
                walkTo(viewed, 13, 16);
            });
        else if (name == "a soldier walks onto a tile another soldier leaves for an unseen tile")
            tick([&]() {
                // Row 14 has no sight, so the viewed soldier's record disappears while the own
                // soldier's moves onto the tile it left.
                walkTo(own, 14, 16);
                walkTo(viewed, 14, 14);
            });
        else if (name == "a soldier walks onto another soldier's tile and back, a frame each") {
            // Six frames, each made from the one before, and then the walk that is checked. A
            // small mistake in mending the order would add up here where a single walk might hide
            // it.
            for (int i = 0; i < 3; ++i) {
                tick([&]() { walkTo(own, 14, 16); });
                w.Fill();
                tick([&]() { walkTo(own, 15, 15); });
                w.Fill();
            }
            tick([&]() { walkTo(own, 14, 16); });
        } else if (name == "a soldier walks to the tile west of it")
            tick([&]() { walkTo(own, 14, 15); });
        else if (name == "a soldier walks next to a tree")
            tick([&]() { walkTo(own, 15, 17); });
        else if (name == "the viewed soldier walks onto a tree's tile")
            tick([&]() { walkTo(viewed, 13, 18); });
        else if (name == "the viewed soldier walks onto a tree's tile as it is hurt")
            tick([&]() {
                // Both a new tile and a new look in one tick, so the record that is made again at
                // its new place has to carry the half bar too.
                walkTo(viewed, 13, 18);
                viewed->mHitPoints = viewed->GetMaxHitPoints() / 2;
            });
        else if (name == "two soldiers walk onto each other's tiles")
            tick([&]() {
                // The tiles are exchanged, so the number of units on either is the same before and
                // after; counting them would not show that anything happened.
                walkTo(own, 14, 16);
                walkTo(viewed, 15, 15);
            });
        else if (name == "a soldier walks onto a tree's tile as another steps")
            tick([&]() {
                // One soldier changes its tile and another just its place, so both kinds of
                // mending have to work in one frame.
                walkTo(own, 14, 17);
                step(enemy, 0.25f);
            });
        else if (name == "a soldier walks onto a tree's tile that lists the tree first")
            tick([&]() {
                walkTo(own, 14, 17);
                // The tree is listed again, before the soldier.
                VHTile* const tile = map->GetTileAtLocation(14, 17);
                // As in listAfter, a reference bridges the time in which the tree is on no list.
                tree->Reference();
                tile->RemoveUnit(tree);
                tile->mUnitList = tile->AddUnit(tree, tile->mUnitList);
                tree->Dereference();
            });
        else if (name == "a soldier walks out of sight")
            tick([&]() { walkTo(own, 15, 14); });
        else if (name == "an enemy walks into sight")
            tick([&]() { walkTo(hidden, 16, 15); });
        else if (name == "an enemy walks onto an unseen tile")
            tick([&]() { walkTo(enemy, 17, 14); });
        else if (name == "a soldier is taken off the map")
            tick([&]() { map->GetTileAtLocation(15, 15)->RemoveUnit(own); });
        else if (name == "a tree is cut")
            tick([&]() { tree->mHitPoints = tree->GetMaxHitPoints() / 2; });
        else if (name == "a cut tree is taken away")
            tick([&]() {
                // The tree is both without hit points and off its tile, so one of the two trees
                // has to vanish from the objects.
                tree->mHitPoints = 0;
                map->GetTileAtLocation(14, 17)->RemoveUnit(tree);
            });
        else if (name == "a tile falls out of sight")
            tick([&]() { map->GetTileAtLocation(17, 15)->RemoveSight(local); });
        else if (name == "a tile comes into sight")
            tick([&]() { map->GetTileAtLocation(16, 14)->AddSight(local); });
        else if (name == "the local player sees the whole world")
            tick([&]() { local->mWorldVisible = true; });
        else if (name == "two ticks before the frame") {
            // Two ticks with no frame between them. What the second one wrote tells of the enemy's
            // step alone, so a frame mended by it would miss the own soldier's; the lists are made
            // anew and both steps are checked.
            tick([&]() { step(own, 0.25f); });
            tick([&]() { step(enemy, 0.25f); });
        } else if (name == "a write without the states") {
            // The world was written but the states were not, so the frame has to come from the
            // fields; the states still hold the place at 15.5.
            world.mLock->WriteLock();
            step(own, 0.25f);
            world.mLock->WriteUnlock();
        }

        // Read after the tick and right before the fill, so it is that one fill which is judged.
        // The case of the walks there and back has made six fills of its own by now.
        const uint64_t before = w.mPicker.GetGeneration();
        w.Fill();
        EXPECT_EQ(w.mPicker.GetGeneration() == before, c.patched) << c.name;
        const std::vector<std::vector<uint8_t>> frame = FilledFrame(w);
        // These records belong to the fill just made. They have to be used before the comparison
        // at the end of the case, which gives the pools back and fills again.
        const VHRenderUnit* const ownRecord = FillWorld::Record(own);
        const VHRenderUnit* const viewedRecord = FillWorld::Record(viewed);
        const VHRenderUnit* const enemyRecord = FillWorld::Record(enemy);
        const bool hiddenDrawn = FillWorld::Record(hidden) != nullptr;
        std::vector<float> trees;
        for (const auto& entry : VHRenderLists::sInstance.mOpaqueObjects.Get())
            trees.push_back(entry.second->mHealthFraction);
        if (name == "a soldier steps on its tile" || name == "two ticks before the frame" ||
            name == "a write without the states") {
            ASSERT_NE(ownRecord, nullptr) << c.name;
            // The step of 0.25 from the middle of the tile: 15.5 + 0.25 = 15.75.
            EXPECT_FLOAT_EQ(ownRecord->mTransformation.GetPosition().x, 15.75f) << c.name;
            EXPECT_GT(ownRecord->mGroundHeight, 0.0f) << c.name << ": up the slope";
        } else if (name == "a soldier steps out of the view") {
            EXPECT_EQ(ownRecord, nullptr) << c.name;
            // The picker must lose the unit as well, or it could still be picked at a place where
            // nothing is drawn.
            EXPECT_FALSE(w.mPicker.Contains(own)) << c.name;
        } else if (name == "a soldier's animation runs on") {
            ASSERT_NE(ownRecord, nullptr) << c.name;
            EXPECT_EQ(ownRecord->mCurrentFrame, 1) << c.name;
            EXPECT_EQ(ownRecord->mNextFrame, 2) << c.name;
        } else if (name == "the viewed soldier is hurt") {
            ASSERT_NE(viewedRecord, nullptr) << c.name;
            EXPECT_FLOAT_EQ(viewedRecord->mHealthFractions[0], 0.5f) << c.name;
        } else if (name == "an enemy cloaks") {
            // The cloaked enemy is invisible but has a record, now in the translucent list. This
            // change of list is what keeps the frame from being mended.
            EXPECT_EQ(FillWorld::CountIn(VHRenderLists::sInstance.mTranslucentUnits, enemy), 1u);
        } else if (name == "a soldier walks to the next tile") {
            ASSERT_NE(ownRecord, nullptr) << c.name;
            EXPECT_FLOAT_EQ(ownRecord->mTransformation.GetPosition().x, 16.5f) << c.name;
        } else if (name == "a soldier walks onto a tree's tile" ||
                   name == "a soldier walks onto another soldier's tile" ||
                   name == "a soldier walks onto another soldier's tile, listed after it" ||
                   name == "a soldier walks onto a tile of two soldiers, listed before them" ||
                   name == "a soldier walks onto a tile of two soldiers, listed after them" ||
                   name == "a soldier walks onto a tile of two soldiers, listed between them" ||
                   name == "a soldier walks onto a tile another soldier leaves" ||
                   name ==
                       "a soldier walks onto a tile another soldier leaves for an unseen tile" ||
                   name == "a soldier walks onto another soldier's tile and back, a frame each" ||
                   name == "a soldier walks to the tile west of it" ||
                   name == "two soldiers walk onto each other's tiles" ||
                   name == "a soldier walks onto a tree's tile as another steps" ||
                   name == "a soldier walks onto a tree's tile that lists the tree first") {
            ASSERT_NE(ownRecord, nullptr) << c.name;
            // These cases end in column 14, in rows 14 + 1 to 14 + 3, so the place across is 14.5
            // for the whole group; the comparison with a fresh fill covers the rest.
            EXPECT_FLOAT_EQ(ownRecord->mTransformation.GetPosition().x, 14.5f) << c.name;
            EXPECT_TRUE(w.mPicker.Contains(own)) << c.name;
        } else if (name == "a soldier walks next to a tree") {
            ASSERT_NE(ownRecord, nullptr) << c.name;
            EXPECT_FLOAT_EQ(ownRecord->mTransformation.GetPosition().y, 17.5f) << c.name;
        } else if (name == "the viewed soldier walks onto a tree's tile") {
            ASSERT_NE(viewedRecord, nullptr) << c.name;
            EXPECT_FLOAT_EQ(viewedRecord->mTransformation.GetPosition().x, 13.5f) << c.name;
            // Exactly one bar: the old entry must not stay behind when the record moves to the new
            // tile.
            EXPECT_EQ(VHRenderLists::sInstance.mUnitsWithBars.size(), 1u) << c.name;
        } else if (name == "the viewed soldier walks onto a tree's tile as it is hurt") {
            ASSERT_NE(viewedRecord, nullptr) << c.name;
            EXPECT_FLOAT_EQ(viewedRecord->mTransformation.GetPosition().x, 13.5f) << c.name;
            EXPECT_FLOAT_EQ(viewedRecord->mHealthFractions[0], 0.5f) << c.name;
        } else if (name == "a soldier walks out of sight") {
            EXPECT_EQ(ownRecord, nullptr) << c.name;
            EXPECT_FALSE(w.mPicker.Contains(own)) << c.name;
        } else if (name == "an enemy walks into sight") {
            EXPECT_TRUE(hiddenDrawn) << c.name;
        } else if (name == "an enemy walks onto an unseen tile") {
            EXPECT_EQ(enemyRecord, nullptr) << c.name;
        } else if (name == "a soldier is taken off the map") {
            EXPECT_EQ(ownRecord, nullptr) << c.name;
            EXPECT_FALSE(w.mPicker.Contains(own)) << c.name;
        } else if (name == "a tree is cut") {
            // One of the two trees is at half its hit points and the other is not, so a change
            // that reached both would fail.
            EXPECT_EQ(std::count(trees.begin(), trees.end(), 0.5f), 1) << c.name;
        } else if (name == "a cut tree is taken away") {
            EXPECT_EQ(trees.size(), 1u) << c.name;
        } else if (name == "a tile falls out of sight") {
            EXPECT_EQ(enemyRecord, nullptr) << c.name;
        } else if (name == "a tile comes into sight" ||
                   name == "the local player sees the whole world") {
            // In both cases it is the soldier on (16, 14) that appears, once because its tile is
            // seen and once because everything is.
            EXPECT_TRUE(hiddenDrawn) << c.name;
        }
        // The checks from here on stand outside the chain, because most of these cases have been
        // through it already and look at a second unit here.
        if (name == "two soldiers walk onto one tile") {
            ASSERT_NE(ownRecord, nullptr);
            ASSERT_NE(enemyRecord, nullptr);
            EXPECT_FLOAT_EQ(ownRecord->mTransformation.GetPosition().x, 16.5f);
            EXPECT_FLOAT_EQ(enemyRecord->mTransformation.GetPosition().x, 16.5f);
        }
        if (name == "a soldier walks onto a tile another soldier leaves") {
            ASSERT_NE(viewedRecord, nullptr);
            EXPECT_FLOAT_EQ(viewedRecord->mTransformation.GetPosition().x, 13.5f);
            // The viewed soldier's bar goes along to column 13 while another soldier takes its
            // tile.
            EXPECT_EQ(VHRenderLists::sInstance.mUnitsWithBars.size(), 1u) << c.name;
        }
        if (name == "two soldiers walk onto each other's tiles") {
            ASSERT_NE(viewedRecord, nullptr);
            EXPECT_FLOAT_EQ(viewedRecord->mTransformation.GetPosition().x, 15.5f);
        }
        if (name == "a soldier walks onto a tree's tile as another steps") {
            ASSERT_NE(enemyRecord, nullptr);
            // The other soldier's step from 17.5 to 17.75 must not get lost beside the walk.
            EXPECT_FLOAT_EQ(enemyRecord->mTransformation.GetPosition().x, 17.75f);
        }
        if (name == "two ticks before the frame") {
            ASSERT_NE(enemyRecord, nullptr);
            EXPECT_FLOAT_EQ(enemyRecord->mTransformation.GetPosition().x, 17.75f);
        }

        // Kept for last, since it fills the lists again. It covers what the checks above leave
        // out: the order of the records and of the picker's entries, the shadows, the trees, the
        // bars and the hover.
        ExpectAFreshFillsFrame(w, frame, c.name);
    }
}
