// A point in the saved records: its x, y and z as three floats through the record streams; a line
// as its start point and then its direction.
#pragma once

#include "GE3DLine.h"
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

inline void WriteLine(VHRecordWriter& out, const GE3DLine& line)
{
    WritePoint(out, line.mStart);
    out.Float(line.mDirection.x);
    out.Float(line.mDirection.y);
    out.Float(line.mDirection.z);
}

inline GE3DLine ReadLine(VHRecordReader& in)
{
    GE3DLine line;
    line.mStart = ReadPoint(in);
    line.mDirection.x = in.Float();
    line.mDirection.y = in.Float();
    line.mDirection.z = in.Float();
    return line;
}

inline void WriteVector(VHRecordWriter& out, const GEVector& vector)
{
    out.Float(vector.x);
    out.Float(vector.y);
    out.Float(vector.z);
}

inline GEVector ReadVector(VHRecordReader& in)
{
    GEVector vector;
    vector.x = in.Float();
    vector.y = in.Float();
    vector.z = in.Float();
    return vector;
}
