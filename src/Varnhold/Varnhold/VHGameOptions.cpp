/*
 * Holds the set-up of a game, brings its values into range when it is copied, and moves it to and
 * from a saved file and into the world's record. Load checks only a few fields, so values such as
 * the speed, map size and unit limit come into range when the loaded object is assigned to another
 * one. Save and Load have to name the same fields in the same order, because nothing in the file
 * identifies a field. The limits come partly from tables and the epoch choice count, so the
 * outcome of a copy depends on what those hold at that moment.
 */
#include "VHGameOptions.h"

#include "ESVerify.h"
#include "FSFile.h"
#include "TSReadWriteLock.h"
#include "TSScheduler.h"
#include "VHEpochNumber.h"
#include "VHGameLayerHost.h"
#include "VHModHost.h"
#include "VHPreferences.h"
#include "VHRandomMap.h"
#include "VHSmallTables.h"
#include "VHWorldGameOptions.h"

#include "VHTechTree.h"

namespace {

// World constants: the unit limit's ceiling and fallback, the default unit limit, and the most
// wonders a victory may ask for.
constexpr unsigned long kUnitLimitConstant = 26;
constexpr unsigned long kDefaultUnitLimitConstant = 27;
constexpr unsigned long kWonderLimitConstant = 77;

// These are counts, not highest values: a value is valid below its count, so the game kinds run
// from 0 to 5.
constexpr uint64_t kGameSpeeds = 4;
constexpr uint64_t kGameTypes = 6;
constexpr uint64_t kMapSizes = 6;
constexpr uint64_t kDifficultyLevels = 3;
// Side length in tiles, indexed by map size; the default size 1 gives 58 by 58.
constexpr long kMapTiles[kMapSizes] = {42, 58, 75, 105, 160, 220};

// Constructed during static initialization, so its epochs start from the choice count of that
// moment; VHEpochChoicesChanged adjusts them later.
VHGameOptions gCurrentOptions;

const VHDTRecords::VHWorldTableEntry* WorldConstant(unsigned long index)
{
    return gWorldTable.GetEntry(index);
}

// The name when it names a listed map in any letter case (as the map's making accepts it), else
// the default map.
UWideString ListedGenerator(const UWideString& name)
{
    // The lookup needs somewhere to put the index; only its result matters here, and a listed name
    // keeps its own letter case.
    unsigned long index = 0;
    if (VHRMFindGeneratorIgnoringCase(name, index) == keseOK)
        return name;
    return VHRMGetDefaultGeneratorName();
}

UWideString FirstGeneratorName()
{
    return VHRMGetDefaultGeneratorName();
}

// The file holds an unsigned int for each 64-bit field, widened without a sign. A failed read
// leaves the value as it was.
ESResult ReadU64(FSFile& file, uint64_t& value)
{
    unsigned int stored = 0;
    const ESResult result = file.Read(stored);
    if (result == keseOK)
        value = stored;
    return result;
}

// Only the low bits that fit an unsigned int are stored, so a field saved this way has to stay
// within that range.
ESResult WriteU64(FSFile& file, uint64_t value)
{
    const unsigned int stored = static_cast<unsigned int>(value);
    return file.Write(stored);
}

// The number is converted with the epoch count belonging to the file's minor version, not with the
// present gEpochChoiceCount.
ESResult ReadEpoch(FSFile& file, unsigned long minor, int64_t& epoch)
{
    int stored = 0;
    const ESResult result = file.Read(stored);
    if (result == keseOK)
        epoch = VHEpochFromSaved(stored, VHMod().GetSavedEpochCount(minor));
    return result;
}

// Converts with the count for the minor version this program writes, the same count ReadEpoch asks
// for when given that version.
ESResult WriteEpoch(FSFile& file, int64_t epoch)
{
    const long count = VHMod().GetSavedEpochCount(VHGameLayer().GetSaveGameMinorVersion());
    const int stored = static_cast<int>(VHEpochToSaved(static_cast<long>(epoch), count));
    return file.Write(stored);
}

// A record that ends early is malformed, whatever the file reports for its end.
ESResult AsRecordResult(ESResult result)
{
    return result == keseEndOfFile ? keseBadData : result;
}

} // namespace

const VHGameOptionsPlayer VHGameOptionsPlayer::sEmptyPlayer;

VHGameOptions* gGameOptions = &gCurrentOptions;

// The version numbers are unused because the entry has one layout. Entries are filled in place, so
// after a failure the fields already read keep the file's values.
ESResult VHGameOptionsPlayer::Load(unsigned long, unsigned long, FSFile& file)
{
    ESResult result = ReadU64(file, mType);
    if (result == keseOK)
        result = mName.Load(file);
    if (result == keseOK)
        result = file.Read(mPing);
    if (result == keseOK)
        result = ReadU64(file, mSlot);
    if (result == keseOK)
        result = ReadU64(file, mColor);
    if (result == keseOK)
        result = ReadU64(file, mTeam);
    if (result == keseOK)
        result = ReadU64(file, mCitizenBonus);
    if (result == keseOK)
        result = file.Read(mIsLocal);
    if (result == keseOK)
        result = file.Read(mIsReady);
    if (result == keseOK)
        result = file.Read(mComputerOnly);
    // A slot kind beyond the known ones is damage, not a set-up, even when the entry ends early.
    if (mType > kVHSlotNotPlaying) {
        // Kind 4 is the last one accepted: a 5 becomes the empty slot, 3, and yields keseBadData.
        // A read that failed earlier keeps its own code at this point.
        mType = kVHSlotEmpty;
        if (result == keseOK)
            result = keseBadData;
    }
    // Set after the correction above, so a damaged kind is not remembered as the original one.
    mOriginalType = mType;
    return AsRecordResult(result);
}

// Writes mType but not mOriginalType, so after a reload the original kind is the one the slot had
// when saved.
ESResult VHGameOptionsPlayer::Save(FSFile& file) const
{
    ESResult result = WriteU64(file, mType);
    if (result == keseOK)
        result = mName.Save(file);
    if (result == keseOK)
        result = file.Write(mPing);
    if (result == keseOK)
        result = WriteU64(file, mSlot);
    if (result == keseOK)
        result = WriteU64(file, mColor);
    if (result == keseOK)
        result = WriteU64(file, mTeam);
    if (result == keseOK)
        result = WriteU64(file, mCitizenBonus);
    if (result == keseOK)
        result = file.Write(mIsLocal);
    if (result == keseOK)
        result = file.Write(mIsReady);
    if (result == keseOK)
        result = file.Write(mComputerOnly);
    return result;
}

// The check below names the lock of the options being made.
VHGameOptions::VHGameOptions()
    : mStartingEpoch(gEpochChoiceCount), mEndingEpoch(gEpochChoiceCount - 1)
{
    // Each object, temporary copies included, creates its own lock here and gives it up in the
    // destructor.
    if (TSScheduler::CreateReadWriteLock(this->mLock) != keseOK)
        ESVerify(__FILE__, __LINE__, "TSScheduler::CreateReadWriteLock(this->mLock) == keseOK");
}

// The default constructor runs first so that the copy has its own lock. A memberwise copy would
// share mLock, and two destructors would destroy it.
VHGameOptions::VHGameOptions(const VHGameOptions& other) : VHGameOptions()
{
    *this = other;
}

VHGameOptions::~VHGameOptions()
{
    TSScheduler::DestroyReadWriteLock(mLock);
}

// An out-of-range value is replaced silently, with no error for the caller. Assigning an object to
// itself returns before any check, so that does not bring its values into range. Neither mLock nor
// mStagingFlag is copied.
VHGameOptions& VHGameOptions::operator=(const VHGameOptions& other)
{
    if (this == &other)
        return *this;
    for (unsigned long i = 0; i < kVHGameOptionsPlayers; ++i)
        mPlayers[i] = other.mPlayers[i];
    mCampaignName = other.mCampaignName;
    mCampaignScenarioName = other.mCampaignScenarioName;
    mCampaignCivilizationName = other.mCampaignCivilizationName;
    mGameSpeed = other.mGameSpeed >= kGameSpeeds ? 1 : other.mGameSpeed;
    mGameType = other.mGameType >= kGameTypes ? kVHGameRandomMap : other.mGameType;
    mMapSize = other.mMapSize >= kMapSizes ? 1 : other.mMapSize;
    mMapType = other.mMapType;
    // Tests the corrected game type, so an unknown type that has just become a random map also
    // gets a listed generator. Other game types keep their map type unchecked.
    if (mGameType == kVHGameRandomMap)
        mMapType = ListedGenerator(mMapType);

    // An epoch choice runs from 0 to the choice count, the count itself meaning "random".
    const int64_t choices = gEpochChoiceCount;
    mStartingEpoch =
        other.mStartingEpoch > choices || other.mStartingEpoch < 0 ? 0 : other.mStartingEpoch;
    // The ending epoch is judged against the incoming start, not the corrected one. With 15
    // choices, a start of 15 (random) keeps an ending of 10; a start of 12 raises that ending to
    // 12; a start of 20 becomes 0 and takes the ending to 0 with it.
    const bool randomStart = other.mStartingEpoch == choices;
    const bool endingKept = other.mEndingEpoch >= 0 && other.mEndingEpoch < choices &&
                            (randomStart || other.mStartingEpoch <= other.mEndingEpoch);
    mEndingEpoch = endingKept ? other.mEndingEpoch : mStartingEpoch;

    // With an empty table every variant falls back to 0; the resource level below works the same
    // way.
    mGameVariant = other.mGameVariant >= VHGetNumberOfGameVariants() ? 0 : other.mGameVariant;
    mStartingResources =
        other.mStartingResources >= VHGetNumberOfResourceLevels() ? 0 : other.mStartingResources;
    mUnitLimit = other.mUnitLimit;
    // Too large a limit goes to the fallback, not to the ceiling: with a ceiling of 200 and a
    // fallback of 100, 250 becomes 100 while 200 stays. Without the table entry the limit is
    // copied unchecked.
    if (const VHDTRecords::VHWorldTableEntry* limit = WorldConstant(kUnitLimitConstant)) {
        if (mUnitLimit > limit->mLongValue2)
            mUnitLimit = static_cast<uint64_t>(static_cast<int64_t>(limit->mLongValue));
    }
    mWondersForVictory = other.mWondersForVictory;
    if (const VHDTRecords::VHWorldTableEntry* wonders = WorldConstant(kWonderLimitConstant)) {
        // A value above INT64_MAX turns negative in the signed comparison and would pass it, so
        // the second test catches it. Too many wonders gives 0, not the maximum: with a maximum of
        // 6, 7 becomes 0.
        if (static_cast<int64_t>(mWondersForVictory) > static_cast<int64_t>(wonders->mLongValue) ||
            mWondersForVictory > static_cast<uint64_t>(INT64_MAX))
            mWondersForVictory = 0;
    }
    mDifficultyLevel = other.mDifficultyLevel >= kDifficultyLevels ? 0 : other.mDifficultyLevel;
    mCampaignScenario = other.mCampaignScenario;
    mVictoryAllowed = other.mVictoryAllowed;
    mLockTeams = other.mLockTeams;
    mLockSpeed = other.mLockSpeed;
    mRevealMap = other.mRevealMap;
    mCheatCodes = other.mCheatCodes;
    mRecordGame = other.mRecordGame;
    mAllowCustomCivs = other.mAllowCustomCivs;
    mMultiplayer = other.mMultiplayer;
    mScenarioGame = other.mScenarioGame;
    return *this;
}

void VHGameOptions::SetDefaults()
{
    // This copy has to come first, since the lines below overwrite most of what it brings. When
    // the lobby options are absent or are this very object, the present values are the base.
    if (gLobbyGameOptions != nullptr && gLobbyGameOptions != this)
        *this = *gLobbyGameOptions;
    mGameType = kVHGameRandomMap;
    const unsigned long levels = VHGetNumberOfResourceLevels();
    // Picks the highest level, 3 of 4 for example. The test keeps an empty table from wrapping 0 -
    // 1 to a huge unsigned number.
    mStartingResources = levels > 0 ? levels - 1 : 0;
    mGameVariant = 0;
    // With 15 choices this gives a start of 15, meaning random, and an ending of 14, the last
    // epoch.
    mStartingEpoch = gEpochChoiceCount;
    mEndingEpoch = gEpochChoiceCount - 1;
    mMapType = FirstGeneratorName();
    mCampaignName = UWideString();
    mCampaignScenarioName = UWideString();
    mCampaignCivilizationName = UWideString();
    mMapSize = 1;
    // Without this table entry the unit limit stays as the copy above, or the object's earlier
    // use, left it.
    const VHDTRecords::VHWorldTableEntry* const limit = WorldConstant(kDefaultUnitLimitConstant);
    mUnitLimit = limit != nullptr ? static_cast<uint64_t>(static_cast<int64_t>(limit->mLongValue))
                                  : mUnitLimit;
    mWondersForVictory = 3;
    mGameSpeed = 1;
    mVictoryAllowed = false;
    mLockTeams = false;
    mLockSpeed = false;
    mRevealMap = false;
    mRecordGame = false;
    mAllowCustomCivs = false;
    mMultiplayer = false;
    mScenarioGame = false;
    mCheatCodes = true;
    mStagingFlag = true;
    // The range is tested while the number is still signed, so a negative level becomes 0 instead
    // of a huge unsigned value.
    const long difficulty = gDifficultyLevel != nullptr ? *gDifficultyLevel : 0;
    mDifficultyLevel = difficulty >= 0 && difficulty < 3 ? static_cast<uint64_t>(difficulty) : 0;
    for (unsigned long i = 0; i < kVHGameOptionsPlayers; ++i)
        mPlayers[i] = VHGameOptionsPlayer::sEmptyPlayer;
}

void VHGameOptions::GetMapDimensions(long& width, long& height) const
{
    // Load stores the map size unchecked, so this test keeps the index inside kMapTiles. Size 3
    // gives 105 by 105.
    width = mMapSize < kMapSizes ? kMapTiles[mMapSize] : 0;
    height = width;
}

bool VHGameOptions::GetCampaignMapName(UWideString& name) const
{
    // All three parts have to be present; a scenario number of 0 means no campaign scenario.
    if (!mCampaignName.IsEmpty() && mCampaignScenario != 0 &&
        !mCampaignCivilizationName.IsEmpty()) {
        name = mCampaignCivilizationName;
        return true;
    }
    name = UWideString();
    return false;
}

bool VHGameOptions::CanBuyCivilization() const
{
    // Asks the installed host; the null host reports no editor, which leaves the decision to
    // mScenarioGame.
    if (VHGameLayer().IsEditorOpen())
        return false;
    return !mScenarioGame;
}

// Reads straight into this object, not all or nothing: after a failure the earlier fields hold the
// file's values and the later ones what they held before.
ESResult VHGameOptions::Load(unsigned long major, unsigned long minor, FSFile& file)
{
    ESResult result = keseOK;
    for (unsigned long i = 0; i < kVHGameOptionsPlayers && result == keseOK; ++i)
        result = mPlayers[i].Load(major, minor, file);
    if (result == keseOK)
        result = ReadU64(file, mGameSpeed);
    if (result == keseOK)
        result = ReadU64(file, mGameType);
    if (result == keseOK)
        result = ReadU64(file, mGameVariant);
    if (result == keseOK)
        result = ReadU64(file, mMapSize);
    if (result == keseOK)
        result = ReadEpoch(file, minor, mStartingEpoch);
    if (result == keseOK)
        result = ReadEpoch(file, minor, mEndingEpoch);
    // Remembers whether the level came from this file, so that the check at the end leaves an
    // older value alone when reading stopped sooner.
    bool resourcesRead = false;
    if (result == keseOK) {
        result = ReadU64(file, mStartingResources);
        resourcesRead = result == keseOK;
    }
    if (result == keseOK)
        result = ReadU64(file, mUnitLimit);
    if (result == keseOK)
        result = ReadU64(file, mWondersForVictory);
    if (result == keseOK)
        result = ReadU64(file, mDifficultyLevel);
    // The order of this list is the file's order and has to match the one in Save; inserting or
    // moving a flag shifts everything read after it. mScenarioGame is not in it because it is
    // stored after the campaign fields.
    bool* const flags[] = {&mVictoryAllowed, &mLockTeams,  &mLockSpeed,       &mRevealMap,
                           &mCheatCodes,     &mRecordGame, &mAllowCustomCivs, &mMultiplayer};
    for (bool* flag : flags) {
        if (result == keseOK)
            result = file.Read(*flag);
    }
    if (result == keseOK)
        result = mCampaignName.Load(file);
    if (result == keseOK)
        result = mCampaignScenarioName.Load(file);
    if (result == keseOK)
        result = ReadU64(file, mCampaignScenario);
    if (result == keseOK)
        result = file.Read(mScenarioGame);
    // A 0.199 file ends before this name, while a 0.200 file or one with a nonzero major version
    // has it. For the older file the name keeps its present value.
    if (result == keseOK && (major != 0 || minor >= kVHFirstMinorWithCampaignCivilization))
        result = mCampaignCivilizationName.Load(file);

    if (resourcesRead && mStartingResources >= VHGetNumberOfResourceLevels())
        mStartingResources = 0;
    // Runs even after a failed read, and also refuses a variant whose table entry is null, which
    // the assignment does not test. The size test comes first so that the index is valid.
    if (mGameVariant >= gGameVariants.size() || gGameVariants[mGameVariant] == nullptr)
        mGameVariant = 0;
    return AsRecordResult(result);
}

ESResult VHGameOptions::Save(FSFile& file) const
{
    ESResult result = keseOK;
    for (unsigned long i = 0; i < kVHGameOptionsPlayers && result == keseOK; ++i)
        result = mPlayers[i].Save(file);
    if (result == keseOK)
        result = WriteU64(file, mGameSpeed);
    if (result == keseOK)
        result = WriteU64(file, mGameType);
    if (result == keseOK)
        result = WriteU64(file, mGameVariant);
    if (result == keseOK)
        result = WriteU64(file, mMapSize);
    if (result == keseOK)
        result = WriteEpoch(file, mStartingEpoch);
    if (result == keseOK)
        result = WriteEpoch(file, mEndingEpoch);
    if (result == keseOK)
        result = WriteU64(file, mStartingResources);
    if (result == keseOK)
        result = WriteU64(file, mUnitLimit);
    if (result == keseOK)
        result = WriteU64(file, mWondersForVictory);
    if (result == keseOK)
        result = WriteU64(file, mDifficultyLevel);
    const bool flags[] = {mVictoryAllowed, mLockTeams,  mLockSpeed,       mRevealMap,
                          mCheatCodes,     mRecordGame, mAllowCustomCivs, mMultiplayer};
    for (const bool& flag : flags) {
        if (result == keseOK)
            result = file.Write(flag);
    }
    if (result == keseOK)
        result = mCampaignName.Save(file);
    if (result == keseOK)
        result = mCampaignScenarioName.Save(file);
    if (result == keseOK)
        result = WriteU64(file, mCampaignScenario);
    if (result == keseOK)
        result = file.Write(mScenarioGame);
    // Written without a version test, so the file has to be marked with a version for which Load
    // expects this name.
    if (result == keseOK)
        result = mCampaignCivilizationName.Save(file);
    return result;
}

void VHGameOptions::FillWorldOptions(VHWorldGameOptions& record) const
{
    // Bounded by both array sizes, because the two structures declare their slot counts
    // separately.
    for (unsigned long i = 0; i < kVHGameOptionsPlayers && i < kVHGameOptionPlayerEntries; ++i) {
        record.mPlayers[i].mState = static_cast<int64_t>(mPlayers[i].mType);
        record.mPlayers[i].mColorIndex = static_cast<int64_t>(mPlayers[i].mColor);
        record.mPlayers[i].mTeam = static_cast<int64_t>(mPlayers[i].mTeam);
    }
    record.mStartingResources = static_cast<int64_t>(mStartingResources);
    record.mGameUnitLimit = static_cast<int64_t>(mUnitLimit);
    record.mWondersForVictory = static_cast<int64_t>(mWondersForVictory);
    // A random start is passed on as the choice count itself; no epoch is picked here.
    record.mStartingEpoch = mStartingEpoch;
    record.mEndingEpoch = mEndingEpoch;
    record.mGameKind = static_cast<int64_t>(mGameType);
    record.mDifficultyLevel = static_cast<int64_t>(mDifficultyLevel);
    record.mCampaignName = mCampaignName;
    // The record marks a missing campaign scenario with -1, where the options use 0.
    record.mCampaignEntry = mCampaignScenario != 0 ? static_cast<int64_t>(mCampaignScenario) : -1;
    UWideString civilization;
    // The result can be ignored because the name comes back empty when there is no imposed
    // civilization.
    GetCampaignMapName(civilization);
    record.mCampaignMapName = civilization;
    record.mVictoryAllowed = mVictoryAllowed;
    record.mLockTeams = mLockTeams;
    record.mCheatCodes = mCheatCodes;
    record.mRevealMap = mRevealMap;
    record.mAllowCustomCivs = mAllowCustomCivs;
    record.mScenarioGame = mScenarioGame;
}

unsigned long VHGetNumberOfResourceLevels()
{
    return static_cast<unsigned long>(VHStartingResources::sTable.size());
}

unsigned long VHGetNumberOfGameVariants()
{
    return static_cast<unsigned long>(gGameVariants.size());
}

// Has to run after gEpochChoiceCount holds its new value, since oldCount is what reveals the
// former meaning. Going from 15 to 18 choices, a start of 15 becomes 18 and an ending of 14
// becomes 17.
long VHEpochChoicesChanged(long oldCount)
{
    VHGameOptions& options = *gGameOptions;
    const long count = gEpochChoiceCount;
    if (options.mStartingEpoch == oldCount)
        options.mStartingEpoch = count;
    // The second test covers a shrinking list: going from 15 to 12 choices, an ending of 13
    // becomes 11.
    if (options.mEndingEpoch == oldCount - 1 || options.mEndingEpoch >= count)
        options.mEndingEpoch = count - 1;
    return oldCount;
}
