// Finding Targa images on a search path, and the search path of the texture manager.
#pragma once

#include "ESResult.h"
#include "FSPath.h"
#include "UString.h"

class FSFileSpec;

// The texture manager's search path; set when the graphics engine starts, null before.
inline FSPath* gTextureSearchPath = nullptr;

// keseOK and a new file spec (the caller deletes it) when the image is on the path; a PNG
// replacement of the same base name wins and is converted into a Targa image in memory
// (GEOpenFormatsFile.cpp).
ESResult GEFindTargaFile(FSPath* path, const UString& name, FSFileSpec*& file);
