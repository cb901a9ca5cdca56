// The heal goal: heal timing over ticks, the pauses of cinematics and hostile owners, the
// conditions of the healer's script, swaps, and the record with a healee that is gone.
#include "VHUGHealUnit.h"

#include <gtest/gtest.h>

#include "FSMemoryFile.h"
#include "VHUnitGoalTestSupport.h"
#include "VHUnitTestSupport.h"

namespace {

using namespace VHUnitTest;
using namespace VHDbDataRoot;

// Drives a heal goal by calling Work directly, so each call stands for one tick and no unit queue
// is involved. The priest stands on tile (4, 4) and the swordsman on (5, 4), one tile apart and
// inside the heal range of 1.5. The patient starts at half of its hit points, below the threshold
// of 0.9. The healer is put into the heal action at once, because Work counts no time while it
// does something else.
class VHUGHealUnitTest : public ::testing::Test
{
protected:
    VHUGHealUnitTest()
    {
        mHealer = Make(kFixturePriest, 4, 4);
        mPatient = Make(kFixtureSwordsman, 5, 4);
        mHealer->mPlayerUnitClass->mHealingPoints = 7;
        mHealer->mUnitClass->mHealRange = 1.5f;
        mHealer->mUnitClass->mHealThreshold = 0.9f;
        mPatient->SetHitPoints(static_cast<long>(mPatient->GetMaxHitPoints() / 2));
        mHealer->StartAction(kVHActionHeal);
    }
    VHComplexUnit* Make(long type, long x, long y, long player = 1)
    {
        // The half puts the unit in the centre of its tile: tile 8 becomes 8.5, the value the
        // location checks expect.
        return mWorld.Make(type, player, static_cast<float>(x) + 0.5f,
                           static_cast<float>(y) + 0.5f);
    }

    DrivenSimulation mSimulation;
    RecordingPresentation mPresentation;
    // The priest comes with the rows of unit creation and death.
    FixtureClasses mClasses{false, true};
    TestScript mScript{FixtureClasses::Get(kFixturePriest),
                       {kVHActionIdle, kVHActionHeal, kVHActionTurnToFaceHealee},
                       {}};
    // Declared after the class rows and the script. Members are destroyed in reverse order, so the
    // world with its units goes first, while the script and the rows they use still exist.
    UnitWorld mWorld{16};
    VHComplexUnit* mHealer = nullptr;
    VHComplexUnit* mPatient = nullptr;
};

TEST_F(VHUGHealUnitTest, OneHealStepFollowsEachFullSecondOfHealingAndPausesKeepTheTime)
{
    struct Case
    {
        const char* name;
        unsigned long tick;
        long ticks;
        bool cinematic;
        bool hostile;
        long healed;
        int64_t elapsed;
    };
    // A heal needs more than 1000 ms and takes 1000 off the counter. Five ticks of 200 reach
    // exactly 1000 and heal nothing; the sixth makes 1200, heals 7 and leaves 200. One tick of
    // 2500 also heals once and leaves 1500, so the surplus is not spent in the same call. In the
    // two paused rows the counter stays at 0.
    const Case cases[] = {
        {"five ticks of 200 ms are not yet more than a second", 200, 5, false, false, 0, 1000},
        {"the sixth tick heals and keeps 200 ms", 200, 6, false, false, 7, 200},
        {"a tick of 0 ms still counts 1 ms", 0, 3, false, false, 0, 3},
        {"a long tick heals once only", 2500, 1, false, false, 7, 1500},
        {"a cinematic pauses the healing", 200, 6, true, false, 0, 0},
        {"a hostile healee is not healed", 200, 6, false, true, 0, 0},
    };
    const long start = static_cast<long>(mPatient->mHitPoints);
    for (const Case& c : cases) {
        // A heal in an earlier row would otherwise carry over into the next one. The goal is made
        // anew for the same reason, as its counter must begin at 0.
        mPatient->SetHitPoints(start);
        VHUGHealUnit goal(mPatient, true);
        mSimulation.mTickLength = c.tick;
        mWorld.mWorld.mInCinematic = c.cinematic;
        // Player 2 is at war with player 1.
        if (c.hostile)
            mPatient->mPlayer = mWorld.mPlayers[2];
        for (long i = 0; i < c.ticks; ++i)
            goal.Work(mHealer);
        EXPECT_EQ(mPatient->mHitPoints - start, c.healed) << c.name;
        EXPECT_EQ(goal.mElapsedTime, c.elapsed) << c.name;
        // The condition does not follow the cinematic: it stays true while Work is paused. Only
        // the hostile owner turns it false here.
        EXPECT_EQ(goal.EvaluateCondition(mHealer, kVHConditionTargetNeedsHealing), !c.hostile)
            << c.name;
        mPatient->mPlayer = mWorld.mPlayers[1];
        mWorld.mWorld.mInCinematic = false;
    }
    // The healing never goes past the maximum, and stops when the healer does something else.
    VHUGHealUnit goal(mPatient, true);
    // Three points are missing and a heal gives 7, so the result must be cut off at the maximum.
    mPatient->SetHitPoints(static_cast<long>(mPatient->GetMaxHitPoints() - 3));
    mSimulation.mTickLength = 1500;
    goal.Work(mHealer);
    EXPECT_EQ(mPatient->mHitPoints, mPatient->GetMaxHitPoints());
    mHealer->StartAction(kVHActionIdle);
    // The 1500 ms before this healed once and left 500. Counting this idle tick too would change
    // that, so the unchanged 500 shows that time stands still outside the heal action.
    goal.Work(mHealer);
    EXPECT_EQ(goal.mElapsedTime, 500);
}

TEST_F(VHUGHealUnitTest, TheConditionsReadTheHealeeAndAGoalWithoutOneAsksNoMore)
{
    VHUGHealUnit goal(mPatient, false);
    EXPECT_TRUE(goal.EvaluateCondition(mHealer, kVHConditionGoalIsHeal));
    EXPECT_TRUE(goal.EvaluateCondition(mHealer, kVHConditionHealeeInHealingRange));
    EXPECT_FALSE(goal.EvaluateCondition(mHealer, kVHConditionHealeeDestroyed));
    EXPECT_TRUE(goal.EvaluateCondition(mHealer, kVHConditionUnitFacingNotRequired));
    // The threshold: half of the hit points against 0.4 and 0.5.
    mHealer->mUnitClass->mHealThreshold = 0.4f;
    EXPECT_FALSE(goal.EvaluateCondition(mHealer, kVHConditionTargetNeedsHealing));
    // At 0.4 the patient's half lies above the threshold and no healing is asked for. At 0.5 it no
    // longer lies above, which is enough.
    mHealer->mUnitClass->mHealThreshold = 0.5f;
    EXPECT_TRUE(goal.EvaluateCondition(mHealer, kVHConditionTargetNeedsHealing));
    // The two stand one tile apart, so 0.99 is just too short where 1.5 was enough.
    mHealer->mUnitClass->mHealRange = 0.99f;
    EXPECT_FALSE(goal.EvaluateCondition(mHealer, kVHConditionHealeeInHealingRange));
    EXPECT_EQ(goal.GetStartAction(), kVHActionTurnToFaceHealee);

    // A swap follows the healee and starts the healing over.
    VHComplexUnit* const other = Make(kFixtureSwordsman, 8, 8);
    goal.mElapsedTime = 600;
    // A swap of a unit that is not the healee, here the healer itself, must leave the target
    // alone.
    goal.ReplaceUnit(mHealer, other, nullptr);
    EXPECT_EQ(goal.GetTarget(), mPatient);
    goal.ReplaceUnit(mPatient, other, nullptr);
    EXPECT_EQ(goal.GetTarget(), other);
    EXPECT_EQ(goal.mElapsedTime, 0);
    GE3DPoint at;
    goal.GetGoalLocation(at);
    EXPECT_FLOAT_EQ(at.x, 8.5f);

    // Without a healee the goal answers as a finished one and stays where it was made.
    goal.SetTarget(nullptr);
    EXPECT_TRUE(goal.EvaluateCondition(mHealer, kVHConditionHealeeDestroyed));
    for (const unsigned long id : {kVHConditionTargetNeedsHealing, kVHConditionHealeeInHealingRange,
                                   kVHConditionFacingHealee, kVHConditionHealeeNoLongerVisible})
        EXPECT_FALSE(goal.EvaluateCondition(mHealer, id)) << id;
    goal.GetGoalLocation(at);
    // 5.5 is the centre of the first patient's tile, taken when the goal was made. The swap to the
    // unit at 8.5 did not change this stored place.
    EXPECT_FLOAT_EQ(at.x, 5.5f);
    // Nothing is compared after this call; it only has to return although there is no healee to
    // work on.
    goal.Work(mHealer);
    EXPECT_FALSE(goal.Suits(mHealer));
}

TEST_F(VHUGHealUnitTest, TheRecordKeepsHealeeAndTimeAndAHealeeThatIsGoneFailsTheRepair)
{
    VHUGHealUnit goal(mPatient, true);
    goal.mElapsedTime = 640;
    const std::vector<uint8_t> bytes = SavedGoalBytes(goal);
    // One byte is the flag that a goal without healee also writes, which leaves eight for the
    // healee and the elapsed time.
    ASSERT_EQ(bytes.size(), 9u) << "only the goal's own values";
    std::unique_ptr<VHUnitGoal> loaded(VHUnitGoal::CreateGoal(kVHGoalHealUnit));
    ASSERT_EQ(loaded->GetKind(), kVHGoalHealUnit);
    ASSERT_EQ(loaded->Load(2, 0, *BytesReader(bytes)), keseOK);
    // Load only reads which unit is meant; the pointer is found here. That is why GetTarget is
    // checked after this step and why a missing unit shows up in the repair, not in the load.
    ASSERT_EQ(loaded->RepairPointers(2, 0), keseOK);
    VHUGHealUnit& copy = static_cast<VHUGHealUnit&>(*loaded);
    EXPECT_EQ(copy.GetTarget(), mPatient);
    EXPECT_EQ(copy.mElapsedTime, 640);
    EXPECT_FALSE(copy.mPlayerInitiated) << "the common values are the empty goal's";
    EXPECT_EQ(SavedGoalBytes(*loaded), bytes);
    EXPECT_EQ(loaded->GetOutOfSynchChecksum(), goal.GetOutOfSynchChecksum());
    // Each shorter record, from 0 to 8 bytes, has to fail in Load. The repair must still succeed
    // afterwards, so a failed load may leave no healee behind to be looked up.
    for (size_t length = 0; length < bytes.size(); ++length) {
        std::unique_ptr<VHUnitGoal> cut(VHUnitGoal::CreateGoal(kVHGoalHealUnit));
        const std::vector<uint8_t> part(bytes.begin(), bytes.begin() + static_cast<long>(length));
        EXPECT_NE(cut->Load(2, 0, *BytesReader(part)), keseOK) << length;
        EXPECT_EQ(cut->RepairPointers(2, 0), keseOK) << length;
    }
    // A goal without healee writes the flag alone.
    VHUGHealUnit empty(false);
    EXPECT_EQ(SavedGoalBytes(empty), std::vector<uint8_t>{0});

    // The healee is gone: the repair fails with 3, and the goal reads no healee afterwards.
    mPatient->Kill(false, false, false);
    mWorld.mPlayers[1]->KillUnit(mPatient, false);
    // The goal lets go of the healee before the tick ends, so it keeps no pointer to the killed
    // unit beyond that point. The bytes saved earlier still name it and serve as the record of the
    // orphan.
    goal.SetTarget(nullptr);
    mWorld.EndTick();
    std::unique_ptr<VHUnitGoal> orphan(VHUnitGoal::CreateGoal(kVHGoalHealUnit));
    ASSERT_EQ(orphan->Load(2, 0, *BytesReader(bytes)), keseOK);
    EXPECT_EQ(orphan->RepairPointers(2, 0), keseNotFound);
    const std::string dump = PrintedText([&](std::FILE* file) { orphan->DumpOutOfSynch(file); });
    // A position of 0 means that the dump begins with this line. The id of all ones is what the
    // goal prints when it has no healee.
    EXPECT_EQ(dump.find("OUT OF SYNCH DUMP:  VHUGHealUnit - Healee unit id is #ffffffff\n"), 0u);
    GE3DPoint at;
    orphan->GetDestination(mHealer, at);
    // The record brings no location with it, so a loaded goal without healee answers with 0 and
    // not with the place of the lost unit.
    EXPECT_FLOAT_EQ(at.x, 0.0f);
    UWideString text;
    orphan->GetDebugText(text);
}

} // namespace
