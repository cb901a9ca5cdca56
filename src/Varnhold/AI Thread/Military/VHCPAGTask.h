// The task of an attack group or of one of its subgroups: go to or attack a place, a unit or a
// player. The combat manager, the defence commander and scenario effects fill one in and hand it
// to the attack commander; a group keeps one and hands copies to its subgroups. A task holds one
// reference on its unit while set; the player is not counted. Simulation thread.
#pragma once

#include <cstddef>
#include <cstdint>

#include "ESResult.h"
#include "VHCPILocation.h"

class FSFile;
class VHComplexUnit;
class VHPlayer;

// The task kinds that the groups and subgroups act on.
constexpr int32_t kVHCPTaskGeneral = 0;
constexpr int32_t kVHCPTaskGoTo = 1;
constexpr int32_t kVHCPTaskAttackPlace = 2;
constexpr int32_t kVHCPTaskAttackUnit = 7;
constexpr int32_t kVHCPTaskHome = 8;
constexpr int32_t kVHCPTaskAttackAtPoint = 10;
constexpr int32_t kVHCPTaskDefendUnit = 11;
constexpr int32_t kVHCPTaskAttackOneUnit = 12;

class VHCPAGTask
{
public:
    VHCPAGTask() = default;
    VHCPAGTask(const VHCPAGTask& other);
    VHCPAGTask& operator=(const VHCPAGTask& other);
    virtual ~VHCPAGTask();

    // Releases the old unit and takes a reference on the new one (null clears).
    void SetUnit(VHComplexUnit* unit);
    void ReleaseUnit();
    // The target player's number, -1 without a player.
    long GetPlayerID() const;

    // ---- Saved form, inside its owner's: the location, the unit's id (all bits for none), the
    // player's number (all bits for none; 0, which older games wrote for none, reads as none as
    // well, since a task never names the nature player), the aggression, the kind, the mode, the
    // valid flag and the second flag. The ids stay numbers until Restore.
    static constexpr size_t kSavedBytes = VHCPILocation::kSavedBytes + 5 * sizeof(uint32_t) + 2;
    static constexpr uint32_t kNone = 0xFFFFFFFFu;
    ESResult Load(unsigned long major, unsigned long minor, FSFile& file);
    ESResult Save(unsigned long major, unsigned long minor, FSFile& file) const;
    long Restore(unsigned long major, unsigned long minor);

    VHCPILocation mLocation;
    VHComplexUnit* mUnit = nullptr; // counted
    VHPlayer* mPlayer = nullptr;
    float mAggression = 0.0f;
    int32_t mKind = kVHCPTaskGeneral;
    // Who wrote the task: 1 a defend group, 2 the lists and points of the combat manager and the
    // scenario, 3 a hunt for one chosen unit, 0 a general attack.
    int32_t mMode = 0;
    bool mIsValid = false;
    bool mFlag = false;
    // Between Load and Restore: the saved ids.
    uint32_t mSavedUnit = kNone;
    uint32_t mSavedPlayer = kNone;
};
