// A player's copy of one unit class's changeable values and media, which technologies,
// civilization settings, scenario effects and bought improvements change for that player alone.
// Units read their per-player values from their owner's upgrade of their class.
//
// Media are counted: LoadMedia and UnloadMedia (and LoadButtons and UnloadButtons) run on the
// simulation, pre-loading and interface threads; the first user loads, the last frees, and every
// other caller waits until a running load has ended, so that no media is used half-loaded. A call
// from the thread that is running the load (a class whose media load reaches back to itself
// through its linked classes) counts its user without waiting.
#pragma once

#include <atomic>
#include <cstdint>

#include "ESResult.h"
#include "UWideString.h"
#include "VHDatabaseLock.h"
#include "VHMedia.h"
#include "VHUnitClassImprovement.h"

class FSFile;
class FSFileSpec;
class VHButtonObject;
class VHGraphicObject;
class VHPlayer;
class VHSoundObject;
class VHUnitClass;

constexpr unsigned long kVHUpgradeArmors = 7;
constexpr unsigned long kVHUpgradeGatherTimes = 7;
constexpr unsigned long kVHUpgradeSounds = 4; // acknowledge 1 and 2, selection 1 and 2

// The media flags of LoadMedia.
constexpr unsigned long kVHMediaAcknowledge1 = 1;
constexpr unsigned long kVHMediaAcknowledge2 = 2;
constexpr unsigned long kVHMediaCreationSound = 4;
constexpr unsigned long kVHMediaDeathSound = 8;
constexpr unsigned long kVHMediaSelection1 = 16;
constexpr unsigned long kVHMediaSelection2 = 32;
constexpr unsigned long kVHMediaModel = 64;
constexpr unsigned long kVHMediaAll = 127;

class VHUnitClassUpgrade
{
public:
    // Copies the class (Init); the class must outlive the upgrade.
    explicit VHUnitClassUpgrade(VHUnitClass* unitClass);
    // Unloads the media still loaded, without running the class's media operations.
    virtual ~VHUnitClassUpgrade();
    VHUnitClassUpgrade(const VHUnitClassUpgrade&) = delete;
    VHUnitClassUpgrade& operator=(const VHUnitClassUpgrade&) = delete;

    // Raises the target's levels by this upgrade's bought levels.
    virtual void CopyUpgradeLevels(VHUnitClassUpgrade* target);

    // Copies every value and media reference from the class and applies the levels again.
    void Init();

    VHUnitClass* GetUnitClass() const { return mUnitClass; }
    VHUnitClassImprovement& GetImprovement() { return mImprovement; }
    const VHUnitClassImprovement& GetImprovement() const { return mImprovement; }
    void ChangeLevel(long type, long delta);
    void GetImprovementName(UWideString& text, long type) const;
    void GetImprovementGainText(UWideString& text, long type, long targetLevel) const;

    // The range and the launch speed that follows from it.
    void SetRange(float range);
    // The maximum velocity and the acceleration and turn rates scaled with it, and the inverses.
    void SetMaxVelocity(float velocity);

    // Media.
    void LoadMedia(VHPlayer* player, unsigned long flags);
    void UnloadMedia(VHPlayer* player);
    void LoadButtons(VHPlayer* player);
    void UnloadButtons(VHPlayer* player);
    void SetModel(VHGraphicObject* model);
    void SetButton(VHButtonObject* button);
    void SetCreationSound(VHSoundObject* sound);
    void SetDeathSound(VHSoundObject* sound);
    void SetAcknowledgeSound(VHSoundObject* sound, long index);
    void SetSelectionSound(VHSoundObject* sound, long index);
    // Index 0 or 1 directly; -1 alternates between the two across all upgrades.
    VHSoundObject* GetAcknowledgeSound(long index) const;
    VHSoundObject* GetSelectionSound(long index) const;
    void DumpMediaCount(FSFileSpec& file) const;
    int64_t GetMediaCount() const { return mMediaUse.GetCount(); }
    int64_t GetButtonCount() const { return mButtonUse.GetCount(); }

    // The saved form: the name text, then the improvement.
    ESResult Load(unsigned long major, unsigned long minor, FSFile& file);
    ESResult Save(unsigned long major, unsigned long minor, FSFile& file) const;

    static VHDatabaseLock sDatabaseLock;         // media loading
    static VHDatabaseLock sUnitClassUpgradeLock; // button loading
    static std::atomic<long> sModel74Index;      // the next acknowledge sound of index -1
    static std::atomic<long> sModel7CIndex;      // the next selection sound of index -1

    VHUnitClassImprovement mImprovement;
    UWideString mName;
    VHUnitClass* mUnitClass;
    VHButtonObject* mButton = nullptr;
    VHGraphicObject* mGraphic = nullptr;
    VHSoundObject* mCreationSound = nullptr;
    VHSoundObject* mDeathSound = nullptr;
    VHSoundObject* mSounds[kVHUpgradeSounds] = {};
    float mUpgradeFactor1 = 1.0f;
    float mConversionResistance = 0.0f;
    float mConversionRate = 0.0f;
    float mUpgradeCostFactor = 1.0f;
    float mUpgradeFactor2 = 1.0f;
    float mScale = 0.0f;
    float mRange = 0.0f;
    float mAreaEffect = 0.0f;
    float mLineOfSight = 0.0f;
    float mAcceleration = 0.0f;
    float mMaxVelocity = 0.0f;
    float mAngularAcceleration = 0.0f;
    float mMaxAngularVelocity = 0.0f;
    float mTurretMaxAngularVelocity = 0.0f;
    float mMinAccelerationOrVelocity = 0.0f;
    float mLaunchSpeed = 0.0f;
    float mInverseAcceleration = 0.0f;
    float mInverseAngularAcceleration = 0.0f;
    float mInverseMaxAngularVelocity = 0.0f;
    float mInverseMaxVelocity = 0.0f;
    float mInverseTurretMaxAngularVelocity = 0.0f;
    float mAttack = 0.0f;
    float mLeadership = 0.0f;
    float mArmor[kVHUpgradeArmors] = {}; // shock, arrow, pierce, gun, laser, missile, 0.5
    int64_t mAreaEffectTemplate[4] = {};
    int64_t mWonderUnitSet = 0;
    int64_t mGatherTime[kVHUpgradeGatherTimes] = {};
    int64_t mPowerRegeneration = 0;
    int64_t mFlightTime = 0; // ms
    int64_t mWorkRate = 0;
    int64_t mReloadTime = 0; // ms
    int64_t mMaxObjectCarry = 0;
    int64_t mRepairRate = 0;
    int64_t mHitPoints = 0;
    int64_t mPower = 0;
    int64_t mCarryAmount = 0;
    int64_t mHealingPoints = 0;
    int64_t mRegeneration = 0;
    // Bit k: the class may move on terrain type k (bit 14 also for classes that cross forest).
    uint64_t mMovementMask = 0;
    bool mCanFireOverWalls = false;
    bool mBuildsOnElevation = false;
    bool mConvertsBuildings = false;
    bool mConvertsPriests = false;
    bool mInitialized = false;

private:
    // Swaps a media reference under the media lock: while the media is loaded the old object is
    // unloaded and the new one loaded.
    void SwapSound(VHSoundObject*& slot, VHSoundObject* sound, unsigned long flag);
    // Copies the values from the class and applies the levels again.
    void CopyValues();
    void RefreshMovementMask();
    void UnloadHeldMedia();

    VHMediaUse mMediaUse;
    VHMediaUse mButtonUse;
    // The media flags whose objects the current users hold (the loaded sounds and model).
    std::atomic<unsigned long> mHeldMedia{0};
    std::atomic<bool> mButtonHeld{false};
};
