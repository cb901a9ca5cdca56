// The area calamity analysers: which targets each one screens, how it picks its tile, its score
// from the drawn value through its bonuses and penalties (checked against the same steps worked
// by hand in single precision) and its threshold.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "VHCPProphetFixture.h"
#include "VHTown.h"

using namespace VHCPProphetTest;

namespace {

constexpr long kSplashed = 616;

class AreaAnalysers : public Prophets
{
protected:
    AreaAnalysers()
    {
        mClasses.Unit(kSplashed, 5, true, false);
        mMech = Caster(kMechProphet,
                       std::vector<int64_t>(std::begin(kEveryCalamity), std::end(kEveryCalamity)));
    }
    ~AreaAnalysers() override
    {
        for (VHPlayer* const player :
             {static_cast<VHPlayer*>(mPlayer), mWorld.mWorld.GetPlayer(1)}) {
            for (VHTown* const town : player->mTowns)
                delete town;
            player->mTowns.clear();
        }
    }
    // A town of the player over the square of tiles around the centre.
    VHTown* Town(VHPlayer* player, long column, long row, long half, uint64_t influence)
    {
        auto* const town = new VHTown(player, static_cast<int64_t>(player->mTowns.size()) + 1);
        std::vector<U2DPoint<long>> tiles;
        for (long x = column - half; x <= column + half; ++x) {
            for (long y = row - half; y <= row + half; ++y)
                tiles.push_back(mWorld.Tile(x, y));
        }
        town->Create(tiles);
        town->mTownInfluence = influence;
        player->mTowns.push_back(town);
        return town;
    }
    // The subgroup's targets go; the caster stays.
    void ClearTargets() { mSubGroup->ClearTargets(); }

    VHCPASGUProphet* mMech = nullptr;
};

// One evaluation: the targets set down, the draw, the score worked by hand and the target that
// the pick takes (null for none).
struct ScoreCase
{
    const char* mName;
    int64_t mCalamity;
    float mDraw;
    std::function<float()> mExpected;
    // Sets the targets down and answers the unit expected as the target.
    std::function<VHComplexUnit*()> mSetUp;
    bool mLowScore = false;
};

TEST_F(AreaAnalysers, EachKindScoresByItsTableAndPicksItsTarget)
{
    const std::vector<ScoreCase> cases = {
        // Three buildings in a row: the centre is the middle one's tile.
        {"earthquake at the buildings' centre", kEarthquake, 0.5f, [] { return 0.5f; },
         [&] {
             Target(kBuilding, 20, 20);
             VHComplexUnit* const middle = Target(kBuilding, 22, 20);
             Target(kBuilding, 24, 20);
             return middle;
         }},
        // A wonder among the targets is taken first (the farthest) and scores × 1.45.
        {"earthquake at the farthest wonder", kEarthquake, 0.5f, [] { return 0.5f * 1.45f; },
         [&] {
             Target(kBuilding, 20, 20);
             Target(kWonder, 14, 14);
             return Target(kWonder, 30, 30);
         }},
        // The last building's town is its owner's largest: × 1.35.
        {"earthquake in the largest town", kEarthquake, 0.6f, [] { return 0.6f * 1.35f; },
         [&] {
             Town(mWorld.mWorld.GetPlayer(1), 30, 30, 2, 50);
             Town(mWorld.mWorld.GetPlayer(1), 20, 30, 2, 40);
             Target(kBuilding, 20, 30);
             return Target(kBuilding, 30, 30);
         }},
        {"earthquake in a smaller town", kEarthquake, 0.6f, [] { return 0.6f; },
         [&] {
             Town(mWorld.mWorld.GetPlayer(1), 30, 30, 2, 40);
             Town(mWorld.mWorld.GetPlayer(1), 20, 30, 2, 50);
             Target(kBuilding, 20, 30);
             return Target(kBuilding, 30, 30);
         }},
        // The building with one neighbour goes before the one with three; the splash bonus
        // counts the most neighbours: 0.8 × (1 + 0.75 × 3).
        {"fire on the smaller cluster", kFire, 0.8f, [] { return 0.8f * (1.0f + 0.75f * 3.0f); },
         [&] {
             Target(kBuilding, 20, 20, 3);
             return Target(kBuilding, 26, 20, 1);
         }},
        // Only the citizen with a neighbour passes the splash screen: 3 citizens, 2 neighbours.
        {"plague", kPlague, 0.6f,
         [] { return 0.6f * (1.0f + 0.055f * 3.0f) * (1.0f + 0.15f * 2.0f); },
         [&] {
             Target(kCitizen, 20, 20);
             VHComplexUnit* const crowded = Target(kCitizen, 22, 20, 2);
             Target(kCitizen, 24, 20);
             return crowded;
         }},
        // Without a target in a cluster or with a range there is nothing to aim at.
        {"plague without a cluster", kPlague, 0.6f, [] { return 0.0f; },
         [&]() -> VHComplexUnit* {
             Target(kCitizen, 20, 20);
             return nullptr;
         }},
        {"famine", kFamine, 0.9f,
         [] { return 0.9f * (1.0f + 0.035f * 2.0f) * (1.0f + 0.25f * 1.0f); },
         [&] {
             Target(kCitizen, 20, 20);
             return Target(kCitizen, 22, 20, 1);
         }},
        // Three ships: 0.8 × 0.28 × 3, then their veterancy, 2 + 3.
        {"hurricane", kHurricane, 0.8f, [] { return 0.8f * 0.28f * 3.0f + 5.0f; },
         [&] {
             Target(kShip, 20, 30)->mKillCount = 2;
             VHComplexUnit* const middle = Target(kShip, 22, 30);
             middle->mKillCount = 3;
             Target(kShip, 24, 30);
             return middle;
         }},
        // The second personality value (0.5) raises the draw: 0.6 × 1.15.
        {"volcano", kVolcano, 0.6f, [] { return 0.6f * (0.5f + 0.65f); },
         [&] { return Target(kBuilding, 20, 20); }},
        // 0.9 × 0.35 with six citizens (× 1.15) and two neighbours (× 1.3) is 0.4709: kept.
        {"inferno above its threshold", kInferno, 0.9f,
         [] { return 0.9f * 0.35f * (1.0f + 0.025f * 6.0f) * (1.0f + 0.15f * 2.0f); },
         [&] {
             for (long k = 0; k < 5; ++k)
                 Target(kCitizen, 20 + 2 * k, 20);
             return Target(kCitizen, 30, 20, 2);
         }},
        // Three citizens: 0.9 × 0.35 × 1.075 × 1.3 = 0.4402 < 0.45.
        {"inferno below its threshold", kInferno, 0.9f, [] { return 0.0f; },
         [&]() -> VHComplexUnit* {
             for (long k = 0; k < 2; ++k)
                 Target(kCitizen, 20 + 2 * k, 20);
             Target(kCitizen, 30, 20, 2);
             return nullptr;
         },
         true},
        // 1.0 × 0.35 × (1 + 0.15) = 0.4025 ≥ 0.35.
        {"nano virus", kNanoVirus, 1.0f, [] { return 1.0f * 0.35f * (1.0f + 0.15f * 1.0f); },
         [&] { return Target(kSplashed, 20, 20, 1); }},
        {"nano virus below its threshold", kNanoVirus, 0.5f, [] { return 0.0f; },
         [&]() -> VHComplexUnit* {
             Target(kSplashed, 20, 20, 1);
             return nullptr;
         },
         true},
    };
    for (const ScoreCase& c : cases) {
        SCOPED_TRACE(c.mName);
        ClearTargets();
        VHCPASGUProphetCalamityAnalyzerBase* const analyser = Analyser(mMech, c.mCalamity);
        ASSERT_NE(analyser, nullptr);
        AffectOnly(analyser, {kBuilding, kWonder, kCitizen, kShip, kSplashed});
        VHComplexUnit* const expected = c.mSetUp();
        analyser->Reset();
        mDraws.mAnswers = {c.mDraw};
        EXPECT_FLOAT_EQ(analyser->Evaluate(), c.mExpected());
        EXPECT_FLOAT_EQ(analyser->mScore, c.mExpected());
        if (expected != nullptr) {
            EXPECT_EQ(analyser->mTargetUnit, expected);
            EXPECT_EQ(analyser->mTargetX, expected->mTileX);
            EXPECT_EQ(analyser->mTargetY, expected->mTileY);
        } else {
            EXPECT_EQ(analyser->mTargetUnit, nullptr);
        }
        EXPECT_EQ(analyser->mLowScore, c.mLowScore);
        for (VHPlayer* const player :
             {static_cast<VHPlayer*>(mPlayer), mWorld.mWorld.GetPlayer(1)}) {
            for (VHTown* const town : player->mTowns)
                delete town;
            player->mTowns.clear();
        }
    }
}

// Each kind's draw bounds, taken in the order the kinds' tables give.
TEST_F(AreaAnalysers, EachKindDrawsInItsRange)
{
    Target(kBuilding, 20, 20, 1);
    const struct
    {
        int64_t calamity;
        float low, high;
    } cases[] = {{kEarthquake, 0.35f, 0.7f}, {kFire, 0.75f, 0.95f},     {kPlague, 0.45f, 0.9f},
                 {kFamine, 0.45f, 0.9f},     {kHurricane, 0.6f, 1.0f},  {kVolcano, 0.45f, 0.95f},
                 {kInferno, 0.35f, 0.9f},    {kNanoVirus, 0.35f, 1.0f}, {kAntiMatter, 0.25f, 0.7f}};
    for (const auto& c : cases) {
        mDraws.mBounds.clear();
        Analyser(mMech, c.calamity)->Evaluate();
        ASSERT_FALSE(mDraws.mBounds.empty()) << c.calamity;
        EXPECT_EQ(mDraws.mBounds.front(), (std::pair<float, float>(c.low, c.high))) << c.calamity;
    }
}

// A caster standing in its own town keeps only a share of its score: the plague 2 %, the fire
// 5 %, the volcano 25 %.
TEST_F(AreaAnalysers, TheOwnTownPenaltyKeepsTheKindsShare)
{
    // The caster stands at column 10, row 10.
    Town(mPlayer, 10, 10, 3, 10);
    Target(kBuilding, 20, 20, 1);
    Target(kCitizen, 24, 20, 1);
    const struct
    {
        int64_t calamity;
        float draw;
        float expected;
    } cases[] = {
        {kPlague, 0.9f, 0.9f * 0.02f * (1.0f + 0.055f) * (1.0f + 0.15f)},
        {kFire, 0.9f, 0.9f * 0.05f * (1.0f + 0.75f)},
        {kVolcano, 0.8f, 0.8f * (0.5f + 0.65f) * 0.25f},
    };
    for (const auto& c : cases) {
        VHCPASGUProphetCalamityAnalyzerBase* const analyser = Analyser(mMech, c.calamity);
        AffectOnly(analyser, {kBuilding, kCitizen});
        mDraws.mAnswers = {c.draw};
        EXPECT_FLOAT_EQ(analyser->Evaluate(), c.expected) << c.calamity;
    }
}

// The anti-matter storm adds for each aircraft, more for AI kinds 14 and 33, and most for 33;
// below 0.5 it scores nothing and flags itself.
TEST_F(AreaAnalysers, TheAntiMatterStormCountsTheAircraft)
{
    VHUnitClass* const plane = gUnitClassTable[kPlane];
    const int64_t kind = plane->mAIKind;
    VHCPASGUProphetCalamityAnalyzerBase* const storm = Analyser(mMech, kAntiMatter);
    ASSERT_NE(storm, nullptr);
    const struct
    {
        int64_t aiKind;
        long planes;
        float draw;
        float expected;
        bool low;
    } cases[] = {
        // 0.7 × 0.35 + 0.05 × 2 + 0.1 × 2 + 0.3 × 2.
        {33, 2, 0.7f, 0.7f * 0.35f + 0.05f * 2.0f + 0.1f * 2.0f + 0.3f * 2.0f, false},
        {14, 3, 0.7f, 0.7f * 0.35f + 0.05f * 3.0f + 0.1f * 3.0f, false},
        // 0.25 × 0.35 + 0.05 = 0.1375.
        {0, 1, 0.25f, 0.0f, true},
    };
    for (const auto& c : cases) {
        plane->mAIKind = c.aiKind;
        ClearTargets();
        for (long k = 0; k < c.planes; ++k)
            Target(kPlane, 20 + 2 * k, 20);
        EXPECT_TRUE(storm->IsApplicable());
        mDraws.mAnswers = {c.draw};
        EXPECT_FLOAT_EQ(storm->Evaluate(), c.expected) << c.aiKind;
        EXPECT_EQ(storm->mLowScore, c.low) << c.aiKind;
    }
    plane->mAIKind = kind;
    ClearTargets();
    Target(kBuilding, 20, 20);
    EXPECT_FALSE(storm->IsApplicable());
}

// Which analysers apply: with at most four targets and fewer targets than members only while the
// caster is in danger; each kind then needs targets of its own sort.
TEST_F(AreaAnalysers, TheFewTargetsGateAndEachKindsTargets)
{
    for (long k = 0; k < 4; ++k)
        Member(kMelee, 5, 12 + k);
    VHCPASGUProphetCalamityAnalyzerBase* const fire = Analyser(mMech, kFire);
    VHCPASGUProphetCalamityAnalyzerBase* const volcano = Analyser(mMech, kVolcano);
    VHCPASGUProphetCalamityAnalyzerBase* const plague = Analyser(mMech, kPlague);
    VHCPASGUProphetCalamityAnalyzerBase* const inferno = Analyser(mMech, kInferno);
    VHCPASGUProphetCalamityAnalyzerBase* const hurricane = Analyser(mMech, kHurricane);
    // Four targets, five members.
    Target(kBuilding, 20, 20);
    for (long k = 0; k < 3; ++k)
        Target(kCitizen, 22 + 2 * k, 20);
    EXPECT_FALSE(fire->IsApplicable());
    EXPECT_FALSE(plague->IsApplicable());
    EXPECT_FALSE(volcano->IsApplicable());
    // The inferno has no gate.
    EXPECT_TRUE(inferno->IsApplicable());
    // In danger: a quarter of the hit points and an attacker.
    VHComplexUnit* const caster = mMech->mUnit;
    caster->mHitPoints = caster->GetMaxHitPoints() / 5;
    caster->SetLastAttacker(mSubGroup->mTargets.front()->mUnit);
    EXPECT_TRUE(fire->IsApplicable());
    caster->SetLastAttacker(nullptr);
    caster->mHitPoints = caster->GetMaxHitPoints();
    // A fifth target opens the gate: buildings for the fire, living targets for the plague, ships
    // for the hurricane.
    Target(kCitizen, 30, 20);
    EXPECT_TRUE(fire->IsApplicable());
    EXPECT_TRUE(plague->IsApplicable());
    EXPECT_TRUE(volcano->IsApplicable());
    EXPECT_FALSE(hurricane->IsApplicable());
    // Without a building the volcano needs more than eight targets (or a choke point, or a last
    // target in its owner's town).
    ClearTargets();
    for (long k = 0; k < 8; ++k)
        Target(kCitizen, 20 + k, 24);
    EXPECT_FALSE(fire->IsApplicable());
    EXPECT_FALSE(volcano->IsApplicable());
    Town(mWorld.mWorld.GetPlayer(1), 27, 24, 1, 5);
    EXPECT_TRUE(volcano->IsApplicable());
    delete mWorld.mWorld.GetPlayer(1)->mTowns.back();
    mWorld.mWorld.GetPlayer(1)->mTowns.pop_back();
    Target(kCitizen, 30, 30);
    EXPECT_TRUE(volcano->IsApplicable());
}

// The picks: the priority pick falls to its second screen when no target passes the first; the
// centre pick takes the target nearest the mean when the mean is no target's tile, else the
// first castable; the earthquake falls back from refused wonders to the buildings.
TEST_F(AreaAnalysers, ThePicksFallBackInTheirOrder)
{
    VHCPASGUProphetCalamityAnalyzerBase* const hurricane = Analyser(mMech, kHurricane);
    // Ships at 20, 26 and 30: the mean 25 is nobody's tile, 26 is nearest.
    VHComplexUnit* const first = Target(kShip, 20, 30);
    VHComplexUnit* const near = Target(kShip, 26, 30);
    Target(kShip, 30, 30);
    EXPECT_EQ(hurricane->PickTarget(), near);
    // The centre refused: the first castable from the gathered list's end, which is the
    // subgroup's first target (the list is gathered from the last target).
    mFake[kHurricane]->mRefused.insert({near->mTileX, near->mTileY});
    EXPECT_EQ(hurricane->PickTarget(), first);

    ClearTargets();
    VHCPASGUProphetCalamityAnalyzerBase* const earthquake = Analyser(mMech, kEarthquake);
    VHComplexUnit* const wonder = Target(kWonder, 30, 30);
    VHComplexUnit* const building = Target(kBuilding, 20, 20);
    EXPECT_EQ(earthquake->PickTarget(), wonder);
    mFake[kEarthquake]->mRefused.insert({wonder->mTileX, wonder->mTileY});
    EXPECT_EQ(earthquake->PickTarget(), building);

    // The volcano's random pick skips refused buildings and finds nothing when all are refused.
    ClearTargets();
    VHCPASGUProphetCalamityAnalyzerBase* const volcano = Analyser(mMech, kVolcano);
    VHComplexUnit* const open = Target(kBuilding, 20, 20);
    for (long k = 1; k < 5; ++k) {
        VHComplexUnit* const refused = Target(kBuilding, 20 + 2 * k, 20);
        mFake[kVolcano]->mRefused.insert({refused->mTileX, refused->mTileY});
    }
    EXPECT_EQ(volcano->PickTarget(), open);
    mFake[kVolcano]->mRefused.insert({open->mTileX, open->mTileY});
    EXPECT_EQ(volcano->PickTarget(), nullptr);
    mDraws.mAnswers = {0.9f};
    EXPECT_EQ(volcano->Evaluate(), 0.0f);
}

} // namespace

