#include "VHApplicationHosts.h"

#include "VHApplicationGameLayer.h"
#include "VHApplicationInterfaceServices.h"
#include "VHApplicationRendererHost.h"
#include "VHCPComputerPlayerHost.h"
#include "VHHeadlessScreens.h"
#include "VHMovieMaker.h"
#include "VHPresentationHost.h"

void VHInstallApplicationHosts()
{
    VHInstallApplicationGameLayer();
    VHInstallHeadlessScreens();
    // The interface loop's services: the game screen's recreation.
    VHInstallApplicationInterfaceServices();
    // The renderer's seam: the game view rectangle and the back end's pointer overlay.
    VHInstallApplicationRendererHost();
    // The intro movies: the display back end's player.
    VHInstallMovieMaker();

    // The computer players: the model's computer-player seam.
    VHInstallComputerPlayers();
}

void VHRemoveApplicationHosts()
{
    VHSetPresentationHost(nullptr);
    VHSetGameLayerHost(nullptr);
    VHRemoveApplicationInterfaceServices();
    VHRemoveApplicationRendererHost();
    VHRemoveMovieMaker();

    VHRemoveComputerPlayers();
}
