// The influence table of the map analysis: per tile the weight of the units of classes with an
// influence value. gInfluenceTable is null until the map analysis exists; units then feed nothing.
#pragma once

#include "U2DPoint.h"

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
    // The tiles per side of one cell of the table.
    virtual long GetCellSize() const { return 1; }
    // Over the cells of the rectangle (lower bounds raised to 0, cells outside the table counting
    // 0): the influence of all players less that of the given player.
    virtual double SumOthersValue(unsigned long playerNumber, const U2DRectangle<long>& cells)
    {
        (void)playerNumber;
        (void)cells;
        return 0.0;
    }
};

inline VHInfluenceTable* gInfluenceTable = nullptr;
