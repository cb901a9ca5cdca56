// An active group's record: everything a loaded game needs to go on as the saved one (members and
// their links back, the goal, the action, the shared movement values, flags, reservations and the
// formation's placement), and damaged records refused without members made of them.
#include "VHActiveGroup.h"

#include <gtest/gtest.h>

#include <vector>

#include "VHFormation.h"
#include "VHGroupTestSupport.h"
#include "VHOrderTestSupport.h"
#include "VHUGLocation.h"

using VHDbDataRoot::kFixtureArcher;
using VHDbDataRoot::kFixtureCitizen;
using VHDbDataRoot::kFixtureSoldier;
using VHGroupSupport::Bytes;
using VHOrderTest::OrderWorld;

namespace {

// The records of a saved game of today's version (the goals read their newer fields only from
// files of newer versions).
constexpr unsigned long kMinor = 231;

Bytes Record(const VHActiveGroup& group)
{
    return VHGroupSupport::Record(group, kMinor);
}

ESResult Read(VHActiveGroup& group, const Bytes& bytes)
{
    return VHGroupSupport::Read(group, bytes, kMinor);
}

class VHActiveGroupPersistenceTest : public ::testing::Test
{
protected:
    ~VHActiveGroupPersistenceTest() override
    {
        // A member's link holds a reference on its group: the links go first.
        for (VHActiveGroup* const group : mGroups)
            group->Clear();
        for (VHActiveGroup* const group : mGroups)
            group->Dereference();
    }
    VHActiveGroup* Group(const std::vector<VHComplexUnit*>& units)
    {
        VHActiveGroup* const group = new VHActiveGroup(mWorld.Player(1));
        for (VHComplexUnit* const unit : units)
            group->Add(unit);
        mGroups.push_back(group);
        return group;
    }
    VHComplexUnit* Unit(long type, long x, long y) { return mWorld.Unit(type, 1, x, y); }

    // A group in the middle of an order: three members of which the last now links to another
    // group, a location goal moving together, reservations, a laid-out formation and movement
    // values that differ from what the members would give now.
    VHActiveGroup* OrderedGroup()
    {
        mA = Unit(kFixtureSoldier, 1, 1);
        mB = Unit(kFixtureArcher, 2, 1);
        mC = Unit(kFixtureCitizen, 3, 1);
        VHActiveGroup* const group = Group({mA, mB, mC});
        mOther = Group({});
        mC->SetActiveGroup(mOther);
        const GE3DPoint at(OrderWorld::At(9.0f), OrderWorld::At(7.0f), 0.0f);
        VHUGLocation* const goal = new VHUGLocation(&at, true, false, false, 0.0f, false, 0);
        goal->mUseGroupMovement = true;
        group->SetGoal(goal, true);
        group->mAction = kVHGroupActionMoveTogether;
        group->TellGroup(mA, GE3DPoint(10.5f, 11.25f, 0.0f));
        group->TellGroup(mB, GE3DPoint(12.0f, 11.25f, 0.5f));
        group->mAverageMaxVelocity = 1.75f;
        group->mInverseMaxVelocity = 1.0f / 1.75f;
        group->mSpeedFactor = 1.5f;
        VHFormation* const wedge = VHFormation::Create(kVHFormationDeepWedge);
        wedge->mCenter = GE3DPoint(9.5f, 7.5f, 0.25f);
        wedge->mHeading = 0.75f;
        wedge->mOrientation.SetOrientationYPR(0.75f, 0.0f, 0.0f);
        wedge->mFlag = false;
        group->SetFormation(wedge);
        wedge->Dereference();
        return group;
    }

    OrderWorld mWorld;
    std::vector<VHActiveGroup*> mGroups;
    VHComplexUnit* mA = nullptr;
    VHComplexUnit* mB = nullptr;
    VHComplexUnit* mC = nullptr;
    VHActiveGroup* mOther = nullptr;
};

} // namespace

TEST_F(VHActiveGroupPersistenceTest, AGroupInAnOrderLoadsRepairsAndSavesAgainToTheSameBytes)
{
    VHActiveGroup* const group = OrderedGroup();
    const Bytes saved = Record(*group);

    VHActiveGroup* const loaded = Group({});
    ASSERT_EQ(Read(*loaded, saved), keseOK);
    EXPECT_EQ(loaded->GetNumUnits(), 0); // the members wait for the repair
    ASSERT_EQ(loaded->RepairPointers(0, kMinor), keseOK);
    EXPECT_EQ(loaded->mUnits, (std::vector<VHComplexUnit*>{mA, mB, mC}));
    // The links come back as they were: the third member still moves with the other group.
    EXPECT_EQ(mA->mActiveGroup, loaded);
    EXPECT_EQ(mB->mActiveGroup, loaded);
    EXPECT_EQ(mC->mActiveGroup, mOther);
    EXPECT_EQ(loaded->mKindFlags, group->mKindFlags);
    EXPECT_EQ(loaded->mUnitTypeCounts, group->mUnitTypeCounts);

    ASSERT_NE(loaded->GetGoal(), nullptr);
    ASSERT_NE(loaded->GetGoal(), group->GetGoal());
    const VHUGLocation* const goal = VHAsLocationGoal(loaded->GetGoal());
    ASSERT_NE(goal, nullptr);
    EXPECT_EQ(goal->mLocation, VHAsLocationGoal(group->GetGoal())->mLocation);
    EXPECT_EQ(goal->mGoalNumber, group->GetGoal()->mGoalNumber);
    EXPECT_EQ(loaded->mAction, kVHGroupActionMoveTogether);
    EXPECT_TRUE(loaded->mQueueOrders);
    EXPECT_TRUE(loaded->mUseGroupSpeed);
    EXPECT_FALSE(loaded->mIsFinished);
    // The values are the saved ones, not recomputed from the members.
    EXPECT_EQ(loaded->GetMaxVelocity(mA), 1.75f);
    EXPECT_EQ(loaded->mInverseMaxVelocity, group->mInverseMaxVelocity);
    EXPECT_EQ(loaded->mSpeedFactor, 1.5f);
    EXPECT_EQ(loaded->mSmallestAngularAcceleration, group->mSmallestAngularAcceleration);
    EXPECT_EQ(loaded->mReservations, group->mReservations);

    const VHFormation* const formation = loaded->GetFormation();
    ASSERT_NE(formation, nullptr);
    EXPECT_NE(formation, group->GetFormation());
    EXPECT_EQ(formation->mType, kVHFormationDeepWedge);
    EXPECT_EQ(formation->mCenter, group->GetFormation()->mCenter);
    EXPECT_EQ(formation->mHeading, 0.75f);
    EXPECT_FALSE(formation->mFlag);
    EXPECT_TRUE(formation->mOrientation == group->GetFormation()->mOrientation);

    EXPECT_EQ(Record(*loaded), saved);
}

TEST_F(VHActiveGroupPersistenceTest, AFinishedGroupWithoutGoalOrFormationComesBackAlike)
{
    VHActiveGroup* const group = Group({Unit(kFixtureSoldier, 4, 4)});
    group->SetFormation(nullptr);
    group->Finish();
    mWorld.Player(1)->mFinishedGroups.clear();
    group->Dereference(); // the finished list's reference
    const Bytes saved = Record(*group);

    VHActiveGroup* const loaded = Group({});
    ASSERT_EQ(Read(*loaded, saved), keseOK);
    ASSERT_EQ(loaded->RepairPointers(0, kMinor), keseOK);
    EXPECT_EQ(loaded->GetGoal(), nullptr);
    EXPECT_EQ(loaded->GetFormation(), nullptr);
    EXPECT_TRUE(loaded->mIsFinished);
    EXPECT_EQ(Record(*loaded), saved);
}

TEST_F(VHActiveGroupPersistenceTest, ACutOrDamagedRecordIsRefusedAndMakesNoMembers)
{
    VHActiveGroup* const group = OrderedGroup();
    const Bytes saved = Record(*group);
    for (size_t length = 0; length < saved.size(); ++length) {
        SCOPED_TRACE(length);
        VHActiveGroup* const loaded = Group({});
        EXPECT_NE(Read(*loaded, Bytes(saved.begin(), saved.begin() + length)), keseOK);
        EXPECT_EQ(loaded->RepairPointers(0, kMinor), keseOK);
        EXPECT_EQ(loaded->GetNumUnits(), 0);
        EXPECT_EQ(loaded->GetGoal(), nullptr);
        EXPECT_EQ(mA->mActiveGroup, group);
    }
    // The base record: formation type, count, three ids; then the formation's placement (centre,
    // heading, the sixteen values of its orientation and a flag byte) and the count of link flags.
    const size_t links = 4 * (2 + 3 + 4 + 16) + 1;
    const size_t goalKind = links + 4 + 3 + 1;
    struct Case
    {
        const char* mName;
        size_t mOffset;
        unsigned char mValue;
    };
    const Case cases[] = {
        {"link flags for fewer members than ids", links, 2},
        {"link flags for more members than ids", links, 4},
        {"a goal kind that is not made", goalKind, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mName);
        Bytes damaged = saved;
        damaged[c.mOffset] = c.mValue;
        VHActiveGroup* const loaded = Group({});
        EXPECT_EQ(Read(*loaded, damaged), keseBadData);
        EXPECT_EQ(loaded->RepairPointers(0, kMinor), keseOK);
        EXPECT_EQ(loaded->GetNumUnits(), 0);
    }
}
