// The counting screens that the unit manager's GatherUnits feeds: each counts the player's
// existing units and the requested ones of its kind of class. The base counts every class.
#pragma once

#include <cstdint>
#include <deque>

class VHComplexUnit;
class VHComputerPlayer;
struct VHCPUMRequest;
class VHUnitClass;

class VHCPUMGatherUnitsScreenBase
{
public:
    VHCPUMGatherUnitsScreenBase(bool countExisting, bool countRequested, bool oneByOne);
    virtual ~VHCPUMGatherUnitsScreenBase();

    // Each answers whether it counted.
    virtual bool CountUnits(VHUnitClass* unitClass, std::deque<VHComplexUnit*>* units);
    virtual bool CountUnit(VHComplexUnit* unit);
    virtual bool CountRequest(VHUnitClass* unitClass, VHCPUMRequest* request);
    // Whether the screen counts units of the class.
    virtual bool Accepts(VHUnitClass* unitClass) const;
    // What one unit (or one requested unit) of the class counts for.
    virtual int64_t Weight(VHUnitClass* unitClass) const;

    int64_t mExisting = 0;
    int64_t mRequested = 0;
    bool mCountExisting;
    bool mCountRequested;
    bool mOneByOne;
};

// Citizens (categories 6 and 22).
class VHCPUGatherCitizenUnitsCount : public VHCPUMGatherUnitsScreenBase
{
public:
    using VHCPUMGatherUnitsScreenBase::VHCPUMGatherUnitsScreenBase;
    bool Accepts(VHUnitClass* unitClass) const override;
};

// Aircraft carriers: naval buildings (category 21) with an air traffic type.
class VHCPUGatheAircraftCarriersCount : public VHCPUMGatherUnitsScreenBase
{
public:
    using VHCPUMGatherUnitsScreenBase::VHCPUMGatherUnitsScreenBase;
    bool Accepts(VHUnitClass* unitClass) const override;
};

// The classes the combat manager takes for military ones; with weighing, each unit counts with
// its class's population cost.
class VHCPUGatherMilitaryUnitsCount : public VHCPUMGatherUnitsScreenBase
{
public:
    VHCPUGatherMilitaryUnitsCount(VHComputerPlayer* player, bool countExisting, bool countRequested,
                                  bool weighByPopulation);
    // Overridable (computer player): each forwards through its slot to the base's count.
    bool CountUnits(VHUnitClass* unitClass, std::deque<VHComplexUnit*>* units) override;
    bool CountUnit(VHComplexUnit* unit) override;
    bool CountRequest(VHUnitClass* unitClass, VHCPUMRequest* request) override;
    bool CountUnitsBase(VHUnitClass* unitClass, std::deque<VHComplexUnit*>* units);
    bool CountUnitBase(VHComplexUnit* unit);
    bool CountRequestBase(VHUnitClass* unitClass, VHCPUMRequest* request);
    bool Accepts(VHUnitClass* unitClass) const override;
    int64_t Weight(VHUnitClass* unitClass) const override;

    VHComputerPlayer* mPlayer;
    bool mWeighByPopulation;
};

// Transport classes.
class VHCPUGatherTransportUnitsCount : public VHCPUMGatherUnitsScreenBase
{
public:
    VHCPUGatherTransportUnitsCount(VHComputerPlayer* player, bool countExisting,
                                   bool countRequested);
    bool Accepts(VHUnitClass* unitClass) const override;

    VHComputerPlayer* mPlayer;
};

// Classes of a unit type (when not 0) or of an AI kind (when not 0).
class VHCPUGatherSpecialUnitsCount : public VHCPUMGatherUnitsScreenBase
{
public:
    VHCPUGatherSpecialUnitsCount(long unitType, long aiKind, bool countExisting,
                                 bool countRequested);
    bool Accepts(VHUnitClass* unitClass) const override;

    long mUnitType;
    long mAIKind;
};

// Heroes (AI kind 27).
class VHCPUGatherHeroesCount : public VHCPUMGatherUnitsScreenBase
{
public:
    using VHCPUMGatherUnitsScreenBase::VHCPUMGatherUnitsScreenBase;
    bool Accepts(VHUnitClass* unitClass) const override;
};
