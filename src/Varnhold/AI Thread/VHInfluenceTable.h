// The influence table of the map analysis: per tile the weight of the units of classes with an
// influence value. gInfluenceTable is null until the map analysis exists; units then feed nothing.
#pragma once

class VHUnit;

class VHInfluenceTable
{
public:
    virtual ~VHInfluenceTable() = default;

    virtual void AddUnit(VHUnit* unit, long x, long y)
    {
        (void)unit;
        (void)x;
        (void)y;
    }
    virtual void RemoveUnit(VHUnit* unit, long x, long y)
    {
        (void)unit;
        (void)x;
        (void)y;
    }
};

inline VHInfluenceTable* gInfluenceTable = nullptr;
