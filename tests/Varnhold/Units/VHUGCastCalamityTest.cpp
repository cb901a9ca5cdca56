// The cast goal: the three target kinds of the calamity classes, the cost and the statistic of a
// cast, the script's actions and conditions, the aim, and the record with a caster that is gone.
#include "VHUGCastCalamity.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "FSMemoryFile.h"
#include "UWideString.h"
#include "VHUnitGoalTestSupport.h"
#include "VHUnitSet.h"
#include "VHUnitSetManager.h"
#include "VHUnitTestSupport.h"

namespace {

using namespace VHUnitTest;
using namespace VHDbDataRoot;

// The tech-tree node that names the calamity, the calamity kind it names, and the tile aimed at.
constexpr long kCalamityType = 1000;
// The fake simulation answers for this kind alone. It differs from kCalamityType, so a goal that
// passed the type 1000 where the kind 4 belongs would find no class.
constexpr long kCalamityKind = 4;
constexpr long kTileX = 9;
constexpr long kTileY = 6;
constexpr long kCastStatistic = 6;

// The simulation with one calamity class of kind kCalamityKind; it records what it is asked.
class CalamitySimulation : public DrivenSimulation
{
public:
    // One shape serves all the recorded calls. Arguments that a call does not have are stored as
    // 0, so a test should read only the fields that belong to the entry's `what`.
    struct Call
    {
        std::string what;
        long kind;
        uint32_t source;
        long x;
        long y;
        uint32_t target;
        long player;
    };

    bool GetCalamityClass(long kind, VHCalamityClassInfo& info) override
    {
        // Two separate ways to have no class: the switch mHasClass, or a kind other than 4. In
        // both cases info is left untouched.
        if (!mHasClass || kind != kCalamityKind)
            return false;
        info = mInfo;
        return true;
    }
    void PlaceCalamity(long kind, VHUnit*, unsigned long x, unsigned long y) override
    {
        mCalls.push_back({"place", kind, 0, static_cast<long>(x), static_cast<long>(y), 0, 0});
    }
    // Records only the tile and returns mCanCast. The conditions test expects 0 to mean that the
    // target is valid, so the default lets a cast through.
    long CanCastCalamityAt(long, VHComplexUnit*, GE3DPoint&, unsigned long x, unsigned long y, bool,
                           VHUnit*) override
    {
        mCalls.push_back({"check", 0, 0, static_cast<long>(x), static_cast<long>(y), 0, 0});
        return mCanCast;
    }
    long CreateGlobalCalamity(long kind, uint32_t source, long player) override
    {
        mCalls.push_back({"global", kind, source, 0, 0, 0, player});
        return mMade;
    }
    long CreateLocationCalamity(long kind, uint32_t source, long x, long y, long player) override
    {
        mCalls.push_back({"location", kind, source, x, y, 0, player});
        return mMade;
    }
    long CreateUnitCalamity(long kind, uint32_t source, uint32_t target, long player) override
    {
        mCalls.push_back({"unit", kind, source, 0, 0, target, player});
        return mMade;
    }

    bool mHasClass = true;
    VHCalamityClassInfo mInfo;
    long mCanCast = 0;
    // The answer of all three Create calls. Non-zero stands for a calamity that was made and must
    // be paid for; 0 stands for a refusal, which leaves the caster's power alone.
    long mMade = 1;
    std::vector<Call> mCalls;
};

class VHUGCastCalamityTest : public ::testing::Test
{
protected:
    // The list of sets is global and outlives the fixture, so it is copied before a test can
    // change it. The destructor puts it back, which also happens when an ASSERT ends the test body
    // early.
    VHUGCastCalamityTest() : mSavedSets(gUnitSetManager.mSets)
    {
        // Links type to kind in the tree of player 1: the goal carries 1000, and the node for 1000
        // leads to kind 4, for which the simulation has a class.
        mTree.Node(kCalamityType)->mData->mCalamity = kCalamityKind;
        mSimulation.mInfo.mTargetKind = 2;
        mSimulation.mInfo.mRange = 5;
        mSimulation.mInfo.mCost = 30;
        mCaster = Make(kFixturePriest, 4, 4);
        // With the cost of 30 set above, a paid cast leaves 70 and an unpaid one 100. The tests
        // compare against these two numbers.
        mCaster->mPower = 100;
        mVictim = Make(kFixtureSwordsman, 7, 4, 2);
    }
    ~VHUGCastCalamityTest() override { gUnitSetManager.mSets = mSavedSets; }
    VHComplexUnit* Make(long type, long x, long y, long player = 1)
    {
        // Half a tile is added to reach the tile's centre, so the caster made at tile (4, 4)
        // stands at (4.5, 4.5). The distances and aims expected below rest on this.
        return mWorld.Make(type, player, static_cast<float>(x) + 0.5f,
                           static_cast<float>(y) + 0.5f);
    }
    // The goal as its order gives it to the caster.
    VHUGCastCalamity* Give(VHUnit* target, long type = kCalamityType)
    {
        // The source unit is passed as null and is filled in when the goal is given to the caster.
        // The raw pointer is handed over and not deleted here; the tests stop using an earlier
        // goal once they give a new one.
        auto* const goal = new VHUGCastCalamity(nullptr, target, kTileX, kTileY, type, true);
        mCaster->SetGoal(goal, false, 0);
        return goal;
    }
    long Casts() { return mWorld.mPlayers[1]->mStatistics[kCastStatistic]; }

    CalamitySimulation mSimulation;
    RecordingPresentation mPresentation;
    FixtureClasses mClasses{false, true};
    // Members are built in the order of declaration, and that order matters: the script asks for a
    // fixture class, so it follows mClasses, and the tree below needs a player of mWorld, so it
    // follows the world.
    TestScript mScript{
        FixtureClasses::Get(kFixturePriest),
        {kVHActionIdle, kVHActionCalamityPreCast, kVHActionFaceEnemyUnit, kVHActionCastCalamity},
        {}};
    UnitWorld mWorld{16};
    InstalledFixtureTree mTree{*mWorld.mPlayers[1]};
    std::vector<VHUnitSet*> mSavedSets;
    VHComplexUnit* mCaster = nullptr;
    VHComplexUnit* mVictim = nullptr;
};

TEST_F(VHUGCastCalamityTest, TheCastMakesTheCalamityOfTheClassesTargetKindAndPaysForAMadeOne)
{
    struct Case
    {
        const char* name;
        bool hasClass;
        long targetKind;
        bool withTarget;
        // What the fake's Create call returns for this row; `power` and `casts` are the results
        // expected from it.
        long made;
        const char* call; // "" when nothing is made
        int64_t power;
        long casts;
    };
    // Payment and counting are decided apart. A refused location calamity keeps the power at 100
    // yet adds 1 to the statistic, and so does target kind 7, for which no Create call is made.
    // Only the row without a class leaves the statistic alone.
    const Case cases[] = {
        {"global", true, 1, false, 1, "global", 70, 1},
        {"location", true, 2, false, 1, "location", 70, 1},
        {"unit", true, 3, true, 1, "unit", 70, 1},
        {"refused by the manager: no cost, still counted", true, 2, false, 0, "location", 100, 1},
        {"a target kind of no meaning makes nothing", true, 7, true, 1, "", 100, 1},
        {"a unit calamity without its target makes nothing", true, 3, false, 1, "", 100, 1},
        {"no class: the caster only halts", false, 2, false, 1, "", 100, 0},
    };
    for (const Case& c : cases) {
        mSimulation.mHasClass = c.hasClass;
        mSimulation.mInfo.mTargetKind = c.targetKind;
        mSimulation.mMade = c.made;
        mSimulation.mCalls.clear();
        mCaster->mPower = 100;
        mCaster->mPhysicsAction = 0;
        // The statistic keeps growing from row to row, so each row compares the difference. Power,
        // physics action and recorded calls are reset instead.
        const long before = Casts();
        VHUGCastCalamity* const goal = Give(c.withTarget ? mVictim : nullptr);
        ASSERT_EQ(goal->mSourceUnit, mCaster) << c.name << ": the owner is the caster";
        goal->Cast(mCaster);
        // Expected in every row, also where nothing is made: the halt does not depend on the
        // outcome of the cast.
        EXPECT_EQ(mCaster->mPhysicsAction, 6) << c.name;
        EXPECT_EQ(mCaster->mPower, c.power) << c.name;
        EXPECT_EQ(Casts() - before, c.casts) << c.name;
        if (std::string(c.call).empty()) {
            EXPECT_TRUE(mSimulation.mCalls.empty()) << c.name;
            continue;
        }
        ASSERT_EQ(mSimulation.mCalls.size(), 1u) << c.name;
        const CalamitySimulation::Call& call = mSimulation.mCalls[0];
        EXPECT_EQ(call.what, c.call) << c.name;
        EXPECT_EQ(call.kind, kCalamityKind) << c.name;
        EXPECT_EQ(call.source, static_cast<uint32_t>(mCaster->mUnitID)) << c.name;
        EXPECT_EQ(call.player, 1) << c.name;
        if (call.what == "location") {
            EXPECT_EQ(call.x, kTileX) << c.name;
            EXPECT_EQ(call.y, kTileY) << c.name;
        }
        if (call.what == "unit") {
            EXPECT_EQ(call.target, static_cast<uint32_t>(mVictim->mUnitID)) << c.name;
        }
    }
    // A type the owner's tree does not know has no class either.
    mSimulation.mHasClass = true;
    mSimulation.mCalls.clear();
    // The simulation has its class again, so the tree's lack of a node for 123456 is the sole
    // reason for failure. Neither Cast nor Prepare may reach a recorded call, not even "place".
    VHUGCastCalamity* const unknown = Give(nullptr, 123456);
    unknown->Cast(mCaster);
    unknown->Prepare(mCaster);
    EXPECT_TRUE(mSimulation.mCalls.empty());
    EXPECT_FALSE(unknown->CanCast(mCaster));
}

TEST_F(VHUGCastCalamityTest, TheScriptsActionsHaltPrepareAndCast)
{
    VHUGCastCalamity* const goal = Give(nullptr);
    EXPECT_EQ(goal->GetStartAction(), kVHActionReacquireGoal);
    mCaster->mPhysicsAction = 0;
    // Step acts on the action the caster is currently in, so each part of this test first starts
    // an action and then steps the goal once.
    mCaster->StartAction(kVHActionCalamityPreCast);
    goal->Step(mCaster);
    ASSERT_EQ(mSimulation.mCalls.size(), 1u);
    EXPECT_EQ(mSimulation.mCalls[0].what, "place");
    EXPECT_EQ(mSimulation.mCalls[0].x, kTileX);
    EXPECT_EQ(mSimulation.mCalls[0].y, kTileY);
    EXPECT_EQ(mCaster->mPhysicsAction, 0) << "the pre-cast does not halt";

    mCaster->StartAction(kVHActionFaceEnemyUnit);
    goal->Step(mCaster);
    EXPECT_EQ(mCaster->mPhysicsAction, 1);
    EXPECT_EQ(mCaster->mAnimation, 13);
    // Still the one "place" entry from the pre-cast: facing the target asks the simulation for
    // nothing that is recorded.
    EXPECT_EQ(mSimulation.mCalls.size(), 1u);

    mCaster->StartAction(kVHActionCastCalamity);
    goal->Step(mCaster);
    EXPECT_EQ(mCaster->mAnimation, 11);
    EXPECT_EQ(mCaster->mPhysicsAction, 6);
    // The list is not cleared between steps, so the cast is entry 1 after "place". A size of 2
    // also shows that this step did not call CanCastCalamityAt, which would have added a "check".
    ASSERT_EQ(mSimulation.mCalls.size(), 2u);
    EXPECT_EQ(mSimulation.mCalls[1].what, "location");
    EXPECT_EQ(mCaster->mPower, 70);
}

TEST_F(VHUGCastCalamityTest, TheConditionsAskTheClassAndTheRangeGrowsForCastersOfTheBonusSet)
{
    // The centre of the target tile (9, 6) lies sqrt(5^2 + 2^2) from the caster at (4.5, 4.5):
    // within a range of 6 tiles, not of 5.
    VHUGCastCalamity* const goal = Give(nullptr);
    // The bonus is the player's class range over the unit's class range, here 1.4, rounded to 1.
    // The distance is about 5.39: range 5 becomes 6 and reaches, range 4 becomes 5 and does not.
    // Without rounding, 4 + 1.4 = 5.4 would just reach, so the fourth row tells the two apart.
    mCaster->mPlayerUnitClass->mRange = mCaster->mUnitClass->mRange + 1.4f;
    struct Case
    {
        const char* name;
        bool hasClass;
        long range;
        bool inBonusSet;
        bool inRange;
    };
    const Case cases[] = {
        {"range 6 reaches", true, 6, false, true},
        {"range 5 does not", true, 5, false, false},
        {"range 5 and the rounded bonus of 1.4 reach", true, 5, true, true},
        {"range 4 and the bonus do not", true, 4, true, false},
        {"without a class the range is 1000", false, 0, false, true},
    };
    for (const Case& c : cases) {
        mSimulation.mHasClass = c.hasClass;
        mSimulation.mInfo.mRange = c.range;
        VHUnitSet bonusSet;
        // The bonus set is looked up at index 145, so the list needs 146 entries. In rows without
        // the bonus that entry is null, and the goal has to cope with it.
        gUnitSetManager.mSets.assign(146, nullptr);
        if (c.inBonusSet) {
            bonusSet.AddUnitType(static_cast<unsigned long>(kFixturePriest));
            gUnitSetManager.mSets[145] = &bonusSet;
        }
        EXPECT_EQ(goal->EvaluateCondition(mCaster, kVHConditionUnitInWeaponRange), c.inRange)
            << c.name;
        // bonusSet lives for one pass of the loop while the global list holds its address, so the
        // list must be restored before the pass ends. An ASSERT above this line would skip the
        // restoring and leave a dangling pointer until the fixture's destructor runs.
        gUnitSetManager.mSets = mSavedSets;
    }
    mSimulation.mHasClass = true;
    for (const long answer : {0L, 1L, 2L}) {
        mSimulation.mCanCast = answer;
        EXPECT_EQ(goal->EvaluateCondition(mCaster, kVHConditionCalamityTargetStillValid),
                  answer == 0)
            << answer;
    }
    EXPECT_TRUE(goal->EvaluateCondition(mCaster, kVHConditionUnitFacingNotRequired));
    EXPECT_FALSE(goal->EvaluateCondition(mCaster, kVHConditionEnemyUnitDestroyed))
        << "a goal without target has nothing destroyed";
    EXPECT_TRUE(goal->Suits(mCaster));

    // A target unit: destroyed once it has no hit points or left the map.
    VHUGCastCalamity* const onUnit = Give(mVictim);
    EXPECT_FALSE(onUnit->EvaluateCondition(mCaster, kVHConditionEnemyUnitDestroyed));
    mVictim->mHitPoints = 0;
    EXPECT_TRUE(onUnit->EvaluateCondition(mCaster, kVHConditionEnemyUnitDestroyed));
    // Hit points are given back first, so that the next check rests on the tile alone. The tile is
    // restored at the end, leaving the victim on the map for the teardown.
    mVictim->mHitPoints = 5;
    mVictim->mTileX = -10000;
    EXPECT_TRUE(onUnit->EvaluateCondition(mCaster, kVHConditionEnemyUnitDestroyed));
    mVictim->mTileX = 7;
}

TEST_F(VHUGCastCalamityTest, TheAimIsTheTargetTheCasterOrTheTileAtAFlyersAltitude)
{
    GE3DPoint at;
    // The goal also carries tile (9, 6), but a target unit takes precedence: the aim is the
    // victim's own position.
    VHUGCastCalamity* const onUnit = Give(mVictim);
    onUnit->GetDestination(mCaster, at);
    EXPECT_FLOAT_EQ(at.x, 7.5f);
    EXPECT_FLOAT_EQ(at.y, 4.5f);

    // With this type and no target, the aim is the caster's position instead of the tile.
    VHUGCastCalamity* const onSelf = Give(nullptr, kVHCalamityKeepsAction);
    onSelf->GetTargetLocation(at);
    EXPECT_FLOAT_EQ(at.x, 4.5f);
    EXPECT_FLOAT_EQ(at.y, 4.5f);
    onSelf->GetGoalLocation(at);
    EXPECT_FLOAT_EQ(at.x, 9.5f) << "the goal's location is the tile, whatever the type";

    VHUGCastCalamity* const onTile = Give(nullptr);
    // A caster with a cruise altitude lends it to the aim as z; x and y remain the centre of the
    // tile.
    mCaster->mCruiseAltitude = 12.0f;
    onTile->GetTargetLocation(at);
    EXPECT_FLOAT_EQ(at.x, 9.5f);
    EXPECT_FLOAT_EQ(at.y, 6.5f);
    EXPECT_FLOAT_EQ(at.z, 12.0f);
    // `at` still holds z = 12 from the call before, so the check below also fails if
    // GetGoalLocation leaves z unwritten.
    onTile->GetGoalLocation(at);
    EXPECT_NE(at.z, 12.0f) << "the goal's location keeps the ground";
    mCaster->mCruiseAltitude = 0.0f;
}

TEST_F(VHUGCastCalamityTest, SwapsFollowTheTargetAndClonesKeepEveryValue)
{
    VHUGCastCalamity* const goal = Give(mVictim);
    VHComplexUnit* const other = Make(kFixtureSwordsman, 8, 8, 2);
    goal->ReplaceUnit(mCaster, other, nullptr);
    EXPECT_EQ(goal->mSourceUnit, mCaster) << "the caster is not replaced";
    goal->ReplaceUnit(mVictim, other, nullptr);
    EXPECT_EQ(goal->mTarget, other);
    std::unique_ptr<VHUnitGoal> clone(goal->Clone());
    const auto& copy = static_cast<const VHUGCastCalamity&>(*clone);
    EXPECT_EQ(copy.mSourceUnit, mCaster);
    EXPECT_EQ(copy.mTarget, other);
    EXPECT_EQ(copy.mTargetTileX, kTileX);
    EXPECT_EQ(copy.mTargetTileY, kTileY);
    EXPECT_EQ(copy.mCalamityType, kCalamityType);
    EXPECT_TRUE(copy.mPlayerInitiated);
    // The goal number is the one value that must differ, as the clone is a goal of its own.
    EXPECT_NE(copy.mGoalNumber, goal->mGoalNumber);
    // GetCalamity gives the type 1000, not the kind 4 that the tree derives from it.
    EXPECT_EQ(clone->GetCalamity(), kCalamityType);
}

TEST_F(VHUGCastCalamityTest, TheRecordRoundTripsAndACasterThatIsGoneFailsTheRepair)
{
    VHUGCastCalamity goal(mCaster, mVictim, kTileX, kTileY, kCalamityType, true);
    const std::vector<uint8_t> bytes = SavedGoalBytes(goal);
    std::unique_ptr<VHUnitGoal> loaded(VHUnitGoal::CreateGoal(kVHGoalCastCalamity));
    ASSERT_NE(loaded, nullptr);
    // Loading takes two steps: Load reads the record, and RepairPointers then turns the saved unit
    // IDs into pointers. The units must exist in the world by the second step.
    ASSERT_EQ(loaded->Load(2, 0, *BytesReader(bytes)), keseOK);
    ASSERT_EQ(loaded->RepairPointers(2, 0), keseOK);
    const auto& copy = static_cast<const VHUGCastCalamity&>(*loaded);
    EXPECT_EQ(copy.mSourceUnit, mCaster);
    EXPECT_EQ(copy.mTarget, mVictim);
    EXPECT_EQ(SavedGoalBytes(*loaded), bytes);
    EXPECT_EQ(loaded->GetOutOfSynchChecksum(), goal.GetOutOfSynchChecksum());
    // Every proper prefix, from no bytes to one short of the whole, must be refused by Load; the
    // full length is left out because it succeeds.
    for (size_t length = 0; length < bytes.size(); ++length) {
        std::unique_ptr<VHUnitGoal> cut(VHUnitGoal::CreateGoal(kVHGoalCastCalamity));
        const std::vector<uint8_t> part(bytes.begin(), bytes.begin() + static_cast<long>(length));
        EXPECT_NE(cut->Load(2, 0, *BytesReader(part)), keseOK) << length;
    }
    const std::string dump = PrintedText([&](std::FILE* file) { loaded->DumpOutOfSynch(file); });
    char expected[512];
    std::snprintf(expected, sizeof expected,
                  "OUT OF SYNCH DUMP:  VHUGCastCalamity Source Unit ID #%08lx\n"
                  "OUT OF SYNCH DUMP:  VHUGCastCalamity Target Unit ID #%08lx\n"
                  "OUT OF SYNCH DUMP:  VHUGCastCalamity Tile X: 9\n"
                  "OUT OF SYNCH DUMP:  VHUGCastCalamity Tile Y: 6\n"
                  "OUT OF SYNCH DUMP:  VHUGCastCalamity Calamity Type: 1000\n",
                  static_cast<unsigned long>(mCaster->mUnitID),
                  static_cast<unsigned long>(mVictim->mUnitID));
    EXPECT_EQ(dump, expected);

    // The target is gone: the goal stays, without target.
    std::vector<uint8_t> lostTarget = bytes;
    // The target's ID starts 16 bytes before the end of the record and the caster's ID 4 bytes
    // before that. A field added to or removed from the tail shifts both, and these offsets must
    // follow.
    const size_t targetAt = bytes.size() - 16;
    for (size_t i = 0; i < 4; ++i)
        lostTarget[targetAt + i] = 0xEE;
    std::unique_ptr<VHUnitGoal> kept(VHUnitGoal::CreateGoal(kVHGoalCastCalamity));
    // Load accepts an ID that matches no unit; the loss shows only in RepairPointers.
    ASSERT_EQ(kept->Load(2, 0, *BytesReader(lostTarget)), keseOK);
    EXPECT_EQ(kept->RepairPointers(2, 0), keseOK);
    EXPECT_EQ(static_cast<const VHUGCastCalamity&>(*kept).mTarget, nullptr);

    // The caster is gone: 3, though the target is still there, and the goal holds neither.
    std::vector<uint8_t> lostCaster = bytes;
    for (size_t i = 0; i < 4; ++i)
        lostCaster[targetAt - 4 + i] = 0xEE;
    std::unique_ptr<VHUnitGoal> orphan(VHUnitGoal::CreateGoal(kVHGoalCastCalamity));
    ASSERT_EQ(orphan->Load(2, 0, *BytesReader(lostCaster)), keseOK);
    EXPECT_EQ(orphan->RepairPointers(2, 0), keseNotFound);
    const auto& lost = static_cast<const VHUGCastCalamity&>(*orphan);
    EXPECT_EQ(lost.mSourceUnit, nullptr);
    EXPECT_EQ(lost.mTarget, nullptr);
    UWideString line;
    orphan->GetDebugLine(line);
    // Each missing unit prints as -1, while the tile and the type survive the failed repair.
    EXPECT_TRUE(line == "cc: -1,-1,9,6,1000");
    // Missing units add nothing to the checksum, which leaves 9 + 6 + 1000 = 1015.
    EXPECT_EQ(orphan->GetOutOfSynchChecksum(), 9 + 6 + 1000);

    // The empty goal of the factory.
    std::unique_ptr<VHUnitGoal> made(VHUnitGoal::CreateGoal(11));
    // static_cast checks nothing at run time, so this block relies on the factory making this
    // class for the number 11.
    const auto& empty = static_cast<const VHUGCastCalamity&>(*made);
    EXPECT_EQ(empty.mTargetTileX, -10000);
    EXPECT_EQ(empty.mTargetTileY, -10000);
    EXPECT_EQ(empty.mCalamityType, 100000);
    EXPECT_EQ(empty.mSourceUnit, nullptr);
}

} // namespace
