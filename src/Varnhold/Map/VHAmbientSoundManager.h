// The world's background sound: looping beds (citizens at work, battle, sea, forest, open land,
// the night) whose volumes glide toward targets, and one-shot calls at random times. While the
// renderer fills its render lists it hands every visible unit and tree to the analyzer, then calls
// Update, which reads the counts, the time of day and the view's terrain figures, sets the targets,
// plays one-shots and moves every bed one fade step. The sounds are the rows of dbambientsounds,
// each at its row's index. All of it is presentation on the graphics thread and draws from the
// manager's own generator, never the simulation's.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "ESResult.h"
#include "URandom.h"
#include "VHDTRecords.h"

class ESCallerLog;
class FSFile;
class FSFileSpec;
class SESMInstanceNode;
class VHComplexUnit;
class VHSoundObject;
class VHUnit;

// The table rows the manager plays, by index.
namespace VHAmbientEntry {
constexpr long kCitizens = 1;
constexpr long kBattle = 2;
constexpr long kSea = 3;
constexpr long kNight = 7;
constexpr long kAlarm = 8;
constexpr long kDayBreak = 9;
constexpr long kNightCall = 10;
constexpr long kFarms = 11;
constexpr long kDayCall = 12;
constexpr long kOpenLand = 13;
constexpr long kNightCall2 = 14;
constexpr long kType327 = 15;
constexpr long kTown = 18;
constexpr long kType326 = 19;
constexpr long kForest = 20;
constexpr long kForestKind2 = 21;
constexpr long kForestKind3 = 22;
} // namespace VHAmbientEntry

// Day phases by time of day.
constexpr long kVHAmbientNightEnd = 1;
constexpr long kVHAmbientDusk = 2;
constexpr long kVHAmbientDay = 3;
constexpr long kVHAmbientNight = 4;

class VHAmbientSound
{
public:
    VHAmbientSound() = default;
    // Unloads the sound's media.
    virtual ~VHAmbientSound();
    VHAmbientSound(const VHAmbientSound&) = delete;
    VHAmbientSound& operator=(const VHAmbientSound&) = delete;

    void Init(const VHDTRecords::VHAmbientSoundRecord& record);
    // True when the sound object exists (its media is then loaded).
    bool LoadSound();
    void UnloadSound();
    // Above 0: a playing bed takes the volume, a silent one starts at its start volume. 0 or less
    // stops a playing bed; volume and target become 0.
    void PlayAtVolume(float volume);
    void FadeIn();
    void FadeOut();
    // Plays the sound once (no instance is kept).
    void PlayOnce(float volume, float pan, float pitch) const;
    bool IsPlaying() const { return mInstance != nullptr; }
    // Stops a playing bed (fading when asked) and gives its instance back.
    void StopInstance(bool fade);

    VHSoundObject* mSound = nullptr;
    long mSoundID = -1;                    // an entry no row filled has no sound
    SESMInstanceNode* mInstance = nullptr; // counted
    float mProbability = 1.0f;
    float mVolume = 0.0f;
    float mTargetVolume = 0.0f;
    float mMaximumVolume = 0.0f;
    float mStartVolume = 0.0f;
    float mFadeUp = 0.0f;
    float mFadeDown = 0.0f;
    float mPan = 0.0f;
    float mPitch = 1.0f;
    long mInterval = 0;
    long mNextTime = 0;
    bool mLoop = false;
};

class VHAmbientWorldAnalyzer
{
public:
    virtual ~VHAmbientWorldAnalyzer() = default;

    void CountUnit(VHComplexUnit* unit);
    // A unit of resource type 3 counts as a tree.
    void CountTree(VHUnit* unit);
    void AddTree(VHUnit* unit);
    void Clear();

    long mAlarmUnits = 0;
    long mTrees = 0;
    long mCitizens = 0;
    long mFighters = 0;
    long mFarms = 0;
    long mType326Units = 0;
    long mType327Units = 0;
    long mSpare[3] = {};
    long mForestKind = 0;
};

class VHAmbientSoundManager
{
public:
    VHAmbientSoundManager() = default;
    virtual ~VHAmbientSoundManager();
    VHAmbientSoundManager(const VHAmbientSoundManager&) = delete;
    VHAmbientSoundManager& operator=(const VHAmbientSoundManager&) = delete;

    // Reads dbambientsounds: the last read's result (a count the file cannot hold is keseBadData).
    ESResult Load(FSFile& file);
    void SetEnabled(bool enabled);
    bool IsEnabled() const { return mEnabled; }
    bool IsPaused() const { return mPaused; }
    // One update at the world's time of day and the clock's time.
    void Update();
    void Update(float timeOfDay, long now);
    void UpdateState(float timeOfDay, long now);
    void UpdateDawn(float timeOfDay, long now);
    void UpdateDay(float timeOfDay, long now);
    void UpdateDusk(float timeOfDay, long now);
    void UpdateNight(float timeOfDay, long now);
    bool UpdateWater(float timeOfDay, long now, bool silence, float treeRatio);
    virtual void UpdateTerrain(float timeOfDay, long now);
    virtual void UpdateAnimals(float timeOfDay, long now);
    float RandomRange(float low, float high);
    long RandomInteger(long low, long high);
    void StopSounds();
    void Pause();
    void Restart();
    void ClearSounds();

    // The view's terrain figures, from the renderer before Update: tiles in view and their water
    // share (0 to 1).
    void SetView(long tiles, float waterShare)
    {
        mViewTiles = tiles;
        mViewWater = waterShare;
    }
    static long GetPhase(float timeOfDay);
    // The entry at a table index; null for entry 0 and indices outside the table.
    VHAmbientSound* GetEntry(long index) const;

    VHAmbientWorldAnalyzer mAnalyzer;
    URandom mRandom = kURandomStandard;
    std::vector<std::unique_ptr<VHAmbientSound>> mSounds;
    long mPhase = 0;
    long mFrameCount = 0;
    long mNextFrame = 0;
    long mFrameInterval = 10;
    bool mEnabled = false;
    bool mPaused = false;
    long mViewTiles = 0;
    float mViewWater = 0.0f;

    // The own bodies of the overridable functions, which their slots call unless a mod replaced
    // them.
    void UpdateAnimalsBase(float elapsed, long now);
    void UpdateTerrainBase(float t, long now);

private:
    // The day-break call of entry 9; `sooner` reschedules it within one interval.
    void PlayDayBreak(long now, bool sooner);
    // A one-shot call when its time has come and its chance draw allows.
    bool ChanceCall(VHAmbientSound* entry, long now);
    float Draw();
};

extern VHAmbientSoundManager gAmbientSoundManager;

// The ambient-sound reader of the database start-up: gAmbientSoundManager.Load.
ESResult VHLoadAmbientSounds(FSFileSpec* file);

// The game level's caller logs of the cosine and sine helpers ("UMCos VH-Level", "UMSin
// VH-Level"), made on first use; nothing records into them at present.
ESCallerLog& VHCosineCallerLog();
ESCallerLog& VHSineCallerLog();
