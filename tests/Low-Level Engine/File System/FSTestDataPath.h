// A data search path of one folder, made the game's (gDataPath) while the object lives; the path
// that was the game's comes back after.
#pragma once

#include "FSFileSpec.h"
#include "FSPath.h"
#include "UString.h"

class FSTestDataPath
{
public:
    // folder: a game-form folder ending in a backslash.
    explicit FSTestDataPath(const UString& folder) : mPath(new FSPath()), mPrevious(gDataPath)
    {
        FSFileSpec data;
        FSGetVolumeAndDirectory(folder, data);
        mPath->AddDirectory(data, true);
        gDataPath = mPath;
    }
    ~FSTestDataPath()
    {
        gDataPath = mPrevious;
        mPath->Dereference();
    }
    FSTestDataPath(const FSTestDataPath&) = delete;
    FSTestDataPath& operator=(const FSTestDataPath&) = delete;

    FSPath& Get() const { return *mPath; }

private:
    FSPath* mPath;
    FSPath* mPrevious;
};
