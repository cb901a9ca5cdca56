// What the layers below the scenario manager read of it: the seven media texts that a saved
// game's header carries and the scenario's text. The game state makes every game's manager through
// the installed maker; without one it makes this bare base, whose saved form is empty and whose
// pass in the tick does nothing.
#pragma once

#include "FSRestorable.h"
#include "UWideString.h"
#include "VHWorldManagers.h"

constexpr unsigned long kVHSMMediaStringCount = 7;

class VHScenarioManagerBase : public VHWorldScenarioManager, public FSRestorable
{
public:
    ~VHScenarioManagerBase() override = default;

    // One pass of the scenario inside the simulation tick, under the world's write lock.
    virtual void Update() {}
    // The screen finished showing a dialog message (the simulation's message 1288): the next one
    // shows; and whether one is showing.
    virtual void ShowDialogMessage() {}
    virtual bool IsShowingDialogMessage() const { return false; }

    ESResult Load(unsigned long, unsigned long, FSFile&) override { return keseOK; }
    ESResult Save(unsigned long, unsigned long, FSFile&) override { return keseOK; }

    // The scenario's media texts in their order (intro, instructions, hints and the rest).
    UWideString mMediaStrings[kVHSMMediaStringCount];
    // The scenario's text (its objectives): while it is empty the main game form offers no
    // scenario button (control 109).
    UWideString mScenarioText;
};

// The maker of every game's scenario manager, which the scenario layer installs (null: the bare
// base), and a manager made by it.
typedef VHScenarioManagerBase* (*VHScenarioManagerFactory)();
void VHSetScenarioManagerFactory(VHScenarioManagerFactory factory);
VHScenarioManagerBase* VHCreateScenarioManager();
