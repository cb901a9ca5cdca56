/*
 * Copies what a frame needs from the units into their render states and works out what differs
 * from the previous write. VHCaptureRenderStates walks the players' unit lists, compares each unit
 * with the key and state kept from last time, and records either a list of changed units and tiles
 * or a demand to draw the whole world anew. The result carries the write counts it leads from and
 * to, so a reader can tell whether it follows on from what it last drew. Readers hold the log's
 * lock from VHLockRenderChanges to VHUnlockRenderChanges while they use it.
 */
#include "VHUnitRenderState.h"

#include <atomic>
#include <cstring>
#include <mutex>

#include "RTSTileChanges.h"
#include "TSReadWriteLock.h"
#include "VHComplexUnit.h"
#include "VHMap.h"
#include "VHPlayer.h"
#include "VHRenderChanges.h"
#include "VHUnitAction.h"
#include "VHUnitClass.h"
#include "VHUnitClassUpgrade.h"
#include "VHWorld.h"

namespace {

// The world lock's write count at which the states were last written; write counts name one hold
// of one lock, so this names the world too.
std::atomic<uint64_t> sWrittenStamp{kVHRenderStateNever};

// How many turret angles a unit's look holds; a unit with more counts as changed at every write.
constexpr uint64_t kKeyTurrets = 4;

// What a frame reads of a unit besides its render state, compared by its bytes from write to
// write (so made from a zeroed block, and floats compare by their bits).
struct UnitKey
{
    const VHUnit* mUnit;
    uint64_t mUnitID;
    int64_t mHitPoints;
    int64_t mMaxHitPoints;
    int64_t mResourceAmount;
    const void* mPlayer;
    const void* mClass;
    const void* mUpgrade;
    const void* mUpgradeGraphic;
    const void* mStageGraphic;
    int64_t mTileX;
    int64_t mTileY;
    int64_t mRotting;
    int64_t mFacing;
    // The full count, even when it exceeds the angles kept below; the capture uses it to tell that
    // some angles were not compared.
    uint64_t mTurretCount;
    float mTurrets[kKeyTurrets];
    float mUpgradeScale;
    float mUpgradeRange;
    uint8_t mFlags;
    bool mValid;
    bool mLinked;
};

// What a frame reads of a player slot.
struct PlayerKey
{
    const VHPlayer* mPlayer;
    int64_t mNumber;
    GEColor mColor;
    // Bit n is set when the player in slot n is an enemy, so an enemy in slot 3 adds 8.
    uint32_t mEnemies;
    bool mWorldVisible;
};
static_assert(kRTSWorldPlayerSlots <= 32, "a player's enemies are one bit a slot");

// The change log and what the last write found, under its own lock.
struct ChangeLog
{
    std::mutex mLock;
    VHRenderChanges mChanges;
    // One key a unit in the order of the walk, slot by slot and then along each player's list. A
    // unit is compared with the key at the same position, not looked up by its ID.
    std::vector<UnitKey> mKeys;
    PlayerKey mPlayers[kRTSWorldPlayerSlots] = {};
    // A move of this count forces a whole redraw, while a move of mTileChangesAt can be resolved
    // to single tiles through mTileLog.
    uint64_t mTileChanges = 0;
    uint64_t mTileChangesAt = 0;
    std::vector<RTSTileChangeAt> mTileLog;
};

ChangeLog& Log()
{
    static ChangeLog sLog;
    return sLog;
}

void MakeKey(const VHUnit& unit, UnitKey& key)
{
    // Zeroing also covers the padding, the unused turret places and the fields a simple unit never
    // fills. Without it, leftover bytes would make equal units compare as different.
    std::memset(&key, 0, sizeof(key));
    key.mUnit = &unit;
    key.mUnitID = unit.mUnitID;
    key.mHitPoints = unit.mHitPoints;
    key.mMaxHitPoints = unit.GetMaxHitPoints();
    key.mResourceAmount = unit.mResourceAmount;
    key.mPlayer = unit.mPlayer;
    key.mClass = unit.mUnitClass;
    const VHUnitClassUpgrade* const upgrade = unit.mPlayerUnitClass;
    key.mUpgrade = upgrade;
    // Scale and range are kept beside the upgrade's address because they can change while the
    // address stays the same.
    if (upgrade != nullptr) {
        key.mUpgradeGraphic = upgrade->mGraphic;
        key.mUpgradeScale = upgrade->mScale;
        key.mUpgradeRange = upgrade->mRange;
    }
    key.mTileX = unit.mTileX;
    key.mTileY = unit.mTileY;
    key.mFlags = unit.mUnitFlags;
    key.mValid = unit.mIsValid;
    const VHComplexUnit* const complex = unit.GetComplexUnit();
    if (complex == nullptr)
        return;
    key.mRotting = complex->mRottingAwayTime;
    key.mFacing = complex->mFacingQuarter;
    key.mLinked = complex->mLinkedPart != nullptr;
    key.mTurretCount = complex->mNumTurretAngles;
    if (complex->mTurretAngles != nullptr)
        for (uint64_t i = 0; i < complex->mNumTurretAngles && i < kKeyTurrets; ++i)
            key.mTurrets[i] = complex->mTurretAngles[i];
    // An unfinished building shows its owner's graphic of the construction class.
    const VHUnitClass* const stage =
        unit.mUnitClass != nullptr ? unit.mUnitClass->mScaffoldingClass : nullptr;
    if (!complex->mIsComplete && stage != nullptr && unit.mPlayer != nullptr) {
        const VHUnitClassUpgrade* const stageUpgrade =
            unit.mPlayer->GetUnitClassUpgrade(static_cast<long>(stage->mUnitType));
        key.mStageGraphic = stageUpgrade != nullptr ? stageUpgrade->mGraphic : nullptr;
    }
}

void MakePlayerKeys(VHWorld& world, PlayerKey (&keys)[kRTSWorldPlayerSlots])
{
    // Empty slots stay all zero, so a slot that was empty at both writes compares equal, and one
    // that gains or loses its player does not.
    std::memset(&keys, 0, sizeof(keys));
    for (long slot = 0; slot < kRTSWorldPlayerSlots; ++slot) {
        VHPlayer* const player = world.GetPlayer(slot);
        if (player == nullptr)
            continue;
        PlayerKey& key = keys[slot];
        key.mPlayer = player;
        key.mNumber = player->mPlayerNumber;
        key.mColor = player->mColor;
        key.mWorldVisible = player->mWorldVisible;
        for (long other = 0; other < kRTSWorldPlayerSlots; ++other) {
            const VHPlayer* const them = world.GetPlayer(other);
            if (them != nullptr && player->IsEnemyOf(them))
                key.mEnemies |= uint32_t{1} << other;
        }
    }
}

// For floats this is stricter than ==: 0.0 and -0.0 count as different, while a NaN equals itself
// if its bits match. Types with padding must be zeroed first and copied by memcpy, as the keys
// are.
template <class T>
bool SameBytes(const T& a, const T& b)
{
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// Whether two render states place the unit the same: its transformation, view sphere, ground
// height and animation frames.
bool SamePlacement(const VHUnitRenderState& a, const VHUnitRenderState& b)
{
    return SameBytes(a.mTransformation, b.mTransformation) &&
           SameBytes(a.mViewCentre, b.mViewCentre) && SameBytes(a.mViewRadius, b.mViewRadius) &&
           SameBytes(a.mGroundHeight, b.mGroundHeight) && a.mFrame == b.mFrame &&
           a.mNextFrame == b.mNextFrame;
}

// Whether two render states show the same but for the placement.
bool SameLookBesidesPlacement(const VHUnitRenderState& a, const VHUnitRenderState& b)
{
    // The turret angles are compared by address only. Angles turned in place are noticed through
    // the unit's key, which holds their values.
    return SameBytes(a.mScale, b.mScale) && a.mModel == b.mModel && a.mGraphic == b.mGraphic &&
           a.mHolder == b.mHolder && a.mTurretAngles == b.mTurretAngles &&
           a.mNumTurretAngles == b.mNumTurretAngles && a.mStateKind == b.mStateKind &&
           a.mAnimation == b.mAnimation && SameBytes(a.mColor, b.mColor) &&
           a.mFoundation == b.mFoundation && a.mComplete == b.mComplete &&
           a.mCloaked == b.mCloaked && a.mHighlighted == b.mHighlighted &&
           a.mHasCargo == b.mHasCargo;
}

} // namespace

void VHCaptureRenderState(const VHComplexUnit& unit, const uint64_t stamp, VHUnitRenderState& state)
{
    const GEPhysicalModel& placement = unit.mPhysicalModel;
    state.mStamp = stamp;
    state.mTransformation = placement.mTransformation;
    state.mModel = placement.mModel;
    state.mFrame = placement.mFrame;
    state.mScale = placement.mScale;
    state.mViewCentre = GE3DPoint();
    state.mViewRadius = 0.0f;
    // Without a model there is no sphere to ask for, so the centre and radius keep the defaults
    // set above. The state is reused from unit to unit, and skipping those defaults would leave
    // the previous unit's sphere in it.
    if (placement.mModel != nullptr)
        placement.GetViewSphere(state.mViewCentre, state.mViewRadius);
    // Stays 0 when there is no world or map.
    state.mGroundHeight = 0.0f;
    if (gWorld != nullptr && gWorld->GetMap() != nullptr) {
        const GE3DPoint position = placement.mTransformation.GetPosition();
        GE3DPoint ground;
        gWorld->GetMap()->GetGroundPoint(GE3DPoint(position.x, position.y, 0.0f), ground);
        state.mGroundHeight = ground.z;
    }
    state.mGraphic = unit.GetGraphicObject();
    state.mHolder = unit.mHolder;
    // This takes the address of the unit's angles, not their values, so the state depends on the
    // unit's array staying alive.
    state.mTurretAngles = unit.mTurretAngles;
    state.mNumTurretAngles = unit.mNumTurretAngles;
    state.mStateKind = unit.mAction != nullptr ? unit.mAction->mID : 0;
    state.mAnimation = unit.mAnimation;
    state.mNextFrame = unit.mNextFrame;
    state.mColor = unit.mColor;
    state.mFoundation = unit.mFoundation;
    state.mComplete = unit.mIsComplete;
    state.mCloaked = unit.mIsCloaked;
    state.mHighlighted = unit.mHighlighted;
    state.mHasCargo = !unit.mCargo.empty();
}

uint64_t VHCurrentRenderStamp(const VHWorld& world)
{
    return world.mLock != nullptr ? world.mLock->GetWriteCount() : kVHRenderStateNever;
}

void VHCaptureRenderStates(VHWorld& world)
{
    const uint64_t stamp = VHCurrentRenderStamp(world);
    // A world without a lock has no write count to name the write by, so the log and the render
    // states stay as they were.
    if (stamp == kVHRenderStateNever)
        return;
    ChangeLog& log = Log();
    const std::lock_guard<std::mutex> hold(log.mLock);
    VHRenderChanges& changes = log.mChanges;
    // The first write, or a write for another world, has nothing to be compared with and therefore
    // counts as whole.
    const bool follows = changes.mWorld == &world && changes.mTo != kVHRenderStateNever;
    bool whole = !follows;
    PlayerKey players[kRTSWorldPlayerSlots];
    MakePlayerKeys(world, players);
    whole = whole || !SameBytes(players, log.mPlayers);
    // Copied as raw bytes so that the zeroed padding goes along and the next comparison holds.
    std::memcpy(&log.mPlayers, &players, sizeof(players));
    const uint64_t tileChanges = RTSTileChangeCount();
    whole = whole || tileChanges != log.mTileChanges;
    log.mTileChanges = tileChanges;
    changes.mUnits.clear();
    changes.mPlacementOnly.clear();
    changes.mTiles.clear();
    const uint64_t tileChangesAt = RTSTileChangeAtCount();
    if (!whole && tileChangesAt != log.mTileChangesAt) {
        log.mTileLog.clear();
        // A false answer means the tiles between the two counts cannot be listed, and the whole
        // world is drawn instead.
        whole = !RTSTilesChangedBetween(log.mTileChangesAt, tileChangesAt, log.mTileLog);
        // Only the local player's sight shows in a frame, and not while it sees the whole world.
        const VHPlayer* const local = world.GetPlayer(static_cast<long>(world.mLocalPlayer));
        const bool sightShows = local != nullptr && !local->mWorldVisible;
        for (const RTSTileChangeAt& change : log.mTileLog)
            if (change.mKind == kRTSTileUnitsChanged ||
                (sightShows && static_cast<int64_t>(change.mKind) == local->mPlayerNumber))
                changes.mTiles.push_back(change.mContents);
    }
    // Moved on even when the tiles were not read, so the next write asks only for changes after
    // this one.
    log.mTileChangesAt = tileChangesAt;
    std::vector<UnitKey>& keys = log.mKeys;
    size_t next = 0;
    UnitKey key;
    VHUnitRenderState state;
    for (long slot = 0; slot < kRTSWorldPlayerSlots; ++slot) {
        VHPlayer* const player = world.GetPlayer(slot);
        if (player == nullptr)
            continue;
        for (RTSUnit* base = player->GetFirstUnit(); base != nullptr; base = base->mNextInPlayer) {
            const VHUnit& unit = *static_cast<VHUnit*>(base);
            MakeKey(unit, key);
            bool changed = true;
            // Whether the key changed in the unit's tile fields alone.
            bool tileOnly = false;
            if (next < keys.size()) {
                changed = !SameBytes(key, keys[next]);
                if (changed) {
                    // The new key with the old tile put back equals the old key only if nothing
                    // but the tile differs. A unit that went from tile (4, 7) to (5, 7) passes;
                    // one that also lost hit points does not.
                    UnitKey walked;
                    std::memcpy(&walked, &key, sizeof(walked));
                    walked.mTileX = keys[next].mTileX;
                    walked.mTileY = keys[next].mTileY;
                    tileOnly = SameBytes(walked, keys[next]);
                }
                // Another unit in this place of the lists: one was added or removed.
                whole = whole || keys[next].mUnit != &unit;
                std::memcpy(&keys[next], &key, sizeof(key));
            } else {
                keys.emplace_back();
                std::memcpy(&keys.back(), &key, sizeof(key));
                // There was no key at this position last time, so the lists have grown.
                whole = true;
            }
            ++next;
            VHComplexUnit* const complex = unit.GetComplexUnit();
            if (complex == nullptr) {
                // The change list holds complex units only, so a changed simple unit can be shown
                // only by a whole redraw.
                whole = whole || changed;
                continue;
            }
            VHCaptureRenderState(*complex, stamp, state);
            // With more than four turrets the key does not hold all the angles, so the look must
            // count as changed at every write. The old render state has to be read before it is
            // overwritten at the end of the loop.
            const bool sameBesidesPlacement =
                (!changed || tileOnly) && key.mTurretCount <= kKeyTurrets &&
                SameLookBesidesPlacement(state, complex->mRenderState);
            changed =
                changed || !sameBesidesPlacement || !SamePlacement(state, complex->mRenderState);
            if (changed && !whole) {
                // A carrier's record shows its cargo: carriers and the carried are drawn anew.
                if (state.mHolder != nullptr || state.mHasCargo ||
                    complex->mRenderState.mHolder != nullptr || complex->mRenderState.mHasCargo)
                    whole = true;
                else {
                    // The two lists run in parallel: entry i of mPlacementOnly describes unit i.
                    // There, 0 means the look changed too, and the other values mean the unit only
                    // moved, with or without a new tile.
                    changes.mUnits.push_back(complex);
                    changes.mPlacementOnly.push_back(!sameBesidesPlacement ? 0
                                                     : tileOnly ? kVHRenderPlacementAndTile
                                                                : kVHRenderPlacement);
                }
            }
            // Stored even when the whole world is to be redrawn, since the next write compares
            // with it.
            complex->mRenderState = state;
        }
    }
    // Fewer units than last time leave old keys at the end: 118 units against 120 keys force a
    // whole redraw, and the last two keys are dropped.
    whole = whole || next != keys.size();
    keys.resize(next);
    // The walk may find the need for a whole redraw late, after entries were added, so the partial
    // lists are emptied here.
    if (whole) {
        changes.mUnits.clear();
        changes.mPlacementOnly.clear();
        changes.mTiles.clear();
    }
    // The starting count is the previous write's end, so consecutive writes form a chain; a reader
    // that missed one sees a count it does not hold.
    changes.mFrom = follows ? changes.mTo : kVHRenderStateNever;
    changes.mTo = stamp;
    changes.mWorld = &world;
    changes.mWhole = whole;
    // Published last: a thread that reads this stamp with acquire order also sees the render
    // states written before it.
    sWrittenStamp.store(stamp, std::memory_order_release);
}

// The mutex is not recursive, so a thread holding it must not call VHCaptureRenderStates, and
// every lock needs its VHUnlockRenderChanges on the same thread.
void VHLockRenderChanges()
{
    Log().mLock.lock();
}

void VHUnlockRenderChanges()
{
    Log().mLock.unlock();
}

// Returns the live log and not a copy; the next capture rewrites it, so the reference may be read
// only while the lock is held.
const VHRenderChanges& VHGetRenderChanges()
{
    return Log().mChanges;
}

bool VHRenderStatesCurrent(const VHWorld& world)
{
    const uint64_t stamp = VHCurrentRenderStamp(world);
    // The first test matters because the written stamp also starts as kVHRenderStateNever: without
    // it, a world that has no lock would pass as current before anything was written.
    return stamp != kVHRenderStateNever && sWrittenStamp.load(std::memory_order_acquire) == stamp;
}
