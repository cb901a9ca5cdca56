/*
 * Moves pending regrowth times between the live forests and a save file in four steps: collect,
 * write, read and give back. A forest is known by one of its tiles rather than by an id, so that
 * tile must still lie in the forest when the times are given back. Saving and loading must keep
 * the same field order and entry size.
 */
#include "VHAIForestRegrowthState.h"

#include <utility>

#include "FSFile.h"
#include "VHAIContinent.h"
#include "VHAIContinentManager.h"
#include "VHRecordStream.h"

namespace {

// Two tile coordinates and the time.
constexpr unsigned long kEntryBytes = 16;

} // namespace

std::vector<VHAIForestRegrowthEntry> VHAIForestRegrowthTimes()
{
    std::vector<VHAIForestRegrowthEntry> entries;
    if (gContinentManager == nullptr)
        return entries;
    for (VHAIForest* const forest : gContinentManager->mForests) {
        // A time of zero means that nothing is pending, so there is nothing to save.
        if (forest == nullptr || forest->mNextRegrowthTime == 0)
            continue;
        std::vector<U2DPoint<long>> tiles;
        forest->mTiles.BuildPointList(tiles, 1);
        if (tiles.empty())
            continue;
        entries.push_back({tiles.front(), forest->mNextRegrowthTime});
    }
    return entries;
}

ESResult VHAISaveForestRegrowth(const std::vector<VHAIForestRegrowthEntry>& entries, FSFile& file)
{
    VHRecordWriter out(file);
    out.U32(entries.size());
    for (const VHAIForestRegrowthEntry& entry : entries) {
        out.I32(entry.mTile.mX);
        out.I32(entry.mTile.mY);
        // Low half first, then high half: 0x100000002 is written as 2 and then 1.
        out.U32(static_cast<uint64_t>(entry.mNextRegrowthTime) & 0xFFFFFFFFu);
        out.U32(static_cast<uint64_t>(entry.mNextRegrowthTime) >> 32);
    }
    return out.Result();
}

ESResult VHAILoadForestRegrowth(FSFile& file, std::vector<VHAIForestRegrowthEntry>& entries)
{
    VHRecordReader in(file);
    std::vector<VHAIForestRegrowthEntry> read;
    const uint32_t count = in.Count(kEntryBytes);
    for (uint32_t i = 0; i < count && in.Ok(); ++i) {
        VHAIForestRegrowthEntry entry;
        entry.mTile.mX = in.I32();
        entry.mTile.mY = in.I32();
        const uint64_t low = in.U32();
        const uint64_t high = in.U32();
        entry.mNextRegrowthTime = static_cast<int64_t>(low | (high << 32));
        read.push_back(entry);
    }
    // The caller's list is replaced only after a full read; after an error it keeps what it held.
    if (in.Ok())
        entries = std::move(read);
    return in.Result();
}

void VHAIRestoreForestRegrowth(const std::vector<VHAIForestRegrowthEntry>& entries)
{
    if (gContinentManager == nullptr)
        return;
    for (const VHAIForestRegrowthEntry& entry : entries) {
        if (VHAIForest* const forest = gContinentManager->GetForestAt(entry.mTile))
            forest->mNextRegrowthTime = entry.mNextRegrowthTime;
    }
}
