// A scenario's dialog message: a line a speaker says during a scenario, shown by the main game
// form as its scrolling information text with the speaker's portrait and voice. The scenario
// manager hands it to the user interface (VHUserInterface::PostDialogMessage) when a trigger
// shows it.
#pragma once

#include <cstdint>

#include "ESResult.h"
#include "UString.h"
#include "UWideString.h"

class FSFile;

struct VHSMDialogMessage
{
    // Saved form: text, portrait (u32), sound (text), display time (u32), unit (u32), camera
    // (i32), and from minor 200 (or any major but 0) the cinematic flag.
    ESResult Load(unsigned long major, unsigned long minor, FSFile& file);
    ESResult Save(unsigned long major, unsigned long minor, FSFile& file) const;

    UWideString mText;
    // The speaker's unit class (an index of gUnitClassTable); -1 for none.
    int64_t mUnitClass = -1;
    // The voice's sound file under "Sounds\" (empty for none).
    UString mSoundFile;
    // How long the text scrolls without a voice, in milliseconds.
    uint64_t mDuration = 0;
    // The unit the camera turns to while the message shows (an id; 0 or a dead unit: none).
    uint64_t mUnit = 0;
    // The camera's distance to that unit; negative leaves the camera alone, and 0 also orbits.
    int64_t mCamera = -1;
    // Whether the message shows during a cinematic (and only then).
    bool mCinematic = false;
};
