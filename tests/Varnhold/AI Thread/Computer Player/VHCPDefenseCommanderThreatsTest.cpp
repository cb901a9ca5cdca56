#include "VHCPDefenseTestSupport.h"

using namespace VHCPDefenseTest;

namespace {

class TownThreat : public DefenseField
{
protected:
    TownThreat() { mTown = Square(mPlayer, 7, 10, 10, 20, 20); }
    float Threat(int64_t& enemy, VHCPDCThreatPoints* points = nullptr)
    {
        return mDefense->ComputeTownThreat(mTown, enemy, points, points != nullptr);
    }
    VHTown* mTown;
};

} // namespace

// The owner's land total is 100, so a threat is the sum over 100; on Medium the range of
// concern is 30 tiles (squared 900).
TEST_F(TownThreat, AnEnemyArmyCountsByWhereItStandsAndItsNearestVertexTakesItsShare)
{
    struct Case
    {
        const char* name;
        long x, y;
        float threat;
        int64_t vertexThreat; // -1: no threat point
    };
    const Case cases[] = {
        {"inside", 15, 15, 0.20f, 15},
        {"just outside", 21, 15, 0.10f, 0},
        {"27 tiles out (0.81 of the range)", 47, 15, 0.18f, 8},
        {"at the range", 50, 15, 0.0f, -1},
    };
    for (const Case& c : cases) {
        mDefense->GetIntelligence().Clear();
        File(3);
        Army(1, c.x, c.y, 10);
        int64_t enemy = -1;
        VHCPDCThreatPoints points;
        EXPECT_FLOAT_EQ(Threat(enemy, &points), c.threat) << c.name;
        EXPECT_EQ(enemy, 1) << c.name;
        if (c.vertexThreat < 0) {
            EXPECT_TRUE(points.empty()) << c.name;
            continue;
        }
        ASSERT_EQ(points.size(), 1u) << c.name;
        EXPECT_EQ(points.begin()->second.mThreat, c.vertexThreat) << c.name;
        EXPECT_EQ(points.begin()->second.mEnemy, 1) << c.name;
        EXPECT_EQ(points.begin()->second.mOwner, 3) << c.name;
    }
}

TEST_F(TownThreat, OwnArmiesSubtractAndTheShareIsCappedAtOne)
{
    File(3);
    Army(1, 15, 15, 10);
    Army(3, 14, 14, 5);
    int64_t enemy = 0;
    EXPECT_FLOAT_EQ(Threat(enemy), 0.15f);
    // Farther than 15 tiles from the outline an own army defends nothing.
    Army(3, 40, 15, 50);
    EXPECT_FLOAT_EQ(Threat(enemy), 0.15f);
    // An own army 14 tiles out takes trunc(196 / 225 * 10) = 8 off.
    Army(3, 34, 15, 10);
    EXPECT_FLOAT_EQ(Threat(enemy), 0.07f);
    // More than the owner's whole influence gives 1; so does any threat against a total of 0.
    Army(1, 16, 16, 500);
    EXPECT_FLOAT_EQ(Threat(enemy), 1.0f);
    File(3, 0);
    EXPECT_FLOAT_EQ(Threat(enemy), 1.0f);
    // Own armies that outweigh the enemy leave no threat.
    mDefense->GetIntelligence().Clear();
    File(3);
    Army(1, 15, 15, 10);
    Army(3, 15, 16, 30);
    EXPECT_FLOAT_EQ(Threat(enemy), 0.0f);
    EXPECT_EQ(enemy, 1);
}

TEST_F(TownThreat, ATownWhoseOwnerHasNoEnemyIsUnthreatened)
{
    for (long slot = 0; slot < 3; ++slot)
        mPlayer->mDiplomaticStance[slot] = kVHStanceAllied;
    File(3);
    Army(1, 15, 15, 10);
    int64_t enemy = -1;
    VHCPDCThreatPoints points;
    EXPECT_FLOAT_EQ(Threat(enemy, &points), 0.0f);
    EXPECT_EQ(enemy, 0);
    EXPECT_TRUE(points.empty());
}

TEST_F(TownThreat, OnEasyAnArmyTwentyTilesOutCountsOnlyForAHumanTown)
{
    mPlayer->mDifficulty = 0;
    VHUnitTest::FakePlayer* const human = Fake(2);
    human->mHuman = true;
    human->mEnemies.insert(1);
    VHTown* const ally = Square(human, 8, 10, 10, 20, 20);
    File(3);
    File(2);
    Army(1, 40, 15, 10);
    int64_t enemy = 0;
    EXPECT_FLOAT_EQ(Threat(enemy), 0.0f);
    EXPECT_GT(mDefense->GetTownThreat(ally, enemy), 0.0f);
    EXPECT_EQ(enemy, 1);
}

TEST_F(TownThreat, TheWorstThreatsAreTheThreeStrongestInNetThreatOrder)
{
    mPlayer->ClearTowns();
    // An octagon round (30, 30).
    std::vector<U2DPoint<long>> outline;
    const long offsets[8][2] = {{10, 0},  {7, 7},   {0, 10},  {-7, 7},
                                {-10, 0}, {-7, -7}, {0, -10}, {7, -7}};
    for (const auto& o : offsets)
        outline.emplace_back(30 + o[0], 30 + o[1]);
    Town(mPlayer, 9, outline);
    File(3, 1000);
    // Enemy armies inside by five vertices (each gives 1.5 times its strength to its vertex).
    Army(1, 39, 30, 20); // (40, 30): 30
    Army(1, 30, 39, 40); // (30, 40): 60
    Army(1, 21, 30, 10); // (20, 30): 15
    Army(1, 30, 21, 60); // (30, 20): 90
    Army(1, 36, 36, 30); // (37, 37): 45
    // Own armies just outside two of them defend them.
    Army(3, 30, 45, 100); // (30, 40): 25 * 0.0044 * 100 = 11
    Army(3, 30, 12, 100); // (30, 20): 64 * 0.0044 * 100 = 28
    VHCPDCThreatPoints points;
    std::vector<VHCPDCTownThreat> worst;
    mDefense->GetWorstThreats(mPlayer, 9, points, worst);
    EXPECT_EQ(points.size(), 5u);
    ASSERT_EQ(worst.size(), 3u);
    EXPECT_EQ(worst[0].mPoint, U2DPoint<long>(30, 20));
    EXPECT_EQ(worst[1].mPoint, U2DPoint<long>(30, 40));
    EXPECT_EQ(worst[2].mPoint, U2DPoint<long>(37, 37));
    EXPECT_EQ(worst[0].mThreat - worst[0].mDefense, 90 - 28);
    EXPECT_EQ(worst[1].mThreat - worst[1].mDefense, 60 - 11);
    // A town the player does not have leaves both empty.
    VHCPDCThreatPoints none;
    std::vector<VHCPDCTownThreat> noWorst;
    mDefense->GetWorstThreats(mPlayer, 99, none, noWorst);
    EXPECT_TRUE(none.empty());
    EXPECT_TRUE(noWorst.empty());
}

TEST_F(TownThreat, FindThreatenedTownPicksTheWorstOwnTownOrTheLeastValuableAllyTown)
{
    VHTown* const second = Square(mPlayer, 11, 30, 30, 36, 36, 50);
    File(3);
    VHCPMilitaryAidPackage package(mPlayer);
    // No own town is threatened: nothing is chosen and the package is left at 0.
    EXPECT_EQ(mDefense->FindThreatenedTown(mPlayer, &package, 0), 0);
    EXPECT_EQ(package.mTownID, 0);
    EXPECT_FLOAT_EQ(package.mThreat, 0.0f);
    Army(1, 33, 33, 10);
    EXPECT_EQ(mDefense->FindThreatenedTown(mPlayer, &package, 0), 11);
    EXPECT_EQ(package.mTownID, 11);
    EXPECT_FLOAT_EQ(package.mThreat, 0.2f);
    EXPECT_EQ(package.mLocation, second->mHull.mCenter);
    EXPECT_EQ(package.mEnemy, 1);
    // An allied player's unthreatened towns: its least valuable one, with threat 0.
    VHUnitTest::FakePlayer* const ally = Fake(2);
    ally->mEnemies.clear();
    mPlayer->mDiplomaticStance[2] = kVHStanceAllied;
    Square(ally, 21, 2, 2, 6, 6, 40);
    Square(ally, 22, 2, 30, 6, 36, 5);
    EXPECT_EQ(mDefense->FindThreatenedTown(ally, &package, 0), 22);
    EXPECT_FLOAT_EQ(package.mThreat, 0.0f);
}
