// The driver of a script's map: the attempts until the map is playable, and one attempt's set-up
// of the record (seeds, sizes, unit types, textures, grids, teams) and generation steps.
#include <cmath>
#include <cstring>

#include "ESErrorLog.h"
#include "FSFileSpec.h"
#include "PIMModule.h"
#include "PlatText.h"
#include "RTSTile.h"
#include "TMTime.h"
#include "VHGameOptions.h"
#include "VHMap.h"
#include "VHModOverridables.h"
#include "VHPlayer.h"
#include "VHPresentationHost.h"
#include "VHRMNumbers.h"
#include "VHRandomMap.h"
#include "VHTerrainTable.h"
#include "VHUnitClass.h"
#include "VHUnitClassTable.h"

namespace {

// The driver's overridable members: each forwards through its slot to its own body.
template <auto kBase>
using ModSlot = VHModMemberSlot<kBase>;

// Registered while the program's statics are set up. InitializeValues calls through this slot, so
// a replacement takes over the whole of InitializeValuesBase, including the seeding of both
// generators.
VHModOverridable* const sInitializeValuesSlot = ModSlot<&VHRandomMap::InitializeValuesBase>::Add(
    "VHRandomMap::InitializeValues", kVHOverridableSimulation);
VHModOverridable* const sGenerateSlot =
    ModSlot<&VHRandomMap::GenerateBase>::Add("VHRandomMap::Generate", kVHOverridableSimulation);

// The unit class numbers scripts may name.
constexpr long kUnitClassNumbers = 768;
// The upper width bounds of the map size classes, Tiny to Gigantic.
constexpr long kMapSizeBounds[] = {43, 59, 76, 106, 161, 221};
// Upper limit for the doubling in CreateGrids. Each of the record's five grids has (n + 1) squared
// cells, so raising this multiplies the memory of an attempt.
constexpr uint64_t kLargestGrid = 1024;
// Two player starts closer than this (squared, in tiles) leave no room between the players.
constexpr float kStartDistanceSquared = 36.0f;
// The terrain type of space, where no player may start.
constexpr long kSpaceTerrain = 12;

// The name without its blanks.
UString WithoutBlanks(const UString& name)
{
    // Cutting at the blanks and joining the pieces turns "Long Boat" into "LongBoat". A name of
    // nothing but blanks comes back empty, which InitializeValuesBase skips for unit classes.
    std::vector<UString> pieces;
    name.Tokenize(UString(" "), pieces);
    UString joined;
    for (const UString& piece : pieces)
        joined = joined + piece;
    return joined;
}

// Whether scripts may name the class: a class placeable for players or for nature.
bool IsRandomMapClass(const VHUnitClass& unitClass)
{
    return unitClass.mIsPlayerPlaceable || unitClass.mIsGaiaPlaceable;
}

// The generator plug-in of that name (ASCII letter case ignored), or null.
PIMModule* FindPlugin(const UString& name)
{
    // The wanted type is static state of PIMModule, so it has to be set before the first GetModule
    // call. A module that matches is handed to the caller, who must delete it; the ones passed
    // over are deleted here.
    PIMModule::sType = kPIMTypeRandomMap;
    PIMModule* module = nullptr;
    for (ESResult next = PIMModule::GetModule(true, module); next == keseOK;
         next = PIMModule::GetModule(false, module)) {
        if (PlatStrICmp(module->GetName().GetText(), name.GetText()) == 0)
            return module;
        delete module;
    }
    return nullptr;
}

// A plug-in need not supply every step: a null function counts as success with 0. Progress is
// reported even when the step failed, and the caller decides whether to stop.
int64_t Step(VHRandomMap* map, VHRMPIMFunction step, float progress)
{
    const int64_t result = step != nullptr ? step(map) : 0;
    VHPresentation().ReportLoadProgress(progress);
    return result;
}

// The tile column or row of a coordinate, kept within one tile beyond the map's grid of side n
// (a script's bounds may lie anywhere; every tile beyond the grid is off the map alike).
long TileOf(float value, long n)
{
    // Both tests are written negated so that a NaN, which fails every comparison, ends at -1 and
    // never reaches the cast. With n = 64, -7.0 gives -1, 12.9 gives 12 and 500.0 gives 65.
    if (!(value > -1.0f))
        return -1;
    if (!(value < static_cast<float>(n + 1)))
        return n + 1;
    return static_cast<long>(std::floor(value));
}

float TileHeight(const VHMap* map, long x, long y)
{
    // A coordinate without a tile counts as height 0, so callers may pass the clamped results of
    // TileOf unchecked.
    const RTSTile* const tile = map->GetTile(x, y);
    return tile != nullptr ? tile->mElevation : 0.0f;
}

} // namespace

void VHRMMakePlayerList(VHPlayer* world, const std::vector<VHPlayer*>& players,
                        unsigned long localPlace, std::vector<VHPlayer*>& playerList,
                        unsigned long& playerIndex)
{
    // The world player takes place 0 and the others follow from 1, so local place 0 becomes index
    // 1. A place outside the list gives index 0, for which CreateRandomMap puts the start at the
    // map's middle.
    playerList.clear();
    playerList.push_back(world);
    playerList.insert(playerList.end(), players.begin(), players.end());
    playerIndex = localPlace < players.size() ? localPlace + 1 : 0;
}

// Finds the script's generator and its plug-in, then makes whole attempts on the same map object,
// each with a fresh record, until one is playable or kVHRMMaxAttempts is reached.
ESResult VHRandomMap::CreateScriptMap(const VHGameOptions& options,
                                      const std::vector<VHPlayer*>& playerList,
                                      unsigned long playerIndex, const UWideString& script,
                                      unsigned long seed, VHMap* map, GE3DPoint& start)
{
    unsigned long index = 0;
    const VHRMGenerator* const generator =
        VHRMFindGeneratorIgnoringCase(script, index) == keseOK ? VHRMGetGenerator(index) : nullptr;
    if (generator == nullptr || generator->mPlugInName.IsEmpty() || map == nullptr)
        return kVHRMUnknownMap;
    // Owned here until the end of the function. The attempts are built on it and call its steps,
    // so it may be deleted only after the last attempt is gone.
    PIMModule* const module = FindPlugin(generator->mPlugInName);
    if (module == nullptr)
        return kVHRMUnknownMap;
    uint64_t attemptSeed = seed;
    long attempts = 0;
    bool playable = false;
    while (!playable && attempts < static_cast<long>(kVHRMMaxAttempts)) {
        VHRandomMap* const attempt = new VHRandomMap(module, &options, &playerList);
        attempt->CreateRandomMap(playerIndex, index, attemptSeed, map, start);
        ++attempts;
        // Playability is measured again from the record and the map instead of being taken from
        // Generate's result, which CreateRandomMap does not pass on.
        playable = VHRMArePlayersConnected(attempt->mData, map);
        // The next seed comes from the state in which this attempt left its second generator, so
        // one first seed fixes the whole series of attempts. It has to be read before the attempt
        // is deleted.
        attemptSeed = VHRMNextSeed(attempt->mData.mRandom2);
        delete attempt;
    }
    ESDebugOut("!Playable random map created after %ld attempts.\n", attempts);
    delete module;
    return keseOK;
}

void VHRandomMap::CreateRandomMap(unsigned long playerIndex, unsigned long scriptIndex,
                                  uint64_t seed, VHMap* map, GE3DPoint& start)
{
    const uint32_t began = TMGetTime();
    SetUp(scriptIndex, map, seed);
    Generate();
    const long n = static_cast<long>(map->mGridSize);
    // Index 0 is the world player, so player k has its area at k - 1. The added 0.5 moves the
    // start from the tile's corner to its middle, and the height is read from the finished map.
    if (playerIndex > 0 && playerIndex - 1 < mData.mPlayers.size()) {
        const GE2DPoint& place = mData.mPlayers[playerIndex - 1].mStart;
        start.x = place.x + 0.5f;
        start.y = place.y + 0.5f;
        start.z = TileHeight(map, TileOf(start.x, n), TileOf(start.y, n));
    } else {
        // For n = 64 this gives 32.5, the middle of tile 32, which is the same tile n / 2 whose
        // height is read below.
        start.x = static_cast<float>(n + 1) * 0.5f;
        start.y = start.x;
        start.z = TileHeight(map, n / 2, n / 2);
    }
    ESDebugOut("VHRandomMap::CreateRandomMap processing completed in %6.2f s\n",
               static_cast<double>(TMGetTime() - began) / 1000.0);
}

// The order matters: InitializeValues reads mMap and fills the name lists that a script's names
// refer to, and CreateGrids uses the elevation, radii and feature bounds that reading the script
// leaves in the record.
int64_t VHRandomMap::SetUp(unsigned long scriptIndex, VHMap* map, uint64_t seed)
{
    mMap = map;
    InitializeValues(seed);
    if (mPIMSetRandomMapValues != nullptr) {
        const UString name(VHRMGetGeneratorName(scriptIndex).GetText());
        const int64_t result = mPIMSetRandomMapValues(this, name);
        if (result != 0)
            return result;
    }
    CreateGrids();
    CreateValidMap();
    CreateTeams();
    return 0;
}

void VHRandomMap::InitializeValues(uint64_t seed)
{
    ModSlot<&VHRandomMap::InitializeValuesBase>::Call(sInitializeValuesSlot, this, seed);
}

void VHRandomMap::InitializeValuesBase(uint64_t seed)
{
    // The full 64-bit seed is kept, but both generators start from its low 32 bits. They begin
    // equal and then advance separately, each by its own draws.
    mSeed = seed;
    mData.mRandom.mState = static_cast<uint32_t>(seed);
    mData.mRandom2.mState = static_cast<uint32_t>(seed);
    const long width = mMap->mMapWidth;
    const long height = mMap->mMapHeight;
    mGridWidth = static_cast<uint64_t>(2 * width);
    mGridHeight = static_cast<uint64_t>(2 * height);
    mData.mScriptFolder.SetVolume(gStartupVolume);
    mData.mScriptFolder.SetDirectory(gStartupDirectory + "Data\\Random Map Scripts\\");
    mTileCount = mMap->GetTileCount();
    mData.mClumpCircles.clear();
    // The list's first entry is the world player and is not counted: five entries make four
    // players. A missing or empty list gives 0 instead of -1.
    mPlayerCount = mPlayerList != nullptr && !mPlayerList->empty()
                       ? static_cast<int64_t>(mPlayerList->size()) - 1
                       : 0;
    mStartEpoch = mGameOptions != nullptr ? mGameOptions->mStartingEpoch : 0;
    // A map wider than the largest class is made as the largest.
    mMapSize = static_cast<int64_t>(sizeof kMapSizeBounds / sizeof kMapSizeBounds[0]) - 1;
    // The first bound above the width decides, so the bounds are exclusive: width 42 gives class
    // 0, 43 gives class 1, and 220 and 400 both give class 5.
    for (size_t i = 0; i < sizeof kMapSizeBounds / sizeof kMapSizeBounds[0]; ++i) {
        if (width < kMapSizeBounds[i]) {
            mMapSize = static_cast<int64_t>(i);
            break;
        }
    }
    // Features, forests and walls refer to a place in this list, not to a class number. Skipped
    // classes close up: if only classes 4 and 9 qualify, they get places 0 and 1, and mClass keeps
    // the real number.
    mData.mUnitTypes.clear();
    for (long number = 0; number < kUnitClassNumbers; ++number) {
        const VHUnitClass* const unitClass = VHGetUnitClass(number);
        if (unitClass == nullptr || !IsRandomMapClass(*unitClass))
            continue;
        const UString name = WithoutBlanks(unitClass->mName);
        if (name.IsEmpty())
            continue;
        mData.mUnitTypes.push_back(
            {name, number, unitClass->mTileSize > 1 ? unitClass->mTileSize : 1});
    }
    mData.mFeatures.clear();
    mData.mTextureNames.clear();
    // The table index is stored with each name because empty table slots are skipped, so a place
    // in this list can differ from the index in the table.
    for (size_t i = 0; i < VHTerrainTable::sTable.size(); ++i) {
        const VHTerrainTable* const texture = VHTerrainTable::Get(static_cast<long>(i));
        if (texture != nullptr)
            mData.mTextureNames.push_back({WithoutBlanks(texture->mName), static_cast<int64_t>(i)});
    }
    mData.mCliffTextureNames.clear();
    for (size_t i = 0; i < VHCliffTerrainTable::sCliffTable.size(); ++i) {
        const VHCliffTerrainTable* const cliff = VHCliffTerrainTable::sCliffTable[i];
        if (cliff != nullptr)
            mData.mCliffTextureNames.push_back(
                {WithoutBlanks(cliff->mName), static_cast<int64_t>(i)});
    }
}

void VHRandomMap::CreateGrids()
{
    // The record's grid side is the first power of two from 64 up that is greater than the longer
    // side, capped at kLargestGrid: 86 gives 128, exactly 64 also gives 128, and 1500 gives 1024.
    const uint64_t bound = mGridWidth > mGridHeight ? mGridWidth : mGridHeight;
    uint64_t n = 64;
    while (n < kLargestGrid && bound >= n)
        n *= 2;
    mGridSize = n;
    // One more than the side, because the grids are indexed from 0 to n inclusive, as the loops of
    // CreateValidMap do.
    const size_t cells = static_cast<size_t>(n + 1);
    mData.mOccupiedGrid.assign(cells, std::vector<uint8_t>(cells, 0));
    mData.mLandGrid.assign(cells, std::vector<uint64_t>(cells, 0));
    mData.mHeights.assign(cells, std::vector<float>(cells, mInitialElevation));
    mData.mFlatGrid.assign(cells, std::vector<uint8_t>(cells, 0));
    mData.mInMapGrid.assign(cells, std::vector<uint8_t>(cells, 0));
    // The rings are measured on the world map's own grid side, not on the power of two chosen
    // above.
    const float side = static_cast<float>(mMap->mGridSize);
    const GE2DPoint centre(side * 0.5f, side * 0.5f);
    mMapHalfSize = side * 0.5f;
    // The farthest reach of the start features from their start in any direction. A larger reach
    // makes d smaller and so pulls the player and neutral rings in towards the centre.
    float largest = 0.0f;
    for (const float bound2 :
         {mData.mFeatureMinX, mData.mFeatureMaxX, mData.mFeatureMinY, mData.mFeatureMaxY})
        largest = std::fabs(bound2) > largest ? std::fabs(bound2) : largest;
    // With side 100 and reach 20, d is about 28.3, so a player inner radius of 0.5 becomes about
    // 14.1 tiles.
    const float d = (side - largest) * 0.35355338f;
    mPlayerRing = {centre, d * mPlayerInnerRadius, d * mPlayerOuterRadius};
    mNeutralRing = {centre, d * mNeutralInnerRadius, d * mNeutralOuterRadius};
    const float outer = mPlayerRing.mOuterRadius;
    // The border ring begins halfway between the player ring's outer edge and half the side: with
    // side 100 and outer radius 30 it runs from 40 to 50.
    mBorderRing = {centre, (side * 0.5f - outer) * 0.5f + outer, side * 0.5f};
}

void VHRandomMap::CreateValidMap()
{
    // The mesh stores one run of points per row y. A row with mFirst 3 and mCount 4 marks x from 3
    // to 6; rows past the mesh's last are outside. The mesh is read by row, while the grid is
    // indexed x first.
    const GETerrainMesh& mesh = mMap->mTerrainMesh;
    long count = 0;
    for (uint64_t x = 0; x <= mGridSize; ++x) {
        for (uint64_t y = 0; y <= mGridSize; ++y) {
            bool inside = false;
            if (y < mesh.mPointRowCount) {
                const GETMPointRow& row = mesh.mPointRows[y];
                inside = x >= row.mFirst && x < row.mFirst + row.mCount;
            }
            mData.mInMapGrid[x][y] = inside ? 1 : 0;
            count += inside ? 1 : 0;
        }
    }
    ESDebugOut("VHRandomMap::CreateValidMap %ld valid tiles found\n", count);
}

void VHRandomMap::CreateTeams()
{
    mData.mTeams.clear();
    if (mPlayerList == nullptr)
        return;
    const std::vector<VHPlayer*>& players = *mPlayerList;
    std::vector<bool> assigned(players.size(), false);
    // Starts at 1 to leave out the world player. Each player ends in exactly one team, alone if
    // nobody joins.
    for (size_t i = 1; i < players.size(); ++i) {
        if (assigned[i])
            continue;
        VHRMTeam team;
        team.AddPlayer(i);
        assigned[i] = true;
        for (size_t j = i + 1; j < players.size(); ++j) {
            if (assigned[j] || players[i] == nullptr || players[j] == nullptr)
                continue;
            // Only the stance of the team's first player towards the candidate counts. If 1 is
            // allied with 2, and 2 with 3, but 1 not with 3, the teams are {1, 2} and {3}. The
            // number is checked first because it indexes the stance array.
            const int64_t number = players[j]->mPlayerNumber;
            if (number < 0 || number >= kVHPlayerNumbers ||
                players[i]->mDiplomaticStance[number] != kVHStanceAllied)
                continue;
            team.AddPlayer(j);
            assigned[j] = true;
        }
        mData.mTeams.push_back(team);
    }
}

int64_t VHRandomMap::FilterHeightMap()
{
    return mFilterHeightMap == 1 && mPIMFilterHeightMap != nullptr ? mPIMFilterHeightMap(this) : 0;
}

int64_t VHRandomMap::Generate()
{
    return ModSlot<&VHRandomMap::GenerateBase>::Call(sGenerateSlot, this);
}

int64_t VHRandomMap::GenerateBase()
{
    int64_t result = 0;
    // The chain stops at the first step that returns non-zero, and that code is the result; later
    // steps do not run. Each step builds on the record its predecessors filled, so the order is
    // part of the map a seed gives.
    if ((result = Step(this, mPIMGeneratePlayerPositions, 0.1f)) != 0 ||
        (result = Step(this, mPIMGenerateNeutralPositions, 0.14f)) != 0 ||
        (result = Step(this, mPIMCreatePlayerLandWaterMap, 0.18f)) != 0 ||
        (result = Step(this, mPIMCreateNeutralLandWaterMap, 0.22f)) != 0)
        return result;
    CollectFreeCells();
    if ((result = Step(this, mPIMCreateFlatMap, 0.26f)) != 0 ||
        (result = Step(this, mPIMCreateHeightMap, 0.3f)) != 0 ||
        (result = Step(this, mPIMGenerateShallows, 0.34f)) != 0)
        return result;
    result = FilterHeightMap();
    VHPresentation().ReportLoadProgress(0.38f);
    if (result != 0)
        return result;
    SmoothHeights();
    mMap->SetCliffTexture(static_cast<long>(mCliffTexture));
    WriteHeights();
    // The check reads elevations and terrain types from the map's tiles, not from the record's
    // grids, so it has to follow WriteHeights. Failing here saves the painting and the units of a
    // map that will be replaced.
    if (!VHRMArePlayersConnected(mData, mMap))
        return kVHRMNotPlayable;
    PaintTiles();
    const long n = static_cast<long>(mMap->mGridSize);
    // This pass comes before MarkFeatures, which reads the tiles' terrain types to close blocked
    // cells to the resource step.
    mMap->UpdateCliffs(0, n, 0, n);
    MarkFeatures();
    if ((result = Step(this, mPIMGenerateResources, 0.42f)) != 0 ||
        (result = Step(this, mPIMCreateTrees, 0.46f)) != 0)
        return result;
    PlaceFeatures();
    CreateObjects();
    // Forests and resources paint their textures after the first cliff pass; a loaded map runs
    // the pass over its saved textures, so the made map runs it again over its final ones and
    // both give every tile the same type.
    mMap->UpdateCliffs(0, n, 0, n);
    mMap->mRandomMapFlags = static_cast<long>(mMapCharacteristics);
    return 0;
}

// No path is searched. Every tile within the feature bounds around each player's start must exist,
// lie at or above height 0 and not be space, and the starts must be far enough apart. Neutral
// areas are ignored; without any player area the result is true.
bool VHRMArePlayersConnected(const VHRandomMapData& data, const VHMap* map)
{
    for (const VHRMPlayer& area : data.mPlayers) {
        if (area.mNeutral != 0)
            continue;
        const long n = map != nullptr ? static_cast<long>(map->mGridSize) : 0;
        // TileOf keeps the bounds within one tile of the grid, so an extreme script offset cannot
        // make these loops run long; it meets a missing tile and fails.
        const long x0 = TileOf(area.mStart.x + data.mFeatureMinX, n);
        const long x1 = TileOf(area.mStart.x + data.mFeatureMaxX, n);
        const long y0 = TileOf(area.mStart.y + data.mFeatureMinY, n);
        const long y1 = TileOf(area.mStart.y + data.mFeatureMaxY, n);
        for (long ty = y0; ty <= y1; ++ty) {
            for (long tx = x0; tx <= x1; ++tx) {
                const RTSTile* const tile = map != nullptr ? map->GetTile(tx, ty) : nullptr;
                if (tile == nullptr || tile->mElevation < 0.0f ||
                    tile->mTerrainType == kSpaceTerrain)
                    return false;
            }
        }
    }
    for (size_t i = 0; i < data.mPlayers.size(); ++i) {
        for (size_t j = i + 1; j < data.mPlayers.size(); ++j) {
            if (data.mPlayers[i].mNeutral != 0 || data.mPlayers[j].mNeutral != 0)
                continue;
            // Compared squared, so no root is needed. Starts at (10, 10) and (15, 13) give 34 and
            // fail; (10, 10) and (16, 10) give exactly 36 and pass.
            if (data.mPlayers[i].mStart.DistanceToSquared(data.mPlayers[j].mStart) <
                kStartDistanceSquared)
                return false;
        }
    }
    return true;
}
