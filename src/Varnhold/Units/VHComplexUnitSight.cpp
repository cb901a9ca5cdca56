// A complex unit's sight on the tile map and the hidden state of the obstacles around it. A built,
// living unit sees a circle of its line of sight around its centre; a foundation's owner and a
// dead unit's owner see the footprint only; the owner's sight sharers see its buildings'
// footprints; a wonder is seen by everyone. SightOff is the mirror of SightOn step for step, so
// that the per-tile counts always come back to where they were.
#include <cstdint>

#include "RTSTile.h"
#include "VHComplexUnit.h"
#include "VHMap.h"
#include "VHPlayer.h"
#include "VHSightRings.h"
#include "VHSimulationHost.h"
#include "VHSmallTables.h"
#include "VHTechTreeNode.h"
#include "VHTile.h"
#include "VHUUUnitValues.h"
#include "VHUnitClass.h"
#include "VHWorld.h"

namespace {

// The world table row of the radius in which a wonder of sight bonus 3 sees over water.
constexpr unsigned long kVHWonderSightEntry = 38;
constexpr int64_t kVHWonderSightBonus = 3;
constexpr long kVHWonderNodeKind = 4;

float WonderSightRadius()
{
    const VHDTRecords::VHWorldTableEntry* const entry = gWorldTable.GetEntry(kVHWonderSightEntry);
    return entry != nullptr ? entry->mFloatValue : 0.0f;
}

bool IsOffMap(unsigned long x)
{
    return static_cast<long>(x) == kRTSOffMap;
}

VHPlayer* LocalPlayer()
{
    return gWorld != nullptr ? gWorld->GetCurrentPlayer() : nullptr;
}

// The footprint of a unit at a tile, as one change of sight per tile.
class Footprint
{
public:
    Footprint(const VHComplexUnit* unit, unsigned long x, unsigned long y)
        : mMap(gWorld != nullptr ? gWorld->GetMap() : nullptr), mX(static_cast<long>(x)),
          mY(static_cast<long>(y))
    {
        const int64_t size = unit->mUnitClass != nullptr ? unit->mUnitClass->mTileSize : 1;
        mSize = size > 1 ? static_cast<long>(size) : 1;
    }

    // The player's shared sight on every tile; the local map follows when asked.
    void ChangeShared(VHPlayer* player, bool add, bool showLocally) const
    {
        ForEachTile([&](VHTile* tile, long x, long y) {
            if (add)
                player->AddSharedSight(tile, x, y);
            else
                player->RemoveSharedSight(tile);
            if (showLocally)
                mMap->ShowSightLocally(x, y, add);
        });
    }

    // The player's sight on every tile directly, without its allies.
    void ChangeDirect(const VHPlayer* player, bool add, bool showLocally) const
    {
        ForEachTile([&](VHTile* tile, long x, long y) {
            if (add)
                tile->AddSight(player);
            else
                tile->RemoveSight(player);
            if (showLocally)
                mMap->ShowSightLocally(x, y, add);
        });
    }

private:
    template <class Visit>
    void ForEachTile(const Visit& visit) const
    {
        if (mMap == nullptr)
            return;
        for (long i = 0; i < mSize; ++i) {
            for (long j = 0; j < mSize; ++j) {
                VHTile* const tile = mMap->GetTileAtLocation(mX + i, mY + j);
                if (tile != nullptr)
                    visit(tile, mX + i, mY + j);
            }
        }
    }

    VHMap* mMap;
    long mX;
    long mY;
    long mSize = 1;
};

} // namespace

double VHComplexUnit::GetLineOfSight() const
{
    if (mUnitClass == nullptr)
        return static_cast<double>(mLineOfSightBonus);
    return static_cast<double>(VHUUGetClassLineOfSight(this)) +
           static_cast<double>(mLineOfSightBonus);
}

void VHComplexUnit::AddCenterOffset(float& x, float& y) const
{
    const int64_t size = mUnitClass != nullptr ? mUnitClass->mTileSize : 1;
    const float offset = size > 1 ? static_cast<float>(size) * 0.5f : 0.5f;
    x += offset;
    y += offset;
}

void VHComplexUnit::SetCloakable(bool cloakable)
{
    mIsCloakable = cloakable;
    if (!cloakable)
        mIsCloaked = false;
}

namespace {

// Both directions of a unit's sight at a tile: the circle or the footprint, the sharers' and the
// wonder's sight. SightOn and SightOff differ only in the direction.
void ChangeUnitSight(VHComplexUnit* unit, unsigned long x, unsigned long y, bool add)
{
    const double lineOfSight = unit->GetLineOfSight();
    VHPlayer* const owner = unit->mPlayer;
    if (!(lineOfSight > 0.0) || owner == nullptr || IsOffMap(x) || owner->mPlayerNumber == 0 ||
        gSightUpdatesEnabled != 1 || unit->mUnitClass == nullptr)
        return;
    VHUnitClass* const unitClass = unit->mUnitClass;
    const bool landBuilding = unitClass->IsLandBuilding();
    if (landBuilding && unit->IsFoundation())
        return;
    VHMap* const map = gWorld != nullptr ? gWorld->GetMap() : nullptr;
    VHPlayer* const local = LocalPlayer();
    const Footprint footprint(unit, x, y);
    if (unit->mHitPoints > 0 && unit->mIsComplete) {
        float cx = static_cast<float>(x);
        float cy = static_cast<float>(y);
        unit->AddCenterOffset(cx, cy);
        const float radius = static_cast<float>(lineOfSight);
        if (add)
            VHAddSightCircle(cx, cy, radius, owner);
        else
            VHRemoveSightCircle(cx, cy, radius, owner);
        if (landBuilding) {
            for (const VHPlayer* const sharer : owner->mSightSharers) {
                if (sharer != nullptr)
                    footprint.ChangeDirect(sharer, add, sharer == local && local->mSharedLOS);
            }
            if (unitClass->mWonderBonus == kVHWonderSightBonus && map != nullptr) {
                if (add)
                    map->AddSight(owner, cx, cy, WonderSightRadius(), false);
                else
                    map->RemoveSight(owner, cx, cy, WonderSightRadius(), false);
            }
        }
    } else {
        footprint.ChangeShared(owner, add, VHMap::IsSightShownLocally(owner, true));
    }
    // A wonder's footprint is seen by every player.
    const VHTechTreeNode* const node = unit->GetTechTreeNode();
    if (node == nullptr || node->GetKind() != kVHWonderNodeKind || gWorld == nullptr ||
        gWorld->mNumPlayers <= 1)
        return;
    for (uint64_t slot = 1; slot < gWorld->mNumPlayers && slot < kRTSWorldPlayerSlots; ++slot) {
        VHPlayer* const player = gWorld->mPlayers[slot];
        if (player != nullptr)
            footprint.ChangeShared(player, add, player == local);
    }
}

} // namespace

void VHComplexUnit::SightOn(unsigned long x, unsigned long y)
{
    ChangeUnitSight(this, x, y, true);
}

void VHComplexUnit::SightOff(unsigned long x, unsigned long y)
{
    ChangeUnitSight(this, x, y, false);
}

void VHComplexUnit::SightMoved(unsigned long oldX, unsigned long oldY, unsigned long x,
                               unsigned long y)
{
    const double lineOfSight = GetLineOfSight();
    if (mPlayer == nullptr || mPlayer->mPlayerNumber == 0 || !(lineOfSight > 0.0) ||
        gSightUpdatesEnabled != 1)
        return;
    if (IsOffMap(oldX)) {
        SightOn(x, y);
        return;
    }
    if (IsOffMap(x)) {
        SightOff(oldX, oldY);
        return;
    }
    if (mHitPoints > 0) {
        float fromX = static_cast<float>(static_cast<long>(oldX));
        float fromY = static_cast<float>(static_cast<long>(oldY));
        float toX = static_cast<float>(static_cast<long>(x));
        float toY = static_cast<float>(static_cast<long>(y));
        AddCenterOffset(fromX, fromY);
        AddCenterOffset(toX, toY);
        VHMoveSightCircle(fromX, fromY, toX, toY, static_cast<float>(lineOfSight), mPlayer);
        return;
    }
    SightOn(x, y);
    SightOff(oldX, oldY);
}

// Hidden state.

namespace {

// Sets the hidden bit with the phase, keeping the other flags.
void MarkHidden(VHUnit* unit, uint8_t phase)
{
    unit->mUnitFlags = static_cast<uint8_t>(
        (unit->mUnitFlags & ~(kVHUnitHidden | kVHUnitHiddenPhaseMask)) | kVHUnitHidden | phase);
}

// The unit and every unit of its chain of next parts.
void MarkHiddenChain(VHUnit* unit, uint8_t phase)
{
    MarkHidden(unit, phase);
    for (VHComplexUnit* part = unit->mComplexUnit != nullptr ? unit->mComplexUnit->mNextPart
                                                             : nullptr;
         part != nullptr && part != unit; part = part->mNextPart)
        MarkHidden(part, phase);
}

bool IsCinematic()
{
    return gWorld != nullptr && gWorld->mInCinematic;
}

} // namespace

bool VHComplexUnit::UpdateHidden()
{
    const int64_t time = static_cast<int64_t>(VHSimulation().GetGameTime());
    const VHPlayer* const local = LocalPlayer();
    const bool cloakedAgainstLocal = mIsCloakable && mIsCloaked && mPlayer != local &&
                                     mPlayer != nullptr && local != nullptr &&
                                     mPlayer->IsEnemyOf(local);
    if (mCanBeHidden && mTileX != kRTSOffMap && !cloakedAgainstLocal) {
        // A ground unit: the obstacles just behind it turn see-through.
        if (IsCinematic()) {
        } else if ((mUnitFlags & kVHUnitPositionChanged) != 0) {
            VHMap* const map = gWorld != nullptr ? gWorld->GetMap() : nullptr;
            const long x = static_cast<long>(mTileX);
            const long y = static_cast<long>(mTileY);
            const long around[4][2] = {{x, y}, {x, y - 1}, {x + 1, y - 1}, {x + 1, y}};
            const uint8_t phase = HiddenPhase(time);
            for (const auto& at : around) {
                const VHTile* const tile =
                    map != nullptr ? map->GetTileAtLocation(at[0], at[1]) : nullptr;
                for (const RTSTUnitList* node = tile != nullptr ? tile->mUnitList : nullptr;
                     node != nullptr; node = node->mNext) {
                    VHUnit* const other = node->mUnit;
                    if (other != nullptr && other != this && other->mUnitClass != nullptr &&
                        other->mUnitClass->mIsObstacle)
                        MarkHiddenChain(other, phase);
                }
            }
            mUnitFlags = static_cast<uint8_t>(mUnitFlags & ~kVHUnitPositionChanged);
        } else {
            mUnitFlags =
                static_cast<uint8_t>(mUnitFlags & ~(kVHUnitHidden | kVHUnitPositionChanged));
        }
    } else if ((mUnitFlags & kVHUnitHidden) != 0 && IsHiddenCheckDue(time)) {
        // An obstacle: it stays see-through while a unit that hides it stands in front of it.
        if (IsCinematic()) {
            mUnitFlags = static_cast<uint8_t>(mUnitFlags & ~kVHUnitHidden);
        } else {
            mUnitFlags =
                static_cast<uint8_t>(mUnitFlags & ~(kVHUnitHidden | kVHUnitHiddenPhaseMask));
            if (HasHidingUnitInFront())
                MarkHiddenChain(this, HiddenPhase(time));
        }
    }
    return (mUnitFlags & kVHUnitHidden) != 0 && !IsFoundation();
}
