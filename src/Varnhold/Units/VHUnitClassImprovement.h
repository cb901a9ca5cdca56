// The improvement levels a player has bought for one unit class, in 16 improvement types, and the
// fixed steps by which each level changes the player's upgrade of the class. Float values move one
// single-precision addition at a time, so that every machine reaches the same value; whole-number
// values move by whole steps.
#pragma once

#include <cstdint>

#include "ESResult.h"

class FSFile;
class UWideString;
class VHUnitClass;
class VHUnitClassUpgrade;

constexpr unsigned long kVHImprovementTypes = 16;
// A saved level above this is damaged data.
constexpr int32_t kVHMaxSavedImprovementLevel = 1000;

// The improvement types.
enum VHImprovementType : long
{
    kVHImproveAreaEffect = 0,
    kVHImproveAttack = 1,
    kVHImproveArrowArmor = 2,
    kVHImproveGunArmor = 3,
    kVHImproveLaserArmor = 4,
    kVHImproveMissileArmor = 5,
    kVHImprovePierceArmor = 6,
    kVHImproveShockArmor = 7,
    kVHImproveFlightTime = 8,
    kVHImproveHitPoints = 9,
    kVHImproveLeadership = 10,
    kVHImproveRange = 11,
    kVHImproveRepair = 12,
    kVHImproveNothing = 13,
    kVHImproveSpeed = 14,
    kVHImproveTransport = 15,
};

class VHUnitClassImprovement
{
public:
    VHUnitClassImprovement();
    virtual ~VHUnitClassImprovement();

    static bool CanUpgrade(const VHUnitClass* unitClass, long type);
    static float GetBaseValue(const VHUnitClass* unitClass, long type);
    // The type's step fraction from the class's upgrade table (0 counts as 0.1) times the base.
    static float GetStep(const VHUnitClass* unitClass, long type);
    // The least step of a float type (0 for the others).
    static float GetMinimumStep(long type);
    static long GetCost(long type);
    int32_t GetLevel(long type) const;
    int64_t GetTotalPoints() const { return mTotalPoints; }

    // Adds delta levels (negative takes levels away) and moves the changed value by as many steps;
    // nothing for a class without an upgrade-table entry.
    void ChangeLevel(const VHUnitClass* unitClass, VHUnitClassUpgrade* upgrade, long type,
                     long delta);
    // Applies all levels again to freshly copied values; the total then matches the levels.
    void Reapply(const VHUnitClass* unitClass, VHUnitClassUpgrade* upgrade);
    // Raises the target by this improvement's bought levels, one level per change.
    void CopyLevelsTo(VHUnitClassUpgrade* target, VHUnitClassImprovement* targetImprovement) const;

    // value +/- count x (the step truncated, raised to minimum); unchanged for a count below 1.
    static int64_t AddIntSteps(const VHUnitClass* unitClass, long type, int64_t value,
                               int64_t minimum, long count, bool negative);
    // The step raised to minimum, added (or subtracted) count times in single precision.
    static float AddFloatSteps(const VHUnitClass* unitClass, long type, float value, float minimum,
                               long count, bool negative);

    static void GetName(const VHUnitClass* unitClass, long type, UWideString& text);
    // " + " and the displayed gain of the level that raises the type to the target level.
    void GetGainText(const VHUnitClassUpgrade* upgrade, long targetLevel, long type,
                     UWideString& text) const;

    // The saved form: 16 levels, then the total points, as 32-bit integers.
    ESResult Save(unsigned long major, unsigned long minor, FSFile& file) const;
    // Reads the levels of a chunk version and applies them to the freshly copied upgrade. The first
    // failed read ends it with its result, and a level above kVHMaxSavedImprovementLevel with 9;
    // the levels read before stay applied.
    ESResult Load(const VHUnitClass* unitClass, VHUnitClassUpgrade* upgrade, unsigned long major,
                  unsigned long minor, FSFile& file);

private:
    // The display value of a type's value (tenths, twentieths, seconds or whole units).
    static int64_t Displayed(long type, double value);

    int32_t mLevels[kVHImprovementTypes];
    int64_t mTotalPoints;
};
