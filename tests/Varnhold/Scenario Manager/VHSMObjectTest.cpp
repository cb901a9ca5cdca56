/*
 * Checks how a scenario object turns its filters into a selection of units, a unit class or a
 * place on the map. Most tests create objects and areas through a ScenarioWorld's manager, set
 * filter fields and call Evaluate, PickUnitType or FindPlacement; Evaluate is judged both by its
 * result and by the mUnits list it leaves. Objects and areas refer to each other by index, with 0
 * for unset, so the order of creation fixes the numbers a test uses. The renumbering and record
 * tests work on a bare VHSMObject without a world.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "VHComplexUnit.h"
#include "VHDbDataRoot.h"
#include "VHSMArea.h"
#include "VHSMCondition.h"
#include "VHSMObject.h"
#include "VHSMTestWorld.h"
#include "VHUnitClass.h"
#include "VHUnitTestSupport.h"

namespace {

using VHSMTest::ScenarioWorld;

// A dynamic object of player 1's units, up to ten of them.
VHSMObject* PlayerOneObject(VHScenarioManager& manager)
{
    VHSMObject* const object = manager.NewObject();
    // A new object is fixed with an empty list, and a fixed object does not search for units.
    // Clearing the flag makes the filters count.
    object->mIsFixed = false;
    object->mIsDynamic = true;
    object->mOwner = 7;
    // Ten is more than player 1 has in the fixture, so the maximum cuts nothing unless a test
    // lowers it.
    object->mMaxCount = 10;
    return object;
}

// A dynamic object of player 2's giants.
VHSMObject* GiantsObject(VHScenarioManager& manager)
{
    VHSMObject* const giants = manager.NewObject();
    // Cleared so that owner and type fill mUnits when the object is evaluated; until then the list
    // stays empty.
    giants->mIsFixed = false;
    giants->mOwner = 8;
    giants->mMaxCount = 10;
    giants->mUnitType = VHDbDataRoot::kFixtureGiant;
    return giants;
}

// Sets make the comparisons independent of the order in which units were found.
std::set<uint64_t> Ids(const std::vector<VHComplexUnit*>& units)
{
    std::set<uint64_t> ids;
    for (const VHComplexUnit* const unit : units)
        ids.insert(unit->mUnitID);
    return ids;
}

// Comparing through a set ignores the order of mUnits and would also hide an id listed twice;
// tests that care about the count look at mUnits.size() themselves.
std::set<uint64_t> Selection(const VHSMObject& object)
{
    return std::set<uint64_t>(object.mUnits.begin(), object.mUnits.end());
}

} // namespace

TEST(VHSMObjectTest, EachTestModeSelectsItsUnits)
{
    // Plain function pointers: the lambdas below convert to them only because they capture
    // nothing. That is why the world, the object and the mode are passed as arguments.
    typedef void (*SetUp)(ScenarioWorld&, VHSMObject&, uint64_t mode);
    // Expected units are worked out from the world by a function, since each row gets a new world
    // with new unit pointers.
    typedef std::vector<VHComplexUnit*> (*Expected)(ScenarioWorld&);
    struct Case
    {
        const char* mName;
        SetUp mSetUp;
        uint64_t mMode;
        Expected mExpected;
    };
    const SetUp nothing = [](ScenarioWorld&, VHSMObject&, uint64_t) {};
    const SetUp spearmenOnly = [](ScenarioWorld&, VHSMObject& o, uint64_t) {
        o.mUnitType = VHDbDataRoot::kFixtureSpearman;
    };
    const SetUp rectangle = [](ScenarioWorld& w, VHSMObject& o, uint64_t mode) {
        o.mAreaMode = mode;
        o.mArea = w.mRectangleArea;
    };
    const SetUp missingArea = [](ScenarioWorld&, VHSMObject& o, uint64_t mode) {
        o.mAreaMode = mode;
        // The fixture has no area with this index.
        o.mArea = 40;
    };
    const SetUp hitPoints = [](ScenarioWorld& w, VHSMObject& o, uint64_t mode) {
        // With bounds 1 and 5, the values 4 and 5 are both inside, so the upper bound is
        // inclusive. The first spearman and the house keep their fixture hit points and fall
        // outside.
        w.mSpearmen[1]->mHitPoints = 4;
        w.mSpearmen[2]->mHitPoints = 5;
        o.mAttributeMode = mode;
        o.mTestAttribute = 0;
        o.mAttributeMin = 1;
        o.mAttributeMax = 5;
    };
    const SetUp selected = [](ScenarioWorld& w, VHSMObject& o, uint64_t mode) {
        w.mPath.mPlayers[1]->mSelected = w.mSpearmen[2];
        o.mSelectedMode = mode;
        // Player values in these fields count like owners: 7 is player 1, 8 is player 2.
        o.mSelectedByPlayer = 7;
    };
    // Player 2 without a fog map sees everything; with one, before any sight, nothing.
    const SetUp seenWithoutFog = [](ScenarioWorld& w, VHSMObject& o, uint64_t mode) {
        w.Player(2)->mSaveVisMap = false;
        o.mVisibleMode = mode;
        o.mVisibleByPlayer = 8;
    };
    const SetUp seenUnderFog = [](ScenarioWorld& w, VHSMObject& o, uint64_t mode) {
        w.Player(2)->mSaveVisMap = true;
        o.mVisibleMode = mode;
        o.mVisibleByPlayer = 8;
    };
    const SetUp state = [](ScenarioWorld& w, VHSMObject& o, uint64_t mode) {
        o.mStateMode = mode;
        // The action id is signed and may be negative, while mState is unsigned, so a negative id
        // is raised to 0 before the cast.
        o.mState = static_cast<uint64_t>(std::max<int64_t>(0, w.mSpearmen[0]->GetActionID()));
        // Limits the rows to spearmen, which share one state; the house could be in another and
        // would blur the result.
        o.mUnitType = VHDbDataRoot::kFixtureSpearman;
    };
    const SetUp nearGiants = [](ScenarioWorld& w, VHSMObject& o, uint64_t mode) {
        VHSMObject* const giants = GiantsObject(w.Manager());
        // Only the second spearman is moved beside the giants, so adjacency picks exactly that one
        // and its opposite gives the rest.
        w.mSpearmen[1]->MoveTo(w.Tile(9, 7).mX, w.Tile(9, 7).mY, false);
        o.mNearMode = mode;
        o.mNearDistance = kVHSMNearAdjacent;
        o.mNearObject = static_cast<uint64_t>(w.Manager().GetObjectIndex(giants));
    };
    const SetUp missingNear = [](ScenarioWorld&, VHSMObject& o, uint64_t mode) {
        o.mNearMode = mode;
        // No object has this index.
        o.mNearObject = 33;
    };
    const Expected spearmen = [](ScenarioWorld& w) { return w.mSpearmen; };
    const Expected all = [](ScenarioWorld& w) {
        std::vector<VHComplexUnit*> units = w.mSpearmen;
        units.push_back(w.mHouse);
        return units;
    };
    const Expected house = [](ScenarioWorld& w) { return std::vector<VHComplexUnit*>{w.mHouse}; };
    const Expected none = [](ScenarioWorld&) { return std::vector<VHComplexUnit*>{}; };
    const Expected lowHitPoints = [](ScenarioWorld& w) {
        return std::vector<VHComplexUnit*>{w.mSpearmen[1], w.mSpearmen[2]};
    };
    const Expected otherHitPoints = [](ScenarioWorld& w) {
        return std::vector<VHComplexUnit*>{w.mSpearmen[0], w.mHouse};
    };
    const Expected third = [](ScenarioWorld& w) {
        return std::vector<VHComplexUnit*>{w.mSpearmen[2]};
    };
    const Expected notThird = [](ScenarioWorld& w) {
        return std::vector<VHComplexUnit*>{w.mSpearmen[0], w.mSpearmen[1], w.mHouse};
    };
    const Expected second = [](ScenarioWorld& w) {
        return std::vector<VHComplexUnit*>{w.mSpearmen[1]};
    };
    const Expected notSecond = [](ScenarioWorld& w) {
        return std::vector<VHComplexUnit*>{w.mSpearmen[0], w.mSpearmen[2], w.mHouse};
    };
    // In and Out rows normally split player 1's units between them, as with the rectangle:
    // spearmen inside, house outside. A missing area or near object breaks that symmetry: neither
    // mode selects anything, so Out must not be written as the plain negation of In.
    const Case cases[] = {
        {"owner only", nothing, kVHSMModeOff, all},
        {"unit type", spearmenOnly, kVHSMModeOff, spearmen},
        {"inside the rectangle", rectangle, kVHSMModeIn, spearmen},
        {"outside the rectangle", rectangle, kVHSMModeOut, house},
        {"inside a missing area", missingArea, kVHSMModeIn, none},
        {"outside a missing area", missingArea, kVHSMModeOut, none},
        {"hit points within 1 to 5", hitPoints, kVHSMModeIn, lowHitPoints},
        {"hit points outside 1 to 5", hitPoints, kVHSMModeOut, otherHitPoints},
        {"selected by player 1", selected, kVHSMModeIn, third},
        {"not selected by player 1", selected, kVHSMModeOut, notThird},
        {"seen by player 2 without fog", seenWithoutFog, kVHSMModeIn, all},
        {"unseen by player 2 without fog", seenWithoutFog, kVHSMModeOut, none},
        {"seen by player 2 under fog", seenUnderFog, kVHSMModeIn, none},
        {"unseen by player 2 under fog", seenUnderFog, kVHSMModeOut, all},
        {"in the first spearman's state", state, kVHSMModeIn, spearmen},
        {"not in the first spearman's state", state, kVHSMModeOut, none},
        {"adjacent to the giants", nearGiants, kVHSMModeIn, second},
        {"not adjacent to the giants", nearGiants, kVHSMModeOut, notSecond},
        {"near a missing object", missingNear, kVHSMModeIn, none},
        {"not near a missing object", missingNear, kVHSMModeOut, none},
    };
    for (const Case& c : cases) {
        // The set-ups change hit points, positions, selection and fog, so a shared world would
        // carry one row's changes into the next.
        ScenarioWorld world;
        VHSMObject* const object = PlayerOneObject(world.Manager());
        // The set-up must come before the expectation and the evaluation, since it moves or
        // changes the units both of them look at.
        c.mSetUp(world, *object, c.mMode);
        const std::set<uint64_t> expected = Ids(c.mExpected(world));
        // Evaluate's result has to agree with the list: true exactly when something was selected.
        EXPECT_EQ(object->Evaluate(false), !expected.empty()) << c.mName;
        EXPECT_EQ(Selection(*object), expected) << c.mName;
    }
}

TEST(VHSMObjectTest, MinimumAndMaximumCutTheSelectionAtRandom)
{
    ScenarioWorld world;
    VHSMObject* const object = PlayerOneObject(world.Manager());
    object->mUnitType = VHDbDataRoot::kFixtureSpearman;
    object->mMinCount = 2;
    object->mMaxCount = 2;
    std::set<uint64_t> seen;
    // There are three spearmen and two are kept each time. If pairs are drawn evenly, a given
    // spearman is left out of all twelve rounds with a chance of (1/3)^12, about 1 in 531,000, so
    // the union should reach all three. A selection that kept the first two every time would fail.
    for (int i = 0; i < 12; ++i) {
        ASSERT_TRUE(object->Evaluate(false));
        ASSERT_EQ(object->mUnits.size(), 2u);
        seen.insert(object->mUnits.begin(), object->mUnits.end());
    }
    EXPECT_EQ(seen, Ids(world.mSpearmen));
    // One matching unit is below the minimum: an empty selection.
    object->mAreaMode = kVHSMModeIn;
    VHSMArea* const one = world.Manager().NewArea();
    // All four edges lie on one point, so the rectangle covers the single tile (2, 2), where one
    // spearman stands.
    one->mRectangle = GERectangle::FromEdges(
        static_cast<float>(world.Tile(2, 2).mX), static_cast<float>(world.Tile(2, 2).mY),
        static_cast<float>(world.Tile(2, 2).mX), static_cast<float>(world.Tile(2, 2).mY));
    object->mArea = world.Manager().mAreas.size() - 1;
    // One match against a minimum of 2 fails as a whole. The two units from the last round must
    // also be gone from the list, not left over.
    EXPECT_FALSE(object->Evaluate(false));
    EXPECT_TRUE(object->mUnits.empty());
}

TEST(VHSMObjectTest, ANonDynamicObjectFreezesItsFirstSelection)
{
    ScenarioWorld world;
    VHSMObject* const object = PlayerOneObject(world.Manager());
    // Not dynamic: the first successful evaluation keeps its units and turns the object into a
    // fixed one.
    object->mIsDynamic = false;
    object->mUnitType = VHDbDataRoot::kFixtureSpearman;
    object->mAttributeMode = kVHSMModeIn;
    object->mTestAttribute = 0;
    object->mAttributeMin = 1;
    // The range takes in the fixture's hit points but not the 5000 set further down, which is how
    // units are made to fail later.
    object->mAttributeMax = 1000;
    ASSERT_TRUE(object->Evaluate(false));
    EXPECT_TRUE(object->mIsFixed);
    const std::set<uint64_t> frozen = Selection(*object);
    EXPECT_EQ(frozen, Ids(world.mSpearmen));
    // Later evaluations only test the frozen units: true while one passes.
    world.mSpearmen[0]->mHitPoints = 5000;
    world.mSpearmen[1]->mHitPoints = 5000;
    // Two of the three frozen units now fail the range and the third still passes, which is
    // enough.
    EXPECT_TRUE(object->Evaluate(false));
    world.mSpearmen[2]->mHitPoints = 5000;
    EXPECT_FALSE(object->Evaluate(false));
    // Failing the test does not shorten a frozen list, unlike the minimum count of a dynamic
    // object, which empties it.
    EXPECT_EQ(Selection(*object), frozen);
    // A new object is fixed with an empty list: false.
    EXPECT_FALSE(world.Manager().NewObject()->Evaluate(false));
}

TEST(VHSMObjectTest, DeadUnitsCountOnlyForTheDeadStatesOrWhenAllCount)
{
    ScenarioWorld world;
    VHSMObject* const object = PlayerOneObject(world.Manager());
    object->mUnitType = VHDbDataRoot::kFixtureSpearman;
    for (VHComplexUnit* const spearman : world.mSpearmen)
        spearman->mHitPoints = 0;
    EXPECT_FALSE(object->Evaluate(false));
    // The argument makes dead units count in this one evaluation, whatever the state filter says.
    EXPECT_TRUE(object->Evaluate(true));
    // A dead state in mState is enough to let dead units in, even though no state mode is set
    // here.
    object->mState = 6003;
    EXPECT_TRUE(object->Evaluate(false));
}

TEST(VHSMObjectTest, AChildNarrowsItsParentsSelection)
{
    ScenarioWorld world;
    VHScenarioManager& m = world.Manager();
    VHSMObject* const parent = PlayerOneObject(m);
    parent->mAreaMode = kVHSMModeOut;
    parent->mArea = world.mRectangleArea;
    // The parent's owner is wider than the child's, so the two filters overlap only partly and the
    // result shows that both were applied.
    parent->mOwner = kVHSMAnyExcludeWorld;
    VHSMObject* const child = PlayerOneObject(m);
    child->SetParent(static_cast<uint64_t>(m.GetObjectIndex(parent)));
    // Index 0 stands for no object, so the first object created has index 1, the child 2 and the
    // later third one 3.
    EXPECT_EQ(child->mParent, 1u);
    // The parent keeps the house, the giants, the wall and the galley; the child player 1's.
    ASSERT_TRUE(child->Evaluate(false));
    // Nothing evaluates the parent beforehand, so the child's evaluation has to do it. The child
    // alone would match the spearmen and the house; the parent drops the spearmen because they
    // stand inside the rectangle.
    EXPECT_EQ(Selection(*child), Ids({world.mHouse}));
    // A parent chain that leads back to the object is refused.
    parent->SetParent(2);
    EXPECT_EQ(parent->mParent, 0u);
    // Its own index is refused as well, and the refusal clears the earlier parent 1 instead of
    // keeping it.
    child->SetParent(2);
    EXPECT_EQ(child->mParent, 0u);
    VHSMObject* const third = PlayerOneObject(m);
    // Builds the chain 3, 2, 1. Making 3 the parent of 1 would close it over three objects, so the
    // check has to follow the whole chain and not only the direct parent.
    third->SetParent(2);
    child->SetParent(1);
    parent->SetParent(3);
    EXPECT_EQ(parent->mParent, 0u);
}

TEST(VHSMObjectTest, PickUnitTypeFollowsTheParentTheTypeOrTheFilter)
{
    ScenarioWorld world;
    VHScenarioManager& m = world.Manager();
    VHSMObject* const object = PlayerOneObject(m);
    object->mUnitType = VHDbDataRoot::kFixtureGiant;
    EXPECT_EQ(object->PickUnitType(), VHDbDataRoot::kFixtureGiant);
    VHSMObject* const parent = m.NewObject();
    // The parent is fixed and lists a spearman; its class wins over the giant type set on the
    // object itself.
    parent->mUnits = {world.mSpearmen[0]->mUnitID};
    object->SetParent(2);
    EXPECT_EQ(object->PickUnitType(), VHDbDataRoot::kFixtureSpearman);
    parent->mUnits.clear();
    // A fixed parent with no units gives no class. There is no fallback to the object's own type.
    EXPECT_EQ(object->PickUnitType(), -1);
    // Once the parent is not fixed, its type filter answers, although its list is still empty.
    parent->mIsFixed = false;
    parent->mUnitType = VHDbDataRoot::kFixtureHouse;
    EXPECT_EQ(object->PickUnitType(), VHDbDataRoot::kFixtureHouse);
    // The filter of one family: the draw picks among that family's classes.
    object->SetParent(0);
    // Type 0 means no particular type, which leaves the choice to the class filter.
    object->mUnitType = 0;
    const int64_t family = VHUnitTest::FixtureClasses::Get(VHDbDataRoot::kFixtureGalley)->mFamily;
    // The filter is a single number with ranges for families, kinds and sets; a family is coded as
    // the start of its range plus the family number.
    object->mClassFilter = kVHSMFilterFirstFamily + static_cast<uint64_t>(family);
    const long before = world.Draws();
    const long picked = object->PickUnitType();
    // A pick must take exactly one number from the game's random sequence, since an extra or
    // missing draw would shift every later one.
    EXPECT_EQ(world.Draws(), before + 1);
    ASSERT_GE(picked, 0);
    EXPECT_EQ(VHUnitTest::FixtureClasses::Get(picked)->mFamily, family);
    object->mClassFilter = kVHSMFilterFirstFamily + 56; // a family no class has
    EXPECT_EQ(object->PickUnitType(), -1);
}

TEST(VHSMObjectTest, FindPlacementTakesAnAreaTileOrTheOffMapPlace)
{
    ScenarioWorld world;
    VHScenarioManager& m = world.Manager();
    VHSMObject* const object = PlayerOneObject(m);
    GE2DPoint where;
    // Neither test: no place.
    EXPECT_FALSE(object->FindPlacement(VHDbDataRoot::kFixtureSpearman, where, true));
    // An unset area: off the map at once.
    object->mAreaMode = kVHSMModeIn;
    // Area 0 is the unset one. This counts as success and yields the fixed place (-10000, -10000),
    // which callers must be ready to receive.
    object->mArea = 0;
    ASSERT_TRUE(object->FindPlacement(VHDbDataRoot::kFixtureSpearman, where, true));
    EXPECT_EQ(where.x, -10000.0f);
    EXPECT_EQ(where.y, -10000.0f);
    // The continent area: a land tile of the island.
    object->mArea = world.mContinentArea;
    // Repeated because the tile is drawn at random; each draw has to lie in the area.
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(object->FindPlacement(VHDbDataRoot::kFixtureSpearman, where, true));
        EXPECT_TRUE(m.mAreas[world.mContinentArea]->ContainsTile(
            U2DPoint<long>(static_cast<long>(where.x), static_cast<long>(where.y))));
    }
    // An area off the diamond has no tiles.
    VHSMArea* const outside = m.NewArea();
    outside->mRectangle = GERectangle::FromEdges(-50.0f, -50.0f, -40.0f, -40.0f);
    object->mArea = m.mAreas.size() - 1;
    // An area that exists but holds no tile fails, in contrast to the unset area above.
    EXPECT_FALSE(object->FindPlacement(VHDbDataRoot::kFixtureSpearman, where, true));
    // Sampling: not near the giants, outside the rectangle.
    VHSMObject* const giants = GiantsObject(m);
    // Drops the giant type, so player 2's other units can count as neighbours to be avoided too.
    giants->mUnitType = 0;
    // With both tests set to Out there is no list of wanted tiles to choose from, so places are
    // drawn at random and tested.
    object->mAreaMode = kVHSMModeOut;
    object->mArea = world.mRectangleArea;
    object->mNearMode = kVHSMModeOut;
    object->mNearDistance = kVHSMNearAdjacent;
    object->mNearObject = static_cast<uint64_t>(m.GetObjectIndex(giants));
    const long before = world.Draws();
    const bool placed = object->FindPlacement(VHDbDataRoot::kFixtureSpearman, where, true);
    // Counts the random numbers used, to prove that the sampling path was taken; at least 50 are
    // drawn even when a place is found.
    EXPECT_GE(world.Draws() - before, 50);
    // Sampling may come up empty, so both results are accepted. Only a place that was found has to
    // satisfy both conditions.
    if (placed) {
        const U2DPoint<long> tile(static_cast<long>(where.x), static_cast<long>(where.y));
        EXPECT_FALSE(m.mAreas[world.mRectangleArea]->ContainsTile(tile));
        EXPECT_FALSE(giants->IsNearTile(tile.mX, tile.mY, kVHSMNearAdjacent, false));
    }
}

TEST(VHSMObjectTest, IsNearUnitEvaluatesADynamicNearObject)
{
    ScenarioWorld world;
    VHScenarioManager& m = world.Manager();
    VHSMObject* const giants = GiantsObject(m);
    EXPECT_TRUE(giants->mUnits.empty());
    // The second giant is adjacent to the first: its own entry is skipped, the other one is near.
    EXPECT_TRUE(giants->IsNearUnit(world.mGiants[0], kVHSMNearAdjacent, false));
    EXPECT_EQ(giants->mUnits.size(), 2u);
    EXPECT_FALSE(giants->IsNearUnit(world.mSpearmen[0], kVHSMNearAdjacent, false));
    const int64_t x = world.mSpearmen[0]->mTileX;
    // A unit whose tile is the off-map place is near nothing, even at the wider sight distance.
    // The real tile is put back afterwards.
    world.mSpearmen[0]->mTileX = -10000;
    EXPECT_FALSE(giants->IsNearUnit(world.mSpearmen[0], kVHSMNearSight, false));
    world.mSpearmen[0]->mTileX = x;
    // A null unit is answered with false and not dereferenced.
    EXPECT_FALSE(giants->IsNearUnit(nullptr, kVHSMNearSight, false));
}

TEST(VHSMObjectTest, ClassAcceptanceFollowsTheTypeTheSelectableFlagAndTheFilter)
{
    ScenarioWorld world;
    VHSMObject* const object = world.Manager().NewObject();
    const VHUnitClass* const giant = VHUnitTest::FixtureClasses::Get(VHDbDataRoot::kFixtureGiant);
    struct Case
    {
        const char* mName;
        uint64_t mUnitType;
        uint64_t mFilter;
        unsigned long mClass;
        bool mAccepted;
    };
    // The gate shows the order of the tests: its class is not selectable and is refused when no
    // type is set, yet it is accepted when the object names it as its type. Numbers out of range
    // are lenient: a class that does not exist and a set beyond the last one are both accepted.
    const Case cases[] = {
        {"any", 0, 0, VHDbDataRoot::kFixtureGiant, true},
        {"not selectable", 0, 0, VHDbDataRoot::kFixtureGate, false},
        {"the type", VHDbDataRoot::kFixtureGate, 0, VHDbDataRoot::kFixtureGate, true},
        {"another type", VHDbDataRoot::kFixtureGate, 0, VHDbDataRoot::kFixtureGiant, false},
        {"no such class", 0, 0, 100000, true},
        {"its family", 0, kVHSMFilterFirstFamily + static_cast<uint64_t>(giant->mFamily),
         VHDbDataRoot::kFixtureGiant, true},
        {"another family", 0, kVHSMFilterFirstFamily + static_cast<uint64_t>(giant->mFamily) + 1,
         VHDbDataRoot::kFixtureGiant, false},
        {"its combat kind", 0, kVHSMFilterFirstKind + static_cast<uint64_t>(giant->mAIKind),
         VHDbDataRoot::kFixtureGiant, true},
        {"a set beyond the last", 0, kVHSMFilterFirstSet + 100000, VHDbDataRoot::kFixtureGiant,
         true},
    };
    for (const Case& c : cases) {
        // Both fields are written for each row, so the rows can share one object without
        // influencing each other.
        object->mUnitType = c.mUnitType;
        object->mClassFilter = c.mFilter;
        EXPECT_EQ(object->AcceptsClass(c.mClass), c.mAccepted) << c.mName;
    }
}

TEST(VHSMObjectTest, RenumberingAndRemappingKeepTheIndices)
{
    VHSMTest::Texts texts;
    VHSMObject object;
    object.mParent = 5;
    object.mNearObject = 6;
    object.mArea = 4;
    // Deleting object 5 clears references to it, so the parent becomes 0, and closes the gap
    // behind it, so 6 becomes 5.
    object.RenumberObjects(5, kVHSMDeleted);
    EXPECT_EQ(object.mParent, 0u);
    EXPECT_EQ(object.mNearObject, 5u);
    // A move instead of a deletion: whoever pointed to 5 now points to 2.
    object.RenumberObjects(5, 2);
    EXPECT_EQ(object.mNearObject, 2u);
    // Area 3 moves to 4, so the area that was at 4 slides down to 3 and the reference follows it.
    object.RenumberAreas(3, 4);
    EXPECT_EQ(object.mArea, 3u);
    object.RemapAreas({{3, 7}});
    EXPECT_EQ(object.mArea, 7u);
    // The map has an entry for 9 but none for 2. A reference that is missing from the map becomes
    // 0, so it cannot point to an unrelated object.
    object.RemapObjects({{9, 1}});
    EXPECT_EQ(object.mNearObject, 0u);
    object.mUnits = {4, 9, 4};
    // Each occurrence is replaced, and the order and length of the list stay the same.
    object.ReplaceUnit(4, 8);
    EXPECT_EQ(object.mUnits, (std::vector<uint64_t>{8, 9, 8}));
}

TEST(VHSMObjectTest, ARecordRoundTripsAndBadCountsFailWithBadData)
{
    VHSMTest::Texts texts;
    VHSMObject object;
    object.mName = "Guards";
    object.mUnits = {17, 33};
    object.mParent = 2;
    object.mTestAttribute = 18;
    object.mAttributeMin = -5;
    object.mAttributeIsPercent = true;
    object.mID = 9;
    const std::vector<uint8_t> bytes = VHSMTest::SavedBytes(object, 0, 231);
    VHSMObject loaded;
    ASSERT_EQ(VHSMTest::LoadBytes(loaded, bytes, 0, 231), keseOK);
    EXPECT_EQ(loaded.mUnits, object.mUnits);
    EXPECT_EQ(loaded.mParent, 2u);
    EXPECT_EQ(loaded.mTestAttribute, 18u);
    // The value is stored in 32 bits: -5 is written as 0xFFFFFFFB and comes back as 4294967291 in
    // the wider field.
    EXPECT_EQ(loaded.mAttributeMin, 0xFFFFFFFBll); // read back without sign extension
    EXPECT_TRUE(loaded.mAttributeIsPercent);
    EXPECT_EQ(loaded.mID, 9u);
    // Puts the original value back, so that the second save can be compared with the first byte
    // for byte.
    loaded.mAttributeMin = -5;
    EXPECT_EQ(VHSMTest::SavedBytes(loaded, 0, 231), bytes);
    // Versions before the unit variables move the later attributes up by three.
    const std::vector<uint8_t> old = VHSMTest::SavedBytes(object, 0, 200);
    VHSMObject older;
    ASSERT_EQ(VHSMTest::LoadBytes(older, old, 0, 200), keseOK);
    EXPECT_EQ(older.mTestAttribute, 21u);
    const std::vector<uint8_t> at205 = VHSMTest::SavedBytes(object, 0, 205);
    VHSMObject newer;
    ASSERT_EQ(VHSMTest::LoadBytes(newer, at205, 0, 205), keseOK);
    EXPECT_EQ(newer.mTestAttribute, 18u);
    // A unit count beyond the record's bytes is refused before anything is sized by it.
    std::vector<uint8_t> damaged = bytes;
    // Offset 11 is the first byte of the unit count, which follows the name. A longer or shorter
    // name would move it.
    const size_t at = 4 + 7; // u32 length + "Guards" + NUL
    damaged[at] = 0xFF;
    damaged[at + 1] = 0xFF;
    damaged[at + 2] = 0xFF;
    // With the low byte first, the four bytes give 0x7FFFFFFF, about 2.1 billion units. That is
    // positive even as a signed number, so a mere check for negative counts would not catch it.
    damaged[at + 3] = 0x7F;
    VHSMObject bad;
    EXPECT_EQ(VHSMTest::LoadBytes(bad, damaged, 0, 231), keseBadData);
    VHSMTest::ExpectEveryCutFails<VHSMObject>(bytes, 4, 231);
}

TEST(VHSMObjectTest, FindPlacementNearAnObjectTakesATileBesideItsUnits)
{
    ScenarioWorld world;
    VHScenarioManager& m = world.Manager();
    VHSMObject* const giants = GiantsObject(m);
    VHSMObject* const object = PlayerOneObject(m);
    object->mNearMode = kVHSMModeIn;
    object->mNearDistance = kVHSMNearAdjacent;
    object->mNearObject = static_cast<uint64_t>(m.GetObjectIndex(giants));
    // The tile is drawn at random, so several draws are checked.
    for (int i = 0; i < 6; ++i) {
        GE2DPoint where;
        ASSERT_TRUE(object->FindPlacement(VHDbDataRoot::kFixtureSpearman, where, true));
        const long x = static_cast<long>(where.x);
        const long y = static_cast<long>(where.y);
        bool beside = false;
        for (const VHComplexUnit* const giant : world.mGiants) {
            const long dx = x - static_cast<long>(giant->mTileX);
            const long dy = y - static_cast<long>(giant->mTileY);
            // The larger of the two distances must be 1: an offset of (1, -1) is beside the giant,
            // (0, 0) is its own tile and (2, 0) is too far. Being beside either giant is enough.
            beside = beside || (std::max(std::labs(dx), std::labs(dy)) == 1);
        }
        EXPECT_TRUE(beside) << x << " " << y;
    }
    // Inside the rectangle and beside the giants: no tile is both.
    object->mAreaMode = kVHSMModeIn;
    object->mArea = world.mRectangleArea;
    GE2DPoint where;
    // Both tests have to hold for the same tile. When none fits, the call fails and does not fall
    // back to satisfying just one of them.
    EXPECT_FALSE(object->FindPlacement(VHDbDataRoot::kFixtureSpearman, where, true));
}
