/*
 * Reads and writes the three components in the same order; the first failure ends the sequence and
 * is returned, with earlier components already transferred.
 */
#include "GEColor.h"

#include "FSFile.h"

ESResult GEColor::Load(FSFile& file)
{
    ESResult result = file.Read(red);
    if (result == keseOK)
        result = file.Read(green);
    if (result == keseOK)
        result = file.Read(blue);
    return result;
}

ESResult GEColor::Save(FSFile& file) const
{
    ESResult result = file.Write(red);
    if (result == keseOK)
        result = file.Write(green);
    if (result == keseOK)
        result = file.Write(blue);
    return result;
}
