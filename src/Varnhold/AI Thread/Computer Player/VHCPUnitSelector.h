// The unit selector: which units make up a new attack or defence group of a computer player. It
// works out the group size and its split among the domains air, sea, land and space, narrows the
// classes the player can build to the best ones, and allocates units requirement by requirement:
// counter units against the enemy's army, priests, prophets, heroes and carriers, units drawn
// from defence groups, units a scenario named, and the favourite units for what is left. Its
// results are the selection's classes to raise (repeats allowed) and the ids of existing units
// the group takes over. Simulation thread; every draw comes from the simulation's generator.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

class VHComplexUnit;
class VHComputerPlayer;
class VHCPCombatStrategy;
class VHCPUnitRequirement;
class VHCPUnitSelectionGroup;
class VHPlayer;
class VHUnitClass;

// Domains of a unit class for the selector: air when the air bit is set and the class does not
// fly over, else sea, else land (or flying over), else space; none for a class of no bit.
enum class VHCPUSDomain
{
    kAir,
    kSea,
    kLand,
    kSpace,
    kNone
};
VHCPUSDomain VHCPUSDomainOf(VHUnitClass* unitClass);

// What the selector knows of one player: its military units by domain (counts and summed class
// influence), its classes with their counts, its unit families, and the force estimate (military
// units times the reader's first intelligence fraction plus buildings times the second).
struct VHCPUSPlayerFile
{
    struct Entry
    {
        long mCount = 0;
        long mUnitType = 0;
        long mAIKind = 0;
    };
    // Reads the player's units as the reader sees them; an empty file for no player.
    void Read(const VHComputerPlayer* reader, const VHPlayer* player);
    long GetFamilyCount(long family) const;
    int64_t Strength(VHCPUSDomain domain) const { return mStrength[static_cast<int>(domain)]; }
    long Count(VHCPUSDomain domain) const { return mCount[static_cast<int>(domain)]; }

    const VHPlayer* mPlayer = nullptr;
    float mForce = 0.0f;
    long mCount[4] = {};
    int64_t mStrength[4] = {};
    // Ascending unit type.
    std::vector<Entry> mEntries;
    std::map<long, long> mFamilies;
};

// A screen of units held by defence groups that an attack group may draw in.
class VHCPUSGatherUnitsFromDefendingGroups
{
public:
    VHCPUSGatherUnitsFromDefendingGroups(VHComputerPlayer* player, bool attack, bool defence)
        : mPlayer(player), mAttackWanted(attack), mDefenceWanted(defence)
    {}
    bool operator()(VHComplexUnit* unit) const;

    VHComputerPlayer* mPlayer;
    bool mAttackWanted;
    bool mDefenceWanted;
};

class VHCPUnitSelector
{
public:
    explicit VHCPUnitSelector(VHComputerPlayer* player) : mPlayer(player) {}
    virtual ~VHCPUnitSelector() = default;

    // The whole pipeline: the steps below in their order, then the working lists are freed.
    void Select(VHCPUnitSelectionGroup& group);

    // ---- Steps.
    void GatherCandidates(VHCPUnitSelectionGroup& group);
    void GetIntelligenceFiles(VHCPUnitSelectionGroup& group);
    void ComputeGroupSize(VHCPUnitSelectionGroup& group);
    // Overridable (computer player).
    void ComputeDomainShares(VHCPUnitSelectionGroup& group);
    static void ComputeDomainSharesBody(VHCPUnitSelector* selector, VHCPUnitSelectionGroup& group);
    void FilterByStrategy(VHCPUnitSelectionGroup& group);
    void RedistributeDomainCounts(VHCPUnitSelectionGroup& group);
    void AllocateRequirements(VHCPUnitSelectionGroup& group);
    // The player's idle units (in the personnel office's pool, loose, or waiting in area groups)
    // answer the chosen classes of their class first, in id order, each moving to the held
    // units: the office would fill a class from its own pool only, and train the rest.
    void ClaimIdleUnits(VHCPUnitSelectionGroup& group);
    void FreeUnits(VHCPUnitSelectionGroup& group);

    // ---- Allocation (VHCPUnitAllocation.cpp).
    void AllocateCounterUnits(VHCPUnitSelectionGroup& group, VHCPUnitRequirement& requirement);
    void AllocateHeldUnits(VHCPUnitSelectionGroup& group, VHCPUnitRequirement& requirement);
    // Overridable (computer player).
    void AllocateSpecialUnits(VHCPUnitSelectionGroup& group, VHCPUnitRequirement& requirement);
    static void AllocateSpecialUnitsBody(VHCPUnitSelector* selector, VHCPUnitSelectionGroup& group,
                                         VHCPUnitRequirement& requirement);
    void AllocateAlreadyDefinedUnits(VHCPUnitSelectionGroup& group,
                                     VHCPUnitRequirement& requirement);
    void AllocateFavoriteUnits(VHCPUnitSelectionGroup& group);
    static void WeighCounters(const VHUnitClass* enemyClass, std::map<long, long>& weights,
                              const std::map<long, std::vector<long>>& candidates);

    // ---- Helpers.
    void GatherDefendingUnits(VHCPUnitSelectionGroup& group);
    static void KeepBestClasses(std::map<long, std::vector<long>>& candidates);
    static void SplitByDomain(const VHCPUnitSelectionGroup& group, std::vector<long>& air,
                              std::vector<long>& sea, std::vector<long>& land,
                              std::vector<long>& space);
    bool IsAvailable(long type, const VHCPUnitSelectionGroup& group) const;
    static bool IsCandidate(long type, const std::map<long, std::vector<long>>& candidates);
    static long GetRandomOfKind(long kind, const std::map<long, std::vector<long>>& candidates);
    static long GetRandomOfCategory(long category,
                                    const std::map<long, std::vector<long>>& candidates);
    static void FreeClassesByKind(std::map<long, std::vector<long>>& candidates);
    // The units the player may still field: its share of the population limit less the military
    // units it has and has asked for, rounded up (negative when it has more).
    long GetUnitsAvailable() const;

    VHComputerPlayer* mPlayer;
};
