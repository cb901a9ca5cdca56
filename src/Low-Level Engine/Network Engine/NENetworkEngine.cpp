/*
 * Fills the list of protocols at start-up and empties it at shut-down; a protocol adds itself to
 * the list when built and takes itself out when deleted, so neither function here edits the list.
 */
#include "NENetworkEngine.h"

#include "NEProtocol.h"
#include "PIMModule.h"
#include "TCPProtocol.h"
#include "UShutdown.h"

ESResult NEInitialize(FSFileSpec& inDirectory)
{
    const ESResult registered = URegisterShutdown(NEShutdown);
    if (registered != keseOK) {
        return registered;
    }
    PIMModule::GetDirectory() = inDirectory;
    PIMModule::RegisterPlugin(&gPIMPluginTCPProtocol);
    PIMModule::sType = kPIMTypeNetwork;
    bool restart = true;
    for (;;) {
        PIMModule* module = nullptr;
        const ESResult found = PIMModule::GetModule(restart, module);
        restart = false;
        if (found == keseNoMore) {
            return NEProtocol::GetCount() == 0 ? keseNotFound : keseOK;
        }
        if (found != keseOK) {
            return found;
        }
        NEProtocol* const protocol = new NEProtocol(module);
        // Asked only after construction, which has already run the plug-in's activation.
        if (!module->IsValid()) {
            delete protocol;
        }
    }
}

void NEShutdown(bool /*normalEnd*/)
{
    // The destructor erases the front entry, which is what ends this loop.
    while (!NEProtocol::sProtocols.empty()) {
        delete NEProtocol::sProtocols.front();
    }
}
