// The set-up of one game: where the map comes from (random map, scenario, saved game, campaign
// scenario or the scenario editor), its size and generator, the epochs, resources, limits and rules,
// and one entry for each of the 16 player slots. Every copy goes through the assignment, which
// brings each value into its range, so every copy in the program is in range. The options take no
// lock of their own in any operation: callers hold mLock as needed (writers for writing).
#pragma once

#include <cstdint>

#include "ESResult.h"
#include "UWideString.h"

class FSFile;
class TSReadWriteLock;
struct VHWorldGameOptions;

constexpr unsigned long kVHGameOptionsPlayers = 16;

// Player slot kinds.
constexpr uint64_t kVHSlotComputer = 0;
constexpr uint64_t kVHSlotHuman = 1;
constexpr uint64_t kVHSlotObserver = 2;
constexpr uint64_t kVHSlotEmpty = 3;
constexpr uint64_t kVHSlotNotPlaying = 4;

// Game kinds.
constexpr uint64_t kVHGameRandomMap = 0;
constexpr uint64_t kVHGameScenario = 1;
constexpr uint64_t kVHGameSavedGame = 2;
constexpr uint64_t kVHGameScenarioEditor = 3;
constexpr uint64_t kVHGameCampaignScenario = 4;
constexpr uint64_t kVHGameOtherScenario = 5;

// Files before this minor version (of major 0) end their options before the campaign civilization
// name.
constexpr unsigned long kVHFirstMinorWithCampaignCivilization = 200;

class VHGameOptionsPlayer
{
public:
    VHGameOptionsPlayer() = default;
    VHGameOptionsPlayer(const VHGameOptionsPlayer& other) = default;
    VHGameOptionsPlayer& operator=(const VHGameOptionsPlayer& other) = default;

    // Reads one entry; the first failing read's code. mOriginalType follows mType whatever the
    // result; a kind beyond the known ones is malformed (9).
    ESResult Load(unsigned long major, unsigned long minor, FSFile& file);
    ESResult Save(FSFile& file) const;

    uint64_t mType = kVHSlotEmpty;
    uint64_t mOriginalType = kVHSlotEmpty;
    UWideString mName;
    float mPing = 0.0f;
    uint64_t mSlot = 0;
    uint64_t mColor = 0;
    uint64_t mTeam = 0;
    uint64_t mCitizenBonus = 0;
    // The game-file transfer to the slot's machine; copied, never saved.
    uint64_t mTransferId = 0;
    bool mIsLocal = false;
    bool mIsReady = false;
    bool mComputerOnly = true;

    static const VHGameOptionsPlayer sEmptyPlayer;
};

class VHGameOptions
{
public:
    VHGameOptions();
    VHGameOptions(const VHGameOptions& other);
    ~VHGameOptions();
    // Copies with the range rules; the lock stays this object's own.
    VHGameOptions& operator=(const VHGameOptions& other);

    // The options of a new random-map game from the player's last options.
    void SetDefaults();
    // Width and height in tiles of the map size (0 for an unknown size).
    void GetMapDimensions(long& width, long& height) const;
    // The civilization a campaign imposes; false (and an empty name) when there is none.
    bool GetCampaignMapName(UWideString& name) const;
    // Civilization points may be bought: never in the scenario editor, never in a scenario game.
    bool CanBuyCivilization() const;

    // The saved form: the first failing read or write's code (later ones are skipped). mMapType
    // is not part of it.
    ESResult Load(unsigned long major, unsigned long minor, FSFile& file);
    ESResult Save(FSFile& file) const;

    // The world's record of the running game's options.
    void FillWorldOptions(VHWorldGameOptions& record) const;

    VHGameOptionsPlayer mPlayers[kVHGameOptionsPlayers];
    UWideString mCampaignName;
    UWideString mCampaignScenarioName;
    UWideString mMapType;
    UWideString mCampaignCivilizationName;
    TSReadWriteLock* mLock = nullptr;
    uint64_t mGameSpeed = 1;
    uint64_t mGameType = kVHGameRandomMap;
    uint64_t mMapSize = 1;
    int64_t mStartingEpoch = 0;
    int64_t mEndingEpoch = 0;
    uint64_t mGameVariant = 0;
    uint64_t mStartingResources = 0;
    uint64_t mUnitLimit = 50;
    uint64_t mWondersForVictory = 3;
    uint64_t mDifficultyLevel = 0;
    uint64_t mCampaignScenario = 0;
    bool mVictoryAllowed = true;
    bool mLockTeams = false;
    bool mLockSpeed = false;
    bool mRevealMap = false;
    bool mCheatCodes = false;
    bool mRecordGame = false;
    bool mAllowCustomCivs = false;
    // Starts true and never changes; only the full game-options staging message carries it.
    bool mStagingFlag = true;
    bool mMultiplayer = false;
    bool mScenarioGame = false;
};

// The current options that the set-up screens and staging messages edit (the world's).
extern VHGameOptions* gGameOptions;

unsigned long VHGetNumberOfResourceLevels();
unsigned long VHGetNumberOfGameVariants();
// gEpochChoiceCount changed from oldCount: the current options keep "random" and "the last epoch"
// meaning the same. Returns oldCount.
long VHEpochChoicesChanged(long oldCount);
