// The saved form shared by the geometry value types: their floats one after another, little-endian
// single precision through the file's typed float operations.
#pragma once

#include <initializer_list>

#include "ESResult.h"
#include "FSFile.h"

// Reads the floats in order; keseNotOpen when the file is not open, else the first failing read
// (the values read before it stay read).
inline ESResult GELoadFloats(FSFile& file, std::initializer_list<float*> values)
{
    if (!file.GetIsOpen())
        return keseNotOpen;
    for (float* value : values) {
        const ESResult result = file.Read(*value);
        if (result != keseOK)
            return result;
    }
    return keseOK;
}

// Writes the floats in order; keseNotOpen when the file is not open, else the first failing write.
inline ESResult GESaveFloats(FSFile& file, std::initializer_list<float> values)
{
    if (!file.GetIsOpen())
        return keseNotOpen;
    for (const float value : values) {
        const ESResult result = file.Write(value);
        if (result != keseOK)
            return result;
    }
    return keseOK;
}
