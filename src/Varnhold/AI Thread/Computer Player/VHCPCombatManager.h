// The computer player's combat manager, least form: it requests military units up to the
// player's military share of its population, ticks the attack commander, and when the attack is
// due it raises a task group of the military units against the nearest enemy building (if one
// stands) and draws the next attack time. Its saved block holds the commander's groups.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "ESResult.h"
#include "U2DPoint.h"
#include "VHCPBlockIO.h"

struct VHPUnitSwap;
class FSFile;
class VHComplexUnit;
class VHPlayer;
class VHComputerPlayer;
class VHCPAttackCommander;
class VHCPDefenseCommander;
class VHCPPersonnel;
class VHUnit;
class VHUnitClass;

class VHCPCombatManager
{
public:
    explicit VHCPCombatManager(VHComputerPlayer* player);
    virtual ~VHCPCombatManager();
    VHCPCombatManager(const VHCPCombatManager&) = delete;
    VHCPCombatManager& operator=(const VHCPCombatManager&) = delete;

    virtual void Tick(unsigned long now);
    void DeleteGroups();
    // Does nothing while the threat-noting switch is clear.
    void NoteThreat(VHComplexUnit* unit, bool flag);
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
    // no group was raised.
    long Attack(VHUnit* target);
    // Says a line of the chat family through the player's chat manager, to be shown on the
    // machine of the recipient (a player index, or every machine); false when none went out.
    bool SendChat(int64_t family, long recipient) const;

    // What the player tells it of its units, its epochs and the other players: lost and swapped
    // units and notices about a target player go to the attack commander's groups too; an ally's
    // flare is answered by attacking the enemy building nearest the flare.
    virtual void UnitAdded(VHComplexUnit* unit);
    virtual void UnitRemoved(VHComplexUnit* unit);
    virtual void UnitsSwapped(const std::vector<VHPUnitSwap>& swaps);
    virtual void EpochReached(long epoch);
    virtual void AnswerFlare(VHPlayer* sender, const U2DPoint<long>& tile);
    virtual void TargetPlayerNotice(VHPlayer* player, bool flag);
    virtual void RespondToUnit(VHComplexUnit* unit);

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
    // Whether the class (by id), or the unit's class, is military.
    static bool IsMilitaryType(int64_t classID);
    static bool IsMilitaryTypeUnit(const VHComplexUnit* unit);
    // The units the personnel office follows: those that are neither citizens nor buildings.
    static bool IsPersonnelUnit(const VHComplexUnit* unit);

    // ---- Its block of the saved game (the version pair is the saved game's): the personnel
    // office's record, the attack commander's record (its groups), then its switches: the
    // improvement switch, the threat-noting switch and the defence commander's switch. Load reads
    // all or nothing; Restore gives the office its units, then the groups theirs.
    ESResult Save(unsigned long major, unsigned long minor, FSFile& file) const;
    ESResult Load(unsigned long major, unsigned long minor, FSFile& file);
    // The same block written to and read from the buffer of the whole saved block (VHCPBlockIO.h);
    // the first pass of a read only checks the bytes.
    void Save(unsigned long major, unsigned long minor, VHCPBlockWriter& out) const;
    void Read(unsigned long major, unsigned long minor, VHCPBlockReader& in, bool apply);
    long Restore(unsigned long major, unsigned long minor);
    // The attack commander's record inside the block: the check pass reads it into a commander of
    // its own and drops it; the second pass gives the player's commander the groups.
    void ReadCommander(unsigned long major, unsigned long minor, VHCPBlockReader& in, bool apply);
    // The bytes of its three switches behind the office's record.
    static constexpr size_t kSwitchBytes = 3;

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
    uint64_t mNextGroupID = 1;
    uint64_t mNextSubGroupID = 1;
};
