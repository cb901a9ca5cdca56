// The combat manager's defence commander: it measures the threats to its player's towns and to
// its allies' (VHCPDefenseCommanderThreats.cpp), keeps one aid package per defended town, sends
// its own and its allies' towns aid, raises counter-attacks and defend groups
// (VHCPDefenseCommanderAid.cpp), gives idle subgroups guard tasks (VHCPDefenseCommanderGuard.cpp),
// builds up in a death match, strikes back when nearly beaten and keeps a fleet
// (VHCPDefenseCommanderLastStand.cpp). Its switch (job 6) is the combat manager's. It runs on the
// simulation thread inside the combat manager's tick; random draws come from the simulation's
// generator only.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "ESResult.h"
#include "VHCPDCTownThreat.h"
#include "VHCPIntelligence.h"

class FSFile;
class VHCPAGTask;
class VHCPAttackCommander;
class VHCPAttackSubGroup;
class VHCPBlockReader;
class VHCPBlockWriter;
class VHCPCombatManager;
class VHCPMilitaryAidPackage;
class VHComplexUnit;
class VHComputerPlayer;
class VHPlayer;
class VHTown;
class VHUnit;

// Which subgroups the defence may take or counts: of groups without a home continent, with
// units, of an accepted kind, free of a task (or holding a guard task), on the filter's continent
// or one next to it (continent 0: any), and unless packaged ones are included in no package.
class VHCPDCSubGroupFilter
{
public:
    VHCPDCSubGroupFilter(uint16_t continent, bool adjacent, bool packaged)
        : mContinent(continent), mAdjacent(adjacent), mPackaged(packaged)
    {}
    void Accept(int64_t kind) { mKinds.push_back(kind); }
    void SetPackages(const std::map<int64_t, VHCPMilitaryAidPackage*>& packages);
    bool Accepts(VHCPAttackSubGroup& subGroup) const;

    uint16_t mContinent;
    bool mAdjacent;
    bool mPackaged;
    std::vector<int64_t> mKinds;
    std::vector<uint64_t> mPackagedIDs;
};

class VHCPDefenseCommander
{
public:
    // `enabled` is the switch, kept by the combat manager and outliving the commander.
    VHCPDefenseCommander(VHComputerPlayer* player, bool& enabled);
    virtual ~VHCPDefenseCommander();
    VHCPDefenseCommander(const VHCPDefenseCommander&) = delete;
    VHCPDefenseCommander& operator=(const VHCPDefenseCommander&) = delete;

    // ---- The update and its cadence. Update, Retaliate and CheckNaval are overridable
    // (computer player): each forwards through its slot to its own body.
    void Update(unsigned long now);
    void UpdateBase(unsigned long now);
    // Updates the packages that are due and drops those done with; the interval until the next
    // commander update (at most 30 s).
    uint64_t UpdatePackages(unsigned long now);
    void RefreshIntelligence();
    // The first planning: a whole number of minutes of the replenishment delay after the first
    // update due (0 until drawn).
    void DrawFirstAidTime();
    // How many more population units the defence may take (the count itself when the unit limit
    // is 0 or below).
    int64_t GetUnitAllowance();
    // The population units used by the subgroups the defence counts.
    int64_t CountDefensiveUnits();
    // The combat manager's defending units that the screen accepts, from the last, appended.
    void CollectDefendingUnits(const std::function<bool(VHComplexUnit*)>& screen,
                               std::vector<VHComplexUnit*>& units) const;
    // The owner's population limit in units the military may fill.
    int64_t GetUnitLimit() const;
    // The owner's combat manager (null without one) and its attack commander.
    VHCPCombatManager* GetCombatManager() const;
    VHCPAttackCommander* GetAttackCommander() const;
    VHCPIntelligence& GetIntelligence() { return mIntelligence; }

    // ---- Town threats (VHCPDefenseCommanderThreats.cpp).
    float ComputeTownThreat(VHTown* town, int64_t& enemy, VHCPDCThreatPoints* points,
                            bool buildPoints);
    float GetTownThreat(VHTown* town, int64_t& enemy);
    void GetWorstThreats(VHPlayer* player, int64_t townID, VHCPDCThreatPoints& points,
                         std::vector<VHCPDCTownThreat>& worst);
    int64_t FindThreatenedTown(VHPlayer* player, VHCPMilitaryAidPackage* package,
                               uint16_t continent);
    // The squared tile distance within which an army outside a town of the owner counts.
    int64_t GetRangeOfConcern(const VHPlayer* townOwner) const;
    // The outline vertex nearest to p: the last among equals, (0, 0) without vertices.
    static U2DPoint<long> NearestVertex(VHTown* town, const U2DPoint<long>& p);
    // Inside the outline's bounds and the outline.
    static bool IsInside(VHTown* town, const U2DPoint<long>& p);

    // ---- Aid (VHCPDefenseCommanderAid.cpp).
    void AidOwnTowns();
    void AidAllies();
    void PlanAid(unsigned long now);
    void SetNextAidTime(unsigned long now);
    bool SendAid(VHPlayer* player, int64_t townID, bool counterOnly);
    bool AssignSubGroups(VHCPMilitaryAidPackage* package, bool counterOnly);
    bool SendBestSubGroup(const std::vector<VHCPAttackSubGroup*>& candidates,
                          VHCPMilitaryAidPackage* package);
    bool CounterAttack(VHCPMilitaryAidPackage* package);
    void CreateDefendGroup();
    VHCPMilitaryAidPackage* GetPackage(int64_t townID) const;
    void FreePackages();
    // The attack commander's subgroups the filter accepts (groups and subgroups from the last).
    void CollectFiltered(const VHCPDCSubGroupFilter& filter,
                         std::vector<VHCPAttackSubGroup*>& out) const;
    // A hostile player of the owner's drawn by the combat manager; null when none.
    VHPlayer* GetRandomEnemy() const;
    // The combat manager's AttackPlayer and DefendPlayer hurry the planning: the aid time and
    // every package's reassign time are halved.
    void HurryAid();

    // ---- Guard tasks (VHCPDefenseCommanderGuard.cpp).
    void AssignSubGroupTask(VHCPAttackSubGroup* subGroup, VHCPAGTask& task, bool continentFlag);

    // ---- Build-up, last stand and fleet (VHCPDefenseCommanderLastStand.cpp).
    virtual void BuildUp();
    void CheckRaids();
    void Retaliate(VHPlayer* enemy);
    void RetaliateBase(VHPlayer* enemy);
    // The citizens follow the army to the target's tile: those that can fight move there as
    // ordered, the others are forced there.
    void SendCitizensAfter(VHComplexUnit* target);
    unsigned long CheckNaval(unsigned long now);
    unsigned long CheckNavalBase(unsigned long now);

    // ---- The saved record inside the combat manager's: the due time, the switch, the packages
    // (a flag each and, when set, the package's record), the aid time, the freed subgroups and
    // (minor 208 on) the naval time. A count the bytes left cannot hold, or a short package,
    // fails the block with keseBadData; the check pass changes nothing. Every package is
    // written, one whose town is gone with the tile (0, 0); files of earlier builds wrote such a
    // package as a clear flag and its subgroups among the freed. Restore gives the loaded
    // packages their towns again by tile, keeps a package saved without a town as it was (under
    // a negative key), merges two of one town and clears the tasks of the subgroups freed.
    virtual void Save(unsigned long major, unsigned long minor, VHCPBlockWriter& out);
    virtual void Read(unsigned long major, unsigned long minor, VHCPBlockReader& in, bool apply);
    // The record in a file of its own; both are overridable (computer player) and forward
    // through their slots to their own bodies.
    ESResult Save(unsigned long major, unsigned long minor, FSFile& file);
    ESResult Load(unsigned long major, unsigned long minor, FSFile& file);
    ESResult SaveBase(unsigned long major, unsigned long minor, FSFile& file);
    ESResult LoadBase(unsigned long major, unsigned long minor, FSFile& file);
    virtual long Restore(unsigned long major, unsigned long minor);
    // The last stand's clock and the count of death-match build-ups, saved behind the gatherer
    // lists at the computer player's block's end (blocks of earlier builds end before them and
    // leave both as made). The check pass changes nothing.
    void SaveClocks(VHCPBlockWriter& out) const;
    void ReadClocks(VHCPBlockReader& in, bool apply);
    static constexpr size_t kClockBytes = 2 * sizeof(uint32_t);
    static constexpr unsigned long kFirstMinorWithNavalTime = 208;
    static constexpr uint32_t kMostPackages = 4096;
    static constexpr uint32_t kMostFreedSubGroups = 1u << 16;

    static constexpr uint64_t kLongestInterval = 30000;
    static constexpr uint64_t kIdleInterval = 8000;

    std::map<int64_t, VHCPMilitaryAidPackage*> mPackages; // owned
    std::vector<uint64_t> mFreedSubGroups;
    std::vector<VHCPMilitaryAidPackage*> mLoadedPackages; // owned
    VHComputerPlayer* mPlayer;
    unsigned long mNextUpdateTime = 0;
    unsigned long mNextAidTime = 0;
    unsigned long mNextNavalTime = 0;
    unsigned long mNextRaidTime = 0;
    bool& mEnabled;
    long mBuildUps = 0;
    VHCPIntelligence mIntelligence;
};
