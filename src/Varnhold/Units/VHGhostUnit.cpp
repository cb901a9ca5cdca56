/*
 * Builds and moves the ghosts that preview a placement: gWorld holds the current set, and each
 * ghost carries a tile, a transformation, per-square flags and heights, and one verdict,
 * mCanPlace. Create, CreateGate and VHBuildWallGhosts replace the set; VHPreviewPlacement and
 * PreviewGate then move it to the pointer and settle the verdict through FillSquare or a gate
 * site. These five hold the world's ghost lock while they work on the set. A ghost's index in the
 * set has meaning, since runway pieces, farm slots and gate parts are found by it. Reset,
 * FillSquare and Create dispatch through entries of gVHModOverridables registered with the bodies
 * here.
 */
#include "VHGhostUnit.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "ESChecksum.h"
#include "FSFile.h"
#include "GETerrainMesh.h"
#include "GEViewport.h"
#include "TSCriticalSection.h"
#include "UString.h"
#include "VHComplexUnit.h"
#include "VHDataPreLoading.h"
#include "VHDoppelganger.h"
#include "VHGameLayerHost.h"
#include "VHGraphicObject.h"
#include "VHMap.h"
#include "VHModOverridables.h"
#include "VHUCBuilding.h"
#include "VHPlayer.h"
#include "VHPresentationHost.h"
#include "VHSimulationHost.h"
#include "VHTechTree.h"
#include "VHTechTreeNode.h"
#include "VHTile.h"
#include "VHUUPlacement.h"
#include "VHUnit.h"
#include "VHUnitClass.h"
#include "VHUnitClassTable.h"
#include "VHUnitClassUpgrade.h"
#include "VHUnitRoles.h"
#include "VHUnitSetManager.h"
#include "VHWalls.h"
#include "VHWorld.h"

// False after Create or CreateGate has made a set that no preview has placed yet, and when the
// pointer is out of view; true once a preview pass runs or wall ghosts, which get their places at
// once, are built.
bool gGhostUnitsChanged = false;

namespace {

// The forwarding calls go through these types, so a changed parameter list has to change here, in
// the registered body and in the forwarding method together.
typedef void (*ResetFunction)(VHGhostUnit*);
typedef void (*FillSquareFunction)(VHGhostUnit*);
typedef void (*CreateFunction)(const GE2DPoint&, long, VHPlayer*, float, bool);
VHModOverridable* const sReset = gVHModOverridables.Add(
    "VHGhostUnit::Reset", kVHOverridablePresentation, &VHGhostUnit::ResetBody);
VHModOverridable* const sFillSquare = gVHModOverridables.Add(
    "VHGhostUnit::FillSquare", kVHOverridablePresentation, &VHGhostUnit::FillSquareBody);
VHModOverridable* const sCreate = gVHModOverridables.Add(
    "VHGhostUnit::Create", kVHOverridablePresentation, &VHGhostUnit::CreateBody);

// Compared with the class index given to Create, while the four types below are compared with
// mUnitType.
constexpr long kAirportClass = 66;
constexpr long kDockType = 36;
constexpr long kHarbourType = 65;
constexpr long kFarmMakerType = 52;
constexpr long kLargeFarmMakerType = 698;
constexpr long kGatePartCount = 3;

// Null for a negative or too large type and before the table exists. VHBuildWallGhosts relies on
// this: it passes -1 when the technology names no unit.
VHUnitClass* ClassOf(long unitType)
{
    if (unitType < 0 || gUnitClassTable == nullptr ||
        static_cast<unsigned long>(unitType) >= gUnitClassTableSize)
        return nullptr;
    return gUnitClassTable[unitType];
}

VHMap* Map()
{
    return gWorld != nullptr ? gWorld->GetMap() : nullptr;
}

VHTile* TileAt(long x, long y)
{
    const VHMap* const map = Map();
    return map != nullptr ? static_cast<VHTile*>(map->GetTile(x, y)) : nullptr;
}

// Callers take the height as 0 on such tiles instead of reading the mesh, so a ghost rests on the
// water's surface level and not on the bed.
bool WaterOrHole(const VHTile* tile)
{
    return tile->mTerrainType == kRTSTerrainDeepWater ||
           tile->mTerrainType == kRTSTerrainShallowWater;
}

// The terrain height at a point, never below 0; `fallback` where the tile is missing.
float GroundZ(long x, long y, float px, float py, float fallback)
{
    // The mesh is read only after the tile is known to exist. A mesh height of -1.5 gives 0, but
    // `fallback` is returned as it is, without the clamp.
    const VHMap* const map = Map();
    if (map == nullptr || map->GetTile(x, y) == nullptr)
        return fallback;
    const float z = map->mTerrainMesh.GetMeshZ(px, py);
    return z < 0.0f ? 0.0f : z;
}

bool IsFarmClass(const VHUnitClass* unitClass)
{
    // A negative index means that the role is not known; it has to be ruled out before the shift,
    // because shifting by a negative count is undefined.
    const long farm = VHUnitRoleFind("farm");
    return farm >= 0 && ((VHUnitRolesOf(static_cast<long>(unitClass->mUnitType),
                                        static_cast<long>(unitClass->mCategory)) >>
                          farm) &
                         1u) != 0;
}

// Holds the world's ghost lock for a scope.
class GhostLock
{
public:
    // The pointer is kept so that the destructor leaves the very lock entered here, even if gWorld
    // changes within the scope. Without a world nothing is locked.
    GhostLock() : mLock(gWorld != nullptr ? gWorld->mGhostLock : nullptr)
    {
        if (mLock != nullptr)
            mLock->Enter();
    }
    ~GhostLock()
    {
        if (mLock != nullptr)
            mLock->Leave();
    }
    GhostLock(const GhostLock&) = delete;
    GhostLock& operator=(const GhostLock&) = delete;

private:
    TSCriticalSection* mLock;
};

// Movement model 1 (aircraft) keeps a small ghost exactly at the pointer.
bool MovesAsAirplane(const VHUnitClass* unitClass)
{
    // The null test matters: a class without a model would otherwise match whenever the simulation
    // has no model 1 either.
    return unitClass->mPhysicsModel != nullptr &&
           unitClass->mPhysicsModel == VHSimulation().GetPhysicsModel(1);
}

bool InView(const GE2DPoint& point)
{
    return gViewport.mViewRectangle.Contains(point);
}

} // namespace

// ---- one ghost ----

VHGhostUnit::VHGhostUnit(long unitType, VHPlayer* player, bool skipMediaLoad)
{
    std::memset(mHeights, 0, sizeof mHeights);
    std::memset(mSquares, 0, sizeof mSquares);
    // Reset clears the class, the player and the media flag, so it has to run before they are
    // assigned below.
    Reset();
    mUnitClass = ClassOf(unitType);
    mPlayer = player;
    mSkipMediaLoad = skipMediaLoad;
    if (player == nullptr || mUnitClass == nullptr)
        return;
    if (VHPresentation().IsFreeCamera()) {
        player->LoadUnitClassMedia(unitType);
        player->SetUnitClassMedia(unitType, 127);
    } else if (!skipMediaLoad && gDataPreLoading != nullptr) {
        gDataPreLoading->PostLoadUnitClass(static_cast<long>(player->mPlayerNumber), unitType);
    }
}

// Reads the player and the class, so both must outlive the ghost unless it was made with
// skipMediaLoad. With a free camera or during shutdown the unload is done directly; otherwise it
// is posted to the preloader.
VHGhostUnit::~VHGhostUnit()
{
    if (mSkipMediaLoad || mPlayer == nullptr || mUnitClass == nullptr)
        return;
    const long unitType = static_cast<long>(mUnitClass->mUnitType);
    if (VHPresentation().IsFreeCamera() || VHGameLayer().IsShuttingDown())
        mPlayer->UnloadUnitClassMedia(unitType);
    else if (gDataPreLoading != nullptr)
        gDataPreLoading->PostUnloadUnitClass(static_cast<long>(mPlayer->mPlayerNumber), unitType);
}

void VHGhostUnit::AddChecksum(ESChecksum& checksum)
{
    char text[256];
    std::snprintf(text, sizeof text, "The Ghost Unit Player Number was: %ld",
                  mPlayer != nullptr ? static_cast<long>(mPlayer->mPlayerNumber) : 0L);
    checksum.AddChecksum(UString(text), 0);
    std::snprintf(text, sizeof text, "The Object Type was %s",
                  mUnitClass != nullptr ? mUnitClass->mName.GetText() : "");
    checksum.AddChecksum(UString(text), 1);
}

// Writes the unit type and then the player number; Load reads them in the same order. A missing
// class or player is written as 0, the same as type 0 or player 0. If the first write fails, the
// second is not tried.
ESResult VHGhostUnit::Save(unsigned long major, unsigned long minor, FSFile& file)
{
    (void)major;
    (void)minor;
    const unsigned int type =
        mUnitClass != nullptr ? static_cast<unsigned int>(mUnitClass->mUnitType) : 0u;
    const unsigned int player =
        mPlayer != nullptr ? static_cast<unsigned int>(mPlayer->mPlayerNumber) : 0u;
    const ESResult result = file.Write(type);
    return result != keseOK ? result : file.Write(player);
}

ESResult VHGhostUnit::Load(unsigned long major, unsigned long minor, FSFile& file)
{
    (void)major;
    (void)minor;
    // Until the caller swaps the numbers for real pointers, nothing that follows mUnitClass or
    // mPlayer may run on this ghost, and that includes the destructor when both numbers are
    // nonzero.
    unsigned int type = 0;
    unsigned int player = 0;
    ESResult result = file.Read(type);
    if (result == keseOK)
        result = file.Read(player);
    // The numbers stand in the pointers for the caller to resolve.
    mUnitClass = reinterpret_cast<VHUnitClass*>(static_cast<uintptr_t>(type));
    mPlayer = reinterpret_cast<VHPlayer*>(static_cast<uintptr_t>(player));
    return result;
}

void VHGhostUnit::Reset()
{
    sReset->Get<ResetFunction>()(this);
}

void VHGhostUnit::ResetBody(VHGhostUnit* ghost)
{
    ghost->mTransformation.SetPosition(GE3DPoint(0.0f, 0.0f, 0.0f));
    std::memset(ghost->mHeights, 0, sizeof ghost->mHeights);
    ghost->mTileX = 0;
    ghost->mTileY = 0;
    ghost->mAnimationEntry = 0;
    ghost->mAnimation = 0;
    ghost->mPlayer = nullptr;
    ghost->mUnitClass = nullptr;
    std::memset(ghost->mSquares, 0, sizeof ghost->mSquares);
    ghost->mCanPlace = false;
    ghost->mSkipMediaLoad = false;
}

VHGraphicObject* VHGhostUnit::GetModel() const
{
    const VHUnitClassUpgrade* const upgrade = VHGetPlayerUnitClass(mPlayer, mUnitClass);
    return upgrade != nullptr ? upgrade->mGraphic : nullptr;
}

// The player's upgraded form of the class comes first, then the plain class, then 0 when there is
// no class.
float VHGhostUnit::GetScale() const
{
    const VHUnitClassUpgrade* const upgrade = VHGetPlayerUnitClass(mPlayer, mUnitClass);
    if (upgrade != nullptr)
        return upgrade->mScale;
    return mUnitClass != nullptr ? mUnitClass->mScale : 0.0f;
}

// Needs the player and class in place, because the first frame comes from their model. An
// animation outside the model's slots is still stored in mAnimation, but its entry becomes 0.
void VHGhostUnit::SetAnimation(long animation)
{
    const VHGraphicObject* const model = GetModel();
    const bool known =
        model != nullptr && animation >= 0 && animation < static_cast<long>(kVHGraphicSlotCount);
    mAnimationEntry = known ? model->mFirstFrame[animation] : 0;
    mAnimation = animation;
}

// Never below 1, so a ghost without a class, or with a size of 0, still covers one tile.
long VHGhostUnit::GetTileSize() const
{
    const long n = mUnitClass != nullptr ? static_cast<long>(mUnitClass->mTileSize) : 1;
    return n < 1 ? 1 : n;
}

// Half the side plus half a tile, enough to reach the ring of tiles around the footprint. For size
// 3 it is 2.0: from tile 10 it spans 8 to 12, while the footprint is 9 to 11.
float VHGhostUnit::GetFootprintOffset() const
{
    return static_cast<float>(GetTileSize() + 1) / 2.0f;
}

// The lowest column of the footprint. At tile 10, size 3 starts at 9 and covers 9 to 11; size 4
// starts at 8 and covers 8 to 11, so an even size reaches one tile further to the low side.
long VHGhostUnit::FirstX() const
{
    return static_cast<long>(mTileX) - GetTileSize() / 2;
}

long VHGhostUnit::FirstY() const
{
    return static_cast<long>(mTileY) - GetTileSize() / 2;
}

// Height of the grid corner (x, y), not of the tile's middle; 0 off the map and on water.
float VHGhostUnit::GridHeight(long x, long y) const
{
    const VHMap* const map = Map();
    const VHTile* const tile = TileAt(x, y);
    if (tile == nullptr || WaterOrHole(tile))
        return 0.0f;
    const float* const z = map->GetVertexHeight(x, y);
    return z != nullptr ? *z : 0.0f;
}

void VHGhostUnit::SetYaw(float angle)
{
    // A class that cannot turn (maximum angular velocity 0) keeps yaw 0 whatever angle is asked
    // for.
    const float yaw =
        mUnitClass != nullptr && mUnitClass->mMaxAngularVelocity == 0.0f ? 0.0f : angle;
    // The position is saved and put back so that the turn cannot move the ghost.
    const GE3DPoint position = mTransformation.GetPosition();
    mTransformation.SetOrientationYPR(yaw, 0.0f, 0.0f);
    mTransformation.SetPosition(position);
}

void VHGhostUnit::FillSquare()
{
    sFillSquare->Get<FillSquareFunction>()(this);
}

// Chooses the test by class: mining buildings need a matching unit under them, docks and harbours
// need land around them, the volcano has its own blocking test, and the rest ask VHCanPlace tile
// by tile. The ghost's tile must be set first, as the footprint is counted from it.
void VHGhostUnit::FillSquareBody(VHGhostUnit* ghost)
{
    const VHUnitClass* const unitClass = ghost->mUnitClass;
    if (unitClass == nullptr) {
        ghost->mCanPlace = false;
        return;
    }
    if (unitClass->mCategory == kVHMiningBuildingCategory) {
        ghost->UpdateFootprint();
        return;
    }
    if (unitClass->mUnitType == kDockType || unitClass->mUnitType == kHarbourType) {
        ghost->FillRimSquare();
        return;
    }
    if (unitClass->mUnitType == kVHGhostVolcanoType) {
        ghost->FillVolcanoSquare();
        return;
    }
    // The loops below run up to and including n, so n is held one under the grid size to keep
    // index n inside the arrays.
    const long n =
        ghost->GetTileSize() > kVHGhostGrid - 1 ? kVHGhostGrid - 1 : ghost->GetTileSize();
    const long x0 = ghost->FirstX();
    const long y0 = ghost->FirstY();
    const long unitType = static_cast<long>(unitClass->mUnitType);
    const GE3DPoint p = ghost->mTransformation.GetPosition();
    bool canPlace = true;
    // n tiles in a row have n + 1 corners, so one extra row and column are visited to fill the
    // heights. With n = 2, nine points are visited but only the four with i and j below 2 can
    // refuse the placement.
    for (long i = 0; i <= n; ++i) {
        for (long j = 0; j <= n; ++j) {
            const long x = x0 + i;
            const long y = y0 + j;
            uint8_t square = 0;
            if (TileAt(x, y) != nullptr)
                square = VHCanPlace(ghost->mPlayer, unitType, p, x, y, false, 0) ? 1 : 0;
            ghost->mSquares[i][j] = square;
            ghost->mHeights[i][j] = ghost->GridHeight(x, y);
            if (i < n && j < n && square != 1)
                canPlace = false;
        }
    }
    ghost->mCanPlace = canPlace;
}

// The building fits when each tile of its footprint passes VHCanPlace and at least three tiles of
// the surrounding ring, corners included, are land. The ring is what ties it to a shore.
void VHGhostUnit::FillRimSquare()
{
    const float r = GetFootprintOffset();
    const long first = static_cast<long>(static_cast<float>(mTileX) - r);
    const long last = static_cast<long>(static_cast<float>(mTileX) + r);
    const long firstY = static_cast<long>(static_cast<float>(mTileY) - r);
    const long lastY = static_cast<long>(static_cast<float>(mTileY) + r);
    // Held two under the grid size, because the ring adds a row or column on both sides and the
    // heights cover the ring too.
    const long n = GetTileSize() > kVHGhostGrid - 2 ? kVHGhostGrid - 2 : GetTileSize();
    const long x0 = FirstX();
    const long y0 = FirstY();
    const long unitType = static_cast<long>(mUnitClass->mUnitType);
    const GE3DPoint p = mTransformation.GetPosition();
    long land = 0;
    bool inner = true;
    for (long x = first; x <= last && x - first < kVHGhostGrid; ++x) {
        for (long y = firstY; y <= lastY && y - firstY < kVHGhostGrid; ++y) {
            // Heights are indexed from the ring and squares from the footprint. For size 3 at tile
            // 10, mHeights[0] belongs to x = 8 but mSquares[0] to x = 9.
            mHeights[x - first][y - firstY] = GridHeight(x, y);
            const VHTile* const tile = TileAt(x, y);
            const bool inside = x >= x0 && x < x0 + n && y >= y0 && y < y0 + n;
            if (!inside) {
                if (tile != nullptr && VHIsLandTerrain(tile->mTerrainType))
                    ++land;
                continue;
            }
            const uint8_t square =
                tile != nullptr && VHCanPlace(mPlayer, unitType, p, x, y, false, 0) ? 1 : 0;
            mSquares[x - x0][y - y0] = square;
            if (square != 1)
                inner = false;
        }
    }
    // With too little land no single tile is at fault, so the whole footprint is marked as
    // refused, even tiles that passed on their own.
    if (land <= 2) {
        for (long i = 0; i < n; ++i)
            for (long j = 0; j < n; ++j)
                mSquares[i][j] = 0;
    }
    mCanPlace = inner && land > 2;
}

void VHGhostUnit::FillVolcanoSquare()
{
    const VHMap* const map = Map();
    const long n = GetTileSize() > kVHGhostGrid - 1 ? kVHGhostGrid - 1 : GetTileSize();
    const long x0 = FirstX();
    const long y0 = FirstY();
    const long unitType = static_cast<long>(mUnitClass->mUnitType);
    // Without a map the sizes are 0, but TileAt then finds no tile either, so every square is
    // refused.
    const long w = map != nullptr ? map->mMapWidth : 0;
    const long h = map != nullptr ? map->mMapHeight : 0;
    bool canPlace = true;
    for (long i = 0; i <= n; ++i) {
        for (long j = 0; j <= n; ++j) {
            const long x = x0 + i;
            const long y = y0 + j;
            VHTile* const tile = TileAt(x, y);
            // The outermost line of the map's diamond is never touched.
            const bool edge = x + y == h - 1 || x + y == 2 * w + h - 1 || x - y == h || y - x == h;
            // An edge tile is refused even when it is unblocked. On a map of width 4 and height 6,
            // tile (5, 0) has x + y = 5 = h - 1 and therefore counts as edge.
            const uint8_t square =
                tile != nullptr && !edge && VHIsTileUnblocked(mPlayer, unitType, tile) ? 1 : 0;
            mSquares[i][j] = square;
            mHeights[i][j] = GridHeight(x, y);
            if (i < n && j < n && square != 1)
                canPlace = false;
        }
    }
    mCanPlace = canPlace;
}

// Fits when the tile one step down in x and y from the ghost's tile holds a unit of the set
// mOverlapUnitSet. That single answer is copied to every square; the heights are left alone.
// CreateBody sets the unit set only after the ghost is built, so this must not run earlier.
void VHGhostUnit::UpdateFootprint()
{
    mCanPlace = false;
    const VHTile* const tile = TileAt(static_cast<long>(mTileX) - 1, static_cast<long>(mTileY) - 1);
    for (const RTSTUnitList* node = tile != nullptr ? tile->mUnitList : nullptr;
         node != nullptr && !mCanPlace; node = node->mNext) {
        const VHUnitClass* const unitClass =
            node->mUnit != nullptr ? node->mUnit->GetUnitClass() : nullptr;
        if (unitClass != nullptr &&
            gUnitSetManager.Contains(static_cast<long>(unitClass->mUnitType),
                                     static_cast<unsigned long>(mOverlapUnitSet)))
            mCanPlace = true;
    }
    // No extra row for corner heights is filled here, so the full grid size is allowed.
    const long n = GetTileSize() > kVHGhostGrid ? kVHGhostGrid : GetTileSize();
    for (long i = 0; i < n; ++i)
        for (long j = 0; j < n; ++j)
            mSquares[i][j] = mCanPlace ? 1 : 0;
}

// ---- the world's ghosts ----

void VHGhostUnit::Create(const GE2DPoint& point, long classIndex, VHPlayer* player, float angle,
                         bool noFarmSlots)
{
    sCreate->Get<CreateFunction>()(point, classIndex, player, angle, noFarmSlots);
}

void VHGhostUnit::CreateBody(const GE2DPoint& point, long classIndex, VHPlayer* player, float angle,
                             bool noFarmSlots)
{
    (void)point;
    if (gWorld == nullptr)
        return;
    GhostLock lock;
    // The old set goes before the class is looked up, so an unknown class index leaves the world
    // without ghosts.
    gWorld->ClearGhostUnits();
    const VHUnitClass* const unitClass = ClassOf(classIndex);
    if (unitClass == nullptr) {
        gGhostUnitsChanged = false;
        return;
    }
    const auto add = [player, angle](long unitType) {
        VHGhostUnit* const ghost = new VHGhostUnit(unitType, player, false);
        ghost->SetYaw(angle);
        gWorld->AddGhostUnit(ghost);
        return ghost;
    };
    // The main ghost must be added first: VHPreviewPlacement takes the airport's facing from it
    // before it reaches the runway pieces, which count their distance from index 0.
    VHGhostUnit* last = add(static_cast<long>(unitClass->mUnitType));
    if (classIndex == kAirportClass) {
        const VHUnitClass* const runway = ClassOf(kVHGhostRunwayType);
        for (int i = 0; runway != nullptr && i < 3; ++i)
            last = add(static_cast<long>(runway->mUnitType));
    }
    if (!noFarmSlots &&
        (unitClass->mUnitType == kFarmMakerType || unitClass->mUnitType == kLargeFarmMakerType)) {
        const VHUnitClass* const farm = ClassOf(kVHGhostFarmClass);
        // One ghost for each cell of a d by d block except the middle one, which the main ghost
        // fills. With d = 3 that makes eight, at indexes 1 to 8, matching the slots of
        // VHGetSlotTile.
        const long d = unitClass->mTileSize < 3 ? 3 : static_cast<long>(unitClass->mTileSize);
        for (long i = 0; farm != nullptr && i < d * d - 1; ++i)
            last = add(static_cast<long>(farm->mUnitType));
    }
    if (unitClass->mCategory == kVHMiningBuildingCategory)
        last->mOverlapUnitSet = unitClass->mOverlapUnitSet;
    gGhostUnitsChanged = false;
}

void VHGhostUnit::CreateGate(float angle, VHUnitClass* gateClass, VHPlayer* player)
{
    if (gWorld == nullptr || gateClass == nullptr)
        return;
    GhostLock lock;
    gWorld->ClearGhostUnits();
    // This order is a contract with PreviewGate, which expects part 0 at index 0, the middle part
    // 2 at index 1 and part 4 at index 2.
    for (const long part : {0L, 2L, 4L}) {
        VHGhostUnit* const ghost =
            new VHGhostUnit(static_cast<long>(gateClass->mUnitType), player, true);
        ghost->SetYaw(angle);
        GETransformation turned = ghost->mTransformation;
        // The two end parts get a yaw of their own here; the middle part keeps the one from
        // SetYaw.
        const long animation = VHTurnGatePart(turned, 2, part);
        ghost->mTransformation = turned;
        ghost->SetAnimation(animation);
        gWorld->AddGhostUnit(ghost);
    }
    gGhostUnitsChanged = false;
}

// `orientation` goes in and out: it is replaced when the wall under the pointer is a gate site and
// otherwise kept, so the preview holds its last direction while the pointer is elsewhere.
void VHGhostUnit::PreviewGate(const GE2DPoint& point, long& orientation)
{
    if (gWorld == nullptr)
        return;
    GhostLock lock;
    if (!InView(point)) {
        gGhostUnitsChanged = false;
        return;
    }
    gGhostUnitsChanged = true;
    long x = 0;
    long y = 0;
    VHUnit* const picked = VHPresentation().PickUnit(point);
    const VHUnitClass* const pickedClass = picked != nullptr ? picked->GetUnitClass() : nullptr;
    // A wall piece under the pointer gives its own tile, which may differ from the ground tile
    // that the pointer's ray would reach behind it.
    if (pickedClass != nullptr && pickedClass->mIsWallPiece) {
        x = static_cast<long>(picked->mTileX);
        y = static_cast<long>(picked->mTileY);
    } else {
        GE3DPoint location;
        VHPresentation().PointUnitOrTile(point, true, location);
        x = static_cast<long>(location.x);
        y = static_cast<long>(location.y);
    }
    // Released only after its tile has been read; neither the unit nor its class is used past this
    // point.
    if (picked != nullptr)
        picked->Release();
    const VHTile* const centre = TileAt(x, y);
    // Fewer than three ghosts cannot be a gate set, and the fixed indexes below would run past the
    // end.
    if (centre == nullptr || gWorld->mGhostUnits.size() < static_cast<size_t>(kGatePartCount))
        return;
    bool fits = false;
    // The first wall piece on the tile decides, site or not, and ends the search; other units are
    // passed over.
    for (const RTSTUnitList* node = centre->mUnitList; node != nullptr; node = node->mNext) {
        VHUnit* const unit = node->mUnit;
        if (unit == nullptr)
            break;
        if (unit->GetUnitClass() == nullptr || !unit->GetUnitClass()->mIsWallPiece)
            continue;
        const VHComplexUnit* const wall = unit->GetComplexUnit();
        const long site = wall != nullptr ? VHGetGateSiteOrientation(wall) : 0;
        if (site >= 1 && site <= 4) {
            fits = true;
            orientation = site;
        }
        break;
    }
    std::vector<U2DPoint<long>> tiles;
    VHGetWallGateTiles(U2DPoint<long>(x, y), orientation, tiles);
    const long parts[kGatePartCount] = {2, 0, 4};
    const size_t ghosts[kGatePartCount] = {1, 0, 2};
    // An orientation outside 1 to 4 yields no tiles, and then the ghosts stay where they were.
    for (long k = 0; k < kGatePartCount && tiles.size() >= 5; ++k) {
        VHGhostUnit* const ghost = gWorld->mGhostUnits[ghosts[k]];
        const U2DPoint<long> tile = tiles[static_cast<size_t>(parts[k])];
        ghost->SetAnimation(VHTurnGatePart(ghost->mTransformation, orientation, parts[k]));
        ghost->mTileX = tile.mX;
        ghost->mTileY = tile.mY;
        const VHTile* const tested = parts[k] == 2 ? centre : TileAt(tile.mX, tile.mY);
        const float px = static_cast<float>(tile.mX) + 0.5f;
        const float py = static_cast<float>(tile.mY) + 0.5f;
        const VHMap* const map = Map();
        const float z = tested == nullptr || WaterOrHole(tested) || map == nullptr
                            ? 0.0f
                            : map->mTerrainMesh.GetMeshZ(px, py);
        ghost->mTransformation.SetPosition(GE3DPoint(px, py, z));
        // The four corners of a single tile, since each gate part covers one.
        for (long i = 0; i < 2; ++i)
            for (long j = 0; j < 2; ++j)
                ghost->mHeights[i][j] = ghost->GridHeight(tile.mX + i, tile.mY + j);
        // The three parts share one verdict: the gate fits as a whole or not at all.
        ghost->mCanPlace = fits;
        ghost->mSquares[0][0] = fits ? 1 : 0;
    }
}

// Moves the ghost from the centre tile it holds to its slot's tile, so mTileX and mTileY must be
// set to the centre before each call; a second call would add the step again. Slot 0 leaves it on
// the centre.
void VHGhostUnit::SetFarmSlotTile(VHGhostUnit* ghost, long slot)
{
    U2DPoint<long> tile;
    VHGetSlotTile(
        U2DPoint<long>(static_cast<long>(ghost->mTileX), static_cast<long>(ghost->mTileY)), slot,
        tile);
    ghost->mTileX = tile.mX;
    ghost->mTileY = tile.mY;
}

void VHBuildWallGhosts(const std::vector<U2DPoint<long>>& tiles, const std::vector<long>& pieces,
                       long technology, VHPlayer* player, float angle)
{
    if (gWorld == nullptr || player == nullptr || player->GetTechTree() == nullptr)
        return;
    const VHTechTreeNode* const node = player->GetTechTree()->Get(technology);
    const long unitType =
        node != nullptr && node->mData != nullptr ? static_cast<long>(node->mData->mUnitClass) : -1;
    const VHMap* const map = Map();
    GhostLock lock;
    gWorld->ClearGhostUnits();
    // The class test stands in the loop condition, so an unknown technology clears the old ghosts
    // and adds none.
    for (size_t i = 0; i < tiles.size() && ClassOf(unitType) != nullptr; ++i) {
        const long x = tiles[i].mX;
        const long y = tiles[i].mY;
        VHGhostUnit* const ghost = new VHGhostUnit(unitType, player, true);
        ghost->SetYaw(angle);
        const bool offMap = TileAt(x, y) == nullptr;
        // Off the map the call is skipped, since a negative coordinate would wrap to a huge
        // unsigned value. A tile that was found also proves that `map` is not null.
        const long corners = offMap ? 0
                                    : map->GetNumRaisedCorners(static_cast<unsigned long>(x),
                                                               static_cast<unsigned long>(y));
        VHOrientWallGhost(ghost, i < pieces.size() ? pieces[i] : 0, corners);
        ghost->mTileX = x;
        ghost->mTileY = y;
        gWorld->AddGhostUnit(ghost);
        if (offMap)
            ghost->mCanPlace = false;
        else
            ghost->FillSquare();
        const float px = static_cast<float>(x) + 0.5f;
        const float py = static_cast<float>(y) + 0.5f;
        ghost->mTransformation.SetPosition(GE3DPoint(px, py, GroundZ(x, y, px, py, 0.0f)));
    }
    gGhostUnitsChanged = true;
}

void VHPreviewPlacement(const GE2DPoint& point)
{
    if (gWorld == nullptr)
        return;
    GhostLock lock;
    std::vector<VHGhostUnit*>& ghosts = gWorld->mGhostUnits;
    if (!InView(point) || ghosts.empty()) {
        gGhostUnitsChanged = false;
        return;
    }
    gGhostUnitsChanged = true;
    GE3DPoint location;
    const bool ok = VHPresentation().PointUnitOrTile(point, true, location);
    const long x = static_cast<long>(location.x);
    const long y = static_cast<long>(location.y);
    // Set by the airport ghost and read by the runway ghosts after it in the same pass.
    long quarter = 0;
    for (size_t i = 0; i < ghosts.size(); ++i) {
        VHGhostUnit* const ghost = ghosts[i];
        VHUnitClass* const unitClass = ghost->mUnitClass;
        if (unitClass == nullptr)
            continue;
        const long n = ghost->GetTileSize();
        ghost->mTileX = x;
        ghost->mTileY = y;
        const bool runway = unitClass->mUnitType == kVHGhostRunwayType;
        if (runway) {
            // Each piece lies one piece length beyond the one before: with a tile size of 4,
            // indexes 1, 2 and 3 are 4, 8 and 12 tiles from the pointer's tile.
            const long t = static_cast<long>(unitClass->mTileSize) * static_cast<long>(i);
            switch (quarter) {
            case 0: ghost->mTileY = y + t; break;
            case 1: ghost->mTileY = y - t; break;
            case 2: ghost->mTileX = x + t; break;
            default: ghost->mTileX = x - t; break;
            }
        } else if (unitClass->mUnitType == kVHUnitTypeAirport) {
            const long h = static_cast<long>(unitClass->mTileSize) / 2;
            quarter = VHGetFacingQuarter(x - h, y - h);
            // Has to stay in step with the switch above: quarter 0 runs the runway to higher y, 1
            // to lower y, 2 to higher x and 3 to lower x.
            const float yaws[4] = {0.0f, 3.1415927f, -1.5707964f, 1.5707964f};
            const GE3DPoint position = ghost->mTransformation.GetPosition();
            ghost->mTransformation.SetOrientationYPR(yaws[quarter & 3], 0.0f, 0.0f);
            ghost->mTransformation.SetPosition(position);
        } else if (ghosts.size() > 1 && IsFarmClass(unitClass)) {
            VHGhostUnit::SetFarmSlotTile(ghost, static_cast<long>(i));
        }
        // A loose ghost follows the exact pointer position instead of snapping to the grid.
        const bool loose =
            n <= 1 && !unitClass->IsLandBuilding() &&
            (unitClass->mUnitType == kVHUnitTypePathMarker || MovesAsAirplane(unitClass));
        if (!ok || (loose && unitClass->mTileSize <= 1)) {
            ghost->mTransformation.SetPosition(location);
        } else {
            // An odd footprint is centred in the middle of a tile, an even one on a grid corner.
            // At tile 10, size 3 is centred at 10.5 over tiles 9 to 11, and size 4 at 10.0 over
            // tiles 8 to 11, which agrees with FirstX.
            const float half = n % 2 == 1 ? 0.5f : 0.0f;
            const long tx = static_cast<long>(ghost->mTileX);
            const long ty = static_cast<long>(ghost->mTileY);
            const float px = static_cast<float>(tx) + half;
            const float py = static_cast<float>(ty) + half;
            ghost->mTransformation.SetPosition(
                GE3DPoint(px, py, GroundZ(tx, ty, px, py, location.z)));
        }
        if (ok) {
            if (runway && i > 0) {
                // Airport and runway stand or fall together. A piece inherits a refusal from the
                // ghost before it, and a piece that fails its own test refuses all the earlier
                // ones; later pieces then inherit it in turn.
                const VHGhostUnit* const before = ghosts[i - 1];
                ghost->mCanPlace = before->mCanPlace;
                if (before->mCanPlace)
                    ghost->FillSquare();
                if (!ghost->mCanPlace)
                    for (size_t k = 0; k < i; ++k)
                        ghosts[k]->mCanPlace = false;
            } else {
                ghost->FillSquare();
            }
        } else {
            ghost->mCanPlace = false;
        }
        long tx = static_cast<long>(ghost->mTileX);
        long ty = static_cast<long>(ghost->mTileY);
        // The tile is worked out again from the final position, after FillSquare has used the
        // provisional one. The next ghost starts from x and y again, so nothing builds up along
        // the set.
        unitClass->LocationToTile(ghost->mTransformation.GetPosition(), tx, ty);
        ghost->mTileX = tx;
        ghost->mTileY = ty;
        if (TileAt(tx, ty) == nullptr)
            ghost->mCanPlace = false;
    }
}

// ---- the unit utilities the ghosts use ----

void VHGetSlotTile(const U2DPoint<long>& tile, long slot, U2DPoint<long>& out)
{
    // The eight neighbours two tiles away, row by row from high y to low y, with the centre left
    // out. From (20, 20), slot 1 gives (18, 22) and slot 8 gives (22, 18).
    static const long kDx[8] = {-2, 0, 2, -2, 2, -2, 0, 2};
    static const long kDy[8] = {2, 2, 2, 0, 0, -2, -2, -2};
    out = tile;
    if (slot < 1 || slot > 8)
        return;
    out.mX = tile.mX + kDx[slot - 1];
    out.mY = tile.mY + kDy[slot - 1];
}

// Turns an end part of a gate and returns the animation to show. The middle part, or an
// orientation outside 1 to 4, leaves the transformation alone and gives 11. Ends give 9 along an
// axis and 10 on a diagonal.
long VHTurnGatePart(GETransformation& transformation, long orientation, long part)
{
    if (orientation < 1 || orientation > 4 || (part != 0 && part != 4))
        return 11;
    // For each orientation the two ends differ by half a turn, so that they face each other's
    // opposite way: orientation 3 has 0.785 and -2.356.
    static const float kFirst[4] = {-1.5707964f, 0.0f, 0.7853982f, -0.7853982f};
    static const float kLast[4] = {1.5707964f, 3.1415927f, -2.3561945f, 2.3561945f};
    const float yaw = part == 0 ? kFirst[orientation - 1] : kLast[orientation - 1];
    const GE3DPoint position = transformation.GetPosition();
    transformation.SetOrientationYPR(yaw, 0.0f, 0.0f);
    transformation.SetPosition(position);
    return orientation <= 2 ? 9 : 10;
}

void VHGetWallGateTiles(const U2DPoint<long>& tile, long orientation,
                        std::vector<U2DPoint<long>>& tiles)
{
    tiles.clear();
    // Per orientation the step in x and y from one end to the other: along x, along y, and the
    // two diagonals (x falling as y rises, then both rising).
    static const long kStepX[4] = {1, 0, -1, 1};
    // Five tiles come out, with the given tile at index 2. Orientation 3 at (10, 10) gives (12,
    // 8), (11, 9), (10, 10), (9, 11), (8, 12), and gate parts 0, 2 and 4 use these indexes.
    static const long kStepY[4] = {0, 1, 1, 1};
    if (orientation < 1 || orientation > 4)
        return;
    const long sx = kStepX[orientation - 1];
    const long sy = kStepY[orientation - 1];
    for (long k = -2; k <= 2; ++k)
        tiles.push_back(U2DPoint<long>(tile.mX + k * sx, tile.mY + k * sy));
}

// The stored orientation counts only while the piece is highlighted; otherwise the result is 0,
// which PreviewGate takes as no site.
long VHGetGateSiteOrientation(const VHComplexUnit* wall)
{
    // The gate highlighting marks the middle piece of every place where a gate fits.
    return wall != nullptr && wall->mHighlighted ? static_cast<long>(wall->mGateOrientation) : 0;
}

void VHOrientWallGhost(VHGhostUnit* ghost, long piece, long raisedCorners)
{
    (void)raisedCorners;
    if (ghost != nullptr)
        ghost->SetAnimation(VHOrientWallPiece(ghost->mTransformation, piece));
}
