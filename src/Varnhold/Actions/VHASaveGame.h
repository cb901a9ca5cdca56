// The save-file dialog's save: the game is written under the name in the folder; a failure shows
// the load/save failure text in a message box and leaves the dialog open, a success closes it.
#pragma once

#include "UString.h"
#include "VHAction.h"

class VHASaveGame : public VHAction
{
public:
    VHASaveGame(const UString& fileName, bool flag, const UString& folder)
        : mFileName(fileName), mFlag(flag), mFolder(folder)
    {}

    void Virtual4() override;
    void Virtual8() override {}

    UString mFileName;
    // Passed through to the saved-game writer.
    bool mFlag;
    UString mFolder;
};
