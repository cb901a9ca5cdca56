// The records a random map is built from: what the script reader declares (features, walls,
// herds, forests, terrains), what the generator places (areas, teams, objects) and the grids both
// work on. Every grid has N + 1 columns of N + 1 cells, indexed [x][y] by world tile column and
// row; cell (x, y) stands for tile (x, y) and its top-left corner.
#pragma once

#include <cstdint>
#include <vector>

#include "FSFileSpec.h"
#include "GE2DPoint.h"
#include "URandom.h"
#include "UString.h"
#include "UWideString.h"

// The resource kinds of the scripts; arrays by kind have kVHRMResourceKinds entries.
constexpr long kVHRMStone = 0;
constexpr long kVHRMGold = 1;
constexpr long kVHRMTree = 2;
constexpr long kVHRMBerry = 3;
constexpr long kVHRMAnimal = 4;
constexpr long kVHRMFish = 5;
constexpr long kVHRMIron = 6;
constexpr unsigned long kVHRMResourceKinds = 7;
// The elevation bands a random-map terrain paints: -10 to 20, entry b + 10 for band b.
constexpr long kVHRMLowestBand = -10;
constexpr long kVHRMHighestBand = 20;
constexpr unsigned long kVHRMBands = 31;
// Owner codes of the land grid: the low 15 bits; bit 15 marks the tiles of special areas.
constexpr uint64_t kVHRMOwnerMask = 0x7fff;
constexpr uint64_t kVHRMSpecialTile = 0x8000;

template <typename T>
using VHRMGrid = std::vector<std::vector<T>>;

struct VHRMPlacementLimit
{
    uint64_t mMinDistanceSquared = 0;
    uint64_t mMaxDistanceSquared = ~uint64_t{0};
};

// One area: a player's (mArea its index in the player list) or a neutral one.
struct VHRMPlayer
{
    std::vector<GE2DPoint> mTiles;
    std::vector<GE2DPoint> mClumpCentres;
    GE2DPoint mStart;
    float mRadius = 0.0f;
    uint64_t mArea = 0;
    int64_t mTeam = 0;
    int64_t mTileCount = 0;
    uint8_t mNeutral = 0;
    uint8_t mOuter = 0;
    uint8_t mSpecial = 0;
    uint8_t mAdjusted = 0;
};

struct VHRMTeam
{
    // Appends the player index with the position (0, 0).
    void AddPlayer(uint64_t index);

    std::vector<uint64_t> mPlayers; // indexes into the player list, never 0
    std::vector<GE2DPoint> mPositions;
};

struct VHRMRing
{
    GE2DPoint mCenter;
    float mInnerRadius = 0.0f;
    float mOuterRadius = 0.0f;
};

struct VHRMObject
{
    float mX = 0.0f;
    float mY = 0.0f;
    int64_t mKind = 0;
    int64_t mForest = 0;
};

// A unit class scripts may name: its name without blanks, its number and footprint (at least 1).
struct VHRMNamedEntry
{
    UString mName;
    int64_t mClass = 0;
    int64_t mSize = 1;
};

struct VHRMNamedValue
{
    UString mName;
    int64_t mIndex = 0;
};

// A unit to place near every player start (offsets in tiles; for a ring feature mX and mY are the
// ring's radii), or once at an absolute position for the world player.
struct VHRMFeature
{
    float mAngle = 0.0f;
    float mX = 0.0f;
    float mY = 0.0f;
    int64_t mUnitType = 0;
    int64_t mOwnerArea = 0;
    uint8_t mWorld = 0;
    uint8_t mInRing = 0;
    uint8_t mAbsolute = 0;
};

struct VHRMWall
{
    int64_t mX1 = 0;
    int64_t mY1 = 0;
    int64_t mX2 = 0;
    int64_t mY2 = 0;
    int64_t mUnitType = 0;
};

// A herd.
struct VHRMResourceKind
{
    int64_t mMinDistance = 0;
    int64_t mMaxDistance = 0;
    int64_t mId = 0;
    int64_t mUnitType = 0;
    int64_t mCount = 0;
};

struct VHRMResourceSlot
{
    int64_t mHerd = 0;
    uint8_t mPerPlayer = 0;
    uint8_t mRandom = 0;
};

struct VHRMSpacingRule
{
    int64_t mKind = 0;
    int64_t mMinRadius = 0;
    int64_t mMaxRadius = 0;
};

struct VHRMForest
{
    std::vector<uint64_t> mUnitTypes;
    int64_t mId = 0;
    int64_t mTexture = 0;
};

struct VHRMTerrain
{
    int64_t mId = 0;
    int64_t mTextures[kVHRMBands] = {};
};

struct VHRMTerrainRegion
{
    float mMinNoise = 0.0f;
    float mMaxNoise = 0.0f;
    int64_t mTerrain = 0;
};

// A clump circle of the generator's region growing.
struct VHRMCircle
{
    GE2DPoint mCenter;
    float mRadius = 0.0f;
};

// One entry of the list of maps: a script (mPlugInName the generator it names) or a map of the
// random-map table (no plug-in; the installed map maker makes it).
struct VHRMGenerator
{
    UWideString mName;
    UWideString mDisplayName;
    UString mPlugInName;
};

struct VHRandomMapData
{
    URandom mRandom = kURandomStandard;  // generator A
    URandom mRandom2 = kURandomStandard; // generator B
    FSFileSpec mScriptFolder;
    VHRMPlacementLimit mPlacementLimits[kVHRMResourceKinds];
    VHRMGrid<uint8_t> mFlatGrid;
    VHRMGrid<float> mHeights;
    VHRMGrid<uint64_t> mLandGrid;
    VHRMGrid<uint8_t> mOccupiedGrid;
    std::vector<VHRMPlayer> mPlayers;
    VHRMGrid<uint8_t> mInMapGrid;
    std::vector<VHRMNamedEntry> mUnitTypes;
    std::vector<VHRMTeam> mTeams;
    std::vector<VHRMObject> mObjects;
    std::vector<GE2DPoint> mFreeCells;
    std::vector<VHRMNamedValue> mCliffTextureNames;
    std::vector<VHRMNamedValue> mTextureNames;
    std::vector<VHRMFeature> mFeatures;
    std::vector<VHRMWall> mWalls;
    std::vector<VHRMTerrain> mTerrains;
    std::vector<VHRMTerrainRegion> mTerrainRegions;
    std::vector<std::vector<VHRMCircle>> mClumpCircles;
    std::vector<uint64_t> mAvailableAnimals;
    std::vector<VHRMForest> mForests;
    // Forest ids while the script is read, indexes into mForests afterwards.
    std::vector<int64_t> mAvailableForests;
    std::vector<VHRMResourceKind> mHerds;
    std::vector<int64_t> mRandomHerdSet;
    std::vector<VHRMResourceSlot> mHerdSlots;
    std::vector<VHRMSpacingRule> mRingResources;
    // Bounds of the features and walls relative to a player start.
    float mFeatureMinY = 0.0f;
    float mFeatureMinX = 0.0f;
    float mFeatureMaxX = 0.0f;
    float mFeatureMaxY = 0.0f;
};

// Whether x and y both lie below the grid's column count and the cell is non-zero.
bool VHRMIsCellSet(const VHRMGrid<uint8_t>& grid, uint64_t x, uint64_t y);
// Whether the cell has no owner; the caller keeps x and y inside the grid.
bool VHRMIsTileFree(const VHRMGrid<uint64_t>& grid, uint64_t x, uint64_t y);
