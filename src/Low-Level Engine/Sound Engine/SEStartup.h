// Start-up and shut-down of the sound engine: every sound plug-in becomes an engine mixer; the
// application then makes one of them active and builds the sound manager on it.
#pragma once

#include "ESResult.h"
#include "SECD.h"
#include "SEConductor.h"
#include "SEMixer.h"
#include "SESoundManager.h"

class FSFileSpec;
class GEWindow;

// Registers SEShutdown, then binds the plug-ins (SEInitializeMixers). The flag is not used.
ESResult SEInitialize(const FSFileSpec& directory, GEWindow* window, bool unused);
// One mixer for every plug-in of the sound type whose validity test passes: keseOK when one was
// kept, keseNotFound when none, or the plug-in directory's own code.
ESResult SEInitializeMixers(const FSFileSpec& directory, GEWindow* window);
// Releases the CD players, then destroys every mixer, the first one each time.
void SEShutdown(bool normalEnd);
// Makes no CD player.
void SEInitializeCD(GEWindow* window);
