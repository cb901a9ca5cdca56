#include "VHSMArea.h"

#include <cmath>

#include "VHSMRecordFile.h"
#include "VHAIContinentManager.h"
#include "VHComplexUnit.h"
#include "VHMap.h"
#include "VHPlayer.h"
#include "VHSimulationHost.h"
#include "VHTown.h"
#include "VHUnit.h"
#include "VHWorld.h"

namespace {

uint16_t ContinentAt(const U2DPoint<long>& tile)
{
    return gContinentManager != nullptr ? gContinentManager->FindContinentID(tile.mX, tile.mY) : 0;
}

} // namespace

void VHSMArea::CollectTowns(std::vector<VHTown*>& towns) const
{
    if (gWorld == nullptr)
        return;
    for (uint64_t slot = gWorld->mNumPlayers; slot-- > 1;) {
        VHPlayer* const player = gWorld->GetPlayer(static_cast<long>(slot));
        if (player == nullptr)
            continue;
        for (size_t i = player->mTowns.size(); i-- > 0;) {
            VHTown* const town = player->mTowns[i];
            if (town != nullptr && town->Contains(mAnchor))
                towns.push_back(town);
        }
    }
}

bool VHSMArea::ContainsTile(const U2DPoint<long>& tile) const
{
    switch (mKind) {
    case kVHSMAreaRectangle:
        return mRectangle.Contains(
            GE2DPoint(static_cast<float>(tile.mX), static_cast<float>(tile.mY)));
    case kVHSMAreaContinent:
        if (tile.mX < 0 || tile.mY < 0)
            return false;
        return ContinentAt(tile) == ContinentAt(mAnchor);
    case kVHSMAreaTown: {
        std::vector<VHTown*> towns;
        CollectTowns(towns);
        for (size_t i = towns.size(); i-- > 0;) {
            if (towns[i]->Contains(tile))
                return true;
        }
        return false;
    }
    default: return false;
    }
}

bool VHSMArea::ContainsUnit(const VHUnit* unit) const
{
    if (unit == nullptr)
        return false;
    const U2DPoint<long> tile(static_cast<long>(unit->mTileX), static_cast<long>(unit->mTileY));
    if (IsUnset())
        return tile.mX == kVHSMAreaUnset;
    if (IsOffMap()) {
        // The previous location: a unit that never left the map, or one back where it left.
        const VHPlayer* const owner = unit->mPlayer;
        const VHPlayer::OffMapRecord* const record =
            owner != nullptr && unit->mComplexUnit != nullptr
                ? owner->GetOffMapInfo(unit->mComplexUnit)
                : nullptr;
        return record == nullptr || (record->mX == tile.mX && record->mY == tile.mY);
    }
    return ContainsTile(tile);
}

U2DPoint<long> VHSMArea::GetCenterTile()
{
    if (mCenter.mX != kVHSMAreaUnset)
        return mCenter;
    if (mKind == kVHSMAreaContinent) {
        U2DPoint<long> center = mAnchor;
        if (gContinentManager != nullptr)
            gContinentManager->GetContinentCenter(ContinentAt(mAnchor), center);
        mCenter = center;
    } else if (mKind == kVHSMAreaRectangle) {
        GE2DPoint center;
        mRectangle.GetCenter(center);
        mCenter = U2DPoint<long>(static_cast<long>(center.x), static_cast<long>(center.y));
    } else {
        std::vector<VHTown*> towns;
        CollectTowns(towns);
        mCenter = towns.empty() ? mAnchor : towns.front()->mHull.mCenter;
    }
    return mCenter;
}

void VHSMArea::GetTiles(std::vector<U2DPoint<long>>& out)
{
    const unsigned long now = VHSimulation().GetGameTime();
    if (!mTiles.empty() && now - mTilesTime < kVHSMAreaTilesLifetime) {
        mTilesTime = now;
        out = mTiles;
        return;
    }
    mTilesTime = now;
    mTiles.clear();
    switch (mKind) {
    case kVHSMAreaRectangle: {
        const VHMap* const map = gWorld != nullptr ? gWorld->GetMap() : nullptr;
        if (map == nullptr)
            break;
        // Column by column, from the truncated left and top edges.
        for (long x = static_cast<long>(mRectangle.left); static_cast<float>(x) <= mRectangle.right;
             ++x) {
            for (long y = static_cast<long>(mRectangle.top);
                 static_cast<float>(y) <= mRectangle.bottom; ++y) {
                if (map->GetTile(x, y) != nullptr)
                    mTiles.push_back(U2DPoint<long>(x, y));
            }
        }
        break;
    }
    case kVHSMAreaContinent:
        if (gContinentManager != nullptr)
            gContinentManager->GetContinentTiles(ContinentAt(mAnchor), mTiles);
        break;
    case kVHSMAreaTown: {
        std::vector<VHTown*> towns;
        CollectTowns(towns);
        for (size_t i = towns.size(); i-- > 0;)
            towns[i]->GetTiles(mTiles);
        if (mTiles.empty())
            mTiles.push_back(mAnchor);
        break;
    }
    default: break;
    }
    out = mTiles;
}

void VHSMArea::Copy(const VHSMArea& other)
{
    mName = other.mName;
    mDescription = other.mDescription;
    mRectangle = other.mRectangle;
    mRectangleSet = other.mRectangleSet;
    mAnchor = other.mAnchor;
    mAnchorSet = other.mAnchorSet;
    mKind = other.mKind;
    mID = other.mID;
}

void VHSMArea::ClearCaches()
{
    mTiles.clear();
    mCenter.mX = kVHSMAreaUnset;
}

ESResult VHSMArea::Load(unsigned long, unsigned long, FSFile& file)
{
    VHSMRecordReader r(file);
    r.Text(mName);
    r.Text(mDescription);
    float x = 0.0f;
    float y = 0.0f;
    r.Float(x);
    r.Float(y);
    // The anchor passes through 32-bit floats; a damaged one that no long holds stays as it was.
    if (r.GetResult() == keseOK && std::fabs(x) < 1.0e9f && std::fabs(y) < 1.0e9f)
        mAnchor = U2DPoint<long>(static_cast<long>(x), static_cast<long>(y));
    for (float* const edge :
         {&mRectangle.left, &mRectangle.top, &mRectangle.right, &mRectangle.bottom})
        r.Float(*edge);
    r.Flag(mRectangleSet);
    r.Flag(mAnchorSet);
    r.U32(mKind);
    r.U32(mTilesTime);
    r.U32(mID);
    ClearCaches();
    return r.GetResult();
}

ESResult VHSMArea::Save(unsigned long, unsigned long, FSFile& file) const
{
    VHSMRecordWriter w(file);
    w.Text(mName);
    w.Text(mDescription);
    for (const float value : {static_cast<float>(mAnchor.mX), static_cast<float>(mAnchor.mY),
                              mRectangle.left, mRectangle.top, mRectangle.right, mRectangle.bottom})
        w.Float(value);
    w.Flag(mRectangleSet);
    w.Flag(mAnchorSet);
    for (const uint64_t value : {mKind, mTilesTime, static_cast<uint64_t>(mID)})
        w.U32(value);
    return w.GetResult();
}
