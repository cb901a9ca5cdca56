/*
 * Builds, loads, saves and checksums the game map on top of the engine map. Tiles and their
 * visibility words come from two parallel pools: ReserveTiles sizes them and CreateTile hands them
 * out in order. The texture set stored in a mesh tile doubles as a row of the terrain table, and
 * mTerrainUses counts the uses of each row, so that textures load at the first use and unload
 * after the last. CreateMapBase and Load both drop the uses of the old tiles first, then let the
 * engine part set up the grid, and only then size the region tables by it. ComputeChecksum
 * advances a cursor that Save and Load carry along.
 */
#include "VHMap.h"

#include <algorithm>
#include <cstring>

#include "ESVerify.h"
#include "FSFile.h"
#include "FSRemainingBytes.h"
#include "GETextureSet.h"
#include "VHDoppelgangerManager.h"
#include "VHModOverridables.h"
#include "VHTerrainTable.h"
#include "VHTile.h"
#include "VHUnit.h"
#include "VHUnitClass.h"

namespace {

// The making of an empty map is overridable: the member forwards through its slot.
VHModOverridable* const sCreateMapSlot =
    VHModMemberSlot<&VHMap::CreateMapBase>::Add("VHMap::CreateMap", kVHOverridableSimulation);

// Unit type never put back on the ground by the map.
constexpr long kVHUnitTypeKeptOffGround = 359;

} // namespace

VHMap::VHMap()
    : FSPersistent(kVHMapTagID), RTSMap(kVHMapElevationStep), mEffectsTable(nullptr),
      mUnitRegionTable(nullptr), mTilePool(nullptr), mVisibilityPool(nullptr), mRandomMapFlags(0),
      mTerrain(0), mNumTilesCreated(0), mTilePoolSize(0), mCliffTerrain(0), mChecksumCursor(0),
      mWaterTerrain(-1)
{
    // This finds mWaterTerrain, so it has to run before the water's texture use is counted.
    RegisterTerrainSets();
    AddWaterTerrainUse();
}

VHMap::VHMap(long width, long height, unsigned long numPlayers, long terrain) : VHMap()
{
    // CreateMapBase fills the map with mTerrain, so the base terrain must be set before the call.
    // The virtual call made here reaches VHMap's own CreateMap, since no derived part exists yet
    // during construction.
    mTerrain = terrain;
    CreateMap(width, height, numPlayers);
    mCliffTerrain = static_cast<long>(gFirstCliffTerrain);
}

VHMap::~VHMap()
{
    delete mEffectsTable;
    delete mUnitRegionTable;
    // The tiles release their units first; the tile pointers go with the engine part.
    delete[] mTilePool;
    mTilePool = nullptr;
    delete[] mVisibilityPool;
    mVisibilityPool = nullptr;
    // Gives back the one use the water holds; ReleaseTileTextures then unloads what the tiles
    // still use and clears the counts. The other way round there would be no count left to lower.
    DropWaterTerrainUse();
    ReleaseTileTextures();
    DeleteTiles();
}

void VHMap::Initialize()
{
    mTerrain = 0;
    mChecksumCursor = 0;
    mEffectsTable = nullptr;
    mUnitRegionTable = nullptr;
    mTilePool = nullptr;
    mVisibilityPool = nullptr;
    mNumTilesCreated = 0;
    mTilePoolSize = 0;
    RegisterTerrainSets();
    mRandomMapFlags = 0;
    AddWaterTerrainUse();
}

FSPersistent* VHMap::CreateDefault() const
{
    return new VHMap();
}

// Adds nothing to the record checksum; the tiles and heights are summed in blocks by
// ComputeChecksum.
void VHMap::GetChecksum(ESChecksum&) const {}

// Counts one more use of a terrain row and loads its textures when the count leaves 0. Three tiles
// of one terrain therefore cause one Load and a count of 3. A row without a record is neither
// counted nor loaded.
void VHMap::UseTerrain(long terrain)
{
    VHTerrainTable* const record = VHTerrainTable::Get(terrain);
    if (record == nullptr)
        return;
    // The cast comes after the null test, so a number that names no record cannot size the vector.
    const size_t index = static_cast<size_t>(terrain);
    if (index >= mTerrainUses.size())
        mTerrainUses.resize(index + 1, 0);
    if (mTerrainUses[index]++ == 0)
        record->Load(mTerrainMesh);
}

void VHMap::ReleaseTerrain(long terrain)
{
    VHTerrainTable* const record = VHTerrainTable::Get(terrain);
    const size_t index = static_cast<size_t>(terrain);
    // A count already at 0 is left alone; lowering it would wrap the unsigned value round to a
    // huge count and the textures would never unload.
    if (record == nullptr || index >= mTerrainUses.size() || mTerrainUses[index] == 0)
        return;
    if (--mTerrainUses[index] == 0)
        record->Unload(mTerrainMesh);
}

void VHMap::AddWaterTerrainUse()
{
    UseTerrain(mWaterTerrain);
}

void VHMap::DropWaterTerrainUse()
{
    ReleaseTerrain(mWaterTerrain);
}

// Unloads each terrain in use once, however high its count, because UseTerrain loaded it only
// once. The water's use is cleared as well, so a map that lives on must add it again, as
// ForgetTileUses does.
void VHMap::ReleaseTileTextures()
{
    for (size_t i = 0; i < mTerrainUses.size(); ++i) {
        VHTerrainTable* const record = VHTerrainTable::Get(static_cast<long>(i));
        if (mTerrainUses[i] != 0 && record != nullptr)
            record->Unload(mTerrainMesh);
    }
    mTerrainUses.clear();
}

// Replaces both pools, so pointers to the earlier tiles and their words are invalid afterwards.
// mNumPlayers must already hold the new map's count, since it sets the number of words per tile.
void VHMap::ReserveTiles(unsigned long count)
{
    delete[] mTilePool;
    delete[] mVisibilityPool;
    const unsigned long words = RTSTile::WordsFor(mNumPlayers);
    mTilePool = new VHTile[count > 0 ? count : 1];
    // The trailing parentheses zero the words, so a new tile starts with nothing seen. A count of
    // 0 still allocates one element.
    mVisibilityPool = new uint32_t[count * words > 0 ? count * words : 1]();
    mNumTilesCreated = 0;
    mTilePoolSize = count;
}

// Takes the next tile of the pool and gives it the matching slice of visibility words. With 2
// words per tile, the tile at index 5 gets the words from index 10. The pool keeps ownership, so a
// tile must not be deleted on its own.
RTSTile* VHMap::CreateTile(float elevation)
{
    // The pool cannot grow, because moving it would invalidate the tile pointers already handed
    // out.
    ES_VERIFY(mNumTilesCreated < mTilePoolSize);
    VHTile* const tile = &mTilePool[mNumTilesCreated];
    tile->mElevation = elevation;
    tile->mVisibility = &mVisibilityPool[mNumTilesCreated * RTSTile::WordsFor(mNumPlayers)];
    ++mNumTilesCreated;
    return tile;
}

// Counts the tiles of the square grid less its cut-off corners: two triangles of h * (h - 1) / 2
// tiles and two of w * (w - 1) / 2. For a grid of 5, a width of 3 and a height of 2 this gives 25
// - 2 * (1 + 3) = 17.
unsigned long VHMap::GetTileCount() const
{
    const unsigned long n = mGridSize;
    const unsigned long w = static_cast<unsigned long>(mMapWidth);
    const unsigned long h = static_cast<unsigned long>(mMapHeight);
    return n * n - 2 * (h * (h - 1) / 2 + w * (w - 1) / 2);
}

// Builds a new pool, moves each tile's words over and frees the old pool last, since the tiles'
// words are copied out of it.
void VHMap::SetPlayerCount(unsigned long numPlayers)
{
    if (numPlayers < 1 || numPlayers > kRTSMapMaxPlayers)
        return;
    const unsigned long oldWords = RTSTile::WordsFor(mNumPlayers);
    const unsigned long newWords = RTSTile::WordsFor(numPlayers);
    // Copying the smaller of the two sizes stays inside both slices. When the count grows, the
    // added words keep the zeros the pool was made with.
    const unsigned long kept = std::min(oldWords, newWords);
    const unsigned long total = GetTileCount() * newWords;
    uint32_t* const pool = new uint32_t[total > 0 ? total : 1]();
    unsigned long next = 0;
    for (unsigned long i = 0; mTiles != nullptr && i < mGridSize * mGridSize; ++i) {
        RTSTile* const tile = mTiles[i];
        if (tile == nullptr)
            continue;
        // Slices are given out by the running number of existing tiles, not by grid index, because
        // the pool has no room for the empty grid positions.
        uint32_t* const words = &pool[next * newWords];
        if (tile->mVisibility != nullptr)
            std::memcpy(words, tile->mVisibility, kept * sizeof(uint32_t));
        tile->mVisibility = words;
        ++next;
    }
    delete[] mVisibilityPool;
    mVisibilityPool = pool;
    // Set last, as WordsFor(mNumPlayers) has to describe the old layout until the words have
    // moved.
    mNumPlayers = numPlayers;
}

VHTile* VHMap::GetTileAtLocation(long x, long y) const
{
    // The cast holds because CreateTile, which LoadTile uses too, hands out only VHTile objects
    // from mTilePool. A null tile stays null.
    return static_cast<VHTile*>(GetTile(x, y));
}

VHTile* VHMap::GetTileAtLocation(const U2DPoint<long>& point) const
{
    return GetTileAtLocation(point.mX, point.mY);
}

// Hands the unit its own current position to be grounded at. Units without a sort link and those
// of the one excepted type are left as they are; a unit without a class is still placed.
void VHMap::PlaceUnitOnGround(VHUnit* unit)
{
    if (unit == nullptr || unit->mSortLink == nullptr)
        return;
    const VHUnitClass* const unitClass = unit->GetUnitClass();
    if (unitClass != nullptr && unitClass->mUnitType == kVHUnitTypeKeptOffGround)
        return;
    GE3DPoint position;
    unit->GetPosition(position);
    unit->PlaceOnGround(position);
}

// Links the terrain, terrain type and colour tables to the mesh. It writes the resulting set
// indices back into the shared table records, which the painting and filling code reads later.
void VHMap::RegisterTerrainSets()
{
    mWaterTerrain = -1;
    for (size_t i = 0; i < VHTerrainTable::sTable.size(); ++i) {
        VHTerrainTable* const terrain = VHTerrainTable::Get(static_cast<long>(i));
        unsigned long index = 0;
        if (terrain == nullptr) {
            // A missing row still registers an empty set, so that the sets stay in step with the
            // table rows. TerrainOf and SetTileTerrain rely on this when they use a tile's texture
            // set as a row number.
            mTerrainMesh.RegisterTextureSet(nullptr, index);
            continue;
        }
        GETextureSet* const set =
            new GETextureSet(static_cast<unsigned long>(terrain->mColumns),
                             static_cast<unsigned long>(terrain->mRows),
                             static_cast<long>(terrain->mTextureTileCoverage));
        mTerrainMesh.RegisterTextureSet(set, index);
        terrain->AttachTextures(set);
        terrain->mTextureSetIndex = static_cast<int64_t>(index);
        // If several rows are marked as water, the last one wins.
        if (terrain->mIsWater != 0)
            mWaterTerrain = static_cast<long>(i);
    }
    for (VHTerrainTypeTable* const type : VHTerrainTypeTable::sTable) {
        if (type == nullptr)
            continue;
        std::vector<unsigned long> colors;
        // Both ends belong to the range: first 5 and last 7 give 5, 6, 7. A negative first colour
        // ends the loop at once and leaves the set empty.
        for (int64_t c = type->mFirstColor; c <= type->mLastColor && c >= 0; ++c)
            colors.push_back(static_cast<unsigned long>(c));
        unsigned long index = 0;
        mTerrainMesh.RegisterColorSet(colors, index);
        type->mColorSetIndex = static_cast<int64_t>(index);
    }
    VHTerrainTable* const water = VHTerrainTable::Get(mWaterTerrain);
    if (water != nullptr) {
        // A water terrain without a colour set falls back to set 0. The surface level is negative,
        // below height 0: a depth of 2 at a step of 0.40824828 gives about -0.816.
        const long colorSet = ColorSetOf(static_cast<long>(water->mColorType));
        mTerrainMesh.SetGlobalWaterState(
            static_cast<unsigned long>(water->mTextureSetIndex),
            static_cast<unsigned long>(colorSet < 0 ? 0 : colorSet),
            static_cast<unsigned long>(water->mWaterAnimationPeriod),
            -(static_cast<float>(water->mWaterDepth) * mElevationStep));
    }
    std::vector<GEColor> colors;
    // A missing colour row adds a default colour instead of being skipped, which would shift the
    // index of every later colour.
    for (const VHTerrainColorTable* const color : VHTerrainColorTable::sTable)
        colors.push_back(color != nullptr ? color->mColor : GEColor());
    mTerrainMesh.SetColorTable(colors);
}

long VHMap::ColorSetOf(long terrainType) const
{
    if (terrainType < 0 || static_cast<size_t>(terrainType) >= VHTerrainTypeTable::sTable.size())
        return -1;
    const VHTerrainTypeTable* const type = VHTerrainTypeTable::sTable[terrainType];
    return type != nullptr ? static_cast<long>(type->mColorSetIndex) : -1;
}

VHTerrainTable* VHMap::TerrainOf(long x, long y) const
{
    const GETMTile* const record = GetMeshTile(x, y);
    return record != nullptr ? VHTerrainTable::Get(record->mTextureSet) : nullptr;
}

// Both tables are sized by mGridSize, so this must follow the call that sets up the grid. What the
// old tables held is not carried over.
void VHMap::MakeRegionTables()
{
    delete mUnitRegionTable;
    delete mEffectsTable;
    mUnitRegionTable = new RTSRegionTable<VHComplexUnit*>(3, mGridSize);
    mEffectsTable = new VHEffectsTable(10, mGridSize);
}

void VHMap::ForgetTileUses()
{
    // Without tiles there are no tile uses to drop, and the water's use from construction stays as
    // it is.
    if (mTiles == nullptr)
        return;
    ReleaseTileTextures();
    AddWaterTerrainUse();
}

void VHMap::CreateMap(long width, long height, unsigned long numPlayers)
{
    VHModMemberSlot<&VHMap::CreateMapBase>::Call(sCreateMapSlot, this, width, height, numPlayers);
}

// Fills a new map with the base terrain: one texture use per mesh tile and one colour set for its
// vertices. If mTerrain names no record, the tiles exist but keep the mesh's initial textures and
// colours.
void VHMap::CreateMapBase(long width, long height, unsigned long numPlayers)
{
    ForgetTileUses();
    Create(width, height, numPlayers, true);
    MakeRegionTables();
    VHTerrainTable* const terrain = VHTerrainTable::Get(mTerrain);
    if (terrain == nullptr)
        return;
    const long colorSet = ColorSetOf(static_cast<long>(terrain->mColorType));
    const long n = static_cast<long>(mGridSize);
    // The loops run up to and including n because n tiles in a row have n + 1 vertices. Positions
    // that have a vertex but no mesh tile get a colour and then skip the texture part.
    for (long x = 0; x <= n; ++x) {
        for (long y = 0; y <= n; ++y) {
            if (colorSet >= 0 && HasVertex(x, y))
                mTerrainMesh.SetColorSet(static_cast<unsigned long>(x),
                                         static_cast<unsigned long>(y),
                                         static_cast<unsigned long>(colorSet));
            GETMTile* const record = GetMeshTile(x, y);
            if (record == nullptr)
                continue;
            UseTerrain(mTerrain);
            record->mTextureSet = static_cast<uint8_t>(terrain->mTextureSetIndex);
            mTerrainMesh.NoteChanged(static_cast<unsigned long>(x), static_cast<unsigned long>(y));
        }
    }
}

// Moves a tile from one terrain to another while keeping the use counts right. With releaseOld
// false the old terrain keeps its count, which suits only a tile whose old use was never counted.
void VHMap::SetTileTerrain(long x, long y, long terrain, bool releaseOld)
{
    GETMTile* const record = GetMeshTile(x, y);
    if (record == nullptr)
        return;
    // This must read mTextureSet before it is overwritten below, or the use of the wrong terrain
    // would be given back.
    if (releaseOld)
        ReleaseTerrain(record->mTextureSet);
    const VHTerrainTable* const next = VHTerrainTable::Get(terrain);
    if (next != nullptr) {
        UseTerrain(terrain);
        record->mTextureSet = static_cast<uint8_t>(next->mTextureSetIndex);
    }
    mTerrainMesh.NoteChanged(static_cast<unsigned long>(x), static_cast<unsigned long>(y));
}

namespace {

// A height times 1000, truncated toward zero and held within the long range.
long Thousandths(float z)
{
    // For example 1.2345 becomes 1234 and -1.2345 becomes -1234, so differences below a thousandth
    // mostly vanish from the checksum.
    const float scaled = z * 1000.0f;
    // Written as a negated test so that NaN lands here too and gives 0. The limits lie just inside
    // the 64-bit range, since casting a float beyond it is undefined.
    if (!(scaled > -9.2e18f))
        return scaled < 0.0f ? -9200000000000000000L : 0;
    if (scaled > 9.2e18f)
        return 9200000000000000000L;
    return static_cast<long>(scaled);
}

} // namespace

namespace {

// A saved checksum cursor when it names the start of a block of a map of `gridSize` tiles a
// side, else 0 (the first block).
unsigned long ValidChecksumCursor(unsigned long cursor, unsigned long gridSize)
{
    // A cursor is y * gridSize + x. On a grid of 100, 64 and 6400 name block starts and are kept,
    // while 100 means x 0, y 1 and becomes 0.
    const unsigned long x = gridSize != 0 ? cursor % gridSize : 0;
    const unsigned long y = gridSize != 0 ? cursor / gridSize : 0;
    if (gridSize == 0 || y >= gridSize || x % kVHMapChecksumBlock != 0 ||
        y % kVHMapChecksumBlock != 0)
        return 0;
    return cursor;
}

} // namespace

// The saved map keeps the cursor behind its other fields (Save, Load).
unsigned long VHMap::ComputeChecksum()
{
    // Sums one block of up to 64 by 64 tiles, then moves the cursor. On a grid of 100 four calls
    // start at 0, 64, 6400 and 6464, and the cursor returns to 0. Machines can compare results
    // only if their cursors are equal, so each must call this equally often.
    const unsigned long n = mGridSize;
    if (n == 0)
        return 0;
    const unsigned long y0 = mChecksumCursor / n;
    const unsigned long x0 = mChecksumCursor % n;
    unsigned long sum = 0;
    const unsigned long yEnd = std::min(y0 + kVHMapChecksumBlock, n);
    const unsigned long xEnd = std::min(x0 + kVHMapChecksumBlock, n);
    for (unsigned long y = y0; y < yEnd; ++y) {
        const RTSTile* const* const row = &mTiles[y * n];
        // A tile's corners lie on point rows y and y + 1, so both must exist before either is
        // read.
        const bool covered = y + 1 < static_cast<unsigned long>(mTerrainMesh.mPointRowCount);
        static const GETMPointRow kNoRow;
        const GETMPointRow& lower = covered ? mTerrainMesh.mPointRows[y] : kNoRow;
        const GETMPointRow& upper = covered ? mTerrainMesh.mPointRows[y + 1] : kNoRow;
        for (unsigned long x = x0; x < xEnd; ++x) {
            const RTSTile* const tile = row[x];
            if (tile == nullptr)
                continue;
            sum += tile->GetChecksum(mNumPlayers);
            // A damaged saved mesh may not cover the tile's corners: they then count nothing.
            if (!covered || x < lower.mFirst || x + 1 >= lower.mFirst + lower.mCount ||
                x < upper.mFirst || x + 1 >= upper.mFirst + upper.mCount)
                continue;
            // Rows store their points from column mFirst on, hence the subtraction. The entries 0
            // and 1 of both rows are the tile's four corners; a vertex shared by tiles is added
            // once for each of them.
            const GETMPoint* const a = &lower.mPoints[x - lower.mFirst];
            const GETMPoint* const b = &upper.mPoints[x - upper.mFirst];
            sum += static_cast<unsigned long>(Thousandths(a[0].mZ));
            sum += static_cast<unsigned long>(Thousandths(a[1].mZ));
            sum += static_cast<unsigned long>(Thousandths(b[0].mZ));
            sum += static_cast<unsigned long>(Thousandths(b[1].mZ));
        }
    }
    // Moves right while another block starts within the row, otherwise down to the first block of
    // the next row of blocks.
    if (x0 + kVHMapChecksumBlock < n) {
        mChecksumCursor += kVHMapChecksumBlock;
    } else {
        const unsigned long next = (y0 + kVHMapChecksumBlock) * n;
        mChecksumCursor = next > n * n ? 0 : next;
    }
    return sum;
}

void VHMap::DumpOutOfSynch(std::FILE* stream) const
{
    std::fputs("OUT OF SYNCH DUMP: ************************************************* MAP "
               "*********************************\n\n",
               stream);
    for (unsigned long y = 0; y < mGridSize; ++y) {
        for (unsigned long x = 0; x < mGridSize; ++x) {
            const RTSTile* const tile = mTiles[y * mGridSize + x];
            std::fprintf(stream, "Tile X(%ld), Y(%ld)\n", static_cast<long>(x),
                         static_cast<long>(y));
            // An empty grid position still prints its heading and a blank line, which keeps the
            // dumps of two equally large maps aligned.
            if (tile != nullptr)
                tile->Dump(stream, mNumPlayers);
            std::fputs("\n", stream);
        }
    }
}

ESResult VHMap::Save(unsigned long major, unsigned long minor, FSFile& file)
{
    ESResult result = RTSMap::Save(major, minor, file);
    if (result != keseOK)
        return result;
    // These words are written as 32 bits and in the order in which Load reads them; a change here
    // needs the same change there.
    const unsigned int terrain = static_cast<unsigned int>(mTerrain);
    const unsigned int flags = static_cast<unsigned int>(mRandomMapFlags);
    const unsigned int cliff = static_cast<unsigned int>(mCliffTerrain);
    if ((result = file.Write(terrain)) != keseOK)
        return result;
    if ((result = file.Write(flags)) != keseOK)
        return result;
    if ((result = file.Write(cliff)) != keseOK)
        return result;
    // Behind the cliff terrain: the rolling checksum's cursor, so that a loaded game sums the
    // same block at each tick as the game that saved it.
    return file.Write(static_cast<unsigned int>(mChecksumCursor));
}

RTSTile* VHMap::LoadTile(unsigned long major, unsigned long minor, FSFile& file, long, long,
                         ESResult& result)
{
    // The pool owns the tile, so handing it back after a failed read leaks nothing. The caller has
    // to look at result, not at the pointer.
    RTSTile* const tile = CreateTile(0.0f);
    result = keseOK;
    if (major == 0 && minor <= 46) {
        // Old chunks carry a terrain index and one more word before each tile. The mesh block read
        // after the tiles holds the tile's texture, so both words are read and passed over.
        unsigned int skipped = 0;
        if ((result = file.Read(skipped)) != keseOK || (result = file.Read(skipped)) != keseOK)
            return tile;
    }
    result = tile->Load(major, minor, file, mNumPlayers);
    return tile;
}

ESResult VHMap::Load(unsigned long major, unsigned long minor, FSFile& file)
{
    // Must come before the engine part reads the new mesh, because the counts belong to the old
    // tiles.
    ForgetTileUses();
    // Memories read by an earlier load whose game never started point at tiles of its map.
    if (gDoppelgangerManager != nullptr)
        gDoppelgangerManager->DiscardLoaded();
    ESResult result = RTSMap::Load(major, minor, file);
    const bool loaded = result == keseOK;
    unsigned int word = 0;
    if (loaded) {
        result = file.Read(word);
        if (result == keseOK)
            mTerrain = static_cast<long>(word);
    }
    // The terrain for tiles whose own texture cannot stand: the map's base terrain, or the default
    // when the read failed or the saved base names no record.
    VHTerrainTable* fallback = nullptr;
    if (result != keseOK) {
        fallback = VHTerrainTable::Get(static_cast<long>(gDefaultTerrain));
    } else {
        if (VHTerrainTable::Get(mTerrain) == nullptr)
            mTerrain = static_cast<long>(gDefaultTerrain);
        fallback = VHTerrainTable::Get(mTerrain);
    }
    for (unsigned long y = 0; y < mTerrainMesh.mTileRowCount; ++y) {
        // Columns within a row in order, rows in order: each tile is visited once either way.
        const GETMTileRow& row = mTerrainMesh.mTileRows[y];
        for (unsigned long i = 0; i < row.mCount; ++i) {
            const long x = static_cast<long>(row.mFirst + i);
            GETMTile& record = row.mTiles[i];
            RTSTile* const tile = GetTile(x, static_cast<long>(y));
            const U2DPoint<long> position(x, static_cast<long>(y));
            VHTerrainTable* const terrain = VHTerrainTable::Get(record.mTextureSet);
            // Cliff tiles take the fallback as well; UpdateCliffs goes over the whole map at the
            // end. This loop also runs after a failed read, so that the mesh tiles present have
            // their uses counted.
            if (terrain != nullptr && terrain->mTerrainType != kRTSTerrainCliff) {
                // Bit 0x80 of the water byte marks a space tile, and that overrides the type of
                // its terrain record.
                const bool space = (record.mWaterInfo & 0x80) != 0;
                if (space)
                    mSpaceMap = 1;
                if (tile != nullptr)
                    tile->SetTerrainType(space ? kRTSTerrainSpace
                                               : static_cast<long>(terrain->mTerrainType),
                                         position, this);
                UseTerrain(record.mTextureSet);
            } else if (fallback != nullptr) {
                UseTerrain(static_cast<long>(fallback->mTextureSetIndex));
                record.mTextureSet = static_cast<uint8_t>(fallback->mTextureSetIndex);
                mTerrainMesh.NoteChanged(static_cast<unsigned long>(x), y);
                if (tile != nullptr)
                    tile->SetTerrainType(static_cast<long>(fallback->mTerrainType), position, this);
            }
        }
    }
    if (result == keseOK) {
        result = file.Read(word);
        if (result == keseOK)
            mRandomMapFlags = static_cast<long>(word);
    }
    mCliffTerrain = static_cast<long>(gFirstCliffTerrain);
    // Only chunks after 0.203 hold the cliff terrain: 0.203 keeps the first cliff terrain, while
    // 0.204 and 1.0 read the word.
    if (result == keseOK && (major > 0 || minor > 203)) {
        result = file.Read(word);
        if (result == keseOK)
            mCliffTerrain = static_cast<long>(word);
    }
    // The checksum's cursor, which a chunk of an earlier build does not hold (its map starts at
    // the first block); one that names no block start of this map starts there too.
    mChecksumCursor = 0;
    bool cursorSaved = false;
    if (result == keseOK)
        result = FSReadTrailingWord(file, word, cursorSaved);
    if (result == keseOK && cursorSaved)
        mChecksumCursor = ValidChecksumCursor(word, mGridSize);
    const long cliffs = static_cast<long>(VHCliffTerrainTable::sCliffTable.size());
    // Checked after all reads, so a saved index beyond the table or on an empty row cannot reach
    // UpdateCliffs.
    if (mCliffTerrain < 0 || mCliffTerrain >= cliffs ||
        VHCliffTerrainTable::sCliffTable[mCliffTerrain] == nullptr)
        mCliffTerrain = static_cast<long>(gFirstCliffTerrain);
    MakeRegionTables();
    const long n = static_cast<long>(mGridSize);
    UpdateCliffs(0, n, 0, n);
    return result;
}
