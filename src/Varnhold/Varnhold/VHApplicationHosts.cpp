#include "VHApplicationHosts.h"

#include "VHApplicationGameLayer.h"
#include "VHCPComputerPlayerHost.h"
#include "VHHeadlessScreens.h"
#include "VHPresentationHost.h"

void VHInstallApplicationHosts()
{
    VHInstallApplicationGameLayer();
    VHInstallHeadlessScreens();

    // The computer players: the model's computer-player seam.
    VHInstallComputerPlayers();
}

void VHRemoveApplicationHosts()
{
    VHSetPresentationHost(nullptr);
    VHSetGameLayerHost(nullptr);

    VHRemoveComputerPlayers();
}
