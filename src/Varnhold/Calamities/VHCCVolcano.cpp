/*
 * Plays an eruption at a location, then puts a volcano unit there and moves other units off its
 * site. Start shows the effect and stores the height for the volcano; Update waits for the
 * effect's mTime1, calls CreateVolcano, which in turn calls ClearSite, and finishes when the life
 * time is over. The calamity's target unit is the shared state: while it is unset, no volcano has
 * been made. IsValidLocation checks a square of tiles of the same size and position as the one
 * ClearSite empties, so the two must change together.
 */
#include "VHCCVolcano.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "GETransformation.h"
#include "UMFastMath.h"
#include "USort.h"
#include "VHCalamity.h"
#include "VHCalamityManager.h"
#include "VHCalamityMedia.h"
#include "VHComplexUnit.h"
#include "VHDTRecords.h"
#include "VHGraphicEffect.h"
#include "VHMap.h"
#include "VHPlayer.h"
#include "VHPresentationHost.h"
#include "VHSimulationHost.h"
#include "VHTile.h"
#include "VHUUPlacement.h"
#include "VHUUTileGeometry.h"
#include "VHUUUnitSearch.h"
#include "VHUnitClass.h"
#include "VHUnitClassTable.h"
#include "VHUnitStanding.h"
#include "VHWorld.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

VHMap* WorldMap()
{
    return gWorld != nullptr ? gWorld->GetMap() : nullptr;
}

// Squared distance of a tile from a corner tile, for sorting the ring.
struct RingDistanceLess
{
    long mX;
    long mY;
    // Squared distances sort like true ones and need no root: (3, 4) from (0, 0) gives 25.
    // Widening comes before the subtraction, so that large coordinates do not overflow where long
    // has 32 bits.
    int64_t Distance(const U2DPoint<long>& tile) const
    {
        const int64_t dx = static_cast<int64_t>(tile.mX) - mX;
        const int64_t dy = static_cast<int64_t>(tile.mY) - mY;
        return dx * dx + dy * dy;
    }
    bool operator()(const U2DPoint<long>& a, const U2DPoint<long>& b) const
    {
        return Distance(a) < Distance(b);
    }
};

// The height of a unit moved off a site to a point of the ring tile in `row`. In the map's rows
// the unit's class decides by its movement flags: an air class takes the height it flies at over
// that ground (so that a helicopter neither lands nor dips below the water surface), a water class
// places itself on the terrain mesh point (ships float on the surface), any other unit stands on
// the terrain mesh. Outside the map's rows the unit keeps its height.
float ClearedHeight(VHComplexUnit* unit, VHMap& map, const GE3DPoint& centre, long row)
{
    GE3DPoint current;
    unit->GetPosition(current);
    if (row < 0 || row >= static_cast<long>(map.mGridSize))
        return current.z;
    GE3DPoint point(centre.x, centre.y, map.mTerrainMesh.GetMeshZ(centre.x, centre.y));
    VHUnitClass* const unitClass = unit->GetUnitClass();
    const uint8_t movement = unitClass != nullptr ? unitClass->mPathFlags : 0;
    // A set flag implies a class, since movement is 0 without one, so unitClass needs no null test
    // here or below.
    if ((movement & kVHPathAir) != 0)
        return unitClass->GetHeightAt(unit, point);
    if ((movement & kVHPathWater) != 0)
        unitClass->GroundLocation(point);
    return point.z;
}

bool TileHoldsUnit(long x, long y)
{
    VHTileList tiles(1, U2DPoint<long>(x, y));
    VHUnitList units;
    return VHGetUnitsOn(tiles, units) > 0;
}

} // namespace

void VHCCVolcano::Initialize(const VHCalamityData* data)
{
    VHCalamityClass::Initialize(data);
    mEruptionEffectID = data->mGraphicEffectID1;
    mVolcanoEffectAID = data->mGraphicEffectID2;
    mVolcanoEffectBID = data->mGraphicEffectID3;
    mEruptionEffect = VHCalamityEffect(mEruptionEffectID);
    mSoundID = data->mSoundID;
    // The eruption effect decides the life time: an mTime1 of 4000 and a duration of 6000 give
    // 10000, with the volcano made once 4000 has passed.
    if (mEruptionEffect != nullptr)
        mLifeTime = static_cast<float>(mEruptionEffect->mTime1 + mEruptionEffect->mDuration);
    mUnitClassIndex = data->mUnitClassIndex;
    mNearest = static_cast<float>(data->mIntParam4);
    mFarthest = static_cast<float>(data->mIntParam5);
    mIntParam2 = data->mIntParam2;
    mIntParam3 = data->mIntParam3;
    mIntParam6 = data->mIntParam6;
}

// Start sets the height anew for each cast, so there is nothing to prepare here.
void VHCCVolcano::Reset(VHCalamity*) {}

bool VHCCVolcano::Start(VHCalamity* calamity)
{
    const GE3DPoint& t = calamity->mTargetLocation;
    // The effect and the height search use a shifted point: target (20.5, 30.5) gives site (20,
    // 29).
    const GE3DPoint site(t.x - 0.5f, t.y - 1.5f, t.z);
    if (mEruptionEffect != nullptr)
        VHPresentation().CreatePlacedEffect(site, mEruptionEffect);
    calamity->mHeight =
        GetMaximumHeight(site) + (mEruptionEffect != nullptr ? mEruptionEffect->mHeight : 0.0f);
    PlaySound(calamity);
    return true;
}

long VHCCVolcano::Update(VHCalamity* calamity, float elapsedMs)
{
    // The time is added here and not through UpdateTimeAlive; UpdateSound runs before the sum is
    // stored, so the calamity still holds the last tick's time then.
    const float t = elapsedMs + calamity->mTimeAlive;
    UpdateSound(calamity, VHCalamitySound(mSoundID), -1.0f, 0.0f, true);
    calamity->mTimeAlive = t;
    const float rise =
        mEruptionEffect != nullptr ? static_cast<float>(mEruptionEffect->mTime1) : 0.0f;
    // When the creation fails, the target unit stays unset and the next tick tries again.
    if (rise < t && calamity->GetTargetUnit() == nullptr) {
        CreateVolcano(calamity);
        if (VHUnit* const volcano = calamity->GetTargetUnit()) {
            if (VHGraphicEffect* const b = VHCalamityEffect(mVolcanoEffectBID))
                VHPresentation().CreateUnitEffect(volcano, b);
            if (VHGraphicEffect* const a = VHCalamityEffect(mVolcanoEffectAID))
                VHPresentation().CreateUnitEffect(volcano, a);
        }
    }
    return t > mLifeTime ? kVHCalamityFinished : 0;
}

void VHCCVolcano::Stop(VHCalamity* calamity)
{
    calamity->StopSound();
    VHRemoveCalamityUnit(calamity);
}

void VHCCVolcano::PlaySound(VHCalamity* calamity)
{
    if (SESMInstanceNode* const node = PlaySoundObject(VHCalamitySound(mSoundID)))
        calamity->SetSound(node);
}

void VHCCVolcano::Place(VHUnit* caster, uint64_t x, uint64_t y)
{
    VHUnitClass* const volcanoClass = VHGetUnitClass(static_cast<long>(mUnitClassIndex));
    if (volcanoClass == nullptr)
        return;
    U2DPoint<long> tile(static_cast<long>(x), static_cast<long>(y));
    VHPlayer* const player = caster != nullptr ? caster->mPlayer : nullptr;
    VHStepAsideFromSite(nullptr, volcanoClass, player, tile, true);
}

long VHCCVolcano::Footprint() const
{
    VHUnitClass* const volcanoClass = VHGetUnitClass(static_cast<long>(mUnitClassIndex));
    // A missing class gives 0; IsValidLocation then accepts the location without looking at the
    // map, and CreateVolcano makes nothing.
    return volcanoClass != nullptr ? static_cast<long>(volcanoClass->mTileSize) : 0;
}

bool VHCCVolcano::IsValidLocation(VHComplexUnit* caster, uint64_t x, uint64_t y)
{
    const long c = Footprint();
    if (c == 0)
        return true;
    VHMap* const map = WorldMap();
    if (map == nullptr)
        return false;
    VHPlayer* player = caster != nullptr ? caster->mPlayer : nullptr;
    if (player == nullptr && gWorld != nullptr)
        player = gWorld->GetPlayer(0);
    // Whole division places the square: at 20, a size of 5 covers 18 to 22 and a size of 4 covers
    // 18 to 21.
    const long h = c / 2;
    const long x0 = static_cast<long>(x) - h;
    const long y0 = static_cast<long>(y) - h;
    for (long i = x0; i < x0 + c; ++i) {
        for (long j = y0; j < y0 + c; ++j) {
            VHTile* const tile = map->GetTileAtLocation(i, j);
            if (tile == nullptr)
                return false;
            // Refuses tiles lying exactly on one of four diagonal lines. With a map width of 100,
            // tile (120, 20) is refused because its difference is 100.
            if (i + j == map->mMinCoordinateSum || i + j == map->mMaxCoordinateSum ||
                i - j == map->mMapWidth || j - i == map->mMapWidth)
                return false;
            if (!VHIsTileUnblocked(player, static_cast<long>(mUnitClassIndex), tile))
                return false;
        }
    }
    return true;
}

void VHCCVolcano::LoadMedia(VHPlayer* player, bool full)
{
    VHLoadCalamityMedia({mEruptionEffectID, mVolcanoEffectAID, mVolcanoEffectBID}, {mSoundID});
    VHLoadCalamityUnitMedia(player, mUnitClassIndex, full);
}

void VHCCVolcano::UnloadMedia(VHPlayer* player)
{
    VHUnloadCalamityMedia({mEruptionEffectID, mVolcanoEffectAID, mVolcanoEffectBID}, {mSoundID});
    VHUnloadCalamityUnitMedia(player, mUnitClassIndex);
}

void VHCCVolcano::GetRandomLocation(const GE3DPoint& centre, GE3DPoint& out)
{
    VHMap* const map = WorldMap();
    for (long attempt = 0; attempt < kVHVolcanoRedraws; ++attempt) {
        // Each attempt takes two draws, in separate statements so that their order is fixed. One
        // draw more or fewer would shift what the simulation's generator gives later.
        const double g1 = VHSimulation().GetRandom();
        const double g2 = VHSimulation().GetRandom();
        const float theta = static_cast<float>(g1 * 2.0 * kPi - kPi);
        // Distance is interpolated between the two limits: 4 and 10 with g2 at 0.5 give 7. With g1
        // at 0.75 the angle is a quarter turn, so the point lies 7 from the centre along y.
        const double r = (1.0 - g2) * mNearest + g2 * mFarthest;
        const float c = UMCos(theta);
        // The sine of theta, written as the cosine of a quarter turn less theta.
        const float s = UMCos(static_cast<float>(kPi / 2.0) - theta);
        out = GE3DPoint(centre.x + static_cast<float>(r * c), centre.y + static_cast<float>(r * s),
                        centre.z);
        VHTile* const tile = map != nullptr
                                 ? map->GetTileAtLocation(static_cast<long>(std::floor(out.x)),
                                                          static_cast<long>(std::floor(out.y)))
                                 : nullptr;
        if (tile != nullptr) {
            out.z = tile->mElevation;
            return;
        }
    }
    // A ring that misses the map (data whose distances reach past it) falls on the centre's tile,
    // so that no machine redraws for ever.
    out = centre;
    VHTile* const tile = map != nullptr
                             ? map->GetTileAtLocation(static_cast<long>(std::floor(centre.x)),
                                                      static_cast<long>(std::floor(centre.y)))
                             : nullptr;
    out.z = tile != nullptr ? tile->mElevation : centre.z;
}

float VHCCVolcano::GetMaximumHeight(const GE3DPoint& point)
{
    VHMap* const map = WorldMap();
    float highest = -FLT_MAX;
    if (map == nullptr)
        return highest;
    const long cx = static_cast<long>(std::floor(point.x));
    const long cy = static_cast<long>(std::floor(point.y));
    // Seven by seven vertices, with y shifted up by one to make up for the lower site from Start:
    // site (20, 29) covers x 17 to 23 and y 27 to 33, centred on (20, 30), the tile of the target
    // (20.5, 30.5).
    for (long x = cx - 3; x <= cx + 3; ++x) {
        for (long y = cy - 2; y <= cy + 4; ++y) {
            // Vertices without a height are skipped; if none has one, the result stays at
            // -FLT_MAX.
            if (const float* const height = map->GetVertexHeight(x, y))
                highest = std::max(highest, *height);
        }
    }
    return highest;
}

void VHCCVolcano::CreateVolcano(VHCalamity* calamity)
{
    VHUnitClass* const volcanoClass = VHGetUnitClass(static_cast<long>(mUnitClassIndex));
    if (volcanoClass == nullptr)
        return;
    // Half the size leads from the target to the corner: size 5 and target (20.5, 30.5) give (18,
    // 28), which is also the first tile ClearSite covers around (20, 30).
    const float s = static_cast<float>(volcanoClass->mTileSize) * 0.5f;
    const GE3DPoint& t = calamity->mTargetLocation;
    GETransformation where;
    where.SetPosition(GE3DPoint(t.x - s, t.y - s, calamity->mHeight - 0.9f));
    VHUnit* const volcano =
        VHCreateCalamityUnit(calamity, mUnitClassIndex, where, calamity->mPlayerNumber);
    if (volcano == nullptr)
        return;
    if (VHComplexUnit* const complex = dynamic_cast<VHComplexUnit*>(volcano))
        complex->SetBuilt(1, 0, 1);
    ClearSite(volcanoClass, static_cast<long>(std::floor(t.x - 0.5f)),
              static_cast<long>(std::floor(t.y - 0.5f)));
    // Set only for a volcano that was really made; from here on Update sees it and does not create
    // another.
    calamity->SetTargetUnit(volcano);
}

void VHCCVolcano::ClearSite(VHUnitClass* unitClass, long x, long y)
{
    VHMap* const map = WorldMap();
    if (map == nullptr || unitClass == nullptr)
        return;
    const long c = static_cast<long>(unitClass->mTileSize);
    const long half = c / 2;
    // An even size reaches one tile less on the far side, so that the square stays c tiles wide.
    const long d = c % 2 == 0 ? half - 1 : half;
    const long left = x - half;
    const long right = x + d;
    const long low = y - half;
    const long high = y + d;
    const U2DRectangle<long> site(high, left, right, low);
    VHUnitList units;
    VHGetUnitsInRectangle(site, units, VHAnyUnit(), false);
    // Points are floored first, so the bounds are whole tiles and inclusive: with right at 22, an
    // x of 22.9 is inside and 23.0 is not.
    const auto inside = [&](const GE3DPoint& p) {
        const long px = static_cast<long>(std::floor(p.x));
        const long py = static_cast<long>(std::floor(p.y));
        return px >= left && px <= right && py >= low && py <= high;
    };
    for (VHUnit* const unit : units) {
        VHComplexUnit* const complex = dynamic_cast<VHComplexUnit*>(unit);
        if (complex == nullptr || !VHIsUnitMovable(nullptr, complex))
            continue;
        GE3DPoint next;
        bool moved = false;
        // First choice: the unit jumps ahead on its own path to the first waypoint outside the
        // site and keeps the rest of the path. Waypoints inside the site are passed over on the
        // way.
        while (complex->GetNextWaypointPoint(next) == keseOK) {
            if (!inside(next)) {
                complex->SetLocation(next, true);
                moved = true;
                break;
            }
            if (complex->NextWaypoint() != keseOK)
                break;
        }
        if (moved)
            continue;
        VHTileList ring;
        VHGetSquareBlockRing(false, left, low, c, ring, false);
        // Second choice: a tile of the ring around the site, tried in order of distance from the
        // site's corner at (right, low).
        USort(ring.begin(), ring.end(), RingDistanceLess{left + c - 1, low});
        for (const U2DPoint<long>& tile : ring) {
            VHTile* const ground = map->GetTileAtLocation(tile.mX, tile.mY);
            // Asked anew for each unit, so that a tile filled by a unit moved earlier is passed
            // over.
            if (ground == nullptr || TileHoldsUnit(tile.mX, tile.mY) ||
                !VHCanStandOn(tile, complex))
                continue;
            GE3DPoint point(static_cast<float>(tile.mX) + 0.5f, static_cast<float>(tile.mY) + 0.5f,
                            0.0f);
            point.z = ClearedHeight(complex, *map, point, tile.mY);
            complex->SetLocation(point, true);
            // The old path led from the place just left, so it is dropped before the unit starts
            // action 5000, the value named kIdleAction in VHCCTimeWarp.cpp. A unit for which no
            // ring tile fits stays where it is.
            complex->DropPath();
            complex->StartAction(5000);
            if (complex->GetUnitClass() != nullptr)
                complex->GetUnitClass()->ActionChanged(complex);
            break;
        }
    }
}
