#include "VHAIAnalysisTestMap.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "FSFileSpec.h"
#include "VHDbFileNames.h"
#include "VHDbFindFile.h"
#include "VHMap.h"
#include "VHTile.h"
#include "VHUnitSetManager.h"

namespace VHAIAnalysisTest {

namespace {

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

Analysis::Analysis(VHAIPathTest::PathWorld& world, long sectorSize) : mWorld(world)
{
    gContinentManager = this;
    // The unit sets name the wall classes.
    FSFileSpec* sets = nullptr;
    if (VHDbFindFile(world.mClasses.mPath, kDbUnitSetFile, sets) == keseOK)
        VHLoadUnitSets(sets);
    delete sets;
    VHMap& map = world.Map();
    const long n = static_cast<long>(map.mGridSize);
    SetContinentGrid(static_cast<uint64_t>(n), static_cast<uint64_t>(n));
    // Continents by flood fill, scanned x then y.
    std::vector<std::vector<U2DPoint<long>>> floods;
    for (long x = 0; x < n; ++x) {
        for (long y = 0; y < n; ++y) {
            if (map.GetTileAtLocation(x, y) == nullptr || GetContinentID(x, y) != 0)
                continue;
            const uint16_t id = static_cast<uint16_t>(floods.size() + 1);
            const uint8_t kind = KindOf(map, x, y);
            std::vector<U2DPoint<long>> tiles;
            std::vector<U2DPoint<long>> stack = {U2DPoint<long>(x, y)};
            SetContinentID(x, y, id);
            while (!stack.empty()) {
                const U2DPoint<long> p = stack.back();
                stack.pop_back();
                tiles.push_back(p);
                const long steps[4][2] = {{0, -1}, {-1, 0}, {1, 0}, {0, 1}};
                for (const auto& step : steps) {
                    const long nx = p.mX + step[0];
                    const long ny = p.mY + step[1];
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
    CreateAdjacency();
    for (long x = 0; x < n; ++x) {
        for (long y = 0; y < n; ++y) {
            const uint16_t a = GetContinentID(x, y);
            if (a == 0)
                continue;
            for (long dx = -1; dx <= 1; ++dx) {
                for (long dy = -1; dy <= 1; ++dy) {
                    const uint16_t b = GetContinentID(x + dx, y + dy);
                    if (b != 0 && b != a)
                        SetAdjacent(a, b);
                }
            }
            if (GetContinentByID(a)->mContinentKind != kVHContinentBorder)
                AddTileValue(&map, x, y);
        }
    }
    SortTileLists();
    for (const U2DPoint<long>& shore : mShoreTiles) {
        VHAIContinent* const continent = GetContinentByID(GetContinentID(shore.mX, shore.mY));
        continent->mShoreTiles.push_back(shore);
    }
    AllocateTileValues();
    UpdateTileValues(true);
    // One path area per continent, its group ids the continent's id.
    for (size_t i = 0; i < floods.size(); ++i) {
        uint16_t id = 0;
        NewPathAreaID(id);
        VHAIPathArea* const area = new VHAIPathArea;
        area->mPathAreaID = id;
        area->mContinentID = static_cast<uint16_t>(i + 1);
        area->mTileKind = VHAIGetTileKind(floods[i][0]);
        for (long type = 1; type <= 4; ++type)
            area->SetGroupID(type, static_cast<uint16_t>(i + 1));
        area->Create(floods[i]);
        RegisterPathArea(area);
    }
    UpdateTileValues(false);
    FreeTileValues();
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
    std::fclose(file);
    std::string text(buffer, size);
    std::free(buffer);
    return text;
}

} // namespace VHAIAnalysisTest
