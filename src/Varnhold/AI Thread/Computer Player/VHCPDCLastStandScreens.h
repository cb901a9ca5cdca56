// The small counting, collecting, screening and scoring objects of the defence commander's last
// stand, fleet and death-match build-up (VHCPDefenseCommanderLastStand.cpp): the player's
// buildings that count for the last stand, its citizens, its warships, the citizens the fleet may
// replace, and the classes a death match builds up its defences with.
#pragma once

#include <cstdint>
#include <vector>

#include "VHAIFOUnitScreeners.h"
#include "VHAIFOUnitsToKillScoring.h"
#include "VHCPUnitCounters.h"

// The player's standing land buildings, one by one, leaving out those of unit set 9 (walls and
// their kin) and farms.
class VHCPUGatherBuildingUnitsCount : public VHCPUMGatherUnitsScreenBase
{
public:
    VHCPUGatherBuildingUnitsCount() : VHCPUMGatherUnitsScreenBase(true, false, true) {}
    bool Accepts(VHUnitClass* unitClass) const override;
    bool CountUnit(VHComplexUnit* unit) override;
};

// The player's citizens, counted and collected class by class; requests are not counted.
class VHCPUGatherCitizenUnits : public VHCPUMGatherUnitsScreenBase
{
public:
    VHCPUGatherCitizenUnits() : VHCPUMGatherUnitsScreenBase(true, false, false) {}
    bool Accepts(VHUnitClass* unitClass) const override;
    bool CountUnits(VHUnitClass* unitClass, std::deque<VHComplexUnit*>* units) override;
    bool CountUnit(VHComplexUnit* unit) override;
    bool CountRequest(VHUnitClass* unitClass, VHCPUMRequest* request) override;

    std::vector<VHComplexUnit*> mUnits;
};

// The player's warships, standing and requested: classes of the sea domain that are neither
// transports nor citizens.
class VHCPUGatherNavalUnitsCount : public VHCPUMGatherUnitsScreenBase
{
public:
    VHCPUGatherNavalUnitsCount() : VHCPUMGatherUnitsScreenBase(true, true, false) {}
    bool Accepts(VHUnitClass* unitClass) const override;
};

// The land citizens on the map that may go to make room for the fleet, while the citizens the
// player may lose last.
class VHAIFOUnitsToKillForNavalMaintenance : public VHAIFOUnitsToKillScoringBase
{
public:
    VHAIFOUnitsToKillForNavalMaintenance(VHComputerPlayer* player, long population, long citizens)
        : VHAIFOUnitsToKillScoringBase(player, citizens, 0, 0)
    {
        mPopulationToFree = population;
    }
    bool CanKill(VHComplexUnit* unit) override;
    long GetKillScore(VHComplexUnit* unit) override;
};

// A class a death match builds up its defences with: buildable now, a moving defence unit of
// category 5 (no priest, no projectile, no unit of a kind-5 technology or of unit set 129) that
// has the action 2016 and is of no excluded AI kind, while the player's difficulty asks for
// military buildings in a death match.
class VHAIFOGatherAllDeathMatchDefenseBuildUpUnits : public VHAIFOCurrentlyBuildableUnitScreener
{
public:
    using VHAIFOCurrentlyBuildableUnitScreener::VHAIFOCurrentlyBuildableUnitScreener;
    bool Screen(VHUnitClass* unitClass) override;
};
