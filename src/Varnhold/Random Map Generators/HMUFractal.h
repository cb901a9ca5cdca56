// The height map's fractal: the engine's diamond-square fractal whose every point follows the
// record's land grid. Land rises above the land threshold from its averages, open water sinks
// below it, flat ground takes the flat elevation and shores the threshold less half a level; every
// value is also written into the record's heights.
#pragma once

#include "U2DFractal.h"

class VHRandomMap;

class HMUFractal : public U2DFractal
{
public:
    HMUFractal(unsigned long size, VHRandomMap& map);

    float GenerateFractalValue(URandom& random, float amplitude, float scale, float average,
                               unsigned long x, unsigned long y) override;

private:
    VHRandomMap& mMap;
};
