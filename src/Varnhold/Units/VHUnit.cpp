/*
 * Keeps the state of one unit on the map and carries it from creation through moves, hits,
 * gathering, death, saving and removal. A null mComplexUnit marks a simple unit, and much of the
 * code branches on it. MoveTo keeps tile, region, influence, sight and mini-map records in step
 * with the coordinates; TakeHit goes through a replaceable function to TakeHitBody, which passes a
 * fatal hit to Kill or leaves a resource standing at zero hit points for CanGather. Loading runs
 * in two steps: LoadRecord stores a share of the hit points and FinishLoad turns it into a number
 * once the class is known.
 */
#include "VHUnit.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

#include "FSFile.h"
#include "RTSUnitColumns.h"
#include "SESoundManager.h"
#include "UShutdown.h"
#include "UWideString.h"
#include "VHAIContinentManager.h"
#include "VHComplexUnit.h"
#include "VHDataPreLoading.h"
#include "VHDoppelgangerManager.h"
#include "VHInfluenceTable.h"
#include "VHMap.h"
#include "VHMiniMap.h"
#include "VHModHost.h"
#include "VHModOverridables.h"
#include "VHPlayer.h"
#include "VHPresentationHost.h"
#include "VHSimulationHost.h"
#include "VHSoundObject.h"
#include "VHTechTree.h"
#include "VHTile.h"
#include "VHUnitClass.h"
#include "VHUnitClassUpgrade.h"
#include "VHUnitGoal.h"
#include "VHUnitHelpers.h"
#include "VHUnitMath.h"
#include "VHWorld.h"

const char* const VHUnit::sHitPoints = "VHUnit-HitPoints";
const char* const VHUnit::sData = "VHUnit-Data";

namespace {

// TakeHit calls whatever function the slot holds through this type, so it must match the
// parameters of TakeHitBody exactly, with the unit that is hit passed first.
typedef void (*TakeHitFunction)(VHUnit*, VHUnit*, long, unsigned long, long);
VHModOverridable* const sTakeHit =
    gVHModOverridables.Add("VHUnit::TakeHit", kVHOverridableSimulation, &VHUnit::TakeHitBody);

// The damage effect starts when the hit points fall below this share of the maximum.
constexpr float kVHDamageEffectShare = 0.5f;
constexpr long kVHPlayerEventAttack = 1;

VHMap* WorldMap()
{
    return gWorld != nullptr ? gWorld->GetMap() : nullptr;
}

VHPlayer* LocalPlayer()
{
    return gWorld != nullptr ? gWorld->GetCurrentPlayer() : nullptr;
}

bool IsCitizenCategory(int64_t category)
{
    return category == kVHCategoryLandCitizen || category == kVHCategoryNavalCitizen;
}

// A class that cannot be attacked is ruled out as a target for retaliation; null units and units
// without a class are ruled out too, so callers need not test first.
bool IsTargetable(const VHUnit* unit)
{
    return unit != nullptr && unit->mUnitClass != nullptr && unit->mUnitClass->CanBeAttacked();
}

// The first of the class's two hit effects that is set.
VHGraphicEffect* HitEffectOf(const VHUnitClass* unitClass)
{
    if (unitClass == nullptr)
        return nullptr;
    return unitClass->mImpactSparksEffect != nullptr ? unitClass->mImpactSparksEffect
                                                     : unitClass->mImpactBloodEffect;
}

void ShowEffect(VHUnit* unit, VHGraphicEffect* effect)
{
    if (effect != nullptr)
        VHPresentation().CreateUnitEffect(unit, effect);
}

// Whether two tiles lie in the same cell of the map's region tables.
bool SameRegion(const VHMap* map, int64_t oldX, int64_t oldY, int64_t x, int64_t y)
{
    // Negative coordinates are refused before the division, because integer division rounds toward
    // zero: with cells of 8 tiles, -1 / 8 is 0 and would pass for the first cell.
    if (map == nullptr || map->mUnitRegionTable == nullptr || oldX < 0 || oldY < 0 || x < 0 ||
        y < 0)
        return false;
    const int64_t cell = static_cast<int64_t>(map->mUnitRegionTable->mCellSize);
    if (cell <= 0)
        return false;
    // With cells of 8 tiles, a move from x 9 to 14 stays in cell 1, while 15 to 16 goes from cell
    // 1 to 2. The new tile must exist as well, since MoveTo skips the region removal on a true
    // result and a unit leaving the map would otherwise stay listed.
    return oldX / cell == x / cell && oldY / cell == y / cell &&
           map->GetTileAtLocation(static_cast<long>(x), static_cast<long>(y)) != nullptr;
}

} // namespace

// Finds the player's own version of a class by the class's unit type. Null for either argument
// gives null, which GetMaxHitPoints answers by falling back to the plain class.
VHUnitClassUpgrade* VHGetPlayerUnitClass(VHPlayer* player, const VHUnitClass* unitClass)
{
    if (player == nullptr || unitClass == nullptr)
        return nullptr;
    return player->GetUnitClassUpgrade(static_cast<long>(unitClass->mUnitType));
}

VHUnit::VHUnit()
    : mHitPoints(0), mUnitClass(nullptr), mComplexUnit(nullptr), mPlayerUnitClass(nullptr),
      mResourceType(0), mResourceAmount(0), mUnitFlags(0), mLoadedHitPointFraction(0.0f)
{
    Reset();
    ResetVHUnit();
    // A freshly constructed unit has no references; Init raises a count that is still 0 to 1.
    mReferenceCount = 0;
}

VHUnit::~VHUnit() = default;

VHUnit* VHUnit::Create(VHUnitClass* unitClass, long x, long y, VHPlayer* player)
{
    VHUnit* const unit = new VHUnit();
    unit->Init(unitClass, x, y, player);
    return unit;
}

// Returns a bare unit with a reference count of 0 and no class or player. The other Create runs
// Init and so hands its caller the first reference.
VHUnit* VHUnit::Create()
{
    return new VHUnit();
}

// Clears what this class adds to the base unit, including the loaded hit point share. Running it
// after LoadRecord would lose the loaded resource and health, so an Init has to come before the
// load.
void VHUnit::ResetVHUnit()
{
    mUnitClass = nullptr;
    mComplexUnit = nullptr;
    mPlayerUnitClass = nullptr;
    mResourceType = 0;
    mHitPoints = 0;
    mResourceAmount = 0;
    mUnitFlags = 0;
    mLoadedHitPointFraction = 0.0f;
}

// Sets up a simple unit. Hit points are left at 0 for the caller to set, and the unit is not
// entered in the tile or region lists; it merely looks up the tile it stands on.
void VHUnit::Init(VHUnitClass* unitClass, long x, long y, VHPlayer* player)
{
    Initialize(0);
    ResetVHUnit();
    if (mReferenceCount == 0)
        mReferenceCount = 1;
    mPlayer = player;
    mUnitClass = unitClass;
    if (unitClass != nullptr)
        mPlayerUnitClass = VHGetPlayerUnitClass(player, unitClass);
    // If the position left by Initialize already equals the requested one, there is nothing to
    // place: the changed flag, the hidden test and the tile lookup are all skipped.
    if (x == mTileX && y == mTileY)
        return;
    mUnitFlags = static_cast<uint8_t>(mUnitFlags | kVHUnitPositionChanged);
    mTileX = x;
    mTileY = y;
    // Off the map there are no neighbouring tiles to look at, so the hidden test runs just for a
    // real position. It reads mTileX and mTileY and must therefore follow their assignment.
    if (x != kRTSOffMap && IsHideable())
        UpdateHidden();
    VHMap* const map = WorldMap();
    mTile = map != nullptr ? map->GetTileAtLocation(x, y) : nullptr;
}

// Sets up the base part of a complex unit, which gets its position later, through MoveTo for
// example.
void VHUnit::Init(VHUnitClass* unitClass, VHPlayer* player)
{
    Initialize(1);
    ResetVHUnit();
    if (mReferenceCount == 0)
        mReferenceCount = 1;
    mPlayer = player;
    mUnitClass = unitClass;
    // The cast is valid only if the object really is a VHComplexUnit, so this form of Init must
    // not be called on a plain VHUnit. It has to follow ResetVHUnit, which clears the pointer.
    mComplexUnit = static_cast<VHComplexUnit*>(this);
    mPlayerUnitClass = VHGetPlayerUnitClass(player, unitClass);
    mResourceType = 0;
    mHitPoints = 0;
    mResourceAmount = 0;
}

void VHUnit::Clear()
{
    ResetVHUnit();
    RTSUnit::Reset();
    mIsValid = false;
}

// The player's upgraded class takes precedence, so the maximum can differ between two players'
// units of the same class. Without any class it is 0, and callers that divide by it have to check.
int64_t VHUnit::GetMaxHitPoints() const
{
    if (mPlayerUnitClass != nullptr)
        return mPlayerUnitClass->mHitPoints;
    return mUnitClass != nullptr ? mUnitClass->mHitPoints : 0;
}

GEModel* VHUnit::GetModel()
{
    return nullptr;
}

// Gives the centre of the unit's own tile, so tile (3, 7) becomes (3.5, 7.5). For a larger unit
// that is the lowest corner tile of its footprint, not the middle. Without a tile the height is 0.
void VHUnit::GetPosition(GE3DPoint& point) const
{
    point.x = static_cast<float>(mTileX) + 0.5f;
    point.y = static_cast<float>(mTileY) + 0.5f;
    point.z = mTile != nullptr ? mTile->mElevation : 0.0f;
}

// Measures between the two units' own tiles and takes no account of footprints;
// GetNearestFootprintTile does that. The other unit must not be null.
float VHUnit::GetTileDistanceSquared(const VHUnit* other) const
{
    const int64_t dx = other->mTileX - mTileX;
    const int64_t dy = other->mTileY - mTileY;
    return static_cast<float>(dy * dy + dx * dx);
}

bool VHUnit::IsPathMarker() const
{
    return mUnitClass != nullptr && (mUnitClass->mUnitType == kVHUnitTypeWaypointMarker ||
                                     mUnitClass->mUnitType == kVHUnitTypePathMarker);
}

VHTechTreeNode* VHUnit::GetTechTreeNode() const
{
    if (mUnitClass == nullptr)
        return nullptr;
    return VHTechTreeFindNode(static_cast<long>(mUnitClass->mTechnology));
}

// Simple units carry no cloak and give false, as does a missing player on either side. Callers use
// this to keep mini-map dots of cloaked enemies from changing in front of the local player.
bool VHUnit::IsCloakedEnemyOf(const VHPlayer* player) const
{
    return mComplexUnit != nullptr && mComplexUnit->mIsCloaked && player != nullptr &&
           mPlayer != nullptr && player->IsEnemyOf(mPlayer);
}

// A unit at zero hit points stops blocking its tile, except a resource, which goes on blocking
// while it is being gathered. The mover makes no difference in this version.
bool VHUnit::IsPassableBy(VHComplexUnit*)
{
    if (mUnitClass == nullptr || !mUnitClass->mBlocksTile)
        return true;
    return mHitPoints == 0 && mUnitClass->mCategory != kVHCategoryResource;
}

bool VHUnit::IsFoundation() const
{
    return false;
}

// These hooks do nothing for a plain VHUnit, yet MoveTo and Kill call the sight ones without
// asking what kind of unit it is. A simple unit therefore gives no sight here.
void VHUnit::SightOnHere() {}
void VHUnit::SightOffHere() {}
void VHUnit::SightOn(unsigned long, unsigned long) {}
void VHUnit::SightOff(unsigned long, unsigned long) {}
void VHUnit::SightMoved(unsigned long, unsigned long, unsigned long, unsigned long) {}
void VHUnit::OutOfSynchDump(std::FILE*, unsigned long) {}
void VHUnit::ResearchCompleted(unsigned long) {}
void VHUnit::PlaceOnGround(const GE3DPoint&) {}

void VHUnit::Describe(UWideString& text) const
{
    RTSUnit::Describe(text);
    VHAppendFormatted(text, "res %ld / %ld:", static_cast<long>(mResourceType),
                      static_cast<long>(mResourceAmount));
    VHAppendFormatted(
        text, "obj %ld:", mUnitClass != nullptr ? static_cast<long>(mUnitClass->mUnitType) : -1L);
    VHAppendFormatted(text, "hp %ld:", static_cast<long>(mHitPoints));
}

void VHUnit::DescribeLong(UWideString& text) const
{
    const bool simple = mComplexUnit == nullptr;
    if (simple)
        text += "\n======] SIMPLE UNIT [======\n";
    RTSUnit::DescribeLong(text);
    if (simple && mUnitClass != nullptr)
        VHAppendFormatted(
            text, "Object Type and Name: %ld, %s\n", static_cast<long>(mUnitClass->mUnitType),
            mUnitClass->mName.GetText() != nullptr ? mUnitClass->mName.GetText() : "");
    if (mResourceType != 0)
        VHAppendFormatted(text, "Resource Type/Amount:%ld / %ld\n",
                          static_cast<long>(mResourceType), static_cast<long>(mResourceAmount));
    // A maximum of 0 prints as 0 percent rather than dividing by zero.
    const int64_t maximum = GetMaxHitPoints();
    const double share =
        maximum != 0 ? static_cast<double>(mHitPoints) * 100.0 / static_cast<double>(maximum) : 0.0;
    VHAppendFormatted(text, "Health: %ld / %ld (%.2f%%)\n", static_cast<long>(mHitPoints),
                      static_cast<long>(maximum), share);
}

// Stores the value as given, without clamping it to the maximum. Simple units need nothing more;
// for complex ones activation and the selection display may have to follow.
void VHUnit::SetHitPoints(long hitPoints)
{
    mHitPoints = hitPoints;
    if (mComplexUnit == nullptr)
        return;
    // MoveTo leaves living units of an inactive class out of the active ones; dropping below 1 hit
    // point is what activates them. For such a class, a change from 40 to 0 activates the unit,
    // while 40 to 5 does not.
    if (mUnitClass != nullptr && mUnitClass->mIsInactive && hitPoints < 1 && gWorld != nullptr)
        gWorld->ActivateUnit(mComplexUnit);
    VHPlayer* const local = LocalPlayer();
    if (local != nullptr && mPlayer == local && local->SelectedGroupContains(mComplexUnit))
        VHPresentation().RefreshSelection();
}

void VHUnit::AddResourceAmount(long amount)
{
    mResourceAmount += amount;
}

void VHUnit::MoveMiniMapDot(long fromX, long fromY, long toX, long toY)
{
    if (gMiniMap != nullptr)
        gMiniMap->MoveUnit(this, fromX, fromY, toX, toY);
}

// Takes an exhausted resource off the mini-map and hands it to its player to be removed. The
// player calls come last, so nothing here uses the unit after KillUnit.
void VHUnit::ResourceRanOut()
{
    if (!IsCloakedEnemyOf(LocalPlayer()))
        MoveMiniMapDot(static_cast<long>(mTileX), static_cast<long>(mTileY), kRTSOffMap,
                       kRTSOffMap);
    if (mPlayer != nullptr) {
        mPlayer->UnitTaken(this, false);
        mPlayer->KillUnit(this, false);
    }
}

// The amount is held at 0 when more is taken than is left: 5 less 8 stores 0, not -3. Other
// classes, such as a farm of a non-resource category, simply stay empty, while a resource is
// removed through ResourceRanOut.
void VHUnit::DepleteResource(long amount)
{
    mResourceAmount -= amount;
    if (mResourceAmount >= 1)
        return;
    mResourceAmount = 0;
    if (mUnitClass != nullptr && mUnitClass->mCategory == kVHCategoryResource)
        ResourceRanOut();
}

// Copies health as a share rather than a number, because the two units may have different maxima:
// 50 of 100 on the source becomes 150 on a unit with a maximum of 300. This unit's class must
// already be set, or its own maximum counts as 0.
void VHUnit::CopyFrom(RTSUnit* other)
{
    VHUnit* const source = static_cast<VHUnit*>(other);
    mResourceType = source->mResourceType;
    mResourceAmount = source->mResourceAmount;
    const float scaled = static_cast<float>(source->mHitPoints) /
                         static_cast<float>(source->GetMaxHitPoints()) *
                         static_cast<float>(GetMaxHitPoints());
    mHitPoints = VHRoundToInt32(scaled);
    RTSUnit::CopyFrom(other);
}

// Loads the class's media for the owning player at once, or queues the work when deferred. If
// there is no preloading queue, a deferred request loads nothing.
void VHUnit::LoadMedia(bool deferred)
{
    if (mPlayer == nullptr || mUnitClass == nullptr)
        return;
    const long unitType = static_cast<long>(mUnitClass->mUnitType);
    if (!deferred)
        mPlayer->SetUnitClassMedia(unitType, kVHMediaAll);
    else if (gDataPreLoading != nullptr)
        gDataPreLoading->PostLoadUnitClass(mPlayer->mPlayerNumber, unitType);
}

// Limits the hidden test to things that stand still: obstacles on the ground or water that are not
// projectiles. The exact comparison with 0 means that any speed at all rules a class out.
bool VHUnit::IsHideable() const
{
    const VHUnitClass* const unitClass = mUnitClass;
    return unitClass != nullptr && unitClass->mIsObstacle &&
           (unitClass->mPathFlags & kVHPathAir) == 0 && !unitClass->mIsProjectileKind &&
           unitClass->mMaxVelocity == 0.0f;
}

// With updateMap false, just the position, the tile pointer and the x column change. With it true,
// every list that knows the unit is updated too: removals are made while the unit still has its
// old coordinates, additions once it has the new ones.
void VHUnit::MoveTo(long x, long y, bool updateMap)
{
    if (x == mTileX && y == mTileY)
        return;
    const int64_t oldX = mTileX;
    const int64_t oldY = mTileY;
    VHTile* const oldTile = mTile;
    VHMap* const map = WorldMap();
    VHUnitClass* const unitClass = mUnitClass;
    bool sameRegion = false;
    if (updateMap) {
        // Units off the map are kept in a separate list of their player, so crossing the border in
        // either direction must update it.
        if (mPlayer != nullptr) {
            if (x == kRTSOffMap)
                mPlayer->AddOffMapUnit(this);
            else if (oldX == kRTSOffMap)
                mPlayer->RemoveOffMapUnit(this);
        }
        // The collision count belongs to a stay on one tile: on a change of tile it becomes the
        // previous count and a new one starts from 0.
        if (mComplexUnit != nullptr) {
            mComplexUnit->mPrevCollisionResolutionCount = mComplexUnit->mCollisionResolutionCount;
            mComplexUnit->mCollisionResolutionCount = 0.0f;
        }
        VHPlayer* const local = LocalPlayer();
        // No dot is moved for a dead unit, for a cloaked enemy of the local player or for another
        // player's foundation, since that would give its whereabouts away.
        if (mHitPoints != 0 && !IsCloakedEnemyOf(local) && !(mPlayer != local && IsFoundation()))
            MoveMiniMapDot(static_cast<long>(oldX), static_cast<long>(oldY), x, y);
        SightMoved(static_cast<unsigned long>(oldX), static_cast<unsigned long>(oldY),
                   static_cast<unsigned long>(x), static_cast<unsigned long>(y));
        if (oldTile != nullptr) {
            // The shortcut is for units of a single tile. A larger footprint can cross a cell
            // border while its own tile stays in the cell, so those units are taken out and
            // entered again on each move.
            sameRegion = unitClass != nullptr && unitClass->mTileSize <= 1 &&
                         SameRegion(map, oldX, oldY, x, y);
            if (!sameRegion && unitClass != nullptr) {
                unitClass->RemoveFromRegion(this);
                if (unitClass->mInfluence != 0 && gInfluenceTable != nullptr)
                    gInfluenceTable->RemoveUnit(this, static_cast<long>(oldX),
                                                static_cast<long>(oldY));
            }
            if (unitClass != nullptr)
                unitClass->RemoveFromTile(this);
        }
    }
    // The old position was needed up to here by the removals above; from this line on, everything
    // reads the new one.
    mUnitFlags = static_cast<uint8_t>(mUnitFlags | kVHUnitPositionChanged);
    mTileX = x;
    mTileY = y;
    if (x != kRTSOffMap && IsHideable())
        UpdateHidden();
    if (map != nullptr)
        mTile = map->GetTileAtLocation(x, y);
    if (!updateMap) {
        RTSUnitColumns::TileXChanged(this);
        return;
    }
    if (mTile != nullptr && unitClass != nullptr) {
        unitClass->AddToTile(this);
        // Must mirror the removal above. When the region was kept, adding the unit again would
        // list it twice; when there was no old tile, sameRegion is still false and the unit is
        // entered for the first time.
        if (!sameRegion) {
            unitClass->AddToRegion(this);
            if (unitClass->mInfluence != 0 && gInfluenceTable != nullptr)
                gInfluenceTable->AddUnit(this, x, y);
        }
    }
    // Having no old tile means the unit is just arriving on the map, which is when a complex unit
    // becomes active. One with a linked part is passed over here.
    if (oldTile == nullptr && mComplexUnit != nullptr && mComplexUnit->mLinkedPart == nullptr &&
        gWorld != nullptr) {
        // A living unit of an inactive class stays inactive on arrival; SetHitPoints activates it
        // when its hit points fall below 1.
        const bool waitsForDeath =
            unitClass != nullptr && unitClass->mIsInactive && mHitPoints >= 1;
        if (!waitsForDeath)
            gWorld->ActivateUnit(mComplexUnit);
    }
    // A move that changes y alone does not call for a re-sort. A unit with neither an old tile nor
    // an off-map position is also skipped and has just its column entry renewed below.
    if (x != oldX && (oldTile != nullptr || oldX == kRTSOffMap) && gWorld != nullptr)
        gWorld->ResortUnit(this);
    // A unit that was not re-sorted (or another unit's re-sort) keeps its place with its new x.
    RTSUnitColumns::TileXChanged(this);
}

void VHUnit::TakeHit(VHUnit* attacker, long damage, unsigned long attackerPlayer, long kind)
{
    sTakeHit->Get<TakeHitFunction>()(this, attacker, damage, attackerPlayer, kind);
}

// The standard handling of a hit. The order matters: hit points keep their old value until the
// thresholds, the damage report and the choice between wound and death have used it.
void VHUnit::TakeHitBody(VHUnit* unit, VHUnit* attacker, long damage, unsigned long attackerPlayer,
                         long kind)
{
    VHComplexUnit* const complex = unit->mComplexUnit;
    // A unit with a linked part has no damage of its own: the whole hit goes to that part, through
    // TakeHit so that a replaced function applies there too.
    if (complex != nullptr && complex->mLinkedPart != nullptr) {
        complex->mLinkedPart->TakeHit(attacker, damage, attackerPlayer, kind);
        return;
    }
    VHUnitClass* const unitClass = unit->mUnitClass;
    const bool cinematic = gWorld != nullptr && gWorld->mInCinematic;
    // During a cinematic, or on a disabled unit, the hit is shown but costs nothing and provokes
    // no reaction.
    if (cinematic || (complex != nullptr && complex->mDisabled)) {
        if (unit->mHitPoints >= 1)
            ShowEffect(unit, HitEffectOf(unitClass));
        return;
    }
    if (unit->mHitPoints < 1)
        return;

    // Area-effect modifiers and then morale act on complex units, except on hits of kind 2.
    long finalDamage = damage;
    if (complex != nullptr && kind != 2) {
        long modified = damage;
        complex->mAreaEffectsAffecting.ApplyModifiers(1, damage, modified, complex);
        finalDamage = complex->ApplyMorale(modified);
    }

    VHComplexUnit* const attackerComplex = attacker != nullptr ? attacker->mComplexUnit : nullptr;
    if (complex != nullptr && attackerComplex != nullptr && unit->mPlayer != nullptr &&
        attackerComplex->mPlayer != nullptr && unit->mPlayer->IsEnemyOf(attackerComplex->mPlayer)) {
        VHUnit* const launcher = attackerComplex->mLauncher;
        VHComplexUnit* avenger = nullptr;
        // A projectile is itself the attacker, so the unit that launched it is preferred as the
        // one to strike back at. The attacker is used when there is no launcher or the launcher
        // cannot be attacked.
        if (launcher != nullptr && launcher->mComplexUnit != nullptr && IsTargetable(launcher))
            avenger = launcher->mComplexUnit;
        else if (IsTargetable(attackerComplex))
            avenger = attackerComplex;
        if (avenger != nullptr) {
            complex->SetLastAttacker(avenger);
            // Only an idle unit whose class knows the action begins to retaliate, so a hit does
            // not interrupt other work. The attacker is recorded before the action starts.
            if (complex->GetActionID() == kVHActionIdle && unitClass != nullptr &&
                unitClass->FindAction(kVHActionRetaliate) != nullptr) {
                complex->StartAction(kVHActionRetaliate);
                unitClass->ActionChanged(complex);
            }
        }
    }

    const int64_t maximum = unit->GetMaxHitPoints();
    const float limit = 0.1f * static_cast<float>(maximum);
    // Fires on crossing a tenth of the maximum, not on each hit below it. With a maximum of 200
    // the limit is 20: a hit of 6 at 25 hit points leaves 19 and triggers it, while the next hit
    // starts below the limit and does not.
    if (static_cast<float>(unit->mHitPoints) > limit &&
        static_cast<float>(unit->mHitPoints - finalDamage) <= limit && unitClass != nullptr)
        unitClass->BadlyHurt(unit);

    // The player is told the full damage, even beyond what the unit had left: a hit of 50 on a
    // unit with 10 hit points reports 50.
    if (unit->mPlayer != nullptr)
        unit->mPlayer->DamageTaken(static_cast<long>(attackerPlayer), finalDamage, unit);
    if (VHModHandles(kVHModEventUnitDamaged))
        VHMod().AnnounceUnitDamaged(unit, attacker, finalDamage);

    const int64_t newHitPoints = unit->mHitPoints - finalDamage;
    const int64_t kept = std::max<int64_t>(newHitPoints, 0);

    if (unit->mTile != nullptr && unit->mPlayer != nullptr) {
        // The event's origin is the attacker's tile, or its launcher's, or that of the transport
        // carrying the launcher. With no source, or one at negative coordinates, the unit's own
        // tile stands in.
        U2DPoint<long> origin(static_cast<long>(unit->mTileX), static_cast<long>(unit->mTileY));
        const VHUnit* source = attacker;
        if (attackerComplex != nullptr && attackerComplex->mLauncher != nullptr) {
            VHUnit* const launcher = attackerComplex->mLauncher;
            source = launcher;
            if (launcher->mComplexUnit != nullptr && launcher->mComplexUnit->mTransport != nullptr)
                source = launcher->mComplexUnit->mTransport;
        }
        if (source != nullptr && source->mTileX >= 0 && source->mTileY >= 0)
            origin = U2DPoint<long>(static_cast<long>(source->mTileX),
                                    static_cast<long>(source->mTileY));
        unit->mPlayer->AddPlayerEvent(
            U2DPoint<long>(static_cast<long>(unit->mTileX), static_cast<long>(unit->mTileY)),
            origin, kVHPlayerEventAttack);
    }

    if (newHitPoints >= 1) {
        if (unitClass != nullptr && unitClass->mDamageEffect != nullptr && maximum > 0 &&
            (complex == nullptr || complex->mIsComplete)) {
            const float before = static_cast<float>(unit->mHitPoints) / static_cast<float>(maximum);
            const float after = static_cast<float>(newHitPoints) / static_cast<float>(maximum);
            // Shown once on the way down: with a maximum of 100, going from 50 to 49 starts the
            // effect, but 49 to 40 does not. Incomplete complex units are left out, as their low
            // hit points need not mean damage.
            if (before >= kVHDamageEffectShare && after < kVHDamageEffectShare)
                ShowEffect(unit, unitClass->mDamageEffect);
        }
        ShowEffect(unit, HitEffectOf(unitClass));
        unit->mHitPoints = kept;
        if (complex != nullptr)
            complex->mTargetSearchTimer = 0;
    } else {
        const int64_t category = unitClass != nullptr ? unitClass->mCategory : kVHCategoryAmbient;
        // Ambient units, resources and units without a class do not go through Kill. They stay in
        // place with their resource amount, and zero hit points is what lets CanGather accept a
        // felled one that is not an enemy's.
        if (category == kVHCategoryAmbient || category == kVHCategoryResource) {
            unit->mHitPoints = 0;
        } else {
            // The statistic is counted for complex units alone, and not for a player's losses to
            // himself or for units of player 0.
            if (complex != nullptr && unit->mPlayer != nullptr &&
                static_cast<long>(attackerPlayer) != unit->mPlayer->mPlayerNumber &&
                unit->mPlayer->mPlayerNumber != 0 && gWorld != nullptr) {
                VHPlayer* const killer = gWorld->GetPlayer(static_cast<long>(attackerPlayer));
                const bool building = category == kVHCategoryBuilding || category == 19 ||
                                      category == 24 || category == kVHCategoryGate;
                if (killer != nullptr)
                    killer->ResetStatistic(building ? 2 : 3, 1);
            }
            // Kill returns at once when the hit points are already 0, so the new value may be
            // stored only afterwards.
            unit->Kill(true, false, false);
            unit->mHitPoints = kept;
        }
    }

    VHPlayer* const local = LocalPlayer();
    if (local != nullptr && unit->mPlayer == local) {
        const bool resource = unitClass != nullptr && unitClass->mCategory == kVHCategoryResource;
        if (!resource && gMiniMap != nullptr)
            gMiniMap->Ping(static_cast<long>(unit->mTileX), static_cast<long>(unit->mTileY));
        if (complex != nullptr && local->SelectedGroupContains(complex))
            VHPresentation().RefreshSelection();
    }
}

// Ends the unit's life but leaves the object on its tile; Remove does the final cleaning up. A
// second call has no effect, because the first leaves the hit points at 0.
void VHUnit::Kill(bool effects, bool b2, bool b3)
{
    if (mHitPoints <= 0)
        return;
    if (mTileX == kRTSOffMap && mPlayer != nullptr)
        mPlayer->RemoveOffMapUnit(this);
    // Sight is withdrawn while the unit still counts as alive and given again below once it counts
    // as dead. An override that looks at the hit points thus takes back what the living unit had
    // and grants what a dead one has.
    SightOff(static_cast<unsigned long>(mTileX), static_cast<unsigned long>(mTileY));
    if (IsFoundation() && gDoppelgangerManager != nullptr && mTile != nullptr &&
        gDoppelgangerManager->HoldsMemoryOf(this, mTile, mPlayer))
        gDoppelgangerManager->TileShown(mTile, static_cast<long>(mTileX), static_cast<long>(mTileY),
                                        mPlayer);
    mHitPoints = 0;
    VHUnitClass* const unitClass = mUnitClass;
    // Death effect and sound are played here for simple units alone; a complex unit gets neither
    // from this method.
    if (effects && mComplexUnit == nullptr && unitClass != nullptr) {
        ShowEffect(this, unitClass->mDeathEffect);
        VHSoundObject* const sound =
            mPlayerUnitClass != nullptr ? mPlayerUnitClass->mDeathSound : nullptr;
        if (sound != nullptr && gSoundManager != nullptr && sound->GetSampleId() >= 0) {
            float volume = sound->mVolume;
            float pan = 0.0f;
            float pitch = 1.0f;
            unitClass->GetSoundParameters(this, sound, &volume, &pan, &pitch);
            gSoundManager->Play(static_cast<unsigned long>(sound->GetSampleId()), volume, pan,
                                pitch, false, nullptr);
        }
    }
    // Emptying the amount keeps a destroyed farm or a dead citizen from being gathered, as
    // CanGather normally asks for an amount above 0.
    if (unitClass != nullptr &&
        (unitClass->mUnitType == kVHUnitTypeFarm || IsCitizenCategory(unitClass->mCategory)))
        mResourceAmount = 0;
    SightOn(static_cast<unsigned long>(mTileX), static_cast<unsigned long>(mTileY));
    if (!IsCloakedEnemyOf(LocalPlayer()))
        MoveMiniMapDot(static_cast<long>(mTileX), static_cast<long>(mTileY), kRTSOffMap,
                       kRTSOffMap);
    VHPresentation().ForgetCameraUnit(this);
    if (mComplexUnit == nullptr && mPlayer != nullptr)
        mPlayer->UnitTaken(this, b2 || b3);
}

// Decides whether this unit may gather from the target, with (x, y) as the tile that must be
// visible. Tests common to all gatherers come first, then the rules for naval and land citizens;
// other categories are refused.
bool VHUnit::CanGather(VHUnit* target, long x, long y, bool ignoreVisibility, bool ignoreAmount)
{
    if (target == nullptr || mUnitClass == nullptr || target->mUnitClass == nullptr)
        return false;
    VHMap* const map = WorldMap();
    VHTile* const tile = map != nullptr ? map->GetTileAtLocation(x, y) : nullptr;
    if (!ignoreVisibility && (tile == nullptr || !tile->IsVisibleTo(mPlayer)))
        return false;
    if (mPlayerUnitClass == nullptr || mPlayerUnitClass->mCarryAmount <= 0)
        return false;
    if (!ignoreAmount && target->mResourceAmount <= 0)
        return false;
    // Only resource types 2 to 6 can be gathered, both ends included.
    if (target->mResourceType < 2 || target->mResourceType > 6)
        return false;
    const bool targetIsEnemy =
        target->mPlayer != nullptr && mPlayer != nullptr && mPlayer->IsEnemyOf(target->mPlayer);
    const int64_t category = mUnitClass->mCategory;
    if (category == kVHCategoryNavalCitizen)
        return target->mUnitClass->mCategory == kVHCategoryNaval && targetIsEnemy;
    if (category != kVHCategoryLandCitizen)
        return false;
    // A farm follows its own rule: it must belong to the gatherer's player, be complete and stand
    // at full hit points, so one at 99 of 100 is refused until repaired.
    if (target->mUnitClass->mUnitType == kVHUnitTypeFarm) {
        const VHComplexUnit* const farm = target->mComplexUnit;
        return target->mPlayer == mPlayer && (farm == nullptr || farm->mIsComplete) &&
               target->mHitPoints >= target->GetMaxHitPoints();
    }
    const VHTile* const targetTile = target->mTile != nullptr ? target->mTile : tile;
    if (targetTile != nullptr && targetTile->mTerrainType == kRTSTerrainDeepWater)
        return false;
    if (IsCitizenCategory(target->mUnitClass->mCategory))
        return false;
    // An enemy's resource may be chosen while the target still lives; anything else must first be
    // brought to 0 hit points, as TakeHitBody does with a tree.
    return targetIsEnemy || target->mHitPoints == 0;
}

void VHUnit::RegrowForest(VHComplexUnit* gatherer)
{
    if (mUnitClass == nullptr || !mUnitClass->mCanCrossForest || gContinentManager == nullptr)
        return;
    VHAIForest* const forest = gContinentManager->GetForestAt(this);
    if (forest == nullptr)
        return;
    VHSimulationHost& simulation = VHSimulation();
    const int64_t now = static_cast<int64_t>(simulation.GetGameTime());
    // The waiting time is kept in the forest, so all its trees share one delay. A forest with
    // fewer than two trees left does not regrow.
    if (now < forest->mNextRegrowthTime || forest->mTreeCount < 2)
        return;
    long radius = 3;
    long count = 3;
    if (gatherer != nullptr && gatherer->mUnitClass != nullptr &&
        IsCitizenCategory(gatherer->mUnitClass->mCategory)) {
        // These values and the next delay come from the simulation's random numbers, so adding,
        // dropping or reordering a draw changes what later draws return.
        radius = simulation.GetRandom(0L, 2L);
        count = simulation.GetRandom(1L, 2L);
    }
    forest->RegrowTrees(U2DPoint<long>(static_cast<long>(mTileX), static_cast<long>(mTileY)),
                        radius, count);
    forest->mNextRegrowthTime = now + simulation.GetRandom(125000L, 275000L);
}

// Renews the hidden flag and returns whether the unit counts as hidden. A unit already flagged is
// searched again only when its check is due, while an unflagged one is searched on each call. A
// foundation can carry the flag but is reported as not hidden.
bool VHUnit::UpdateHidden()
{
    if (gWorld != nullptr && gWorld->mInCinematic) {
        mUnitFlags = static_cast<uint8_t>(mUnitFlags & ~kVHUnitHidden);
        return false;
    }
    const int64_t time = static_cast<int64_t>(VHSimulation().GetGameTime());
    if ((mUnitFlags & kVHUnitHidden) != 0 && !IsHiddenCheckDue(time))
        return !IsFoundation();
    // The phase shares the flag byte with other flags. Its old bits must be cleared together with
    // the hidden flag, or the new phase would be merged into the old one.
    mUnitFlags = static_cast<uint8_t>(mUnitFlags & ~(kVHUnitHidden | kVHUnitHiddenPhaseMask));
    if (HasHidingUnitInFront())
        mUnitFlags = static_cast<uint8_t>(mUnitFlags | kVHUnitHidden | HiddenPhase(time));
    return (mUnitFlags & kVHUnitHidden) != 0 && !IsFoundation();
}

uint8_t VHUnit::HiddenPhase(int64_t time)
{
    return static_cast<uint8_t>(((time + 2) / 1000) % 3);
}

bool VHUnit::IsHiddenCheckDue(int64_t time) const
{
    return (time / 1000) % 3 >= (mUnitFlags & kVHUnitHiddenPhaseMask);
}

bool VHUnit::HasHidingUnitInFront() const
{
    VHMap* const map = WorldMap();
    if (map == nullptr)
        return false;
    const auto hidesAt = [map](long x, long y) {
        const VHTile* const tile = map->GetTileAtLocation(x, y);
        for (const RTSTUnitList* node = tile != nullptr ? tile->mUnitList : nullptr;
             node != nullptr; node = node->mNext) {
            const VHUnit* const other = node->mUnit;
            if (other == nullptr || other->mUnitClass == nullptr)
                continue;
            const VHUnitClass* const otherClass = other->mUnitClass;
            bool hides = false;
            if (const VHComplexUnit* const complex = other->mComplexUnit) {
                // A dead complex unit still counts if it is no citizen, belongs to player 0 and
                // has some of resource type 2 left.
                hides = complex->mCanBeHidden &&
                        (other->mHitPoints >= 1 ||
                         (!IsCitizenCategory(otherClass->mCategory) && other->mPlayer != nullptr &&
                          other->mPlayer->mPlayerNumber == 0 && other->mResourceType == 2 &&
                          other->mResourceAmount > 0));
            } else {
                // Simple units count when they can move and are neither obstacles nor projectiles,
                // so a standing obstacle does not hide its neighbour.
                hides = !otherClass->mIsObstacle && !otherClass->mIsProjectileKind &&
                        otherClass->mMaxVelocity > 0.0f;
            }
            if (hides)
                return true;
        }
        return false;
    };
    const long x = static_cast<long>(mTileX);
    const long y = static_cast<long>(mTileY);
    const long size = mUnitClass != nullptr ? static_cast<long>(mUnitClass->mTileSize) : 1;
    // The tiles in front of the footprint, from the last of the list to the first: for one tile
    // the list is (x, y), (x, y + 1), (x - 1, y + 1), (x - 1, y); for side s it is (x, y), the
    // column x - 1 from y + s down to y and the row y + s from x + s - 1 down to x.
    if (size < 2)
        return hidesAt(x - 1, y) || hidesAt(x - 1, y + 1) || hidesAt(x, y + 1) || hidesAt(x, y);
    // A unit of size 2 at (10, 20) tests (10, 22) and (11, 22), then (9, 20) to (9, 22), and last
    // its own tile (10, 20). The search stops at the first match.
    for (long column = x; column <= x + size - 1; ++column) {
        if (hidesAt(column, y + size))
            return true;
    }
    for (long row = y; row <= y + size; ++row) {
        if (hidesAt(x - 1, row))
            return true;
    }
    return hidesAt(x, y);
}

// Returns the squared distance from this unit's own tile to the closest border tile of the target,
// and stores that tile where x and y are not null. For a target of size 3 at (10, 10) seen from
// (14, 11), the tile is (12, 11) and the result 4.
long VHUnit::GetNearestFootprintTile(VHUnit* target, long* x, long* y) const
{
    const long size =
        target->mUnitClass != nullptr ? static_cast<long>(target->mUnitClass->mTileSize) : 1;
    const long tx = static_cast<long>(target->mTileX);
    const long ty = static_cast<long>(target->mTileY);
    const long ox = static_cast<long>(mTileX);
    const long oy = static_cast<long>(mTileY);
    long bestX = tx;
    long bestY = ty;
    long best = (tx - ox) * (tx - ox) + (ty - oy) * (ty - oy);
    if (size >= 2) {
        bool first = true;
        for (long column = tx; column < tx + size; ++column) {
            const bool edgeColumn = column == tx || column == tx + size - 1;
            for (long row = ty; row < ty + size; ++row) {
                // Inner tiles are skipped, so for a unit standing within a large footprint the
                // answer is a tile on its edge, not the one beneath it.
                if (!edgeColumn && row != ty && row != ty + size - 1)
                    continue;
                const long distance = (column - ox) * (column - ox) + (row - oy) * (row - oy);
                // The first border tile is taken unconditionally. After that a tile must be
                // strictly closer, so among equal distances the lowest column, then the lowest
                // row, wins.
                if (first || distance < best) {
                    best = distance;
                    bestX = column;
                    bestY = row;
                    first = false;
                }
            }
        }
    }
    if (x != nullptr)
        *x = bestX;
    if (y != nullptr)
        *y = bestY;
    return best;
}

// The continents are not analysed yet: every unit's area tile is its own tile.
U2DPoint<long> VHUnit::FindAreaTile(bool, long)
{
    return U2DPoint<long>(static_cast<long>(mTileX), static_cast<long>(mTileY));
}

// Takes the unit out of play: its class and player's media are told first, while both pointers are
// still set, and the base invalidation comes last.
void VHUnit::Remove(bool deferred)
{
    if (mUnitClass != nullptr) {
        mUnitClass->UnitRemoved();
        if (mPlayer != nullptr) {
            const long unitType = static_cast<long>(mUnitClass->mUnitType);
            // The unload is queued only in normal play. During shutdown or while the world is
            // being cleared it is done at once, even if the caller asked to defer it.
            if (deferred && !UShutdownInProgress() && !gWorldClearing) {
                if (gDataPreLoading != nullptr)
                    gDataPreLoading->PostUnloadUnitClass(mPlayer->mPlayerNumber, unitType);
            } else {
                mPlayer->UnloadUnitClassMedia(unitType);
            }
        }
    }
    mHitPoints = 0;
    if (mComplexUnit != nullptr && gWorld != nullptr)
        gWorld->DeactivateUnit(mComplexUnit);
    RTSUnit::Invalidate();
}

void VHUnit::Invalidate()
{
    Remove(false);
}

void VHUnit::FreeNode()
{
    RTSUnit::FreeNode();
}

// Runs when the last reference is gone and destroys the object, so it must have been made with
// new, and the caller may not touch it afterwards.
void VHUnit::LastDereference()
{
    FreeNode();
    mReferenceCount = 0;
    delete this;
}

ESResult VHUnit::Save(unsigned long major, unsigned long minor, FSFile& file) const
{
    return SaveRecord(major, minor, file, 0);
}

// Writes the base record and then four values in the order LoadRecord reads them; a change to one
// needs the same change to the other. Health is saved as a share of the maximum, so it still fits
// if the maximum differs on loading. The last value is free for the caller and is 0 from Save.
ESResult VHUnit::SaveRecord(unsigned long major, unsigned long minor, FSFile& file,
                            uint32_t last) const
{
    ESResult result = RTSUnit::Save(major, minor, file);
    if (result != keseOK)
        return result;
    const int64_t maximum = GetMaxHitPoints();
    const float fraction =
        maximum != 0 ? static_cast<float>(mHitPoints) / static_cast<float>(maximum) : 0.0f;
    const unsigned int resourceType = static_cast<unsigned int>(mResourceType);
    const int amount = static_cast<int>(mResourceAmount);
    const int spare = static_cast<int>(last);
    if ((result = file.Write(resourceType)) != keseOK ||
        (result = file.Write(fraction)) != keseOK || (result = file.Write(amount)) != keseOK ||
        (result = file.Write(spare)) != keseOK)
        return result;
    return keseOK;
}

ESResult VHUnit::Load(unsigned long major, unsigned long minor, FSFile& file)
{
    uint32_t last = 0;
    return LoadRecord(major, minor, file, last);
}

ESResult VHUnit::LoadRecord(unsigned long major, unsigned long minor, FSFile& file, uint32_t& last)
{
    ESResult result = RTSUnit::Load(major, minor, file);
    if (result != keseOK)
        return result;
    unsigned int resourceType = 0;
    float fraction = 0.0f;
    int amount = 0;
    int spare = 0;
    // Members are assigned only after all four reads succeed, so a failure here leaves this
    // class's fields as they were, although the base part has already been loaded.
    if ((result = file.Read(resourceType)) != keseOK || (result = file.Read(fraction)) != keseOK ||
        (result = file.Read(amount)) != keseOK || (result = file.Read(spare)) != keseOK)
        return result;
    last = static_cast<uint32_t>(spare);
    mResourceType = resourceType;
    mLoadedHitPointFraction = fraction;
    // Until FinishLoad turns the fraction into hit points, a unit saved alive counts as alive, so
    // that the start of the loaded game puts back the sight it had.
    mHitPoints = fraction != 0.0f ? 1 : 0;
    mResourceAmount = amount;
    return keseOK;
}

// Must run once the class and the player's class are in place, because the maximum comes from
// them. Until then the unit holds the provisional 1 or 0 from LoadRecord.
void VHUnit::FinishLoad(long, long)
{
    const double maximum = static_cast<double>(GetMaxHitPoints());
    // The small addition makes up for precision lost in the saved float: 37 of 150 may come back
    // as slightly less than 37 and still has to give 37.
    int64_t hitPoints =
        VHRoundToInt32(static_cast<double>(mLoadedHitPointFraction) * maximum + 0.00001);
    // A unit saved alive must not load as dead: a share of 0.00025 with a maximum of 100 gives
    // 0.025, which becomes 0 and is raised to 1.
    if (hitPoints == 0 && mLoadedHitPointFraction != 0.0f)
        hitPoints = 1;
    mHitPoints = hitPoints;
}

ESResult VHUnit::RepairPointers(unsigned long major, unsigned long minor)
{
    return RTSUnit::RepairPointers(major, minor);
}
