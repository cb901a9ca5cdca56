// The path sectors of the map analysis: the grid of square sectors, the sub-sectors flooded from
// the path-area labels (connected tiles of one path area inside one sector), their links, the
// queue of sectors that walls and gates changed, and the teardown and relinking of one sector's
// sub-sectors when it is rebuilt. Scans run in fixed orders so that every machine numbers the
// sub-sectors alike.
#include <algorithm>

#include "ESVerify.h"
#include "USort.h"
#include "VHAIAStarRegionGoals.h"
#include "VHAIContinentManager.h"
#include "VHMap.h"

namespace {

constexpr uint16_t kVHAILastSubSectorID = 0xFFFF;

// The four contacts of the tile (x, y) with sub-sector g towards the tiles already visited of an
// x-then-y scan: the upper and left sides and the two upper diagonals. label(x, y) answers the
// sub-sector id of a tile (0 for none); maxX bounds the second diagonal.
template <class Label>
void LinkContacts(const std::vector<VHAIPathSubSector*>& table, VHAIPathSubSector* subSector,
                  uint16_t g, long x, long y, long maxX, Label label)
{
    // A shared side makes a plain neighbour. Tiles without a sub-sector and tiles of the same one
    // are passed over.
    const auto side = [&](long sx, long sy) {
        const uint16_t b = label(sx, sy);
        if (b != 0 && b != g)
            VHAIContinentManager::LinkSubSectors(table, subSector, b, false,
                                                 VHAIPathSubSector::Link());
    };
    // Tile c meets (x, y) only at a corner; a and b are the two tiles that share a side with both.
    // If both belong to sub-sectors other than g and c, the link records them as its corners.
    // Otherwise the pair is linked plainly. With g 3, c 7, a 1 and b 2, the link between 3 and 7
    // carries 1 and 2; were a also 3, it would touch 7 along a side, and the link would be plain.
    const auto diagonal = [&](long cx, long cy, long ax, long ay, long bx, long by) {
        const uint16_t c = label(cx, cy);
        if (c == 0 || c == g)
            return;
        const uint16_t a = label(ax, ay);
        const uint16_t b = label(bx, by);
        VHAIPathSubSector* const first = a < table.size() ? table[a] : nullptr;
        VHAIPathSubSector* const second = b < table.size() ? table[b] : nullptr;
        if (a != 0 && b != 0 && a != g && a != c && b != g && b != c && first != nullptr &&
            second != nullptr)
            VHAIContinentManager::LinkSubSectors(table, subSector, c, true,
                                                 VHAIPathSubSector::Link(first, second));
        else
            VHAIContinentManager::LinkSubSectors(table, subSector, c, false,
                                                 VHAIPathSubSector::Link());
    };
    if (x > 0)
        side(x - 1, y);
    if (y > 0)
        side(x, y - 1);
    if (x > 0 && y > 0)
        diagonal(x - 1, y - 1, x - 1, y, x, y - 1);
    // Column x + 1 comes later in the scan, so label must already answer for the whole area and
    // not just for the tiles visited so far.
    if (x + 1 <= maxX && y > 0)
        diagonal(x + 1, y - 1, x + 1, y, x, y - 1);
}

} // namespace

void VHAIPathSectorSize(long mapHeight, long& sectorSide, long& regionSize)
{
    // Heights to 42, 58, 75, 105, 160, 220 and above; the largest maps go back to small sectors.
    static const long kSizes[7][3] = {{42, 7, 8},    {58, 10, 10},  {75, 12, 12}, {105, 15, 14},
                                      {160, 19, 16}, {220, 21, 18}, {-1, 7, 14}};
    // The first row that fits wins, so the heights must stay in ascending order with the negative
    // row last to catch the rest. A height of 60 passes 42 and 58 and stops at 75, giving side 12
    // and region size 12; a height of 250 gets 7 and 14.
    for (const auto& size : kSizes) {
        if (size[0] < 0 || mapHeight <= size[0]) {
            sectorSide = size[1];
            regionSize = size[2];
            return;
        }
    }
}

// Replaces all sectors and floods the whole map into sub-sectors. A null map or label store leaves
// the analysis without sectors and still returns true; false means that the sub-sector ids ran
// out, in which case mBuildOverflow is set and nothing is linked.
bool VHAIContinentManager::CreatePathSectors(VHMap* map, VHAIAStarPathAreaStorage* pathAreas)
{
    DeletePathSectors();
    mPathSubSectors.clear();
    if (map == nullptr || pathAreas == nullptr)
        return true;
    const long n = static_cast<long>(map->mGridSize);
    long s = 0;
    VHAIPathSectorSize(map->mMapHeight, s, gVHAIRegionSize);
    VHAIPathSectorMachine machine(map);
    machine.PrepareGrid(n, n);
    mRegionInformation.Init(n, s);
    const int64_t c = mRegionInformation.mSectorsAcross;
    // Sector ids start at 1, so slot 0 stays null and the table needs one slot more than there are
    // sectors.
    mPathSectors.assign(static_cast<size_t>(c * c + 1), nullptr);
    for (int64_t i = 0; i < c; ++i) {
        for (int64_t j = 0; j < c; ++j) {
            VHAIPathSector* const sector = new VHAIPathSector;
            // Ids run along j first: with 10 sectors across, i 2 and j 3 give 24. The id is stored
            // in 16 bits, which holds for up to 255 sectors across (65025 ids).
            const size_t id = static_cast<size_t>(i * c + j + 1);
            sector->mSectorID = static_cast<uint16_t>(id);
            sector->mSectorX = i;
            sector->mSectorY = j;
            sector->mFirstX = i * s;
            // The last row and column of sectors are cut off at the grid's edge: with side 12 and
            // grid size 75, the sector at i 6 covers 72 to 74 instead of 72 to 83.
            sector->mLastX = std::min<int64_t>((i + 1) * s - 1, n - 1);
            sector->mFirstY = j * s;
            sector->mLastY = std::min<int64_t>((j + 1) * s - 1, n - 1);
            mPathSectors[id] = sector;
        }
    }
    VHAIAStarPathSectorGoal& goal = machine.mGoal;
    goal.mPathAreaLabels = pathAreas;
    goal.mRepairMode = 0;
    bool complete = true;
    // Both loops count down from n - 1 to 0, the same direction as in RebuildSector. The order of
    // the starting tiles decides the order in which sub-sectors are made, so changing it changes
    // their numbers.
    for (long x = n; x-- > 0 && complete;) {
        for (long y = n; y-- > 0;) {
            if (machine.LabelAt(x, y) != 0 || map->GetTileAtLocation(x, y) == nullptr)
                continue;
            VHAIPathSector* const sector = GetPathSector(U2DPoint<long>(x, y));
            if (sector == nullptr)
                continue;
            // Ids have run out only when none is waiting for reuse and the highest one has been
            // handed out. The break ends the y loop, and complete ends the x loop.
            if (mFreeSubSectorIDs.empty() && mLastSubSectorID == kVHAILastSubSectorID) {
                complete = false;
                break;
            }
            goal.mSector = sector;
            goal.mSectorBounds = U2DRectangle<long>(sector->mLastY, sector->mFirstX, sector->mLastX,
                                                    sector->mFirstY);
            machine.mCornerRule = 0;
            machine.SetStart(x, y);
            // The goal (n, n) lies one past the last tile (n - 1, n - 1), so it names no tile of
            // the grid.
            machine.SetGoal(n, n);
            machine.Run();
            goal.CollectTiles();
            goal.CreateSubSector();
        }
    }
    // Slot 0 stays null, since label 0 stands for a tile without a sub-sector.
    mPathSubSectors.assign(static_cast<size_t>(mLastSubSectorID) + 1, nullptr);
    for (auto& [id, subSector] : goal.mSubSectors) {
        subSector->mLocation = subSector->mTiles.ComputeCenterPoint(true);
        mPathSubSectors[id] = subSector;
        VHAIPathArea* const area = GetPathAreaByID(subSector->mPathAreaID);
        const U2DPoint<long>& centre = subSector->mLocation;
        if (area == nullptr || !IsInside(centre.mX, centre.mY))
            continue;
        // The area is entered in the sector that holds the sub-sector's centre, and that sector in
        // the area, so the two lists agree.
        if (VHAIPathSector* const home = GetPathSector(centre)) {
            area->AddSectorID(home->mSectorID);
            home->AddPathAreaID(area->mPathAreaID);
        }
    }
    goal.mSubSectors.clear();
    // The check waits until the sub-sectors already made are in mPathSubSectors, so that they are
    // not lost when the build stops early.
    if (!complete) {
        ESReportMessage("Map analysis stopped: the map has more than %u path sub-sectors.\n",
                        static_cast<unsigned>(kVHAILastSubSectorID));
        mBuildOverflow = true;
        return false;
    }
    LinkSubSectorGrid(machine, map);
    return true;
}

// Copies the labels into the sub-sector grid and links the contacts in the same pass. The contacts
// are read from the labels and not from the grid, because the grid's next column, which one
// diagonal looks at, is not filled yet.
void VHAIContinentManager::LinkSubSectorGrid(const VHAIAStarPathSectorStorage& labels, VHMap*)
{
    SetSubSectorGrid();
    const long w = static_cast<long>(labels.mGridWidth);
    const long h = static_cast<long>(labels.mGridHeight);
    if (labels.mLabels == nullptr)
        return;
    const auto label = [&labels](long x, long y) { return labels.LabelAt(x, y); };
    for (long x = 0; x < w; ++x) {
        for (long y = 0; y < h; ++y) {
            const uint16_t g = labels.LabelAt(x, y);
            SetSubSectorID(x, y, g);
            if (g == 0)
                continue;
            VHAIPathSubSector* const subSector =
                g < mPathSubSectors.size() ? mPathSubSectors[g] : nullptr;
            if (subSector == nullptr)
                continue;
            LinkContacts(mPathSubSectors, subSector, g, x, y, w - 1, label);
        }
    }
}

// Makes two sub-sectors neighbours of each other, once per contact found. Corner links are kept
// only for pairs that meet solely across such corners: a plain contact removes them, and a later
// diagonal one adds none because the pair are neighbours by then. The outcome therefore does not
// depend on which contact is scanned first. An id without a sub-sector in the table is ignored.
void VHAIContinentManager::LinkSubSectors(const std::vector<VHAIPathSubSector*>& table,
                                          VHAIPathSubSector* subSector, uint16_t otherId,
                                          bool diagonal, const VHAIPathSubSector::Link& corners)
{
    VHAIPathSubSector* const other = otherId < table.size() ? table[otherId] : nullptr;
    if (other == nullptr || subSector == nullptr)
        return;
    if (diagonal) {
        if (!subSector->HasNeighbor(other))
            subSector->AddLink(other->mID, corners.first, corners.second);
        if (!other->HasNeighbor(subSector))
            other->AddLink(subSector->mID, corners.first, corners.second);
    } else if (subSector->mLinks.count(other->mID) != 0) {
        subSector->RemoveLinks(other->mID);
        other->RemoveLinks(subSector->mID);
    }
    // This has to come after the HasNeighbor tests above; entered earlier, the pair would already
    // count as neighbours and no corner link would be added.
    subSector->AddNeighbor(other);
    other->AddNeighbor(subSector);
}

// Sorts the caller's list and strips its duplicates in place, then files each tile under its
// sector; tiles outside the map are dropped. Duplicates are removed within one call only, so two
// calls can queue the same tile twice. That does no harm to the relinking, which uses only the
// sector ids.
void VHAIContinentManager::AddSectorTiles(std::vector<U2DPoint<long>>& tiles)
{
    USort(tiles.begin(), tiles.end(), U2DPointLess());
    tiles.erase(std::unique(tiles.begin(), tiles.end()), tiles.end());
    for (size_t i = tiles.size(); i-- > 0;) {
        const U2DPoint<long>& tile = tiles[i];
        if (!IsInside(tile.mX, tile.mY))
            continue;
        const VHAIPathSector* const sector = GetPathSector(tile);
        if (sector == nullptr)
            continue;
        mSectorTiles[sector->mSectorID].push_back(tile);
    }
}

// Takes the sector's sub-sectors out of everything that refers to them by pointer or id: their
// neighbours' lists, the table and the grid. Only then are they deleted, because the neighbour and
// tile lists used for this belong to them.
void VHAIContinentManager::RemoveSubSectors(VHAIPathSector* sector)
{
    if (sector == nullptr)
        return;
    std::vector<uint16_t> released;
    std::vector<U2DPoint<long>> tiles;
    for (auto& [id, subSector] : sector->mSubSectors) {
        if (subSector == nullptr)
            continue;
        for (size_t i = subSector->mNeighbors.size(); i-- > 0;) {
            if (VHAIPathSubSector* const neighbour = subSector->mNeighbors[i])
                neighbour->RemoveNeighbor(subSector);
        }
        if (subSector->mID < mPathSubSectors.size() && mPathSubSectors[subSector->mID] == subSector)
            mPathSubSectors[subSector->mID] = nullptr;
        if (mSubSectorGrid != nullptr) {
            tiles.clear();
            subSector->mTiles.BuildPointList(tiles, 1);
            for (const U2DPoint<long>& tile : tiles)
                SetSubSectorID(tile.mX, tile.mY, 0);
        }
        // The id is noted while the sub-sector still exists and given back after the deletion,
        // ready for the flood that follows in RebuildSector.
        released.push_back(subSector->mID);
    }
    sector->DeleteSubSectors();
    mFreeSubSectorIDs.insert(mFreeSubSectorIDs.end(), released.begin(), released.end());
}

void VHAIContinentManager::RemoveSectorTiles(VHAIPathSector* sector)
{
    if (sector != nullptr)
        mSectorTiles.erase(sector->mSectorID);
}

// Works in two passes. The new ids are first written to the grid for all new sub-sectors, then the
// contacts are scanned; done together, a tile could be compared with a neighbour whose id is still
// 0 and the contact would be missed.
void VHAIContinentManager::RelinkSubSectors(
    const std::map<uint16_t, std::vector<U2DPoint<long>>>& pending,
    const std::vector<VHAIPathSubSector*>& newSubSectors)
{
    std::vector<U2DPoint<long>> tiles;
    for (size_t i = newSubSectors.size(); i-- > 0;) {
        const VHAIPathSubSector* const subSector = newSubSectors[i];
        if (subSector == nullptr || mSubSectorGrid == nullptr)
            continue;
        tiles.clear();
        subSector->mTiles.BuildPointList(tiles, 1);
        for (const U2DPoint<long>& tile : tiles)
            SetSubSectorID(tile.mX, tile.mY, subSector->mID);
    }
    const long n = static_cast<long>(mWidth);
    // The ids come from the map-wide grid, since the scan also reaches tiles of the surrounding
    // sectors. Outside the map the answer is 0, which LinkContacts passes over.
    const auto label = [this](long x, long y) -> uint16_t {
        return IsInside(x, y) ? GetPathSubSectorID(x, y) : 0;
    };
    for (const auto& [id, queued] : pending) {
        const VHAIPathSector* const sector = id < mPathSectors.size() ? mPathSectors[id] : nullptr;
        if (sector == nullptr)
            continue;
        // The scan takes in a ring of one tile around the sector because LinkContacts looks back
        // in x and y. For a sector covering x 14 to 20 it runs from 13 to 21: the contact between
        // 20 and 21 is found from 21, and the diagonal from 13 to 14 is found from 13.
        const long x0 = std::max<long>(static_cast<long>(sector->mFirstX) - 1, 0);
        const long x1 = std::min<long>(static_cast<long>(sector->mLastX) + 1, n - 1);
        const long y0 = std::max<long>(static_cast<long>(sector->mFirstY) - 1, 0);
        const long y1 = std::min<long>(static_cast<long>(sector->mLastY) + 1, n - 1);
        for (long x = x0; x <= x1; ++x) {
            for (long y = y0; y <= y1; ++y) {
                const uint16_t g = label(x, y);
                VHAIPathSubSector* const subSector =
                    g != 0 && g < mPathSubSectors.size() ? mPathSubSectors[g] : nullptr;
                if (subSector != nullptr)
                    LinkContacts(mPathSubSectors, subSector, g, x, y, x1, label);
            }
        }
    }
}
