// A point in the saved records: its x, y and z as three floats through the record streams.
#pragma once

#include "GE3DPoint.h"
#include "VHRecordStream.h"

inline void WritePoint(VHRecordWriter& out, const GE3DPoint& point)
{
    out.Float(point.x);
    out.Float(point.y);
    out.Float(point.z);
}

inline GE3DPoint ReadPoint(VHRecordReader& in)
{
    GE3DPoint point;
    point.x = in.Float();
    point.y = in.Float();
    point.z = in.Float();
    return point;
}
