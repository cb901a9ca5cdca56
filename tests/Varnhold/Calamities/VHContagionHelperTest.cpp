/*
 * Tests how a contagion helper times its spreading, picks candidates and keeps its list of units,
 * using rules that record calls instead of dealing damage. HelperScene casts a plague for its
 * calamity and flag, removes the helper that came with it and builds another on the recording
 * rules. Tests add units, call Update for the timed path or Spread to skip the timer, then read
 * the recorded calls, the unit flags and the number of random draws. Draws are checked beside the
 * outcome because one more or one less would shift the later numbers of a seeded generator.
 */
#include "VHContagionHelper.h"

#include <gtest/gtest.h>

#include <cmath>

#include "FSMemoryFile.h"
#include "VHCalamityManager.h"
#include "VHContagionFunctor.h"
#include "VHContagionManager.h"
#include "VHContagionTestSupport.h"
#include "VHPlayer.h"
#include "VHUnitHelpers.h"

using namespace VHContagionTest;
using VHDbDataRoot::kFixtureCitizen;
using VHDbDataRoot::kFixtureHouse;
using VHDbDataRoot::kFixtureSwordsman;

namespace {

// Rules that record what the helper asks of them: the time accumulated when a spread begins (the
// helper reads the chance first), infections and cures.
class RecordingRules : public VHContagionFunctor
{
public:
    uint64_t GetUnitSet() const override { return kSetAll; }
    float GetRadius() const override { return mRadius; }
    float GetChance() const override
    {
        // The -1 marks a chance read before the helper was attached, so it cannot be taken for a
        // real time.
        mSpreads.push_back(mHelper != nullptr ? mHelper->GetTimeAccumulated() : -1.0f);
        return mChance;
    }
    uint64_t GetSpreadTime() const override { return mSpreadTime; }
    bool InfectsAlliesOnly() const override { return mAlliesOnly; }
    void Update(float, VHCalamity*) override { ++mUpdates; }
    void Infect(VHUnit* unit, VHCalamity*) override { mInfected.push_back(unit); }
    void Cure(VHUnit* unit, VHCalamity*) override { mCured.push_back(unit); }
    void Apply(VHUnit* unit, float, VHCalamity*) override { mApplied.push_back(unit); }

    VHContagionHelper* mHelper = nullptr;
    float mRadius = 3.0f;
    // A chance of 1 with 1000 ms lets the draws of the spreading tests succeed, so that only
    // distance, diplomacy or transport can stop an infection.
    float mChance = 1.0f;
    uint64_t mSpreadTime = 1000;
    bool mAlliesOnly = true;
    // Mutable because GetChance is const in the interface but has to record its call.
    mutable std::vector<float> mSpreads;
    long mUpdates = 0;
    std::vector<VHUnit*> mInfected;
    std::vector<VHUnit*> mCured;
    std::vector<VHUnit*> mApplied;
};

// A scene with one plague calamity (for its class flag) and a helper of recording rules.
class HelperScene : public Scene
{
public:
    HelperScene()
    {
        mPlague = MakeClass<VHCCPlague>(PlagueRow());
        mSource = Make(kFixtureSwordsman, 1, 5.5f, 5.5f);
        mCalamity = Cast(mPlague, mSource);
        // The plague's own helper stays out of the way of the one under test.
        Contagion().DestroyContagionHelper(mCalamity->mIntPlaceHolder1);
        // The helper gets a bare pointer to rules that the scene owns, and the rules point back to
        // it to read its time.
        mHelper = std::make_unique<VHContagionHelper>(&mRules, mCalamity);
        mRules.mHelper = mHelper.get();
    }
    // Destroying the helper calls Cure on the rules and clears unit flags, so it goes first, while
    // the rules, the units and the world still exist. After a test's own reset this does nothing.
    ~HelperScene() { mHelper.reset(); }

    VHCCPlague* mPlague;
    VHComplexUnit* mSource;
    VHCalamity* mCalamity;
    // Declared before mHelper, so that the rules outlive the helper that uses them.
    RecordingRules mRules;
    std::unique_ptr<VHContagionHelper> mHelper;
};

} // namespace

TEST(VHContagionHelperTest, SpreadsOnTheEleventhTickThenEveryTenthWithTheTicksBefore)
{
    // 31 ticks are the fewest that show three spreads, and so two full periods after the first.
    HelperScene scene;
    for (int tick = 0; tick < 31; ++tick)
        scene.mHelper->Update(100.0f);
    // Ticks 11, 21 and 31 spread: first with the ten ticks before it, then with nine.
    ASSERT_EQ(scene.mRules.mSpreads.size(), 3u);
    EXPECT_EQ(scene.mRules.mSpreads[0], 1000.0f);
    // Ten ticks lie between spreads but only 900 ms arrive, because the spreading tick's own 100
    // ms are not part of the accumulated time: tick 21 sees ticks 12 to 20.
    EXPECT_EQ(scene.mRules.mSpreads[1], 900.0f);
    EXPECT_EQ(scene.mRules.mSpreads[2], 900.0f);
    // The rules are updated on each tick, whether it spreads or not.
    EXPECT_EQ(scene.mRules.mUpdates, 31);
}

TEST(VHContagionHelperTest, ASpreadTimeOfZeroSpreadsEveryTickAndInfectsOnlyOnADrawOfZero)
{
    HelperScene scene;
    scene.mRules.mSpreadTime = 0;
    scene.Make(kFixtureCitizen, 1, 6.5f, 5.5f);
    // With false the unit joins without a call to Infect, so mInfected later holds only what
    // spreading added.
    ASSERT_TRUE(scene.mHelper->AddUnit(scene.mSource, false));
    // A draw of 0.25 is above the threshold of 0 and fails; the later draw of 0.0 equals it and
    // passes, so the comparison must include equality.
    scene.mSimulation.mValue = 0.25;
    scene.mSimulation.mDraws = 0;
    scene.mHelper->Update(100.0f);
    // Two candidates (the source itself and its neighbour) drew; the threshold was 0.
    EXPECT_EQ(scene.mSimulation.mDraws, 2);
    EXPECT_EQ(scene.mHelper->GetUnits().size(), 1u);
    scene.mSimulation.mValue = 0.0;
    scene.mHelper->Update(100.0f);
    EXPECT_EQ(scene.mHelper->GetUnits().size(), 2u);
}

TEST(VHContagionHelperTest, EveryCandidateDrawsBeforeItsDistanceIsTested)
{
    HelperScene scene;
    scene.mRules.mSpreadTime = 0;
    // Inside the search square: one within the radius, one in its corner beyond it.
    VHComplexUnit* const nearUnit = scene.Make(kFixtureCitizen, 1, 7.5f, 5.5f);
    // Offset by 2.5 on both axes, it lies inside the square of half-width 3, but its distance is
    // about 3.54. The near unit is 2 away.
    VHComplexUnit* const farUnit = scene.Make(kFixtureCitizen, 1, 8.0f, 8.0f);
    ASSERT_TRUE(scene.mHelper->AddUnit(scene.mSource, false));
    scene.mSimulation.mDraws = 0;
    scene.mHelper->Spread(1000.0f);
    // The source, the near unit and the corner unit each drew, so a failed distance test does not
    // save a draw.
    EXPECT_EQ(scene.mSimulation.mDraws, 3);
    ASSERT_EQ(scene.mRules.mInfected.size(), 1u);
    EXPECT_EQ(scene.mRules.mInfected[0], nearUnit);
    EXPECT_FALSE(farUnit->HasCalamityFlag(kVHCalamityFlagPlague));
    EXPECT_TRUE(nearUnit->HasCalamityFlag(kVHCalamityFlagPlague));
}

TEST(VHContagionHelperTest, ACandidateNearTwoInfectedUnitsDrawsTwiceAndIsInfectedOnce)
{
    HelperScene scene;
    VHComplexUnit* const second = scene.Make(kFixtureSwordsman, 1, 7.5f, 5.5f);
    VHComplexUnit* const candidate = scene.Make(kFixtureCitizen, 1, 6.5f, 6.5f);
    ASSERT_TRUE(scene.mHelper->AddUnit(scene.mSource, false));
    ASSERT_TRUE(scene.mHelper->AddUnit(second, false));
    scene.mSimulation.mDraws = 0;
    scene.mHelper->Spread(1000.0f);
    // Each infected unit drew for all three units around it.
    EXPECT_EQ(scene.mSimulation.mDraws, 6);
    // The second success for the same candidate adds nothing. It also does not start spreading
    // within the same pass, which would have made nine draws instead of six.
    ASSERT_EQ(scene.mRules.mInfected.size(), 1u);
    EXPECT_EQ(scene.mRules.mInfected[0], candidate);
    EXPECT_EQ(scene.mHelper->GetUnits().size(), 3u);
}

TEST(VHContagionHelperTest, AlliesOnlyFollowsTheCandidateOwnersStance)
{
    struct Case
    {
        bool mAlliesOnly;
        int64_t mCandidateToSource; // stance of the candidate's owner toward the source's
        int64_t mSourceToCandidate;
        bool mInfected;
    };
    // The second row is the telling one: the source's owner is allied to the candidate's, but not
    // the other way round, and the infection is refused.
    const Case cases[] = {
        {true, kVHStanceAllied, 1, true},
        {true, 1, kVHStanceAllied, false},
        {true, 1, 1, false},
        {false, 1, 1, true},
    };
    for (const Case& c : cases) {
        HelperScene scene;
        scene.mRules.mAlliesOnly = c.mAlliesOnly;
        VHComplexUnit* const candidate = scene.Make(kFixtureCitizen, 2, 6.5f, 5.5f);
        scene.Player(2)->mDiplomaticStance[1] = c.mCandidateToSource;
        scene.Player(1)->mDiplomaticStance[2] = c.mSourceToCandidate;
        ASSERT_TRUE(scene.mHelper->AddUnit(scene.mSource, false));
        scene.mSimulation.mDraws = 0;
        scene.mHelper->Spread(1000.0f);
        EXPECT_EQ(candidate->HasCalamityFlag(kVHCalamityFlagPlague), c.mInfected)
            << c.mAlliesOnly << " " << c.mCandidateToSource << " " << c.mSourceToCandidate;
        // The source draws for itself; the candidate draws only when diplomacy lets it.
        EXPECT_EQ(scene.mSimulation.mDraws, c.mInfected ? 2 : 1);
    }
}

TEST(VHContagionHelperTest, CargoPassesNothingOn)
{
    HelperScene scene;
    VHComplexUnit* const carrier = scene.Make(kFixtureHouse, 1, 9.0f, 9.0f);
    VHComplexUnit* const neighbour = scene.Make(kFixtureCitizen, 1, 6.5f, 5.5f);
    ASSERT_TRUE(scene.mHelper->AddUnit(scene.mSource, false));
    // The neighbour is one tile away and would be infected if the source were not being carried.
    VHSetCounted(scene.mSource->mTransport, carrier);
    scene.mSimulation.mDraws = 0;
    scene.mHelper->Spread(1000.0f);
    // Not even the source's draw for itself happens, so a carried unit is skipped before its
    // surroundings are searched.
    EXPECT_EQ(scene.mSimulation.mDraws, 0);
    EXPECT_FALSE(neighbour->HasCalamityFlag(kVHCalamityFlagPlague));
    VHReleaseCounted(scene.mSource->mTransport);
}

TEST(VHContagionHelperTest, AUnitWithoutHitPointsIsCuredAndDroppedOnTheNextUpdate)
{
    HelperScene scene;
    // Seven tiles away on each axis, out of reach of the radius of 3, so spreading cannot disturb
    // the lists.
    VHComplexUnit* const other = scene.Make(kFixtureCitizen, 1, 12.5f, 12.5f);
    ASSERT_TRUE(scene.mHelper->AddUnit(scene.mSource, true));
    ASSERT_TRUE(scene.mHelper->AddUnit(other, true));
    // A unit already in the helper is refused, which keeps it from being listed and hurt twice.
    EXPECT_FALSE(scene.mHelper->AddUnit(other, true));
    EXPECT_TRUE(scene.mSource->HasCalamityFlag(kVHCalamityFlagPlague));
    scene.mSource->mHitPoints = 0;
    scene.mHelper->Update(100.0f);
    EXPECT_FALSE(scene.mSource->HasCalamityFlag(kVHCalamityFlagPlague));
    ASSERT_EQ(scene.mRules.mCured.size(), 1u);
    EXPECT_EQ(scene.mRules.mCured[0], scene.mSource);
    ASSERT_EQ(scene.mHelper->GetUnits().size(), 1u);
    EXPECT_EQ(scene.mHelper->GetUnits()[0], other);
    // The dead unit was dropped before the rules were applied, so only the other one is in this
    // list.
    EXPECT_EQ(scene.mRules.mApplied, std::vector<VHUnit*>{other});
    // A unit without hit points cannot join.
    EXPECT_FALSE(scene.mHelper->AddUnit(scene.mSource, true));
}

TEST(VHContagionHelperTest, ASwapMovesTheFlagWithoutInfectionOrCure)
{
    HelperScene scene;
    VHComplexUnit* const replacement = scene.Make(kFixtureCitizen, 1, 12.5f, 12.5f);
    ASSERT_TRUE(scene.mHelper->AddUnit(scene.mSource, true));
    scene.mHelper->SwapUnit(scene.mSource, replacement);
    EXPECT_FALSE(scene.mSource->HasCalamityFlag(kVHCalamityFlagPlague));
    EXPECT_TRUE(replacement->HasCalamityFlag(kVHCalamityFlagPlague));
    // The one infection is that of AddUnit above; the swap itself added none.
    EXPECT_EQ(scene.mRules.mInfected.size(), 1u);
    EXPECT_TRUE(scene.mRules.mCured.empty());
    EXPECT_EQ(scene.mHelper->GetUnits(), std::vector<VHUnit*>{replacement});
    // A unit that is in no helper changes nothing.
    scene.mHelper->SwapUnit(scene.mSource, replacement);
    // The source left the list in the first swap, so repeating it must not enter the replacement a
    // second time.
    EXPECT_EQ(scene.mHelper->GetUnits().size(), 1u);
}

TEST(VHContagionHelperTest, TheDestructorCuresEveryUnitInOrder)
{
    HelperScene scene;
    VHComplexUnit* const other = scene.Make(kFixtureCitizen, 1, 12.5f, 12.5f);
    ASSERT_TRUE(scene.mHelper->AddUnit(scene.mSource, true));
    ASSERT_TRUE(scene.mHelper->AddUnit(other, true));
    scene.mHelper.reset();
    // The rules belong to the scene and can still be read after the helper is gone. Cures follow
    // the order of joining.
    EXPECT_EQ(scene.mRules.mCured, (std::vector<VHUnit*>{scene.mSource, other}));
    EXPECT_FALSE(other->HasCalamityFlag(kVHCalamityFlagPlague));
}
