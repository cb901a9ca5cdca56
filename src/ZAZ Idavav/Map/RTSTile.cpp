/*
 * Holds a tile's sight counts, its list of units and its saved form, and tells readers which tiles
 * changed. Sight counts are packed two players to a 32-bit word, and writes through SetSightCount
 * log a change only when the visible state differs. Changes are told in two separate ways: a log
 * of recent changes with tile and kind, and a plain count for changes that name no tile. Unit
 * removal also keeps the has-units bit of the tile's contents byte in step with the list.
 */
#include "RTSTile.h"

#include <atomic>

#include "FSFile.h"
#include "RTSTileChanges.h"
#include "VHPlayer.h"
#include "VHUnit.h"

const char* const RTSTile::sElevation = "RTSTile-Elevation";
const char* const RTSTile::sModelIndex = "RTSTile-ModelIndex";
const char* const RTSTile::sTerrainIndex = "RTSTile-TerrainIndex";

RTSTUnitList::~RTSTUnitList()
{
    ReleaseUnit();
}

// Empties mUnit before calling Release, so a second call, such as the destructor's after an
// explicit one, releases nothing.
void RTSTUnitList::ReleaseUnit()
{
    VHUnit* const unit = mUnit;
    mUnit = nullptr;
    if (unit != nullptr)
        unit->Release();
}

// A new tile has neither visibility words nor a contents byte, so the methods below test both
// pointers before following them.
RTSTile::RTSTile(float elevation)
    : mTerrainType(0), mUnitList(nullptr), mVisibility(nullptr), mElevation(elevation),
      mModelIndex(0), mContents(nullptr)
{}

RTSTile::~RTSTile() = default;

namespace {

// Clips a count to 255 for the public getters and the checksum; the stored count can go on to
// 65535, so adding and removing sight work on the raw value.
uint16_t Saturated(uint16_t count)
{
    return count > 255 ? 255 : count;
}

// What a drawn frame tells apart of a sight count: unexplored, explored, seen.
uint16_t SightClass(uint16_t count)
{
    return count < kRTSSightSeen ? count : kRTSSightSeen;
}

std::atomic<uint64_t> sTileChanges{0};

// The last changes with a tile, by their numbers modulo the log's length; the count is raised
// before a slot is written, so a reader that finds the count moved on too far after reading knows
// that slots it read may have been written again.
constexpr uint64_t kTileLogLength = 4096;
std::atomic<uint64_t> sTileChangesAt{0};
std::atomic<const uint8_t*> sTileLog[kTileLogLength];
std::atomic<uint8_t> sTileLogKinds[kTileLogLength];

} // namespace

void RTSNoteTileChangeAt(const RTSTile* tile, const uint8_t kind)
{
    // fetch_add returns the number before the increment, so concurrent callers get different
    // numbers. Number 5000 goes to slot 5000 - 4096 = 904.
    const uint64_t number = sTileChangesAt.fetch_add(1, std::memory_order_relaxed);
    // The entry identifies the tile by the address of its contents byte, not by the tile itself; a
    // null tile is logged as null.
    sTileLog[number % kTileLogLength].store(tile != nullptr ? tile->mContents : nullptr,
                                            std::memory_order_relaxed);
    sTileLogKinds[number % kTileLogLength].store(kind, std::memory_order_relaxed);
}

uint64_t RTSTileChangeAtCount()
{
    return sTileChangesAt.load(std::memory_order_relaxed);
}

// Appends the changes numbered from up to, but not including, to. False means the log cannot
// answer for that range, and the vector is then as long as it was on entry.
bool RTSTilesChangedBetween(const uint64_t from, const uint64_t to,
                            std::vector<RTSTileChangeAt>& changes)
{
    if (to < from || to - from > kTileLogLength)
        return false;
    const size_t kept = changes.size();
    for (uint64_t number = from; number < to; ++number) {
        RTSTileChangeAt change;
        change.mContents = sTileLog[number % kTileLogLength].load(std::memory_order_relaxed);
        change.mKind = sTileLogKinds[number % kTileLogLength].load(std::memory_order_relaxed);
        changes.push_back(change);
    }
    // The slot of the oldest entry is the first to be reused, so from decides. With from = 100 the
    // entries hold up to a count of 4196; change number 4196 reuses slot 100 and raises the count
    // to 4197.
    if (RTSTileChangeAtCount() - from > kTileLogLength) {
        changes.resize(kept);
        return false;
    }
    return true;
}

// Raises the plain count only, so a reader of the log does not see this change and must compare
// RTSTileChangeCount as well.
void RTSNoteTileChange()
{
    sTileChanges.fetch_add(1, std::memory_order_relaxed);
}

uint64_t RTSTileChangeCount()
{
    return sTileChanges.load(std::memory_order_relaxed);
}

uint16_t RTSTile::GetRawSightCount(unsigned long index) const
{
    if (mVisibility == nullptr)
        return 0;
    const uint32_t word = mVisibility[index / 2];
    // Even indices use the low half and odd ones the high half: index 5 is the high half of word
    // 2. The index is not checked against the number of words.
    return static_cast<uint16_t>((index % 2) == 0 ? word & 0xFFFF : word >> 16);
}

uint16_t RTSTile::GetSightCount(unsigned long index) const
{
    return Saturated(GetRawSightCount(index));
}

uint16_t RTSTile::GetSightCount(const VHPlayer* player) const
{
    return player != nullptr && player->mPlayerNumber >= 0
               ? GetSightCount(static_cast<unsigned long>(player->mPlayerNumber))
               : 0;
}

void RTSTile::SetSightCount(unsigned long index, uint16_t count)
{
    if (mVisibility == nullptr)
        return;
    // Counts at or above kRTSSightSeen fall into one class, so a second unit seeing the tile logs
    // nothing. The kind is the player's index, capped one below kRTSTileUnitsChanged so that it
    // cannot be mistaken for a unit change.
    if (SightClass(GetRawSightCount(index)) != SightClass(count))
        RTSNoteTileChangeAt(this, static_cast<uint8_t>(index < kRTSTileUnitsChanged
                                                           ? index
                                                           : kRTSTileUnitsChanged - 1));
    // Only this player's half is replaced; the other half belongs to the neighbouring index.
    uint32_t& word = mVisibility[index / 2];
    if ((index % 2) == 0)
        word = (word & 0xFFFF0000u) | count;
    else
        word = (word & 0x0000FFFFu) | (static_cast<uint32_t>(count) << 16);
}

void RTSTile::AddSight(const VHPlayer* player)
{
    if (player == nullptr || player->mPlayerNumber < 0)
        return;
    const unsigned long index = static_cast<unsigned long>(player->mPlayerNumber);
    const uint16_t count = GetRawSightCount(index);
    // An unexplored tile jumps straight to kRTSSightSeen; other counts go up by one and stop at
    // 0xFFFF instead of wrapping to 0.
    if (count == kRTSSightUnexplored)
        SetSightCount(index, kRTSSightSeen);
    else if (count != 0xFFFF)
        SetSightCount(index, static_cast<uint16_t>(count + 1));
}

void RTSTile::RemoveSight(const VHPlayer* player)
{
    if (player == nullptr || player->mPlayerNumber < 0)
        return;
    const unsigned long index = static_cast<unsigned long>(player->mPlayerNumber);
    const uint16_t count = GetRawSightCount(index);
    // The last viewer leaving takes the count to one below kRTSSightSeen, and it sinks no further
    // here, so the tile stays explored.
    if (count >= kRTSSightSeen)
        SetSightCount(index, static_cast<uint16_t>(count - 1));
}

unsigned long RTSTile::GetChecksum(unsigned long numPlayers) const
{
    unsigned long sum = static_cast<unsigned long>(mTerrainType);
    if (mVisibility == nullptr)
        return sum;
    // Two players a word: the even player's count in the low half, the odd one's in the high half.
    for (unsigned long i = 0; i < numPlayers / 2; ++i) {
        const uint32_t word = mVisibility[i];
        sum += Saturated(static_cast<uint16_t>(word & 0xFFFF));
        sum += Saturated(static_cast<uint16_t>(word >> 16));
    }
    // With 17 players the loop covers 8 words and this adds the low half of word 8; its high half
    // belongs to no player and is left out.
    if ((numPlayers % 2) != 0)
        sum += Saturated(static_cast<uint16_t>(mVisibility[numPlayers / 2] & 0xFFFF));
    return sum;
}

void RTSTile::Dump(std::FILE* stream, unsigned long numPlayers) const
{
    for (unsigned long i = 0; i < numPlayers; ++i)
        std::fprintf(stream, "Tile Vis Count For Player %ld has a value of %ld\n",
                     static_cast<long>(i), static_cast<long>(GetSightCount(i)));
    std::fprintf(stream, "Tile Terrain Type has value %ld\n", mTerrainType);
}

ESResult RTSTile::Save(FSFile& file, unsigned long numPlayers) const
{
    ESResult result = file.Write(mElevation);
    if (result != keseOK)
        return result;
    const unsigned long words = WordsFor(numPlayers);
    for (unsigned long i = 0; i < words; ++i) {
        // A tile without visibility words writes zeros, so the saved length depends only on the
        // player count.
        const unsigned int word = mVisibility != nullptr ? mVisibility[i] : 0;
        if ((result = file.Write(word)) != keseOK)
            return result;
    }
    return keseOK;
}

ESResult RTSTile::Load(unsigned long, unsigned long, FSFile& file, unsigned long numPlayers)
{
    // The words are stored below without SetSightCount, so the change is noted here, and it counts
    // even if reading fails.
    RTSNoteTileChange();
    ESResult result = file.Read(mElevation);
    if (result != keseOK)
        return result;
    const unsigned long words = WordsFor(numPlayers);
    for (unsigned long i = 0; i < words; ++i) {
        unsigned int word = 0;
        if ((result = file.Read(word)) != keseOK)
            return result;
        // The word is read even when there is nowhere to store it, which keeps the file position
        // right for what follows.
        if (mVisibility != nullptr)
            mVisibility[i] = word;
    }
    return keseOK;
}

void RTSTile::SetTerrainType(long type, const U2DPoint<long>&, RTSMap*)
{
    mTerrainType = type;
}

void RTSTile::FreeUnitNode(RTSTUnitList* node)
{
    RTSNoteTileChangeAt(this, kRTSTileUnitsChanged);
    delete node;
}

// Unlinks the first node holding the unit and frees it; a unit that is not listed changes nothing.
// Removing B from A, B, C leaves previous at A, whose mNext becomes C.
void RTSTile::RemoveUnit(VHUnit* unit)
{
    RTSTUnitList* previous = nullptr;
    for (RTSTUnitList* node = mUnitList; node != nullptr; node = node->mNext) {
        if (node->mUnit != unit) {
            previous = node;
            continue;
        }
        if (previous != nullptr)
            previous->mNext = node->mNext;
        else
            mUnitList = node->mNext;
        node->mNext = nullptr;
        RTSNoteTileChangeAt(this, kRTSTileUnitsChanged);
        FreeUnitNode(node);
        // The has-units bit goes only with the last unit, since other units may still stand on the
        // tile.
        if (mUnitList == nullptr && mContents != nullptr)
            *mContents = static_cast<uint8_t>(*mContents & ~kRTSTileHasUnits);
        return;
    }
}

void RTSTile::RemoveAllUnits()
{
    RTSNoteTileChange();
    RTSTUnitList* node = mUnitList;
    // The list is detached before any node is freed, so code run by a unit's Release finds the
    // tile already empty.
    mUnitList = nullptr;
    while (node != nullptr) {
        // The next node is fetched first because FreeUnitNode deletes the current one.
        RTSTUnitList* const next = node->mNext;
        node->mNext = nullptr;
        FreeUnitNode(node);
        node = next;
    }
    if (mContents != nullptr)
        *mContents = static_cast<uint8_t>(*mContents & ~kRTSTileHasUnits);
}

bool RTSTile::HasUnit(const VHUnit* unit) const
{
    for (const RTSTUnitList* node = mUnitList; node != nullptr; node = node->mNext) {
        if (node->mUnit == unit)
            return true;
    }
    return false;
}
