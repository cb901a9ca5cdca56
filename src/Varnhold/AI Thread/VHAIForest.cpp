// Forests shrinking as their trees are cut. A cut that parts a forest splits it, and the forests
// keep the ids and order a new build of the analysis would give them, so that a game loaded
// (which builds the analysis afresh) reads the same forests as the game that saved it.
#include <algorithm>
#include <set>
#include <utility>
#include <vector>

#include "VHAIContinent.h"
#include "VHAIContinentManager.h"
#include "VHMap.h"
#include "VHTile.h"
#include "VHUnit.h"
#include "VHUnitClass.h"
#include "USort.h"

namespace {

constexpr int64_t kVHAIResourceUnitType = 3;

// The first unit on the tile whose class is a resource unit, or null.
const VHUnit* FirstResourceUnit(const VHTile* tile)
{
    for (const RTSTUnitList* node = tile->mUnitList; node != nullptr; node = node->mNext) {
        const VHUnit* const unit = node->mUnit;
        if (unit != nullptr && unit->GetUnitClass() != nullptr &&
            unit->GetUnitClass()->mResourceType == kVHAIResourceUnitType)
            return unit;
    }
    return nullptr;
}

// The tile a new build's scan meets first: the highest x, then the highest y.
U2DPoint<long> FirstMetTile(const VHAIForest& forest)
{
    return forest.mTiles[forest.mTiles.GetCount() - 1];
}

bool MetBefore(const U2DPoint<long>& a, const U2DPoint<long>& b)
{
    return a.mX != b.mX ? a.mX > b.mX : a.mY > b.mY;
}

bool Touch(const U2DPoint<long>& a, const U2DPoint<long>& b)
{
    return a.mX - b.mX <= 1 && b.mX - a.mX <= 1 && a.mY - b.mY <= 1 && b.mY - a.mY <= 1;
}

// Whether the forest's tiles around a removed tile still touch one another within its eight
// neighbours (then the forest is still one piece).
bool NeighboursJoined(const VHAIForest& forest, const U2DPoint<long>& removed)
{
    std::vector<U2DPoint<long>> around;
    for (const auto& step : kVHAINeighbourOffsets) {
        const U2DPoint<long> q(removed.mX + step[0], removed.mY + step[1]);
        if (forest.mTiles.Contains(q))
            around.push_back(q);
    }
    if (around.size() <= 1)
        return true;
    std::vector<bool> reached(around.size(), false);
    std::vector<size_t> open = {0};
    reached[0] = true;
    size_t count = 1;
    while (!open.empty()) {
        const size_t i = open.back();
        open.pop_back();
        for (size_t j = 0; j < around.size(); ++j) {
            if (!reached[j] && Touch(around[i], around[j])) {
                reached[j] = true;
                ++count;
                open.push_back(j);
            }
        }
    }
    return count == around.size();
}

// The 8-connected pieces of a tile set in the order the scan meets them, each piece's tiles by
// ascending x, then y.
std::vector<std::vector<U2DPoint<long>>> Pieces(const U2DSparseArrayPointContainer& tiles)
{
    std::vector<U2DPoint<long>> all;
    tiles.BuildPointList(all, 1);
    USort(all.begin(), all.end(),
          [](const U2DPoint<long>& a, const U2DPoint<long>& b) { return MetBefore(b, a); });
    std::set<std::pair<long, long>> left;
    for (const U2DPoint<long>& p : all)
        left.emplace(p.mX, p.mY);
    std::vector<std::vector<U2DPoint<long>>> pieces;
    for (size_t i = all.size(); i-- > 0;) {
        if (left.erase({all[i].mX, all[i].mY}) == 0)
            continue;
        std::vector<U2DPoint<long>> piece = {all[i]};
        for (size_t k = 0; k < piece.size(); ++k) {
            const U2DPoint<long> at = piece[k];
            for (const auto& step : kVHAINeighbourOffsets) {
                if (left.erase({at.mX + step[0], at.mY + step[1]}) != 0)
                    piece.emplace_back(at.mX + step[0], at.mY + step[1]);
            }
        }
        USort(piece.begin(), piece.end(),
              [](const U2DPoint<long>& a, const U2DPoint<long>& b) { return MetBefore(b, a); });
        pieces.push_back(std::move(piece));
    }
    return pieces;
}

// A forest made afresh over tiles: the trees counted by the first resource of each tile, as a
// new build counts them.
void MakeForest(VHAIForest& forest, const std::vector<U2DPoint<long>>& tiles)
{
    forest.Create(tiles);
    const VHMap* const map = VHAIWorldMap();
    for (int64_t& count : forest.mTreeCounts)
        count = 0;
    for (const U2DPoint<long>& p : tiles) {
        const long kind = map != nullptr ? VHAIHasResourceUnit(map->GetTileAtLocation(p)) : 0;
        if (kind >= 1 && kind <= 3)
            ++forest.mTreeCounts[kind - 1];
    }
    forest.mTreeCount =
        static_cast<long>(forest.mTreeCounts[0] + forest.mTreeCounts[1] + forest.mTreeCounts[2]);
    forest.mKind = 0;
    forest.UpdateResourceKind();
}

} // namespace

bool VHAIForest::RemoveTile(const U2DPoint<long>& p)
{
    if (!VHAIArea::RemoveTile(p))
        return false;
    VHMap* const map = VHAIWorldMap();
    const VHTile* const tile = map != nullptr ? map->GetTileAtLocation(p) : nullptr;
    if (tile == nullptr || tile->mTerrainType == kVHAITerrainDeepWater)
        return true;
    const VHUnit* const tree = FirstResourceUnit(tile);
    if (tree != nullptr) {
        const long kind = VHAIGetResourceKind(tree->GetUnitClass());
        if (kind >= 1 && kind <= 3) {
            --mTreeCounts[kind - 1];
            --mTreeCount;
        }
    }
    return true;
}

void VHAIContinentManager::RemoveForestTile(VHUnit* tree)
{
    VHMap* const map = VHAIWorldMap();
    if (tree == nullptr || map == nullptr)
        return;
    const U2DPoint<long> p = VHAIUnitTile(tree);
    VHAIForest* const forest = GetForestAt(p);
    const VHTile* const tile = map->GetTileAtLocation(p);
    if (tile != nullptr && tile->mTerrainType != kVHAITerrainDeepWater) {
        for (const RTSTUnitList* node = tile->mUnitList; node != nullptr; node = node->mNext) {
            const VHUnit* const unit = node->mUnit;
            if (unit != nullptr && unit->GetUnitClass() != nullptr &&
                unit->GetUnitClass()->mResourceType == kVHAIResourceUnitType &&
                unit->mResourceAmount >= 1)
                return;
        }
    }
    if (forest == nullptr)
        return;
    // The player takes the tree off its tile before it calls here, so the forest's RemoveTile
    // finds no tree to count down: the tree's own kind is counted down instead.
    const bool treeGone = tile == nullptr || FirstResourceUnit(tile) == nullptr;
    // Only a split or the loss of the tile the scan meets first moves a forest in the scan's
    // order; the others keep their places, so the order is looked at only then.
    const U2DPoint<long> first =
        forest->mTiles.GetCount() != 0 ? FirstMetTile(*forest) : U2DPoint<long>(-1, -1);
    const bool firstLost = first.mX == p.mX && first.mY == p.mY;
    if (forest->RemoveTile(p) && treeGone) {
        const long kind = VHAIGetResourceKind(tree->GetUnitClass());
        if (kind >= 1 && kind <= 3) {
            --forest->mTreeCounts[kind - 1];
            --forest->mTreeCount;
        }
    }
    for (long dx = -1; dx <= 1; ++dx) {
        for (long dy = -1; dy <= 1; ++dy) {
            VHTile* const around = map->GetTileAtLocation(p.mX + dx, p.mY + dy);
            if (around != nullptr && around->mTileValue >= 1)
                around->mTileValue =
                    static_cast<int8_t>(std::max<int>(around->mTileValue, 10) - 10);
        }
    }
    if (forest->mTiles.GetCount() != 0) {
        if (SplitForest(forest, p) || firstLost)
            OrderForests();
        return;
    }
    if (VHAIContinent* const continent = GetContinentByID(forest->mContinentID))
        VHAIRemoveSortedID(continent->mForestIDs, forest->mForestID);
    if (forest->mForestID < mForests.size())
        mForests[forest->mForestID] = nullptr;
    mAreas.erase(forest->mAreaID);
    delete forest;
}

bool VHAIContinentManager::SplitForest(VHAIForest* forest, const U2DPoint<long>& removed)
{
    if (forest == nullptr || NeighboursJoined(*forest, removed))
        return false;
    const std::vector<std::vector<U2DPoint<long>>> pieces = Pieces(forest->mTiles);
    // The ids are 16-bit; without room for the pieces the forest stays whole.
    if (pieces.size() <= 1 || mForests.size() + pieces.size() > 0xFFFF)
        return false;
    VHAIContinent* const continent = GetContinentByID(forest->mContinentID);
    for (size_t i = 0; i < pieces.size(); ++i) {
        VHAIForest* piece = forest;
        if (i != 0) {
            piece = new VHAIForest();
            piece->mForestID = static_cast<uint16_t>(std::max<size_t>(mForests.size(), 1));
            piece->mContinentID = forest->mContinentID;
            piece->mNextRegrowthTime = forest->mNextRegrowthTime;
            piece->mAreaID = NewAreaID();
            if (mForests.size() <= piece->mForestID)
                mForests.resize(static_cast<size_t>(piece->mForestID) + 1, nullptr);
            mForests[piece->mForestID] = piece;
            AddArea(piece);
            if (continent != nullptr)
                VHAIInsertSortedID(continent->mForestIDs, piece->mForestID);
        }
        MakeForest(*piece, pieces[i]);
    }
    return true;
}

void VHAIContinentManager::OrderForests()
{
    std::vector<std::pair<U2DPoint<long>, VHAIForest*>> forests;
    for (VHAIForest* const forest : mForests) {
        if (forest != nullptr && forest->mTiles.GetCount() != 0)
            forests.emplace_back(FirstMetTile(*forest), forest);
    }
    // Forests never share a tile, so the first tile is a full key.
    USort(forests.begin(), forests.end(),
          [](const std::pair<U2DPoint<long>, VHAIForest*>& a,
             const std::pair<U2DPoint<long>, VHAIForest*>& b) {
              return MetBefore(a.first, b.first);
          });
    bool rising = true;
    for (size_t i = 1; i < forests.size() && rising; ++i)
        rising = forests[i - 1].second->mForestID < forests[i].second->mForestID;
    if (rising)
        return;
    for (VHAIContinent* const continent : mContinents) {
        if (continent != nullptr)
            continent->mForestIDs.clear();
    }
    mForests.assign(forests.size() + 1, nullptr);
    for (size_t i = 0; i < forests.size(); ++i) {
        VHAIForest* const forest = forests[i].second;
        forest->mForestID = static_cast<uint16_t>(i + 1);
        mForests[i + 1] = forest;
        if (VHAIContinent* const continent = GetContinentByID(forest->mContinentID))
            VHAIInsertSortedID(continent->mForestIDs, forest->mForestID);
    }
}
