// A run between two tile points: the map keeps the unit-length border segments of selected areas as
// runs for the terrain renderer.
#pragma once

#include "U2DPoint.h"

struct RTSMapTileRun
{
    RTSMapTileRun() = default;
    RTSMapTileRun(const U2DPoint<long>& from, const U2DPoint<long>& to) : mFrom(from), mTo(to) {}

    bool operator==(const RTSMapTileRun& other) const
    {
        return mFrom == other.mFrom && mTo == other.mTo;
    }

    U2DPoint<long> mFrom;
    U2DPoint<long> mTo;
};
