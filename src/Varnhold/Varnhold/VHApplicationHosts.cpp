#include "VHApplicationHosts.h"

#include "VHApplicationGameLayer.h"
#include "VHApplicationRendererHost.h"
#include "VHCPComputerPlayerHost.h"
#include "VHEffectManager.h"
#include "VHHeadlessScreens.h"
#include "VHMovieMaker.h"
#include "VHPresentationHost.h"
#include "VHUnitPicker.h"

void VHInstallApplicationHosts()
{
    VHInstallApplicationGameLayer();
    VHInstallHeadlessScreens();
    // Every game's effect manager is the renderer's, and the unit picker answers from the frames
    // it draws.
    VHInstallEffectManager();
    if (gUnitPicker == nullptr)
        gUnitPicker = new VHUnitPicker(1536);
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
    VHRemoveEffectManager();
    delete gUnitPicker;
    gUnitPicker = nullptr;
    VHSetGameLayerHost(nullptr);
    VHRemoveApplicationRendererHost();
    VHRemoveMovieMaker();

    VHRemoveComputerPlayers();
}
