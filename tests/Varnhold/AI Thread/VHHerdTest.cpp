/*
 * Drives herds of animals on a small map with a lake through joining, grazing, births, pursuits
 * and leaving, and through saving and loading. The fixture fills the global animal table with two
 * animals and points the citizen's unit class at one of them, so placed citizens act as herd
 * animals; some tests redirect it to change the kind. Time goes in through Update, and tests often
 * write herd fields directly to reach a state. Intervals are drawn at random, so many expected
 * times are ranges. Teardown has an order: the holds between units, then the herd, then the animal
 * table.
 */
#include "VHHerd.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "FSMemoryFile.h"
#include "VHAIAnalysisTestMap.h"
#include "VHAIPathTestWorld.h"
#include "VHAnimal.h"
#include "VHComplexUnit.h"
#include "VHUGAttackUnit.h"
#include "VHUGLocation.h"
#include "VHUnitClass.h"
#include "VHUnitHelpers.h"

using VHAIAnalysisTest::Analysis;
using VHAIPathTest::PathWorld;
using VHAIPathTest::Rows;

namespace {

// Land with a lake in its middle rows.
const Rows kLandAndLake = {
    "........................", "........................", "........................",
    "........................", "........................", "........................",
    "........................", "........................", "........~~~~~~~~........",
    "........~~~~~~~~........", "........~~~~~~~~........", "........~~~~~~~~........",
    "........................", "........................", "........................",
    "........................", "........................", "........................",
    "........................", "........................", "........................",
    "........................", "........................", "........................",
};

// The animal table of the tests: a predator at position 0 (id 10) and a breeding grazer at
// position 1 (id 4), both of the citizen's unit class; positions and ids differ on purpose.
constexpr long kGrazerPosition = 1;
// The fixture constructor must push the animals in this order, since a position is an index into
// the table.
constexpr long kPredatorPosition = 0;

// Only the id, the breeding flag and the predator flag differ between the two animals. The ranges
// expected in the tests are these intervals added to the time of the update: a birth at 1000 puts
// the next one between 21000 and 41000.
VHAnimal* MakeAnimal(int64_t id, bool predator)
{
    auto* const a = new VHAnimal();
    a->mAnimalID = id;
    a->mUnitType = VHDbDataRoot::kFixtureCitizen;
    a->mMinHerdSize = 4;
    a->mMaxHerdSize = 6;
    a->mBreeds = predator ? 0 : 1;
    a->mMinBirthInterval = 20000;
    a->mMaxBirthInterval = 40000;
    a->mMinHuntInterval = 30000;
    a->mMaxHuntInterval = 60000;
    a->mMinRoamMargin = 2;
    a->mMaxRoamMargin = 4;
    a->mMinGrazeTime = 5000;
    a->mMaxGrazeTime = 9000;
    a->mIsPredator = predator ? 1 : 0;
    // A newborn starts at a quarter and gains a quarter per step, so three steps bring it to 1.0.
    a->mNewbornGrowth = 0.25f;
    a->mGrowthStep = 0.25f;
    a->mGrowInterval = 3000;
    // The herd compares squared distances, so this shows up as 25 in mRadiusSquared.
    a->mHerdRadius = 5;
    a->mMinRestInterval = 10000;
    a->mMaxRestInterval = 20000;
    a->mMinFollowInterval = 10000;
    a->mMaxFollowInterval = 20000;
    return a;
}

// The simulation with an inward circle: four spots round the centre at the radius, facing it,
// repeated for more units.
class CircleSimulation : public VHUnitTest::DrivenSimulation
{
public:
    // Appends to the caller's list without clearing it, and reports false for a count of 0. With
    // centre (10.5, 9.5) and radius 2 the first spot is (12.5, 9.5), facing pi, which is back at
    // the centre; a fifth unit gets the first spot again.
    bool PlaceInwardCircle(const GE3DPoint& centre, float radius, unsigned long count,
                           std::vector<VHFormationSpot>& spots) override
    {
        // The first offset lies along x alone. The hunting test relies on this: a member's first
        // goal differs from the prey in x and matches it in y.
        const float offsets[4][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
        const float facings[4] = {3.14159f, -1.5708f, 0.0f, 1.5708f};
        for (unsigned long i = 0; i < count; ++i) {
            VHFormationSpot spot;
            spot.mPoint = GE3DPoint(centre.x + radius * offsets[i % 4][0],
                                    centre.y + radius * offsets[i % 4][1], centre.z);
            spot.mFacing = facings[i % 4];
            spots.push_back(spot);
        }
        // Lets a test tell whether an update planned a new circle or kept the old one.
        ++mCircles;
        return count > 0;
    }
    long mCircles = 0;
};

class VHHerdTest : public ::testing::Test
{
protected:
    // The table is emptied before the two pushes, because an entry left in front would shift both
    // positions.
    VHHerdTest() : mWorld(kLandAndLake), mAnalysis(mWorld)
    {
        VHAnimal::Unload();
        VHAnimal::sTable.push_back(MakeAnimal(10, true));
        VHAnimal::sTable.push_back(MakeAnimal(4, false));
        mClass = VHUnitTest::FixtureClasses::Get(VHDbDataRoot::kFixtureCitizen);
        mClass->mFamily = 17;
        // The class names its animal by table position, not by the animal's id.
        mClass->mAnimalValue = kGrazerPosition;
    }
    // The herd keeps a pointer to its entry in the animal table, so it is destroyed before the
    // table is unloaded.
    ~VHHerdTest() override
    {
        Untie();
        mHerd.reset();
        VHAnimal::Unload();
    }

    // Mothers and young hold each other: the holds are dropped before the world goes.
    void Untie()
    {
        if (mHerd == nullptr)
            return;
        for (VHComplexUnit* const m : mHerd->mHerdMembers) {
            // Both directions have to go: the units this member holds, and the counted pointer to
            // the unit that holds it.
            m->ReleaseHeldUnits();
            VHSetCounted(m->mHolder, static_cast<VHComplexUnit*>(nullptr));
        }
    }
    VHComplexUnit* Animal(long column, long row, long player = 0)
    {
        VHComplexUnit* const unit =
            mWorld.Place(VHDbDataRoot::kFixtureCitizen, player, column, row);
        // Full growth makes it an adult; FindMother passes over anything younger.
        unit->mGrowth = 1.0f;
        return unit;
    }
    // The fixture owns one herd at a time. A second call destroys the first herd, so references to
    // it must not be used afterwards.
    VHHerd& NewHerd(long position = kGrazerPosition)
    {
        mHerd = std::make_unique<VHHerd>(mWorld.mPlayers[0], position, 3);
        return *mHerd;
    }
    // A herd of `count` grown animals on a line from column 2, row 16.
    VHHerd& Grazers(long count)
    {
        VHHerd& herd = NewHerd();
        // The constructor draws a size from 4 to 6. Fixing it at 6 leaves room for births, as the
        // tests start with two to four animals, which also stand within the radius of each other.
        herd.mTargetSize = 6;
        for (long i = 0; i < count; ++i)
            EXPECT_TRUE(herd.AddUnit(Animal(2 + i, 16)));
        return herd;
    }
    std::vector<unsigned char> Saved(const VHHerd& herd)
    {
        FSMemoryFile file(64, true, 1);
        EXPECT_EQ(herd.Save(0, 0, file), keseOK);
        return std::vector<unsigned char>(file.GetData(), file.GetData() + file.GetDataLength());
    }
    // Returns the load result unchecked, so that tests can expect a refusal as well. The spare
    // byte gives even an empty record a buffer.
    static ESResult LoadBytes(VHHerd& herd, const std::vector<unsigned char>& bytes)
    {
        auto* const buffer = new unsigned char[bytes.size() + 1];
        std::copy(bytes.begin(), bytes.end(), buffer);
        FSMemoryFile file(buffer, static_cast<unsigned long>(bytes.size()), 64, true);
        return herd.Load(0, 0, file);
    }

    // The order of these members counts: the analysis is built from the world, so the world comes
    // first and is destroyed last.
    PathWorld mWorld;
    Analysis mAnalysis;
    CircleSimulation mSim;
    VHUnitTest::CombatTables mTables;
    VHUnitClass* mClass = nullptr;
    std::unique_ptr<VHHerd> mHerd;
};

TEST_F(VHHerdTest, ConstructionDrawsSizeAndBirthTime)
{
    VHHerd& herd = NewHerd();
    EXPECT_EQ(herd.mAreaKind, kVHAIAreaHerd);
    EXPECT_EQ(herd.mHerdAnimal, VHAnimal::sTable[kGrazerPosition]);
    // Despite its name this field holds the table position, 1, and not the animal's id, 4.
    EXPECT_EQ(herd.mHerdAnimalID, static_cast<uint64_t>(kGrazerPosition));
    EXPECT_EQ(herd.mRadiusSquared, 25);
    EXPECT_GE(herd.mTargetSize, 4u);
    EXPECT_LE(herd.mTargetSize, 6u);
    EXPECT_GE(herd.mNextBirthTime, 20000u);
    EXPECT_LE(herd.mNextBirthTime, 40000u);
    EXPECT_EQ(herd.mHerdID, 3);
    // Clearing puts back defaults that do not come from the animal: the squared radius becomes
    // 361, which is 19 squared, instead of 25.
    herd.Clear();
    EXPECT_EQ(herd.mHerdAnimalID, 1000u);
    EXPECT_EQ(herd.mRadiusSquared, 361);
    EXPECT_EQ(herd.mHerdActive, 1);
}

TEST_F(VHHerdTest, MembershipRules)
{
    VHHerd& herd = NewHerd();
    // Small enough to fill up below with the first animal, the near one and one more.
    herd.mTargetSize = 3;
    VHComplexUnit* const first = Animal(2, 16);
    ASSERT_TRUE(herd.AddUnit(first));
    EXPECT_EQ(VHHerd::Of(first), &herd);
    EXPECT_EQ(herd.mHerdLeader, first);
    EXPECT_NE(herd.mHerdContinentID, 0);
    // The roam margin is drawn from 2 to 4 tiles, so the rectangle reaches at least 2 tiles past
    // the first member on either side.
    EXPECT_LE(herd.mRoamMinX, first->mTileX - 2);
    EXPECT_GE(herd.mRoamMaxX, first->mTileX + 2);

    struct Case
    {
        const char* mWhat;
        long mColumn, mRow, mPlayer;
        bool mTaken;
    };
    // Distances are from the first animal at (2, 16). (6, 17) gives 16 + 1 = 17, within 25, while
    // (8, 16) gives 36. The third animal is one tile away, so only its player can be the reason
    // for refusing it.
    const Case cases[] = {
        {"within the radius", 6, 17, 0, true},
        {"beyond the radius (36 > 25)", 8, 16, 0, false},
        {"another player's animal", 3, 16, 1, false},
    };
    for (const Case& c : cases) {
        VHComplexUnit* const unit = Animal(c.mColumn, c.mRow, c.mPlayer);
        EXPECT_EQ(herd.CanTake(unit, true), c.mTaken) << c.mWhat;
        // Without the flag even the animal within the radius is refused.
        EXPECT_FALSE(herd.CanTake(unit, false)) << c.mWhat << ": a herd with tiles checks distance";
    }
    // Another continent than the herd's is refused even inside the radius.
    VHComplexUnit* const near = Animal(3, 16);
    const uint16_t continent = herd.mHerdContinentID;
    // The herd's id is shifted instead of moving the animal, and put back before the next rule is
    // tried, so that each refusal has a single cause.
    herd.mHerdContinentID = static_cast<uint16_t>(continent + 50);
    EXPECT_FALSE(herd.CanTake(near, true));
    herd.mHerdContinentID = continent;
    // Another animal kind is refused.
    mClass->mAnimalValue = kPredatorPosition;
    // The kind comes from the unit class, so the change above applies to all the placed citizens
    // until it is undone.
    EXPECT_FALSE(herd.CanTake(near, true));
    mClass->mAnimalValue = kGrazerPosition;
    // Full at the target size.
    ASSERT_TRUE(herd.AddUnit(near));
    // The third member reaches the target size; the next candidate is close by and is refused only
    // because the herd is full.
    ASSERT_TRUE(herd.AddUnit(Animal(4, 16)));
    EXPECT_FALSE(herd.CanTake(Animal(3, 17), true));

    // Taking out the leader must not leave the herd pointing at it, and removing the same unit
    // twice reports false the second time.
    EXPECT_TRUE(herd.RemoveUnit(first));
    EXPECT_EQ(VHHerd::Of(first), nullptr);
    EXPECT_FALSE(herd.RemoveUnit(first));
    EXPECT_NE(herd.mHerdLeader, first);
}

TEST_F(VHHerdTest, MembersGrazeInsideTheRoamRectangle)
{
    VHHerd& herd = Grazers(4);
    // Without births the member list stays the four animals set up here.
    herd.mBreeds = 0;
    for (VHComplexUnit* const m : herd.mHerdMembers)
        m->StartAction(5000);
    mSim.mTime = 10000;
    herd.Update(10000);
    EXPECT_EQ(herd.mNextUpdateTime, 11000u);
    for (VHComplexUnit* const m : herd.mHerdMembers) {
        // A member that has left action 5000 and has no goal was given nothing to check.
        if (m->GetActionID() != 5000 && m->mCurrentGoal == nullptr)
            continue;
        auto* const goal = dynamic_cast<VHUGLocation*>(m->mCurrentGoal);
        ASSERT_NE(goal, nullptr);
        EXPECT_GE(goal->mLocation.x, static_cast<float>(herd.mRoamMinX));
        // The maximum tile belongs to the rectangle: with a maximum of 8 a point at 8.5 is inside
        // and 9.0 is not.
        EXPECT_LT(goal->mLocation.x, static_cast<float>(herd.mRoamMaxX + 1));
        EXPECT_GE(goal->mLocation.y, static_cast<float>(herd.mRoamMinY));
        EXPECT_LT(goal->mLocation.y, static_cast<float>(herd.mRoamMaxY + 1));
        // The update time 10000 plus a graze time of 5000 to 9000.
        EXPECT_GE(m->mGrazeTimer, 15000);
        EXPECT_LE(m->mGrazeTimer, 19000);
    }
}

TEST_F(VHHerdTest, BirthsAndGrowth)
{
    VHHerd& herd = Grazers(2);
    // Makes a birth due at the first update; two members of a possible six leave room for it.
    herd.mNextBirthTime = 0;
    mSim.mTime = 1000;
    herd.Update(1000);
    ASSERT_EQ(herd.mHerdMembers.size(), 3u);
    VHComplexUnit* const young = herd.mHerdMembers.back();
    ASSERT_NE(young->mHolder, nullptr);
    // The hold runs both ways: the young names its holder, and the holder lists the young.
    EXPECT_EQ(young->mHolder->mHeldUnits.size(), 1u);
    EXPECT_FLOAT_EQ(young->mGrowth, 0.25f);
    EXPECT_EQ(young->mGrowthTimer, 5000);
    EXPECT_EQ(young->mTileX, young->mHolder->mTileX);
    EXPECT_EQ(herd.mYoungCount, 1u);
    EXPECT_GE(herd.mNextBirthTime, 21000u);
    EXPECT_LE(herd.mNextBirthTime, 41000u);

    // 0.25 per 3 s from 5 s on: grown at the third step, then out of its mother's hold.
    VHComplexUnit* const mother = young->mHolder;
    const float expected[] = {0.5f, 0.75f, 1.0f};
    // The updates fall at 5000, 8000 and 11000. The next birth is not due before 21000, so no
    // second young disturbs the counts.
    unsigned long now = 5000;
    for (const float growth : expected) {
        herd.Update(now);
        EXPECT_FLOAT_EQ(young->mGrowth, growth) << now;
        now += 3000;
    }
    EXPECT_EQ(young->mHolder, nullptr);
    EXPECT_TRUE(mother->mHeldUnits.empty());
    EXPECT_EQ(herd.mYoungCount, 0u);
}

TEST_F(VHHerdTest, TheMotherIsAnAdultWithoutYoungOrNone)
{
    VHHerd& herd = Grazers(3);
    // Every adult holding three young: no birth.
    std::vector<VHComplexUnit*> young;
    for (VHComplexUnit* const m : herd.mHerdMembers) {
        for (int i = 0; i < 3; ++i) {
            VHComplexUnit* const y = Animal(10, 20);
            // The young is pushed into the list by hand, so the reference that goes with being
            // held is taken by hand too.
            y->Reference();
            m->mHeldUnits.push_back(y);
        }
    }
    EXPECT_EQ(herd.FindMother(), nullptr);
    // The last adult without young.
    VHComplexUnit* const last = herd.mHerdMembers.back();
    // Leaves exactly one candidate, so the answer does not depend on the order or chance of the
    // search.
    last->ReleaseHeldUnits();
    EXPECT_EQ(herd.FindMother(), last);
    // A disabled adult or a young one is no mother.
    last->mDisabled = true;
    // Each condition is tried alone: the adult is enabled again before its growth is lowered.
    EXPECT_EQ(herd.FindMother(), nullptr);
    last->mDisabled = false;
    last->mGrowth = 0.5f;
    EXPECT_EQ(herd.FindMother(), nullptr);
    for (VHComplexUnit* const m : herd.mHerdMembers)
        m->ReleaseHeldUnits();
}

TEST_F(VHHerdTest, PredatorsStrikeBackAboutOneTimeInFour)
{
    mClass->mAnimalValue = kPredatorPosition;
    mClass->mAttack = 5;
    VHHerd& herd = NewHerd(kPredatorPosition);
    herd.mTargetSize = 2;
    VHComplexUnit* const member = Animal(2, 16);
    ASSERT_TRUE(herd.AddUnit(member));
    VHComplexUnit* const hunter = mWorld.Place(VHDbDataRoot::kFixtureSpearman, 1, 4, 16);
    long attacks = 0;
    // One in four of 400 rounds is about 100 attacks. The bounds of 50 and 150 lie more than five
    // standard deviations away, so chance alone hardly ever fails the test.
    const long rounds = 400;
    for (long i = 0; i < rounds; ++i) {
        // A goal left from the round before would be counted again as a new attack.
        member->ClearAllGoalQueues();
        member->RefreshGoals();
        member->SetLastAttacker(hunter);
        herd.HandleUnitHit(member);
        // Handling the hit uses up the attacker whether or not the member strikes back, which is
        // why it is set anew in each round.
        EXPECT_EQ(member->mLastAttacker, nullptr);
        if (member->mCurrentGoal != nullptr &&
            dynamic_cast<VHUGAttackUnit*>(member->mCurrentGoal) != nullptr)
            ++attacks;
    }
    EXPECT_GT(attacks, rounds / 8);
    EXPECT_LT(attacks, rounds * 3 / 8);

    // A grazer never strikes back when hit; parental vengeance makes every member attack.
    mClass->mAnimalValue = kGrazerPosition;
    // The herd has its own pointer to the animal, so changing the class alone would leave it a
    // predator herd.
    herd.mHerdAnimal = VHAnimal::sTable[kGrazerPosition];
    for (long i = 0; i < 50; ++i) {
        member->ClearAllGoalQueues();
        member->RefreshGoals();
        member->SetLastAttacker(hunter);
        herd.HandleUnitHit(member);
        // At one chance in four, 50 rounds without an attack would come up less than once in a
        // million runs.
        EXPECT_EQ(dynamic_cast<VHUGAttackUnit*>(member->mCurrentGoal), nullptr);
    }
    member->ClearAllGoalQueues();
    member->RefreshGoals();
    member->SetLastAttacker(hunter);
    // The second argument forces the attack, so one call is enough and no chance is involved.
    herd.AttackBack(member, true);
    EXPECT_NE(dynamic_cast<VHUGAttackUnit*>(member->mCurrentGoal), nullptr);
    EXPECT_EQ(member->mLastAttacker, hunter) << "the attacker stays set";
    member->SetLastAttacker(nullptr);
    // The class is shared with other tests, so the attack value goes back to 0.
    mClass->mAttack = 0;
}

TEST_F(VHHerdTest, EndedPursuitsReturnToRest)
{
    struct Case
    {
        int64_t mState;
        bool mTargetAlive;
        // Used for both the hunt and the chase timer. The update runs at 10000, so 5000 has
        // already passed and 90000 is still ahead.
        uint64_t mUntil;
        int64_t mStateAfter;
    };
    const Case cases[] = {
        {kVHHerdHunting, false, 90000, kVHHerdResting},
        {kVHHerdHunting, true, 5000, kVHHerdResting},
        {kVHHerdHunting, true, 90000, kVHHerdHunting},
        {kVHHerdChasing, false, 90000, kVHHerdResting},
        {kVHHerdChasing, true, 5000, kVHHerdResting},
        {kVHHerdSurrounding, false, 0, kVHHerdResting},
        {kVHHerdAttacking, false, 0, kVHHerdResting},
    };
    VHHerd& herd = Grazers(2);
    VHComplexUnit* const prey = mWorld.Place(VHDbDataRoot::kFixtureSpearman, 1, 6, 20);
    for (const Case& c : cases) {
        herd.mHerdState = c.mState;
        VHSetCounted(herd.mTargetUnit, prey);
        prey->mHitPoints = c.mTargetAlive ? 10 : 0;
        herd.mNextHuntTime = herd.mNextChaseTime = c.mUntil;
        // The remembered tile matches the prey's, so the hunt that goes on is not also one whose
        // prey has moved.
        herd.mTargetTileX = static_cast<int64_t>(prey->mTileX);
        herd.mTargetTileY = static_cast<int64_t>(prey->mTileY);
        herd.Update(10000);
        EXPECT_EQ(herd.mHerdState, c.mStateAfter) << c.mState << " " << c.mTargetAlive;
        if (c.mStateAfter == kVHHerdResting) {
            EXPECT_EQ(herd.mTargetUnit, nullptr);
            if (c.mState == kVHHerdHunting || c.mState == kVHHerdChasing) {
                // Only the timer of the ended pursuit is checked. It is drawn anew as 10000 plus
                // 30000 to 60000, which gives 40000 to 70000.
                const uint64_t next =
                    c.mState == kVHHerdHunting ? herd.mNextHuntTime : herd.mNextChaseTime;
                EXPECT_GE(next, 40000u);
                EXPECT_LE(next, 70000u);
            }
        }
    }
    herd.ReleaseTarget();
}

TEST_F(VHHerdTest, HuntersCircleTheirPreyOnWater)
{
    VHUnitClass* const galleyClass = VHUnitTest::FixtureClasses::Get(VHDbDataRoot::kFixtureGalley);
    const int64_t galleyType = galleyClass->mUnitType;
    // The saved type is put back on the last line of the test, since the class is shared.
    galleyClass->mUnitType = 108;
    mClass->mAnimalValue = kPredatorPosition;
    VHHerd& hunters = NewHerd(kPredatorPosition);
    hunters.mTargetSize = 3;
    for (long i = 0; i < 3; ++i)
        ASSERT_TRUE(hunters.AddUnit(Animal(5 + i, 7)));
    VHComplexUnit* const prey = mWorld.Place(VHDbDataRoot::kFixtureGalley, 1, 10, 9);
    const uint16_t lake = gContinentManager->GetContinentID(prey);
    ASSERT_TRUE(gContinentManager->GetContinentByID(lake)->mContinentKind == kVHContinentWater);

    EXPECT_FALSE(hunters.Hunt()) << "a herd on land";
    // The animals still stand on the shore; overwriting the continent id is enough for Hunt to
    // treat the herd as one of the lake.
    hunters.mHerdContinentID = lake;
    ASSERT_TRUE(hunters.Hunt());
    EXPECT_EQ(hunters.mTargetUnit, prey);
    EXPECT_EQ(hunters.mTargetTileX, static_cast<int64_t>(prey->mTileX));
    for (VHComplexUnit* const m : hunters.mHerdMembers) {
        // Every member runs the whole circle, the first spot first.
        auto* const goal = dynamic_cast<VHUGLocation*>(m->mCurrentGoal);
        ASSERT_NE(goal, nullptr);
        // The first spot of the circle is shifted along x only, so y equals the middle of the
        // prey's tile.
        EXPECT_NE(goal->mLocation.x, static_cast<float>(prey->mTileX) + 0.5f);
        EXPECT_EQ(goal->mLocation.y, static_cast<float>(prey->mTileY) + 0.5f);
        // Three members ask for a circle of three spots, and each member queues all of them.
        EXPECT_EQ(m->GetQueueGoals(0).size(), 3u);
    }

    // Hunting state: the prey moving off its tile is planned against again; its death ends it.
    hunters.mHerdState = kVHHerdHunting;
    hunters.mNextHuntTime = 90000;
    mWorld.Lift(prey);
    prey->MoveTo(prey->mTileX + 1, prey->mTileY, false);
    const long circles = mSim.mCircles;
    // The hunt timer stands at 90000, so at this time only the prey's move can cause a new plan.
    hunters.Update(10000);
    EXPECT_EQ(hunters.mHerdState, kVHHerdHunting);
    EXPECT_EQ(mSim.mCircles, circles + 1);
    EXPECT_EQ(hunters.mTargetTileX, static_cast<int64_t>(prey->mTileX));
    prey->mHitPoints = 0;
    hunters.Update(11000);
    EXPECT_EQ(hunters.mHerdState, kVHHerdResting);
    EXPECT_EQ(hunters.mTargetUnit, nullptr);
    // Alive again, so that in the loop below it is not the prey's death that keeps the herd at
    // rest.
    prey->mHitPoints = 10;

    // Animals other than 10 and 11 never start a pursuit.
    hunters.mHerdAnimal = VHAnimal::sTable[kGrazerPosition];
    hunters.mBreeds = 0;
    for (unsigned long now = 20000; now < 80000; now += 1000) {
        // Both timers are zeroed before each of the 60 updates, so a pursuit would be due every
        // time.
        hunters.mNextHuntTime = hunters.mNextChaseTime = 0;
        hunters.Update(now);
        EXPECT_EQ(hunters.mHerdState, kVHHerdResting);
    }
    galleyClass->mUnitType = galleyType;
}

TEST_F(VHHerdTest, ChasersNearTheTargetRunToItsLastWaypoint)
{
    // Changes the table entry before the herd is made, so the herd sees id 11 from the start.
    VHAnimal::sTable[kPredatorPosition]->mAnimalID = 11;
    mClass->mAnimalValue = kPredatorPosition;
    VHHerd& chasers = NewHerd(kPredatorPosition);
    chasers.mTargetSize = 2;
    VHComplexUnit* const near = Animal(7, 9);
    VHComplexUnit* const far = Animal(2, 3);
    ASSERT_TRUE(chasers.AddUnit(near));
    // The two animals are 25 + 36 = 61 apart in squared tiles, beyond the 25 that CanTake allows:
    // AddUnit does not apply that distance rule.
    ASSERT_TRUE(chasers.AddUnit(far));
    VHComplexUnit* const ship = mWorld.Place(VHDbDataRoot::kFixtureGalley, 1, 8, 9);
    chasers.mHerdContinentID = gContinentManager->GetContinentID(ship);
    // Chase needs a ship with waypoints, so the same ship is refused here and taken once two have
    // been added.
    EXPECT_FALSE(chasers.Chase()) << "a ship that does not move";
    const U2DPoint<long> first = mWorld.Tile(9, 9);
    const U2DPoint<long> last = mWorld.Tile(12, 10);
    ship->AddWaypoint(GE3DPoint(first.mX + 0.5f, first.mY + 0.5f, 0.0f), true);
    ship->AddWaypoint(GE3DPoint(last.mX + 0.5f, last.mY + 0.5f, 0.0f), true);
    ASSERT_EQ(ship->mWaypoints.size(), 2u);
    ASSERT_TRUE(chasers.Chase());
    EXPECT_EQ(chasers.mTargetUnit, ship);
    auto* const nearGoal = dynamic_cast<VHUGLocation*>(near->mCurrentGoal);
    ASSERT_NE(nearGoal, nullptr);
    // The near member heads straight for the end of the ship's route and skips the waypoint in
    // between.
    EXPECT_EQ(nearGoal->mLocation.x, ship->mWaypoints.back().mPoint.x);
    EXPECT_EQ(nearGoal->mLocation.y, ship->mWaypoints.back().mPoint.y);
    auto* const farGoal = dynamic_cast<VHUGLocation*>(far->mCurrentGoal);
    ASSERT_NE(farGoal, nullptr) << "a spot of the circle";
    chasers.ReleaseTarget();
}

TEST_F(VHHerdTest, ALeavingHerdIsGoneOnlyWithNoMemberOnTheMap)
{
    VHHerd& herd = Grazers(2);
    // The state is set by hand; the update then gives each member a location goal and leaves the
    // state alone while they are on the map.
    herd.mHerdState = kVHHerdLeaving;
    herd.Update(1000);
    EXPECT_EQ(herd.mHerdState, kVHHerdLeaving);
    for (VHComplexUnit* const m : herd.mHerdMembers)
        EXPECT_NE(dynamic_cast<VHUGLocation*>(m->mCurrentGoal), nullptr);
    mWorld.Lift(herd.mHerdMembers[0]);
    herd.mHerdMembers[0]->MoveTo(kRTSOffMap, kRTSOffMap, false);
    // One member is off the map and one still on it, so the herd is not gone yet.
    herd.Update(2000);
    EXPECT_EQ(herd.mHerdState, kVHHerdLeaving);
    mWorld.Lift(herd.mHerdMembers[1]);
    herd.mHerdMembers[1]->MoveTo(kRTSOffMap, kRTSOffMap, false);
    herd.Update(3000);
    EXPECT_EQ(herd.mHerdState, kVHHerdGone);
}

TEST_F(VHHerdTest, SaveLoadAndSaveAgainByteForByte)
{
    VHHerd& herd = Grazers(3);
    herd.mHerdState = kVHHerdHunting;
    // The times all differ, so a mix-up of two fields on loading would change the bytes saved
    // again.
    herd.mNextHuntTime = 77000;
    herd.mNextChaseTime = 66000;
    herd.mNextFollowTime = 55000;
    herd.mNextUpdateTime = 44000;
    herd.mTargetTileX = 9;
    herd.mTargetTileY = 11;
    VHSetCounted(herd.mTargetUnit, herd.mHerdMembers[1]);
    const std::vector<unsigned char> bytes = Saved(herd);

    VHHerd loaded;
    ASSERT_EQ(LoadBytes(loaded, bytes), keseOK);
    EXPECT_EQ(loaded.mHerdAnimal, VHAnimal::sTable[kGrazerPosition]) << "found by its id";
    // Before RepairPointers the loaded herd knows its units only by id, and saving has to write
    // those ids back unchanged.
    EXPECT_EQ(Saved(loaded), bytes) << "unrepaired";
    ASSERT_EQ(loaded.RepairPointers(0, 0), keseOK);
    EXPECT_EQ(loaded.mHerdMembers, herd.mHerdMembers);
    EXPECT_EQ(loaded.mHerdLeader, herd.mHerdLeader);
    EXPECT_EQ(loaded.mTargetUnit, herd.mHerdMembers[1]);
    EXPECT_EQ(loaded.mHerdPlayer, mWorld.mPlayers[0]);
    EXPECT_EQ(Saved(loaded), bytes);
    // Two herds now refer to the same units; the loaded one lets go of them before it is
    // destroyed.
    loaded.Clear();
    herd.ReleaseTarget();
}

TEST_F(VHHerdTest, VanishedMembersAreDroppedOnLoading)
{
    VHHerd& herd = Grazers(3);
    std::vector<unsigned char> bytes = Saved(herd);
    // The member ids sit before the three closing words: make the second one unknown.
    const size_t second = bytes.size() - 12 - 2 * 4;
    bytes[second] = 0x77;
    bytes[second + 1] = 0x77;
    VHHerd loaded;
    // Loading accepts the unknown id, as units are looked up only when the pointers are repaired.
    // The other members then close up in their old order.
    ASSERT_EQ(LoadBytes(loaded, bytes), keseOK);
    ASSERT_EQ(loaded.RepairPointers(0, 0), keseOK);
    ASSERT_EQ(loaded.mHerdMembers.size(), 2u);
    EXPECT_EQ(loaded.mHerdMembers[0], herd.mHerdMembers[0]);
    EXPECT_EQ(loaded.mHerdMembers[1], herd.mHerdMembers[2]);
    loaded.Clear();
}

TEST_F(VHHerdTest, DamagedRecordsAreRefused)
{
    VHHerd& herd = Grazers(2);
    const std::vector<unsigned char> bytes = Saved(herd);
    // Tries every possible cut, from an empty record to one that lacks only its last byte.
    for (size_t length = 0; length < bytes.size(); ++length) {
        VHHerd loaded;
        const std::vector<unsigned char> cut(bytes.begin(), bytes.begin() + length);
        EXPECT_NE(LoadBytes(loaded, cut), keseOK) << length;
        EXPECT_TRUE(loaded.mHerdMembers.empty());
        // A refused record must not leave a half-filled herd behind.
        EXPECT_EQ(loaded.mHerdAnimal, nullptr) << length;
    }
    struct Case
    {
        const char* mWhat;
        size_t mOffset;
        unsigned char mValue;
    };
    // The member count sits before the two ids and the three closing words.
    const size_t count = bytes.size() - 12 - 2 * 4 - 4;
    // Offset 0 is the first byte of the animal's id. Setting the fourth byte of the count to 0xFF
    // turns 2 into 4278190082, which has to be refused against the bytes left.
    const Case cases[] = {
        {"an animal id the table does not have", 0, 99},
        {"a member count beyond the bytes left", count, 200},
        {"a member count of billions", count + 3, 0xFF},
    };
    for (const Case& c : cases) {
        std::vector<unsigned char> damaged = bytes;
        damaged[c.mOffset] = c.mValue;
        VHHerd loaded;
        EXPECT_EQ(LoadBytes(loaded, damaged), keseBadData) << c.mWhat;
        EXPECT_EQ(loaded.mHerdAnimal, nullptr) << c.mWhat;
    }
}

TEST_F(VHHerdTest, TwoRunsFromOneSeedAgree)
{
    std::vector<unsigned char> runs[2];
    std::vector<std::vector<float>> positions[2];
    for (auto& run : runs) {
        // Seeded before the herd is made, because the constructor already draws random numbers.
        mSim.mRandom.mState = 777;
        VHHerd& herd = Grazers(3);
        herd.mNextBirthTime = 0;
        for (unsigned long now = 1000; now <= 30000; now += 1000) {
            // Puts the members back into action 5000 before each update, so that both runs enter
            // it alike.
            for (VHComplexUnit* const m : herd.mHerdMembers)
                if (m->GetActionID() != 5000)
                    m->StartAction(5000);
            herd.Update(now);
        }
        std::vector<float> goals;
        for (VHComplexUnit* const m : herd.mHerdMembers) {
            if (auto* const g = dynamic_cast<VHUGLocation*>(m->mCurrentGoal)) {
                goals.push_back(g->mLocation.x);
                goals.push_back(g->mLocation.y);
            }
        }
        positions[&run - runs].push_back(goals);
        std::vector<unsigned char> bytes = Saved(herd);
        // Unit ids differ between the runs: the leader's and the members' ids are left out.
        bytes.resize(bytes.size() - 12 - 4 * herd.mHerdMembers.size());
        std::fill(bytes.begin() + 8, bytes.begin() + 12, 0); // the leader's id
        run = bytes;
        // Births have tied mothers to young, so the holds go before the herd, as in the
        // destructor.
        Untie();
        mHerd.reset();
    }
    EXPECT_EQ(runs[0], runs[1]);
    EXPECT_EQ(positions[0], positions[1]);
}

} // namespace
