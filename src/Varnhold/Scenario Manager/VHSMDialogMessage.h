// A scenario's dialog message: a line a speaker says during a scenario, shown by the main game
// form as its scrolling information text with the speaker's portrait and voice. The scenario
// manager hands it to the user interface (VHUserInterface::PostDialogMessage) when a trigger
// shows it.
#pragma once

#include <cstdint>

#include "UString.h"
#include "UWideString.h"

struct VHSMDialogMessage
{
    UWideString mText;
    // The speaker's unit class (an index of gUnitClassTable); -1 for none.
    int64_t mUnitClass = -1;
    // The voice's sound file under "Sounds\" (empty for none).
    UString mSoundFile;
    // How long the text scrolls without a voice, in milliseconds.
    uint64_t mDuration = 0;
};
