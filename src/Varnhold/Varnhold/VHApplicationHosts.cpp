#include "VHApplicationHosts.h"

#include "VHAIContinentManager.h"
#include "VHApplicationGameLayer.h"
#include "VHApplicationInterfaceServices.h"
#include "VHApplicationRendererHost.h"
#include "VHApplicationScenarioPresentation.h"
#include "VHCPComputerPlayerHost.h"
#include "VHEffectManager.h"
#include "VHHeadlessScreens.h"
#include "VHModsHost.h"
#include "VHModsPage.h"
#include "VHMovieMaker.h"
#include "VHPathManager.h"
#include "VHPresentationHost.h"
#include "VHSEFormHost.h"
#include "VHSMScenarioHost.h"
#include "VHTestFixture.h"
#include "VHUnitPicker.h"

#if VH_WITH_LOBBY
#include "VHLobbyWindow.h"
#endif

namespace {

// The program's one map analysis and one path service, made at the installation and deleted at
// the removal, while the error system that their shut-down statistics go to still runs.
VHAIContinentManager* sContinentManager = nullptr;
VHPathManager* sPathManager = nullptr;

} // namespace

void VHInstallApplicationHosts()
{
    VHInstallApplicationGameLayer();
    VHInstallHeadlessScreens();
    // The interface loop's services: the game screen's recreation.
    VHInstallApplicationInterfaceServices();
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
    // The mod system: the model's mod seam.
    VHInstallMods();
    // The Game Settings screen's Mods page over the mod manager.
    VHInstallModsPage();
    gTestFixtureModPageHost = "VHModsPage";
    // The scenarios: every game's scenario manager, and the model's scenario seam.
    VHInstallScenario();
    VHInstallApplicationScenarioPresentation();
    // The scenario editor: the form the game interface's form manager makes for it.
    VHInstallScenarioEditor();
    // The lobby over the game window: the main screen's multiplayer button opens it (a build
    // without the online client keeps the null lobby host).
#if VH_WITH_LOBBY
    VHLobbyInstallHost();
#endif

    // The map analysis and the path service through which units, groups and computer players
    // find their ways; without them no unit walks farther than a straight step.
    if (sContinentManager == nullptr)
        sContinentManager = new VHAIContinentManager();
    if (sPathManager == nullptr)
        sPathManager = new VHPathManager();
    gContinentManager = sContinentManager;
    gPathManager = sPathManager;
}

void VHRemoveApplicationHosts()
{
    // The path service first: its waiting searches hold units and read the map analysis.
    if (gPathManager == sPathManager)
        gPathManager = nullptr;
    delete sPathManager;
    sPathManager = nullptr;
    if (gContinentManager == sContinentManager)
        gContinentManager = nullptr;
    delete sContinentManager;
    sContinentManager = nullptr;

    VHSetPresentationHost(nullptr);
    VHRemoveModsPage();
    gTestFixtureModPageHost = "VHModPageHost";
    VHRemoveApplicationScenarioPresentation();
    VHRemoveEffectManager();
    delete gUnitPicker;
    gUnitPicker = nullptr;
    VHSetGameLayerHost(nullptr);
    VHRemoveApplicationInterfaceServices();
    VHRemoveApplicationRendererHost();
    VHRemoveMovieMaker();

    VHRemoveScenarioEditor();
    VHRemoveComputerPlayers();
    VHRemoveScenario();
    VHRemoveMods();
}
