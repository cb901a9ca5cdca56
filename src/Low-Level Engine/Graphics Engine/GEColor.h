// A colour of three components in 0..1; opacity travels separately wherever a colour is used.
#pragma once

#include "ESResult.h"

class FSFile;

struct GEColor
{
    // Red, green, blue; these go straight to the file's reads and writes.
    ESResult Load(FSFile& file);
    ESResult Save(FSFile& file) const;

    float red = 0.0f;
    float green = 0.0f;
    float blue = 0.0f;
};
