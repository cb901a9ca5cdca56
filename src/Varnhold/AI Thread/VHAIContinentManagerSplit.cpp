// The split of a path area that lost a tile which joined parts of it nothing else joins (a wall
// or a building raised across it): each part that is cut off becomes a path area of its own, so
// that two tiles of one path area are always connected and the queries that compare path areas
// tell reachable places from unreachable ones.
//
// The other way round, a repaired tile of open ground (land or water, not a forest, wall, gate or
// building) that steps to a neighbouring area of its kind joins the two: opened walls and felled
// trees give back one area, as a fresh build of the map has it, and a split part comes back.
//
// The parts are found by floods over the area's own tiles from the tile's neighbours in the
// area, taking one tile from each open flood in turn; floods that meet are one part. The work
// stops when at most one part is still open: the parts that closed are complete and move to new
// areas, the open one (the rest of the area) keeps the area and its id. When every part closes,
// the one with the most tiles keeps it (the first of them on a tie). A tile step follows the
// build's flood: sideways always, diagonally for the kinds that join across corners, else only
// past a side tile of the area.
#include <algorithm>
#include <deque>
#include <unordered_map>
#include <utility>

#include "ESVerify.h"
#include "VHAIContinentManager.h"
#include "VHAIPathSector.h"

namespace {

// Tile kinds whose build flood steps diagonally without a side tile.
bool StepsAcrossCorners(int64_t kind)
{
    switch (kind) {
    case kVHTileKindCliffs:
    case kVHTileKindResource:
    case kVHTileKindBorder:
    case kVHTileKindBlocked:
    case kVHTileKindWall:
    case kVHTileKindGate: return true;
    default: return false;
    }
}

// Whether a step from `from` to its neighbour `to` stays inside the area's tiles.
bool Steps(const VHAIPathArea& area, const U2DPoint<long>& from, const U2DPoint<long>& to)
{
    if (!area.mTiles.Contains(to))
        return false;
    if (from.mX == to.mX || from.mY == to.mY || StepsAcrossCorners(area.mTileKind))
        return true;
    return area.mTiles.Contains(U2DPoint<long>(from.mX, to.mY)) ||
           area.mTiles.Contains(U2DPoint<long>(to.mX, from.mY));
}

int64_t Key(const U2DPoint<long>& p)
{
    return (static_cast<int64_t>(p.mX) << 32) ^ static_cast<int64_t>(static_cast<uint32_t>(p.mY));
}

struct Flood
{
    std::deque<U2DPoint<long>> mOpen;
    std::vector<U2DPoint<long>> mTiles;
};

size_t Root(std::vector<size_t>& parent, size_t i)
{
    while (parent[i] != i) {
        parent[i] = parent[parent[i]];
        i = parent[i];
    }
    return i;
}

// Joins two parts; the lower flood index stays the root, so the parts keep a fixed order.
void Join(std::vector<size_t>& parent, size_t a, size_t b)
{
    a = Root(parent, a);
    b = Root(parent, b);
    if (a == b)
        return;
    if (b < a)
        std::swap(a, b);
    parent[b] = a;
}

} // namespace

void VHAIContinentManager::SplitPathArea(VHAIPathArea* area, const U2DPoint<long>& tile)
{
    if (area == nullptr || area->mTiles.GetCount() < 2)
        return;
    std::vector<U2DPoint<long>> seeds;
    for (const auto& step : kVHAINeighbourOffsets) {
        const U2DPoint<long> q(tile.mX + step[0], tile.mY + step[1]);
        if (area->mTiles.Contains(q))
            seeds.push_back(q);
    }
    if (seeds.size() < 2)
        return;
    // Neighbours that step to each other around the tile are one part without a flood; most
    // repairs end here.
    std::vector<size_t> seedParent(seeds.size());
    for (size_t i = 0; i < seeds.size(); ++i)
        seedParent[i] = i;
    for (size_t i = 0; i < seeds.size(); ++i) {
        for (size_t j = i + 1; j < seeds.size(); ++j) {
            const long dx = seeds[i].mX - seeds[j].mX;
            const long dy = seeds[i].mY - seeds[j].mY;
            if (dx >= -1 && dx <= 1 && dy >= -1 && dy <= 1 && Steps(*area, seeds[i], seeds[j]))
                Join(seedParent, i, j);
        }
    }
    std::vector<Flood> floods;
    std::vector<size_t> floodOfSeed(seeds.size(), 0);
    // The flood each reached tile belongs to. Only looked up, never walked: the floods' own lists
    // keep the order, so the map's order never reaches the areas.
    std::unordered_map<int64_t, size_t> labels;
    for (size_t i = 0; i < seeds.size(); ++i) {
        const size_t root = Root(seedParent, i);
        if (root == i) {
            floodOfSeed[i] = floods.size();
            floods.emplace_back();
        } else {
            floodOfSeed[i] = floodOfSeed[root];
        }
        Flood& flood = floods[floodOfSeed[i]];
        flood.mOpen.push_back(seeds[i]);
        flood.mTiles.push_back(seeds[i]);
        labels.emplace(Key(seeds[i]), floodOfSeed[i]);
    }
    if (floods.size() < 2)
        return;
    std::vector<size_t> parent(floods.size());
    for (size_t i = 0; i < floods.size(); ++i)
        parent[i] = i;
    std::vector<uint8_t> open(floods.size(), 0);
    for (;;) {
        for (size_t i = 0; i < floods.size(); ++i) {
            Flood& flood = floods[i];
            if (flood.mOpen.empty())
                continue;
            const U2DPoint<long> p = flood.mOpen.front();
            flood.mOpen.pop_front();
            for (const auto& step : kVHAINeighbourOffsets) {
                const U2DPoint<long> q(p.mX + step[0], p.mY + step[1]);
                if (!Steps(*area, p, q))
                    continue;
                const auto [entry, added] = labels.emplace(Key(q), i);
                if (added) {
                    flood.mOpen.push_back(q);
                    flood.mTiles.push_back(q);
                } else {
                    Join(parent, i, entry->second);
                }
            }
        }
        size_t parts = 0;
        size_t openParts = 0;
        std::fill(open.begin(), open.end(), 0);
        for (size_t i = 0; i < floods.size(); ++i) {
            if (!floods[i].mOpen.empty())
                open[Root(parent, i)] = 1;
        }
        for (size_t i = 0; i < floods.size(); ++i) {
            if (Root(parent, i) == i) {
                ++parts;
                openParts += open[i];
            }
        }
        if (parts < 2)
            return;
        if (openParts < 2)
            break;
    }
    // The parts by root, in flood order; the keeper stays in the area.
    std::vector<size_t> roots;
    std::vector<std::vector<U2DPoint<long>>> parts;
    for (size_t i = 0; i < floods.size(); ++i) {
        const size_t root = Root(parent, i);
        size_t index = 0;
        while (index < roots.size() && roots[index] != root)
            ++index;
        if (index == roots.size()) {
            roots.push_back(root);
            parts.emplace_back();
        }
        parts[index].insert(parts[index].end(), floods[i].mTiles.begin(), floods[i].mTiles.end());
    }
    size_t keeper = roots.size();
    for (size_t i = 0; i < roots.size(); ++i) {
        if (open[roots[i]] != 0)
            keeper = i;
    }
    if (keeper == roots.size()) {
        keeper = 0;
        for (size_t i = 1; i < parts.size(); ++i) {
            if (parts[i].size() > parts[keeper].size())
                keeper = i;
        }
    }
    std::vector<uint16_t> touched;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i == keeper)
            continue;
        uint16_t id = 0;
        if (!NewPathAreaID(id)) {
            ESReportMessage("Map analysis repair: no path-area id is left for a split area.\n");
            break;
        }
        VHAIPathArea* const piece = new VHAIPathArea();
        piece->mPathAreaID = id;
        piece->mPathAreaType = area->mPathAreaType;
        piece->mContinentID = area->mContinentID;
        piece->mTileKind = area->mTileKind;
        piece->mWallID = area->mWallID;
        for (size_t g = 0; g < 4; ++g)
            piece->mGroupIDs[g] = area->mGroupIDs[g];
        piece->mAreaID = NewAreaID();
        piece->Create(parts[i]);
        for (const U2DPoint<long>& p : parts[i])
            area->mTiles.Remove(p);
        if (mPathAreas.size() <= id)
            mPathAreas.resize(static_cast<size_t>(id) + 1, nullptr);
        mPathAreas[id] = piece;
        AddArea(piece);
        if (VHAIContinent* const continent = GetContinentByID(area->mContinentID))
            continent->AddPathAreaID(id);
        for (const U2DPoint<long>& p : parts[i]) {
            VHAIPathSector* const sector = IsInside(p.mX, p.mY) ? GetPathSector(p) : nullptr;
            if (sector == nullptr)
                continue;
            piece->AddSectorID(sector->mSectorID);
            VHAIInsertSortedID(touched, sector->mSectorID);
        }
        // The piece's sectors list it; their sub-sectors of its tiles name it.
        for (const uint16_t sectorID : piece->mSectorIDs) {
            VHAIPathSector* const sector = mPathSectors[sectorID];
            sector->AddPathAreaID(id);
            for (const auto& [subID, subSector] : sector->mSubSectors) {
                if (subSector != nullptr && subSector->mPathAreaID == area->mPathAreaID &&
                    subSector->mTiles.GetCount() > 0 &&
                    piece->mTiles.Contains(subSector->mTiles[0]))
                    subSector->mPathAreaID = id;
            }
        }
    }
    area->UpdateHull();
    // Sectors the area no longer reaches into drop it.
    for (const uint16_t sectorID : touched) {
        VHAIPathSector* const sector = mPathSectors[sectorID];
        bool holds = false;
        for (int64_t x = sector->mFirstX; x <= sector->mLastX && !holds; ++x) {
            for (int64_t y = sector->mFirstY; y <= sector->mLastY && !holds; ++y)
                holds = area->mTiles.Contains(
                    U2DPoint<long>(static_cast<long>(x), static_cast<long>(y)));
        }
        if (holds)
            continue;
        sector->RemovePathAreaID(area->mPathAreaID);
        std::vector<uint16_t>& ids = area->mSectorIDs;
        ids.erase(std::remove(ids.begin(), ids.end(), sectorID), ids.end());
    }
}

void VHAIContinentManager::RejoinPathAreas(VHAIPathArea* area, const U2DPoint<long>& tile)
{
    if (area == nullptr)
        return;
    const int64_t kind = area->mTileKind;
    if (kind == kVHTileKindResource || kind == kVHTileKindBlocked || kind == kVHTileKindWall ||
        kind == kVHTileKindGate)
        return;
    const auto ofKind = [&](const U2DPoint<long>& p) {
        const VHAIPathArea* const other = GetPathAreaAt(p);
        return other != nullptr && other->mTileKind == kind &&
               other->mContinentID == area->mContinentID;
    };
    for (const auto& step : kVHAINeighbourOffsets) {
        const U2DPoint<long> q(tile.mX + step[0], tile.mY + step[1]);
        VHAIPathArea* const other = GetPathAreaAt(q);
        if (other == nullptr || other == area || other->mTileKind != kind ||
            other->mContinentID != area->mContinentID)
            continue;
        if (step[0] != 0 && step[1] != 0 && !StepsAcrossCorners(kind) &&
            !ofKind(U2DPoint<long>(tile.mX, q.mY)) && !ofKind(U2DPoint<long>(q.mX, tile.mY)))
            continue;
        // The larger keeps its id; on a tie the area of the tile.
        VHAIPathArea* into = area;
        VHAIPathArea* gone = other;
        if (other->mTiles.GetCount() > area->mTiles.GetCount())
            std::swap(into, gone);
        std::vector<U2DPoint<long>> tiles;
        gone->mTiles.BuildPointList(tiles, 1);
        into->mTiles.Insert(tiles);
        into->UpdateHull();
        std::vector<uint16_t> sectorIDs;
        RemovePathArea(gone, into, sectorIDs);
        for (const uint16_t sectorID : sectorIDs)
            into->AddSectorID(sectorID);
        area = into;
    }
}
