// An effect's saved record: the record of its base class, then the effect's own fields. Every
// effect class writes and reads its part through these two, so that a failing base stops the
// record before any field and a failing field read is the load's result.
#pragma once

#include <cmath>
#include <initializer_list>

#include "ESResult.h"
#include "GE3DPoint.h"
#include "GERectangle.h"
#include "VHRecordStream.h"

class FSFile;

// `base` is the base class's Save result; the fields are written only after it succeeded.
template <class Write>
ESResult VHSaveEffectRecord(const ESResult base, FSFile& file, Write write)
{
    if (base != keseOK)
        return base;
    VHRecordWriter out(file);
    write(out);
    return out.Result();
}

// `base` is the base class's Load result; the fields are read only after it succeeded.
template <class Read>
ESResult VHLoadEffectRecord(const ESResult base, FSFile& file, Read read)
{
    if (base != keseOK)
        return base;
    VHRecordReader in(file);
    read(in);
    return in.Result();
}

// An area and a point of the map in a record: the rectangle's left, top, right and bottom, then
// the point's x, y and z.
inline void VHWriteArea(VHRecordWriter& out, const GERectangle& area, const GE3DPoint& point)
{
    for (const float value :
         {area.left, area.top, area.right, area.bottom, point.x, point.y, point.z})
        out.Float(value);
}
inline void VHReadArea(VHRecordReader& in, GERectangle& area, GE3DPoint& point)
{
    area.left = in.Float();
    area.top = in.Float();
    area.right = in.Float();
    area.bottom = in.Float();
    point.x = in.Float();
    point.y = in.Float();
    point.z = in.Float();
}
// keseBadData when a loaded place is no finite number or lies beyond any map (`farthest` from
// its origin), else keseOK.
inline ESResult VHCheckLoadedPlace(std::initializer_list<float> values, const float farthest)
{
    for (const float value : values)
        if (!std::isfinite(value) || std::fabs(value) > farthest)
            return keseBadData;
    return keseOK;
}
