/*
 * Hands out and takes back the list nodes that tie units to a tile, keeps the tile's memories, and
 * turns low ground into water terrain. The nodes come from one pool shared by all tiles, so sizing
 * or releasing that pool touches every tile's list at once. Adding or removing through these
 * methods notes a tile change, and the contents byte, when the tile has one, gets a bit for what
 * was added. Save and Load wrap the engine tile's record: engine part, then a count, then that
 * many memories, so the two must change together.
 */
#include "VHTile.h"

#include "FSFile.h"
#include "RTSMap.h"
#include "RTSTileChanges.h"
#include "VHDbTableFile.h"
#include "VHDoppelganger.h"
#include "VHDoppelgangerManager.h"
#include "VHPlayer.h"
#include "VHUnit.h"

UMemoryPool<VHTUnitList> gTileUnitListPool;

VHTile::VHTile(float elevation) : RTSTile(elevation) {}

VHTile::~VHTile()
{
    // Called here because a virtual call still reaches this class's FreeUnitNode; once the base
    // destructor runs it no longer would.
    RemoveAllUnits();
}

// The new node is not linked into the tile here: it is returned with `next` behind it, and the
// caller has to store it as the list's head.
RTSTUnitList* VHTile::AddUnit(VHUnit* unit, RTSTUnitList* next)
{
    RTSNoteTileChangeAt(this, kRTSTileUnitsChanged);
    VHTUnitList* const node = gTileUnitListPool.New();
    if (mContents != nullptr)
        *mContents = static_cast<uint8_t>(*mContents | kRTSTileHasUnits);
    // The node holds its own reference to the unit until FreeUnitNode has it released.
    if (unit != nullptr)
        unit->Reference();
    node->mUnit = unit;
    node->mNext = next;
    return node;
}

void VHTile::FreeUnitNode(RTSTUnitList* node)
{
    if (node == nullptr)
        return;
    RTSNoteTileChangeAt(this, kRTSTileUnitsChanged);
    node->ReleaseUnit();
    // The link is cleared before the node goes back, so a caller walking the list must read mNext
    // before freeing. The node must be one that AddUnit took from the pool, or the cast below is
    // wrong.
    node->mNext = nullptr;
    gTileUnitListPool.Delete(static_cast<VHTUnitList*>(node));
}

void VHTile::SetUnitListPoolSize(unsigned long chunkSize, unsigned long maxChunks)
{
    gTileUnitListPool.SetSize(chunkSize, maxChunks, 1);
}

void VHTile::ReleaseUnitListPool()
{
    gTileUnitListPool.Release();
}

void VHTile::AddDoppelganger(VHDoppelganger* doppelganger)
{
    RTSNoteTileChange();
    // Duplicates are not looked for: a memory added twice is listed twice, and RemoveDoppelganger
    // takes away one entry per call.
    mDoppelgangers.push_back(doppelganger);
    if (mContents != nullptr)
        *mContents = static_cast<uint8_t>(*mContents | kRTSTileHasDoppelgangers);
}

void VHTile::RemoveDoppelganger(VHDoppelganger* doppelganger)
{
    for (auto it = mDoppelgangers.begin(); it != mDoppelgangers.end(); ++it) {
        if (*it != doppelganger)
            continue;
        RTSNoteTileChange();
        // Erasing invalidates the iterator, so the loop is left right after. The contents bit goes
        // only with the last memory.
        mDoppelgangers.erase(it);
        if (mDoppelgangers.empty() && mContents != nullptr)
            *mContents = static_cast<uint8_t>(*mContents & ~kRTSTileHasDoppelgangers);
        return;
    }
}

bool VHTile::IsVisibleTo(const VHPlayer* player) const
{
    if (player == nullptr)
        return false;
    return GetSightCount(player) != kRTSSightUnexplored || player->mWorldVisible;
}

bool VHTile::IsSeenBy(const VHPlayer* player) const
{
    if (player == nullptr)
        return false;
    return GetSightCount(player) >= kRTSSightSeen || player->mWorldVisible;
}

void VHTile::SetTerrainType(long type, const U2DPoint<long>& position, RTSMap* map)
{
    const long x = position.mX;
    const long y = position.mY;
    // Taken from the type asked for, before the water rules below can replace `type`; the mesh
    // mark and mTerrainType can therefore differ on a tile below zero.
    const bool space = type == kRTSTerrainSpace;
    const unsigned long ux = static_cast<unsigned long>(x);
    const unsigned long uy = static_cast<unsigned long>(y);
    // Only a change of the mark reaches the mesh (which notes the tile for the renderer).
    if (map != nullptr && map->HasMeshTile(x, y) &&
        map->mTerrainMesh.GetIsSpaceTile(ux, uy) != space)
        map->mTerrainMesh.SetIsSpace(ux, uy, space);
    // Ground below zero may become water whatever type was asked for. If gF52988C were 4, the deep
    // limit would be -3: an elevation of -3.5 is deep water, while -3 itself goes on to the corner
    // test.
    if (mElevation < 0.0f) {
        if (mElevation < -0.75f * gF52988C) {
            type = kRTSTerrainDeepWater;
        } else if (map != nullptr) {
            // Counts the tile's four corners at or above zero. With three or four dry the asked
            // type stays; with two or fewer the tile is shallow water. A corner without a height
            // counts as not dry.
            long dry = 0;
            const long dx[4] = {0, 1, 0, 1};
            const long dy[4] = {0, 0, 1, 1};
            for (int i = 0; i < 4; ++i) {
                const float* const z = map->GetVertexHeight(x + dx[i], y + dy[i]);
                if (z != nullptr && *z >= 0.0f)
                    ++dry;
            }
            if (dry < 3)
                type = kRTSTerrainShallowWater;
        }
    }
    mTerrainType = type;
}

unsigned long VHTile::GetChecksum(unsigned long numPlayers) const
{
    // A memory of a unit that has left the world is counted no more: no saved game keeps it (its
    // unit id names nothing on load), so counting it would part a loaded game's checksum from the
    // running one's while the player has not yet seen the unit go.
    unsigned long sum = 0;
    // A plain sum does not depend on the order of the list, so the same memories in another order
    // give the same checksum.
    for (const VHDoppelganger* const doppelganger : mDoppelgangers)
        sum += doppelganger != nullptr && doppelganger->GetIsValid() ? doppelganger->GetUnitID() : 0;
    return sum + RTSTile::GetChecksum(numPlayers);
}

void VHTile::Dump(std::FILE* stream, unsigned long numPlayers) const
{
    for (size_t i = 0; i < mDoppelgangers.size(); ++i) {
        const VHDoppelganger* const doppelganger = mDoppelgangers[i];
        // Unlike the checksum, the dump also lists memories that are no longer valid; a null entry
        // prints -1.
        std::fprintf(stream, "Doppelganger %ld has unit id of %ld\n", static_cast<long>(i),
                     doppelganger != nullptr ? static_cast<long>(doppelganger->GetUnitID()) : -1L);
    }
    RTSTile::Dump(stream, numPlayers);
}

namespace {

// The memories this tile saves: valid ones whose home tile is this tile or none.
bool SavedHere(const VHDoppelganger* doppelganger, const VHTile* tile)
{
    // Where several tiles list the same memory, the home-tile test lets its home tile write it and
    // keeps the others from writing it again.
    return doppelganger != nullptr && doppelganger->GetIsValid() &&
           (doppelganger->GetTile() == tile || doppelganger->GetTile() == nullptr);
}

} // namespace

ESResult VHTile::Save(FSFile& file, unsigned long numPlayers) const
{
    ESResult result = RTSTile::Save(file, numPlayers);
    if (result != keseOK)
        return result;
    // The count goes before the records, hence two passes. Both use SavedHere, so the number
    // written matches the records that follow.
    unsigned int count = 0;
    for (const VHDoppelganger* const doppelganger : mDoppelgangers)
        count += SavedHere(doppelganger, this) ? 1 : 0;
    if ((result = file.Write(count)) != keseOK)
        return result;
    for (VHDoppelganger* const doppelganger : mDoppelgangers) {
        if (!SavedHere(doppelganger, this))
            continue;
        if ((result = doppelganger->Save(0, 0, file)) != keseOK)
            return result;
    }
    return keseOK;
}

ESResult VHTile::Load(unsigned long major, unsigned long minor, FSFile& file,
                      unsigned long numPlayers)
{
    // An engine failure does not end the load: the memories are still read, and the engine's
    // result is returned if nothing fails in this part.
    const ESResult engine = RTSTile::Load(major, minor, file, numPlayers);
    unsigned int count = 0;
    ESResult result = file.Read(count);
    if (result != keseOK)
        return engine != keseOK ? engine : result;
    if (count == 0)
        return engine;
    uint64_t remaining = 0;
    // Multiplied in 64 bits so that a huge count cannot wrap to a small size: at 20 bytes a
    // record, 300,000,000 records need 6,000,000,000 bytes, more than 32 bits hold. The test is
    // skipped when the remaining size cannot be told.
    if (VHDbRemainingBytes(&file, remaining) &&
        static_cast<uint64_t>(count) * kVHDoppelgangerMinRecordBytes > remaining)
        return keseBadData;
    if (gDoppelgangerManager == nullptr)
        return keseBadData;
    for (unsigned int i = 0; i < count; ++i) {
        ESResult recordResult = keseOK;
        VHDoppelganger* const doppelganger =
            gDoppelgangerManager->Load(major, minor, file, recordResult);
        if (recordResult != keseOK)
            return recordResult;
        // Makes this tile the memory's home, which SavedHere compares on the next save. A null
        // memory with a good result is passed over.
        if (doppelganger != nullptr)
            doppelganger->mTile = this;
    }
    return engine;
}
