/*
 * Builds either of two worlds and keeps the fighting one in motion between ticks. The constructor
 * lays out idle units and returns early, or fills slots of tiles with fighters and walkers, puts
 * them on the active list and calls AfterTick once to set the walkers off. From then on the caller
 * runs a tick and then AfterTick, which advances the shared clock and gives a new waypoint to
 * walkers that have none left. A walker's home is found by its index, so mWalkers and mWalkerHomes
 * must grow together.
 */
#include "VHBenchGameWorld.h"

#include "VHMap.h"
#include "VHUGAttackUnit.h"
#include "VHUnitAction.h"
#include "VHWorld.h"

namespace {

using namespace VHUnitTest;

// The fighters' hit points: no one falls while a benchmark runs, so the fight goes on.
constexpr int64_t kFighterHitPoints = int64_t{1} << 40;
// A fighting pair starts this far apart and walks until the two are in weapon range; a walker's
// way along its row is as long.
constexpr float kPairGap = 2.0f;
// From x + 0.5 this ends at x + 3.5, still inside the slot's fourth tile.
constexpr float kWalk = 3.0f;

// Tests just the two end tiles of a four-tile slot, since the scanned square also covers places
// where the map has no tile.
bool HasTiles(VHMap& map, long x, long y)
{
    return map.GetTileAtLocation(x, y) != nullptr && map.GetTileAtLocation(x + 3, y) != nullptr;
}

} // namespace

std::unique_ptr<VHBenchGameWorld> VHBenchGameWorld::Make(const VHBenchWorldShape& shape)
{
    return std::make_unique<VHBenchGameWorld>(shape);
}

VHBenchGameWorld::VHBenchGameWorld(const VHBenchWorldShape& shape)
    : mShape(shape), mClasses(false, false, shape.mFighting), mWorld(shape.mSide)
{
    if (!shape.mFighting) {
        for (long i = 0; i < shape.mUnits; ++i) {
            // With side 160 and stride 5, unit 161 gets column 1 and row 1 * 5 % 160 = 5, so it
            // stands at (1.5, 5.5) and belongs to player 2.
            const float x = static_cast<float>(i % shape.mSide) + 0.5f;
            const float y =
                static_cast<float>((i / shape.mSide) * shape.mRowStride % shape.mSide) + 0.5f;
            mUnits.push_back(mWorld.Make(VHDbDataRoot::kFixtureSwordsman, 1 + i % 2, x, y));
        }
        return;
    }
    VHUnitClass* const soldier = FixtureClasses::Get(VHDbDataRoot::kFixtureSoldier);
    mScript = MakeFightScript(soldier);
    soldier->mInnerCollisionSphere = 0.5f;
    soldier->mPhysicsModel = &mModel;
    SetStance(mWorld.mPlayers[1], mWorld.mPlayers[2], 1);
    SetStance(mWorld.mPlayers[2], mWorld.mPlayers[1], 1);
    for (long player = 1; player <= 2; ++player) {
        VHUnitClassUpgrade* const upgrade =
            mWorld.mPlayers[player]->GetUnitClassUpgrade(VHDbDataRoot::kFixtureSoldier);
        upgrade->mRange = 1.0f;
        upgrade->mReloadTime = 300;
    }
    // Slots of four tiles along the rows of the map's tiles, every other row, in a fixed order:
    // a fighting pair and a pair of walkers by turns.
    VHMap& map = *mWorld.mWorld.GetMap();
    const long extent = 2 * shape.mSide;
    bool fighters = true;
    // The count is checked before each slot and a slot adds two units, so an odd request ends one
    // over; if the map runs out of slots there are fewer. Callers that need the real number read
    // mUnits.size().
    for (long y = 0; y < extent && static_cast<long>(mUnits.size()) < shape.mUnits; y += 2) {
        for (long x = 0; x + 3 < extent && static_cast<long>(mUnits.size()) < shape.mUnits;
             x += 4) {
            if (!HasTiles(map, x, y))
                continue;
            const float left = static_cast<float>(x) + 0.5f;
            const float row = static_cast<float>(y) + 0.5f;
            if (fighters) {
                VHComplexUnit* const pair[2] = {
                    mWorld.Make(VHDbDataRoot::kFixtureSoldier, 1, left, row),
                    mWorld.Make(VHDbDataRoot::kFixtureSoldier, 2, left + kPairGap, row)};
                for (long i = 0; i < 2; ++i) {
                    VHComplexUnit* const unit = pair[i];
                    unit->mHitPoints = kFighterHitPoints;
                    VHUGAttackUnit* const goal = new VHUGAttackUnit(unit, pair[1 - i], true, false);
                    unit->SetGoal(goal, false, 0);
                    goal->Start(unit);
                    // Up to each other, into weapon range.
                    const float meet = left + kPairGap * 0.5f + (i == 0 ? -0.3f : 0.3f);
                    unit->AddWaypoint(GE3DPoint(meet, row, 0.0f), false);
                    mUnits.push_back(unit);
                }
            } else {
                for (const float lane : {0.25f, 0.75f}) {
                    VHComplexUnit* const unit = mWorld.Make(
                        VHDbDataRoot::kFixtureSoldier, 1 + static_cast<long>(mWalkers.size() % 2),
                        left, static_cast<float>(y) + lane);
                    unit->mHitPoints = kFighterHitPoints;
                    unit->StartAction(kVHUnitActionIdle);
                    mWalkers.push_back(unit);
                    mWalkerHomes.push_back(left);
                    mUnits.push_back(unit);
                }
            }
            // Skipped slots don't reach this, so the turns stay even however many places lack
            // tiles.
            fighters = !fighters;
        }
    }
    for (VHComplexUnit* const unit : mUnits)
        mWorld.mWorld.ActivateUnit(unit);
    // The walkers have no waypoint yet, so this sends each to home + 3; it also moves the clock
    // one tick and counts one turn per walker.
    AfterTick();
}

VHBenchGameWorld::~VHBenchGameWorld()
{
    // The fixture's class outlives this world, so its pointer to mModel must go before the members
    // are destroyed.
    if (mShape.mFighting)
        FixtureClasses::Get(VHDbDataRoot::kFixtureSoldier)->mPhysicsModel = nullptr;
}

void VHBenchGameWorld::AfterTick()
{
    mSimulation.mTime += mSimulation.mTickLength;
    for (size_t i = 0; i < mWalkers.size(); ++i) {
        VHComplexUnit* const unit = mWalkers[i];
        if (!unit->mWaypoints.empty())
            continue;
        GE3DPoint at;
        unit->GetPosition(at);
        // The midpoint decides, so a walker needn't stop exactly at an end: with home 100.5, one
        // past 102.0 goes back to 100.5 and any other heads for 103.5.
        const float to =
            at.x > mWalkerHomes[i] + kWalk * 0.5f ? mWalkerHomes[i] : mWalkerHomes[i] + kWalk;
        unit->AddWaypoint(GE3DPoint(to, at.y, 0.0f), false);
        ++mWalkerTurns;
    }
}
