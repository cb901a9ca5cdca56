#include "VHGameState.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "FSFileSpec.h"
#include "FSPath.h"
#include "FSRestorable.h"
#include "TSReadWriteLock.h"
#include "UResourceFile.h"
#include "VHGameUtilities.h"
#include "URandom.h"
#include "VHComplexUnit.h"
#include "VHComputerPlayerHost.h"
#include "VHGameStateLoader.h"
#include "VHPCalamityHelper.h"
#include "VHScenarioManagerBase.h"
#include "VHEnvironmentManager.h"
#include "VHHumanPlayer.h"
#include "VHMap.h"
#include "VHModOverridables.h"
#include "VHPhysics.h"
#include "VHPlayer.h"
#include "VHPresentationHost.h"
#include "VHRandomMap.h"
#include "VHSmallTables.h"
#include "VHTechTree.h"
#include "VHTerrainTable.h"
#include "VHWorld.h"
#include "VHWorldUnitRequests.h"

namespace {

// The making of a game from its options is overridable: the member forwards through its slot.
VHModOverridable* const sCreateSlot =
    VHModMemberSlot<&VHGameState::CreateBase>::Add("VHGameState::Create", kVHOverridableSimulation);

constexpr long kFileNotOpenedText = 7152;
constexpr long kSavedGameNotValidText = 7153;
constexpr long kComputerNameText = 30241;
constexpr const char* kWorldPlayerName = "World";
constexpr float kLoadProgress = 0.1f;
constexpr float kDarkShade = 0.6f;
constexpr unsigned long kCivilizationPointsConstant = 76;
constexpr unsigned long kSlowSpeedsConstant = 81;
constexpr unsigned long kFastSpeedsConstant = 82;
constexpr uint64_t kEditorPlayers = 3;
constexpr uint8_t kNoNetworkSlot = 255;
constexpr uint8_t kHostNetworkSlot = 254;
constexpr const char* kEditorScenarioName = "ScenDefault";
constexpr const char* kScenarioExtension = ".scn";

float WorldFloat(unsigned long index, bool second, float fallback)
{
    const VHDTRecords::VHWorldTableEntry* const entry = gWorldTable.GetEntry(index);
    if (entry == nullptr)
        return fallback;
    return second ? entry->mFloatValue2 : entry->mFloatValue;
}

// The simulation speed factor of a game speed.
float SpeedFactor(uint64_t speed)
{
    switch (speed) {
    case 0: return WorldFloat(kSlowSpeedsConstant, false, 1.0f);
    case 2: return WorldFloat(kFastSpeedsConstant, false, 1.0f);
    case 3: return WorldFloat(kFastSpeedsConstant, true, 1.0f);
    default: return WorldFloat(kSlowSpeedsConstant, true, 1.0f);
    }
}

bool Plays(uint64_t type)
{
    return type == kVHSlotComputer || type == kVHSlotHuman || type == kVHSlotObserver;
}

// The folder under the start-up directory that holds a game type's files; null when the type's
// file is found another way.
const char* FileFolder(uint64_t gameType)
{
    if (gameType == kVHGameSavedGame)
        return "data\\Saved Games\\";
    if (gameType == kVHGameScenario || gameType == kVHGameOtherScenario)
        return "data\\Scenarios\\";
    return nullptr;
}

// A game file is named by its base name only: the name comes from the staging messages of other
// machines, so a separator, a drive or a parent folder would steer the open outside its folder.
bool IsBareFileName(const UWideString& name)
{
    const std::string text = name.GetText() != nullptr ? name.GetText() : "";
    return !text.empty() && text != "." && text != ".." &&
           text.find_first_of("\\/:") == std::string::npos;
}

// The state owns what it holds: a new object replaces (and deletes) the one held before.
template <typename T>
void ReplaceOwned(T*& held, T* next)
{
    if (next != held)
        delete held;
    held = next;
}

// Every unit of the players, each referenced so that it outlives their deletion.
std::vector<VHComplexUnit*> HeldUnits(const std::vector<VHPlayer*>& players)
{
    std::vector<VHComplexUnit*> units;
    const auto hold = [&units](RTSUnit* unit) {
        VHComplexUnit* const complex = static_cast<VHUnit*>(unit)->GetComplexUnit();
        if (complex == nullptr)
            return;
        complex->Reference();
        units.push_back(complex);
    };
    for (VHPlayer* const player : players) {
        if (player == nullptr)
            continue;
        for (RTSUnit* unit = player->GetFirstUnit(); unit != nullptr; unit = unit->mNextInPlayer)
            hold(unit);
        for (RTSUnit* const unit : player->mPendingUnits)
            hold(unit);
    }
    return units;
}

} // namespace

VHGameState gGameState;
unsigned long gMapSeed = 0;

GEColor VHGetPlayerColor(unsigned long index)
{
    if (index < VHColorTable::sTable.size() && VHColorTable::sTable[index] != nullptr)
        return VHColorTable::sTable[index]->mColor1;
    return VHColorTable::sColor;
}

const VHStartingResources* VHGetResourceLevel(unsigned long index)
{
    if (index >= VHStartingResources::sTable.size())
        return nullptr;
    return VHStartingResources::sTable[index];
}

VHGameState::VHGameState()
{
    Init();
}

// At the program's end the tables the options' assignment reads may be gone already: only the
// owned objects are deleted.
VHGameState::~VHGameState()
{
    DeleteOwned();
}

void VHGameState::ReadLock()
{
    mLock->ReadLock();
}

void VHGameState::ReadUnlock()
{
    mLock->ReadUnlock();
}

void VHGameState::RepairRestorables()
{
    for (FSRestorable* restorable : mRestorables)
        restorable->RepairPointers(mMajorVersion, mMinorVersion);
}

void VHGameState::Init()
{
    mGameOptions = VHGameOptions();
    mOptions = VHWorldGameOptions();
    mWorldChecksum = ESChecksum(false);
    mPlayers.clear();
    mExtraPlayers.clear();
    mTeams.clear();
    mRestorables.clear();
    mMap = nullptr;
    mScenarioManager = nullptr;
    mEnvironmentManager = nullptr;
    mEffectManager = nullptr;
    mCalamityRecord = nullptr;
    mZoom = 1.0f;
    mTimeOfDay = 0.35f;
    mGameSpeed = 1.0f;
    mLocalPlayer = 0;
    mMapSeed = 0;
    mMajorVersion = 0;
    mMinorVersion = 0;
    mMaxPlayers = 3;
    mTownIDCounter = 0;
    mHerdIDCounter = 0;
    mSortedUnitIDs.clear();
    mKeepsSavedGenerator = false;
    mSavedGenerator = 0;
    mWaterLevel = 0;
    mLoadedGame = false;
    mLoadedInEditor = false;
    mTeamsLocked = true;
    mUnitImprovements = true;
    mRevealMap = false;
}

void VHGameState::Clear()
{
    DeleteOwned();
    Init();
}

void VHGameState::DeleteOwned()
{
    delete mMap;
    delete mScenarioManager;
    delete mEffectManager;
    delete mCalamityRecord;
    delete mEnvironmentManager;
    // Units removed ask the world to take them off its active list; the players held here never
    // joined it, so the world drops those requests again instead of keeping their units alive
    // until its next tick or clear (an idle world would keep every cleared load's units).
    std::vector<VHComplexUnit*> units = HeldUnits(mPlayers);
    const std::vector<VHComplexUnit*> extraUnits = HeldUnits(mExtraPlayers);
    units.insert(units.end(), extraUnits.begin(), extraUnits.end());
    for (VHPlayer* player : mPlayers)
        delete player;
    for (VHPlayer* player : mExtraPlayers)
        delete player;
    if (gWorld != nullptr && !units.empty())
        VHDropUnitRequests(*gWorld, units);
    for (VHComplexUnit* const unit : units)
        unit->Release();
    mMap = nullptr;
    mScenarioManager = nullptr;
    mEffectManager = nullptr;
    mCalamityRecord = nullptr;
    mEnvironmentManager = nullptr;
    mRestorables.clear();
    mPlayers.clear();
    mExtraPlayers.clear();
}

void VHGameState::Reset()
{
    mMap = nullptr;
    mScenarioManager = nullptr;
    mEffectManager = nullptr;
    mCalamityRecord = nullptr;
    mEnvironmentManager = nullptr;
    mPlayers.clear();
}

void VHGameState::SetMap(VHMap* map)
{
    ReplaceOwned(mMap, map);
}

void VHGameState::SetScenarioManager(VHWorldScenarioManager* manager)
{
    ReplaceOwned(mScenarioManager, manager);
}

void VHGameState::SetEffectManager(VHWorldEffectManager* manager)
{
    ReplaceOwned(mEffectManager, manager);
}

void VHGameState::SetEnvironmentManager(VHEnvironmentManager* manager)
{
    ReplaceOwned(mEnvironmentManager, manager);
}

void VHGameState::SetCalamityHelper(VHWorldCalamityRecord* helper)
{
    if (helper == mCalamityRecord)
        return;
    delete mCalamityRecord;
    mCalamityRecord = helper;
}

void VHGameState::SetDefaultMapCenter()
{
    if (mMap == nullptr)
        return;
    const float middle = static_cast<float>(mMap->mMapWidth + mMap->mMapHeight) * 0.5f + 0.5f;
    mCameraStart.x = middle;
    mCameraStart.y = middle;
    mCameraStart.z = 0.0f;
}

void VHGameState::FinishLoad(unsigned long, unsigned long) {}

bool VHGameState::Create(const VHGameOptions& options, UWideString& errorText)
{
    return VHModMemberSlot<&VHGameState::CreateBase>::Call(sCreateSlot, this, options, errorText);
}

bool VHGameState::CreateBase(const VHGameOptions& options, UWideString& errorText)
{
    Clear();
    // A game's units come from a pool of 40 chunks of 500; without it every unit past the default
    // chunk is made on the heap. The pool keeps its size while units of an earlier game are out.
    if (gPhysics != nullptr)
        VHComplexUnit::SetPoolSize(500, 40);
    if (options.mGameType == kVHGameRandomMap || options.mGameType == kVHGameScenarioEditor)
        return CreateNewMap(options, errorText);
    return CreateFromFile(options, errorText);
}

bool VHGameState::CreateFromFile(const VHGameOptions& options, UWideString& errorText)
{
    VHPresentation().ReportLoadProgress(kLoadProgress);
    // Saved games and scenarios are files of their folders; a campaign's scenario is a member of
    // its campaign archive, which the campaign screens put on the data path.
    const char* const folder = FileFolder(options.mGameType);
    bool opened = false;
    FSFileSpec file;
    std::unique_ptr<FSFileSpec> member;
    if (folder != nullptr && IsBareFileName(options.mMapType)) {
        file.SetVolume(gStartupVolume);
        file.SetDirectory(UString((std::string(gStartupDirectory.GetText()) + folder).c_str()));
        file.SetFile(UString(options.mMapType.GetText()));
        opened = file.Open(kfsaRead) == keseOK;
    } else if (options.mGameType == kVHGameCampaignScenario && gDataPath != nullptr &&
               IsBareFileName(options.mMapType)) {
        FSFileSpec* found = nullptr;
        if (gDataPath->FindFile(UString("Scenarios\\") + UString(options.mMapType.GetText()),
                                found) == keseOK)
            member.reset(found);
        opened = member != nullptr;
    }
    if (!opened) {
        errorText = VHGetText(kFileNotOpenedText);
        return false;
    }
    // The saved game or scenario is read into this state; the world starts it like a new game.
    VHGameStateLoader loader(this);
    if (!loader.Load(member != nullptr ? *member : file)) {
        errorText = VHGetText(kSavedGameNotValidText);
        Clear();
        return false;
    }
    return true;
}

bool VHGameState::CreateNewMap(const VHGameOptions& source, UWideString& errorText)
{
    VHPresentation().ReportLoadProgress(kLoadProgress);
    VHGameOptions options = source;

    std::vector<uint64_t> taken;
    for (const VHGameOptionsPlayer& entry : options.mPlayers) {
        if (entry.mType == kVHSlotHuman)
            taken.push_back(entry.mColor);
    }
    // Each player is reset once, right after it is made: that gives it its tech tree, its
    // stances (hostile to all but itself) and empty stocks.
    mPlayers.assign(1, new VHHumanPlayer(UWideString(kWorldPlayerName), 0));
    mPlayers[0]->Reset();
    mMaxPlayers = 1;

    const long civilizationPoints = [] {
        const VHDTRecords::VHWorldTableEntry* const entry =
            gWorldTable.GetEntry(kCivilizationPointsConstant);
        return entry != nullptr ? static_cast<long>(entry->mLongValue) : 0L;
    }();
    VHPlayer* entryPlayers[kVHGameOptionsPlayers] = {};
    uint64_t nextColor = 0;
    unsigned long index = 1;
    for (unsigned long slot = 0; slot < kVHGameOptionsPlayers; ++slot) {
        VHGameOptionsPlayer& entry = options.mPlayers[slot];
        if (!Plays(entry.mType))
            continue;
        const bool observer = entry.mType == kVHSlotObserver;
        if (entry.mType != kVHSlotHuman) {
            uint64_t color = nextColor;
            while (std::find(taken.begin(), taken.end(), color) != taken.end())
                ++color;
            entry.mColor = color;
            nextColor = color + 1;
        }
        VHPlayer* player = nullptr;
        if (entry.mType == kVHSlotComputer) {
            player = VHComputerPlayers().CreateComputerPlayer(VHGetText(kComputerNameText), index);
        } else {
            player = new VHHumanPlayer(entry.mName, index);
            if (entry.mIsLocal)
                mLocalPlayer = index;
            if (observer) {
                player->mObserverMode = true;
                player->mObserver = true;
            }
        }
        player->Reset();
        const GEColor color = VHGetPlayerColor(static_cast<unsigned long>(entry.mColor));
        player->mColor = color;
        player->mDarkColor.red = color.red * kDarkShade;
        player->mDarkColor.green = color.green * kDarkShade;
        player->mDarkColor.blue = color.blue * kDarkShade;
        if (options.mGameType != kVHGameScenarioEditor && !observer)
            player->SetCivilizationPoints(civilizationPoints);
        player->mCitizenBonus = static_cast<int64_t>(entry.mCitizenBonus);
        if (const VHStartingResources* level =
                VHGetResourceLevel(static_cast<unsigned long>(options.mStartingResources))) {
            player->mResources[2] = level->mFood;
            player->mResources[3] = level->mWood;
            player->mResources[4] = level->mStone;
            player->mResources[5] = level->mGold;
            player->mResources[6] = level->mIron;
        }
        mPlayers.push_back(player);
        entryPlayers[slot] = player;
        mMaxPlayers = index + 1;
        ++index;
    }

    // Entries of one team (not 0) are allied with each other; observers have no allies.
    for (unsigned long a = 0; a < kVHGameOptionsPlayers; ++a) {
        const VHGameOptionsPlayer& first = options.mPlayers[a];
        if (entryPlayers[a] == nullptr || first.mType > kVHSlotHuman || first.mTeam == 0)
            continue;
        for (unsigned long b = 0; b < kVHGameOptionsPlayers; ++b) {
            const VHGameOptionsPlayer& second = options.mPlayers[b];
            if (b == a || entryPlayers[b] == nullptr || second.mType > kVHSlotHuman ||
                second.mTeam != first.mTeam)
                continue;
            entryPlayers[a]->SetDiplomaticStance(entryPlayers[b], kVHStanceAllied, nullptr);
        }
    }
    for (VHPlayer* player : mPlayers) {
        player->mHasHumanAlly = std::any_of(player->mAllies.begin(), player->mAllies.end(),
                                            [](const VHPlayer* ally) { return ally->IsHuman(); });
    }

    mGameSpeed = SpeedFactor(options.mGameSpeed);

    long width = 0;
    long height = 0;
    options.GetMapDimensions(width, height);
    mMap = new VHMap(width, height, static_cast<unsigned long>(mMaxPlayers),
                     static_cast<long>(gDefaultTerrain));
    const float middle = static_cast<float>(width + height) * 0.5f + 0.5f;
    mCameraStart.x = middle;
    mCameraStart.y = middle;
    mCameraStart.z = 0.0f;
    mScenarioManager = VHCreateScenarioManager();
    mEffectManager = VHCreateEffectManager();
    mCalamityRecord = new VHPCalamityHelper();
    mEnvironmentManager = new VHEnvironmentManager();

    mPlayers[0]->mNetworkSlot = kNoNetworkSlot;
    if (mPlayers.size() > 1)
        mPlayers[1]->mNetworkSlot = kHostNetworkSlot;

    if (options.mGameType == kVHGameRandomMap) {
        std::vector<VHPlayer*> playing;
        unsigned long position = 0;
        for (size_t i = 1; i < mPlayers.size(); ++i) {
            if (mPlayers[i]->mObserver)
                continue;
            if (i == mLocalPlayer)
                position = static_cast<unsigned long>(playing.size());
            playing.push_back(mPlayers[i]);
        }
        mMapSeed = gMapSeed;
        // The world's own player owns the map's trees, mines and animals.
        VHRandomMap::SetNaturePlayer(mPlayers[0]);
        // The map is the one the given options name (the host's), not the copy's stand-in for a
        // name this machine does not list: every machine makes the same map or none.
        const ESResult made =
            VHRandomMap::CreateRandomMap(options, playing, position, source.mMapType,
                                         static_cast<unsigned long>(mMapSeed), mMap, mCameraStart);
        VHRandomMap::SetNaturePlayer(nullptr);
        if (made != keseOK) {
            errorText = UWideString("The random map \"") + source.mMapType +
                        "\" could not be made: no map or map generator has that name.";
            Clear();
            return false;
        }
    }
    if (options.mGameType == kVHGameScenarioEditor)
        mMaxPlayers = kEditorPlayers;

    mGameOptions = options;
    if (mGameOptions.mStartingEpoch == gEpochChoiceCount) {
        URandom random = {static_cast<uint32_t>(gMapSeed), 214013, 0x80000000u, 2531011};
        const double r = random.Generate();
        const int64_t last = mGameOptions.mEndingEpoch;
        int64_t epoch = static_cast<int64_t>(std::nearbyint(r * static_cast<double>(last + 1)));
        if (epoch == last + 1)
            epoch = last;
        mGameOptions.mStartingEpoch = epoch;
    }
    mGameOptions.FillWorldOptions(mOptions);
    mRevealMap = mGameOptions.mRevealMap;

    if (options.mGameType == kVHGameScenarioEditor) {
        VHGameOptions& current = *gGameOptions;
        current.mLock->WriteLock();
        current.mGameType = kVHGameScenario;
        current.mMapType = UWideString(kEditorScenarioName) + kScenarioExtension;
        current.mLock->WriteUnlock();
    }
    return true;
}
