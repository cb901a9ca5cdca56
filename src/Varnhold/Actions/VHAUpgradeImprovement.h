// Buying or removing one level of a unit improvement for the unit's type: in a game as a game
// message, in the scenario editor as a direct change of the owner's data. Made by the upgrade
// buttons for each click; it posts itself and lives until the action pass has run it.
#pragma once

#include <cstdint>

#include "VHAction.h"

class VHUnit;

// The sound of a change made (a refused one plays kVHSoundRefusal).
constexpr unsigned long kVHSoundAccepted = 519;

class VHAUpgradeImprovement : public VHAction
{
public:
    // Keeps a reference on the unit and posts itself; the creator then releases its own.
    VHAUpgradeImprovement(VHUnit* unit, long category, bool raise, bool inGame);
    ~VHAUpgradeImprovement() override;

    void Virtual4() override;
    void Virtual8() override {}

private:
    VHUnit* mUnit;
    int64_t mImprovementCategory;
    uint8_t mRaise;
    uint8_t mInGame;
};
