// Target search: the scored search (rows, score steps, preferred type, the proximity term at
// distance 0, the influence guard, near cells before far, melee nearest first), the swap walk,
// the quick re-target, the ignore time of unreachable targets and the enemy-in-sight question.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "VHAIPathTestWorld.h"
#include "VHInfluenceTable.h"
#include "VHUGAttackUnit.h"
#include "VHUUTargetSearch.h"
#include "VHUnitClassUpgrade.h"

namespace {

using VHAIPathTest::PathWorld;
using VHAIPathTest::Rows;
using VHDbDataRoot::kFixtureGiant;
using VHDbDataRoot::kFixtureSpearman;
using VHUnitTest::CombatTables;
using VHUnitTest::FixtureClasses;

const Rows kField = {"................", "................", "................",
                     "................", "................", "................",
                     "................", "................", "................",
                     "................", "................", "................"};

// A searcher of player 1 with attack, range and sight, on a revealed map.
class SearchWorld
{
public:
    // Both players see the whole map, so visibility does not decide which candidates count. The
    // searcher stands at column 6, row 6, and the distances in the tests are measured from there.
    SearchWorld() : mWorld(kField)
    {
        mWorld.mPlayers[1]->mWorldVisible = true;
        mWorld.mPlayers[2]->mWorldVisible = true;
        mSearcher = mWorld.Place(kFixtureSpearman, 1, 6, 6);
        Arm(mSearcher, 10.0f, 1.0f, 8.0f);
    }
    // Static, so that Fight can arm its additional searchers the same way.
    static void Arm(VHComplexUnit* unit, float attack, float range, float sight)
    {
        unit->GetUpgrade()->mAttack = attack;
        unit->GetUpgrade()->mRange = range;
        unit->GetUpgrade()->mLineOfSight = sight;
    }
    VHComplexUnit* Enemy(long column, long row)
    {
        return mWorld.Place(kFixtureGiant, 2, column, row);
    }
    // Points straight into the targeting table, so a test sets a weight by assigning through it.
    // The row must be the one the search picks: 0 for melee, 1 for the ranged searcher as armed
    // above.
    int64_t* Row(long row) { return mTables.mTargeting[row]; }

    PathWorld mWorld;
    CombatTables mTables;
    VHComplexUnit* mSearcher = nullptr;
};

// Targeting values by name.
enum
{
    kAttacker = 0,
    kInRange = 2,
    kFaster = 3,
    kStronger = 4,
    kPreferred = 5,
    kToHit = 6,
    kProximity = 7,
    kImmobile = 8,
    kMax = 9
};

TEST(VHUUTargetSearch, RowsFollowMeleeRangeAndSight)
{
    SearchWorld w;
    VHUnitClass* const spear = w.mSearcher->mUnitClass;
    spear->mIsMelee = true;
    EXPECT_EQ(VHUUTargetSearch(w.mSearcher, 6, 6, 1.0f).mRow, 0);
    spear->mIsMelee = false;
    EXPECT_EQ(VHUUTargetSearch(w.mSearcher, 6, 6, 1.0f).mRow, 1);
    w.mSearcher->GetUpgrade()->mRange = 9.0f;
    // Raising the range from 1 to 9, past the sight of 8, moves the search to row 2. Both squared
    // limits are (9 x 2) squared = 324, with the last argument as the factor. The centre is the
    // middle of the tile, 6 + 0.5.
    const VHUUTargetSearch far(w.mSearcher, 6, 6, 2.0f);
    EXPECT_EQ(far.mRow, 2);
    EXPECT_FLOAT_EQ(far.mReachSquared, 324.0f);
    EXPECT_FLOAT_EQ(far.mMaxDistanceSquared, 324.0f);
    EXPECT_EQ(far.mBestScore, -100000);
    EXPECT_FLOAT_EQ(far.mCentreX, 6.5f);
}

TEST(VHUUTargetSearch, NoAttackFindsNothing)
{
    SearchWorld w;
    w.Enemy(7, 6);
    w.mSearcher->GetUpgrade()->mAttack = 0.0f;
    EXPECT_EQ(VHFindNearbyTarget(w.mSearcher), nullptr);
    // The same enemy is found once the attack is back, which shows that the missing attack alone
    // stopped the first search.
    w.mSearcher->GetUpgrade()->mAttack = 10.0f;
    EXPECT_NE(VHFindNearbyTarget(w.mSearcher), nullptr);
}

TEST(VHUUTargetSearch, ScoreStepsAddUp)
{
    SearchWorld w;
    // Each weight has its own decimal place, so a wrong total shows at once which step was missed
    // or added twice. kMax lies far above the largest sum, 54321032.
    int64_t* const row = w.Row(1);
    row[kProximity] = 100;
    row[kToHit] = 7;
    row[kInRange] = 1000;
    row[kStronger] = 20000;
    row[kFaster] = 300000;
    row[kImmobile] = 4000000;
    row[kAttacker] = 50000000;
    row[kMax] = 2000000000;
    VHComplexUnit* const enemy = w.Enemy(6, 8); // 2 tiles: d2 = 4
    // The range equals the distance of two tiles, and the in-range step still counts. The searcher
    // also has the higher attack, 10 against 5, and the higher speed, 3 against 0, which earn the
    // stronger and faster steps.
    w.mSearcher->GetUpgrade()->mRange = 2.0f;
    w.mSearcher->GetUpgrade()->mMaxVelocity = 3.0f;
    enemy->GetUpgrade()->mAttack = 5.0f;
    enemy->GetUpgrade()->mMaxVelocity = 0.0f;
    {
        // The constructor wants map tiles, so the drawn column and row are shifted by mOrigin.
        // Calling Score directly tests one candidate without the walk over the cells.
        VHUUTargetSearch search(w.mSearcher, 6 + w.mWorld.mOrigin, 6 + w.mWorld.mOrigin, 1.0f);
        search.Score(enemy);
        // 100 / 4 + 7 x 1.0 + in range + stronger + faster + immobile.
        EXPECT_EQ(search.mBestScore, 25 + 7 + 1000 + 20000 + 300000 + 4000000);
        EXPECT_EQ(search.mBest, enemy);
        EXPECT_FALSE(search.mDone);
    }
    // The enemy attacks the searcher: the attacker bonus on top.
    enemy->SetGoal(new VHUGAttackUnit(enemy, w.mSearcher, false, false), false, 0);
    {
        VHUUTargetSearch search(w.mSearcher, 6 + w.mWorld.mOrigin, 6 + w.mWorld.mOrigin, 1.0f);
        search.Score(enemy);
        EXPECT_EQ(search.mBestScore, 25 + 7 + 1000 + 20000 + 300000 + 4000000 + 50000000);
    }
    // The goal still names the searcher as its target, so it is removed before the world goes out
    // of scope.
    enemy->ClearGoalQueue(0);
    enemy->RefreshGoals();
    enemy->RefreshActiveGoal();
}

TEST(VHUUTargetSearch, ACandidateAtDistanceZeroGetsTheOutOfRangeProximityTerm)
{
    SearchWorld w;
    w.Row(1)[kProximity] = 100;
    VHComplexUnit* const onTop = w.Enemy(6, 6);
    VHUUTargetSearch search(w.mSearcher, 6 + w.mWorld.mOrigin, 6 + w.mWorld.mOrigin, 1.0f);
    search.Score(onTop);
    // 100 / 0 is infinite: -2147483648, never above the start score.
    EXPECT_EQ(search.mBest, nullptr);
    EXPECT_EQ(search.mBestScore, -100000);
    // Equal scores: the first stays best, a later one must score strictly more.
    VHComplexUnit* const a = w.Enemy(7, 6);
    // Both stand one tile from the searcher, on opposite sides, so their proximity terms are equal
    // and the order of the calls decides.
    VHComplexUnit* const b = w.Enemy(5, 6);
    search.Score(a);
    search.Score(b);
    EXPECT_EQ(search.mBest, a);
}

TEST(VHUUTargetSearch, APreferredTypeEndsTheSearchAndWins)
{
    SearchWorld w;
    int64_t* const row = w.Row(1);
    row[kProximity] = 1000;
    row[kMax] = 1000000;
    row[kPreferred] = VHDbDataRoot::kFixtureSpearman;
    VHComplexUnit* const giant = w.Enemy(7, 6);
    VHComplexUnit* const spear = w.mWorld.Place(kFixtureSpearman, 2, 5, 7);
    VHUUTargetSearch search(w.mSearcher, 6 + w.mWorld.mOrigin, 6 + w.mWorld.mOrigin, 1.0f);
    search.Score(giant);
    EXPECT_EQ(search.mBestScore, 1000);
    // By proximity alone the spearman, at a squared distance of 2, would get 500 against the
    // giant's 1000. The type match replaces the best candidate without comparing scores, leaves
    // the score at 0 and sets mDone.
    search.Score(spear);
    EXPECT_EQ(search.mBest, spear);
    EXPECT_EQ(search.mBestScore, 0);
    EXPECT_TRUE(search.mDone);
}

TEST(VHUUTargetSearch, ImmobileRowOneAndMinimumRange)
{
    SearchWorld w;
    VHComplexUnit* const edge = w.Enemy(6, 8); // d2 = 4
    // The reach squared is 2 x 2 = 4, exactly the squared distance of the candidate, and an
    // immobile searcher needs it to be smaller.
    w.mSearcher->GetUpgrade()->mRange = 2.0f;
    w.mSearcher->GetUpgrade()->mMaxVelocity = 0.0f;
    {
        VHUUTargetSearch search(w.mSearcher, 6 + w.mWorld.mOrigin, 6 + w.mWorld.mOrigin, 1.0f);
        ASSERT_TRUE(search.mImmobile);
        search.Score(edge);
        EXPECT_EQ(search.mBest, nullptr); // not strictly inside the reach
    }
    // A range of 2.5 gives a reach squared of 6.25, which takes in the candidate at 4. That leaves
    // the minimum range, also 6.25 when squared, as the ground for refusing it.
    w.mSearcher->GetUpgrade()->mRange = 2.5f;
    w.mSearcher->mUnitClass->mMinRange = 2.5f;
    {
        VHUUTargetSearch search(w.mSearcher, 6 + w.mWorld.mOrigin, 6 + w.mWorld.mOrigin, 1.0f);
        search.Score(edge);
        EXPECT_EQ(search.mBest, nullptr); // inside the minimum range
    }
    // The minimum range lies on the unit class and not on this unit, so it is put back.
    w.mSearcher->mUnitClass->mMinRange = 0.0f;
}

class ScriptedInfluence : public VHInfluenceTable
{
public:
    // Installs itself as the global influence table for as long as it lives; the destructor clears
    // the pointer again, so later tests run without a table.
    ScriptedInfluence() : VHInfluenceTable(0ul, 0) { gInfluenceTable = this; }
    ~ScriptedInfluence() override { gInfluenceTable = nullptr; }
    long GetRegionSize() const override { return 4; }
    // Records what it was asked and answers with mValue. The recording fields are mutable because
    // the overridden method is const.
    int64_t SumOthersValue(uint64_t player, const U2DRectangle<long>& cells) const override
    {
        mPlayer = player;
        mCells = cells;
        return mValue;
    }
    int64_t mValue = 0;
    // Starts at a number no player here has, so reading 1 afterwards proves that the guard asked
    // the table.
    mutable uint64_t mPlayer = 99;
    mutable U2DRectangle<long> mCells;
};

TEST(VHUUTargetSearch, TheInfluenceGuardSkipsSearchesWhereNoOtherPlayerIs)
{
    SearchWorld w;
    VHComplexUnit* const enemy = w.Enemy(7, 6);
    ScriptedInfluence influence;
    // The enemy is right beside the searcher, yet an influence sum of 0 stops the search before it
    // is found.
    EXPECT_EQ(VHFindNearbyTarget(w.mSearcher), nullptr);
    EXPECT_EQ(influence.mPlayer, 1u);
    // Sight 8 around the searcher's tile, in cells of 4 tiles.
    const long x = w.mSearcher->mTileX;
    const long y = w.mSearcher->mTileY;
    // Tiles become cells by integer division: a tile at 22 with sight 8 would span cells 14 / 4 =
    // 3 to 30 / 4 = 7.
    EXPECT_EQ(influence.mCells,
              U2DRectangle<long>((y + 8) / 4, (x - 8) / 4, (x + 8) / 4, (y - 8) / 4));
    influence.mValue = 1;
    EXPECT_EQ(VHFindNearbyTarget(w.mSearcher), enemy);
}

TEST(VHUUTargetSearch, NearCellsComeBeforeFarOnesAndMeleeTakesTheNearestFirst)
{
    SearchWorld w;
    // Equal scores everywhere (all weights 0): the first candidate met wins. A long range reaches
    // both without a path search.
    w.mSearcher->GetUpgrade()->mRange = 10.0f;
    // Placed before the near one, so creation order would favour the far enemy, seven tiles off,
    // over the one at two tiles.
    VHComplexUnit* const far = w.Enemy(13, 6);
    VHComplexUnit* const near = w.Enemy(8, 6);
    EXPECT_EQ(VHFindNearbyTarget(w.mSearcher), near);
    (void)far;
    // Melee: of two candidates in the near cells the nearer one, whatever the cell order.
    w.mSearcher->mUnitClass->mIsMelee = true;
    VHComplexUnit* const nearest = w.Enemy(6, 7);
    EXPECT_EQ(VHFindNearbyTarget(w.mSearcher), nearest);
    w.mSearcher->mUnitClass->mIsMelee = false;
}

TEST(VHUUTargetSearch, SwapWalkPermutations)
{
    const struct
    {
        std::string cells;
        long bit;
        std::string walked;
    } cases[] = {
        {"a", 1, "a"},     {"ab", 0, "ab"},   {"ab", 1, "ab"},
        {"abc", 0, "bac"}, {"abc", 1, "acb"}, {"abcd", 0, "dcab"},
    };
    // The cells stay empty, since just their order matters. Bit 0 swaps the first two of three
    // cells and bit 1 the last two, while two cells keep their order with either bit.
    for (const auto& c : cases) {
        // Sized once and not changed afterwards, so the pointers taken below stay valid.
        std::vector<std::vector<VHComplexUnit*>> storage(c.cells.size());
        std::vector<std::vector<VHComplexUnit*>*> cells;
        for (auto& cell : storage)
            cells.push_back(&cell);
        VHUUSwapWalk(cells, c.bit);
        std::string walked;
        // The offset of a cell within storage is its original index, which turns the new order
        // back into letters.
        for (auto* cell : cells)
            walked += static_cast<char>('a' + (cell - storage.data()));
        EXPECT_EQ(walked, c.walked) << c.cells << " " << c.bit;
    }
}

TEST(VHUUTargetSearch, AnUnreachableCandidateIsIgnoredByLaterSearches)
{
    SearchWorld w;
    // Four tiles off with a range of 1 and no path service: unreachable.
    VHComplexUnit* const enemy = w.Enemy(10, 6);
    EXPECT_EQ(VHFindNearbyTarget(w.mSearcher), nullptr);
    ASSERT_EQ(w.mSearcher->mIgnoredTargets.size(), 1u);
    EXPECT_TRUE(w.mSearcher->IsTargetIgnored(enemy, true));
    // With a range of 5 the enemy four tiles off could now be hit. That it is still not found is
    // due to the ignore entry, which no longer holds after the clock moves on by 30000.
    w.mSearcher->GetUpgrade()->mRange = 5.0f;
    EXPECT_EQ(VHFindNearbyTarget(w.mSearcher), nullptr); // still ignored
    w.mWorld.mSimulation.mTime += 30000;
    EXPECT_EQ(VHFindNearbyTarget(w.mSearcher), enemy);
}

TEST(VHUUTargetSearch, QuickRetargetTakesTheFirstAcceptableEnemy)
{
    SearchWorld w;
    VHComplexUnit* const old = w.Enemy(7, 6);
    // Stands right beside the old target, closer than the next enemy, and has to be passed over
    // because it belongs to the searcher's own player.
    VHComplexUnit* const friendBeside = w.mWorld.Place(kFixtureGiant, 1, 7, 7);
    VHComplexUnit* const next = w.Enemy(8, 7);
    VHUGAttackUnit* const goal = new VHUGAttackUnit(w.mSearcher, old, false, false);
    w.mSearcher->SetGoal(goal, false, 0);
    old->mHitPoints = 0;
    VHFindNewTargetNearOld(w.mSearcher, old);
    // The existing goal is pointed at the new enemy rather than replaced, which is why the pointer
    // kept from above can be read here.
    EXPECT_EQ(goal->GetTargetUnit(), next);
    EXPECT_TRUE(w.mSearcher->IsTargetIgnored(old, false));
    (void)friendBeside;
    w.mSearcher->ClearGoalQueue(0);
    w.mSearcher->RefreshGoals();
    w.mSearcher->RefreshActiveGoal();
}

TEST(VHUUTargetSearch, EnemyInSightNeedsTwoHitPointsAndAStoppedTimer)
{
    SearchWorld w;
    VHComplexUnit* const enemy = w.Enemy(9, 6);
    EXPECT_TRUE(VHIsEnemyWithinRange(w.mSearcher));
    enemy->mHitPoints = 1;
    EXPECT_FALSE(VHIsEnemyWithinRange(w.mSearcher));
    // Back to the two hit points that are enough, so that the running timer is what makes the next
    // answer false.
    enemy->mHitPoints = 2;
    w.mSearcher->mTargetSearchTimer = 10;
    EXPECT_FALSE(VHIsEnemyWithinRange(w.mSearcher));
    w.mSearcher->mTargetSearchTimer = 0;
    // Beyond the sight.
    w.mSearcher->GetUpgrade()->mLineOfSight = 2.0f;
    // The enemy is three tiles away, outside a sight of 2.
    EXPECT_FALSE(VHIsEnemyWithinRange(w.mSearcher));
}

TEST(VHUUTargetSearch, EscapePointsBetweenAndAwayFromEnemies)
{
    SearchWorld w;
    const float origin = static_cast<float>(w.mWorld.mOrigin);
    GE2DPoint point(-1.0f, -1.0f);
    // Without enemies the call returns false and leaves the point as the caller set it.
    EXPECT_FALSE(VHGetEscapePoint(w.mSearcher, point));
    EXPECT_EQ(point.x, -1.0f);
    // One enemy east: flee west by half the sight (8), from the tile's corner.
    VHComplexUnit* const east = w.Enemy(8, 6);
    EXPECT_TRUE(VHGetEscapePoint(w.mSearcher, point));
    EXPECT_FLOAT_EQ(point.x, origin + 6.0f - 4.0f);
    EXPECT_FLOAT_EQ(point.y, origin + 6.0f);
    // Enemies east and west with a short sight: the midpoint between them.
    w.Enemy(4, 6);
    // A sight of 2.5 still covers the enemies two tiles off on either side. Their tile centres at
    // 8.5 and 4.5 average to 6.5.
    w.mSearcher->GetUpgrade()->mLineOfSight = 2.5f;
    std::vector<VHUnit*> around;
    VHGetEnemiesAround(w.mSearcher, around);
    EXPECT_EQ(around.size(), 2u);
    EXPECT_TRUE(VHGetEscapePoint(w.mSearcher, point));
    EXPECT_FLOAT_EQ(point.x, origin + 6.5f);
    EXPECT_FLOAT_EQ(point.y, origin + 6.5f);
    // A dead enemy is no enemy.
    east->mHitPoints = 0;
    // The vector still holds two units from the earlier call. A size of 1 shows that the function
    // starts the list anew instead of adding to it.
    VHGetEnemiesAround(w.mSearcher, around);
    EXPECT_EQ(around.size(), 1u);
}

TEST(VHUUTargetSearch, TargetableClasses)
{
    SearchWorld w;
    VHUnitClass* const giant = FixtureClasses::Get(kFixtureGiant);
    EXPECT_FALSE(VHUUGetIsUnitClassTargetable(nullptr));
    EXPECT_TRUE(VHUUGetIsUnitClassTargetable(giant));
    // The test overwrites fields of the fixture's class, so both values are saved here and put
    // back after use.
    const int64_t category = giant->mCategory;
    const int64_t type = giant->mUnitType;
    for (int64_t projectile : {9, 11, 12, 20}) {
        giant->mCategory = projectile;
        EXPECT_FALSE(VHUUGetIsUnitClassTargetable(giant)) << projectile;
    }
    giant->mCategory = category;
    giant->mUnitType = 511;
    // A null unit is accepted and asks about the class in general. Type 511 passes that question
    // but is refused for the spearman, while type 660 is refused even without a unit.
    EXPECT_TRUE(VHCanTargetClass(nullptr, giant));
    EXPECT_FALSE(VHCanTargetClass(w.mSearcher, giant));
    giant->mUnitType = 660;
    EXPECT_FALSE(VHCanTargetClass(nullptr, giant));
    giant->mUnitType = type;
}

// A small fight: three searchers of player 1 against five enemies placed in a given order, each
// searcher's choice by column and row, and the searchers' checksums.
std::vector<long> Fight(const std::vector<std::pair<long, long>>& enemies, bool reversed)
{
    // Every call builds a fresh world, so nothing such as an ignored target carries over from one
    // fight to the next.
    SearchWorld w;
    int64_t* const row = w.Row(1);
    row[kProximity] = 1000;
    row[kInRange] = 7;
    row[kMax] = 100000;
    std::vector<VHComplexUnit*> searchers = {w.mSearcher, w.mWorld.Place(kFixtureSpearman, 1, 2, 9),
                                             w.mWorld.Place(kFixtureSpearman, 1, 12, 2)};
    for (VHComplexUnit* const searcher : searchers)
        SearchWorld::Arm(searcher, 10.0f, 9.0f, 9.0f);
    std::vector<std::pair<long, long>> order = enemies;
    if (reversed)
        order.assign(enemies.rbegin(), enemies.rend());
    for (const auto& [column, row] : order)
        w.Enemy(column, row);
    std::vector<long> out;
    for (VHComplexUnit* const searcher : searchers) {
        VHComplexUnit* const target = VHFindNearbyTarget(searcher);
        out.push_back(target != nullptr ? target->mTileX - w.mWorld.mOrigin : -1);
        out.push_back(target != nullptr ? target->mTileY - w.mWorld.mOrigin : -1);
        // Each searcher adds three values, column, row and checksum, and a searcher without a
        // target gives -1 for both coordinates. Readers of the result have to step by three.
        out.push_back(static_cast<long>(searcher->GetChecksum(1 | 2 | 8 | 32)));
    }
    return out;
}

TEST(VHUUTargetSearch, AFightPicksTheSameTargetsInEveryRunAndCreationOrder)
{
    const std::vector<std::pair<long, long>> enemies = {{9, 6}, {3, 10}, {13, 4}, {7, 9}, {14, 0}};
    const std::vector<long> first = Fight(enemies, false);
    // Two runs in the same order must agree on all nine values, the checksums included.
    EXPECT_EQ(Fight(enemies, false), first);
    const std::vector<long> reversed = Fight(enemies, true);
    // For the reversed order the targets are compared and the checksum at i + 2 is left out.
    for (size_t i = 0; i < first.size(); i += 3) {
        EXPECT_EQ(reversed[i], first[i]);
        EXPECT_EQ(reversed[i + 1], first[i + 1]);
    }
    // The nearest enemy of each searcher: proximity decides.
    EXPECT_EQ(std::vector<long>(first.begin(), first.begin() + 2), (std::vector<long>{9, 6}));
}

} // namespace
