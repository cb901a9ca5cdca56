// A calamity kind, built from one row of the calamity table: its parameters and the behaviour
// that runs its live calamities (VHCalamity). The three target-kind bases say what a cast aims at:
// a location, a unit, or nothing (global). The calamity manager owns every class object.
#pragma once

#include <cstdint>

#include "GE3DPoint.h"

namespace VHDTRecords {
struct VHCalamityData;
}
using VHDTRecords::VHCalamityData;
class SESMInstanceNode;
class VHCalamity;
class VHComplexUnit;
class VHContagionFunctor;
class VHPlayer;
class VHSoundObject;
class VHUnit;

// What a cast aims at (GetTargetKind).
constexpr long kVHCalamityTargetGlobal = 1;
constexpr long kVHCalamityTargetLocation = 2;
constexpr long kVHCalamityTargetUnit = 3;

// Results of CanCastAt: allowed, refused, blocked by a calamity immunity.
constexpr long kVHCastAllowed = 0;
constexpr long kVHCastRefused = 1;
constexpr long kVHCastImmune = 2;

// The result of Update and UpdateTimeAlive for a calamity that has finished.
constexpr long kVHCalamityFinished = 7;

// The kinds of the table's class selector (mClassEnum).
constexpr int64_t kVHCalamityEarthquake = 3;
constexpr int64_t kVHCalamityHurricane = 4;
constexpr int64_t kVHCalamityPlague = 7;
constexpr int64_t kVHCalamityLeprosy = 8;
constexpr int64_t kVHCalamityVolcano = 9;
constexpr int64_t kVHCalamityFire = 10;
constexpr int64_t kVHCalamityMorale = 13;
constexpr int64_t kVHCalamityTimeWarp = 14;
constexpr int64_t kVHCalamityTeleport = 15;
constexpr int64_t kVHCalamityAreaEffect = 16;
constexpr int64_t kVHCalamityExtraDamage = 17;

// The area-effect kind of a calamity immunity.
constexpr long kVHCalamityImmunityEffect = 3;

// Hit kinds of calamity damage: blocked by immunity, or not.
constexpr long kVHCalamityHitBlockable = 2;
constexpr long kVHCalamityHitUnblockable = 3;

class VHCalamityClass
{
public:
    VHCalamityClass();
    virtual ~VHCalamityClass();
    VHCalamityClass(const VHCalamityClass&) = delete;
    VHCalamityClass& operator=(const VHCalamityClass&) = delete;

    // Begins a new calamity; false when it cannot start (the manager then discards it).
    virtual bool Start(VHCalamity* calamity) = 0;
    // Ends a calamity before it is deleted.
    virtual void Stop(VHCalamity* calamity) = 0;
    // The spreading rules of a contagious kind; null for the others.
    virtual VHContagionFunctor* GetContagionFunctor();
    virtual int64_t GetCost();
    // kVHCalamityTargetGlobal, kVHCalamityTargetLocation or kVHCalamityTargetUnit.
    virtual long GetTargetKind() = 0;
    // The unit a cast under the pointer would aim at; -1 for none.
    virtual long GetDefaultTarget(GE3DPoint& point, uint64_t x, uint64_t y, bool flag);
    virtual uint64_t GetUnitSet();
    // Copies the record's common fields (every kind runs this first, then reads its own).
    virtual void Initialize(const VHCalamityData* data) = 0;
    // Prepares a freshly made calamity.
    virtual void Reset(VHCalamity* calamity) = 0;
    virtual void LoadMedia(VHPlayer* player, bool full);
    virtual void PlaySound(VHCalamity* calamity);
    // Prepares the site before a cast at a tile.
    virtual void Place(VHUnit* caster, uint64_t x, uint64_t y);
    virtual void UnloadMedia(VHPlayer* player);
    // Advances a calamity by a tick; kVHCalamityFinished when it has run its course.
    virtual long Update(VHCalamity* calamity, float elapsedMs) = 0;
    // Whether a caster may cast at a tile: kVHCastAllowed, kVHCastRefused or kVHCastImmune.
    virtual long CanCastAt(VHComplexUnit* caster, GE3DPoint& point, uint64_t x, uint64_t y,
                           bool allowed, VHUnit* target);
    // CanCastAt without caster.
    virtual long CanCast(VHUnit* target, uint64_t x, uint64_t y, bool allowed);
    // Adds the tick to the time alive (updating the contagion helper first when helperID is not
    // -1); kVHCalamityFinished once the life time is reached, else 0.
    virtual long UpdateTimeAlive(VHCalamity* calamity, float elapsedMs, int64_t helperID);
    // Volume, pan and pitch of the calamity's sound (primary) or secondary sound for its target
    // location; a volume other than -1 replaces the computed one (clamped to 0..1).
    virtual void UpdateSound(VHCalamity* calamity, VHSoundObject* sound, float volume,
                             float ignored, bool primary);

    // The player a calamity's media belong to: its caster's, or player 0 of the world.
    static VHPlayer* GetMediaPlayer(VHUnit* caster);
    // Plays a sound object (its sample, volume and loop flag, pan 0, pitch 1) and returns the
    // referenced instance, or null.
    static SESMInstanceNode* PlaySoundObject(VHSoundObject* sound);
    // The sound objects and graphic effects of the tables (null for none or outside them).
    static VHSoundObject* GetSoundObject(long index);

    float mLifeTime;
    int64_t mClassEnum;
    uint64_t mCalamityFlag;
    uint64_t mUnitSet;
    int64_t mNameID;
    uint32_t mID;
    int64_t mRange;
    int64_t mCost;
    uint8_t mRecordByte;
    uint8_t mIsBlockedByImmunity;
    uint8_t mIsCastByAllSelected;
};

// A kind cast at a tile.
class VHLocationCalamityClass : public VHCalamityClass
{
public:
    // A new calamity of this class with the caster, aimed at the point, reset by the class.
    VHCalamity* CreateCalamity(const GE3DPoint& point, VHUnit* caster);
    long GetTargetKind() override { return kVHCalamityTargetLocation; }
    long CanCastAt(VHComplexUnit* caster, GE3DPoint& point, uint64_t x, uint64_t y, bool allowed,
                   VHUnit* target) override;
    virtual bool IsValidLocation(VHComplexUnit* caster, uint64_t x, uint64_t y) = 0;
};

// A kind cast on a unit.
class VHUnitCalamityClass : public VHCalamityClass
{
public:
    // A new calamity of this class with the caster, aimed at the target's tile, reset by the class.
    VHCalamity* CreateCalamity(VHUnit* target, VHUnit* caster);
    long GetTargetKind() override { return kVHCalamityTargetUnit; }
    long GetDefaultTarget(GE3DPoint& point, uint64_t x, uint64_t y, bool flag) override;
    long CanCastAt(VHComplexUnit* caster, GE3DPoint& point, uint64_t x, uint64_t y, bool allowed,
                   VHUnit* target) override;
    virtual bool IsValidTarget(VHComplexUnit* caster, VHUnit* target) = 0;
};

// A kind that aims at nothing (only classes that mods register).
class VHGlobalCalamityClass : public VHCalamityClass
{
public:
    long GetTargetKind() override { return kVHCalamityTargetGlobal; }
    long CanCastAt(VHComplexUnit*, GE3DPoint&, uint64_t, uint64_t, bool, VHUnit*) override
    {
        return kVHCastAllowed;
    }
};
