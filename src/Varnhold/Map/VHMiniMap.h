// The minimap, as far as the map and the units call it: seen-cell counts, unit dots, pings and a
// redraw. gMiniMap is null while no minimap exists.
#pragma once

class VHUnit;

class VHMiniMap
{
public:
    virtual ~VHMiniMap() = default;

    // A tile of the local player came into sight or left it.
    virtual void CountCellOn(long x, long y) = 0;
    virtual void CountCellOff(long x, long y) = 0;
    virtual void MoveUnit(VHUnit* unit, long fromX, long fromY, long toX, long toY) = 0;
    virtual void Ping(long x, long y) = 0;
    // The ping shown by Ping is switched off.
    virtual void StopPing() {}
    virtual void Redraw() = 0;
};

inline VHMiniMap* gMiniMap = nullptr;
