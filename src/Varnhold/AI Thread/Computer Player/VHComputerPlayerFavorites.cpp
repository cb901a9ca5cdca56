// The computer player's favourite unit lines (one per domain, drawn whenever it enters an epoch),
// its entry into an epoch and its choice of a historical civilization at a random-map start.
// Every draw comes from the simulation's generator, one per statement, so every machine draws
// the same.
#include "VHComputerPlayer.h"

#include "UString.h"
#include "UWideString.h"
#include "VHAIFOUnitScreeners.h"
#include "VHCPCivilizationManager.h"
#include "VHCPCombatManager.h"
#include "VHCPPersonnel.h"
#include "VHCPUnitManager.h"
#include "VHCivilizationFile.h"
#include "VHEpochNumber.h"
#include "VHMap.h"
#include "VHModHost.h"
#include "VHModOverridables.h"
#include "VHSimulationHost.h"
#include "VHTechTree.h"
#include "VHTechTreeEpoch.h"
#include "VHUnitClass.h"
#include "VHWorld.h"

namespace {

// Overridable (computer player): these members forward through their slots to their own
// bodies.
VHModOverridable* const sChooseCivilizationSlot = VHModMemberSlot<&VHComputerPlayer::ChooseCivilizationBase>::Add(
    "VHComputerPlayer::ChooseCivilization", kVHOverridableComputerPlayer);

VHModOverridable* const sEnterEpochSlot = VHModMemberSlot<&VHComputerPlayer::EnterEpochBase>::Add(
    "VHComputerPlayer::EnterEpoch", kVHOverridableComputerPlayer);

VHModOverridable* const sChooseFavoriteSeaTypeSlot = VHModMemberSlot<&VHComputerPlayer::ChooseFavoriteSeaTypeBase>::Add(
    "VHComputerPlayer::ChooseFavoriteSeaType", kVHOverridableComputerPlayer);

constexpr long kAtStartKind = 7;
constexpr long kWaterlessMapFlag = 2;

// A civilization of the random-map choice: listed while the current epoch index lies between
// the game's indices of the two stable epoch numbers, and only on a map with water when asked.
struct Candidate
{
    const char* mName;
    long mFirst; // stable epoch number, -1 for "from the start"
    long mLast;
    bool mNeedsWater;
};

constexpr Candidate kCandidates[] = {
    {"Babylon", -1, 3, false},
    {"Classical Greece", -1, 4, true},
    {"Carthage", -1, 4, true},
    {"Kingdom of Israel", -1, 4, false},
    {"Assyrian Empire", -1, 4, false},
    {"Byzantine Rome", -1, 5, false},
    {"England", 4, 8, true},
    {"Franks", 4, 8, false},
    {"Spain", 4, 8, true},
    {"Kingdom of Italy", 4, 8, false},
    {"Austria", 4, 8, false},
    {"Ottoman Empire", 4, 8, false},
    {"United States", 8, 13, true},
    {"Germany", 8, 13, false},
    {"Russia", 8, 13, false},
    {"Great Britain", 8, 13, true},
    {"Italy", 8, 13, false},
    {"France", 8, 13, false},
    {"Rebel Forces", 11, 13, false},
    {"China", 11, 13, false},
    {"Novaya Russia", 12, 13, false},
};

} // namespace

void VHComputerPlayer::GetScreenedTypesByLine(std::map<long, std::vector<long>>& lines,
                                              VHAIFOUnitSelectionScreener& screener)
{
    for (unsigned long row = 0; row < gUnitClassTableSize; ++row) {
        VHUnitClass* const unitClass = gUnitClassTable[row];
        if (unitClass == nullptr || !unitClass->mIsEnabled || !screener.Screen(unitClass))
            continue;
        const long kind = static_cast<long>(unitClass->mAIKind);
        const auto found = lines.find(kind);
        if (found != lines.end())
            found->second.push_back(static_cast<long>(unitClass->mUnitType));
        else if (kind != 0)
            lines[kind].push_back(static_cast<long>(unitClass->mUnitType));
    }
}

long VHComputerPlayer::GetBuildableTypes(long category, std::vector<long>& types)
{
    VHAIFOCurrentlyBuildableUnitScreener screener(this);
    for (unsigned long row = 0; row < gUnitClassTableSize; ++row) {
        VHUnitClass* const unitClass = gUnitClassTable[row];
        if (unitClass != nullptr && unitClass->mIsEnabled && unitClass->mCategory == category &&
            screener.Screen(unitClass))
            types.push_back(static_cast<long>(unitClass->mUnitType));
    }
    return static_cast<long>(types.size());
}

long VHComputerPlayer::FavoriteEpoch() const
{
    const VHTechTree* const tree = GetTechTree();
    if (tree == nullptr)
        return 0;
    const long epoch = tree->GetCurrentEpoch();
    return epoch < 0 || epoch >= tree->GetEpochCount() ? 0 : epoch;
}

void VHComputerPlayer::ChooseFavorite(int64_t& favorite, bool land, bool sea, bool air)
{
    VHAIFOFavoriteUnitScreener screener(this, FavoriteEpoch(), 0);
    screener.mLand = land;
    screener.mSea = sea;
    screener.mAir = air;
    std::map<long, std::vector<long>> lines;
    GetScreenedTypesByLine(lines, screener);
    if (!lines.empty()) {
        // Uniform over the lines first, so that a line of many classes is not preferred.
        const long line = VHSimulation().GetRandom(0L, static_cast<long>(lines.size()) - 1);
        auto chosen = lines.begin();
        std::advance(chosen, line);
        const std::vector<long>& types = chosen->second;
        const long index = VHSimulation().GetRandom(0L, static_cast<long>(types.size()) - 1);
        favorite = types[static_cast<size_t>(index)];
    }
    const VHTechTree* const tree = GetTechTree();
    const int64_t epoch = tree != nullptr ? tree->GetCurrentEpoch() : 0;
    mFavoriteTypeHistory.push_back({static_cast<uint64_t>(favorite), epoch});
}

void VHComputerPlayer::ChooseFavoriteLandType()
{
    ChooseFavorite(mFavoriteLandType, true, false, false);
}

void VHComputerPlayer::ChooseFavoriteSeaType()
{
    VHModMemberSlot<&VHComputerPlayer::ChooseFavoriteSeaTypeBase>::Call(sChooseFavoriteSeaTypeSlot, this);
}

void VHComputerPlayer::ChooseFavoriteSeaTypeBase()
{
    ChooseFavorite(mFavoriteSeaType, false, true, false);
}

void VHComputerPlayer::ChooseFavoriteAirType()
{
    ChooseFavorite(mFavoriteAirType, false, false, true);
}

void VHComputerPlayer::RepairFavoriteTypes()
{
    auto missing = [](int64_t type) {
        return type < 0 || static_cast<unsigned long>(type) >= gUnitClassTableSize ||
               gUnitClassTable[type] == nullptr;
    };
    // Air, land and sea in this order, so that every machine loading the game draws alike; a
    // line that still names no class falls back to the constructed type.
    if (missing(mFavoriteAirType))
        ChooseFavoriteAirType();
    if (missing(mFavoriteAirType))
        mFavoriteAirType = 72;
    if (missing(mFavoriteLandType))
        ChooseFavoriteLandType();
    if (missing(mFavoriteLandType))
        mFavoriteLandType = 20;
    if (missing(mFavoriteSeaType))
        ChooseFavoriteSeaType();
    if (missing(mFavoriteSeaType))
        mFavoriteSeaType = 242;
}

void VHComputerPlayer::EnterEpoch(long epoch)
{
    VHModMemberSlot<&VHComputerPlayer::EnterEpochBase>::Call(sEnterEpochSlot, this, epoch);
}

void VHComputerPlayer::EnterEpochBase(long epoch)
{
    VHTechTree* const tree = GetTechTree();
    if (tree != nullptr) {
        VHTechTreeEpoch* const node = dynamic_cast<VHTechTreeEpoch*>(tree->Get(epoch));
        if (node != nullptr)
            node->ResearchKind(kAtStartKind, true);
    }
    ChooseFavoriteLandType();
    ChooseFavoriteSeaType();
    ChooseFavoriteAirType();
    if (gLoadingSavedGame)
        return;
    VHCPUnitManager* const units =
        mCivilizationManager != nullptr ? mCivilizationManager->GetUnitManager() : nullptr;
    if (units != nullptr)
        units->RetireObsoleteUnits();
    if (mCombatManager != nullptr) {
        mCombatManager->GetPersonnel()->RetireObsoleteUnits();
        mCombatManager->EpochReached(epoch);
    }
}

void VHComputerPlayer::GetCivilizationCandidates(long epoch, bool waterless,
                                                 std::vector<std::string>& names)
{
    for (const Candidate& candidate : kCandidates) {
        const long first = candidate.mFirst < 0 ? 0 : VHEpochFrom(candidate.mFirst);
        if (epoch < first || epoch > VHEpochFrom(candidate.mLast))
            continue;
        if (candidate.mNeedsWater && waterless)
            continue;
        names.push_back(candidate.mName);
    }
}

void VHComputerPlayer::ChooseCivilization()
{
    VHModMemberSlot<&VHComputerPlayer::ChooseCivilizationBase>::Call(sChooseCivilizationSlot, this);
}

void VHComputerPlayer::ChooseCivilizationBase()
{
    const VHTechTree* const tree = GetTechTree();
    if (tree == nullptr)
        return;
    const long epoch = tree->GetCurrentEpoch();
    const VHMap* const map = gWorld != nullptr ? gWorld->GetMap() : nullptr;
    const bool waterless = map != nullptr && (map->mRandomMapFlags & kWaterlessMapFlag) != 0;
    std::vector<std::string> names;
    GetCivilizationCandidates(epoch, waterless, names);
    VHMod().AddComputerCivilizations(epoch, names);
    if (names.empty())
        return;
    const long index = VHSimulation().GetRandom(0L, static_cast<long>(names.size()) - 1);
    const std::string& name = names[static_cast<size_t>(index)];
    // Without a civilization file of the name the player keeps its upgrades; the name is taken
    // either way, so the game's result lines name it.
    VHApplyCivilizationFile(UString(name.c_str()), this, nullptr);
    mCivilization.SetName(UWideString(name.c_str()));
    // The mods give the player the civilization's tags and apply its traits.
    VHMod().ComputerCivilizationApplied(this, name.c_str());
}
