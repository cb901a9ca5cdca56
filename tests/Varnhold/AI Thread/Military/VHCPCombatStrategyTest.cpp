/*
 * Checks how a combat strategy turns a group size and four domain shares into unit counts, and how
 * it is cloned, counted down and reset. Calculate takes shares and size from the strategy and the
 * population limit from the owner, which LimitedPlayer supplies. The tests write the fields
 * directly and need no game world.
 */
#include <gtest/gtest.h>

#include <memory>

#include "VHCPCombatStrategy.h"
#include "VHPlayer.h"

namespace {

// A player whose population limit the test sets.
class LimitedPlayer : public VHPlayer
{
public:
    explicit LimitedPlayer(long limit) : mLimit(limit) {}
    // The argument is ignored, so the limit is the same whatever it is asked for.
    long GetPopulationLimit(long) const override { return mLimit; }
    long mLimit;
};

struct CountsCase
{
    const char* name;
    float air, sea, land, space;
    int64_t size;
    long limit;
    int64_t airCount, seaCount, landCount, spaceCount;
};

} // namespace

TEST(VHCPCombatStrategy, CalculateSplitsTheGroupSizeByTheSharesThatMakeAUnit)
{
    // A share takes part only if it makes at least one unit of the limit: 0.004 x 200 is 0.8, so
    // sea drops out. For size 7, air and sea get 2.1 cut to 2 each, and land takes the remaining
    // 3. With a limit of 0 no share takes part, so the old counts of 1 stay and land becomes 1 +
    // 9.
    const CountsCase cases[] = {
        {"even split", 0.3f, 0.3f, 0.4f, 0.0f, 10, 200, 3, 3, 4, 0},
        {"truncation rest to land", 0.3f, 0.3f, 0.4f, 0.0f, 7, 200, 2, 2, 3, 0},
        // 0.004 of 200 is no unit: sea takes no part, air and land share the size.
        {"too small a share", 0.5f, 0.004f, 0.5f, 0.0f, 10, 200, 5, 0, 5, 0},
        {"purely naval", 0.0f, 100.0f, 0.0f, 0.0f, 6, 50, 0, 6, 0, 0},
        {"space", 0.0f, 0.0f, 0.5f, 0.5f, 5, 100, 0, 0, 3, 2},
        {"no population", 0.3f, 0.3f, 0.4f, 0.0f, 9, 0, 1, 1, 1 + 9, 1},
    };
    for (const CountsCase& c : cases) {
        SCOPED_TRACE(c.name);
        LimitedPlayer owner(c.limit);
        VHCPCombatStrategy strategy;
        // Earlier counts that a participating calculation replaces and a void one keeps.
        strategy.mAirCount = strategy.mSeaCount = strategy.mLandCount = strategy.mSpaceCount = 1;
        strategy.mAirShare = c.air;
        strategy.mSeaShare = c.sea;
        strategy.mLandShare = c.land;
        strategy.mSpaceShare = c.space;
        strategy.mGroupSize = c.size;
        strategy.Calculate(&owner);
        EXPECT_EQ(strategy.mAirCount, c.airCount);
        EXPECT_EQ(strategy.mSeaCount, c.seaCount);
        EXPECT_EQ(strategy.mLandCount, c.landCount);
        EXPECT_EQ(strategy.mSpaceCount, c.spaceCount);
    }
}

TEST(VHCPCombatStrategy, AllSharesZeroAddsTheWholeSizeToLandAndKeepsTheCounts)
{
    LimitedPlayer owner(200);
    VHCPCombatStrategy strategy;
    // The shares are left at their initial 0. Land grows from 3 by the size 8 to 11, while air
    // keeps its 2.
    strategy.mAirCount = 2;
    strategy.mLandCount = 3;
    strategy.mGroupSize = 8;
    strategy.Calculate(&owner);
    EXPECT_EQ(strategy.mAirCount, 2);
    EXPECT_EQ(strategy.mLandCount, 11);
    // A group size of 0 or less adds nothing.
    strategy.mGroupSize = -4;
    // No owner is passed: with no shares and a negative size the call must still return and leave
    // the counts alone.
    strategy.Calculate(nullptr);
    EXPECT_EQ(strategy.mLandCount, 11);
}

TEST(VHCPCombatStrategy, ResetCloneAndDecrement)
{
    VHCPCombatStrategy strategy;
    EXPECT_TRUE(strategy.mFavoriteUnits);
    strategy.mFavoriteUnits = false;
    strategy.mPurpose = 5;
    strategy.mHomeTown = 12;
    strategy.mHomeContinent = 3;
    strategy.mSeaShare = 0.5f;
    strategy.mRemaining = 1;
    VHCPUnitRequirement requirement;
    requirement.mMinimum = 2;
    strategy.mRequirements.push_back(requirement);

    // Clone hands over a new object that the caller must delete. Its requirements are a copy of
    // their own, so the 9 written below does not reach the original's 2.
    std::unique_ptr<VHCPCombatStrategy> clone(strategy.Clone());
    ASSERT_EQ(clone->mRequirements.size(), 1u);
    clone->mRequirements[0].mMinimum = 9;
    EXPECT_EQ(strategy.mRequirements[0].mMinimum, 2);
    EXPECT_EQ(clone->mPurpose, 5);
    EXPECT_FALSE(clone->mFavoriteUnits);

    // The second call finds 0 already and must not go below it.
    strategy.DecrementRemaining();
    strategy.DecrementRemaining();
    EXPECT_EQ(strategy.mRemaining, 0);

    // Reset brings back the starting values, which for mFavoriteUnits is true and not false.
    strategy.Reset();
    EXPECT_TRUE(strategy.mRequirements.empty());
    EXPECT_TRUE(strategy.mFavoriteUnits);
    EXPECT_EQ(strategy.mPurpose, 0);
    EXPECT_EQ(strategy.mHomeTown, 0);
    EXPECT_EQ(strategy.mHomeContinent, 0);
    EXPECT_EQ(strategy.mSeaShare, 0.0f);
    // The clone is the caller's and stays as it was.
    EXPECT_EQ(clone->mHomeTown, 12);
}
