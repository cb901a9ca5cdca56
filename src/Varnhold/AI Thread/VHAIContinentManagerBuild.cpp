// The map analysis build: Clear makes the continents (with their grid, adjacency and shore) and
// the hills; BuildRegions the tile values, path areas, forests, path sectors, choke points,
// path-area groups and scenario rectangles. Floods scan x from N-1 down to 0 and, for each x, y from N-1 down to 0, so that every
// machine numbers the regions alike.
#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "ESVerify.h"
#include "VHAIAStarRegionGoals.h"
#include "VHAIChokePoints.h"
#include "VHAIContinentManager.h"
#include "VHMap.h"
#include "VHModOverridables.h"
#include "VHSMArea.h"
#include "VHScenarioHost.h"
#include "VHTile.h"
#include "VHUnit.h"
#include "VHUnitClass.h"
#include "VHWorld.h"

namespace {

// Region ids run from 1 to 65534. 0 marks an unlabelled tile, and a flood that would need id 65535
// is refused, so a uint16_t id can't wrap back to 0.
constexpr uint16_t kVHAILastRegionID = 0xFFFF;

using BuildRegionsFunction = bool (*)(VHAIContinentManager*, VHMap*);
// BuildRegions calls whatever is registered here and adds nothing around the call. A replacement
// gets the manager as its first argument and has to do the closing work of BuildRegionsBody
// itself, such as setting mClearing back to 0.
VHModOverridable* const sBuildRegions =
    gVHModOverridables.Add("VHAIContinentManager::BuildRegions", kVHOverridableSimulation,
                           &VHAIContinentManager::BuildRegionsBody);

// Small games drop the continent grid after the build: the queries then search the sectors.
constexpr long kVHAIGridMapHeight = 74;
constexpr uint64_t kVHAIGridPlayers = 4;
constexpr uint64_t kVHAIGridPopulationLimit = 999;

// Scans the map and floods every real, unlabelled tile that `starts` accepts; `corner` gives the
// flood's corner rule. False when the goal's ids ran out before the scan ended.
template <class Machine, class Labelled, class Starts, class Corner, class Create, class NextID>
bool FloodMap(Machine& machine, VHMap* map, Labelled labelled, Starts starts, Corner corner,
              Create create, NextID nextID)
{
    const long n = static_cast<long>(map->mGridSize);
    machine.PrepareGrid(n, n);
    for (long x = n; x-- > 0;) {
        for (long y = n; y-- > 0;) {
            // The order matters: the null test comes first because the starts and corner functions
            // read the tile without testing it. The label test then passes over tiles that an
            // earlier flood took.
            if (map->GetTileAtLocation(x, y) == nullptr || labelled(machine.LabelAt(x, y)) ||
                !starts(x, y))
                continue;
            // Tested only once another start tile is found, so a map with exactly 65534 regions
            // still completes. The regions made before the stop stay in the goal for the caller to
            // take.
            if (nextID() == kVHAILastRegionID)
                return false;
            // The corner rule is chosen from the start tile and must be set before Run.
            machine.mCornerRule = corner(x, y);
            machine.SetStart(x, y);
            // The grid ends at n - 1, so (n, n) equals no tile and the search has no tile at which
            // it could arrive.
            machine.SetGoal(n, n);
            machine.Run();
            machine.mGoal.CollectTiles();
            create();
        }
    }
    return true;
}

} // namespace

// Starts a new analysis: drops the old one, then makes continents and hills. Hills come second
// because their start test asks for the tile's continent; if the continents run out of ids, no
// hills are made.
bool VHAIContinentManager::Clear(VHMap* map)
{
    // Stays 1 after Clear returns; the finish step of BuildRegionsBody sets it back to 0.
    mClearing = 1;
    mBuildOverflow = false;
    Reset();
    FreeAdjacency();
    FreeContinentGrid();
    FreeTileValues();
    FreeSubSectorGrid();
    // No map counts as success: the old analysis is gone and nothing takes its place.
    if (map == nullptr)
        return true;
    if (!CreateContinents(map) || !CreateHills(map)) {
        // BuildRegionsBody reads this flag and refuses to build on a stopped analysis.
        mBuildOverflow = true;
        return false;
    }
    return true;
}

// Floods the map into continents, takes them over from the flood's goal, registers each as an area
// and then builds the grid from the labels. On id overflow the continents made so far are kept but
// the grid isn't built.
bool VHAIContinentManager::CreateContinents(VHMap* map)
{
    VHAIContinentMachine machine(map);
    const bool complete = FloodMap(
        machine, map, [](const VHAIContinentLabel& label) { return label.mID != 0; },
        [](long, long) { return true; },
        [map](long x, long y) -> uint8_t {
            const VHTile* const tile = map->GetTileAtLocation(x, y);
            // A flood that starts on a cliff or a map-edge tile runs with corner rule 0, any other
            // with 1.
            return tile->mTerrainType == kVHAITerrainCliffs || map->IsEdgeTile(U2DPoint<long>(x, y))
                       ? 0
                       : 1;
        },
        [&machine] { machine.mGoal.CreateContinent(); },
        [&machine] { return machine.mGoal.mNextID; });
    // The old continents must go before assign overwrites the table, which holds the pointers to
    // them.
    DeleteContinents();
    // Zeroed before the loop below counts the tiles of each new continent, so that a second build
    // doesn't add to the first.
    mNumWaterTiles = mNumSpaceTiles = mNumOtherTiles = 0;
    // The table is indexed by id and slot 0 stays null. With continents 1 to 3 made, the next id
    // is 4 and the table gets four slots.
    mContinents.assign(machine.mGoal.mNextID, nullptr);
    for (auto& [id, continent] : machine.mGoal.mContinents) {
        CountContinentTiles(*continent);
        continent->mAreaID = NewAreaID();
        AddArea(continent);
        mContinents[id] = continent;
    }
    // The table owns the continents from here on; emptying the goal's map leaves the machine no
    // pointers to them when it goes out of scope.
    machine.mGoal.mContinents.clear();
    mContinentCount = mContinents.size();
    if (!complete) {
        ESReportMessage("Map analysis stopped: the map has more than %u continents.\n",
                        static_cast<unsigned>(kVHAILastRegionID - 1));
        return false;
    }
    CreateContinentGrid(machine, map);
    return true;
}

// Copies the flood's labels into the grid and derives from them which continents touch and where
// the shore runs. It needs mContinents filled, since links and shore tiles are stored on the
// continent objects.
void VHAIContinentManager::CreateContinentGrid(const VHAIAStarContinentStorage& labels, VHMap* map)
{
    const long n = static_cast<long>(map->mGridSize);
    FreeAdjacency();
    mShoreTiles.clear();
    SetContinentGrid(static_cast<uint64_t>(n), static_cast<uint64_t>(n));
    mContinentCount = mContinents.size();
    CreateAdjacency();
    const auto link = [this](uint16_t id, uint16_t other) {
        SetAdjacent(id, other);
        VHAIContinent* const a = GetContinentByID(id);
        VHAIContinent* const b = GetContinentByID(other);
        if (a == nullptr || b == nullptr)
            return;
        // A shared border calls link once for each pair of touching tiles, so both lists are
        // searched first to hold each neighbour once.
        if (std::find(a->mNeighbours.begin(), a->mNeighbours.end(), b) == a->mNeighbours.end())
            a->mNeighbours.push_back(b);
        if (std::find(b->mNeighbours.begin(), b->mNeighbours.end(), a) == b->mNeighbours.end())
            b->mNeighbours.push_back(a);
    };
    for (long x = 0; x < n; ++x) {
        for (long y = 0; y < n; ++y) {
            const VHAIContinentLabel& label = labels.LabelAt(x, y);
            mContinentGrid[GridIndex(x, y)] = label.mID;
            if (label.mID == 0)
                continue;
            // Each continent is entered as adjacent to itself, border continents included.
            // GetConnectedIDs therefore returns the id it was asked about, and GetAdjacentIDs has
            // to take it out.
            SetAdjacent(label.mID, label.mID);
            if (label.mKind == kVHContinentBorder)
                continue;
            // Looking only at x - 1 and y - 1 meets each pair of side-by-side tiles once: (3,5)
            // checks (2,5) and (3,4), and its pair with (4,5) is checked when x reaches 4. Tiles
            // that touch only at a corner make no link.
            const long sides[2][2] = {{x - 1, y}, {x, y - 1}};
            for (const auto& side : sides) {
                if (side[0] < 0 || side[1] < 0)
                    continue;
                const VHAIContinentLabel& other = labels.LabelAt(side[0], side[1]);
                if (other.mID != label.mID && other.mID != 0 && other.mKind != kVHContinentBorder)
                    link(label.mID, other.mID);
            }
            AddTileValue(map, x, y);
        }
    }
    // The shore tiles found so far, last to first; the land tiles next to them are appended.
    const long neighbours[8][2] = {{-1, 0}, {-1, 1}, {-1, -1}, {1, 0},
                                   {1, 1},  {1, -1}, {0, -1},  {0, 1}};
    // The size is read once, so tiles that AddShoreTile appends during the loop aren't visited.
    // With 10 tiles at the start, i runs from 9 to 0 and entries from 10 on are left alone.
    for (size_t i = mShoreTiles.size(); i-- > 0;) {
        // Must be a copy: AddShoreTile appends to this same vector, and a reference into it would
        // dangle once the vector reallocates.
        const U2DPoint<long> p = mShoreTiles[i];
        if (!IsInside(p.mX, p.mY))
            continue;
        VHAIContinent* const continent = GetContinentByID(GetContinentID(p.mX, p.mY));
        if (continent == nullptr)
            continue;
        continent->mShoreTiles.push_back(p);
        // Only water and space tiles reach out to their neighbours; a shore tile on another kind
        // of continent is just noted on that continent.
        if (continent->mContinentKind != kVHContinentWater &&
            continent->mContinentKind != kVHContinentSpace)
            continue;
        for (const auto& step : neighbours)
            AddShoreTile(U2DPoint<long>(p.mX + step[0], p.mY + step[1]), p, mShoreTiles);
    }
    // Sorting waits until here because the loop above still appends to both the manager's list and
    // the continents' lists.
    SortTileLists();
    for (size_t id = mContinents.size(); id-- > 1;) {
        if (mContinents[id] != nullptr)
            mContinents[id]->SortTiles(true);
    }
}

// Adds a land tile that borders the water or space tile `to`. False means the tile was added or
// lies off the grid; true means it is on the grid but isn't land, or is shallow water. A land tile
// beside two such tiles is appended once for each.
bool VHAIContinentManager::AddShoreTile(const U2DPoint<long>& from, const U2DPoint<long>& to,
                                        std::vector<U2DPoint<long>>& list)
{
    if (!IsInside(from.mX, from.mY))
        return false;
    VHAIContinent* const continent = GetContinentByID(GetContinentID(from.mX, from.mY));
    VHMap* const map = VHAIWorldMap();
    // Without a world map the shallow-water test is skipped and the continent's kind decides
    // alone.
    const VHTile* const tile = map != nullptr ? map->GetTileAtLocation(from) : nullptr;
    if (continent == nullptr || continent->mContinentKind != kVHContinentLand ||
        (tile != nullptr && tile->mTerrainType == kVHAITerrainShallowWater))
        return true;
    list.push_back(from);
    continent->mShoreTiles.push_back(from);
    // The land continent's shore list also receives the tile across the shore, so it holds tiles
    // that aren't its own.
    continent->mShoreTiles.push_back(to);
    return false;
}

// Floods raised ground into hills. The continent grid must be filled first, both for the start
// test and so that each hill can be listed on its continent.
bool VHAIContinentManager::CreateHills(VHMap* map)
{
    VHAIHillMachine machine(map);
    const bool complete = FloodMap(
        machine, map, [](const VHAIHillLabel& label) { return label.mHillID != 0; },
        [this, map](long x, long y) {
            if (!IsInside(x, y))
                return false;
            const VHAIContinent* const continent = GetContinentByID(GetContinentID(x, y));
            const VHTile* const tile = map->GetTileAtLocation(x, y);
            if (continent == nullptr || continent->mContinentKind == kVHContinentWater ||
                continent->mContinentKind == kVHContinentSpace ||
                tile->mTerrainType == kVHAITerrainCliffs)
                return false;
            // The start test in single precision; the flood's own test rounds a double sum, so
            // a tile on the boundary may start a hill that then refuses it.
            const float level = tile->mElevation / (0.5f * map->mElevationStep) + 0.00001f;
            // Levels are half elevation steps, so a start tile must lie at least two full steps
            // up. With a step of 2, an elevation of 4 gives 4.00001 and level 4, which starts a
            // hill; 3.9 gives level 3 and doesn't. The small addend lifts values that rounding
            // left just under a level.
            return static_cast<long>(std::floor(level)) >= 4;
        },
        [](long, long) -> uint8_t { return 0; }, [&machine] { machine.mGoal.CreateHill(); },
        [&machine] { return machine.mGoal.mNextID; });
    mHills.assign(machine.mGoal.mNextID, nullptr);
    for (auto& [id, hill] : machine.mGoal.mHills) {
        hill->mAreaID = NewAreaID();
        mHills[id] = hill;
        // GetHillAt searches only the hills listed on the tile's continent, so a hill missing from
        // this list couldn't be found by tile.
        if (VHAIContinent* const continent = GetContinentByID(hill->mContinentID))
            VHAIInsertSortedID(continent->mHillIDs, id);
        AddArea(hill);
    }
    machine.mGoal.mHills.clear();
    if (!complete) {
        ESReportMessage("Map analysis stopped: the map has more than %u hills.\n",
                        static_cast<unsigned>(kVHAILastRegionID - 1));
        return false;
    }
    return true;
}

// One series of floods yields both path areas and forests; the sectors are then cut from the same
// machine's labels. Returns false when the path-area ids run out or when CreatePathSectors fails.
bool VHAIContinentManager::CreatePathAreas(VHMap* map)
{
    VHAIPathAreaMachine machine(map);
    const bool complete = FloodMap(
        machine, map, [](uint16_t label) { return label != 0; },
        [this](long x, long y) { return GetContinentByID(GetContinentID(x, y)) != nullptr; },
        [](long, long) -> uint8_t { return 1; }, [&machine] { machine.mGoal.CreateAreas(); },
        [&machine] { return machine.mGoal.mNextPathAreaID; });
    VHAIAStarPathAreaGoal& goal = machine.mGoal;
    mPathAreas.assign(goal.mNextPathAreaID, nullptr);
    mNextPathAreaID = goal.mNextPathAreaID;
    for (auto& [id, area] : goal.mPathAreas) {
        area->mAreaID = NewAreaID();
        mPathAreas[id] = area;
        // CreatePathAreaKind falls back on the continent's own search for tiles that the sectors
        // can't answer, so each area is listed with its continent here.
        if (VHAIContinent* const continent = GetContinentByID(area->mContinentID))
            continent->AddPathAreaID(id);
        AddArea(area);
    }
    goal.mPathAreas.clear();
    mForests.assign(goal.mNextForestID, nullptr);
    for (auto& [id, forest] : goal.mForests) {
        forest->mAreaID = NewAreaID();
        mForests[id] = forest;
        if (VHAIContinent* const continent = GetContinentByID(forest->mContinentID))
            VHAIInsertSortedID(continent->mForestIDs, id);
        AddArea(forest);
    }
    goal.mForests.clear();
    if (!complete) {
        ESReportMessage("Map analysis stopped: the map has more than %u path areas.\n",
                        static_cast<unsigned>(kVHAILastRegionID - 1));
        // Clear sets this flag for its own two steps; this step runs later, from BuildRegionsBody,
        // and so has to set it here.
        mBuildOverflow = true;
        return false;
    }
    // The sectors read the path-area labels the flood left in its storage.
    machine.ResetNodes();
    if (!CreatePathSectors(map, &machine))
        return false;
    // Gives each sector the continents found among its sub-sectors. FindContinent searches exactly
    // this list, so once the continent grid is freed, tile-to-continent queries depend on it. Slot
    // 0 is skipped.
    for (size_t id = mPathSubSectors.size(); id-- > 1;) {
        VHAIPathSubSector* const subSector = mPathSubSectors[id];
        if (subSector == nullptr || subSector->mSector == nullptr)
            continue;
        if (VHAIContinent* const continent = GetContinentByID(subSector->mContinentID))
            subSector->mSector->AddNeighbor(continent);
    }
    return true;
}

namespace {

// Whether the tile holds a finished, live unit of one of the unit types.
bool HoldsUnitOfType(const VHTile* tile, std::initializer_list<int64_t> types)
{
    for (const RTSTUnitList* node = tile->mUnitList; node != nullptr; node = node->mNext) {
        const VHUnit* const unit = node->mUnit;
        const VHUnitClass* const c = unit != nullptr ? unit->GetUnitClass() : nullptr;
        // A null unit also leaves c null, so testing c first makes the reads of unit that follow
        // valid.
        if (c == nullptr || unit->mHitPoints <= 0 || unit->IsFoundation())
            continue;
        for (int64_t type : types) {
            if (c->mUnitType == type)
                return true;
        }
    }
    return false;
}

// The slot of a group type in mGroupCounters (types 2, 1, 3 and 4).
size_t GroupCounterSlot(long type)
{
    // The default case stands for type 4; CreatePathAreaKind turns away anything outside 1 to 4
    // before it asks for a slot.
    switch (type) {
    case 2: return 0;
    case 1: return 1;
    case 3: return 2;
    default: return 3;
    }
}

} // namespace

// Joins path areas into groups for one group type. A cache maps each tile to its path area, and
// floods then start from tiles whose area qualifies and has no group of that type yet.
// GetContinent later reads the result through GetGroupID.
void VHAIContinentManager::CreatePathAreaKind(VHMap* map, long type)
{
    if (map == nullptr || type < 1 || type > 4)
        return;
    const long n = static_cast<long>(map->mGridSize);
    // Indexed x * n + y, so on a 100-tile grid tile (3,7) is entry 307. Tiles without a path area
    // stay null.
    std::vector<VHAIPathArea*> cache(static_cast<size_t>(n * n), nullptr);
    for (long x = 0; x < n; ++x) {
        for (long y = 0; y < n; ++y) {
            if (IsInside(x, y) && map->GetTileAtLocation(x, y) != nullptr) {
                // Before the path sectors exist the continent's own list answers.
                const U2DPoint<long> p(x, y);
                VHAIPathArea* area = GetPathAreaAt(p);
                if (area == nullptr) {
                    const VHAIContinent* const continent = GetContinentByID(GetContinentID(x, y));
                    area = continent != nullptr ? continent->GetPathAreaAt(p) : nullptr;
                }
                cache[static_cast<size_t>(x * n + y)] = area;
            }
        }
    }
    VHAIPathAreaMachine machine(map);
    machine.mGoal.mGroupType = type;
    // The goal keeps a bare pointer into the vector, so the cache must not be resized and must
    // outlive the floods.
    machine.mGoal.mAreaCache = cache.data();
    machine.mGoal.mCacheSide = static_cast<uint64_t>(n);
    const auto qualifies = [&](long x, long y) {
        const VHTile* const tile = map->GetTileAtLocation(x, y);
        const VHAIPathArea* const area = cache[static_cast<size_t>(x * n + y)];
        // Groups belong to whole areas, not to tiles: once an area has its group, none of its
        // other tiles starts a flood.
        if (area == nullptr || area->GetGroupID(type) != 0)
            return false;
        const long terrain = tile->mTerrainType;
        const int64_t kind = area->mTileKind;
        switch (type) {
        case 1:
            if ((terrain != kVHAITerrainDeepWater && terrain != kVHAITerrainShallowWater) ||
                kind == kVHTileKindResource)
                return false;
            // A blocked tile in water still counts when one of the listed units stands on it,
            // finished and alive; otherwise the blocked kind would cut the tile out of the group.
            return kind == kVHTileKindWater ||
                   (kind >= kVHTileKindShallow && kind <= kVHTileKindWaterPositive) ||
                   (kind == kVHTileKindBlocked && HoldsUnitOfType(tile, {65, 36}));
        // Shallow water passes here as well as in type 1, so one area can have a group of both
        // types.
        case 2:
            return terrain != kVHAITerrainDeepWater && terrain != kVHAITerrainSpace &&
                   kind != kVHTileKindResource;
        case 3:
            if (terrain != kVHAITerrainSpace || kind == kVHTileKindResource)
                return false;
            return kind == kVHTileKindSpace ||
                   (kind == kVHTileKindBlocked && HoldsUnitOfType(tile, {728, 770, 799}));
        default: return terrain != kVHAITerrainSpace && !map->IsEdgeTile(U2DPoint<long>(x, y));
        }
    };
    FloodMap(
        machine, map, [](uint16_t label) { return label != 0; }, qualifies,
        [map](long x, long y) -> uint8_t {
            return map->GetTileAtLocation(x, y)->mTerrainType == 3 ||
                           map->IsEdgeTile(U2DPoint<long>(x, y))
                       ? 0
                       : 1;
        },
        [&machine] { machine.mGoal.CreateAreas(); },
        [&machine] { return static_cast<uint16_t>(machine.mGoal.mGroupCounter + 1); });
    // The counter holds the last group id used, not the next one, which is why the id function
    // above adds 1.
    mGroupCounters[GroupCounterSlot(type)] = machine.mGoal.mGroupCounter;
}

namespace {

// Whether a scenario area makes a rectangle area: set, no NaN edge, and a non-empty rectangle.
// The rectangle's y grows from its top edge (the low tile y) to its bottom edge.
bool HasRectangle(const VHSMArea* area)
{
    if (area == nullptr || area->IsUnset())
        return false;
    const GERectangle& r = area->mRectangle;
    const float edges[4] = {r.left, r.right, r.top, r.bottom};
    for (float edge : edges) {
        if (std::isnan(edge))
            return false;
    }
    // Strict comparisons on the raw edges: 5.0 to 5.0 is empty and refused, while 5.2 to 5.8 is
    // kept and covers tile 5 after truncation.
    return r.right > r.left && r.bottom > r.top;
}

// An edge clamped to the grid [0, n - 1], then truncated.
long ClampEdge(float edge, long n)
{
    // On a 100-tile grid -3 gives 0, 42.7 gives 42 and 150 gives 99. The edge must not be NaN;
    // HasRectangle filters those out beforehand.
    if (edge <= 0.0f)
        return 0;
    if (edge >= static_cast<float>(n - 1))
        return n - 1;
    return static_cast<long>(edge);
}

} // namespace

void VHAIContinentManager::CreateScenarioAreas(VHMap* map)
{
    if (map == nullptr)
        return;
    std::vector<VHSMArea*> areas;
    VHScenario().GetScenarioAreas(areas);
    const long n = static_cast<long>(map->mGridSize);
    if (n <= 0)
        return;
    size_t count = 0;
    for (const VHSMArea* area : areas)
        count += HasRectangle(area) ? 1 : 0;
    // Leaves before the deletion below, so a scenario without usable rectangles keeps the areas of
    // an earlier call.
    if (count == 0)
        return;
    // Areas of an earlier call leave the registry before they are deleted.
    for (const VHAIRectangleArea* old : mRectangleAreas) {
        if (old != nullptr)
            mAreas.erase(old->mAreaID);
    }
    DeleteRectangleAreas();
    // Sized for each accepted rectangle plus the empty slot 0. Rectangles dropped below as off the
    // grid take no index, so fewer areas than slots may result.
    mRectangleAreas.assign(count + 1, nullptr);
    uint16_t index = 0;
    for (size_t i = areas.size(); i-- > 0;) {
        const VHSMArea* const scenarioArea = areas[i];
        if (!HasRectangle(scenarioArea))
            continue;
        const GERectangle& rectangle = scenarioArea->mRectangle;
        // Clamping alone would turn a rectangle left of the grid into column 0, since both of its
        // edges become 0. The test on the unclamped edges below drops such rectangles.
        const long left = ClampEdge(rectangle.left, n);
        const long right = ClampEdge(rectangle.right, n);
        // Here `bottom` is the low y and `top` the high one, the reverse of the source's names. A
        // source top of 10 and bottom of 20 give rows 10 to 20, both included.
        const long bottom = ClampEdge(rectangle.top, n);
        const long top = ClampEdge(rectangle.bottom, n);
        // Wholly off the grid on one side: nothing is left of it.
        if (rectangle.right < 0.0f || rectangle.bottom < 0.0f ||
            rectangle.left > static_cast<float>(n - 1) || rectangle.top > static_cast<float>(n - 1))
            continue;
        std::vector<U2DPoint<long>> tiles;
        for (long x = left; x <= right; ++x) {
            for (long y = bottom; y <= top; ++y)
                tiles.push_back(U2DPoint<long>(x, y));
        }
        if (tiles.empty())
            continue;
        VHAIRectangleArea* const area = new VHAIRectangleArea();
        area->mIndex = ++index;
        area->mAreaID = NewAreaID();
        area->mScenarioAreaID = scenarioArea->mID;
        area->mRectangle = U2DRectangle<long>(top, left, right, bottom);
        area->Create(tiles);
        AddRectangleArea(area);
    }
}

bool VHAIContinentManager::BuildRegions(VHMap* map)
{
    return sBuildRegions->Get<BuildRegionsFunction>()(this, map);
}

// The steps depend on each other: tile values feed the path areas, the groups join path areas, and
// the continent grid goes last because earlier steps look up continents. Each return goes through
// finish.
bool VHAIContinentManager::BuildRegionsBody(VHAIContinentManager* manager, VHMap* map)
{
    VHAIContinentManager& m = *manager;
    // Drops the working grids whatever the outcome and ends the state that Clear began. Sub-sector
    // queries then search the sectors.
    const auto finish = [&m](bool built) {
        m.FreeTileValues();
        m.FreeSubSectorGrid();
        m.mChecksum = 0;
        m.mClearing = 0;
        return built;
    };
    if (map == nullptr)
        return finish(true);
    // A Clear that stopped leaves no continents to build on.
    if (m.mBuildOverflow) {
        ESReportMessage("Map analysis stopped: the regions are not built.\n");
        return finish(false);
    }
    m.AllocateTileValues();
    m.UpdateTileValues(true);
    if (!m.CreatePathAreas(map))
        return finish(false);
    VHAIBuildChokePoints(map, VHAIChokePassCount(map->mMapHeight));
    m.PruneChokePoints();
    m.UpdateTileValues(false);
    // Only the groups of types 1 and 2 are made by this build, not those of types 3 and 4.
    m.CreatePathAreaKind(map, 1);
    m.CreatePathAreaKind(map, 2);
    m.CreateScenarioAreas(map);
    m.FreeTileValues();
    // All three limits are inclusive and must hold together: height 74 with 4 players and a limit
    // of 999 is small, while a fifth player keeps the grid.
    const bool smallGame = gWorld != nullptr && map->mMapHeight <= kVHAIGridMapHeight &&
                           gWorld->mNumPlayers <= kVHAIGridPlayers &&
                           gWorld->mPopulationLimit <= kVHAIGridPopulationLimit;
    if (smallGame)
        m.FreeContinentGrid();
    return finish(true);
}
