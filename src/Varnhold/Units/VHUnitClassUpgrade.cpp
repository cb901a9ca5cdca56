/*
 * Holds a changeable copy of a unit class's values, media and buttons, so that improvements alter
 * the copy and leave the class as it was. CopyValues takes the base values, derives speeds,
 * inverses and the movement mask, and lays the improvement levels over them. Media and buttons
 * each have a use count with a lock of its own: the first user loads, the last one unloads, and a
 * setter that swaps a medium in between moves the load from the old object to the new. The class
 * must outlive the upgrade's use of it, since many methods read it through a plain pointer.
 */
#include "VHUnitClassUpgrade.h"

#include <cmath>
#include <cstdio>
#include <mutex>
#include <set>
#include <string>

#include "FSFile.h"
#include "FSFileSpec.h"
#include "ESVerify.h"
#include "UMFastMath.h"
#include "VHAEManager.h"
#include "VHButtonObject.h"
#include "VHGraphicObject.h"
#include "VHSoundObject.h"
#include "VHUnitClass.h"
#include "VHUnitClassServices.h"

// Both locks are static and therefore shared by all upgrades: this one covers the media and their
// use counts, the next one the use counts of the buttons.
VHDatabaseLock VHUnitClassUpgrade::sDatabaseLock;
VHDatabaseLock VHUnitClassUpgrade::sUnitClassUpgradeLock;
// The next sound to play, 0 or 1. The alternation runs across all upgrades, not separately for
// each one.
std::atomic<long> VHUnitClassUpgrade::sModel74Index{0};
std::atomic<long> VHUnitClassUpgrade::sModel7CIndex{0};

namespace {

float Inverse(float value)
{
    // Zero gives zero instead of infinity, so a unit that cannot move or turn gets harmless
    // factors; 4 gives 0.25.
    return value != 0.0f ? 1.0f / value : 0.0f;
}

// The sound flags of the four alternating sounds, by index.
const unsigned long kSoundFlags[kVHUpgradeSounds] = {kVHMediaAcknowledge1, kVHMediaAcknowledge2,
                                                     kVHMediaSelection1, kVHMediaSelection2};

// Loads one sound for the upgrade: true when it is held; a sound that cannot be loaded gives its
// user back and is dropped.
bool LoadSound(VHSoundObject*& sound)
{
    if (sound == nullptr)
        return false;
    if (sound->LoadMedia() == 0)
        return true;
    // The argument is the upgrade's own slot. Once it is nulled here, later loads skip this sound
    // until a setter supplies another.
    sound->UnloadMedia();
    sound = nullptr;
    return false;
}

} // namespace

VHUnitClassUpgrade::VHUnitClassUpgrade(VHUnitClass* unitClass) : mUnitClass(unitClass)
{
    // No other thread knows the new upgrade and nothing is loaded: the media references are taken
    // as they are, without the media lock.
    if (unitClass != nullptr) {
        mButton = unitClass->mButton;
        mGraphic = unitClass->mGraphic;
        mSounds[0] = unitClass->mAcknowledgeSound1;
        mSounds[1] = unitClass->mAcknowledgeSound2;
        mSounds[2] = unitClass->mSelectionSound1;
        mSounds[3] = unitClass->mSelectionSound2;
        mCreationSound = unitClass->mCreationSound;
        mDeathSound = unitClass->mDeathSound;
        CopyValues();
    }
}

VHUnitClassUpgrade::~VHUnitClassUpgrade()
{
    // Waits before taking the lock: a loader finishes through EndLoading with this same lock, so
    // waiting while holding it could block both.
    mMediaUse.WaitWhileLoading();
    VHDatabaseLockHold hold(sDatabaseLock);
    if (mMediaUse.GetCount() > 0)
        UnloadHeldMedia();
}

void VHUnitClassUpgrade::CopyUpgradeLevels(VHUnitClassUpgrade* target)
{
    if (target != nullptr)
        mImprovement.CopyLevelsTo(target, &target->mImprovement);
}

// Takes everything from the class again. Unlike the constructor it goes through the setters,
// because the media may be loaded by now and must then be swapped under the lock.
void VHUnitClassUpgrade::Init()
{
    VHUnitClass* const c = mUnitClass;
    if (c == nullptr)
        return;
    SetButton(c->mButton);
    SetModel(c->mGraphic);
    SetAcknowledgeSound(c->mAcknowledgeSound1, 0);
    SetAcknowledgeSound(c->mAcknowledgeSound2, 1);
    SetCreationSound(c->mCreationSound);
    SetDeathSound(c->mDeathSound);
    SetSelectionSound(c->mSelectionSound1, 0);
    SetSelectionSound(c->mSelectionSound2, 1);
    CopyValues();
}

// Resets the values to those of the class and then applies the improvements again. Needs a class;
// both callers check for null first. The order matters: base values, derived values, improvement
// levels, and last the entries that the levels must not decide.
void VHUnitClassUpgrade::CopyValues()
{
    VHUnitClass* const c = mUnitClass;
    for (unsigned long k = 0; k < kVHUpgradeGatherTimes; ++k)
        mGatherTime[k] = c->mGatherTime[k];
    mScale = c->mScale;
    // Goes through the setter because the launch speed depends on the range.
    SetRange(c->mRange);
    mAreaEffect = c->mAreaEffect;
    mLineOfSight = c->mLineOfSight;
    mAcceleration = c->mAcceleration;
    mMaxVelocity = c->mMaxVelocity;
    mAngularAcceleration = c->mAngularAcceleration;
    mMaxAngularVelocity = c->mMaxAngularVelocity;
    mTurretMaxAngularVelocity = c->mTurretMaxAngularVelocity;
    for (unsigned long k = 0; k < kVHUnitClassArmors; ++k)
        mArmor[k] = static_cast<float>(c->mArmor[k]);
    mReloadTime = c->mReloadTime;
    mAttack = static_cast<float>(c->mAttack);
    mWorkRate = c->mWorkRate;
    mFlightTime = c->mFlightTime;
    mPowerRegeneration = c->mPowerRegeneration;
    mLeadership = static_cast<float>(c->mLeadership);
    mMaxObjectCarry = c->mMaxObjectCarry;
    mRepairRate = c->mRepairRate;
    mHitPoints = c->mHitPoints;
    mCarryAmount = c->mCarryAmount;
    mHealingPoints = c->mHealingPoints;
    mCanFireOverWalls = c->mCanFireOverWalls;
    mBuildsOnElevation = c->mBuildsOnElevation;
    mConvertsBuildings = c->mConvertsBuildings;
    mConvertsPriests = c->mConvertsPriests;
    mConversionResistance = c->mConversionResistance;
    mConversionRate = c->mConversionRate;
    mUpgradeFactor1 = c->mUpgradeFactor1;
    mUpgradeCostFactor = c->mUpgradeCostFactor;
    mUpgradeFactor2 = c->mUpgradeFactor2;
    mPower = c->mPower;
    mRegeneration = c->mRegeneration;
    // The smaller of the two: an acceleration of 2 and a top speed of 5 give 2.
    mMinAccelerationOrVelocity = mAcceleration < mMaxVelocity ? mAcceleration : mMaxVelocity;
    mInverseAcceleration = Inverse(mAcceleration);
    mInverseAngularAcceleration = Inverse(mAngularAcceleration);
    mInverseMaxAngularVelocity = Inverse(mMaxAngularVelocity);
    mInverseMaxVelocity = Inverse(mMaxVelocity);
    mInverseTurretMaxAngularVelocity = Inverse(mTurretMaxAngularVelocity);
    // Runs after the base values are in place, since they would otherwise overwrite what the
    // levels changed.
    mImprovement.Reapply(c, this);
    mAreaEffectTemplate[0] = c->mAreaEffectTemplate0;
    mAreaEffectTemplate[1] = c->mAreaEffectTemplate1;
    mAreaEffectTemplate[2] = c->mAreaEffectTemplate2;
    mAreaEffectTemplate[3] = c->mAreaEffectTemplate3;
    mWonderUnitSet = c->mWonderUnitSet;
    mInitialized = true;
    // Written after Reapply, so the last armour entry ends at 0.5 whatever the class or the levels
    // put there.
    mArmor[kVHUpgradeArmors - 1] = 0.5f;
    RefreshMovementMask();
}

// Packs the class's movement flags into bits: entry k sets bit k, and crossing forest sets bit 14
// whatever the entries say. Entries 0 and 3 plus forest give 1 + 8 + 16384 = 16393.
void VHUnitClassUpgrade::RefreshMovementMask()
{
    uint64_t mask = 0;
    for (unsigned long k = 0; k < kVHUnitClassMoveBytes; ++k) {
        if (mUnitClass->mCanMoveOn[k])
            mask |= uint64_t{1} << k;
    }
    if (mUnitClass->mCanCrossForest)
        mask |= uint64_t{1} << 14;
    mMovementMask = mask;
}

void VHUnitClassUpgrade::ChangeLevel(long type, long delta)
{
    mImprovement.ChangeLevel(mUnitClass, this, type, delta);
}

void VHUnitClassUpgrade::GetImprovementName(UWideString& text, long type) const
{
    VHUnitClassImprovement::GetName(mUnitClass, type, text);
}

void VHUnitClassUpgrade::GetImprovementGainText(UWideString& text, long type,
                                                long targetLevel) const
{
    mImprovement.GetGainText(this, targetLevel, type, text);
}

// Stores the range and finds the speed at which a projectile must leave to reach it. The
// projectile comes from the link made by LinkClass, so an upgrade filled before linking gets a
// launch speed of 0.
void VHUnitClassUpgrade::SetRange(float range)
{
    mRange = range;
    const VHUnitClass* const projectile = mUnitClass->mProjectileClass;
    if (projectile == nullptr) {
        // Nothing to launch.
        mLaunchSpeed = 0.0f;
    } else if (projectile->mCategory == 11) {
        // Category 11, the bombs, leaves at its own top speed, and the range has no part in it.
        mLaunchSpeed = projectile->mMaxVelocity;
    } else {
        const float reach =
            mUnitClass->HasRole(kVHRoleActsAtHealRange) ? mUnitClass->mHealRange : range;
        // The angle is 45 degrees in radians, whose squared cosine is 0.5. The divisor is then
        // about 1 and the speed is the root of reach times the projectile's acceleration, which
        // acts as gravity: a reach of 16 and an acceleration of 4 give 8.
        const float cosine = UMCos(0.7853982f);
        const float quotient = reach * projectile->mAcceleration / (2.0f * (cosine * cosine));
        mLaunchSpeed = std::sqrt(quotient);
    }
}

// Sets the top speed and scales acceleration and turning by the same ratio, so the unit handles
// alike at the new speed. With a class speed of 4, a velocity of 6 gives the ratio 1.5 and turns
// an acceleration of 2 into 3.
void VHUnitClassUpgrade::SetMaxVelocity(float velocity)
{
    mMaxVelocity = velocity;
    const VHUnitClass* const c = mUnitClass;
    // The ratio is taken from the class's values, not the current ones, so repeated calls do not
    // build up; they do overwrite earlier changes to the scaled values. A class speed of 0 has no
    // ratio and leaves those values alone.
    if (c->mMaxVelocity != 0.0f) {
        const float ratio = velocity / c->mMaxVelocity;
        mAcceleration = ratio * c->mAcceleration;
        mAngularAcceleration = ratio * c->mAngularAcceleration;
        mMaxAngularVelocity = ratio * c->mMaxAngularVelocity;
        mTurretMaxAngularVelocity = ratio * c->mTurretMaxAngularVelocity;
    }
    // The inverses are stored, not computed on use, so they must be refreshed whenever their
    // sources change.
    mInverseAcceleration = Inverse(mAcceleration);
    mInverseAngularAcceleration = Inverse(mAngularAcceleration);
    mInverseMaxAngularVelocity = Inverse(mMaxAngularVelocity);
    mInverseMaxVelocity = Inverse(mMaxVelocity);
    mInverseTurretMaxAngularVelocity = Inverse(mTurretMaxAngularVelocity);
}

namespace {

// A unit whose model file names a model that none of the model folders holds (or none that can be
// read) is drawn without one: said once in the process for each unit and file.
void ReportMissingModel(const VHUnitClass& unitClass, const VHGraphicObject& graphic)
{
    // Meaningful only after LoadMedia: a main model that is still null then means that the named
    // file gave none. A graphic without a file name has nothing to report.
    if (graphic.mMainModel != nullptr || graphic.mFileName == nullptr ||
        graphic.mFileName->IsEmpty())
        return;
    static std::mutex lock;
    static std::set<std::string> reported;
    const std::string line = std::string("unit ") + unitClass.mName.GetText() +
                             " has no model: " + graphic.mFileName->GetText() +
                             " cannot be found or read\n";
    {
        // Only the shared set needs the lock; it is released before the slower writing starts. The
        // insert fails for a line that was already reported.
        const std::lock_guard<std::mutex> hold(lock);
        if (!reported.insert(line).second)
            return;
    }
    std::fputs(line.c_str(), stderr);
    std::fflush(stderr);
    ESReportMessage("%s", line.c_str());
}

} // namespace

void VHUnitClassUpgrade::LoadMedia(VHPlayer* player, unsigned long flags)
{
    // Only the call that AddUser picks goes on to load. Other calls return at once, and their
    // flags have no effect on what is held.
    if (!mMediaUse.AddUser(sDatabaseLock))
        return;
    // Collects what was really loaded, not what was asked for, so that UnloadHeldMedia gives back
    // exactly that.
    unsigned long held = 0;
    for (unsigned long k = 0; k < kVHUpgradeSounds; ++k) {
        if ((flags & kSoundFlags[k]) != 0 && LoadSound(mSounds[k]))
            held |= kSoundFlags[k];
    }
    if ((flags & kVHMediaDeathSound) != 0 && LoadSound(mDeathSound))
        held |= kVHMediaDeathSound;
    if ((flags & kVHMediaCreationSound) != 0 && LoadSound(mCreationSound))
        held |= kVHMediaCreationSound;
    if ((flags & kVHMediaModel) != 0 && mGraphic != nullptr) {
        mGraphic->LoadMedia();
        ReportMissingModel(*mUnitClass, *mGraphic);
        // Marked as held even when no model was found, so that the LoadMedia call on the graphic
        // is still matched by an UnloadMedia.
        held |= kVHMediaModel;
    }
    mHeldMedia.store(held);
    // The button is taken whatever the flags say, and has its own marker because no media flag
    // stands for it. Acquire returns 0 on success.
    mButtonHeld.store(mButton != nullptr && mButton->Acquire() == 0);
    for (const int64_t areaEffect : mAreaEffectTemplate)
        gAEManager.LoadTemplateMedia(areaEffect);
    mUnitClass->LoadMedia(player);
    // Ends the loading state last, so that threads in WaitWhileLoading go on only when the
    // upgrade's and the class's media are both in place.
    mMediaUse.EndLoading(sDatabaseLock, true);
}

void VHUnitClassUpgrade::UnloadHeldMedia()
{
    // The exchange reads and clears the marks in one step, so a second call gives nothing back
    // twice. Both callers hold sDatabaseLock.
    const unsigned long held = mHeldMedia.exchange(0);
    for (unsigned long k = 0; k < kVHUpgradeSounds; ++k) {
        if ((held & kSoundFlags[k]) != 0 && mSounds[k] != nullptr)
            mSounds[k]->UnloadMedia();
    }
    if ((held & kVHMediaDeathSound) != 0 && mDeathSound != nullptr)
        mDeathSound->UnloadMedia();
    if ((held & kVHMediaCreationSound) != 0 && mCreationSound != nullptr)
        mCreationSound->UnloadMedia();
    if ((held & kVHMediaModel) != 0 && mGraphic != nullptr)
        mGraphic->UnloadMedia();
    if (mButtonHeld.exchange(false) && mButton != nullptr)
        mButton->Release();
}

void VHUnitClassUpgrade::UnloadMedia(VHPlayer* player)
{
    mMediaUse.WaitWhileLoading();
    sDatabaseLock.Lock();
    // Just the last user unloads; the decision and the release happen under one hold of the lock,
    // so no new user can slip in between.
    const bool last = mMediaUse.DropUser();
    if (last) {
        UnloadHeldMedia();
        for (const int64_t areaEffect : mAreaEffectTemplate)
            gAEManager.UnloadTemplateMedia(areaEffect);
    }
    sDatabaseLock.Unlock();
    // Done after the lock is released, using the answer saved above.
    if (last)
        mUnitClass->UnloadMedia(player);
}

// Buttons are counted apart from the media, so loading one neither needs nor delays the other.
void VHUnitClassUpgrade::LoadButtons(VHPlayer* player)
{
    if (!mButtonUse.AddUser(sUnitClassUpgradeLock))
        return;
    mUnitClass->LoadButtons(player);
    mButtonUse.EndLoading(sUnitClassUpgradeLock, true);
}

void VHUnitClassUpgrade::UnloadButtons(VHPlayer* player)
{
    mButtonUse.WaitWhileLoading();
    sUnitClassUpgradeLock.Lock();
    const bool last = mButtonUse.DropUser();
    sUnitClassUpgradeLock.Unlock();
    if (last)
        mUnitClass->UnloadButtons(player);
}

// Puts another sound into a slot while the upgrade may be in use. The flag tells whether the old
// sound is held: if so, the load moves to the new one, otherwise just the pointer changes and
// loading waits for a later LoadMedia.
void VHUnitClassUpgrade::SwapSound(VHSoundObject*& slot, VHSoundObject* sound, unsigned long flag)
{
    mMediaUse.WaitWhileLoading();
    VHDatabaseLockHold hold(sDatabaseLock);
    if (slot == sound)
        return;
    if (mMediaUse.GetCount() > 0 && (mHeldMedia.load() & flag) != 0) {
        if (slot != nullptr)
            slot->UnloadMedia();
        // Stored before loading, because LoadSound nulls the slot when it fails; the flag is then
        // cleared so that nothing is unloaded later.
        slot = sound;
        if (!LoadSound(slot))
            mHeldMedia.fetch_and(~flag);
        return;
    }
    slot = sound;
}

void VHUnitClassUpgrade::SetModel(VHGraphicObject* model)
{
    mMediaUse.WaitWhileLoading();
    VHDatabaseLockHold hold(sDatabaseLock);
    if (mGraphic == model)
        return;
    // The held bit stays set when a new model takes over and is cleared when there is none, so it
    // goes on matching the graphic stored below.
    if (mMediaUse.GetCount() > 0 && (mHeldMedia.load() & kVHMediaModel) != 0) {
        if (mGraphic != nullptr)
            mGraphic->UnloadMedia();
        if (model != nullptr)
            model->LoadMedia();
        else
            mHeldMedia.fetch_and(~kVHMediaModel);
    }
    mGraphic = model;
}

void VHUnitClassUpgrade::SetButton(VHButtonObject* button)
{
    mMediaUse.WaitWhileLoading();
    VHDatabaseLockHold hold(sDatabaseLock);
    if (mButton == button)
        return;
    // Goes by the use count, not by the old button's state, so a new button is acquired even when
    // the old one was missing or could not be.
    if (mMediaUse.GetCount() > 0) {
        if (mButtonHeld.load() && mButton != nullptr)
            mButton->Release();
        mButtonHeld.store(button != nullptr && button->Acquire() == 0);
    }
    mButton = button;
}

void VHUnitClassUpgrade::SetCreationSound(VHSoundObject* sound)
{
    SwapSound(mCreationSound, sound, kVHMediaCreationSound);
}

void VHUnitClassUpgrade::SetDeathSound(VHSoundObject* sound)
{
    SwapSound(mDeathSound, sound, kVHMediaDeathSound);
}

void VHUnitClassUpgrade::SetAcknowledgeSound(VHSoundObject* sound, long index)
{
    // mSounds keeps the acknowledge sounds at 0 and 1 and the selection sounds at 2 and 3. An
    // index outside 0 and 1 is ignored, or it would reach the other pair or leave the array.
    if (index == 0 || index == 1)
        SwapSound(mSounds[index], sound, kSoundFlags[index]);
}

void VHUnitClassUpgrade::SetSelectionSound(VHSoundObject* sound, long index)
{
    if (index == 0 || index == 1)
        SwapSound(mSounds[2 + index], sound, kSoundFlags[2 + index]);
}

// Index -1 asks for the next sound in turn. The result is null for other indices outside 0 and 1,
// and for a slot without a sound.
VHSoundObject* VHUnitClassUpgrade::GetAcknowledgeSound(long index) const
{
    // fetch_xor returns the value before the flip, so calls get 0, 1, 0, 1, and two threads
    // calling at once still get different sounds.
    if (index == -1)
        index = sModel74Index.fetch_xor(1);
    return index == 0 || index == 1 ? mSounds[index] : nullptr;
}

VHSoundObject* VHUnitClassUpgrade::GetSelectionSound(long index) const
{
    if (index == -1)
        index = sModel7CIndex.fetch_xor(1);
    return index == 0 || index == 1 ? mSounds[2 + index] : nullptr;
}

void VHUnitClassUpgrade::DumpMediaCount(FSFileSpec& file) const
{
    const int64_t count = mMediaUse.GetCount();
    // Writes a line just for upgrades whose media are still in use, and only to an open stream.
    if (file.mStream == nullptr || count <= 0)
        return;
    std::fprintf(file.mStream, "\t%s has a media count of %ld\n", mUnitClass->mName.GetText(),
                 static_cast<long>(count));
}

// Reads the name and then the improvement levels, the order in which Save writes them; the two
// must change together. If the name fails, the levels are left as they were. The version numbers
// matter to the improvement part alone.
ESResult VHUnitClassUpgrade::Load(unsigned long major, unsigned long minor, FSFile& file)
{
    const ESResult result = mName.Load(file);
    if (result != keseOK)
        return result;
    return mImprovement.Load(mUnitClass, this, major, minor, file);
}

ESResult VHUnitClassUpgrade::Save(unsigned long major, unsigned long minor, FSFile& file) const
{
    const ESResult result = mName.Save(file);
    if (result != keseOK)
        return result;
    return mImprovement.Save(major, minor, file);
}
