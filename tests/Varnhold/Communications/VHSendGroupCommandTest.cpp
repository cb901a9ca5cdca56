/*
 * Checks which feedback markers VHSendGroupCommand shows for a group's order, read back from a
 * presentation that records them. Each test builds a group with MakeGroup, hands out goals with
 * Give, sends the command and compares the recorded markers with the expected ones. Goals have to
 * be in place before the command, because the expected markers follow from them as much as from
 * the formation and the kind of order. Formation slots equal unit indexes here, so an expected
 * slot number also names the unit its marker is attached to.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "VHClient.h"
#include "VHMessageTestSupport.h"
#include "VHOrderTestSupport.h"
#include "VHUGAttackGround.h"
#include "VHUGAttackUnit.h"
#include "VHUGGather.h"
#include "VHUGLocation.h"

using VHDbDataRoot::kFixtureSoldier;
using VHOrderTest::Marker;

namespace {

// A group of soldiers in a formation, each in its formation slot, whose orders a test chooses.
class VHSendGroupCommandTest : public ::testing::Test
{
protected:
    ~VHSendGroupCommandTest() override
    {
        // Tests that build several groups release each one and leave null here; for the others
        // this drops the fixture's reference. The body runs before the members are destroyed, so
        // mWorld still stands while the group goes.
        if (mGroup != nullptr)
            mGroup->Dereference();
    }
    void MakeGroup(long count, long formation)
    {
        // The old pointer is overwritten, so an earlier group must be dereferenced before another
        // is made.
        mGroup = new VHActiveGroup(mWorld.Player(1));
        VHFormation* const shape = VHFormation::Create(formation);
        mGroup->SetFormation(shape);
        // There may be no shape, as the null check allows. Otherwise the reference from Create is
        // given up once the group has been handed the shape.
        if (shape != nullptr)
            shape->Dereference();
        for (long i = 0; i < count; ++i) {
            // Rows of twenty keep the units apart: unit 25 stands at 2 + 5 = 7 and 2 + 1 = 3.
            VHComplexUnit* const unit = mWorld.Unit(kFixtureSoldier, 1, 2 + i % 20, 2 + i / 20);
            unit->mFormationSlot = i;
            mGroup->Add(unit);
        }
    }
    // Every unit of the group gets the goal that `make` gives for its index (null: none).
    void Give(const std::function<VHUnitGoal*(long)>& make)
    {
        for (long i = 0; i < mGroup->GetNumUnits(); ++i) {
            if (VHUnitGoal* const goal = make(i))
                mGroup->GetUnit(i)->SetGoal(goal, false, 0);
        }
    }
    static VHUnitGoal* Move(long i)
    {
        // The x of the goal tells the units apart within each ten: unit 14 heads for 5.5 + 4 =
        // 9.5, unit 4 for the same point.
        return new VHUGLocation(VHOrderTest::OrderWorld::At(5.5f + static_cast<float>(i % 10)),
                                VHOrderTest::OrderWorld::At(20.5f), 0.0f, true, false, false, 0.0f,
                                false, 0);
    }
    std::vector<VHUnit*> Attached() const
    {
        // The order of the markers is kept, so a comparison with this list checks their sequence
        // as well as their units.
        std::vector<VHUnit*> units;
        for (const Marker& marker : mWorld.mPresentation.mMarkers)
            units.push_back(marker.mAttached);
        return units;
    }
    const std::vector<Marker>& Markers() const { return mWorld.mPresentation.mMarkers; }

    VHOrderTest::OrderWorld mWorld;
    VHActiveGroup* mGroup = nullptr;
};

TEST_F(VHSendGroupCommandTest, CirclesShowEveryHthUnitAndLinesTheirFirstSlots)
{
    // The limits are on slots, not on the group: an outward circle of 40 shows slots 0, 2, ... 38,
    // a long line of 30 stops after slot 19 and a short one after slot 14.
    struct Case
    {
        const char* mName;
        long mCount;
        long mFormation;
        std::vector<long> mShown;
    };
    std::vector<long> even;
    for (long i = 0; i < 40; i += 2)
        even.push_back(i);
    std::vector<long> first20;
    for (long i = 0; i < 20; ++i)
        first20.push_back(i);
    std::vector<long> first15(first20.begin(), first20.begin() + 15);
    const Case cases[] = {
        {"outward circle of 40: h = 2", 40, kVHFormationOutwardCircle, even},
        {"long line of 30: slots below 20", 30, kVHFormationLongLine, first20},
        {"deep wedge of 30 counts as a line", 30, kVHFormationDeepWedge, first20},
        {"short line of 30: slots below 15", 30, kVHFormationShortLine, first15},
        {"small circle: every unit", 3, kVHFormationInwardCircle, {0, 1, 2}},
        {"no formation: none", 5, -1, {}},
    };
    for (const Case& c : cases) {
        MakeGroup(c.mCount, c.mFormation);
        Give(Move);
        // Only what the command itself shows may be counted, not markers left from the round
        // before.
        mWorld.mPresentation.mMarkers.clear();
        VHSendGroupCommand(mGroup, nullptr, 1, kVHFeedbackMove, 0);
        std::vector<VHUnit*> expected;
        for (const long i : c.mShown)
            expected.push_back(mGroup->GetUnit(i));
        EXPECT_EQ(Attached(), expected) << c.mName;
        for (size_t k = 0; k < Markers().size(); ++k) {
            EXPECT_EQ(Markers()[k].mEffect, kVHFeedbackMove) << c.mName;
            EXPECT_EQ(Markers()[k].mOwner, 1u) << c.mName;
            // Marker k belongs to unit mShown[k]: in the circle of 40, marker 7 is for unit 14 and
            // must lie at x 9.5, that unit's own goal.
            EXPECT_EQ(Markers()[k].mPoint.x,
                      VHOrderTest::OrderWorld::At(5.5f + static_cast<float>(c.mShown[k] % 10)));
            EXPECT_GE(Markers()[k].mPoint.z, 0.0f);
        }
        // Null tells the destructor that this round's group is already released.
        mGroup->Dereference();
        mGroup = nullptr;
    }
}

TEST_F(VHSendGroupCommandTest, APausedSessionShowsNothing)
{
    // The same group and orders are sent twice and only mPaused changes, so the pause alone
    // accounts for the missing markers. Three units fit in the line's first twenty slots, hence
    // three markers afterwards.
    MakeGroup(3, kVHFormationLongLine);
    Give(Move);
    VHFakeCommunications communications(true);
    communications.mPaused = 1;
    VHSendGroupCommand(mGroup, nullptr, 1, kVHFeedbackMove, 0);
    EXPECT_TRUE(Markers().empty());
    communications.mPaused = 0;
    VHSendGroupCommand(mGroup, nullptr, 1, kVHFeedbackMove, 0);
    EXPECT_EQ(Markers().size(), 3u);
}

TEST_F(VHSendGroupCommandTest, OtherOrdersShowOneMarkerOrFallBackToAMove)
{
    VHComplexUnit* const enemy = mWorld.Unit(kFixtureSoldier, 2, 25, 25);
    struct Case
    {
        const char* mName;
        long mKind;
        bool mTarget;
        std::function<VHUnitGoal*(long)> mGoal;
        std::vector<long> mEffects;
        long mAttachedIndex; // the unit a marker is attached to, -1 none
        bool mOnTarget;
    };
    // Every unit gets its own goal object, all aimed at the one enemy.
    const auto attackUnit = [enemy](long) -> VHUnitGoal* {
        return new VHUGAttackUnit(nullptr, enemy, true, false);
    };
    const Case cases[] = {
        {"attacking a unit marks nothing", kVHFeedbackAttack, true, attackUnit, {}, -1, false},
        {"attacking a unit, one unit moving: its move",
         kVHFeedbackAttack,
         true,
         [&attackUnit](long i) { return i == 2 ? Move(i) : attackUnit(i); },
         {184},
         2,
         false},
        {"attacking the ground: one marker there",
         kVHFeedbackAttack,
         false,
         [](long) -> VHUnitGoal* {
             return new VHUGAttackGround(GE3DPoint(VHOrderTest::OrderWorld::At(7.0f),
                                                   VHOrderTest::OrderWorld::At(8.0f), 0.0f),
                                         true);
         },
         {185},
         -1,
         false},
        {"gathering at a target: the first move",
         kVHFeedbackWork,
         true,
         [enemy](long i) -> VHUnitGoal* {
             return i == 1 ? Move(i) : new VHUGGather(enemy, nullptr, true);
         },
         {184},
         1,
         false},
        {"a work order without a target: at the goal point",
         kVHFeedbackWork,
         false,
         Move,
         {186},
         -1,
         false},
        {"moving with a target: on the target", kVHFeedbackWork, true, Move, {186}, -1, true},
        {"the first shown unit without orders: nothing at all",
         kVHFeedbackWork,
         true,
         [enemy](long i) -> VHUnitGoal* {
             // Unit 0 is the first one shown and has no goal, so the gathering units behind it
             // bring up no marker either.
             return i == 0 ? nullptr : new VHUGGather(enemy, nullptr, true);
         },
         {},
         -1,
         false},
    };
    for (const Case& c : cases) {
        MakeGroup(4, kVHFormationLongLine);
        Give(c.mGoal);
        mWorld.mPresentation.mMarkers.clear();
        // The owner passed is 2 although the group is player 1's, which proves that a marker's
        // owner comes from the argument and not from the group.
        VHSendGroupCommand(mGroup, c.mTarget ? enemy : nullptr, 2, c.mKind, 0);
        std::vector<long> effects;
        for (const Marker& marker : Markers())
            effects.push_back(marker.mEffect);
        EXPECT_EQ(effects, c.mEffects) << c.mName;
        // No case expects more than one effect, so the first marker is the only one to examine.
        if (!Markers().empty()) {
            const Marker& marker = Markers().front();
            EXPECT_EQ(marker.mOwner, 2u) << c.mName;
            EXPECT_EQ(marker.mAttached,
                      c.mAttachedIndex >= 0 ? mGroup->GetUnit(c.mAttachedIndex) : nullptr)
                << c.mName;
            EXPECT_EQ(marker.mOnUnit, c.mOnTarget ? enemy : nullptr) << c.mName;
        }
        mGroup->Dereference();
        mGroup = nullptr;
    }
}

TEST_F(VHSendGroupCommandTest, AnUnloadingFormationMoveShowsAtMostTenMarkers)
{
    // A long line of 25 would show twenty markers for a plain move; the unload order stops at ten,
    // and they carry the move effect instead of the unload one.
    MakeGroup(25, kVHFormationLongLine);
    Give(Move);
    VHSendGroupCommand(mGroup, nullptr, 1, kVHFeedbackUnload, 0);
    ASSERT_EQ(Markers().size(), 10u);
    for (const Marker& marker : Markers())
        EXPECT_EQ(marker.mEffect, kVHFeedbackMove);
}

} // namespace
