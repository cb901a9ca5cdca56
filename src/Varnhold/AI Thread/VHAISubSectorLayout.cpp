/*
 * Takes a snapshot of the sub-sector graph in gContinentManager, moves it to and from a file, and
 * imposes it on a freshly built graph. The snapshot holds ids instead of pointers, so it does not
 * depend on the objects it was taken from. Built sub-sectors are matched to records by one tile
 * and a tile count, not by their current ids. Save and load must keep the same field order and
 * widths. Applying checks the whole snapshot before it first writes to the manager, so a refusal
 * leaves the graph as it was.
 */
#include "VHAISubSectorLayout.h"

#include <map>
#include <set>
#include <utility>

#include "FSFile.h"
#include "VHAIContinentManager.h"
#include "VHAIPathSector.h"
#include "VHRecordStream.h"

namespace {

// Sizes of one list element in the file, by which the reader checks a stored count against the
// bytes left. For a record it is the least size, 2 + 8 + 4 + 4 + 4 = 22 bytes with both lists
// empty.
constexpr uint64_t kIDBytes = 2;
// Id, tile, tile count, neighbour count and link count.
constexpr uint64_t kRecordBytes = 2 + 8 + 4 + 4 + 4;
constexpr uint64_t kLinkBytes = 6;

// Null becomes 0, the value that the apply step accepts as an empty link end but refuses as a
// record's own id.
uint16_t IDOf(const VHAIPathSubSector* subSector)
{
    return subSector != nullptr ? subSector->mID : 0;
}

} // namespace

// Without a manager the result is an empty layout, which VHAIApplySubSectorLayout refuses. Table
// slots that are null and sub-sectors without tiles get no record.
VHAISubSectorLayout VHAISubSectorLayoutNow()
{
    VHAISubSectorLayout layout;
    if (gContinentManager == nullptr)
        return layout;
    layout.mLastID = gContinentManager->mLastSubSectorID;
    layout.mFreeIDs = gContinentManager->mFreeSubSectorIDs;
    std::vector<U2DPoint<long>> tiles;
    for (const VHAIPathSubSector* const subSector : gContinentManager->mPathSubSectors) {
        if (subSector == nullptr)
            continue;
        tiles.clear();
        subSector->mTiles.BuildPointList(tiles, 1);
        if (tiles.empty())
            continue;
        VHAISubSectorRecord record;
        record.mID = subSector->mID;
        // One tile is enough to find the sub-sector again, since the tile grid maps a tile to one
        // sub-sector id; the count tells whether its extent is still the same.
        record.mTile = tiles.front();
        record.mTileCount = static_cast<uint32_t>(subSector->mTiles.GetCount());
        for (const VHAIPathSubSector* const neighbour : subSector->mNeighbors)
            record.mNeighbors.push_back(IDOf(neighbour));
        for (const auto& [key, link] : subSector->mLinks)
            record.mLinks.push_back({key, IDOf(link.first), IDOf(link.second)});
        layout.mSubSectors.push_back(std::move(record));
    }
    return layout;
}

// Each list is preceded by its length. The single writes are not checked here; the writer's result
// is returned at the end.
ESResult VHAISaveSubSectorLayout(const VHAISubSectorLayout& layout, FSFile& file)
{
    VHRecordWriter out(file);
    out.U16(layout.mLastID);
    out.U32(layout.mFreeIDs.size());
    for (const uint16_t id : layout.mFreeIDs)
        out.U16(id);
    out.U32(layout.mSubSectors.size());
    for (const VHAISubSectorRecord& record : layout.mSubSectors) {
        out.U16(record.mID);
        out.I32(record.mTile.mX);
        out.I32(record.mTile.mY);
        out.U32(record.mTileCount);
        out.U32(record.mNeighbors.size());
        for (const uint16_t id : record.mNeighbors)
            out.U16(id);
        out.U32(record.mLinks.size());
        for (const VHAISubSectorRecord::Link& link : record.mLinks) {
            out.U16(link.mKey);
            out.U16(link.mFirst);
            out.U16(link.mSecond);
        }
    }
    return out.Result();
}

// Reads into a local layout and hands it over only if the reader is still good, so a failure at
// any point leaves the caller with an empty layout.
ESResult VHAILoadSubSectorLayout(FSFile& file, VHAISubSectorLayout& layout)
{
    layout = VHAISubSectorLayout();
    VHRecordReader in(file);
    VHAISubSectorLayout read;
    read.mLastID = in.U16();
    const uint32_t free = in.Count(kIDBytes);
    for (uint32_t i = 0; i < free && in.Ok(); ++i)
        read.mFreeIDs.push_back(in.U16());
    // With 44 bytes left, a count of 3 records would need at least 66 and is refused before the
    // loop starts.
    const uint32_t count = in.Count(kRecordBytes);
    for (uint32_t i = 0; i < count && in.Ok(); ++i) {
        VHAISubSectorRecord record;
        record.mID = in.U16();
        // x and y are read in statements of their own because C++ does not fix the order in which
        // constructor arguments are evaluated.
        const long x = static_cast<long>(in.I32());
        const long y = static_cast<long>(in.I32());
        record.mTile = U2DPoint<long>(x, y);
        record.mTileCount = in.U32();
        const uint32_t neighbours = in.Count(kIDBytes);
        for (uint32_t j = 0; j < neighbours && in.Ok(); ++j)
            record.mNeighbors.push_back(in.U16());
        const uint32_t links = in.Count(kLinkBytes);
        for (uint32_t j = 0; j < links && in.Ok(); ++j) {
            VHAISubSectorRecord::Link link;
            link.mKey = in.U16();
            link.mFirst = in.U16();
            link.mSecond = in.U16();
            record.mLinks.push_back(link);
        }
        read.mSubSectors.push_back(std::move(record));
    }
    if (in.Ok())
        layout = std::move(read);
    return in.Result();
}

// Works in two phases: everything down to the free ids only checks, and the table assignment
// starts the changes. A new check belongs in the first phase, or a false result could leave a
// half-changed graph.
bool VHAIApplySubSectorLayout(const VHAISubSectorLayout& layout)
{
    VHAIContinentManager* const manager = gContinentManager;
    if (manager == nullptr || layout.mSubSectors.empty())
        return false;
    std::vector<VHAIPathSubSector*>& table = manager->mPathSubSectors;
    // Equal numbers, together with records that each claim a different sub-sector, make the match
    // one to one.
    size_t present = 0;
    for (const VHAIPathSubSector* const subSector : table)
        present += subSector != nullptr ? 1 : 0;
    if (present != layout.mSubSectors.size())
        return false;
    // Every record names one sub-sector of the built analysis by a tile of it and its size.
    std::map<uint16_t, VHAIPathSubSector*> byID;
    std::set<const VHAIPathSubSector*> named;
    for (const VHAISubSectorRecord& record : layout.mSubSectors) {
        const U2DPoint<long>& tile = record.mTile;
        // The id must fit the table built below, which has slots 0 to mLastID, with slot 0 left
        // empty.
        if (record.mID == 0 || record.mID > layout.mLastID ||
            !manager->IsInside(tile.mX, tile.mY))
            return false;
        const uint16_t built = manager->GetPathSubSectorID(tile.mX, tile.mY);
        VHAIPathSubSector* const subSector = built < table.size() ? table[built] : nullptr;
        // The two inserts refuse a sub-sector claimed by two records and an id used twice.
        if (subSector == nullptr ||
            static_cast<uint64_t>(subSector->mTiles.GetCount()) != record.mTileCount ||
            !named.insert(subSector).second || !byID.emplace(record.mID, subSector).second)
            return false;
    }
    const auto known = [&byID](uint16_t id) { return byID.count(id) != 0; };
    // After this check each neighbour id resolves to an object, and a link end is either
    // resolvable or 0.
    for (const VHAISubSectorRecord& record : layout.mSubSectors) {
        for (const uint16_t id : record.mNeighbors) {
            if (!known(id))
                return false;
        }
        for (const VHAISubSectorRecord::Link& link : record.mLinks) {
            if (!known(link.mKey) || (link.mFirst != 0 && !known(link.mFirst)) ||
                (link.mSecond != 0 && !known(link.mSecond)))
                return false;
        }
    }
    // A free id must be in range, unused and listed once; otherwise a later rebuild could give two
    // sub-sectors the same id.
    std::set<uint16_t> free;
    for (const uint16_t id : layout.mFreeIDs) {
        if (id == 0 || id > layout.mLastID || known(id) || !free.insert(id).second)
            return false;
    }

    const auto at = [&byID](uint16_t id) -> VHAIPathSubSector* {
        const auto found = byID.find(id);
        return found != byID.end() ? found->second : nullptr;
    };
    // Dropping the old pointers loses nothing, as byID holds each sub-sector of the table. A last
    // id of 7 gives 8 slots.
    table.assign(static_cast<size_t>(layout.mLastID) + 1, nullptr);
    for (const auto& [id, subSector] : byID) {
        subSector->mID = id;
        table[id] = subSector;
    }
    // The sectors' maps are keyed by id, so they are rebuilt after the loop above has given the
    // sub-sectors their new ids.
    for (VHAIPathSector* const sector : manager->mPathSectors) {
        if (sector == nullptr)
            continue;
        std::map<uint16_t, VHAIPathSubSector*> renumbered;
        for (const auto& [id, subSector] : sector->mSubSectors)
            renumbered.emplace(IDOf(subSector), subSector);
        sector->mSubSectors = std::move(renumbered);
    }
    std::vector<U2DPoint<long>> tiles;
    for (const VHAISubSectorRecord& record : layout.mSubSectors) {
        VHAIPathSubSector* const subSector = at(record.mID);
        tiles.clear();
        subSector->mTiles.BuildPointList(tiles, 1);
        for (const U2DPoint<long>& tile : tiles)
            manager->SetSubSectorID(tile.mX, tile.mY, record.mID);
        // Neighbours are appended in the saved order, which the graph search depends on.
        subSector->mNeighbors.clear();
        for (const uint16_t id : record.mNeighbors)
            subSector->mNeighbors.push_back(at(id));
        subSector->mLinks.clear();
        for (const VHAISubSectorRecord::Link& link : record.mLinks)
            subSector->mLinks.emplace(link.mKey,
                                      VHAIPathSubSector::Link(at(link.mFirst), at(link.mSecond)));
    }
    manager->mLastSubSectorID = layout.mLastID;
    manager->mFreeSubSectorIDs = layout.mFreeIDs;
    return true;
}
