/*
 * Turns sound plug-ins into mixers and tears them down again. SEInitialize registers the shutdown
 * and the mixer plug-in before the directory is scanned. The mixers that pass are afterwards found
 * in SEMixer::sMixers, which SEShutdown empties.
 */
#include "SEStartup.h"

#include "Mixer.h"
#include "PIMModule.h"
#include "UShutdown.h"

ESResult SEInitialize(const FSFileSpec& directory, GEWindow* window, bool)
{
    URegisterShutdown(SEShutdown);
    // The real "Mixer" takes the place of the engine core's stand-in record.
    PIMModule::RegisterPlugin(&gPIMPluginMixer);
    return SEInitializeMixers(directory, window);
}

ESResult SEInitializeMixers(const FSFileSpec& directory, GEWindow* window)
{
    PIMModule::GetDirectory() = directory;
    PIMModule::sType = kPIMTypeMixer;
    bool restart = true;
    for (;;) {
        PIMModule* module = nullptr;
        const ESResult found = PIMModule::GetModule(restart, module);
        // Only the first call restarts the search; later calls carry on from the last module.
        restart = false;
        if (found == keseNoMore)
            return SEMixer::sMixers.empty() ? keseNotFound : keseOK;
        if (found != keseOK)
            return found;
        SEMixer* const mixer = new SEMixer(module, window);
        if (!module->IsValid())
            delete mixer;
    }
}

void SEShutdown(bool)
{
    for (SECD* const cd : SECD::sCDs)
        delete cd;
    SECD::sCDs.clear();
    while (!SEMixer::sMixers.empty()) {
        SEMixer* const mixer = SEMixer::sMixers.front();
        if (gConductor == mixer)
            gConductor = nullptr;
        // The loop ends only because deleting a mixer also takes it off sMixers.
        delete mixer;
    }
    SECD::sWindow = nullptr;
}

void SEInitializeCD(GEWindow*) {}
