/*
 * Keeps a list of ambient sounds whose volumes move step by step towards a target, and tallies
 * units and trees by their class. Load fills the list by record index, and SetEnabled loads or
 * unloads the sounds' media. FadeIn and FadeOut compute the next volume and pass it to
 * PlayAtVolume, which starts, adjusts or stops the one instance a sound holds a reference on. An
 * instance is stopped before its media are unloaded, an order both the destructor and SetEnabled
 * keep.
 */
#include "VHAmbientSoundManager.h"

#include <cmath>

#include "ESCallerLog.h"
#include "FSFileSpec.h"
#include "SESoundManager.h"
#include "TMTime.h"
#include "VHAIContinent.h"
#include "VHAIContinentManager.h"
#include "VHComplexUnit.h"
#include "VHDbTableFile.h"
#include "VHEpochNumber.h"
#include "VHPlayer.h"
#include "VHPlayerWorld.h"
#include "VHSoundObject.h"
#include "VHTechTree.h"
#include "VHUnitClass.h"
#include "VHUnitGoal.h"

VHAmbientSoundManager gAmbientSoundManager;

namespace {

// Multiplying a volume down approaches zero without reaching it, so FadeOut takes this level or
// less as silence.
constexpr float kSilent = 0.005f;
constexpr int64_t kLandCitizen = 6;
constexpr int64_t kFarmType = 42;
constexpr int64_t kType326 = 326;
constexpr int64_t kType327 = 327;
constexpr int64_t kTreeResource = 3;
constexpr uint8_t kAttackUnitGoal = 2;
constexpr int64_t kAlarmFamily = 20;

} // namespace

// ---- One sound -------------------------------------------------------------------------------

VHAmbientSound::~VHAmbientSound()
{
    StopInstance(false);
    UnloadSound();
}

// Drops mSound without unloading it, so it is meant for an entry with no media loaded, as Load's
// new entries are.
void VHAmbientSound::Init(const VHDTRecords::VHAmbientSoundRecord& record)
{
    mSoundID = record.mSoundID;
    mMaximumVolume = record.mMaximumVolume;
    mStartVolume = record.mStartVolume;
    mFadeUp = record.mFadeUp;
    mFadeDown = record.mFadeDown;
    mProbability = record.mProbability;
    mSound = nullptr;
    mVolume = 0.0f;
    mTargetVolume = 0.0f;
    mLoop = false;
    mNextTime = 0;
    mInterval = static_cast<long>(record.mIntervalSeconds) * 1000;
}

// A second call while loaded does nothing, so LoadMedia runs once for each UnloadSound. A negative
// id or an unknown sound leaves the entry unloaded and returns false.
bool VHAmbientSound::LoadSound()
{
    if (mSound != nullptr)
        return true;
    VHSoundObject* const sound =
        mSoundID >= 0 ? VHSoundObject::Get(static_cast<unsigned long>(mSoundID)) : nullptr;
    if (sound == nullptr)
        return false;
    mSound = sound;
    mSound->LoadMedia();
    mLoop = mSound->mLooping;
    return true;
}

void VHAmbientSound::UnloadSound()
{
    if (mSound != nullptr)
        mSound->UnloadMedia();
    mSound = nullptr;
}

// Gives back the reference got when the instance was started. Stop comes first, as the node may
// not outlive that reference.
void VHAmbientSound::StopInstance(bool fade)
{
    if (mInstance == nullptr)
        return;
    if (gSoundManager != nullptr)
        gSoundManager->Stop(mInstance, fade);
    mInstance->Dereference();
    mInstance = nullptr;
}

// The call that starts an instance plays at mStartVolume, whatever positive volume was asked for;
// later calls set the volume given. Zero or less stops the instance with a fade and clears the
// target too.
void VHAmbientSound::PlayAtVolume(float volume)
{
    if (volume > 0.0f) {
        if (mInstance != nullptr) {
            mVolume = volume;
            if (gSoundManager != nullptr)
                gSoundManager->SetSoundParameters(mInstance, volume, mPan, mPitch);
            return;
        }
        mVolume = mStartVolume;
        if (gSoundManager != nullptr && mSound != nullptr && mSound->HasSample())
            mInstance = gSoundManager->PlayAndReturnReferencedNode(
                static_cast<unsigned long>(mSound->GetSampleId()), mStartVolume, mPan, mPitch,
                mLoop, nullptr);
        return;
    }
    StopInstance(true);
    mVolume = 0.0f;
    mTargetVolume = 0.0f;
}

// With a start volume of 0.1, mFadeUp 2 and target 0.5, successive calls give 0.1, 0.2, 0.4 and
// 0.5.
void VHAmbientSound::FadeIn()
{
    const float volume = mVolume == 0.0f ? mStartVolume : mVolume * mFadeUp;
    PlayAtVolume(volume < mTargetVolume ? volume : mTargetVolume);
}

// Never goes below the target on the way down. From 0.02 with mFadeDown 0.5 and target 0, the
// steps are 0.01 and then 0.005, which counts as silent and stops the instance.
void VHAmbientSound::FadeOut()
{
    float volume = mVolume * mFadeDown;
    if (volume < mTargetVolume)
        volume = mTargetVolume;
    PlayAtVolume(volume <= kSilent ? 0.0f : volume);
}

// Keeps no reference to what it starts, so StopInstance and the fades do not affect it.
void VHAmbientSound::PlayOnce(float volume, float pan, float pitch) const
{
    if (gSoundManager != nullptr && mSound != nullptr && mSound->HasSample())
        gSoundManager->Play(static_cast<unsigned long>(mSound->GetSampleId()), volume, pan, pitch,
                            false, nullptr);
}

// ---- The analyzer --------------------------------------------------------------------------------

void VHAmbientWorldAnalyzer::CountUnit(VHComplexUnit* unit)
{
    const VHUnitClass* const c = unit != nullptr ? unit->GetUnitClass() : nullptr;
    if (c == nullptr)
        return;
    if (c->mCategory == kLandCitizen)
        ++mCitizens;
    if (c->mUnitType == kFarmType)
        ++mFarms;
    else if (c->mUnitType == kType326)
        ++mType326Units;
    else if (c->mUnitType == kType327)
        ++mType327Units;
    // A fighter has an attack goal now, belongs to either set and is of epochs 1 to 8, both
    // included.
    if (unit->mCurrentGoal != nullptr && unit->mCurrentGoal->GetKind() == kAttackUnitGoal &&
        (c->mInSet113 || c->mInSet110) && c->mEpoch >= VHEpochFrom(1) &&
        c->mEpoch <= VHEpochFrom(8))
        ++mFighters;
    if (c->mFamily == kAlarmFamily && !c->mInSet150) {
        // Alarms come from enemies near the local player's towns; players keep no towns of their
        // own yet, so none is counted.
    }
}

void VHAmbientWorldAnalyzer::CountTree(VHUnit* unit)
{
    const VHUnitClass* const c = unit != nullptr ? unit->GetUnitClass() : nullptr;
    if (c != nullptr && c->mResourceType == kTreeResource)
        AddTree(unit);
}

// Looks up the forest just until one gives a nonzero kind; later trees are merely counted. Clear
// leaves that kind as it is.
void VHAmbientWorldAnalyzer::AddTree(VHUnit* unit)
{
    ++mTrees;
    if (mForestKind != 0 || gContinentManager == nullptr)
        return;
    if (const VHAIForest* const forest = gContinentManager->GetForestAt(unit))
        mForestKind = forest->mKind;
}

void VHAmbientWorldAnalyzer::Clear()
{
    mAlarmUnits = 0;
    mTrees = 0;
    mCitizens = 0;
    mFighters = 0;
    mFarms = 0;
    mType326Units = 0;
    mType327Units = 0;
    for (long& spare : mSpare)
        spare = 0;
}

// ---- The manager ---------------------------------------------------------------------------------

VHAmbientSoundManager::~VHAmbientSoundManager()
{
    ClearSounds();
}

ESResult VHLoadAmbientSounds(FSFileSpec* file)
{
    return file != nullptr ? gAmbientSoundManager.Load(*file) : keseBadData;
}

ESResult VHAmbientSoundManager::Load(FSFile& file)
{
    struct Take
    {
        ESResult Begin(uint32_t count)
        {
            mManager.ClearSounds();
            mManager.mSounds.resize(count);
            // Every place gets an object, even one no record names, because the loops over mSounds
            // dereference without a null check.
            for (std::unique_ptr<VHAmbientSound>& sound : mManager.mSounds)
                sound = std::make_unique<VHAmbientSound>();
            return keseOK;
        }
        void Record(uint32_t, const VHDTRecords::VHAmbientSoundRecord& record)
        {
            // Records may come in any order: the index picks the place, one outside the list is
            // skipped, and a repeated index overwrites the earlier record.
            if (record.mIndex >= 0 && static_cast<size_t>(record.mIndex) < mManager.mSounds.size())
                mManager.mSounds[static_cast<size_t>(record.mIndex)]->Init(record);
        }
        VHAmbientSoundManager& mManager;
    } take{*this};
    mRandom.mState = TMGetTime();
    return VHDbReadRecords<VHDTRecords::VHAmbientSoundRecord>(&file, take);
}

// Place 0 is never handed out: with five entries, indexes 1 to 4 are valid.
VHAmbientSound* VHAmbientSoundManager::GetEntry(long index) const
{
    if (index <= 0 || static_cast<size_t>(index) >= mSounds.size())
        return nullptr;
    return mSounds[static_cast<size_t>(index)].get();
}

void VHAmbientSoundManager::SetEnabled(bool enabled)
{
    if (enabled == mEnabled)
        return;
    mEnabled = enabled;
    // Runs from the last entry down to 1, leaving out entry 0; an empty list ends the loop at
    // once.
    for (size_t i = mSounds.size(); i-- > 1;) {
        VHAmbientSound& sound = *mSounds[i];
        if (enabled) {
            sound.LoadSound();
        } else {
            // Ends the instance and zeroes the volumes before the media go.
            sound.PlayAtVolume(0.0f);
            sound.UnloadSound();
        }
    }
}

// Media stay loaded, and with the volume at zero the next FadeIn begins again from the start
// volume.
void VHAmbientSoundManager::StopSounds()
{
    for (size_t i = mSounds.size(); i-- > 0;) {
        VHAmbientSound& sound = *mSounds[i];
        sound.StopInstance(true);
        sound.mVolume = 0.0f;
        sound.mTargetVolume = 0.0f;
    }
}

void VHAmbientSoundManager::Pause()
{
    StopSounds();
    mPaused = true;
}

void VHAmbientSoundManager::Restart()
{
    mPaused = false;
    mFrameCount = mNextFrame;
}

// Destroys the entries from the last to the first; each destructor stops its instance and unloads
// its media.
void VHAmbientSoundManager::ClearSounds()
{
    while (!mSounds.empty())
        mSounds.pop_back();
}

float VHAmbientSoundManager::Draw()
{
    return static_cast<float>(mRandom.Generate());
}

float VHAmbientSoundManager::RandomRange(float low, float high)
{
    return low + (high - low) * Draw();
}

// Both ends are included: for 2 to 5, a draw of 0.5 gives 2 + 2 = 4. A draw of exactly 1, which
// narrowing to float can produce, would give 6 and is brought back to 5.
long VHAmbientSoundManager::RandomInteger(long low, long high)
{
    const long value =
        low + static_cast<long>(std::trunc(Draw() * static_cast<float>(high - low + 1)));
    return value == high + 1 ? high : value;
}

// The log is built on the first call, so it is ready even for a caller that runs during static
// initialization.
ESCallerLog& VHCosineCallerLog()
{
    static ESCallerLog sCosCallerLog(UString("UMCos VH-Level"), true, 500000);
    return sCosCallerLog;
}

ESCallerLog& VHSineCallerLog()
{
    static ESCallerLog sSinCallerLog(UString("UMSin VH-Level"), true, 500000);
    return sSinCallerLog;
}
