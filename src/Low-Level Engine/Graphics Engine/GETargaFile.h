// Finding Targa images on a search path, and the search path of the texture manager.
#pragma once

#include "ESResult.h"
#include "FSPath.h"
#include "UString.h"

class FSFileSpec;

// The texture manager's search path; set when the graphics engine starts, null before.
inline FSPath* gTextureSearchPath = nullptr;

// keseOK and a new file spec (the caller deletes it) when the image is on the path.
inline ESResult GEFindTargaFile(FSPath* path, const UString& name, FSFileSpec*& file)
{
    file = nullptr;
    if (path == nullptr)
        return keseNotFound;
    return path->FindFile(name, file);
}
