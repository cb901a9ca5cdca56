#include "VHCPResourceCenter.h"

#include "VHAEManager.h"
#include "VHAIContinentManager.h"
#include "VHAreaEffect.h"
#include "VHCPBuildManager.h"
#include "VHCPCivilizationManager.h"
#include "VHComplexUnit.h"
#include "VHComputerPlayer.h"
#include "VHCPUnitManager.h"
#include "VHUUTileGeometry.h"
#include "VHUnitClass.h"
#include "VHUnitMath.h"

namespace {

constexpr long kGranaryClass = 52;
constexpr long kExtraRings = 5;

void Hold(VHUnit* unit)
{
    if (unit != nullptr)
        unit->Reference();
}

void Drop(VHUnit* unit)
{
    if (unit != nullptr)
        unit->Release();
}

int64_t TileDistanceSquared(const U2DPoint<long>& a, long x, long y)
{
    const int64_t dx = a.mX - x;
    const int64_t dy = a.mY - y;
    return dx * dx + dy * dy;
}

} // namespace

VHCPResourceCenter::VHCPResourceCenter(VHComputerPlayer* player, VHUnit* first) : mPlayer(player)
{
    if (first != nullptr)
        AddUnit(first);
}

VHCPResourceCenter::~VHCPResourceCenter()
{
    for (VHUnit* const unit : mUnits)
        Drop(unit);
    Drop(mDropSite);
}

void VHCPResourceCenter::AddUnit(VHUnit* unit)
{
    if (unit == nullptr)
        return;
    Hold(unit);
    mUnits.push_back(unit);
}

bool VHCPResourceCenter::Contains(const VHUnit* unit) const
{
    for (const VHUnit* const member : mUnits) {
        if (member == unit)
            return true;
    }
    return false;
}

void VHCPResourceCenter::GetCenter(U2DPoint<long>& tile) const
{
    if (!mUnits.empty()) {
        int64_t x = 0;
        int64_t y = 0;
        for (const VHUnit* const unit : mUnits) {
            x += unit->mTileX;
            y += unit->mTileY;
        }
        const int64_t count = static_cast<int64_t>(mUnits.size());
        tile = U2DPoint<long>(static_cast<long>(x / count), static_cast<long>(y / count));
        return;
    }
    if (mDropSite != nullptr) {
        tile = U2DPoint<long>(static_cast<long>(mDropSite->mTileX),
                              static_cast<long>(mDropSite->mTileY));
        return;
    }
    tile = U2DPoint<long>(0, 0);
}

bool VHCPResourceCenter::IsWithinRadius(const VHUnit* unit) const
{
    if (unit == nullptr || mPlayer == nullptr)
        return false;
    U2DPoint<long> centre;
    GetCenter(centre);
    const int64_t d = mPlayer->mDropOffDistance;
    return TileDistanceSquared(centre, static_cast<long>(unit->mTileX),
                               static_cast<long>(unit->mTileY)) < d * d;
}

void VHCPResourceCenter::SetActive(bool active, long)
{
    mActive = active;
}

void VHCPResourceCenter::AdoptDropSite(VHComplexUnit* unit)
{
    if (mDropSite != nullptr || unit == nullptr || unit->mUnitClass == nullptr ||
        unit->mPlayer != mPlayer || !unit->mUnitClass->IsDropSite() ||
        unit->mUnitClass->mUnitType == kGranaryClass || mPlayer == nullptr)
        return;
    const int64_t d = mPlayer->mDropOffDistance;
    for (const VHUnit* const member : mUnits) {
        const U2DPoint<long> at(static_cast<long>(member->mTileX),
                                static_cast<long>(member->mTileY));
        if (TileDistanceSquared(at, static_cast<long>(unit->mTileX),
                                static_cast<long>(unit->mTileY)) < d * d) {
            SetUnit(unit);
            return;
        }
    }
}

void VHCPResourceCenter::SetUnit(VHComplexUnit* dropSite)
{
    Hold(dropSite);
    Drop(mDropSite);
    mDropSite = dropSite;
}

void VHCPResourceCenter::ReleaseUnit(VHComplexUnit* unit)
{
    if (unit == nullptr || unit != mDropSite)
        return;
    Drop(mDropSite);
    mDropSite = nullptr;
}

float VHCPResourceCenter::GetMoraleFill() const
{
    if (mDropSite == nullptr || mDropSite->mUnitClass == nullptr)
        return 1.0f;
    VHAEMoraleFromBuildings* effect = nullptr;
    for (VHAreaEffect* const each : mDropSite->mAreaEffectsGenerated.mEffects) {
        effect = dynamic_cast<VHAEMoraleFromBuildings*>(each);
        if (effect != nullptr)
            break;
    }
    if (effect == nullptr)
        return 1.0f;
    effect->MarkDirty();
    effect->Recount(0);
    const int64_t level = effect->GetLevel();
    const int64_t capacity = effect->mTemplate != nullptr ? effect->mTemplate->mMaxLevel : 0;
    const int64_t radius = VHRoundToInt32(effect->GetRadius());
    const int64_t half = static_cast<int64_t>(mDropSite->mUnitClass->mTileSize) / 2;
    const int64_t cx = mDropSite->mTileX + half;
    const int64_t cy = mDropSite->mTileY + half;
    // The morale buildings still going up near the drop site count as built.
    int64_t count = 0;
    std::vector<VHComplexUnit*> units;
    VHCPGetUnitsInIdOrder(mPlayer, units);
    for (const VHComplexUnit* const unit : units) {
        if (unit->mUnitClass->mUnitType != kVHMoraleBuildingType || unit->mIsComplete)
            continue;
        const int64_t x = unit->mTileX;
        const int64_t y = unit->mTileY;
        if (x >= cx - radius && x <= cx + radius - 1 && y >= cy - radius && y <= cy + radius - 1)
            ++count;
    }
    if (capacity == 0)
        return 1.0f;
    return static_cast<float>(static_cast<double>(static_cast<float>(level + count)) /
                              static_cast<double>(capacity));
}

long VHCPResourceCenter::CountUnderAreaEffect(long kind, long player) const
{
    long count = 0;
    for (const VHUnit* const unit : mUnits) {
        if (gAEManager.HasAreaEffect(kind, static_cast<long>(unit->mTileX),
                                     static_cast<long>(unit->mTileY), player))
            ++count;
    }
    return count;
}

bool VHCPResourceCenter::FindBuildSite(long classId, U2DPoint<long>& site)
{
    VHCPCivilizationManager* const civilization =
        mPlayer != nullptr ? mPlayer->GetCivilizationManager() : nullptr;
    VHCPBuildManager* const builder =
        civilization != nullptr ? civilization->GetBuildManager() : nullptr;
    if (builder == nullptr || classId <= 0 ||
        static_cast<unsigned long>(classId) >= gUnitClassTableSize ||
        gUnitClassTable[classId] == nullptr)
        return false;
    const long size = static_cast<long>(gUnitClassTable[classId]->mTileSize);
    U2DPoint<long> centre;
    GetCenter(centre);
    if (centre.mX == 0 && centre.mY == 0)
        return false;
    const unsigned short continent =
        gContinentManager != nullptr ? gContinentManager->GetContinent(centre, 2) : 0;
    const long last = static_cast<long>(mPlayer->mDropOffDistance) + kExtraRings;
    for (long radius = 1; radius <= last; ++radius) {
        VHTileList ring;
        VHGetSquareRingTiles(centre.mX, centre.mY, radius, ring);
        for (U2DPoint<long>& tile : ring) {
            if (builder->CanBuildAt(continent, classId, tile, size, true, true, centre.mX,
                                    centre.mY)) {
                site = tile;
                return true;
            }
        }
    }
    return false;
}
