// The scenario manager of a game: until scenarios run their triggers it holds only the seven media
// texts that a saved game's header carries and the scenario's text, and its saved form is empty.
#pragma once

#include "FSRestorable.h"
#include "UWideString.h"
#include "VHWorldManagers.h"

constexpr unsigned long kVHSMMediaStringCount = 7;

class VHScenarioManager : public VHWorldScenarioManager, public FSRestorable
{
public:
    ESResult Load(unsigned long, unsigned long, FSFile&) override { return keseOK; }
    ESResult Save(unsigned long, unsigned long, FSFile&) override { return keseOK; }

    // The scenario's media texts in their order (intro, instructions, hints and the rest).
    UWideString mMediaStrings[kVHSMMediaStringCount];
    // The scenario's text (its objectives): while it is empty the main game form offers no
    // scenario button (control 109).
    UWideString mScenarioText;
};
