// The 3-D effect of a storm as the environment sees it: a counted cell that the visual effects
// make along a route, move toward a tile, and fade out. The visual effects derive their storm
// effect from it; the effect manager makes and finds them (VHWorldEffectManager). The counter is
// a virtual base, so that an effect which is also a counted visual effect keeps one count.
#pragma once

#include "U2DPoint.h"
#include "UReferenceCounter.h"

class VHE3DStorm : public virtual UReferenceCounter
{
public:
    ~VHE3DStorm() override = default;

    // Moves the cell one step toward a tile and writes the area it covers now.
    virtual void Move(const U2DPoint<long>& toward, U2DRectangle<long>& bounds) = 0;
    virtual void GetBounds(U2DRectangle<long>& bounds) const = 0;
    // The tile under the cell's centre.
    virtual U2DPoint<long> GetTilePosition() const = 0;
    // Its end time minus the current time, in milliseconds.
    virtual long GetLifeLeft() const = 0;
    virtual void SetIntensity(float intensity) = 0;
    virtual void SetActive(bool active) = 0;
    // The fade value is set from the end value, so that the cell fades away.
    virtual void Finish() = 0;
    // The handle by which a saved game names the effect.
    virtual long GetHandle() const = 0;
};
