/*
 * Turns brush rectangles collected during a drag into changes of the map: ground heights, removed
 * units, or terrain with its ambient units. SetArea decides whether a rectangle is worth queueing,
 * and Virtual4 later takes the queue from the back until it is empty, changing the map first and
 * then redrawing what depends on it, such as the minimap. Without a map, Virtual4 leaves the queue
 * as it is. The area action has no queue: it keeps one rectangle, which each corner move replaces
 * and each run hands to the receiver.
 */
#include "VHSEAPaint.h"

#include <cmath>
#include <cstdint>
#include <unordered_set>
#include <vector>

#include "RTSTile.h"
#include "TMTime.h"
#include "URandom.h"
#include "VHTerrainTable.h"
#include "VHUUPlacement.h"
#include "VHWorld.h"
#include "USort.h"
#include "UIForm.h"
#include "VHComplexUnit.h"
#include "VHEffectManager.h"
#include "VHMap.h"
#include "VHMiniMap.h"
#include "VHPlayer.h"
#include "VHRenderObject.h"
#include "VHSEServices.h"
#include "VHUnit.h"
#include "VHUnitClass.h"
#include "VHUIFSEElevation.h"
#include "VHUIFSEPaint.h"
#include "VHUIManager.h"
#include "VHUnitClassTable.h"

namespace {

// 1 / (2 sqrt 6), 1 / sqrt 6, 2 / sqrt 6 and 4 / sqrt 6.
constexpr float kHillStep = 0.20412414f;
constexpr float kSmoothStep = 0.40824828f;
// One cliff level is as high as four hill levels, and kCliffSpread equals two cliff levels, so
// comparing a height with kCliffSpread separates cliff levels below 2 from the rest.
constexpr float kCliffStep = 0.81649655f;
constexpr float kCliffSpread = 1.6329931f;

// While this is false, sSeed is ignored and the clock supplies the seed.
bool sSeedFixed = false;
uint32_t sSeed = 0;

// Whether the map has a tile at (x, y) of its square grid.
bool IsMapTile(const VHMap& map, int64_t x, int64_t y)
{
    // The range test runs first, so GetTile is asked only about positions inside the square; a
    // null answer there still counts as no tile.
    const int64_t side = static_cast<int64_t>(map.mGridSize);
    return x >= 0 && y >= 0 && x < side && y < side &&
           map.GetTile(static_cast<long>(x), static_cast<long>(y)) != nullptr;
}

void RedrawMiniMap(const VHSEAPaintRect& r)
{
    // RedrawRect takes both x edges and then the high y before the low one, a different order from
    // SetArea's xMin, yMax, xMax, yMin.
    if (gMiniMap != nullptr)
        gMiniMap->RedrawRect(static_cast<long>(r.mXMin), static_cast<long>(r.mXMax),
                             static_cast<long>(r.mYMax), static_cast<long>(r.mYMin));
}

} // namespace

void VHSEAPaint::ClearCameraFlags()
{
    gB529066 = false;
    gCameraFollowing = false;
    gB529068 = false;
}

// Hill level 4 and cliff level 1 both give about 0.816, and a negative level gives a height below
// zero. Cliff paths have no target height, so they get 0.
float VHSEAPaintElevation::TargetHeight(VHSEElevationTool tool, int8_t level)
{
    switch (tool) {
    case VHSEElevationTool::kHills: return static_cast<float>(level) * kHillStep;
    case VHSEElevationTool::kCliffs: return static_cast<float>(level) * kCliffStep;
    case VHSEElevationTool::kCliffPaths: break;
    }
    return 0.0f;
}

// Looks for one vertex that is off the target and stops there. A row of tiles has one more vertex
// than tiles, so tiles 3 to 5 are checked at vertices 3 to 6. Positions without a vertex are
// passed over, so a rectangle wholly off the map queues nothing for hills and cliffs.
bool VHSEAPaintElevation::SetArea(long xMin, long yMax, long xMax, long yMin)
{
    // Starting at true skips the scan for cliff paths, which have no level to compare with.
    bool differs = mTool == VHSEElevationTool::kCliffPaths;
    const float target = TargetHeight(mTool, mLevel);
    for (long y = yMin; y <= yMax + 1 && !differs && mMap != nullptr; ++y) {
        for (long x = xMin; x <= xMax + 1 && !differs; ++x) {
            const float* const height = mMap->GetVertexHeight(x, y);
            differs = height != nullptr && *height != target;
        }
    }
    if (differs)
        mPending.push_back({xMin, yMax, xMax, yMin});
    return differs;
}

void VHSEAPaintElevation::Virtual4()
{
    ClearCameraFlags();
    const float height = TargetHeight(mTool, mLevel);
    const bool paths = mTool == VHSEElevationTool::kCliffPaths;
    const float edge = paths ? kSmoothStep : 0.0f;
    const float spread = mTool == VHSEElevationTool::kHills ? kSmoothStep : kCliffSpread;
    float rate = 1.0f;
    // Cliff levels up to 1 are raised with rate 0.4. Level 2 is exactly kCliffSpread, so it and
    // higher levels take 0.26; hills and cliff paths keep 1.
    if (mTool == VHSEElevationTool::kCliffs)
        rate = height < kCliffSpread ? 0.4f : 0.26f;
    mLastChanged = {};
    while (!mPending.empty() && mMap != nullptr) {
        const VHSEAPaintRect region = mPending.back();
        mPending.pop_back();
        mDone.push_back(region);
        long x0 = static_cast<long>(region.mXMin);
        long x1 = static_cast<long>(region.mXMax);
        long yHigh = static_cast<long>(region.mYMax);
        long yLow = static_cast<long>(region.mYMin);
        // Raise gets the four edges by address, so the cliff, minimap and effect steps after it
        // use the edges as Raise leaves them, not those of the queued region.
        mMap->Raise(&x0, &x1, &yHigh, &yLow, height, edge, spread, rate, !paths);
        // A brush over the map's low edge has negative coordinates, which would become huge
        // numbers when cast to unsigned; they are cut to 0 instead.
        const auto low = [](long v) { return static_cast<unsigned long>(v < 0 ? 0 : v); };
        mMap->RemoveFlatCliffs(low(x0), low(x1 + 1), low(yLow), low(yHigh + 1));
        // Cliffs are updated in a margin around the change, as tiles beside it border on the new
        // heights: x edges 10 and 12 give 8 to 15.
        mMap->UpdateCliffs(x0 - 2, x1 + 3, yLow - 2, yHigh + 3);
        mLastChanged = {x0, yHigh, x1, yLow};
        RedrawMiniMap(mLastChanged);
    }
    // The next stroke step starts from the tile now under the pointer on the changed ground.
    UIForm* const editor = gUIManager != nullptr ? gUIManager->GetScenarioEditor() : nullptr;
    // The cast gives null when there is no editor form or the control is of another type, and the
    // step is then left out.
    if (auto* const surface = dynamic_cast<VHUIFSEPaint*>(
            editor != nullptr ? editor->GetControlById(kVHSEElevationPaintID) : nullptr))
        surface->StoreMouseTile();
    // Effects standing on the ground follow its new height.
    if (VHEffectManager* const effects = VHGetEffectManager())
        effects->ElevationChanged(
            static_cast<long>(mLastChanged.mXMin), static_cast<long>(mLastChanged.mYMax),
            static_cast<long>(mLastChanged.mXMax), static_cast<long>(mLastChanged.mYMin));
    if (gMiniMap != nullptr)
        gMiniMap->Refresh();
}

// Nothing is checked here, so rectangles partly or wholly off the map are queued too; Virtual4
// skips their outside positions.
bool VHSEAPaintMoutains::SetArea(long xMin, long yMax, long xMax, long yMin)
{
    mPending.push_back({xMin, yMax, xMax, yMin});
    return true;
}

// Works in two passes per rectangle: it first gathers and references the units on all tiles, then
// kills them. Killing during the walk could change the tile lists being followed.
void VHSEAPaintMoutains::Virtual4()
{
    ClearCameraFlags();
    while (!mPending.empty() && mMap != nullptr) {
        const VHSEAPaintRect r = mPending.back();
        mPending.pop_back();
        // A unit listed on several tiles (a large one, or the parts of one chain) is gathered
        // once, by its chain's head, so that it is killed and handed to its owner once.
        std::vector<VHUnit*> units;
        // Only asked whether an id is in it; the units are handled in the tiles' order.
        std::unordered_set<uint64_t> gathered;
        const int64_t side = static_cast<int64_t>(mMap->mGridSize);
        for (int64_t y = r.mYMax; y >= r.mYMin; --y) {
            for (int64_t x = r.mXMin; x <= r.mXMax; ++x) {
                if (x < 0 || y < 0 || x >= side || y >= side)
                    continue;
                const RTSTile* const tile =
                    mMap->GetTile(static_cast<long>(x), static_cast<long>(y));
                if (tile == nullptr)
                    continue;
                for (const RTSTUnitList* node = tile->mUnitList; node != nullptr;
                     node = node->mNext) {
                    VHUnit* unit = node->mUnit;
                    if (unit == nullptr)
                        continue;
                    // The swap to the chain's head has to come before the id test, or each part of
                    // a chain would count as a separate unit.
                    if (VHComplexUnit* const complex = unit->GetComplexUnit())
                        unit = VHGetMainPart(complex);
                    if (!gathered.insert(unit->mUnitID).second)
                        continue;
                    // This reference keeps the unit valid through Kill and KillUnit, until the
                    // matching Dereference at the end of the second pass.
                    unit->Reference();
                    units.push_back(unit);
                }
            }
        }
        // Units of the first type lead and the rest follow by ascending id, so the order of
        // removal does not depend on the tile lists. With ids 4, 7 and 9, where 7 is of that type,
        // the order is 7, 4, 9.
        const auto first = [](const VHUnit* unit) {
            return unit->mUnitClass != nullptr &&
                   unit->mUnitClass->mUnitType == kVHSEBulldozerFirstType;
        };
        USort(units.begin(), units.end(), [&first](const VHUnit* a, const VHUnit* b) {
            if (first(a) != first(b))
                return first(a);
            return a->mUnitID < b->mUnitID;
        });
        for (VHUnit* const unit : units) {
            if (unit->mUnitClass != nullptr && unit->mUnitClass->mCategory == 1 &&
                unit->mResourceAmount > 0)
                unit->mResourceAmount = 0;
            unit->Kill(false, false, false);
            if (unit->mPlayer != nullptr)
                unit->mPlayer->KillUnit(unit, false);
            unit->Dereference();
        }
        RedrawMiniMap(r);
    }
}

uint32_t VHSEEditorSeed()
{
    // Without a fixed seed each call reads the clock anew and keeps its low 32 bits, so two calls
    // at the same clock time give equal seeds.
    return sSeedFixed ? sSeed : static_cast<uint32_t>(TMGetTime());
}

void VHSESetEditorSeed(bool fixed, uint32_t seed)
{
    sSeedFixed = fixed;
    sSeed = seed;
}

// One tile on the map is enough for the whole rectangle to be queued, so later steps must cope
// with positions outside the map.
bool VHSEAPaintTerrain::SetArea(long xMin, long yMax, long xMax, long yMin)
{
    bool touches = false;
    for (long y = yMax; y >= yMin && !touches && mMap != nullptr; --y)
        for (long x = xMin; x <= xMax && !touches; ++x)
            touches = IsMapTile(*mMap, x, y);
    if (touches)
        mPending.push_back({xMin, yMax, xMax, yMin});
    return touches;
}

void VHSEAPaintTerrain::Virtual4()
{
    ClearCameraFlags();
    const VHTerrainTable* const terrain = VHTerrainTable::Get(static_cast<long>(mTerrain));
    while (!mPending.empty() && mMap != nullptr) {
        const VHSEAPaintRect r = mPending.back();
        mPending.pop_back();
        const long x0 = static_cast<long>(r.mXMin);
        const long x1 = static_cast<long>(r.mXMax);
        const long yHigh = static_cast<long>(r.mYMax);
        const long yLow = static_cast<long>(r.mYMin);
        // A terrain index without a table entry is still painted, while PlantTerrainUnits returns
        // at once for it. Only an ambients-only entry skips the painting.
        if (terrain == nullptr || terrain->mIsAmbientsOnly == 0)
            mMap->PaintTerrainRect(x0, x1, yHigh, yLow, static_cast<long>(mTerrain),
                                   static_cast<long>(mColorGroup));
        PlantTerrainUnits(x0, x1, yHigh, yLow);
        mMap->UpdateCliffs(x0 - 2, x1 + 3, yLow - 2, yHigh + 3);
        RedrawMiniMap(r);
    }
    if (gMiniMap != nullptr)
        gMiniMap->Refresh();
}

void VHSEAPaintTerrain::PlantTerrainUnits(long xMin, long xMax, long yMax, long yMin)
{
    const VHTerrainTable* const terrain = VHTerrainTable::Get(static_cast<long>(mTerrain));
    if (terrain == nullptr || terrain->mAmbientUnitChance < 1 ||
        terrain->mAmbientUnitClasses.empty() || mMap == nullptr || gWorld == nullptr)
        return;
    VHPlayer* const world = gWorld->GetPlayer(0);
    if (world == nullptr)
        return;
    const std::vector<int64_t>& classes = terrain->mAmbientUnitClasses;
    const double n = static_cast<double>(classes.size());
    // The generator is local and seeded anew for each rectangle. With a fixed seed, the same
    // rectangle on unchanged ground repeats the same rolls, provided the tiles are visited in the
    // same order.
    URandom random = {VHSEEditorSeed(), 214013, 0x80000000u, 2531011};
    for (long y = yMax; y >= yMin; --y) {
        for (long x = xMin; x <= xMax; ++x) {
            // Positions off the map draw no random number, so they do not shift the rolls of the
            // tiles after them.
            if (!IsMapTile(*mMap, x, y))
                continue;
            // A random value from 0 to 1 becomes a roll from 1 to 101, and 101 is folded into 100.
            // For example, 0.237 gives 24.7 and so roll 25, which passes a chance of 26 but not
            // one of 25.
            long roll = static_cast<long>(std::nearbyint(100.0 * random.Generate() + 1.0));
            roll = roll == 101 ? 100 : roll;
            if (roll >= terrain->mAmbientUnitChance)
                continue;
            // Rounding can reach the class count itself, so the index is cut to the last entry:
            // with 3 classes, 0.9 gives 2.7, rounds to 3 and becomes 2. This second draw happens
            // only on tiles that passed the roll.
            size_t k = static_cast<size_t>(std::nearbyint(n * random.Generate()));
            k = k >= classes.size() ? classes.size() - 1 : k;
            const long type = static_cast<long>(classes[k]);
            VHUnitClass* const unitClass = VHGetUnitClass(type);
            if (unitClass != nullptr && VHCanPlaceOnTile(world, type, x, y, false, 0))
                unitClass->CreateUnit(x, y, 0, false, nullptr);
        }
    }
    // The planted units join the world player at once: the paused editor runs no tick, so they
    // were never shown, picked or saved.
    world->AddPendingUnits(false, true);
}

VHSEAPaintArea::VHSEAPaintArea(long x, long y, Receiver receiver)
    : mArea(GERectangle::FromEdges(static_cast<float>(x), static_cast<float>(y),
                                   static_cast<float>(x), static_cast<float>(y))),
      mAnchorX(x), mAnchorY(y), mCornerX(x), mCornerY(y), mReceiver(receiver)
{
    VHSEGame().PostAction(this);
}

void VHSEAPaintArea::SetCorner(long x, long y)
{
    if (x == mCornerX && y == mCornerY)
        return;
    mCornerX = x;
    mCornerY = y;
    // The anchor stays put while the corner may lie on either side of it, so the edges are sorted
    // on each axis: anchor (10, 10) and corner (7, 12) give the edges 7, 10, 10, 12.
    const auto low = [](int64_t a, int64_t b) { return static_cast<float>(a < b ? a : b); };
    const auto high = [](int64_t a, int64_t b) { return static_cast<float>(a > b ? a : b); };
    mArea = GERectangle::FromEdges(low(mAnchorX, x), low(mAnchorY, y), high(mAnchorX, x),
                                   high(mAnchorY, y));
    VHSEGame().PostAction(this);
}

// The area is read when the action runs, so a run after several corner moves delivers the latest
// rectangle, not the one current at posting.
void VHSEAPaintArea::Virtual4()
{
    if (mReceiver != nullptr)
        mReceiver(mArea);
}
