/*
 * Sets up a continent analysis for tests and turns a finished one into text. The full constructor
 * floods the map into continents, derives adjacency, shore lists and tile values from them, then
 * adds path areas, sectors and sub-sectors, with each stage reading what the one before
 * registered. The Empty constructor stops after the unit sets and leaves the stages to Build. Both
 * publish the object through gContinentManager and the destructor clears that pointer, so one
 * Analysis may be alive at a time. Summary and Digest read the finished lists, and the fixture
 * maps supply input for such runs.
 */
#include "VHAIAnalysisTestMap.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>
#include <vector>

#include "FSFileSpec.h"
#include "VHDbFileNames.h"
#include "VHDbFindFile.h"
#include "VHMap.h"
#include "VHTile.h"
#include "VHUnitSetManager.h"
#include "VHTestPaths.h"

namespace VHAIAnalysisTest {

namespace {

// The edge test comes first, so an edge tile counts as border whatever its terrain. Other tiles
// are dereferenced without a check, so callers must first make sure the location holds a tile.
uint8_t KindOf(const VHMap& map, long x, long y)
{
    if (map.IsEdgeTile(U2DPoint<long>(x, y)))
        return kVHContinentBorder;
    const long terrain = static_cast<long>(map.GetTileAtLocation(x, y)->mTerrainType);
    switch (terrain) {
    case kVHAITerrainDeepWater: return kVHContinentWater;
    case kVHAITerrainCliffs: return kVHContinentCliffs;
    case kVHAITerrainSpace: return kVHContinentSpace;
    default: return kVHContinentLand;
    }
}

} // namespace

void Analysis::LoadUnitSets()
{
    // The global is set before any file work, so code that reaches the manager through it finds
    // this object from here on.
    gContinentManager = this;
    // The unit sets name the wall classes.
    FSFileSpec* sets = nullptr;
    // When the file is not found the load is skipped without an error, and sets is then deleted
    // below; deleting a null pointer is harmless.
    if (VHDbFindFile(mWorld.mClasses.mPath, kDbUnitSetFile, sets) == keseOK)
        VHLoadUnitSets(sets);
    delete sets;
}

Analysis::Analysis(VHAIPathTest::PathWorld& world, Empty) : mWorld(world)
{
    LoadUnitSets();
}

bool Analysis::Build()
{
    VHMap* const map = &mWorld.Map();
    // The result is kept and not returned at once: BuildRegions runs even after a failed Clear,
    // and the failure still makes the return value false.
    const bool cleared = Clear(map);
    return BuildRegions(map) && cleared;
}

Analysis::Analysis(VHAIPathTest::PathWorld& world, long sectorSize) : mWorld(world)
{
    LoadUnitSets();
    VHMap& map = world.Map();
    const long n = static_cast<long>(map.mGridSize);
    SetContinentGrid(static_cast<uint64_t>(n), static_cast<uint64_t>(n));
    // Continents by flood fill, scanned x then y.
    std::vector<std::vector<U2DPoint<long>>> floods;
    for (long x = 0; x < n; ++x) {
        for (long y = 0; y < n; ++y) {
            // Locations without a tile are passed over, and a nonzero id means that an earlier
            // flood already took the tile. Id 0 therefore has to stay reserved for "not assigned".
            if (map.GetTileAtLocation(x, y) == nullptr || GetContinentID(x, y) != 0)
                continue;
            // Ids follow the order of discovery from 1, so floods[0] holds the tiles of continent
            // 1. The path area loop below relies on this offset of one.
            const uint16_t id = static_cast<uint16_t>(floods.size() + 1);
            const uint8_t kind = KindOf(map, x, y);
            std::vector<U2DPoint<long>> tiles;
            std::vector<U2DPoint<long>> stack = {U2DPoint<long>(x, y)};
            // A tile gets its id when it is pushed, not when it is popped. Otherwise two
            // neighbours could both push it and it would appear twice in the tile list.
            SetContinentID(x, y, id);
            while (!stack.empty()) {
                const U2DPoint<long> p = stack.back();
                stack.pop_back();
                tiles.push_back(p);
                // Side steps only: two land tiles that touch just at a corner become two
                // continents, which the adjacency pass below then links, because it looks at all
                // eight neighbours.
                const long steps[4][2] = {{0, -1}, {-1, 0}, {1, 0}, {0, 1}};
                for (const auto& step : steps) {
                    const long nx = p.mX + step[0];
                    const long ny = p.mY + step[1];
                    // The null test must stay ahead of KindOf, which reads the tile.
                    if (map.GetTileAtLocation(nx, ny) == nullptr || GetContinentID(nx, ny) != 0 ||
                        KindOf(map, nx, ny) != kind)
                        continue;
                    SetContinentID(nx, ny, id);
                    stack.push_back(U2DPoint<long>(nx, ny));
                }
            }
            VHAIContinent* const continent = new VHAIContinent;
            continent->mContinentID = id;
            continent->mContinentKind = kind;
            continent->Create(tiles);
            RegisterContinent(continent);
            floods.push_back(tiles);
        }
    }
    // Adjacency is prepared after the last continent is registered and before the first
    // SetAdjacent call.
    CreateAdjacency();
    for (long x = 0; x < n; ++x) {
        for (long y = 0; y < n; ++y) {
            const uint16_t a = GetContinentID(x, y);
            if (a == 0)
                continue;
            // The centre step gives b equal to a and is dropped by the test below. A touching pair
            // is met from both sides, so SetAdjacent gets it in both orders.
            for (long dx = -1; dx <= 1; ++dx) {
                for (long dy = -1; dy <= 1; ++dy) {
                    const uint16_t b = GetContinentID(x + dx, y + dy);
                    if (b != 0 && b != a)
                        SetAdjacent(a, b);
                }
            }
            // Border continents add nothing to the tile values.
            if (GetContinentByID(a)->mContinentKind != kVHContinentBorder)
                AddTileValue(&map, x, y);
        }
    }
    SortTileLists();
    for (const U2DPoint<long>& shore : mShoreTiles) {
        // The lookup result is used unchecked, so a shore tile must lie on a registered continent.
        VHAIContinent* const continent = GetContinentByID(GetContinentID(shore.mX, shore.mY));
        continent->mShoreTiles.push_back(shore);
    }
    AllocateTileValues();
    // The tile values are worked out twice between allocation and release: here while no path area
    // exists, and again with false once the path areas are registered.
    UpdateTileValues(true);
    // One path area per continent, its group ids the continent's id.
    for (size_t i = 0; i < floods.size(); ++i) {
        // The path area id comes from the manager's own counter and need not equal the continent
        // id, which is i + 1.
        uint16_t id = 0;
        NewPathAreaID(id);
        VHAIPathArea* const area = new VHAIPathArea;
        area->mPathAreaID = id;
        area->mContinentID = static_cast<uint16_t>(i + 1);
        // One tile can speak for the whole area because a flood joins tiles of a single kind.
        area->mTileKind = VHAIGetTileKind(floods[i][0]);
        for (long type = 1; type <= 4; ++type)
            area->SetGroupID(type, static_cast<uint16_t>(i + 1));
        area->Create(floods[i]);
        RegisterPathArea(area);
    }
    UpdateTileValues(false);
    FreeTileValues();
    // Sectors must exist and the sub-sector grid must be set before the loop below creates
    // sub-sectors from them.
    CreatePathSectors(sectorSize);
    LinkSectors();
    SetSubSectorGrid();
    for (VHAIPathSector* sector : mPathSectors) {
        if (sector == nullptr)
            continue;
        for (VHAIPathArea* area : mPathAreas) {
            if (area == nullptr)
                continue;
            std::vector<U2DPoint<long>> tiles;
            // Sector bounds are inclusive, and IsInside drops the part of a sector that reaches
            // past the grid. Comparing continent ids is enough to pick an area's tiles, since an
            // area covers one whole continent. Tiles of one area share a sub-sector even if they
            // do not touch within the sector.
            for (long x = sector->mFirstX; x <= sector->mLastX; ++x) {
                for (long y = sector->mFirstY; y <= sector->mLastY; ++y) {
                    if (IsInside(x, y) && GetContinentID(x, y) == area->mContinentID)
                        tiles.push_back(U2DPoint<long>(x, y));
                }
            }
            if (!tiles.empty())
                CreateSubSector(area->mTileKind, tiles);
        }
    }
    for (long x = 0; x < n; ++x) {
        for (long y = 0; y < n; ++y) {
            VHAIPathSubSector* const a = GetPathSubSectorAt(x, y);
            if (a == nullptr)
                continue;
            // The same neighbour is passed to AddNeighbor once for each pair of touching tiles, so
            // a long common side repeats it many times, and the pair is also met from the other
            // side.
            for (long dx = -1; dx <= 1; ++dx) {
                for (long dy = -1; dy <= 1; ++dy) {
                    VHAIPathSubSector* const b = GetPathSubSectorAt(x + dx, y + dy);
                    if (b != nullptr && b != a)
                        a->AddNeighbor(b);
                }
            }
        }
    }
}

Analysis::~Analysis()
{
    // Shutdown runs while the global still points here. The unit sets are emptied last, so the
    // next Analysis does not load on top of these.
    Shutdown();
    gContinentManager = nullptr;
    gUnitSetManager.Clear();
}

std::string Analysis::Digest() const
{
    char* buffer = nullptr;
    size_t size = 0;
    std::FILE* const file = open_memstream(&buffer, &size);
    DumpAreas(file);
    DumpSubSectors(file);
    // The stream must be closed before buffer and size are read: open_memstream brings them up to
    // date on a flush or close. The buffer comes from malloc and belongs to the caller, hence the
    // free below.
    std::fclose(file);
    std::string text(buffer, size);
    std::free(buffer);
    return text;
}

namespace {

// An empty list is written as a dash so that the label never stands alone: ids 2 and 5 under
// "chokes" give " chokes 2 5", no ids give " chokes -". The cast makes byte-sized ids print as
// numbers, not characters.
template <class List>
void WriteIDs(std::ostringstream& out, const char* label, const List& ids)
{
    out << ' ' << label;
    if (ids.empty())
        out << " -";
    for (const auto id : ids)
        out << ' ' << static_cast<long long>(id);
}

void WriteTile(std::ostringstream& out, const VHAIPathTest::PathWorld& world,
               const U2DPoint<long>& tile)
{
    const U2DPoint<long> a = world.Ascii(tile);
    out << " (" << a.mX << ',' << a.mY << ')';
}

} // namespace

std::string Analysis::Summary() const
{
    std::ostringstream out;
    const VHMap& map = mWorld.Map();
    const long n = static_cast<long>(map.mGridSize);
    out << "grid " << n << " height " << map.mMapHeight << " sector side "
        << mRegionInformation.mSectorSize << " region size " << gVHAIRegionSize << '\n';
    out << "tiles water " << mNumWaterTiles << " space " << mNumSpaceTiles << " other "
        << mNumOtherTiles << '\n';
    out << "continent grid " << (mContinentGrid != nullptr ? "kept" : "dropped") << '\n';
    // Slot 0 is not counted, as ids start at 1. The empty test is needed because size() is
    // unsigned and 0 - 1 would wrap to a huge number.
    out << "continents " << (mContinents.empty() ? 0 : mContinents.size() - 1) << '\n';
    for (const VHAIContinent* c : mContinents) {
        if (c == nullptr)
            continue;
        out << "continent " << c->mContinentID << " kind " << static_cast<int>(c->mContinentKind)
            << " area " << c->mAreaID << " tiles " << c->mTiles.GetCount() << " shore "
            << c->mShoreTiles.size();
        // Neighbours are held as pointers, so their ids are written; addresses would differ from
        // run to run.
        std::vector<uint16_t> neighbours;
        for (const VHAIContinent* other : c->mNeighbours)
            neighbours.push_back(other->mContinentID);
        WriteIDs(out, "neighbours", neighbours);
        WriteIDs(out, "hills", c->mHillIDs);
        WriteIDs(out, "forests", c->mForestIDs);
        WriteIDs(out, "chokes", c->mChokePointIDs);
        WriteIDs(out, "paths", c->mPathAreaIDs);
        for (long type = 1; type <= 4; ++type) {
            const std::string label = "groups" + std::to_string(type);
            WriteIDs(out, label.c_str(), c->mGroupIDs[type - 1]);
        }
        out << '\n';
    }
    // An ordered map keeps the kinds ascending, whatever order the areas come in.
    std::map<int64_t, long> byKind;
    for (const VHAIPathArea* a : mPathAreas) {
        if (a != nullptr)
            ++byKind[a->mTileKind];
    }
    out << "path areas " << (mPathAreas.empty() ? 0 : mPathAreas.size() - 1) << " by tile kind";
    for (const auto& [kind, count] : byKind)
        out << ' ' << kind << ':' << count;
    out << '\n';
    for (const VHAIPathArea* a : mPathAreas) {
        if (a == nullptr)
            continue;
        // A wall id of -1 means no wall. For a wall the word "unit" is written in place of the id,
        // so the text does not depend on unit numbering.
        out << "path area " << a->mPathAreaID << " kind " << a->mTileKind << " continent "
            << a->mContinentID << " area " << a->mAreaID << " tiles " << a->mTiles.GetCount()
            << " wall " << (a->mWallID != -1 ? "unit" : "-") << " groups " << a->GetGroupID(1)
            << ' ' << a->GetGroupID(2) << ' ' << a->GetGroupID(3) << ' ' << a->GetGroupID(4);
        WriteIDs(out, "sectors", a->mSectorIDs);
        out << '\n';
    }
    for (const VHAIHill* h : mHills) {
        if (h != nullptr)
            out << "hill " << h->mHillID << " continent " << h->mContinentID << " area "
                << h->mAreaID << " tiles " << h->mTiles.GetCount() << '\n';
    }
    for (const VHAIForest* f : mForests) {
        if (f != nullptr)
            out << "forest " << f->mForestID << " continent " << f->mContinentID << " area "
                << f->mAreaID << " tiles " << f->mTiles.GetCount() << " trees " << f->mTreeCounts[0]
                << ' ' << f->mTreeCounts[1] << ' ' << f->mTreeCounts[2] << " kind " << f->mKind
                << '\n';
    }
    out << "choke points " << (mChokePoints.empty() ? 0 : mChokePoints.size() - 1) << '\n';
    std::vector<U2DPoint<long>> tiles;
    for (const VHAIChokePoint* cp : mChokePoints) {
        if (cp == nullptr)
            continue;
        out << "choke point " << cp->mChokePointID << " continent " << cp->mContinentID << " area "
            << cp->mAreaID << " tiles " << cp->mTiles.GetCount();
        WriteIDs(out, "serials", cp->mAreaSerials);
        out << " at";
        tiles.clear();
        cp->mTiles.BuildPointList(tiles, 1);
        for (const U2DPoint<long>& t : tiles)
            WriteTile(out, mWorld, t);
        out << '\n';
    }
    out << "rectangle areas " << (mRectangleAreas.empty() ? 0 : mRectangleAreas.size() - 1) << '\n';
    // The first two counters are swapped against their labels: slot 0 counts type 2 and slot 1
    // counts type 1.
    out << "groups type2 " << mGroupCounters[0] << " type1 " << mGroupCounters[1] << " type3 "
        << mGroupCounters[2] << " type4 " << mGroupCounters[3] << '\n';
    out << "sectors " << (mPathSectors.empty() ? 0 : mPathSectors.size() - 1) << " sub-sectors "
        << (mPathSubSectors.empty() ? 0 : mPathSubSectors.size() - 1) << '\n';
    for (const VHAIPathSector* sector : mPathSectors) {
        // Sectors without sub-sectors get no line of their own but are still part of the total
        // above.
        if (sector == nullptr || sector->mSubSectors.empty())
            continue;
        out << "sector " << sector->mSectorID << " x " << sector->mFirstX << '-' << sector->mLastX
            << " y " << sector->mFirstY << '-' << sector->mLastY;
        WriteIDs(out, "paths", sector->mPathAreaIDs);
        std::vector<uint16_t> continents;
        for (const VHAIContinent* c : sector->mNeighbors)
            continents.push_back(c->mContinentID);
        WriteIDs(out, "continents", continents);
        out << '\n';
        for (const auto& [id, sub] : sector->mSubSectors) {
            out << "  sub-sector " << id << " kind " << sub->mKind << " path " << sub->mPathAreaID
                << " continent " << sub->mContinentID << " tiles " << sub->mTileCount << " centre";
            WriteTile(out, mWorld, sub->mLocation);
            std::vector<uint16_t> neighbours;
            for (const VHAIPathSubSector* other : sub->mNeighbors)
                neighbours.push_back(other->mID);
            WriteIDs(out, "neighbours", neighbours);
            out << " links";
            if (sub->mLinks.empty())
                out << " -";
            // A link is written as target:first/second, with 0 for a null side: target 12 through
            // sub-sector 4 with no second gives " 12:4/0".
            for (const auto& [to, link] : sub->mLinks)
                out << ' ' << to << ':' << (link.first != nullptr ? link.first->mID : 0) << '/'
                    << (link.second != nullptr ? link.second->mID : 0);
            out << '\n';
        }
    }
    std::map<int, long> values;
    for (long x = 0; x < n; ++x) {
        for (long y = 0; y < n; ++y) {
            // Grid locations without a tile are left out, so the counts add up to the number of
            // tiles on the map.
            if (const VHTile* const tile = map.GetTileAtLocation(x, y))
                ++values[tile->mTileValue];
        }
    }
    out << "tile values";
    for (const auto& [value, count] : values)
        out << ' ' << value << ':' << count;
    out << '\n';
    // Every area's tiles and hull and every sub-sector's tiles, folded into one number.
    const std::string dump = Digest();
    // This is the 64-bit FNV-1a hash: xor the byte in, then multiply, with unsigned overflow as
    // part of the method. The cast to uint8_t keeps a negative char from being sign-extended into
    // the upper bits.
    uint64_t hash = 14695981039346656037ull;
    for (const char ch : dump) {
        hash ^= static_cast<uint8_t>(ch);
        hash *= 1099511628211ull;
    }
    out << "digest " << std::hex << hash << std::dec << '\n';
    return out.str();
}

namespace {

using VHAIPathTest::Rows;

// A square of one character with rectangles of others painted on it.
struct Paint
{
    long mColumn;
    long mRow;
    long mWidth;
    long mHeight;
    char mChar;
};

// Later rectangles overwrite earlier ones, so the order of the list matters: the island's 8 x 8
// block covers 4 to 11, the 6 x 6 block then covers 5 to 10 and leaves a rim one tile wide.
// Rectangles must fit inside the square, as the indices are not checked.
Rows Painted(long side, char fill, std::initializer_list<Paint> paints)
{
    Rows rows(static_cast<size_t>(side), std::string(static_cast<size_t>(side), fill));
    for (const Paint& p : paints) {
        for (long r = p.mRow; r < p.mRow + p.mHeight; ++r) {
            for (long c = p.mColumn; c < p.mColumn + p.mWidth; ++c)
                rows[static_cast<size_t>(r)][static_cast<size_t>(c)] = p.mChar;
        }
    }
    return rows;
}

std::vector<FixtureMap> MakeFixtureMaps()
{
    std::vector<FixtureMap> maps;
    // Open land, cliffs around the ASCII map.
    maps.push_back({"open16", Painted(16, '.', {}), {}, {}, kVHAITerrainCliffs});
    // Sea to the map's edge around a 6 x 6 island with a shallow rim.
    maps.push_back({"island16",
                    Painted(16, '~', {{4, 4, 8, 8, ','}, {5, 5, 6, 6, '.'}}),
                    {},
                    {},
                    kVHAITerrainDeepWater});
    // Two lakes reaching the ASCII map's sides, three land tiles apart.
    maps.push_back({"twolakes24",
                    Painted(24, '.', {{0, 9, 10, 6, '~'}, {13, 9, 11, 6, '~'}}),
                    {},
                    {},
                    kVHAITerrainCliffs});
    // A wall line of player 1 with a gate across the map, a piece of player 2's wall below its
    // end, and two neighbouring houses of the two players.
    Rows walls = Painted(20, ' ',
                         {{0, 10, 20, 1, 'W'},
                          {9, 10, 1, 1, 'G'},
                          {0, 11, 1, 1, 'w'},
                          {3, 3, 1, 1, 'H'},
                          {5, 3, 1, 1, 'h'}});
    // The gate is painted after the wall line and replaces its piece at column 9.
    maps.push_back({"walls20", Painted(20, '.', {}), walls, {}, kVHAITerrainCliffs});
    // Forests of seven and six trees and a lone tree.
    Rows trees = Painted(
        20, ' ', {{2, 2, 3, 2, 'T'}, {2, 4, 1, 1, 'T'}, {12, 3, 2, 3, 'T'}, {8, 14, 1, 1, 'T'}});
    // Trees belong to the unit layer over plain land. The first forest is 3 x 2 plus one tree
    // below it, 7 in all; the second is 2 x 3, which makes 6.
    maps.push_back({"forest20", Painted(20, '.', {}), trees, {}, kVHAITerrainCliffs});
    // A plateau of level 3 around level 4 around level 5.
    Rows levels = Painted(20, '0', {{5, 5, 10, 10, '3'}, {7, 7, 6, 6, '4'}, {9, 9, 2, 2, '5'}});
    // The squares cover 5 to 14, 7 to 12 and 9 to 10, so levels 3 and 4 each show as a ring two
    // tiles wide.
    maps.push_back({"hills20", Painted(20, '.', {}), {}, levels, kVHAITerrainCliffs});
    return maps;
}

} // namespace

const std::vector<FixtureMap>& FixtureMaps()
{
    // Built on the first call and kept until the program ends, so references into the list stay
    // valid.
    static const std::vector<FixtureMap> maps = MakeFixtureMaps();
    return maps;
}

std::string SummaryPath(const std::string& name)
{
    return std::string(VH_SOURCE_DIR) + "/tests/Varnhold/AI Thread/data/" + name + ".txt";
}

} // namespace VHAIAnalysisTest
