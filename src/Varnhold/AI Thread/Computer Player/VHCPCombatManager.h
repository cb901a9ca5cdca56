// The computer player's combat manager: it requests military units up to the player's military
// share of its population, ticks the attack commander, the defence commander and the personnel
// office, and in its attack cycle raises a group against a wonder of an enemy team racing to a
// wonder victory or against the enemy it chooses among the hostile players, then draws the next
// attack time. Its saved block holds the commander's groups.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "ESResult.h"
#include "U2DPoint.h"
#include "VHCPAGTask.h"
#include "VHCPBlockIO.h"

struct VHPUnitSwap;
class FSFile;
class VHComplexUnit;
class VHPlayer;
class VHComputerPlayer;
class VHCPAttackCommander;
class VHCPAttackSubGroup;
class VHCPCMKindFilter;
class VHCPCombatStrategy;
class VHCPDefenseCommander;
class VHCPIntelligencePlayerFile;
class VHCPPersonnel;
class VHUnit;
class VHUnitClass;

// A candidate of the attack cycle: a hostile player and the intelligence's file on it.
struct VHCPCycleFile
{
    VHPlayer* mPlayer = nullptr;
    const VHCPIntelligencePlayerFile* mFile = nullptr;
};

// Threat cells ordered by row, then column.
struct VHCPThreatCellOrder
{
    bool operator()(const U2DPoint<long>& a, const U2DPoint<long>& b) const
    {
        return a.mY != b.mY ? a.mY < b.mY : a.mX < b.mX;
    }
};
using VHCPThreatMap = std::map<U2DPoint<long>, int64_t, VHCPThreatCellOrder>;

class VHCPCombatManager
{
public:
    explicit VHCPCombatManager(VHComputerPlayer* player);
    virtual ~VHCPCombatManager();
    VHCPCombatManager(const VHCPCombatManager&) = delete;
    VHCPCombatManager& operator=(const VHCPCombatManager&) = delete;

    virtual void Tick(unsigned long now);
    // The tick's attack step, overridable (computer player): through its slot, the attack cycle.
    void Update(unsigned long now);
    // ---- The attack cycle (VHCPCombatCycle.cpp). Nothing happens before the player has a base,
    // nor unless its attack is due or a wonder is to be answered. Then the hostile players still
    // in the game are the candidates (the humans or the computers, ChooseCycleEnemies), each
    // with the intelligence's file on it brought up to date; with candidates, the cycle answers
    // a wonder (AnswerWonder) or raises a group against the enemy it chooses
    // (AttackCycleTarget). In every case the next attack time is drawn.
    void UpdateBase(unsigned long now);
    // The hostile players still in the game, in table order: the humans when there are no
    // computers, the computers when there are no humans, otherwise (one draw) the computers
    // when the draw falls below the computer-versus-computer aggression (a percentage).
    void ChooseCycleEnemies(std::vector<VHPlayer*>& out) const;
    // Against the team of the candidate furthest into a wonder countdown (the first of equals),
    // when one runs: a group for its wonder nearest the base (task kind 7, mode 3, active). The
    // answer is given then, found or not.
    void AnswerWonder(const std::vector<VHCPCycleFile>& files, const U2DPoint<long>& base);
    // A general task against the player chosen among the encountered enemy, the resource holder
    // and the revenge target by one draw (a group with no target player when none is chosen).
    void AttackCycleTarget(const std::vector<VHCPCycleFile>& files);
    // The unit of the member's team (players still in the game, each one's units in id order)
    // whose class the player's own tree knows as a wonder, nearest the base by squared distance
    // (the first found of equals); null when none stands.
    VHComplexUnit* FindTeamWonder(const VHPlayer* member, const U2DPoint<long>& base) const;
    // The encountered enemy: among the candidates whose army rectangle overlaps the own one and
    // whose overlap holds units of both sides, the one of the largest rectangle; else the one
    // whose rectangle's centre is nearest the own one's. The first of equals; null without
    // candidates.
    const VHCPCycleFile* FindEncounteredEnemy(const std::vector<VHCPCycleFile>& files,
                                              const VHCPIntelligencePlayerFile& own) const;
    // The resource holder: for each resource kind 2 to 6 the player needs and holds none of,
    // the candidates holding some, in order; one replaces the holder found so far when it holds
    // fewer for a larger need. Null when no kind finds one.
    const VHCPCycleFile* FindResourceHolder(const std::vector<VHCPCycleFile>& files,
                                            const VHCPIntelligencePlayerFile& own) const;
    // The revenge target: the candidate whose player has done the player the most damage, when
    // any; the first of equals.
    const VHCPCycleFile* FindRevengeTarget(const std::vector<VHCPCycleFile>& files) const;
    // The choice among the encountered enemy, the resource holder and the revenge target (each
    // may be null) by the draw u in [0, 1) and the whole-number weights a ("Attack Enemy") and b
    // ("Attack to Claim Resource"), compared with u as they are.
    static const VHCPCycleFile* ChooseCycleTarget(const VHCPCycleFile* encountered,
                                                  const VHCPCycleFile* holder,
                                                  const VHCPCycleFile* revenge, int64_t a,
                                                  int64_t b, double u);
    void DeleteGroups();
    // Adds the unit's threat to its cell (5 at the place its goal leads to when asked and it has
    // one, else 1 at its tile); a cell whose weight passes 20 is attacked at the unit's tile and
    // forgotten. Does nothing while the threat-noting switch is clear or the unit is off the map.
    void NoteThreat(VHComplexUnit* unit, bool useGoal);
    // A class of fighting units: it moves, attacks (attack at least 1), is no citizen and no
    // building.
    static bool IsMilitaryClass(const VHUnitClass* unitClass);
    // The enemy building nearest to the point (squared tile distance, the lower id on a tie);
    // null when no enemy has one.
    VHUnit* FindNearestEnemyBuilding(long x, long y) const;
    // The unit class the player trains for its army: the first (ascending type) military class
    // that a node of the player's tech tree makes; 0 when none.
    long ChooseMilitaryClass() const;
    // Raises a task group against the target's place (task kind 10, mode 2, strategy kind 0)
    // from the military units that no task group holds; the number of units it asked for, 0 when
    // no group was raised. A player who asked for the attack (an ally's flare) hears whether the
    // army comes, on its own machine; an attack of the player's own asks nobody and says nothing.
    long Attack(VHUnit* target, const VHPlayer* announceTo = nullptr);
    // ---- An attack at a point (VHCPCombatAttack.cpp): the nearest subgroups the domains
    // allow are sent there (those coming home together with the next), or, where no new group may
    // go, the nearest subgroup already attacking a point near it; a new group is raised when the
    // point's continent allows it and `newGroup` or no subgroup went. The player asked hears what
    // went, on its own machine, when `announce`. Whether a subgroup or a group went.
    virtual bool Attack(VHPlayer* player, const U2DPoint<long>& point, bool newGroup, bool announce,
                        bool land, bool air, bool sea);
    virtual bool Attack(VHPlayer* player, const U2DPoint<long>& point, bool newGroup, bool announce,
                        bool land, bool air, bool sea, bool space);
    // Aircraft and ships (two calls under an air transport) cover the landing point of a land
    // subgroup that lands on the map; 0.
    long CoverLanding(VHCPAttackSubGroup* subGroup);
    // A threat cell is answered when its weight passes this.
    static constexpr int64_t kThreatToAnswer = 20;

    // Says a line of the chat family through the player's chat manager, to be shown on the
    // machine of the recipient (a player index, or every machine); false when none went out.
    bool SendChat(int64_t family, long recipient) const;

    // What the player tells it of its units, its epochs and the other players: lost and swapped
    // units and notices about a target player go to the attack commander's groups too, and a lost
    // citizen is noted as a threat at its tile; an ally's
    // flare is answered by attacking the enemy building nearest the flare; a wonder begun by an
    // enemy is attacked, one of its own or a friend's defended.
    virtual void UnitAdded(VHComplexUnit* unit);
    virtual void UnitRemoved(VHComplexUnit* unit);
    virtual void UnitsSwapped(const std::vector<VHPUnitSwap>& swaps);
    virtual void EpochReached(long epoch);
    virtual void AnswerFlare(VHPlayer* sender, const U2DPoint<long>& tile);
    virtual void TargetPlayerNotice(VHPlayer* player, bool flag);
    virtual void RespondToUnit(VHComplexUnit* unit);

    // ---- Combat tasks on a unit or a player (VHCPCombatTasks.cpp). A wonder target is a unit
    // whose class has no node in its owner's tech tree or whose node is a wonder.
    static bool IsWonderTarget(const VHComplexUnit* unit);
    // Whether the unit's class has a node in its owner's tech tree and that node is a wonder.
    static bool IsWonder(const VHComplexUnit* unit);
    // A hostile player still in the game, drawn with the simulation's generator; null when none.
    VHPlayer* GetRandomEnemy() const;
    // The subgroups of every attack group (groups and subgroups from the last to the first) that
    // the filter accepts.
    void CollectSubGroups(const VHCPCMKindFilter& filter,
                          std::vector<VHCPAttackSubGroup*>& out) const;
    // The player's unit of highest worth to attack: its influence at the unit's tile plus its
    // class's influence plus 5000 for a standing land building (10 for any other); no wonders.
    // The earliest of equals; null when none qualifies.
    VHComplexUnit* ChooseTargetUnit(VHPlayer* player) const;
    // Re-tasks existing subgroups against (or to the defence of) the unit and raises groups for
    // it: against a wonder of a team short of a wonder victory only a share drawn by difficulty
    // answers (when four subgroups or more are near); otherwise every subgroup goes, all-out
    // mode begins and five groups are raised against a wonder.
    void AttackUnit(VHComplexUnit* unit);
    void DefendUnit(VHComplexUnit* unit);
    // Attacks (defends) the player's unit that ChooseTargetUnit finds. A challenge taken up (an
    // enemy still in the game) is answered in the chat to the challenged player, whether or not a
    // target was found.
    void AttackPlayer(VHPlayer* player);
    void DefendPlayer(VHPlayer* player);
    // The number of subgroups of n that answer a wonder at the difficulty: a share drawn from
    // the difficulty's range, rounded up.
    static size_t ResponseCount(size_t n, int64_t difficulty, bool defend);
    // While all-out mode is on: it stays on only while a hostile team has enough wonders for a
    // victory, and a wonder of that team is attacked every race interval.
    void UpdateWonderRace(unsigned long now);
    static constexpr uint64_t kWonderRaceInterval = 150000;

    // ---- The task lists that scenarios fill (VHCPCombatTaskLists.cpp). A unit id of 0 or with
    // its low 32 bits set names no unit; then the area names the task (against a random enemy),
    // and an area id of 0 adds nothing. A task on a unit goes to it (kind 1 for an own unit, 7
    // for another's); an attack task on a unit not found is not added, a defend task is, without
    // unit and player.
    void AddAttackTask(uint64_t unitID, uint64_t areaID);
    void AddDefendTask(uint64_t unitID, uint64_t areaID);
    // The last defend task on the area (the unit) is dropped; with `forget` every subgroup's task
    // on it becomes inactive. Whether one was dropped.
    bool DropAreaTask(uint64_t areaID, bool forget);
    bool DropUnitTask(uint64_t unitID, bool forget);
    // Drops the defend tasks whose area is gone and whose unit is gone or dead.
    void DropLostTasks();
    // A defend task for a subgroup on the continent, drawn with the simulation's generator among
    // the tasks on a live unit standing on it (once each) and the rectangle areas holding tiles of
    // a wanted kind (once when the area lies on the continent, else once per tile of it on the
    // continent, so larger areas weigh more). Its location is its unit's tile when it has one;
    // false when no task fits or its place lies on no continent.
    bool ChooseTask(VHCPAGTask& out, bool land, bool water, bool space, uint16_t continentID);
    // The indices of the defend tasks ChooseTask draws from, each as often as it weighs.
    void CollectTaskChoices(bool land, bool water, bool space, uint16_t continentID,
                            std::vector<size_t>& out) const;
    // An existing area is a valid target unless it is a town of the wrong side; without an area
    // the unit decides: hostile asks for an enemy's unit, friendly for an own, a friend's or the
    // world player's.
    bool IsValidTarget(uint64_t areaID, uint64_t unitID, bool hostile) const;
    // False when neither the strategy's requirements nor the ids name units; else the target's
    // test, hostile unless the task is a go-to.
    bool IsValidTask(const VHCPAGTask& task, const VHCPCombatStrategy& strategy,
                     const std::vector<uint64_t>& ids) const;
    // Every subgroup's task on the area (the unit) becomes inactive.
    void ForgetTarget(uint64_t areaID);
    void ForgetTargetUnit(uint64_t unitID);

    // ---- The army's share of the population (VHCPCombatUnitLimits.cpp). The share is 0.95 in
    // all-out mode and otherwise what the citizens' reserved share leaves.
    float GetMilitaryShare() const;
    // The units the army may count: the share of the population limit, truncated; 0 when the
    // limit is below 1.
    int64_t GetUnitLimit() const;
    // The units the army may still take: the share of the limit less the military units and
    // orders (by population), rounded up; negative when the army already exceeds its share.
    int64_t GetUnitsAvailable() const;

    VHCPDefenseCommander* GetDefenseCommander() const { return mDefenseCommander; }
    VHCPAttackCommander* GetAttackCommander() const { return mAttackCommander; }
    VHCPPersonnel* GetPersonnel() const { return mPersonnel; }

    // The bookkeeping of units between the attack commander's groups and the personnel office:
    // an area group keeps its units; a unit taken from the attack leaves its group; a unit that
    // changed hands is offered to a nearby subgroup of its kind.
    virtual bool KeepsUnit(const VHComplexUnit* unit) const;
    virtual void TakeFromAttack(VHComplexUnit* unit, bool flag);
    virtual void ReleaseFromAreaGroups(VHComplexUnit* unit);
    // A unit that changed hands to the player (old, new); true when the combat manager took the
    // new one itself.
    virtual bool OfferUnit(VHComplexUnit* oldUnit, VHComplexUnit* newUnit);
    // Whether the class (by id), or the unit's class, is of a military category (a transport
    // among them).
    static bool IsMilitaryType(int64_t classID);
    static bool IsMilitaryTypeUnit(const VHComplexUnit* unit);
    // The units the personnel office follows: those that are neither citizens nor buildings.
    static bool IsPersonnelUnit(const VHComplexUnit* unit);

    // ---- Its block of the saved game (the version pair is the saved game's): the personnel
    // office's record, the attack commander's record (its groups), the defence commander's record
    // (its times, switch and aid packages), the two legacy values, the wonder-response and
    // improvement switches, the defend and the attack tasks (each list its count and its tasks from
    // the last to the first), then the wonder race and its times (saves of minor 222 on) and the
    // threat cells (minor 228 on). Load reads all or nothing; Restore gives the office its units,
    // the tasks their units and players, then the groups theirs.
    ESResult Save(unsigned long major, unsigned long minor, FSFile& file) const;
    ESResult Load(unsigned long major, unsigned long minor, FSFile& file);
    // The same block written to and read from the buffer of the whole saved block (VHCPBlockIO.h);
    // the first pass of a read only checks the bytes.
    void Save(unsigned long major, unsigned long minor, VHCPBlockWriter& out) const;
    // `earlierMembers`: a block of an earlier build, whose subgroup members hold their earlier
    // record.
    void Read(unsigned long major, unsigned long minor, VHCPBlockReader& in, bool apply,
              bool earlierMembers = false);
    long Restore(unsigned long major, unsigned long minor);
    // The attack commander's record inside the block: the check pass reads it into a commander of
    // its own and drops it; the second pass gives the player's commander the groups.
    void ReadCommander(unsigned long major, unsigned long minor, VHCPBlockReader& in, bool apply,
                       bool earlierMembers = false);
    // A task list of the block; the check pass reads the tasks and drops them.
    static void ReadTasks(unsigned long major, unsigned long minor, VHCPBlockReader& in, bool apply,
                          std::vector<VHCPAGTask>& tasks);
    // Which form of the record a saved game holds: 1 (no wonder race, no threats), 2 (no threats)
    // or 3.
    static int SavedForm(unsigned long major, unsigned long minor);
    static constexpr unsigned long kFirstMinorWithWonderRace = 222;
    static constexpr unsigned long kFirstMinorWithThreatMap = 228;
    // Bounds of the record's lists, beyond what the bytes left already bound.
    static constexpr uint32_t kMostTasks = 4096;
    static constexpr uint32_t kMostWonderTimes = 1024;
    static constexpr uint32_t kMostThreatCells = 1u << 20;
    // The bytes of the record behind the commander's with empty lists, in the current form.
    // (The defence commander's record without packages is 21 bytes.)
    static constexpr size_t kEmptyRecordBytes = 21 + 2 * 4 + 2 + 2 * 4 + 1 + 4 + 4;

    // The ids of new attack groups and subgroups: each takes the counter, which then grows; 0
    // stays "none". The counters are not saved: a loaded group or subgroup raises its counter
    // above its own id.
    uint64_t TakeGroupID() { return mNextGroupID++; }
    uint64_t TakeSubGroupID() { return mNextSubGroupID++; }
    void NoteLoadedGroupID(uint64_t id);
    void NoteLoadedSubGroupID(uint64_t id);

    VHComputerPlayer* mPlayer;
    VHCPDefenseCommander* mDefenseCommander; // owned
    VHCPAttackCommander* mAttackCommander;   // owned
    VHCPPersonnel* mPersonnel;               // owned
    bool mImprovementEnabled = false;
    bool mNoteThreats = true;
    // The defence commander's switch (its mEnabled), saved with the two above.
    bool mDefenseEnabled = false;
    long mThreatsNoted = 0;
    long mGroupsDeleted = 0;
    // Racing to a wonder: requests for units expire sooner.
    bool mWonderRace = false;
    // Saved and loaded, read by nothing else.
    int64_t mLegacyValue1 = 1;
    int64_t mLegacyValue2 = 1;
    // Tasks that scenarios give; threats noticed and not yet answered (by threat cell).
    std::vector<VHCPAGTask> mDefendTasks;
    std::vector<VHCPAGTask> mAttackTasks;
    VHCPThreatMap mThreatMap;
    // The task of a list entry; false when none is added.
    bool MakeListTask(uint64_t unitID, uint64_t areaID, bool defend, VHCPAGTask& task) const;
    // Drops the last defend task that matches; whether there was one.
    bool DropLastDefendTask(const std::function<bool(const VHCPAGTask&)>& matches);
    // Every subgroup's task, groups and subgroups from the last to the first.
    void ForEachSubGroupTask(const std::function<void(VHCPAGTask&)>& visit);
    // The next attack cycle answers a wonder; the times at which the next wonder attacks are due.
    bool mWonderResponse = false;
    std::vector<uint64_t> mWonderAttackTimes;
    uint64_t mNextGroupID = 1;
    uint64_t mNextSubGroupID = 1;
};
